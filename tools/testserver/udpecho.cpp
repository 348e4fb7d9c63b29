/*
 * Sends datagrams that reach a loopback UDP socket back to their senders from a worker thread.
 * Open has to succeed before Start, which does nothing without a socket. The owner's thread and
 * the worker share `running` and the count, both atomic.
 */
#include "udpecho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testserver {

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;
constexpr int POLL_MILLISECONDS = 20;
constexpr std::size_t LARGEST_DATAGRAM = 65536;

}  // namespace

UdpEcho::~UdpEcho()
{
    // The worker must have ended before the socket it polls is closed.
    Stop();
    if (descriptor >= 0)
        ::close(descriptor);
}

bool UdpEcho::Open(std::uint16_t wanted)
{
    descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(LOOPBACK);
    address.sin_port = htons(wanted);
    socklen_t length = sizeof address;
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    port = ntohs(address.sin_port);
    return true;
}

void UdpEcho::Start()
{
    if (descriptor < 0 || running)
        return;
    // Set before the thread exists, since Run would leave at once on finding it false.
    running = true;
    thread = std::thread([this] { Run(); });
}

void UdpEcho::Stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

void UdpEcho::Run()
{
    std::uint8_t* const datagram = new std::uint8_t[LARGEST_DATAGRAM];
    while (running) {
        pollfd readable{descriptor, POLLIN, 0};
        // The short timeout brings the loop back to `running`, so Stop waits about 20 ms at most
        // when the line is quiet.
        if (::poll(&readable, 1, POLL_MILLISECONDS) <= 0)
            continue;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t received =
            ::recvfrom(descriptor, datagram, LARGEST_DATAGRAM, 0, reinterpret_cast<sockaddr*>(&sender), &length);
        // An empty datagram gives 0, which is no error, and is echoed too.
        if (received < 0)
            continue;
        if (::sendto(descriptor, datagram, static_cast<std::size_t>(received), 0, reinterpret_cast<sockaddr*>(&sender),
                     length) == received)
            ++echoed;
    }
    delete[] datagram;
}

}  // namespace testserver
