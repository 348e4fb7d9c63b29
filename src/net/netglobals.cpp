#include "net/netglobals.h"

std::int32_t attemptedLogin = 0;
std::int32_t gotUserServer = 0;
std::int32_t connectedToUserserv = 0;
std::int32_t isConnected = 0;
std::int32_t inGame = 0;
std::uint32_t connectionSeed = 0;
std::int32_t bTextEntryHack = 0;
