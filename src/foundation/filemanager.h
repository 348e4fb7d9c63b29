#pragma once
// The program's file service. Every data, settings, list and text file is opened by a bare
// name looked up on the ordered search paths, first exactly as written, then ignoring the case
// of the name. The service keeps a record of every name it opened (at most one per name,
// compared without case) and refuses streams it does not know. It opens regular files only: a
// folder, FIFO or device at a name is passed over with a warning, as if the name were missing
// there.
//
// The client's own files are written through platform/safefile (a temporary file and a rename,
// or an append that never follows a link), not through a write mode here.

#include <cstdio>

class FileManager {
public:
    static constexpr int MAX_SEARCH_PATHS = 10;
    static constexpr int MAX_OPEN_FILES = 1000;
    static constexpr int MAX_PATH_LENGTH = 512;        // a search path, terminator included
    static constexpr int MAX_RECORD_NAME_LENGTH = 1024; // a given or actual name, terminator included
    static constexpr int MAX_ACCESS_MODE_LENGTH = 8;
    static constexpr int MAX_FILENAME_LENGTH = 4096;
    // The largest settings, list or text file read; the client's own are a few kilobytes.
    static constexpr int MAX_TEXT_FILE_BYTES = 1 << 20;
    // The largest file `load` reads whole.
    static constexpr int MAX_LOAD_BYTES = 64 << 20;

    static void startup();
    static void shutdown();

    // Appends a search path; too long a path or a tenth path is fatal.
    static void addSearchPath(const char* path, bool first, bool second);
    // Search path n, or null when n is outside 0 to count-1.
    static const char* getSearchPath(int n);
    static const char* getHDPath();

    // The stream, or null when the name is found on no search path.
    static std::FILE* open(const char* name, const char* mode);
    // Opens the path exactly as written, without search paths.
    static std::FILE* openAbsolute(const char* path, const char* mode);
    // As open, but a file larger than MAX_TEXT_FILE_BYTES is closed again and refused (null, with
    // an error naming it): text readers never read without bound.
    static std::FILE* openText(const char* name, const char* mode);
    // Closing, seeking or sizing a stream the service does not hold is fatal.
    static void close(std::FILE* fp);
    static int read(void* buffer, int size, int count, std::FILE* fp);
    static int write(const void* buffer, int size, int count, std::FILE* fp);
    static void seek(std::FILE* fp, long offset, int whence);
    // Reads a whole file; returns the bytes loaded, 0 on failure. A null buffer is allocated
    // here (the caller frees it with delete[]); a given buffer must hold `capacity` bytes, and a
    // file larger than that, or than MAX_LOAD_BYTES, is refused.
    static int load(const char* name, char*& buffer, int capacity = 0);

    // Whether a file of that name was opened before (open then reopens it from where it was
    // found).
    static bool knows(const char* name);

    // The found path (in a buffer shared by the service, valid until its next call) or null.
    static const char* exists(const char* path, const char* file);
    // The entry of `directory` whose name equals `name` ignoring case, as a path in the shared
    // buffer, or null.
    static const char* fuzzyFind(const char* directory, const char* name);
    // The path a name was found at when it was first opened (the service's record of it, which
    // every later open of the name uses), or null when the name was never opened.
    static const char* foundPath(const char* name);

    static void reportOpenFiles();

    // The recorded size of an open stream (INT_MAX for a file of 2 GiB or more).
    static int getOpenFileSize(std::FILE* fp);

private:
    struct SearchPathInfo {
        char path[MAX_PATH_LENGTH];
        bool first;
        bool second;
    };

    struct OpenFileInfo {
        char givenName[MAX_RECORD_NAME_LENGTH];
        char actualName[MAX_RECORD_NAME_LENGTH];
        char accessMode[MAX_ACCESS_MODE_LENGTH];
        std::FILE* fp;
        bool open;
        int timesOpened;
        int size;
        int numReads;
    };

    static void init();
    static void startIfNeeded(const char* warningText);
    static void setHDPath();
    static void setCDPath();
    static void logSearchPaths(const char* heading);
    static OpenFileInfo* findByName(const char* name);
    static OpenFileInfo* findOpenStream(std::FILE* fp);
    static std::FILE* reopen(OpenFileInfo& record, const char* mode, const char* who);
    static std::FILE* openStream(const char* path, const char* mode, const char* who);
    static std::FILE* tryOpen(const char* path, const char* name, const char* mode);
    static void addOpenFile(const char* givenName, const char* actualName, const char* mode, std::FILE* fp);
    static void joinPath(const char* path, const char* name);

    static bool starting;
    static bool started;
    static char* HDPath;
    static char* CDPath;
    static char* NetworkPath;
    static char pathSeparator[MAX_FILENAME_LENGTH];
    static SearchPathInfo searchPaths[MAX_SEARCH_PATHS];
    static int numSearchPaths;
    static OpenFileInfo openFileInfo[MAX_OPEN_FILES];
    static int numOpenFiles;
    static char currentFileName[MAX_FILENAME_LENGTH];
};
