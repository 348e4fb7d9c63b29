/*
 * Builds a throwaway install for a benchmark and takes it down again. On success each constructor
 * has written the generated files to a temporary directory and moved the process into its install;
 * SampleDataSet also starts the file and cache services there. The working directory is
 * process-wide, so both destructors put the earlier one back.
 */
#include "sampleset.h"

#include <unistd.h>

#include <cstdio>

#include "app/app.h"
#include "datagen/dataset.h"
#include "foundation/filemanager.h"
#include "world/dhdcache.h"
#include "world/verdata.h"
#include "world/versionmanager.h"

namespace bench {

namespace {

std::string MakeDirectory()
{
    // mkdtemp overwrites the X's in the string's own buffer, so the same string then names the new
    // directory; an empty result means none was made.
    std::string directory = (std::filesystem::temp_directory_path() / "ekbench-data.XXXXXX").string();
    return ::mkdtemp(directory.data()) != nullptr ? directory : std::string();
}

}  // namespace

SampleDataSet::SampleDataSet(Install install)
    : dataSet(MakeDirectory()), hardDisk(MakeDirectory()), previous(std::filesystem::current_path())
{
    std::string error;
    ok = !dataSet.empty() && !hardDisk.empty() && datagen::WriteDataSet(dataSet, {}, error);
    if (!ok)
        return;
    const bool maximum = install == Install::Maximum;
    // The patch file is read from the hard disk in every install.
    std::error_code failed;
    if (!maximum)
        std::filesystem::copy_file(std::filesystem::path(dataSet) / "verdata.mul",
                                   std::filesystem::path(hardDisk) / "verdata.mul", failed);
    // The move precedes the service starts because files are opened from the working directory.
    std::filesystem::current_path(maximum ? dataSet : hardDisk);
    FileManager::shutdown();
    FileManager::startup();
    CApp::hdConfig = maximum ? 1 : 0;
    CApp::cacheSize = 4;
    std::snprintf(CApp::CdRomPath, sizeof CApp::CdRomPath, "%s", maximum ? "" : dataSet.c_str());
    CVersionManager::startup();
    CDHDCache::startup();
    CDHDCache::Init();
    LoadVersionFile();
}

SampleDataSet::~SampleDataSet()
{
    // A failed constructor returned before starting these services.
    if (ok) {
        CDHDCache::shutdown();
        FileManager::shutdown();
    }
    // The process may still stand in a directory about to be removed, so it leaves first.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dataSet, ignored);
    std::filesystem::remove_all(hardDisk, ignored);
}

SampleFolder::SampleFolder() : directory(MakeDirectory()), previous(std::filesystem::current_path())
{
    ok = !directory.empty() && datagen::WriteDataSet(directory, {}, error);
    if (ok)
        std::filesystem::current_path(directory);
}

SampleFolder::~SampleFolder()
{
    std::filesystem::current_path(previous);
    std::error_code ignored;
    if (!directory.empty())
        std::filesystem::remove_all(directory, ignored);
}

}  // namespace bench
