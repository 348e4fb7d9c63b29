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

// A threadsafe death test starts this binary again by argv[0], which may be a path relative to
// the directory the process was started in and has left before main.
void useAbsoluteProgramPath(char** argv)
{
    static char programPath[4096];
    const ssize_t length = ::readlink("/proc/self/exe", programPath, sizeof programPath - 1);
    if (length <= 0)
        return;
    programPath[length] = '\0';
    argv[0] = programPath;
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
    useAbsoluteProgramPath(argv);
    ::testing::InitGoogleTest(&argc, argv);
    const MemoryManager::Figures figures = MemoryManager::figures();
    if (figures.numAllocatedBlocks == 0) {
        std::fprintf(stderr, "test binary is not linked against the recorded heap\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
