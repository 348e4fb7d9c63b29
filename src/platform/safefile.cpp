/*
 * Writes, appends to and reads whole files through raw descriptors, so that open flags and checks
 * on the opened file decide what is accepted. WriteWholeFile creates a temporary file, fills and
 * syncs it, closes it and renames it over the target, removing it if a step after creation fails.
 * OpenAppendFile and ReadWholeFile open without blocking and then test the descriptor's file type.
 * The helpers report failure through errno, so callers must use it before another call changes it.
 */
#include "platform/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "foundation/ekreport.h"

namespace {

// Tries of a fresh temporary name before giving up; a clash means someone made that name first.
constexpr int TEMPORARY_NAME_ATTEMPTS = 64;
constexpr std::size_t READ_PIECE = 65536;

// Creates a new file beside `path` under an unused name, exclusively, so that nothing planted
// in the folder is followed or reused; -1 with errno set when none could be made.
int CreateTemporaryBeside(const char* path, unsigned mode, std::string& temporaryName)
{
    static std::mt19937 names{std::random_device{}()};
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        // The suffix takes 14 bytes with its terminator: a dot, eight hex digits, ".tmp" and the
        // null.
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(names()));
        temporaryName = std::string(path) + suffix;
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        // Only a name clash is worth another try; any other error, such as a missing folder, would
        // recur and is returned with its errno.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
    // write may accept only part of the bytes, so each pass drops what was taken and offers the
    // rest.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno; EIO gives the caller a reason to log, and returning
        // avoids an endless loop.
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads `fd` to its end into `bytes`; false on a read error or when more than `maxBytes` come
// (a file that grows while it is read).
bool ReadAll(int fd, std::size_t maxBytes, std::string& bytes)
{
    char piece[READ_PIECE];
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Tested before appending, so `bytes` never exceeds the limit. A file of exactly
        // `maxBytes` passes, because the next read returns 0.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            errno = EFBIG;
            return false;
        }
        bytes.append(piece, static_cast<std::size_t>(got));
    }
}

}  // namespace

FileWriteResult WriteWholeFile(const char* path, std::string_view bytes, unsigned mode)
{
    std::string temporaryName;
    const int fd = CreateTemporaryBeside(path, mode, temporaryName);
    if (fd < 0) {
        EKReport::error("WriteWholeFile: cannot create a temporary file beside '%s': %s.\n", path,
                        std::strerror(errno));
        return FileWriteResult::NOT_CREATED;
    }
    // The error is saved at once, since close and unlink may overwrite errno. fsync runs only
    // after a complete write and must precede the rename, or a crash could leave the name on
    // incomplete data.
    int failure = WriteAll(fd, bytes) && ::fsync(fd) == 0 ? 0 : errno;
    // close can report a late write error, which counts as a failure but does not replace an
    // earlier one.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        EKReport::error("WriteWholeFile: cannot write '%s': %s.\n", path, std::strerror(failure));
        ::unlink(temporaryName.c_str());
        return FileWriteResult::NOT_WRITTEN;
    }
    // The temporary file lies in the target's folder, thus normally on the same file system, as
    // rename needs to swap the name in one step.
    if (std::rename(temporaryName.c_str(), path) != 0) {
        EKReport::error("WriteWholeFile: cannot put the new '%s' in place: %s.\n", path, std::strerror(errno));
        ::unlink(temporaryName.c_str());
        return FileWriteResult::NOT_WRITTEN;
    }
    return FileWriteResult::WRITTEN;
}

std::FILE* OpenAppendFile(const char* path, unsigned mode)
{
    // Without a reader a FIFO opened for writing fails at once instead of waiting.
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        EKReport::error("OpenAppendFile: cannot open '%s': %s.\n", path, std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    // The check uses the descriptor rather than the path, so it describes the very file that was
    // opened, even if the name has changed since. A link count other than 1 means that another
    // name shares the file, or that none is left.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
        EKReport::error("OpenAppendFile: '%s' is not a regular file of its own (a special file or a hard link); "
                        "not opened.\n",
                        path);
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose closes it; only on failure must it be
    // closed here.
    if (stream == nullptr) {
        EKReport::error("OpenAppendFile: cannot open '%s': %s.\n", path, std::strerror(errno));
        ::close(fd);
    }
    return stream;
}

FileReadResult ReadWholeFile(const char* path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return FileReadResult::MISSING;
    if (fd < 0) {
        EKReport::error("ReadWholeFile: cannot open '%s': %s.\n", path, std::strerror(errno));
        return FileReadResult::REFUSED;
    }
    struct stat status {};
    FileReadResult result = FileReadResult::REFUSED;
    // The size test refuses a large file before any reading; ReadAll applies the limit again,
    // because the file may grow after fstat.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        EKReport::error("ReadWholeFile: '%s' is not a regular file; not read.\n", path);
    else if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        EKReport::error("ReadWholeFile: '%s' is larger than %zu bytes; not read.\n", path, maxBytes);
    else if (!ReadAll(fd, maxBytes, bytes))
        EKReport::error("ReadWholeFile: cannot read '%s' to its end: %s.\n", path, std::strerror(errno));
    else
        result = FileReadResult::READ;
    ::close(fd);
    // A failed read may have left a first part in `bytes`; callers must not see it.
    if (result != FileReadResult::READ)
        bytes.clear();
    return result;
}
