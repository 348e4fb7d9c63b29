// Fuzz target of the readers of the patch file and the regions file, on whole files as a damaged
// or hostile installation could hold them.
//
// Input: bit 0 of byte 0 chooses the file (0: "verdata.mul", 1: "regions.mul"); the rest is the
// file. Every patch entry the reader keeps and every block it hands to a table must lie inside the
// file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "foundation/filemanager.h"
#include "platform/mmf.h"
#include "world/regionmanager.h"
#include "world/verdata.h"

namespace {

// Bytes that must lie inside the mapped patch file.
void CheckInside(const std::uint8_t* bytes, std::size_t length)
{
    const std::uint8_t* fileEnd = verData + versionFile->GetSize();
    if (bytes < verData || bytes > fileEnd || length > static_cast<std::size_t>(fileEnd - bytes))
        std::abort();
}

bool CheckBlock(int, const std::uint8_t* data, std::size_t length)
{
    CheckInside(data, length);
    return true;
}

// The files are written into a directory of their own, added to the search paths; the working
// directory stays where libFuzzer reads its corpus.
char directory[] = "/tmp/ekfuzz-datafile.XXXXXX";

void RemoveDirectory()
{
    std::remove((std::string(directory) + "/verdata.mul").c_str());
    std::remove((std::string(directory) + "/regions.mul").c_str());
    ::rmdir(directory);
}

bool Prepare()
{
    if (::mkdtemp(directory) == nullptr)
        std::abort();
    std::atexit(RemoveDirectory);
    FileManager::startup();
    FileManager::addSearchPath(directory, true, false);
    bUseVerData = true;
    verDataReceivers = {CheckBlock, CheckBlock, CheckBlock, CheckBlock};
    return true;
}

void Write(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen((std::string(directory) + "/" + name).c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void LoadPatches()
{
    LoadVersionFile();
    if (verData != nullptr) {
        for (const auto& row : verLookup)
            for (const PATCH_ENTRY* patch : row)
                for (; patch != nullptr; patch = patch->next)
                    CheckInside(verData + patch->offset, static_cast<std::size_t>(patch->length));
    }
    FreeVersionFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    if (size < 1)
        return 0;
    const bool regions = (data[0] & 1) != 0;
    Write(regions ? "regions.mul" : "verdata.mul", data + 1, size - 1);
    if (regions) {
        RegionManager::startup();
        RegionManager::shutdown();
    } else {
        LoadPatches();
    }
    return 0;
}
