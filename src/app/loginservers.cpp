#include "app/loginservers.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/textcopy.h"
#include "foundation/ekreport.h"

char* loginServerHost[MAX_LOGIN_SERVERS] = {};
std::uint32_t loginServerIP[MAX_LOGIN_SERVERS] = {};
std::uint16_t loginServerPort[MAX_LOGIN_SERVERS] = {};
int numLoginServs = 0;
int currentLoginServ = -1;

char* backupLoginServerHost[MAX_LOGIN_SERVERS] = {};
std::uint32_t backupLoginServerIP[MAX_LOGIN_SERVERS] = {};
std::uint16_t backupLoginServerPort[MAX_LOGIN_SERVERS] = {};
int numBackupLoginServs = 0;
int currentBackupLoginServ = -1;

namespace {

// The module's name in its log lines.
constexpr const char* MODULE_PATH = "shared/base/config";

constexpr std::size_t MAX_HOST_CHARS = 1023;
constexpr int ADDRESS_GROUPS = 4;
constexpr int MAX_GROUP_DIGITS = 3;
constexpr int MIN_PORT_DIGITS = 4;
constexpr int MAX_PORT_DIGITS = 5;

// The rotation through a host's addresses; it lives for the whole run.
std::size_t lookupIndex = 0;

// The number of digits at `text`, at most `limit + 1` counted.
int countDigits(const char* text, int limit)
{
    int count = 0;
    while (count <= limit && std::isdigit(static_cast<unsigned char>(text[count])))
        ++count;
    return count;
}

void clearList(char** hosts, std::uint32_t* addresses, std::uint16_t* ports, int& count)
{
    for (int n = 0; n < MAX_LOGIN_SERVERS; ++n) {
        delete[] hosts[n];
        hosts[n] = nullptr;
        addresses[n] = 0;
        ports[n] = 0;
    }
    count = 0;
}

// The host's IPv4 addresses in the resolver's order, in host byte order.
std::vector<std::uint32_t> resolve(const char* host)
{
    std::vector<std::uint32_t> addresses;
    if (host[0] == '\0')
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        sockaddr_in address{};
        std::memcpy(&address, entry->ai_addr, sizeof address);
        addresses.push_back(ntohl(address.sin_addr.s_addr));
    }
    ::freeaddrinfo(found);
    return addresses;
}

}  // namespace

int IsNumericAddress(const char* text)
{
    if (text == nullptr)
        EKReport::fatal("FILE:%s, Function: IsNumericAddress: val == 0.\n", MODULE_PATH);
    const char* at = text;
    for (int group = 0; group < ADDRESS_GROUPS; ++group) {
        const int digits = countDigits(at, MAX_GROUP_DIGITS);
        if (digits < 1 || digits > MAX_GROUP_DIGITS)
            return 0;
        at += digits;
        const char expected = group + 1 < ADDRESS_GROUPS ? '.' : ',';
        if (*at++ != expected)
            return 0;
    }
    const int portDigits = countDigits(at, MAX_PORT_DIGITS);
    return portDigits >= MIN_PORT_DIGITS && portDigits <= MAX_PORT_DIGITS ? 1 : 0;
}

std::uint32_t PackAddress(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

void AddLoginServer(const char* value, bool backup)
{
    int& count = backup ? numBackupLoginServs : numLoginServs;
    if (count >= MAX_LOGIN_SERVERS)
        return;
    char** hosts = backup ? backupLoginServerHost : loginServerHost;
    std::uint32_t* addresses = backup ? backupLoginServerIP : loginServerIP;
    std::uint16_t* ports = backup ? backupLoginServerPort : loginServerPort;
    unsigned int a = 0, b = 0, c = 0, d = 0, port = 0;
    if (IsNumericAddress(value) != 0 && std::sscanf(value, "%u.%u.%u.%u,%u", &a, &b, &c, &d, &port) == 5) {
        hosts[count] = nullptr;
        addresses[count] = PackAddress(a, b, c, d);
        ports[count] = static_cast<std::uint16_t>(port);
    } else {
        hosts[count] = CopyText(value);
        addresses[count] = 0;
        ports[count] = 0;
    }
    ++count;
    if (!backup && currentLoginServ < 0)
        currentLoginServ = 0;
}

void ClearLoginServers()
{
    clearList(loginServerHost, loginServerIP, loginServerPort, numLoginServs);
    clearList(backupLoginServerHost, backupLoginServerIP, backupLoginServerPort, numBackupLoginServs);
    currentLoginServ = -1;
    currentBackupLoginServ = -1;
}

void LookupAddress(const char* text, unsigned int* a, unsigned int* b, unsigned int* c, unsigned int* d,
                   unsigned int* port)
{
    const char* comma = std::strchr(text, ',');
    std::size_t hostLength = comma != nullptr ? static_cast<std::size_t>(comma - text) : std::strlen(text);
    if (hostLength > MAX_HOST_CHARS)
        hostLength = MAX_HOST_CHARS;
    char host[MAX_HOST_CHARS + 1];
    std::memcpy(host, text, hostLength);
    host[hostLength] = '\0';

    const std::vector<std::uint32_t> addresses = resolve(host);
    if (addresses.empty()) {
        *a = *b = *c = *d = *port = 0;
        return;
    }
    const std::uint32_t address = addresses[lookupIndex % addresses.size()];
    lookupIndex = lookupIndex % addresses.size() + 1;
    *a = address >> 24;
    *b = address >> 16 & 0xFFu;
    *c = address >> 8 & 0xFFu;
    *d = address & 0xFFu;
    *port = comma != nullptr ? static_cast<unsigned int>(std::strtoul(comma + 1, nullptr, 10)) : 0;
}
