#pragma once
// Targeting: the target cursor and the one request that waits for the player's next click on the
// world. The server (0x6C, 0x99, 0xB4), a spell being cast and a text field that accepts a
// player's name start it; the world view ends it by calling targetFunc with the chosen item, and
// Escape ends it through CancelTarget. A new request replaces the pending one, which then gets
// no answer.

#include <cstdint>

#include "gui/inputcontrol.h"
#include "world/combatmanager.h"

class CDrawItem;

// isTargeting (world/combatmanager.h): 1 while the target cursor is shown; the renderer reads it
// for its highlights.
// Called by the world view with the chosen item (null: nothing there); never null while it is
// called.
extern void (*targetFunc)(CDrawItem* target);
// The kind of the pending request: the server's type byte or a spell's target kind; 1 lets the
// player choose a place (the world view then picks land too).
extern std::int32_t targType;
// 0 neutral, 1 harmful, 2 beneficial; every answer and cancellation resets it to 0.
extern std::uint8_t targMode;
// targCtrl (gui/inputcontrol.h): the text field that waits for the name of the mobile the player
// targeted for it, or null.

// Shows the target cursor (mouse mode 19).
void Target();
// Back to the plain pointer (mouse mode 17).
void UnTarget();
// The target function of the server's requests: answers the pending request with the item (a
// null item answers nothing) and leaves targeting.
void TargetCallback(CDrawItem* item);
// Answers the pending request with no target and leaves targeting (Escape).
void CancelTarget();

// What targeting needs of the text field that accepts a player's name, which fills the entry when
// it exists; a null entry drops the name.
struct TARGETING_HOOKS {
    // Writes a mobile's name into the waiting field, cut to the field's text buffer, and repaints
    // the field.
    void (*showNameInField)(CInputControl* field, const char* name) = nullptr;
};
extern TARGETING_HOOKS targetingHooks;
