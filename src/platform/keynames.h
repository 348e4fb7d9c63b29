#pragma once
// The names of X key symbols, by which the macro file and the macro editor write keys ("F1", "a",
// "KP_Home"). The window system's own table answers; no display connection is needed.

#include <cstdint>

// The key symbol a name stands for, 0 for a name no key has.
std::uint32_t KeysymFromName(const char* name);

// Copies the name of key symbol `key` into `buffer` (at most size - 1 characters and a 0) and
// answers its length; a key without a name gives an empty text and 0. Nothing is written for a
// size below 1.
int GetKeyNameText(int key, char* buffer, int size);
