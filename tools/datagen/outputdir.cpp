/*
 * Writes named files below one directory and remembers the first thing that went wrong. Write and
 * WriteText both end in WriteSparse, which creates the file, puts each piece at its offset and
 * then sets the length. An error kept by the constructor or by an earlier write makes WriteSparse
 * return before it touches the disk.
 */
#include "datagen/outputdir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace datagen {

namespace {

constexpr mode_t FILE_MODE = 0644;

// Writes all bytes at the offset; false on any failure.
bool WriteAllAt(int fd, const Bytes& bytes, std::uint64_t offset)
{
    // pwrite may store fewer bytes than asked, so the loop resumes at offset + done until nothing
    // is left; empty input succeeds without a call.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

OutputDir::OutputDir(std::string directoryPath) : directory(std::move(directoryPath))
{
    std::error_code failure;
    std::filesystem::create_directories(directory, failure);
    if (failure)
        error = "cannot create directory '" + directory + "': " + failure.message();
}

std::string OutputDir::PathOf(std::string_view name) const
{
    return directory + "/" + std::string(name);
}

void OutputDir::Fail(std::string_view name, const char* what)
{
    // Later failures must not replace the first one, which the caller reports.
    if (error.empty())
        error = std::string(what) + " '" + PathOf(name) + "': " + std::strerror(errno);
}

void OutputDir::Write(std::string_view name, const Bytes& bytes)
{
    WriteSparse(name, bytes.size(), {{0, bytes}});
}

void OutputDir::WriteText(std::string_view name, std::string_view text)
{
    Write(name, Bytes(text.begin(), text.end()));
}

void OutputDir::WriteSparse(std::string_view name, std::uint64_t totalSize, const std::vector<Piece>& pieces)
{
    if (!Ok())
        return;
    written.emplace(name);
    const std::string path = PathOf(name);
    // The name may contain subdirectories. A failure here is not reported by itself, as the open
    // below then fails and names the file.
    if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FILE_MODE);
    if (fd < 0) {
        Fail(name, "cannot create");
        return;
    }
    bool written = true;
    for (const Piece& piece : pieces)
        written = written && WriteAllAt(fd, piece.bytes, piece.offset);
    // Sets the exact length whatever the pieces cover: 4 bytes at offset 10 in a file of 100 leave
    // holes at 0-9 and 14-99.
    written = written && ::ftruncate(fd, static_cast<off_t>(totalSize)) == 0;
    // Fail reads errno, so it has to run before close can change it.
    if (!written)
        Fail(name, "cannot write");
    if (::close(fd) != 0 && written)
        Fail(name, "cannot close");
}

}  // namespace datagen
