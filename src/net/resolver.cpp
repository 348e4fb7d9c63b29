/*
 * Turns host names into IPv4 numbers in host byte order. ResolveHost does the system lookup for
 * the other two: LookupAddress splits "host,port" and picks one of the addresses by a rotating
 * index, while LocalHostAddress looks up the machine's own name and keeps the first address.
 */
#include "net/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t MAX_HOST_CHARS = 1023;
constexpr std::size_t HOST_NAME_BYTES = 256;

// The rotation through a host's addresses; it lives for the whole run.
std::size_t lookupIndex = 0;

std::uint32_t LookUpLocalAddress()
{
    char name[HOST_NAME_BYTES] = {};
    // The last byte of the zeroed buffer is held back, so the name stays terminated even if it was
    // cut.
    if (::gethostname(name, sizeof name - 1) != 0)
        return 0;
    const std::vector<std::uint32_t> addresses = ResolveHost(name);
    return addresses.empty() ? 0 : addresses.front();
}

}  // namespace

std::vector<std::uint32_t> ResolveHost(const char* host)
{
    std::vector<std::uint32_t> addresses;
    if (host == nullptr || host[0] == '\0')
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in))
            continue;
        sockaddr_in address{};
        // Copied out, because the list is freed before the addresses are used.
        std::memcpy(&address, entry->ai_addr, sizeof address);
        addresses.push_back(ntohl(address.sin_addr.s_addr));
    }
    ::freeaddrinfo(found);
    return addresses;
}

void LookupAddress(const char* text, unsigned int* a, unsigned int* b, unsigned int* c, unsigned int* d,
                   unsigned int* port)
{
    const char* comma = std::strchr(text, ',');
    std::size_t hostLength = comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
    // Longer host text is cut to fit the buffer; the port is still read after the comma.
    if (hostLength > MAX_HOST_CHARS)
        hostLength = MAX_HOST_CHARS;
    char host[MAX_HOST_CHARS + 1];
    std::memcpy(host, text, hostLength);
    host[hostLength] = '\0';

    const std::vector<std::uint32_t> addresses = ResolveHost(host);
    if (addresses.empty()) {
        *a = *b = *c = *d = *port = 0;
        return;
    }
    const std::uint32_t address = addresses[lookupIndex % addresses.size()];
    // Kept between 1 and the address count. With three addresses the calls take 0, 1, 2, then 3 %
    // 3 = 0 again. All hosts share this index.
    lookupIndex = lookupIndex % addresses.size() + 1;
    *a = address >> 24;
    *b = address >> 16 & 0xFFu;
    *c = address >> 8 & 0xFFu;
    *d = address & 0xFFu;
    *port = comma != nullptr ? static_cast<unsigned int>(std::strtoul(comma + 1, nullptr, 10)) : 0;
}

std::uint32_t LocalHostAddress()
{
    // The lookup may wait for a name server; a connection object is made at every return to the
    // main menu and every relay, so the answer of the first one serves the whole run.
    static const std::uint32_t local = LookUpLocalAddress();
    return local;
}
