#pragma once
// An X server of a probe's own (Xvfb, 640 x 480 at 16 bits, no TCP), named by DISPLAY while it
// lives, for the probes that run the whole client program. -noreset keeps it from resetting when
// its last client leaves, so that every start of a program meets the same running server.

#include <sys/types.h>

namespace bench {

class OwnXServer {
public:
    // Starts the server and waits up to 10 s for its display number; `running` says whether it came.
    OwnXServer();
    // Stops the server and waits for it.
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Sends the standard output and error of the calling (child) process to /dev/null.
    static void Quiet();

    bool running = false;

private:
    pid_t pid = -1;
};

}  // namespace bench
