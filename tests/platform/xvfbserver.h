#pragma once
// X servers of our own for the tests: each Xvfb runs with the depth and extensions a test asks
// for, on a display number it picks itself, and stops at the end of the test. It does not reset
// when its last client leaves, so what a test set up stays and a new client is never refused. While one lives,
// DISPLAY names it, so that the frame buffer (which opens the display named by the environment)
// and the helper tools reach it.

#include <sys/types.h>

#include <string>
#include <vector>

namespace ektest {

struct XvfbOptions {
    int depth = 16;
    bool sharedMemory = true;  // false starts the server without MIT-SHM
    bool ownIpcNamespace = false;  // the server cannot attach the client's shared segments
    int width = 1024;
    int height = 768;
};

class XvfbServer {
public:
    explicit XvfbServer(const XvfbOptions& options);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // False when the server did not start (the reason is in error()).
    bool running() const { return pid > 0; }
    const std::string& error() const { return failure; }
    // ":N"
    const std::string& name() const { return displayName; }

private:
    pid_t pid = -1;
    std::string displayName;
    std::string previousDisplay;
    bool hadDisplay = false;
    std::string failure;
};

// A program started in the background, its output collected into files of its working directory.
class BackgroundProcess {
public:
    BackgroundProcess(const std::vector<std::string>& argv, const std::string& workingDirectory);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // The exit status, or -1 when it did not exit normally within `seconds` (it is then killed).
    int wait(int seconds);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid = -1;
    std::string directory;
};

// Runs a command line through the shell; its exit status.
int runShell(const std::string& command);

}  // namespace ektest
