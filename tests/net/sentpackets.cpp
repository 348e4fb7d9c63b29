/*
 * Holds the receiving end of the client's connection within the same thread. The constructor
 * connects a new CApp::pSock to its own listener and accepts it; Take then flushes the client,
 * reads what arrived, deciphers it and cuts it into packets. The cipher and the undivided rest are
 * kept from one call to the next, so Take must see the stream from its start.
 */
#include "sentpackets.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"

namespace nettest {

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;
constexpr int SEED_BYTES = 4;
// Loopback delivers what was sent at once; the wait only covers a slow scheduler.
constexpr int WAIT_MS = 50;

}  // namespace

SentPackets::SentPackets()
{
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t length = sizeof address;
    // Any failure here or in Connect leaves accepted at -1: Connected answers false and Take gives
    // nothing.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    delete CApp::pSock;
    CApp::pSock = EK_NEW CClientSock();
    if (CApp::pSock->Connect(LOOPBACK, ntohs(address.sin_port)) == 0)
        return;
    // The system completes the connection in the listener's queue, so accepting after Connect in
    // the same thread does not block.
    accepted = ::accept(listener, nullptr, nullptr);
}

SentPackets::~SentPackets()
{
    delete CApp::pSock;
    CApp::pSock = nullptr;
    if (accepted >= 0)
        ::close(accepted);
    if (listener >= 0)
        ::close(listener);
}

std::vector<std::vector<std::uint8_t>> SentPackets::Take()
{
    std::vector<std::vector<std::uint8_t>> packets;
    if (accepted < 0 || CApp::pSock == nullptr)
        return packets;
    CApp::pSock->ForceAllSend();
    std::vector<std::uint8_t> raw;
    pollfd readable{accepted, POLLIN, 0};
    // Waits only for the first bytes; once some have arrived, it just drains what is already
    // there.
    while (::poll(&readable, 1, raw.empty() ? WAIT_MS : 0) > 0) {
        std::uint8_t buffer[4096];
        const ssize_t got = ::recv(accepted, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            break;
        raw.insert(raw.end(), buffer, buffer + got);
    }
    std::size_t start = 0;
    if (!seeded && raw.size() >= SEED_BYTES) {
        // The stream opens with four bytes in clear, highest first, that key the cipher: 12 34 56
        // 78 gives 0x12345678.
        const std::uint32_t seed = (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) |
                                   (std::uint32_t{raw[2]} << 8) | raw[3];
        cipher = testserver::ClientCipher(seed);
        seeded = true;
        start = SEED_BYTES;
    }
    std::vector<std::uint8_t> deciphered(raw.begin() + static_cast<std::ptrdiff_t>(start), raw.end());
    cipher.Decipher(deciphered.data(), deciphered.size());
    // Bytes are kept deciphered, so the start of a packet cut off here is not deciphered again
    // when its rest arrives.
    pending.insert(pending.end(), deciphered.begin(), deciphered.end());
    for (;;) {
        const int length = testserver::WholePacketLength(pending.data(), pending.size());
        if (length <= 0)
            break;
        packets.emplace_back(pending.begin(), pending.begin() + length);
        pending.erase(pending.begin(), pending.begin() + length);
    }
    return packets;
}

}  // namespace nettest
