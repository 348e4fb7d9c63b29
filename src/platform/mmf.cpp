#include "platform/mmf.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

const char* shown(const char* path)
{
    return path != nullptr ? path : "(null)";
}

// Logs "<what> '<path>'<after>." as the error of the function `who`, then the system's reason.
void reportFailure(const char* who, const char* what, const char* path, const char* after, const char* perrorText)
{
    const int savedErrno = errno;
    EKReport::error("File:%s, Function:%s: %s '%s'%s.\n", MODULE_PATH, who, what, shown(path), after);
    errno = savedErrno;
    std::perror(perrorText);
}

// Opens a file to be mapped and measures it; -1 (reported) when either fails.
int openMeasured(const char* path, int flags, const char* who, off_t& size)
{
    errno = EINVAL;
    const int fd = path != nullptr ? ::open(path, flags, NEW_FILE_MODE) : -1;
    if (fd < 0) {
        reportFailure(who, "cannot open file", path, "", "CMMF::Open - open");
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        reportFailure(who, "file", path, " does not exist", "CMMF::Open - fstat");
        ::close(fd);
        return -1;
    }
    size = status.st_size;
    return fd;
}

// Unmaps `length` bytes at `data` when mapped, closes `fd` when open, and marks both gone.
template <typename Pointer>
void unmapAndClose(Pointer& data, std::size_t length, int& fd)
{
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
    fd = openMeasured(name, O_RDWR | O_CREAT, "CMMF_Wr::Open()", measured);
    if (fd < 0)
        return nullptr;
    fileSize = static_cast<int>(measured);
    EKReport::rawMessage("CMMF_Wr::Open(): mapping cache of %d bytes.\n", cacheSize);
    void* mapping =
        ::mmap(nullptr, static_cast<std::size_t>(cacheSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        const int mapErrno = errno;
        std::perror(" ");
        EKReport::fatal("CMMF_Wr::Open: cannot map file '%s'. errno=%d. see also previous line.", name, mapErrno);
    }
    data = static_cast<char*>(mapping);
    EKReport::rawMessage("CMMF_Wr::Open(): map ok. ptr=%p.\n", static_cast<void*>(data));
    return data;
}

void CMMF_Wr::Close()
{
    unmapAndClose(data, static_cast<std::size_t>(cacheSize), fd);
    fileSize = -1;
}
