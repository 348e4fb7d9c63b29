/*
 * Maps regular files into memory, read-only for CMMF and shared read-write for CMMF_Wr. Both open
 * through openMeasured, which checks and measures the file by its descriptor, and both release
 * through unmapAndClose, which resets the pointer and descriptor so that closing twice does
 * nothing. CMMF_Wr::Create instead makes a new zero-filled file and remembers its device and
 * inode, by which RemoveCreatedFile later recognises it. Opening or creating starts by closing
 * what the object still holds. Most failures are logged and answered with null, but a failed
 * read-write mapping is fatal.
 */
#include "platform/mmf.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/textcopy.h"
#include "foundation/ekreport.h"

namespace {

// The module's name in its log lines.
constexpr const char* MODULE_PATH = "ar_unix/base/linmmap";

// A file made by a mapping (the disk cache) is private to the user.
constexpr mode_t NEW_FILE_MODE = 0600;
constexpr std::size_t ZERO_FILL_PIECE = 65536;

// Keeps a null path out of the %s of a log line, where it would be undefined.
const char* shown(const char* path)
{
    return path != nullptr ? path : "(null)";
}

// Logs "<what> '<path>'<after>." as the error of the function `who`, then the system's reason.
void reportFailure(const char* who, const char* what, const char* path, const char* after, const char* perrorText)
{
    // Logging may change errno, so the reason is put back before perror prints it.
    const int savedErrno = errno;
    EKReport::error("File:%s, Function:%s: %s '%s'%s.\n", MODULE_PATH, who, what, shown(path), after);
    errno = savedErrno;
    std::perror(perrorText);
}

// Opens a regular file to be mapped and measures it; -1 (reported) when either fails. A FIFO is
// opened without waiting for a writer, then refused with everything else that is no regular file.
int openMeasured(const char* path, int flags, const char* who, off_t& size)
{
    // With a null path no open is called to set errno, so this gives the report its reason.
    errno = EINVAL;
    const int fd = path != nullptr ? ::open(path, flags | O_NONBLOCK | O_CLOEXEC, NEW_FILE_MODE) : -1;
    if (fd < 0) {
        reportFailure(who, "cannot open file", path, "", "CMMF::Open - open");
        return -1;
    }
    struct stat status {};
    // Measured through the descriptor rather than the path, so size and type belong to the file
    // that was really opened.
    if (::fstat(fd, &status) != 0) {
        reportFailure(who, "file", path, " does not exist", "CMMF::Open - fstat");
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        EKReport::error("File:%s, Function:%s: file '%s' is not a regular file.\n", MODULE_PATH, who, shown(path));
        ::close(fd);
        return -1;
    }
    size = status.st_size;
    return fd;
}

// Writes `total` zero bytes in pieces: 150000 go out as 65536, 65536 and 18928. A short write only
// lowers what is left, and an interrupted one is tried again. A total of 0 writes nothing and
// succeeds.
bool writeZeros(int fd, std::int64_t total)
{
    static const char zeros[ZERO_FILL_PIECE] = {};
    for (std::int64_t left = total; left > 0;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(left, ZERO_FILL_PIECE));
        const ssize_t written = ::write(fd, zeros, piece);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        left -= written;
    }
    return true;
}

// Creates `path` anew and exclusively, so that no link there is followed; an entry an earlier run
// left (a fatal stop skips the shut-down) is removed first, since its contents are stale.
int createExclusive(const char* path)
{
    // O_EXCL makes the open fail if anything stands at the name, a link included. Unlinking
    // removes the link itself, not its target. The second attempt is the last: if the name is
    // still taken, the failure is reported.
    constexpr int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path, flags, NEW_FILE_MODE);
    if (fd < 0 && errno == EEXIST) {
        EKReport::warning("CMMF_Wr::Create(): removing '%s' left by an earlier run.\n", path);
        ::unlink(path);
        fd = ::open(path, flags, NEW_FILE_MODE);
    }
    if (fd < 0)
        EKReport::error("CMMF_Wr::Create(): cannot create file '%s': %s.\n", path, std::strerror(errno));
    return fd;
}

// Unmaps `length` bytes at `data` when mapped, closes `fd` when open, and marks both gone.
template <typename Pointer>
void unmapAndClose(Pointer& data, std::size_t length, int& fd)
{
    // The length must be the one that was mapped, so callers pass it before they reset their own
    // size.
    if (data != nullptr)
        ::munmap(data, length);
    if (fd >= 0)
        ::close(fd);
    data = nullptr;
    fd = -1;
}

}  // namespace

CMMF::CMMF()
{
    EKReport::message("CMMF::CMMF: begin.\n");
}

CMMF::CMMF(const char* path)
{
    EKReport::message("CMMF::CMMF: begin. file '%s'\n", shown(path));
    setName(path);
}

CMMF::~CMMF()
{
    Close();
    delete[] name;
}

void CMMF::setName(const char* path)
{
    if (path == nullptr)
        EKReport::fatal("CMMF::setName: new_name == NULL\n");
    // A path that points into the old name is never longer than it, so it takes this branch, where
    // memmove copes with the overlap. The longer path below can therefore be copied after the old
    // buffer is freed. An open mapping is not touched; the new name counts from the next Open.
    if (name != nullptr && std::strlen(path) <= std::strlen(name)) {
        std::memmove(name, path, std::strlen(path) + 1);
        return;
    }
    delete[] name;
    name = CopyText(path);
}

const char* CMMF::Open()
{
    Close();
    off_t fileSize = 0;
    fd = openMeasured(name, O_RDONLY, "CMMF::Open()", fileSize);
    if (fd < 0)
        return nullptr;
    // Starting from MAP_FAILED lets a file too large for the int size, above 2147483647 bytes,
    // share the failure path below with EFBIG as its reason. An empty file ends there too, since
    // mmap refuses a length of 0.
    void* mapping = MAP_FAILED;
    if (fileSize <= std::numeric_limits<int>::max())
        mapping = ::mmap(nullptr, static_cast<std::size_t>(fileSize), PROT_READ, MAP_SHARED, fd, 0);
    else
        errno = EFBIG;
    if (mapping == MAP_FAILED) {
        reportFailure("CMMF::Open()", "cannot map file", name, "", "CMMF::Open - mmap");
        Close();
        return nullptr;
    }
    size = static_cast<int>(fileSize);
    data = static_cast<char*>(mapping);
    return data;
}

bool CMMF::ReadData(int offset, int length, char* out) const
{
    // Added in 64 bits: offset 2147483647 with length 1 gives 2147483648 and is refused instead of
    // wrapping to a negative end.
    const std::int64_t end = static_cast<std::int64_t>(offset) + length;
    if (data == nullptr || offset < 0 || length < 0 || end > size) {
        EKReport::warning("CMMF::ReadData: %d bytes at offset %d lie outside file '%s' of %d bytes.\n", length,
                          offset, shown(name), size);
        return false;
    }
    std::memcpy(out, data + offset, static_cast<std::size_t>(length));
    return true;
}

void CMMF::Close()
{
    // size is still the mapped length here and may be reset only afterwards.
    unmapAndClose(data, static_cast<std::size_t>(size), fd);
    size = -1;
}

CMMF_Wr::CMMF_Wr(const char* path, int theCacheSize) : cacheSize(theCacheSize), name(CopyText(path))
{
    EKReport::message("CMMF_Wr::CMMF_Wr(char *theName, int theSize): begin.\n");
}

CMMF_Wr::~CMMF_Wr()
{
    Close();
    delete[] name;
}

char* CMMF_Wr::Open()
{
    Close();
    off_t measured = 0;
    fd = openMeasured(name, O_RDWR | O_CREAT | O_NOFOLLOW, "CMMF_Wr::Open()", measured);
    if (fd < 0)
        return nullptr;
    fileSize = static_cast<int>(measured);
    return MapOpenFile();
}

char* CMMF_Wr::Create()
{
    Close();
    // Cleared before the attempt, so that after a failed Create, RemoveCreatedFile has nothing to
    // remove.
    created = false;
    fd = createExclusive(name);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    // Filling first gives the file its full cacheSize, so every mapped byte has file content
    // behind it.
    const bool filled = writeZeros(fd, cacheSize);
    const int fillErrno = errno;
    // A link count of 0 means the name was removed meanwhile, 2 that another hard link was made;
    // either one fails the check.
    if (!filled || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
        status.st_size != cacheSize) {
        EKReport::error("CMMF_Wr::Create(): cannot fill file '%s' with %d bytes: %s.\n", name, cacheSize,
                        filled ? "it is no longer the file just created" : std::strerror(fillErrno));
        ::close(fd);
        fd = -1;
        ::unlink(name);
        return nullptr;
    }
    created = true;
    createdDevice = status.st_dev;
    createdInode = status.st_ino;
    fileSize = cacheSize;
    return MapOpenFile();
}

bool CMMF_Wr::RemoveCreatedFile()
{
    if (!created)
        return false;
    // Cleared before the checks, so each created file gets one attempt and a second call answers
    // false.
    created = false;
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link now at the name is no regular file and
    // stays.
    if (::lstat(name, &status) != 0 || !S_ISREG(status.st_mode) || status.st_dev != createdDevice ||
        status.st_ino != createdInode)
        return false;
    return ::unlink(name) == 0;
}

char* CMMF_Wr::MapOpenFile()
{
    EKReport::rawMessage("CMMF_Wr::Open(): mapping cache of %d bytes.\n", cacheSize);
    void* mapping =
        ::mmap(nullptr, static_cast<std::size_t>(cacheSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        // Saved because perror may change errno before the fatal message prints it.
        const int mapErrno = errno;
        std::perror(" ");
        EKReport::fatal("CMMF_Wr::Open: cannot map file '%s'. errno=%d. see also previous line.", name, mapErrno);
    }
    data = static_cast<char*>(mapping);
    EKReport::rawMessage("CMMF_Wr::Open(): map ok. ptr=%p.\n", static_cast<void*>(data));
    return data;
}

// Leaves `created` and the file on disk alone, so RemoveCreatedFile still works afterwards.
void CMMF_Wr::Close()
{
    unmapAndClose(data, static_cast<std::size_t>(cacheSize), fd);
    fileSize = -1;
}
