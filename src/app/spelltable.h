#pragma once
// The 64 spells of the game, in three parallel tables of 65 rows indexed by spell number (0-63;
// row 64 is empty and ends the lists that walk the table): each spell's text (its name, then its
// words of power in parentheses), the letters drawn for it in the rune font and its reagents as the
// digits "1" to "8". The circle of spell s is s / 8 + 1.

constexpr int NUM_SPELLS = 64;
constexpr int SPELL_TABLE_ROWS = NUM_SPELLS + 1;
constexpr int SPELLS_PER_CIRCLE = 8;
constexpr int NUM_CIRCLES = NUM_SPELLS / SPELLS_PER_CIRCLE;

extern const char* const spellTable[SPELL_TABLE_ROWS];
extern const char* const spellRunes[SPELL_TABLE_ROWS];
extern const char* const spellReagents[SPELL_TABLE_ROWS];

// The spell number last cast from a spell book, -1 before any; the last-spell macro casts it again.
extern int lastSpellCast;

// The name part of a spell text: what stands before the first "(" less the space before it
// ("Clumsy (Uus Jux)" gives "Clumsy"); a text without "(" is all name. The answer lies in a static
// buffer of 80 bytes that the next call overwrites, cut to 79 characters; null or "" gives "".
const char* GetSpellName(const char* text);

// The circle 1-8 of a spell 0-63; 0 (no circle) for any other number.
int GetCircle(int spell);

// "First Circle" to "Eighth Circle" for 1-8, "Bad Circle" for any other number.
const char* GetCircleName(int circle);

// The reagent a digit of spellReagents names ("1" "Bloodmoss" to "8" "Black pearl"), "Bad reagent"
// for any other character.
const char* GetReagentName(char digit);
