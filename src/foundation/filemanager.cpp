/*
 * Opens files by bare name across an ordered list of search folders and keeps a table that ties
 * the name asked for to the path where it was found and to its live stream. A known name is
 * reopened at its recorded path; a new one is tried with its exact spelling in the folders, then
 * by folder scans that ignore case. Closing, seeking and size queries identify a file by looking
 * its stream up in the same table. The state is static and has no lock, so calls must not overlap
 * between threads. Shutdown forgets the table, so streams must be closed before it.
 */
#include "foundation/filemanager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/textcase.h"

bool FileManager::starting = false;
bool FileManager::started = false;
char* FileManager::HDPath = nullptr;
char* FileManager::CDPath = nullptr;
char* FileManager::NetworkPath = nullptr;
char FileManager::pathSeparator[FileManager::MAX_FILENAME_LENGTH] = {};
FileManager::SearchPathInfo FileManager::searchPaths[FileManager::MAX_SEARCH_PATHS] = {};
int FileManager::numSearchPaths = 0;
// Records are appended and keep their slot after the file is closed, so numOpenFiles counts the
// names opened since startup, not the streams open now. That is what lets a closed name be
// reopened without a search.
FileManager::OpenFileInfo FileManager::openFileInfo[FileManager::MAX_OPEN_FILES] = {};
int FileManager::numOpenFiles = 0;
// The last path joined by joinPath, exists or fuzzyFind. Callers of exists and fuzzyFind receive a
// pointer to this buffer, so they must copy the text if they need it past the next such call.
char FileManager::currentFileName[FileManager::MAX_FILENAME_LENGTH] = {};

namespace {

constexpr int HD_PATH_SIZE = 8;
constexpr int CD_PATH_SIZE = 256;
constexpr const char* DEFAULT_HD_PATH = "./";
constexpr const char* DEFAULT_CD_PATH = "/mnt/cdrom/Client/";

// The size the table records, measured on the open stream: 0 when it cannot be read, and a file
// of 2 GiB or more is recorded as INT_MAX, so that no size wraps to a small or negative number.
int streamSize(std::FILE* fp)
{
    // The descriptor is measured, not the name, so the size belongs to the file that was opened
    // even if another file has since taken its name.
    struct stat status {};
    if (::fstat(::fileno(fp), &status) != 0 || status.st_size < 0)
        return 0;
    // The sign was tested above, so the widening cast keeps the value. A file of 3 GiB (3221225472
    // bytes) would turn negative in a plain cast to int; here it gives 2147483647, which any size
    // limit below that still refuses.
    return static_cast<std::uintmax_t>(status.st_size) > static_cast<std::uintmax_t>(INT_MAX)
               ? INT_MAX
               : static_cast<int>(status.st_size);
}

// The open flags of a stream mode ("r", "rb", "w", "a+" and so on). A file is never cut on
// opening: only once it is known to be a regular file.
int openFlags(const char* mode)
{
    // "rb" gives O_RDONLY, "r+" O_RDWR, "w" O_WRONLY with O_CREAT, and "a+" O_RDWR with O_CREAT
    // and O_APPEND. O_TRUNC is left out on purpose: openStream does the cutting after its check of
    // the file type.
    const bool update = std::strchr(mode, '+') != nullptr;
    const int access = update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w')
        return access | O_CREAT;
    if (mode[0] == 'a')
        return access | O_CREAT | O_APPEND;
    return access;
}

// Anything at the path, links followed: a folder counts, a dangling link does not.
bool fileExists(const char* path)
{
    struct stat status {};
    return ::stat(path, &status) == 0;
}

// A folder being scanned, closed however the scan ends.
struct FolderCloser {
    // unique_ptr calls its deleter just for a non-null pointer, so a folder that opendir refused
    // does not reach closedir.
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// "." or "..": the folder itself and its parent, never a file of the folder.
bool isDotEntry(const char* name)
{
    // The tests stop at the terminator: name[2] is read only after name[1] proved to be a dot.
    // ".cfg" and "..." are ordinary names and give false.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Joins two texts into a buffer; false, leaving the buffer as it was, when they do not fit.
bool joinInto(char* buffer, std::size_t capacity, const char* first, const char* second)
{
    const std::size_t firstLength = std::strlen(first);
    const std::size_t secondLength = std::strlen(second);
    // The comparison keeps one byte for the terminator: with a capacity of 8, lengths 4 and 3 fit,
    // while 4 and 4 are refused.
    if (firstLength + secondLength >= capacity)
        return false;
    // memmove lets the first text be the buffer itself. The second must lie outside the buffer,
    // since it is copied after the first has been written there; its extra byte is the terminator.
    std::memmove(buffer, first, firstLength);
    std::memcpy(buffer + firstLength, second, secondLength + 1);
    return true;
}

// The size is the capacity to allocate, not the length of the text; a text that does not fit is
// cut to size - 1 characters. The caller owns the copy and releases it with delete[].
char* ownedCopy(const char* text, int size)
{
    char* copy = EK_NEW char[size];
    std::snprintf(copy, static_cast<std::size_t>(size), "%s", text);
    return copy;
}

}  // namespace

// Puts the manager back into its unstarted state, for both startup and shutdown. It frees the two
// owned paths, so pointers handed out by getHDPath end here. Open streams are not closed; their
// records merely drop out of the table, and a later close() of such a stream would end the process
// as unknown.
void FileManager::init()
{
    starting = false;
    started = false;
    delete[] HDPath;
    delete[] CDPath;
    HDPath = nullptr;
    CDPath = nullptr;
    NetworkPath = nullptr;
    pathSeparator[0] = '\0';
    numSearchPaths = 0;
    numOpenFiles = 0;
    currentFileName[0] = '\0';
}

// The order of the calls is the search order: "./" from setHDPath, the CD path, then the two fixed
// folders. In open, an earlier folder wins over a later one that holds the same exact name.
void FileManager::startup()
{
    EKReport::rawMessage("FileManager::startup: starting...\n");
    if (started)
        return;
    init();
    // Set after init, which clears both flags. While it is set, startIfNeeded returns at once, so
    // code reached during startup cannot begin a second one.
    starting = true;
    std::snprintf(pathSeparator, sizeof pathSeparator, "/");
    setHDPath();
    setCDPath();
    addSearchPath("/usr/games/EK/", true, false);
    addSearchPath("/home/ek/", true, false);
    logSearchPaths("FileManager::startup: search paths are:\n");
    started = true;
}

void FileManager::setHDPath()
{
    EKReport::rawMessage("FileManager::setHDPath: linux client.\n");
    HDPath = ownedCopy(DEFAULT_HD_PATH, HD_PATH_SIZE);
    EKReport::rawMessage("FileManager::setHDPath: set HDPath to '%s'\n", HDPath);
    addSearchPath(HDPath, true, true);
}

void FileManager::setCDPath()
{
    CDPath = ownedCopy(DEFAULT_CD_PATH, CD_PATH_SIZE);
    // An empty path must not reach addSearchPath, which would turn it into "/", the root folder.
    if (CDPath[0] == '\0') {
        EKReport::error("FileManager::setCDPath: CDPath not set\n");
        return;
    }
    EKReport::rawMessage("FileManager::setCDPath: set CDPath to '%s'\n", CDPath);
    addSearchPath(CDPath, true, false);
}

void FileManager::shutdown()
{
    EKReport::rawMessage("FileManager::shutdown: stopping...\n");
    if (!started)
        return;
    // The report has to precede init, which sets the record count to 0 and would leave nothing to
    // list.
    reportOpenFiles();
    init();
    EKReport::rawMessage("FileManager::shutdown: stopped.\n");
}

// Lets the opening methods and getHDPath work before an explicit startup. The warning comes after
// the startup and appears just when this call had to do it.
void FileManager::startIfNeeded(const char* warningText)
{
    if (starting || started)
        return;
    startup();
    EKReport::warning("%s", warningText);
}

void FileManager::logSearchPaths(const char* heading)
{
    EKReport::rawMessage("%s", heading);
    for (int i = 0; i < numSearchPaths; ++i)
        EKReport::rawMessage(" %s\n", searchPaths[i].path);
}

void FileManager::addSearchPath(const char* path, bool first, bool second)
{
    const std::size_t length = std::strlen(path);
    // An empty path counts as lacking its separator and becomes "/"; "/data" becomes "/data/", and
    // "/data/" stays as it is. The length test below includes the added separator and the
    // terminator.
    const bool needsSeparator = length == 0 || path[length - 1] != '/';
    if (length + (needsSeparator ? 1 : 0) >= static_cast<std::size_t>(MAX_PATH_LENGTH))
        EKReport::fatal("FileManager::addSearchPath: strlen(new_path) >= SearchPathInfo::MAX_PATH_LENGTH. EK startup "
                        "code needs to be re-designed so we can allocate memory here!\n");
    // Tested before the entry is written, and it leaves the last slot free: were MAX_SEARCH_PATHS
    // 4, three paths would be accepted and the fourth would be fatal.
    if (numSearchPaths + 1 >= MAX_SEARCH_PATHS)
        EKReport::fatal("FileManager::addSearchPath: numSearchPaths >= MAX_SEARCH_PATHS. EK startup code needs to "
                        "be re-designed so we can allocate memory here!\n");
    SearchPathInfo& entry = searchPaths[numSearchPaths++];
    // Names are joined straight onto a search path, so every path ends in the separator.
    std::snprintf(entry.path, sizeof entry.path, "%s%s", path, needsSeparator ? "/" : "");
    entry.first = first;
    entry.second = second;
    logSearchPaths("FileManager::addSearchPath: search paths are:\n");
}

// Null past the last path, so a caller can count up from 0 until it gets null.
const char* FileManager::getSearchPath(int n)
{
    if (n < 0 || n >= numSearchPaths)
        return nullptr;
    return searchPaths[n].path;
}

// The manager keeps ownership of the text; it stays valid until shutdown.
const char* FileManager::getHDPath()
{
    startIfNeeded("FileManager::getHDPath: had to startup FileManager. EK startup code needs to be re-designed!\n");
    if (HDPath == nullptr)
        EKReport::fatal("FileManager::getHDPath: HDPath is not set. maybe you have not called FileManager::startup?\n");
    return HDPath;
}

// Compares the name the caller first asked for, not the path it was found at. Spellings that
// differ just in case therefore share one record, and so one path and one live stream.
FileManager::OpenFileInfo* FileManager::findByName(const char* name)
{
    for (int i = 0; i < numOpenFiles; ++i)
        if (equalsIgnoringCase(openFileInfo[i].givenName, name))
            return &openFileInfo[i];
    return nullptr;
}

// The path where the name was first found, also after the file was closed, or null for a name not
// opened since startup. It points into the record, so the caller must not free it.
const char* FileManager::foundPath(const char* name)
{
    const OpenFileInfo* record = findByName(name);
    return record != nullptr ? record->actualName : nullptr;
}

bool FileManager::knows(const char* name)
{
    return findByName(name) != nullptr;
}

// The open flag is tested as well as the pointer, so a null stream cannot match the cleared
// pointer of a closed record.
FileManager::OpenFileInfo* FileManager::findOpenStream(std::FILE* fp)
{
    for (int i = 0; i < numOpenFiles; ++i)
        if (openFileInfo[i].open && openFileInfo[i].fp == fp)
            return &openFileInfo[i];
    return nullptr;
}

// A name opened once is always reopened from the path it was first found at.
std::FILE* FileManager::reopen(OpenFileInfo& record, const char* mode, const char* who)
{
    // A record holds one stream, so opening a name twice ends the first stream: a caller still
    // holding the earlier pointer must not use it again. close() clears the record's stream, and
    // the lines below fill it anew.
    if (record.open) {
        EKReport::warning("FileManager::%s: file '%s' currently open. closing.\n", who, record.actualName);
        close(record.fp);
    }
    std::FILE* fp = openStream(record.actualName, mode, who);
    // There is no fallback to the search paths. A known file that has since been removed, or that
    // the new mode may not open, ends the process here, so a null result never reaches the caller.
    if (fp == nullptr)
        EKReport::fatal("FileManager::%s: file '%s' was opened before, but cannot be opened again. check for "
                        "illegal access mode.\n",
                        who, record.actualName);
    std::snprintf(record.accessMode, sizeof record.accessMode, "%s", mode);
    record.fp = fp;
    record.size = streamSize(fp);
    record.open = true;
    ++record.timesOpened;
    EKReport::rawMessage("FileManager::%s: file '%s' now open %d times.\n", who, record.actualName,
                         record.timesOpened);
    return fp;
}

// Builds path + name in the shared buffer. A joined name that a record could not hold is refused
// before it is built.
void FileManager::joinPath(const char* path, const char* name)
{
    if (std::strlen(path) + std::strlen(name) >= static_cast<std::size_t>(MAX_RECORD_NAME_LENGTH))
        EKReport::fatal("FileManager::addFile: strlen(actual_filename) > SearchPathInfo::MAX_PATH_LENGTH. EK startup "
                        "code needs to be re-designed so we can allocate memory here!\n");
    joinInto(currentFileName, sizeof currentFileName, path, name);
}

// Only regular files are opened: a reader given a folder, a FIFO or a device would spin on a read
// error, block until a writer comes, or read without end. What was opened is examined, not the
// name, which may change in between: the open does not wait for a FIFO's writer, and a file
// that is not regular is closed again at once.
std::FILE* FileManager::openStream(const char* path, const char* mode, const char* who)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of programs started by exec. The
    // mode 0666 is narrowed by the umask when the file is created.
    const int descriptor = ::open(path, openFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        EKReport::warning("FileManager::%s: '%s' is not a regular file; not opened.\n", who, path);
        return nullptr;
    }
    // O_NONBLOCK served just the opening. It is removed from the flags read back from the
    // descriptor, so that others, such as O_APPEND, stay set.
    const bool madeBlocking = ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
    // Cutting waits until the descriptor is known to be a regular file. Modes that do not begin
    // with "w" skip ftruncate and count as successful.
    const bool cut = mode[0] != 'w' || ::ftruncate(descriptor, 0) == 0;
    std::FILE* const fp = madeBlocking && cut ? ::fdopen(descriptor, mode) : nullptr;
    // Once fdopen succeeds the stream owns the descriptor and fclose releases it; without a stream
    // it must be closed here or it would leak.
    if (fp == nullptr)
        ::close(descriptor);
    return fp;
}

std::FILE* FileManager::tryOpen(const char* path, const char* name, const char* mode)
{
    EKReport::rawMessage("FileManager::open: trying to open '%s' with mode '%s'.\n", path, mode);
    std::FILE* fp = openStream(path, mode, "open");
    if (fp != nullptr) {
        // Filed under the name asked for, not the path, so that the next open of that name finds
        // the record and skips the search.
        addOpenFile(name, path, mode, fp);
        EKReport::rawMessage("FileManager::open: opened '%s' with mode '%s'.\n", path, mode);
    }
    return fp;
}

std::FILE* FileManager::open(const char* name, const char* mode)
{
    EKReport::rawMessage("FileManager::open: begin. filename='%s'\n", name);
    startIfNeeded("FileManager::open: had to startup FileManager. EK startup code needs to be re-designed!\n");

    // reopen returns a stream or ends the process, so a null fp past this point means the name has
    // no record yet.
    OpenFileInfo* record = findByName(name);
    std::FILE* fp = record != nullptr ? reopen(*record, mode, "open") : nullptr;
    EKReport::rawMessage("FileManager::open: finished searching list of opened files.\n");
    if (fp != nullptr) {
        EKReport::rawMessage("FileManager::open: seeking to start of file.\n");
        return fp;
    }

    EKReport::rawMessage("FileManager::open: looking for file with name 'as-is' on all search paths.\n");
    // The exact spelling is tried in each folder before any scan, so an exact match in the last
    // folder wins over a differently cased one in the first. With a "w" or "a" mode the open can
    // create the file, so a new file lands in the first folder that permits it.
    for (int i = 0; i < numSearchPaths && fp == nullptr; ++i) {
        joinPath(searchPaths[i].path, name);
        fp = tryOpen(currentFileName, name, mode);
    }
    if (fp == nullptr) {
        EKReport::warning("FileManager::open: failed to open '%s' with given mode '%s' on any of paths in "
                          "searchPaths.\n",
                          name, mode);
        EKReport::warning("FileManager::open ('fuzzy find'): looking for '%s' on searchPaths, but ignoring case.\n",
                          name);
        // fuzzyFind leaves the joined path in currentFileName, which tryOpen then opens. It
        // compares whole entry names of one folder, so a name containing "/" finds nothing in this
        // pass.
        for (int i = 0; i < numSearchPaths && fp == nullptr; ++i)
            if (fuzzyFind(searchPaths[i].path, name) != nullptr)
                fp = tryOpen(currentFileName, name, mode);
    }
    if (fp == nullptr) {
        EKReport::warning("FileManager::open: failed to open '%s' with given mode '%s' on any of paths in "
                          "searchPaths, even by ignoring case.\n",
                          name, mode);
        return nullptr;
    }
    EKReport::rawMessage("FileManager::open: seeking to start of file.\n");
    return fp;
}

std::FILE* FileManager::openAbsolute(const char* path, const char* mode)
{
    EKReport::rawMessage("FileManager::openAbsolute: begin. filename='%s'\n", path);
    startIfNeeded(
        "FileManager::openAbsolute: had to startup FileManager. EK startup code needs to be re-designed!\n");

    // The table is shared with open(): a name first opened there is reopened here at the path its
    // search found, and the other way round.
    OpenFileInfo* record = findByName(path);
    std::FILE* fp = record != nullptr ? reopen(*record, mode, "openAbsolute") : nullptr;
    EKReport::rawMessage("FileManager::openAbsolute: finished searching list of opened files.\n");
    if (fp == nullptr) {
        EKReport::rawMessage("FileManager::openAbsolute: looking for file with name 'as-is'.\n");
        // An empty first part copies the path into the shared buffer unchanged, with the same
        // length check as a searched name.
        joinPath("", path);
        EKReport::rawMessage("FileManager::openAbsolute: trying to open '%s' with mode '%s'.\n", currentFileName,
                             mode);
        fp = openStream(currentFileName, mode, "openAbsolute");
        if (fp == nullptr) {
            EKReport::warning("FileManager::openAbsolute: failed to open '%s'.\n", currentFileName);
            return nullptr;
        }
        addOpenFile(path, currentFileName, mode, fp);
        EKReport::rawMessage("FileManager::openAbsolute: opened '%s' with mode '%s'.\n", currentFileName, mode);
    }
    EKReport::rawMessage("FileManager::openAbsolute: seeking to start of file.\n");
    return fp;
}

// Copies the texts into the next free record, so the caller's buffers, currentFileName among them,
// may change afterwards. Names too long for a record are fatal rather than cut, since a shortened
// path would reopen another file.
void FileManager::addOpenFile(const char* givenName, const char* actualName, const char* mode, std::FILE* fp)
{
    if (std::strlen(givenName) >= static_cast<std::size_t>(MAX_RECORD_NAME_LENGTH))
        EKReport::fatal("FileManager::addFile: strlen(given_filename) > SearchPathInfo::MAX_PATH_LENGTH. EK startup "
                        "code needs to be re-designed so we can allocate memory here!\n");
    if (std::strlen(actualName) >= static_cast<std::size_t>(MAX_RECORD_NAME_LENGTH))
        EKReport::fatal("FileManager::addFile: strlen(actual_filename) > SearchPathInfo::MAX_PATH_LENGTH. EK startup "
                        "code needs to be re-designed so we can allocate memory here!\n");
    if (std::strlen(mode) >= static_cast<std::size_t>(MAX_ACCESS_MODE_LENGTH))
        EKReport::fatal("FileManager::addFile: strlen(access_mode) > SearchPathInfo::MAX_ACCESS_MODE_LENGTH. EK "
                        "startup code needs to be re-designed so we can allocate memory here!\n");
    OpenFileInfo& record = openFileInfo[numOpenFiles];
    std::snprintf(record.givenName, sizeof record.givenName, "%s", givenName);
    std::snprintf(record.actualName, sizeof record.actualName, "%s", actualName);
    std::snprintf(record.accessMode, sizeof record.accessMode, "%s", mode);
    record.fp = fp;
    record.open = true;
    record.timesOpened = 1;
    // Measured once at opening; later writes through the stream do not update it. A file opened
    // with a "w" mode was cut before this and records 0.
    record.size = streamSize(fp);
    record.numReads = 0;
    EKReport::rawMessage("FileManager::addOpenFile: file '%s' added to list. size is %d.\n", record.actualName,
                         record.size);
    // The count is tested after the record is filled, so the last slot can be written but the
    // process ends at once: were MAX_OPEN_FILES 4, three names would pass and the fourth would be
    // fatal. Closing files does not free slots.
    if (++numOpenFiles >= MAX_OPEN_FILES)
        EKReport::fatal("FileManager::addOpenFile: numOpenFiles >= MAX_OPEN_FILES. EK startup code needs to be "
                        "re-designed so we can allocate memory here!\n");
}

// Streams must come from this manager and be closed here, not with fclose, or their record would
// stay open. Null, unknown and already closed streams are fatal. The rest of the record stays for
// a later reopen.
void FileManager::close(std::FILE* fp)
{
    OpenFileInfo* record = fp != nullptr ? findOpenStream(fp) : nullptr;
    if (record == nullptr)
        EKReport::fatal("FileManager::close: trying to close unopened or unknown file!\n");
    EKReport::rawMessage("FileManager::close: closing file '%s'.\n", record->actualName);
    std::fclose(fp);
    record->open = false;
    // The C library may give a later stream the address of this one. Without the reset, read(),
    // which compares just the pointer, would count that stream's reads on this record too.
    record->fp = nullptr;
}

// Returns whole items, not bytes: asked for 10 items of 4 bytes with 22 bytes left, it returns 5
// and warns. Only a size of 1 makes the result a byte count, as load uses it.
int FileManager::read(void* buffer, int size, int count, std::FILE* fp)
{
    for (int i = 0; i < numOpenFiles; ++i)
        if (openFileInfo[i].fp == fp)
            ++openFileInfo[i].numReads;
    if (size <= 0 || count <= 0)
        return 0;
    const int itemsRead =
        static_cast<int>(std::fread(buffer, static_cast<std::size_t>(size), static_cast<std::size_t>(count), fp));
    if (itemsRead != count)
        EKReport::warning("FileManager::read: items_read(%d) != count(%d)\n", itemsRead, count);
    return itemsRead;
}

// Returns the items written, which may be fewer than count; a short write gives no warning, so the
// caller has to compare.
int FileManager::write(const void* buffer, int size, int count, std::FILE* fp)
{
    if (size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(
        std::fwrite(buffer, static_cast<std::size_t>(size), static_cast<std::size_t>(count), fp));
}

void FileManager::seek(std::FILE* fp, long offset, int whence)
{
    const OpenFileInfo* record = findOpenStream(fp);
    if (record == nullptr)
        EKReport::fatal("FileManager::seek: trying to seek into unopened or unknown file!\n");
    EKReport::rawMessage("FileManager::seek: file='%s', offset=%ld, whence=%d.\n", record->actualName, offset, whence);
    std::fseek(fp, offset, whence);
}

// The size recorded at opening, so it costs no system call and does not follow later writes. 0
// stands for an empty file as well as one whose size could not be read.
int FileManager::getOpenFileSize(std::FILE* fp)
{
    const OpenFileInfo* record = findOpenStream(fp);
    if (record == nullptr)
        EKReport::fatal("FileManager::getOpenFileSize: file not found.\n");
    return record->size;
}

// A file of exactly MAX_TEXT_FILE_BYTES is accepted. The limit lets callers size a buffer for the
// whole text from the recorded size.
std::FILE* FileManager::openText(const char* name, const char* mode)
{
    std::FILE* fp = open(name, mode);
    if (fp == nullptr || getOpenFileSize(fp) <= MAX_TEXT_FILE_BYTES)
        return fp;
    // The message takes the path from the open record, so it must come before close(), after which
    // findOpenStream gives null.
    EKReport::error("FileManager::openText: '%s' is larger than %d bytes, more than any text file of the client; "
                    "not read.\n",
                    findOpenStream(fp)->actualName, MAX_TEXT_FILE_BYTES);
    close(fp);
    return nullptr;
}

// Returns the bytes loaded, or 0 on failure, and an empty file counts as a failure. A null buffer
// is allocated at exactly the file's length, belongs to the caller and gets no terminator;
// capacity is then ignored. A given buffer must hold the whole file: 5000 bytes into a capacity of
// 4096 load nothing and leave the buffer untouched.
int FileManager::load(const char* name, char*& buffer, int capacity)
{
    std::FILE* fp = open(name, "rb");
    if (fp != nullptr) {
        const int length = getOpenFileSize(fp);
        if (length <= 0) {
            EKReport::error("FileManager::load: len=%d.\n", length);
            close(fp);
        } else if (length > MAX_LOAD_BYTES) {
            EKReport::error("FileManager::load: file '%s' is larger than %d bytes; not loaded.\n", name,
                            MAX_LOAD_BYTES);
            close(fp);
        } else if (buffer != nullptr && length > capacity) {
            EKReport::error("FileManager::load: file '%s' (%d bytes) does not fit its buffer (%d bytes).\n", name,
                            length, capacity);
            close(fp);
        } else {
            if (buffer == nullptr) {
                EKReport::rawMessage("FileManager::load: file '%s'. allocating %d bytes of memory\n", name, length);
                buffer = EK_NEW char[static_cast<std::size_t>(length)];
            }
            const int loaded = read(buffer, 1, length, fp);
            // The length was measured at opening, so a file that shrinks before the read, or a
            // read error, ends the process instead of leaving a partly filled buffer.
            if (loaded != length)
                EKReport::fatal("FileManager::load: file '%s'. loaded(%d) != len(%d)\n", name, loaded, length);
            close(fp);
            return loaded;
        }
    }
    EKReport::warning("FileManager::load: failed to load '%s'.\n", name);
    return 0;
}

const char* FileManager::exists(const char* path, const char* file)
{
    EKReport::rawMessage("FileManager::exists: searching for file '%s' in path '%s'.\n", file,
                         path != nullptr ? path : "(null)");
    if (path == nullptr)
        EKReport::fatal("FileManager::exists: path==NULL.\n");
    // Holds the joined text at least four characters below the longest that fits, so the join
    // below cannot be refused. The path must end in "/", because the file name is appended
    // directly.
    if (std::strlen(path) + std::strlen(file) + 4 > static_cast<std::size_t>(MAX_FILENAME_LENGTH - 1))
        EKReport::fatal("FileManager::exists: strlen(path) + strlen(file) + 4 >= MAX_FILENAME_LENGTH. EK startup code "
                        "needs to be re-designed so we can allocate memory here!\n");
    joinInto(currentFileName, sizeof currentFileName, path, file);
    EKReport::rawMessage("FileManager::exists: currentFileName = '%s'.\n", currentFileName);
    if (fileExists(currentFileName)) {
        EKReport::rawMessage("FileManager::exists: found '%s'.\n", currentFileName);
        return currentFileName;
    }
    // The scan can match a dangling link, which a folder lists but stat does not find, so the
    // match is tested again.
    if (fuzzyFind(path, file) != nullptr && fileExists(currentFileName)) {
        EKReport::rawMessage("FileManager::exists: 'fuzzy' found '%s'.\n", currentFileName);
        return currentFileName;
    }
    return nullptr;
}

// Returns the first entry that matches, joined onto the directory in currentFileName, or null. The
// directory must end in "/": opendir works without it, but the joined path would be wrong. Folders
// match too; openStream refuses them later.
const char* FileManager::fuzzyFind(const char* directory, const char* name)
{
    if (directory == nullptr)
        EKReport::fatal("FileManager::fuzzyFind: path==NULL.\n");
    // Names missing under their exact spelling are looked for here at every world entry, so each
    // entry's name is compared where the folder's buffer holds it, never copied.
    const OpenFolder folder(::opendir(directory));
    if (folder == nullptr)
        return nullptr;
    EKReport::rawMessage("FileManager::fuzzyFind: opened directory '%s'.\n", directory);
    // Entries come in the order the file system gives them, without "." and "..".
    while (const dirent* entry = ::readdir(folder.get())) {
        if (isDotEntry(entry->d_name) || !equalsIgnoringCase(entry->d_name, name))
            continue;
        EKReport::rawMessage("FileManager::fuzzyFind: '%s' matches '%s'.\n", name, entry->d_name);
        // The entry's name lies in the folder's buffer, so it must be joined before the folder is
        // closed on return.
        return joinInto(currentFileName, sizeof currentFileName, directory, entry->d_name) ? currentFileName
                                                                                           : nullptr;
    }
    return nullptr;
}

void FileManager::reportOpenFiles()
{
    EKReport::rawMessage("FileManager::reportOpenFiles:\n");
    EKReport::rawMessage(" open timesOpened         size numreads            givenName actualName\n");
    // Closed files are listed too, marked "no", since their records stay in the table until init.
    for (int i = 0; i < numOpenFiles; ++i) {
        const OpenFileInfo& record = openFileInfo[i];
        EKReport::rawMessage(record.open ? "  yes %11d %12d %8d %20s %s\n" : "   no %11d %12d %8d %20s %s\n",
                             record.timesOpened, record.size, record.numReads, record.givenName, record.actualName);
    }
}
