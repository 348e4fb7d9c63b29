#pragma once
// The corpses expected while mobiles die. A dying mobile registers the serial of the corpse its
// death leaves; while the entry stands the corpse is not drawn and the mobile is kept (drawn with
// the corpse's items); the end of the death animation hands over: the mobile goes and the corpse
// shows, facing as the mobile did.

#include <cstdint>
#include <vector>

class CDynamicObj;

struct EXPECTED_CORPSE {
    std::uint32_t corpseSerial;
    std::uint32_t mobileSerial;  // with the dead bit 0x80000000
    std::int32_t facing;
    std::int32_t form;  // 0 gives the corpse the second death picture (direction bit 0x80)
};

extern std::vector<EXPECTED_CORPSE> expectedCorpses;

// Registers an entry unless the corpse serial is 0 or already expected.
void ExpectCorpse(std::uint32_t corpseSerial, std::uint32_t mobileSerial, int facing, int form);
// True when an entry has the corpse serial or the mobile serial.
bool CorpseIsExpected(std::uint32_t corpseSerial, std::uint32_t mobileSerial);
// The corpse object of the entry with that mobile serial, or null.
CDynamicObj* FindCorpseObj(std::uint32_t mobileSerial);
// Ends the hand-over: every entry of the corpse or the mobile goes and its corpse takes the
// facing; then, unless `keepMobile`, the mobile is released (never the player).
void UnexpectCorpse(std::uint32_t corpseSerial, std::uint32_t mobileSerial, int keepMobile);
