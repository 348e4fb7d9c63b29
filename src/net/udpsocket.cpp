/*
 * Wraps one IPv4 datagram descriptor: Open creates it, Bind gives it a port and makes it
 * non-blocking, and the other calls then use it until the destructor closes it. Callers pass and
 * get ports and addresses in host order; they are swapped to network order only around the system
 * calls.
 */
#include "net/udpsocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CUdpSocket::~CUdpSocket()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool CUdpSocket::Open()
{
    descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
    return descriptor >= 0;
}

bool CUdpSocket::Bind(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // The present flags are read first so that O_NONBLOCK is added to them. A failure here answers
    // false although the port is already bound.
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::uint16_t CUdpSocket::LocalPort() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

bool CUdpSocket::SendTo(const std::uint8_t* bytes, int count, std::uint32_t ip, std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ip);
    return ::sendto(descriptor, bytes, static_cast<std::size_t>(count), 0, reinterpret_cast<const sockaddr*>(&address),
                    sizeof address) == count;
}

int CUdpSocket::ReceiveFrom(std::uint8_t* bytes, int capacity, std::uint32_t* ip, std::uint16_t* port)
{
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    // MSG_TRUNC asks for the datagram's real length: 100 bytes read into a buffer of 64 give 100,
    // so a caller must limit the result before reading that far.
    const ssize_t received = ::recvfrom(descriptor, bytes, static_cast<std::size_t>(capacity), MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&sender), &length);
    if (received < 0)
        return -1;
    *ip = ntohl(sender.sin_addr.s_addr);
    *port = ntohs(sender.sin_port);
    return static_cast<int>(received);
}

bool CUdpSocket::WaitReadable(int milliseconds)
{
    pollfd readable{descriptor, POLLIN, 0};
    // poll also counts an error alone as an event, hence the test for POLLIN; a timeout gives 0.
    return ::poll(&readable, 1, milliseconds) > 0 && (readable.revents & POLLIN) != 0;
}

void CUdpSocket::WaitWritable(int milliseconds)
{
    pollfd writable{descriptor, POLLOUT, 0};
    ::poll(&writable, 1, milliseconds);
}
