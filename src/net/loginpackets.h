#pragma once
// Steps that several login handlers share: the five character slots of the character packets,
// the next login key, and the end of a login whose server list is empty.

#include <cstdint>

struct PDSTRUCT;

// Which slots ReadCharacterSlots stores: all five as they come, or only those with a name (the
// others are emptied).
enum class SlotCopy : std::uint8_t { ALL, NAMED };

// Reads the five slots of a character packet (a name and a password of 30 bytes each) from
// `*offset` on into CApp::characterNames and CApp::characterPasswords (30-byte fields: a text of
// 30 characters has no terminator there, so read them with a bound) and adds every slot with a
// name to the newest character list window. The packet's length must have been checked.
void ReadCharacterSlots(PDSTRUCT* packet, int* offset, SlotCopy copy);

// Stores the key of the next account login in CApp::nextLoginKey and the setting NextLoginKey.
void StoreNextLoginKey(std::uint8_t key);

// The login server lists no game server: the login status window goes and, while the account
// login screen exists, the message that the servers are down replaces it; the login attempt ends
// and the connection closes.
void ReportServersDown();

// Logs that a login packet was refused for `why`; the handler then leaves everything as it was.
void RefusePacket(const char* handler, const PDSTRUCT* packet, const char* why);
