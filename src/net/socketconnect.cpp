/*
 * Runs a TCP connect against a deadline. ConnectWithin makes the descriptor non-blocking, starts
 * the connect and, when it is still in progress, lets FinishConnect poll for the outcome; then it
 * restores the saved flags.
 */
#include "net/socketconnect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "foundation/ekreport.h"

namespace {

// Waits until the connect in progress ends or the deadline passes; the connect's result.
bool FinishConnect(int descriptor, std::chrono::steady_clock::time_point deadline, std::uint32_t ip,
                   std::uint16_t port)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        // Whole milliseconds only: a remainder below 1 ms counts as 0 and ends the wait.
        if (left.count() <= 0) {
            EKReport::error("ConnectWithin: no answer from %u.%u.%u.%u:%u in time; given up.\n", ip >> 24,
                            ip >> 16 & 0xFFu, ip >> 8 & 0xFFu, ip & 0xFFu, static_cast<unsigned>(port));
            return false;
        }
        pollfd connecting{descriptor, POLLOUT, 0};
        const int ready = ::poll(&connecting, 1, static_cast<int>(left.count()));
        // A signal cut the wait short; the time left is worked out anew, so interruptions cannot
        // extend the deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        // Back to the top, where the expired deadline is logged.
        if (ready == 0)
            continue;
        // A refused connect also wakes the poll, so readiness proves nothing; SO_ERROR holds the
        // real result, 0 for success.
        int error = 0;
        socklen_t length = sizeof error;
        return ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
}

}  // namespace

bool ConnectWithin(int descriptor, std::uint32_t ip, std::uint16_t port, int timeoutMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ip);
    bool connected = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // An interrupted connect carries on in the background, so it is awaited like one in progress.
    if (!connected && (errno == EINPROGRESS || errno == EINTR))
        connected = FinishConnect(descriptor, deadline, ip, port);
    ::fcntl(descriptor, F_SETFL, flags);
    return connected;
}
