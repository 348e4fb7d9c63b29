#pragma once
// The flags that the network code, the screens and the shell share.

#include <cstdint>

extern std::int32_t attemptedLogin;       // a login is in progress: a lost link is retried
extern std::int32_t gotUserServer;        // relayed to a game server: input is compressed
extern std::int32_t connectedToUserserv;  // connected to a game server
extern std::int32_t isConnected;          // the world is entered
extern std::int32_t inGame;               // the game has started
extern std::uint32_t connectionSeed;      // the first four bytes of every connection

// A text prompt of the server waits for the next line of the speech line.
extern std::int32_t bTextEntryHack;
