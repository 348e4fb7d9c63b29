#pragma once
// Casting a spell: the source (a spell name, or "scroll" with the scroll's serial) and the kind
// of target it wants (0 none, 1 a place, 2 a mobile). A cast without target goes to the server at
// once; the others wait for the target cursor, whose choice calls targetFunc.

#include <cstdint>

#include "net/targeting.h"

class CDrawItem;

constexpr int SPELL_NAME_BYTES = 64;

extern char spellName[SPELL_NAME_BYTES];
extern std::uint32_t spellObjId;

// Begins casting; a serial of 0 means no source object.
void StartCastingSpell(const char* name, int targetType, std::uint32_t objectId);
// Finishes casting on a target (null for none) and ends targeting.
void CastSpellNow(CDrawItem* target);
// Sends the command packet 0x12 with a type and a text.
void SendGodCommand(int type, const char* text);
