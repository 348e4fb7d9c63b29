#pragma once
// The translation of window-system key symbols into the virtual-key codes the client works with.
// A key symbol below 256 is looked up in m_asciiKeymap by its value, a key symbol 0xFF00-0xFFFF in
// m_miscKeymap by its low byte; every other symbol translates to 0.

constexpr int KEYMAP_SIZE = 256;

extern int m_asciiKeymap[KEYMAP_SIZE];
extern int m_miscKeymap[KEYMAP_SIZE];

// The X modifier number meaning Alt; -1 until found at the first key press.
extern int altKeyModNum;

// Builds both tables; called once by the application's start-up.
void KeySetup();
