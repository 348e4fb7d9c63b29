/*
 * Gives tests scratch directories, plain file access, the log text since a mark, and child
 * processes with their output captured. TempDir and ScopedChdir undo in their destructors what
 * their constructors did, so cleanup follows scope. The log path hangs on the process directory
 * and not on the current one, so it stays right while a ScopedChdir is active. An unreadable file
 * reads as an empty string; a caller who must tell missing from empty asks fileExists.
 */
#include "support/testsupport.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/ekreport.h"

namespace ektest {

namespace {

std::string currentDirectory()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return ".";
    return buffer;
}

}  // namespace

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ektest.XXXXXX";
    // mkdtemp overwrites the X characters in place, so it gets a writable copy with its own
    // terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root = name.data();
}

TempDir::~TempDir()
{
    // An empty root marks an object that was moved from; the directory now belongs to the other
    // one.
    if (root.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// The old directory is recorded before the change; if the change fails, the constructor throws and
// no destructor runs.
ScopedChdir::ScopedChdir(const std::string& directory) : previous(currentDirectory())
{
    if (::chdir(directory.c_str()) != 0)
        throw std::runtime_error("chdir failed: " + directory);
}

ScopedChdir::~ScopedChdir()
{
    if (::chdir(previous.c_str()) != 0)
        std::perror("ScopedChdir");
}

// Reads with stdio into a string of the file's size: the log watch reads the log of its own
// process, so reading must not allocate anything the heap would remark on.
std::string readFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return std::string();
    // The size seen by stat bounds the read, so a log that grows meanwhile is cut there and a
    // device of size 0 gives nothing.
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(got);
    return bytes;
}

void writeSparseFile(const std::string& path, std::uintmax_t size)
{
    writeFile(path, "");
    std::filesystem::resize_file(path, size);
}

namespace {

void makeOrThrow(bool made, const std::string& path)
{
    if (!made)
        throw std::runtime_error("cannot plant " + path);
}

}  // namespace

void makeFolder(const std::string& path)
{
    makeOrThrow(::mkdir(path.c_str(), 0700) == 0, path);
}

void makeFifo(const std::string& path)
{
    makeOrThrow(::mkfifo(path.c_str(), 0600) == 0, path);
}

void makeLink(const std::string& target, const std::string& path)
{
    makeOrThrow(::symlink(target.c_str(), path.c_str()) == 0, path);
}

const NotAFile NOT_A_FILE[4] = {
    {"a folder", makeFolder},
    {"a FIFO", makeFifo},
    {"a link to /dev/zero", [](const std::string& path) { makeLink("/dev/zero", path); }},
    {"a link to a folder", [](const std::string& path) { makeLink("/", path); }},
};

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

namespace {

std::string logPath()
{
    return std::string(processWorkingDirectory()) + "/EKReport0.log";
}

}  // namespace

// The log is written through a buffer: what this process wrote is flushed before it is read.
LogWatch::LogWatch() : path(logPath()), start((EKReport::flush(), readFile(logPath()).size())) {}

std::string LogWatch::text() const
{
    EKReport::flush();
    const std::string all = readFile(path);
    // With a mark of 300 and a log of 420 bytes this gives the last 120; a log no longer than the
    // mark gives an empty text.
    return all.size() > start ? all.substr(start) : std::string();
}

namespace {

void drain(int fd, std::string& into)
{
    char chunk[4096];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0)
        into.append(chunk, static_cast<std::size_t>(got));
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDirectory)
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        // The child leaves through _exit, because exit would run the inherited handler that
        // deletes the directory of the test process.
        if (::chdir(workingDirectory.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    // Both pipes are polled together, since a child blocked on one full pipe would never finish
    // with the other. The parent's write ends are closed by now, or the end of output would never
    // show.
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0)
            break;
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0)
                continue;
            std::string& into = fd.fd == outPipe[0] ? result.out : result.err;
            const std::size_t before = into.size();
            drain(fd.fd, into);
            // A read that adds nothing means end or error. 5000 bytes may come as 4096, 904 and
            // then 0; the -1 makes poll pass over the closed pipe.
            if (into.size() == before) {
                ::close(fd.fd);
                fd.fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal keeps exitCode at -1. 126 means the chdir failed and 127 that
    // execv did, unless the program itself returns those.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

// A last line without a line end is kept as it is, and a text that ends in one gets no extra empty
// line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

}  // namespace ektest
