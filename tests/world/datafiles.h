#pragma once
// Helpers of the data file tests: sample data sets written by the generator into temporary
// directories, and the data file cache opened over them in either install with the settings it
// reads, put back afterwards.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/settings.h"
#include "datagen/dataset.h"
#include "foundation/filemanager.h"
#include "foundation/pointermanager.h"
#include "support/testsupport.h"
#include "world/dhdcache.h"
#include "world/objectmanager.h"
#include "world/verdata.h"

namespace datatest {

// A fresh sample data set in a directory of its own.
class SampleSet {
public:
    SampleSet()
    {
        std::string error;
        written = datagen::WriteDataSet(dir.path(), {}, error);
        EXPECT_TRUE(written) << error;
    }
    const std::string& path() const { return dir.path(); }
    std::string file(const std::string& name) const { return dir.file(name); }

private:
    ektest::TempDir dir;
    bool written = false;
};

// The sample set of this process, written on first use and never changed by a test.
inline const SampleSet& SharedSample()
{
    static const SampleSet sample;
    return sample;
}

// `length` bytes at `offset` of a file, read without the client's code.
inline std::string FileBytes(const std::string& path, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t got = fd >= 0 ? ::pread(fd, bytes.data(), length, offset) : -1;
    if (fd >= 0)
        ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

inline std::string Bytes(const std::uint8_t* data, std::size_t length)
{
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
}

inline std::string Bytes(const std::vector<std::uint8_t>& data)
{
    return std::string(data.begin(), data.end());
}

enum class Install {
    Maximum,        // HdUsage max: every file mapped from the working directory
    CacheFromCd,    // a non-maximum install whose files are all on the CD path
};

struct Settings {
    Install install = Install::Maximum;
    int cacheMegabytes = 1;
    bool useVerData = true;
    // The hard-disk path of a cache from the CD; an empty directory of its own when empty.
    std::string hardDisk = {};
};

// The data file cache opened over a data set for the lifetime of the object: the file service
// started in the working directory (the hard-disk path), the data files found there or, for a
// cache from the CD, in the data set's directory as the CD path while the working directory is
// an empty one. The settings in force before are restored at the end.
class OpenDataFiles {
public:
    OpenDataFiles(const std::string& dataSet, const Settings& settings)
        : workDirectory(settings.install == Install::Maximum ? dataSet
                        : settings.hardDisk.empty()            ? emptyDirectory.path()
                                                               : settings.hardDisk),
          cwd(workDirectory),
          savedHdConfig(CApp::hdConfig),
          savedCacheSize(CApp::cacheSize),
          savedUseVerData(bUseVerData)
    {
        std::memcpy(savedCdRomPath, CApp::CdRomPath, sizeof savedCdRomPath);
        FileManager::shutdown();
        FileManager::startup();
        CApp::hdConfig = settings.install == Install::Maximum ? 1 : 0;
        CApp::cacheSize = settings.cacheMegabytes;
        bUseVerData = settings.useVerData;
        std::snprintf(CApp::CdRomPath, sizeof CApp::CdRomPath, "%s",
                      settings.install == Install::Maximum ? "" : dataSet.c_str());
        CDHDCache::startup();
        CDHDCache::Init();
        LoadVersionFile();
    }

    ~OpenDataFiles()
    {
        Close();
        CApp::hdConfig = savedHdConfig;
        CApp::cacheSize = savedCacheSize;
        bUseVerData = savedUseVerData;
        std::memcpy(CApp::CdRomPath, savedCdRomPath, sizeof savedCdRomPath);
    }

    OpenDataFiles(const OpenDataFiles&) = delete;
    OpenDataFiles& operator=(const OpenDataFiles&) = delete;

    void Close()
    {
        if (closed)
            return;
        closed = true;
        CDHDCache::shutdown();
        FileManager::shutdown();
    }

    // The hard-disk path, where the cache file is made.
    const std::string& workingDirectory() const { return workDirectory; }

private:
    ektest::TempDir emptyDirectory;
    std::string workDirectory;
    ektest::ScopedChdir cwd;
    std::int32_t savedHdConfig;
    std::int32_t savedCacheSize;
    bool savedUseVerData;
    char savedCdRomPath[CApp::PATH_BYTES];
    bool closed = false;
};

// The shared sample set (or another data set) opened in a maximum install, with the object
// manager started over its tile data (one pointer registry for the whole process, as the client
// has).
class SampleWorldTest : public testing::Test {
protected:
    explicit SampleWorldTest(const std::string& dataSet = SharedSample().path()) : files(dataSet, {})
    {
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
    }
    ~SampleWorldTest() override
    {
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }

    OpenDataFiles files;
};

// An item of an index/data pair as a text; empty for an empty or hidden item.
inline std::string Item(FileNumber indexFile, FileNumber dataFile, int index, std::int32_t* extra = nullptr)
{
    std::int32_t length = -1;
    const std::uint8_t* data = CDHDCache::GetCacheItem(indexFile, dataFile, index, &length, extra);
    EXPECT_GE(length, 0);
    return Bytes(data, data != nullptr ? static_cast<std::size_t>(length) : 0);
}

// A fixed-size record as a text; empty when the lookup answers null.
inline std::string Record(FileNumber file, int index)
{
    return Bytes(CDHDCache::GetCacheItem(file, index), static_cast<std::size_t>(cacheInfo[file].recordSize));
}

}  // namespace datatest
