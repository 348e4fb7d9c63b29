// Runs one named scenario of the foundation services in a fresh process, in the working
// directory it is started in. Lookups answer on standard output.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/configurationmanager.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"

namespace {

void atexitLine()
{
    EKReport::rawMessage("probe: atexit chain ran\n");
}

int logBeforeStart(const char*)
{
    EKReport::warning("first line\n");
    return 0;
}

int errorBeforeStart(const char*)
{
    EKReport::error("to standard error\n");
    return 0;
}

int writeAfterStop(const char*)
{
    EKReport::start();
    EKReport::stop();
    EKReport::warning("after the stop\n");
    EKReport::stop();
    return 0;
}

int secondStart(const char*)
{
    EKReport::start();
    EKReport::start();
    return 0;
}

int rawLine(const char*)
{
    EKReport::start();
    EKReport::rawMessage("x\n");
    return 0;
}

int longLine(const char*)
{
    EKReport::start();
    static char text[5001];
    std::memset(text, 'a', 5000);
    EKReport::rawMessage("%s", text);
    return 0;
}

int fatalLine(const char*)
{
    EKReport::start();
    std::atexit(atexitLine);
    EKReport::fatal("the end %d\n", 7);
}

int heapReport(const char*)
{
    MemoryManager::startup();
    char* first = EK_NEW char[10];
    char* second = EK_NEW char[20];
    delete[] first;
    MemoryManager::shutdown();
    (void)second;
    return 0;
}

int heapDoubleRelease(const char*)
{
    MemoryManager::startup();
    char* block = EK_NEW char[16];
    delete[] block;
    delete[] block;
    return 0;
}

int heapForeignPointer(const char*)
{
    MemoryManager::startup();
    // A block the heap never handed out, released through the global operator.
    void* foreign = std::malloc(16);
    MemoryManager::free(foreign);
    return 0;
}

int heapReleaseAfterShutdown(const char*)
{
    MemoryManager::startup();
    char* block = EK_NEW char[8];
    MemoryManager::shutdown();
    delete[] block;
    return 0;
}

// Loads a settings file and answers each named lookup as "name=value" or "name=(null)".
int configLookups(const char* arguments)
{
    char names[1024];
    std::snprintf(names, sizeof names, "%s", arguments);
    FileManager::startup();
    ConfigurationManager::start();
    ConfigurationManager::loadFromFile("ek.cfg");
    for (char* name = std::strtok(names, ","); name != nullptr; name = std::strtok(nullptr, ",")) {
        const char* value = ConfigurationManager::getConfiguration(name);
        std::printf("%s=%s\n", name, value != nullptr ? value : "(null)");
    }
    return 0;
}

// Whether the log file on disk holds a text yet: "1" or "0" on standard output.
void printWhetherLogHolds(const char* text)
{
    std::FILE* file = std::fopen("EKReport0.log", "rb");
    char contents[4096] = {};
    if (file != nullptr) {
        const std::size_t got = std::fread(contents, 1, sizeof contents - 1, file);
        contents[got] = '\0';
        std::fclose(file);
    }
    std::printf("%d", std::strstr(contents, text) != nullptr ? 1 : 0);
}

// Lines wait in the log's buffer until an error line, a flush or the end of the process.
int bufferedLines(const char*)
{
    EKReport::start();
    EKReport::warning("held back\n");
    printWhetherLogHolds("held back");
    EKReport::error("written out\n");
    printWhetherLogHolds("held back");
    EKReport::message("later\n");
    printWhetherLogHolds("later");
    EKReport::flush();
    printWhetherLogHolds("later");
    EKReport::rawMessage("at the end\n");
    return 0;
}

int configBeforeStart(const char*)
{
    ConfigurationManager::loadFromFile("ek.cfg");
    return 0;
}

struct Scenario {
    const char* name;
    int (*run)(const char* arguments);
};

constexpr Scenario SCENARIOS[] = {
    {"log-before-start", logBeforeStart},
    {"error-before-start", errorBeforeStart},
    {"write-after-stop", writeAfterStop},
    {"second-start", secondStart},
    {"raw-line", rawLine},
    {"long-line", longLine},
    {"fatal", fatalLine},
    {"heap-report", heapReport},
    {"heap-double-release", heapDoubleRelease},
    {"heap-foreign-pointer", heapForeignPointer},
    {"heap-release-after-shutdown", heapReleaseAfterShutdown},
    {"config", configLookups},
    {"config-before-start", configBeforeStart},
    {"buffered", bufferedLines},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 64;
    for (const Scenario& scenario : SCENARIOS)
        if (std::strcmp(scenario.name, argv[1]) == 0)
            return scenario.run(argc > 2 ? argv[2] : "");
    return 64;
}

// Several scenarios leave blocks allocated on purpose (the heap's leak figures).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
