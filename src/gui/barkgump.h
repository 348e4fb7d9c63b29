#pragma once
// CBarkGump: an overhead text over an object, or a system text without one: a top-level window
// that links itself when made. The texts of one object form a chain from the newest (the
// object's pBarks) to the oldest; the system chain's newest is CGumpManager::pNullBarks.
//
// This is the part of the overhead text window that the world model and the window manager rely
// on: the text, its hue and font, its chain, the window it is attached to, its creation time and
// lifetime (CGumpManager::UpdateBarks deletes it once it is older), and the journal line it
// writes. Placing, stacking and drawing the text come with the text windows; until then a text
// has no size, so it is neither drawn nor hit.

#include <cstdint>

#include "foundation/simstr.h"
#include "gui/gump.h"

class CObj;

class CBarkGump : public CGump {
public:
    static constexpr std::uint32_t LIFETIME_UNIT_MS = 40;
    static constexpr const char* NAME = "bark gump";

    // Journals the text, chains it as the newest of its object (or of the system chain), starts
    // its lifetime (40 ms x barkTimeModifier) and links it as the topmost top-level window.
    // `owner` is the window the text is attached to: it rises and moves with it.
    CBarkGump(CObj* object, const char* text, int hue, int font, CGump* owner, int nonDisposable);
    // Leaves the chain (not while the program shuts down, when the objects may be gone).
    ~CBarkGump() override;

    bool IsBarkGump() override { return true; }
    // Escape does not close texts.
    bool IsDisposable() override { return false; }

    bool IsNonDisposable() const { return nonDisposable != 0; }

    std::uint32_t creationTime = 0;  // GetTickCount milliseconds
    std::uint32_t lifetime = 0;      // milliseconds
    std::int32_t nonDisposable;
    CBarkGump* pNextBark = nullptr;  // older
    CBarkGump* pPrevBark = nullptr;  // newer
    CGump* pOwner;
    CObj* pBarkObj;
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
