#pragma once
// The route of a translated key: war mode for a held Tab, the options window's macro-key field,
// the keyboard macros, the focused window's editing keys, the speech line and, last, the key's
// characters. The first that takes the key ends its way.

#include <string_view>

class InputTargets;

// Holding Tab means war mode, releasing it peace (see the configuration directives).
extern bool holdTabForCombat;

// One key press as the window system reported it, in our own terms.
struct TranslatedKey {
    int code = 0;       // virtual-key code (see keymap.h)
    int longParam = 0;  // the key symbol with bit 30 set
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::string_view chars;  // the characters the key types, as bytes
};

void DispatchKeyPress(const TranslatedKey& key, InputTargets& targets);
// Only Tab matters on a release, and only while holding Tab means war mode.
void DispatchKeyRelease(int code, InputTargets& targets);
