#pragma once
// The program's one log. Every diagnostic goes through here: a fixed level prefix, the formatted
// text (cut to 2046 characters; callers bring their own line end), written to standard error,
// to "EKReport%d.log" in the working directory, or both. The file is written through a buffer,
// flushed by every error and fatal line, by flush and when the log stops.
//
// Outside text (names, file names, server text) is always passed as a "%s" argument, never as
// the format.

#include <cstdarg>
#include <cstdio>

#define EK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

class EKReport {
public:
    // Opens the log file; every writing operation calls it by itself when needed.
    static void start();
    // Closes the log file. A line written afterwards reopens the log as "EKErrata%d.log".
    static void stop();

    // Writes the line to standard error and the log, then ends the process at once without
    // running the functions registered with atexit.
    [[noreturn]] static void fatal(const char* format, ...) EK_PRINTF(1, 2);
    static void error(const char* format, ...) EK_PRINTF(1, 2);
    static void warning(const char* format, ...) EK_PRINTF(1, 2);
    static void notice(const char* format, ...) EK_PRINTF(1, 2);
    static void message(const char* format, ...) EK_PRINTF(1, 2);
    // A line without prefix.
    static void rawMessage(const char* format, ...) EK_PRINTF(1, 2);

    static void vreport(const char* prefix, const char* format, va_list arguments);
    static void outputText(const char* prefix, const char* text);

    static int getApplicationNumber();

    // Writes out what the log file's buffer holds: before the process ends without stopping the
    // log, when a phase whose lines someone may be waiting for is over (the start-up), and before
    // the process reads its own log.
    static void flush();

#ifdef EK_FUZZ_BUILD
    // Fuzz builds only: a fatal line, once written, is handed to this hook (with its formatted
    // text) instead of ending the process, so that a fuzz target can return from a reader's
    // malformed-file diagnostic to its harness. The hook must not return; null (the default)
    // ends the process as always.
    using FatalHook = void (*)(const char* text);
    static void setFatalHook(FatalHook hook);
    // Fuzz builds only: from now on no log file is opened or written (one already open is
    // closed and removed), since a fuzz run writes millions of lines nobody reads. Every line is still
    // formatted whole, errors and fatal lines still reach standard error, and the fatal hook
    // still receives its text.
    static void discardLogFile();
#endif

    // Flag bits of the word each level stores before it writes.
    static constexpr int FLAG_EXIT = 1;
    static constexpr int FLAG_STDERR = 2;
    static constexpr int FLAG_FILE = 4;

    static constexpr int TEXT_BUFFER_SIZE = 2048;
    // The formatting bound, terminator included: at most 2046 characters reach the log.
    static constexpr int FORMAT_BOUND = 2047;

private:
    static void writeLevel(int flagWord, const char* prefix, const char* format, va_list arguments);
    static void openLogFile(const char* nameFormat);

    static int applicationNumber;
    static bool started;
    static bool stopped;
    static bool finalShutdown;
    static int flags;
    static char textBuffer[TEXT_BUFFER_SIZE];
    static std::FILE* textFile;
    static constexpr int FILE_NAME_SIZE = 64;
    static char textFileName[FILE_NAME_SIZE];
#ifdef EK_FUZZ_BUILD
    static FatalHook fatalHook;
    static bool discardingFile;
#endif
};
