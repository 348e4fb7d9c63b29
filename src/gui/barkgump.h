#pragma once
// CBarkGump: an overhead text over an object, or a system text without one. The texts of one
// object form a chain from the newest (the object's pBarks) to the oldest; the system chain's
// newest is CGumpManager::pNullBarks.
//
// This is the part of the overhead text window that the world model relies on: the text, its
// hue and font, its chain, its creation time and lifetime, and the journal line it writes. The
// window side (placing, stacking, drawing, mouse) comes with the window framework, which makes
// it a top-level CGump; until then a text is not drawn and lives until its object deletes it.

#include <cstdint>

#include "foundation/simstr.h"

class CGump;
class CObj;

class CBarkGump {
public:
    static constexpr std::uint32_t LIFETIME_UNIT_MS = 40;

    // Journals the text, chains it as the newest of its object (or of the system chain) and
    // starts its lifetime: 40 ms x barkTimeModifier.
    CBarkGump(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable);
    // Leaves the chain.
    virtual ~CBarkGump();
    CBarkGump(const CBarkGump&) = delete;
    CBarkGump& operator=(const CBarkGump&) = delete;

    bool IsNonDisposable() const { return nonDisposable != 0; }

    std::uint32_t validWord;
    std::uint32_t creationTime = 0;  // GetTickCount milliseconds
    std::uint32_t lifetime = 0;      // milliseconds
    std::int32_t nonDisposable;
    CBarkGump* pNext = nullptr;  // older
    CBarkGump* pPrev = nullptr;  // newer
    CGump* pOwner;
    CObj* pObj;
    SimStr text;
    std::uint16_t hue;
    std::uint16_t font;

private:
    void Journal() const;
};

// Set while texts are deleted in a way that must not re-lay the chain they leave.
extern std::int32_t Cheesola;

// Journals a new text (its characters and hue) in the form the journal asks for the next text, and
// readies the journal for the one after. Set by the journal's startup (TextManager::startup,
// src/ingame), cleared by its shutdown; while null, texts are not journalled.
extern void (*barkJournalHook)(const char* text, int hue);
