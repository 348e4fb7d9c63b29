#pragma once
// The test server's UDP echo on 127.0.0.1: while it runs, every datagram that arrives goes back to
// its sender unchanged (the client's ping test times these echoes).

#include <atomic>
#include <cstdint>
#include <thread>

namespace testserver {

class UdpEcho {
public:
    UdpEcho() = default;
    ~UdpEcho();
    UdpEcho(const UdpEcho&) = delete;
    UdpEcho& operator=(const UdpEcho&) = delete;

    // Binds the echo to `port` (0: any free port); false when it cannot.
    bool Open(std::uint16_t port);
    std::uint16_t Port() const { return port; }
    // Echoes in a thread of its own until Stop.
    void Start();
    void Stop();
    // Datagrams echoed so far.
    int Echoed() const { return echoed; }

private:
    void Run();

    int descriptor = -1;
    std::uint16_t port = 0;
    std::atomic<bool> running{false};
    std::atomic<int> echoed{0};
    std::thread thread;
};

}  // namespace testserver
