#pragma once
// State of the one connection's road that the network code, the screens and the shell share.

#include <cstdint>

// A login is in progress: a lost link is reported and, outside the game, retried.
extern int attemptedLogin;
// The relay to a game server has happened.
extern int gotUserServer;
// Connected to a game server: what arrives is Huffman-compressed.
extern int connectedToUserserv;
// The world has been entered.
extern int isConnected;
// The game has started: a lost link is no longer retried.
extern int inGame;

// The four bytes sent first on every connection: the relay's key, or the local IPv4 address
// when it is still 0 at a connect.
extern std::uint32_t connectionSeed;

// The login server chosen last (host order), where a lost link reconnects to.
extern std::uint32_t serverIP;
extern std::uint16_t serverPort;

// Poll passes until the lost-link step next tries to reconnect.
extern int waitedTicks;

// A text prompt of the server waits for the next line of the speech line: the serial of its
// object and its id, which the answer carries back.
extern int bTextEntryHack;
extern std::uint32_t TextEntryObjId;
extern std::uint32_t TextEntryId;

// A bulletin-board message body was asked for (1 while the answer is awaited) and the serial of
// the message it replies to (0 for a thread's first message), which the body's window replies to.
extern int threadHack;
extern std::uint32_t threadHackId;

// The window layout asked for the skill list: its answer opens the skills window.
extern int skillsRequestHack;

