#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/memorymanager.h"
#include "support/testsupport.h"

namespace {

char processDirectory[4096];

void removeProcessDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(processDirectory, ignored);
}

// Runs before every other initializer of the test binary. The log service writes into the
// working directory of the process, and ctest runs the tests of one binary side by side, so each
// process first moves into a directory of its own (removed at exit) and starts the heap there.
__attribute__((constructor(101))) void enterProcessDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::snprintf(processDirectory, sizeof processDirectory, "%s/ektest-run.XXXXXX",
                  base != nullptr && *base != '\0' ? base : "/tmp");
    if (::mkdtemp(processDirectory) == nullptr || ::chdir(processDirectory) != 0) {
        std::perror("test working directory");
        std::_Exit(2);
    }
    std::atexit(removeProcessDirectory);
    MemoryManager::startup();
}

}  // namespace

const char* ektest::processWorkingDirectory()
{
    return processDirectory;
}

// Every test binary runs on the recorded heap. A binary whose allocations do not reach it is
// built wrong.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const MemoryManager::Figures figures = MemoryManager::figures();
    if (figures.numAllocatedBlocks == 0) {
        std::fprintf(stderr, "test binary is not linked against the recorded heap\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
