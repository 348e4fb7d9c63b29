#pragma once
// The translation of window-system key symbols into the virtual-key codes the client works with
// (the Windows keyboard model: letters and digits as their upper-case ASCII codes, main-keyboard
// punctuation as its ASCII code, so the period and Delete both give 46, minus and Insert both 45).
// A key symbol below 256 is looked up in m_asciiKeymap by its value, a key symbol 0xFF00-0xFFFF in
// m_miscKeymap by its low byte; every other symbol translates to 0.

#include <cstdint>

constexpr int KEYMAP_SIZE = 256;

// Virtual-key codes that the platform itself tests.
constexpr int VK_TAB = 9;
constexpr int VK_PRIOR = 33;  // the first of Page Up, Page Down, End, Home and the arrows
constexpr int VK_DOWN = 40;   // the last of them
constexpr int VK_DELETE = 46;

// The long parameter of a key is its key symbol with this bit set.
constexpr std::uint32_t KEY_LONG_PARAM_BIT = 0x40000000u;

extern int m_asciiKeymap[KEYMAP_SIZE];
extern int m_miscKeymap[KEYMAP_SIZE];

// The X modifier number (0-7) meaning Alt; -1 until found at the first key press. A configured
// value outside 0-7 counts as -1.
extern int altKeyModNum;

// The modifier state of the last key press (0 or 1), read by the macros and the speech line.
extern int fCtrl;
extern int fShift;
extern int fAlt;

// The code and long parameter of the last key handed to the options window's macro-key field.
extern int hack_wParam;
extern int hack_lParam;

// Builds both tables; called once by the application's start-up.
void KeySetup();

// The virtual-key code of a key symbol (0 for symbols without one) and its long parameter.
void TranslateKeysym(std::uint32_t keysym, int* code, int* longParam);
