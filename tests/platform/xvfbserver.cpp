/*
 * Child processes are started with fork and exec and followed through their pid, where a value of
 * 0 or less means there is nothing left to stop. The server's constructor blocks until the child
 * reports its display number through a pipe, and only then changes DISPLAY; the destructor puts
 * the old value back before stopping the server. A background process writes to two files that can
 * be read back by path, and waiting for it also reaps it.
 */
#include "xvfbserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/testsupport.h"

namespace ektest {

namespace {

constexpr int START_TIMEOUT_MS = 10000;

// Reads byte by byte up to the newline, waiting up to START_TIMEOUT_MS for each byte. An empty
// result means a timeout or a pipe closed before any digit came.
std::string readDisplayNumber(int fd)
{
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    while (::poll(&wait, 1, START_TIMEOUT_MS) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

[[noreturn]] void execArgv(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp needs a null pointer after the last argument.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Sends no signal itself, only polls every 20 ms. True means the child has been reaped, so its pid
// must not be used again.
bool stopProcess(pid_t pid, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

XvfbServer::XvfbServer(const XvfbOptions& options)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure = "pipe failed";
        return;
    }
    std::vector<std::string> argv;
    // unshare replaces itself with the command that follows, so pid still names the server.
    if (options.ownIpcNamespace)
        argv = {"unshare", "--ipc"};
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth);
    for (const std::string& arg : {std::string("Xvfb"), std::string("-screen"), std::string("0"), screen,
                                   std::string("-nolisten"), std::string("tcp"), std::string("-noreset"), std::string("-displayfd"),
                                   std::to_string(pipeFds[1])})
        argv.push_back(arg);
    if (!options.sharedMemory) {
        argv.push_back("-extension");
        argv.push_back("MIT-SHM");
    }
    pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        execArgv(argv);
    }
    ::close(pipeFds[1]);
    // The parent's write end is closed by now; otherwise a server that died early would not show
    // as end of file.
    const std::string number = pid > 0 ? readDisplayNumber(pipeFds[0]) : std::string();
    ::close(pipeFds[0]);
    if (number.empty()) {
        failure = "the X server did not start: " + argv[0];
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
        return;
    }
    displayName = ":" + number;
    const char* previous = std::getenv("DISPLAY");
    // Kept apart from the value, so that an unset DISPLAY is unset again rather than left empty.
    hadDisplay = previous != nullptr;
    previousDisplay = hadDisplay ? previous : "";
    ::setenv("DISPLAY", displayName.c_str(), 1);
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0)
        return;
    if (hadDisplay)
        ::setenv("DISPLAY", previousDisplay.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    ::kill(pid, SIGTERM);
    if (!stopProcess(pid, 5)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& workingDirectory)
    : directory(workingDirectory)
{
    pid = ::fork();
    if (pid != 0)
        return;
    if (::chdir(workingDirectory.c_str()) != 0)
        ::_exit(126);
    // Relative names, so the chdir has to come first.
    const int out = ::open("process.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open("process.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    execArgv(argv);
}

BackgroundProcess::~BackgroundProcess()
{
    wait(0);
}

int BackgroundProcess::wait(int seconds)
{
    if (pid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            break;
        // Checked after waitpid, so wait(0) still collects the status of a process that has
        // already ended.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A later wait, including the destructor's, then returns -1 at once and signals no reused pid.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BackgroundProcess::out() const
{
    return readFile(directory + "/process.out");
}

std::string BackgroundProcess::err() const
{
    return readFile(directory + "/process.err");
}

int runShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ektest
