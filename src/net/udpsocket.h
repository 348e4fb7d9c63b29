#pragma once
// A UDP socket of the client (the ping test's): IPv4, non-blocking once bound, closed with the
// object.

#include <cstdint>

class CUdpSocket {
public:
    CUdpSocket() = default;
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Creates the socket; false when the system refuses one.
    [[nodiscard]] bool Open();
    // Binds it to `port` (0: any free port) on every local address and makes it non-blocking.
    [[nodiscard]] bool Bind(std::uint16_t port);
    // The bound port (host order), 0 when unknown.
    std::uint16_t LocalPort() const;
    // Sends one datagram to an IPv4 address and port (host order); false when it was not sent.
    bool SendTo(const std::uint8_t* bytes, int count, std::uint32_t ip, std::uint16_t port);
    // Takes one waiting datagram into `bytes` (at most `capacity` bytes) with its sender; its full
    // length (more than `capacity` when it was cut), or -1 when none waits.
    int ReceiveFrom(std::uint8_t* bytes, int capacity, std::uint32_t* ip, std::uint16_t* port);
    // Waits until a datagram can be taken or `milliseconds` pass; true when one can.
    bool WaitReadable(int milliseconds);
    // Waits until a datagram can be sent or `milliseconds` pass.
    void WaitWritable(int milliseconds);

private:
    int descriptor = -1;
};
