#pragma once
// The login servers of the login-server file: two lists (LoginServer and BackupLoginServer
// lines) of at most 8 entries each. A numeric entry has a null host, its IPv4 address (first
// number in the top byte) and its port; a host entry holds the whole value text, port included,
// with address and port 0, and is resolved by the network code when it is used.

#include <cstdint>

constexpr int MAX_LOGIN_SERVERS = 8;

extern char* loginServerHost[MAX_LOGIN_SERVERS];  // owned copies
extern std::uint32_t loginServerIP[MAX_LOGIN_SERVERS];
extern std::uint16_t loginServerPort[MAX_LOGIN_SERVERS];
extern int numLoginServs;
extern int currentLoginServ;  // -1 until the first LoginServer line is read

extern char* backupLoginServerHost[MAX_LOGIN_SERVERS];
extern std::uint32_t backupLoginServerIP[MAX_LOGIN_SERVERS];
extern std::uint16_t backupLoginServerPort[MAX_LOGIN_SERVERS];
extern int numBackupLoginServs;
extern int currentBackupLoginServ;  // -1 until the network code chooses one

// Adds an entry to the login servers or, with `backup`, to the backup servers; a full list
// stores nothing.
void AddLoginServer(const char* value, bool backup);
// Empties both lists.
void ClearLoginServers();

// Nonzero when the text begins with four groups of 1-3 digits separated by ".", then "," and a
// port of 4 or 5 digits not followed by a further digit. A null text is fatal.
int IsNumericAddress(const char* text);

// Packs four numbers into an IPv4 address, the first in the top byte.
std::uint32_t PackAddress(unsigned int a, unsigned int b, unsigned int c, unsigned int d);
