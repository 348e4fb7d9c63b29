#include "fuzzsupport.h"

#include <fcntl.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

namespace fuzz {

namespace {

// The directories made so far; made before the removal is registered, so it outlives it.
std::vector<std::string>& DirectoriesMade()
{
    static std::vector<std::string> made;
    return made;
}

void RemoveDirectories()
{
    for (const std::string& directory : DirectoriesMade()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

// The line prefixes of the fatal diagnostics that report a malformed file: the IFF reader's
// (which the language readers use for theirs) and a section file's missing terminator check.
bool DiagnosesMalformedFile(const char* text)
{
    return std::strncmp(text, "File:", 5) == 0;
}

void ThrowOnMalformedFile(const char* text)
{
    if (!DiagnosesMalformedFile(text))
        Fail("a fatal diagnostic that no malformed file explains");
    throw FatalDiagnostic{};
}

// Inputs become files thousands of times a second: in memory (/dev/shm) where the system has
// it, since a disk file system writes a file rewritten from empty through to the disk at its
// close.
std::string ScratchParent()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
}

std::size_t PageEnd(std::size_t offset)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (offset + page - 1) / page * page;
}

}  // namespace

ScratchDirectory::ScratchDirectory(const char* label)
{
    std::string pattern = ScratchParent() + "/ekfuzz-" + label + ".XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("cannot make the scratch directory");
    root = pattern;
    DirectoriesMade().push_back(root);
    if (DirectoriesMade().size() == 1)
        std::atexit(RemoveDirectories);
}

void ScratchDirectory::write(const std::string& name, const std::uint8_t* bytes, std::size_t size) const
{
    writeAt(name, size, 0, bytes, size);
}

void ScratchDirectory::writeAt(const std::string& name, std::size_t total, std::size_t offset,
                               const std::uint8_t* bytes, std::size_t size) const
{
    const std::filesystem::path path = file(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.seekp(static_cast<std::streamoff>(offset));
    if (size > 0)
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    std::error_code error;
    std::filesystem::resize_file(path, std::max(total, offset + size), error);
    if (!out || error)
        Fail("cannot write a file of the input");
}

void ScratchDirectory::writePieces(const std::string& name, std::size_t total,
                                   std::span<const FilePiece> pieces) const
{
    const std::filesystem::path path = file(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const FilePiece& piece : pieces) {
        out.seekp(static_cast<std::streamoff>(piece.offset));
        out.write(reinterpret_cast<const char*>(piece.bytes), static_cast<std::streamsize>(piece.size));
    }
    out.close();
    std::error_code error;
    std::filesystem::resize_file(path, total, error);
    if (!out || error)
        Fail("cannot write a file of the input");
}

InDirectory::InDirectory(const std::string& path) : previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (previous < 0)
        Fail("the working directory cannot be opened");
    if (::chdir(path.c_str()) != 0)
        Fail("a scratch folder cannot be made the working directory");
}

InDirectory::~InDirectory()
{
    if (::fchdir(previous) != 0)
        Fail("the working directory left cannot be made the working directory again");
    ::close(previous);
}

void ScratchDirectory::remove(const std::string& name) const
{
    std::error_code ignored;
    std::filesystem::remove(file(name), ignored);
}

std::uint8_t InputParts::byte()
{
    if (left == 0)
        return 0;
    --left;
    return *next++;
}

std::uint16_t InputParts::number()
{
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
}

const std::uint8_t* InputParts::part(std::size_t& size)
{
    size = std::min<std::size_t>(number(), left);
    const std::uint8_t* bytes = next;
    next += size;
    left -= size;
    return bytes;
}

const std::uint8_t* InputParts::rest(std::size_t& size)
{
    size = left;
    const std::uint8_t* bytes = next;
    next += left;
    left = 0;
    return bytes;
}

bool CheckingResets()
{
    static const bool checking = std::getenv("EK_FUZZ_CHECK_RESET") != nullptr;
    return checking;
}

// The line goes where the sanitizers report, which libFuzzer keeps when it closes standard error.
void Fail(const char* what)
{
    const std::string line = std::string("fuzz check failed: ") + what;
    __sanitizer_report_error_summary(line.c_str());
    std::abort();
}

void CheckInside(const void* bytes, std::size_t size, const void* base, std::size_t total, const char* what)
{
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    const auto* start = static_cast<const std::uint8_t*>(base);
    if (at < start || at > start + total || size > static_cast<std::size_t>(start + total - at))
        Fail(what);
}

void ReturnFromMalformedFileDiagnostics()
{
    EKReport::setFatalHook(ThrowOnMalformedFile);
}

std::size_t LiveBlocks()
{
    return MemoryManager::figures().liveBlocks;
}

PoisonedAround::PoisonedAround(const std::uint8_t* mapping, std::size_t size, const std::uint8_t* item,
                               std::size_t itemSize)
    : base(mapping), total(PageEnd(size))
{
    ASAN_POISON_MEMORY_REGION(base, static_cast<std::size_t>(item - base));
    ASAN_POISON_MEMORY_REGION(item + itemSize, total - static_cast<std::size_t>(item + itemSize - base));
}

PoisonedAround::~PoisonedAround()
{
    ASAN_UNPOISON_MEMORY_REGION(base, total);
}

}  // namespace fuzz

// libFuzzer's one-time set-up, before the first input of every target. The lines are still
// formatted, so a text argument read past its end still shows, and errors still reach standard
// error; only the file is not written.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EKReport::discardLogFile();
    return 0;
}
