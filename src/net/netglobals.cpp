/*
 * Defines the connection and login state shared across the client; it all starts at 0, with
 * nothing connected or awaited.
 */
#include "net/netglobals.h"

int attemptedLogin = 0;
int gotUserServer = 0;
int connectedToUserserv = 0;
int isConnected = 0;
int inGame = 0;
std::uint32_t connectionSeed = 0;
std::uint32_t serverIP = 0;
std::uint16_t serverPort = 0;
int waitedTicks = 0;
int bTextEntryHack = 0;
int threadHack = 0;
std::uint32_t threadHackId = 0;
std::uint32_t TextEntryObjId = 0;
std::uint32_t TextEntryId = 0;
int skillsRequestHack = 0;
