#pragma once
// The rules a new character name must pass.

// 1 when the name may not be used: it does not begin with a letter, holds a character other than
// the letters A-Z, a-z and the separators "-", ".", " " and "'", has two separators side by side,
// begins with a title ("Lord", "Lady", "GM", "Counselor", "Seer"), or holds a refused word as a
// whole word (all comparisons ignore case). 0 when it may be used.
int InvalidCharName(const char* name);
