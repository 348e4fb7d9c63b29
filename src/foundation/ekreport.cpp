#include "foundation/ekreport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

int EKReport::applicationNumber = 0;
bool EKReport::started = false;
bool EKReport::stopped = false;
bool EKReport::finalShutdown = false;
int EKReport::flags = 15;
char EKReport::textBuffer[EKReport::TEXT_BUFFER_SIZE] = {};
std::FILE* EKReport::textFile = nullptr;
char EKReport::textFileName[EKReport::FILE_NAME_SIZE] = {};

namespace {
constexpr std::size_t LOG_BUFFER_BYTES = 64 * 1024;
constexpr int FLAGS_FATAL = 31;
constexpr int FLAGS_ERROR = 15;
constexpr int FLAGS_WARNING = 5;
constexpr int FLAGS_NOTICE = 13;
constexpr int FLAGS_MESSAGE = 5;
constexpr int FLAGS_RAW = 5;

// The log is rewritten at every run, so whatever stands at its name (last run's log, or a link
// or hard link planted there) is removed first and the file is made new: exclusive creation
// never follows a link and never truncates another file. A folder of that name is left alone and
// the log is not opened. Answers whether a link was replaced.
std::FILE* createLogFile(const char* name, bool& replacedLink)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(name, error);
    replacedLink = fs::is_symlink(status);
    if (fs::is_directory(status))
        return nullptr;
    if (fs::exists(status))
        fs::remove(name, error);
    std::FILE* file = std::fopen(name, "wx");
    if (file == nullptr)
        return nullptr;
    // The start-up alone writes thousands of lines; they reach the file in large writes.
    std::setvbuf(file, nullptr, _IOFBF, LOG_BUFFER_BYTES);
    // Created as the umask allows; nobody but the user may write it.
    fs::permissions(name, fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove | fs::perm_options::nofollow, error);
    return file;
}

}  // namespace

void EKReport::openLogFile(const char* nameFormat)
{
#ifdef EK_FUZZ_BUILD
    if (discardingFile)
        return;
#endif
    std::snprintf(textFileName, sizeof textFileName, nameFormat, applicationNumber);
    bool replacedLink = false;
    textFile = createLogFile(textFileName, replacedLink);
    if (textFile == nullptr) {
        warning("EKReport: cannot open file '%s' for writing.\n", textFileName);
        return;
    }
    message("EKReport: created file '%s' for writing.\n", textFileName);
    if (replacedLink)
        warning("EKReport: '%s' was a link; replaced it by a file of its own, the link's target untouched.\n",
                textFileName);
}

void EKReport::start()
{
    if (!started && !stopped) {
        started = true;
        openLogFile("EKReport%d.log");
        message("EKReport: starting up...\n");
    } else if (!started && stopped) {
        fatal("EKReport::start: !started && stopped => freak occurance!\n");
    } else if (!stopped) {
        warning("EKReport::start: already started!\n");
    } else if (!finalShutdown) {
        finalShutdown = true;
        char name[64];
        std::snprintf(name, sizeof name, "EKErrata%d.log", applicationNumber);
        // No file is open while this line is written, so it is lost, as it always was.
        warning("EKReport::start: already started & stopped! look in file '%s' for further information.\n", name);
        openLogFile("EKErrata%d.log");
    } else {
        return;
    }
    message("EKReport: started.\n");
}

void EKReport::stop()
{
    if (!started) {
        warning("EKReport::stop: not started!\n");
        return;
    }
    if (stopped) {
        warning("EKReport::stop: already stopped!\n");
        return;
    }
    message("EKReport: stopping...\n");
    if (textFile != nullptr)
        std::fclose(textFile);
    textFile = nullptr;
    stopped = true;
}

void EKReport::writeLevel(int flagWord, const char* prefix, const char* format, va_list arguments)
{
    flags = flagWord;
    vreport(prefix, format, arguments);
}

void EKReport::fatal(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeLevel(FLAGS_FATAL, "EKReport::fatal: ", format, arguments);
    va_end(arguments);
#ifdef EK_FUZZ_BUILD
    if (fatalHook != nullptr)
        fatalHook(textBuffer);
#endif
    std::_Exit(EXIT_FAILURE);
}

#ifdef EK_FUZZ_BUILD
EKReport::FatalHook EKReport::fatalHook = nullptr;

bool EKReport::discardingFile = false;

void EKReport::setFatalHook(FatalHook hook)
{
    fatalHook = hook;
}

void EKReport::discardLogFile()
{
    discardingFile = true;
    if (textFile == nullptr)
        return;
    // Made by this process moments ago: a fuzz target's coverage set-up allocates through the
    // recorded heap before any code of the harness runs, and the heap's warnings start the log.
    std::fclose(textFile);
    textFile = nullptr;
    std::remove(textFileName);
}
#endif

#define EK_REPORT_LEVEL(name, word, prefix)          \
    void EKReport::name(const char* format, ...)     \
    {                                                \
        va_list arguments;                           \
        va_start(arguments, format);                 \
        writeLevel(word, prefix, format, arguments); \
        va_end(arguments);                           \
    }

EK_REPORT_LEVEL(error, FLAGS_ERROR, "EKReport::error: ")
EK_REPORT_LEVEL(warning, FLAGS_WARNING, "EKReport::warning: ")
EK_REPORT_LEVEL(notice, FLAGS_NOTICE, "EKReport::notice: ")
EK_REPORT_LEVEL(message, FLAGS_MESSAGE, "EKReport::message: ")
EK_REPORT_LEVEL(rawMessage, FLAGS_RAW, "")

#undef EK_REPORT_LEVEL

void EKReport::vreport(const char* prefix, const char* format, va_list arguments)
{
    if (prefix == nullptr && format == nullptr)
        return;
    textBuffer[0] = '\0';
    if (format != nullptr) {
        std::vsnprintf(textBuffer, FORMAT_BOUND, format, arguments);
        textBuffer[TEXT_BUFFER_SIZE - 1] = '\0';
    }
    outputText(prefix, textBuffer);
}

void EKReport::outputText(const char* prefix, const char* text)
{
    const bool mustStart = !started || (stopped && !finalShutdown);
    if (mustStart) {
        // Starting writes lines of its own through the shared text buffer; keep the caller's
        // text and flag word aside until its own line is written.
        char pending[TEXT_BUFFER_SIZE];
        std::snprintf(pending, sizeof pending, "%s", text != nullptr ? text : "");
        const int pendingFlags = flags;
        start();
        warning("EKReport::outputText: had to call 'start'\n");
        flags = pendingFlags;
        outputText(prefix, pending);
        return;
    }
    if (prefix == nullptr)
        prefix = "";
    if (text == nullptr)
        text = "";
    if ((flags & FLAG_STDERR) != 0)
        std::fprintf(stderr, "%s%s", prefix, text);
    if ((flags & FLAG_FILE) != 0 && textFile != nullptr) {
        std::fprintf(textFile, "%s%s", prefix, text);
        // What goes to standard error too (errors and fatal lines) is on disk at once, with every
        // line before it.
        if ((flags & FLAG_STDERR) != 0)
            std::fflush(textFile);
    }
}

void EKReport::flush()
{
    if (textFile != nullptr)
        std::fflush(textFile);
}

int EKReport::getApplicationNumber()
{
    return applicationNumber;
}
