/*
 * Sorts each configured server text into a numeric address or a host text and keeps it in parallel
 * arrays, where one index describes one server. AddLoginServer picks the main or the backup set,
 * lets IsNumericAddress decide the form and fills the slot at the current count. ClearLoginServers
 * frees the host texts and puts both sets back to their starting state.
 */
#include "app/loginservers.h"

#include <cctype>
#include <cstdio>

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

constexpr int ADDRESS_GROUPS = 4;
constexpr int MAX_GROUP_DIGITS = 3;
constexpr int MIN_PORT_DIGITS = 4;
constexpr int MAX_PORT_DIGITS = 5;

// The number of digits at `text`, at most `limit + 1` counted.
int countDigits(const char* text, int limit)
{
    int count = 0;
    // Counting stops one past the limit, which is enough to show that a group is too long: "1234"
    // with limit 3 gives 4.
    while (count <= limit && std::isdigit(static_cast<unsigned char>(text[count])))
        ++count;
    return count;
}

void clearList(char** hosts, std::uint32_t* addresses, std::uint16_t* ports, int& count)
{
    // Every slot is cleared, not just the first `count`, so unused slots hold a null host that
    // AddLoginServer can overwrite without freeing.
    for (int n = 0; n < MAX_LOGIN_SERVERS; ++n) {
        delete[] hosts[n];
        hosts[n] = nullptr;
        addresses[n] = 0;
        ports[n] = 0;
    }
    count = 0;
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
        // A text that ends early fails here, since its terminating zero matches neither separator,
        // and nothing past its end is read.
        if (*at++ != expected)
            return 0;
    }
    const int portDigits = countDigits(at, MAX_PORT_DIGITS);
    return portDigits >= MIN_PORT_DIGITS && portDigits <= MAX_PORT_DIGITS ? 1 : 0;
}

std::uint32_t PackAddress(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    // The numbers 1, 2, 3, 4 give 0x01020304.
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
    // Later main servers leave this choice alone, and a backup entry does not touch it.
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
