#include "platform/mmf.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

namespace {

// The module's name in its log lines.
constexpr const char* MODULE_PATH = "ar_unix/base/linmmap";

constexpr mode_t CACHE_FILE_MODE = 0600;

char* copyOf(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = EK_NEW char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CMMF::CMMF()
{
    EKReport::message("CMMF::CMMF: begin.\n");
}

CMMF::CMMF(const char* path)
{
    EKReport::message("CMMF::CMMF: begin. file '%s'\n", path != nullptr ? path : "(null)");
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
    name = copyOf(path);
}

void CMMF::Fail(const char* format, const char* perrorText)
{
    const int savedErrno = errno;
    EKReport::error(format, MODULE_PATH, name != nullptr ? name : "(null)");
    errno = savedErrno;
    std::perror(perrorText);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    size = -1;
}

const char* CMMF::Open()
{
    Close();
    errno = EINVAL;
    fd = name != nullptr ? ::open(name, O_RDONLY) : -1;
    if (fd < 0) {
        Fail("File:%s, Function:CMMF::Open(): cannot open file '%s'.\n", "CMMF::Open - open");
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        Fail("File:%s, Function:CMMF::Open(): file '%s' does not exist.\n", "CMMF::Open - fstat");
        return nullptr;
    }
    if (status.st_size > std::numeric_limits<int>::max()) {
        errno = EFBIG;
        Fail("File:%s, Function:CMMF::Open(): cannot map file '%s'.\n", "CMMF::Open - mmap");
        return nullptr;
    }
    size = static_cast<int>(status.st_size);
    void* mapping = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        Fail("File:%s, Function:CMMF::Open(): cannot map file '%s'.\n", "CMMF::Open - mmap");
        return nullptr;
    }
    data = static_cast<char*>(mapping);
    return data;
}

bool CMMF::ReadData(int offset, int length, char* out) const
{
    const std::int64_t end = static_cast<std::int64_t>(offset) + length;
    if (data == nullptr || offset < 0 || length < 0 || end > size) {
        EKReport::warning("CMMF::ReadData: %d bytes at offset %d lie outside file '%s' of %d bytes.\n", length,
                          offset, name != nullptr ? name : "(null)", size);
        return false;
    }
    std::memcpy(out, data + offset, static_cast<std::size_t>(length));
    return true;
}

void CMMF::Close()
{
    if (data != nullptr)
        ::munmap(data, static_cast<std::size_t>(size));
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    size = -1;
    data = nullptr;
}

CMMF_Wr::CMMF_Wr(const char* path, int theCacheSize) : cacheSize(theCacheSize), name(copyOf(path))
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
    fd = ::open(name, O_RDWR | O_CREAT, CACHE_FILE_MODE);
    if (fd < 0) {
        EKReport::error("File:%s, Function:CMMF_Wr::Open(): cannot open file '%s'.\n", MODULE_PATH, name);
        std::perror("CMMF::Open - open");
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        EKReport::error("File:%s, Function:CMMF_Wr::Open(): file '%s' does not exist.\n", MODULE_PATH, name);
        std::perror("CMMF::Open - fstat");
        ::close(fd);
        fd = -1;
        return nullptr;
    }
    fileSize = static_cast<int>(status.st_size);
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
    if (data != nullptr)
        ::munmap(data, static_cast<std::size_t>(cacheSize));
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    fileSize = -1;
    data = nullptr;
}
