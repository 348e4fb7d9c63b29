// The bounded connect: a refusal at once, a server that never answers given up in time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "net/socketconnect.h"
#include "support/testsupport.h"

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;

// A listener on 127.0.0.1 that accepts nothing; its port.
int Listener(int backlog, std::uint16_t* port)
{
    // Bound with port 0, so the system picks a free port; the caller has to close the descriptor.
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(descriptor, backlog);
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return descriptor;
}

TEST(ConnectWithin, ConnectsAndKeepsTheBlockingMode)
{
    std::uint16_t port = 0;
    const int listener = Listener(4, &port);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // Succeeds though nobody accepts, because the system completes the handshake for a connection
    // waiting in the listener's queue.
    EXPECT_TRUE(ConnectWithin(client, LOOPBACK, port, 1000));
    // The time limit must not leave the descriptor nonblocking for the code that uses it
    // afterwards.
    EXPECT_EQ(::fcntl(client, F_GETFL) & O_NONBLOCK, 0);
    ::close(client);
    ::close(listener);
}

TEST(ConnectWithin, RefusalEndsAtOnce)
{
    std::uint16_t port = 0;
    ::close(Listener(1, &port));
    // The listener is already closed, so nothing listens on its port and loopback refuses the
    // connection.
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConnectWithin(client, LOOPBACK, port, 5000));
    // Well below the limit of 5 seconds, so a refusal that is merely waited out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(client);
}

TEST(ConnectWithin, ServerThatNeverAnswersIsGivenUp)
{
    // A listener whose queue is full drops further connection requests unanswered.
    std::uint16_t port = 0;
    const int listener = Listener(0, &port);
    std::vector<int> waiting;
    bool hanging = false;
    // How many connections fit into the queue is up to the system, so the test goes on until one
    // hangs, with at most 8 tries.
    for (int n = 0; n < 8 && !hanging; ++n) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        // Kept open until the end, so that the earlier connections go on filling the queue.
        waiting.push_back(client);
        const auto start = std::chrono::steady_clock::now();
        ektest::LogWatch log;
        if (!ConnectWithin(client, LOOPBACK, port, 300)) {
            hanging = true;
            // Slightly under the 300 ms limit to allow for rounding of the clocks. This lower
            // bound tells a timeout from a refusal, which would come at once.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
            EXPECT_TRUE(log.contains("in time; given up.\n")) << log.text();
        }
    }
    EXPECT_TRUE(hanging);
    for (const int client : waiting)
        ::close(client);
    ::close(listener);
}

}  // namespace
