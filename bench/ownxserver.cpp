/*
 * Starts a private Xvfb on a display number the server picks itself, points DISPLAY at it, and
 * stops it with the object.
 */
#include "ownxserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace bench {

OwnXServer::OwnXServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Quiet();
        const std::string displayFd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-screen", "0", "640x480x16", "-nolisten", "tcp", "-noreset", "-displayfd",
                 displayFd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // With the parent's write end closed, a child that exits early ends the read at once;
    // otherwise each byte may take 10 seconds.
    while (pid > 0 && ::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    // Read "7" and DISPLAY becomes ":7".
    if (!number.empty())
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    running = !number.empty();
}

OwnXServer::~OwnXServer()
{
    // kill() with 0 or -1 would signal a whole group of processes, not one child.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

void OwnXServer::Quiet()
{
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
}

}  // namespace bench
