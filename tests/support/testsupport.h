#pragma once
// Helpers shared by the test binaries: temporary directories, whole-file reads and writes, the
// log written since a mark, and child processes with their output.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ektest {

// A fresh directory under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir&& other) noexcept : root(std::move(other.root)) { other.root.clear(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return root; }
    // The path of a file inside the directory.
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

// Changes the working directory for its lifetime.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& directory);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string previous;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// Makes `path` a file of `size` bytes that takes no room on the disk (all zero).
void writeSparseFile(const std::string& path, std::uintmax_t size);

// Plants a folder, a FIFO, or a symbolic link to `target` at `path`; a failure throws.
void makeFolder(const std::string& path);
void makeFifo(const std::string& path);
void makeLink(const std::string& target, const std::string& path);

// What may be planted at a file's name instead of a file (a folder, a FIFO, a link to /dev/zero,
// a link to a folder): a reader must neither spin, block nor read without end on any of them.
struct NotAFile {
    const char* what;
    void (*make)(const std::string& path);
};
extern const NotAFile NOT_A_FILE[4];

// The directory each test process works in (made before any other initializer runs); the log of
// the process is written there.
const char* processWorkingDirectory();

// What the log of this process writes from the moment of construction on.
class LogWatch {
public:
    LogWatch();
    std::string text() const;
    bool contains(const std::string& needle) const { return text().find(needle) != std::string::npos; }

private:
    std::string path;
    std::size_t start;
};

struct ProcessResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs a program with arguments in a working directory and collects its output.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDirectory);

// The lines of a text, each with its line end.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace ektest
