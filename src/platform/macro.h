#pragma once
// The keyboard macros: one key with a Ctrl, Alt and Shift state bound to a short list of commands.
// The key route finds the macro of a pressed key among them; the application object holds the
// list (CApp::macroList), loads and runs them.

#include <cstdint>

constexpr int MAX_MACRO_ITEMS = 10;

// One command of a macro.
struct MACRO_ITEM {
    std::int32_t command = 0;   // 0 means no command
    std::int32_t argument = 0;  // direction, window kind, skill or spell, by command
    char* text = nullptr;       // owned copy of a speech command's text, else null
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
};

// One macro, in the singly linked list held by CApp::macroList.
struct MACRO {
    std::int32_t key = 0;     // virtual-key code of the key
    std::int32_t keysym = 0;  // the key symbol with bit 30 set
    std::int32_t ctrl = 0;
    std::int32_t alt = 0;
    std::int32_t shift = 0;
    std::int32_t itemCount = 0;
    MACRO_ITEM items[MAX_MACRO_ITEMS];
    MACRO* next = nullptr;
};

// Deletes a list of macros with the texts of their commands.
void DeleteMacroList(MACRO* head);
// A copy of a list of macros in its order, each command's text copied and its two further words 0;
// freed with DeleteMacroList. Null for null.
MACRO* CopyMacroList(const MACRO* head);
// The number of macros in a list.
int CountMacros(const MACRO* head);
