/*
 * Holds the spell data as parallel tables and turns spell texts, spell numbers and reagent digits
 * into names for display. A spell number picks the same row in each table; its reagent string is
 * then read digit by digit through GetReagentName, and its circle number goes from GetCircle to
 * GetCircleName. The lookups answer input outside their range with a fixed value instead of
 * failing. The mutable state is the last spell cast and the buffer behind GetSpellName.
 */
#include "app/spelltable.h"

#include <cstddef>
#include <cstring>
#include <iterator>

// -1 is no row of the tables, so it has to be tested for before indexing with it.
int lastSpellCast = -1;

// The row order is the spell numbering, so a row moved or inserted here has to move in the other
// two tables as well. Spell 17 is "Fireball (Vas Flam)", with runes "V F" and reagents "87". Too
// few rows would still compile and leave null pointers at the end.
const char* const spellTable[SPELL_TABLE_ROWS] = {
    "Clumsy (Uus Jux)",
    "Create Food (In Mani Ylem)",
    "Feeblemind (Rel Wis)",
    "Heal (In Mani)",
    "Magic Arrow (In Por Ylem)",
    "Night Sight (In Lor)",
    "Reactive Armor (Sanct Flam)",
    "Weaken (Des Mani)",
    "Agility (Ex Uus)",
    "Cunning (Uus Wis)",
    "Cure (An Nox)",
    "Harm (An Mani)",
    "Magic Trap (In Jux)",
    "Magic Untrap (An Jux)",
    "Protection (Uus Sanct)",
    "Strength (Uus Mani)",
    "Bless (Rel Sanct)",
    "Fireball (Vas Flam)",
    "Magic Lock (An Por)",
    "Poison (In Nox)",
    "Telekinesis (Ort Por Ylem)",
    "Teleport (Rel Por)",
    "Unlock (Ex Por)",
    "Wall of Stone (In Sanct Ylem)",
    "Arch Cure (Vas An Nox)",
    "Arch Protection (Vas Uus Sanct)",
    "Curse (Des Sanct)",
    "Fire Field (In Flam Grav)",
    "Greater Heal (In Vas Mani)",
    "Lightning (Por Ort Grav)",
    "Mana Drain (Ort Rel)",
    "Recall (Kal Ort Por)",
    "Blade Spirits (In Jux Hur Ylem)",
    "Dispel Field (An Grav)",
    "Incognito (Kal In Ex)",
    "Magic Reflection (In Jux Sanct)",
    "Mind Blast (Por Corp Wis)",
    "Paralyze (An Ex Por)",
    "Poison Field (In Nox Grav)",
    "Summ. Creature (Kal Xen)",
    "Dispel (An Ort)",
    "Energy Bolt (Corp Por)",
    "Explosion (Vas Ort Flam)",
    "Invisibility (An Lor Xen)",
    "Mark (Kal Por Ylem)",
    "Mass Curse (Vas Des Sanct)",
    "Paralyze Field (In Ex Grav)",
    "Reveal (Wis Quas)",
    "Chain Lightning (Vas Ort Grav)",
    "Energy Field (In Sanct Grav)",
    "Flame Strike (Kal Vas Flam)",
    "Gate Travel (Vas Rel Por)",
    "Mana Vampire (Ort Sanct)",
    "Mass Dispel (Vas An Ort)",
    "Meteor Swarm (Kal Des Flam Ylem)",
    "Polymorph (Vas Ylem Rel)",
    "Earthquake (In Vas Por)",
    "Energy Vortex (Vas Corp Por)",
    "Resurrection (An Corp)",
    "Air Elemental (Kal Vas Xen Asta)",
    "Summon Daemon (Kal Vas Xen Daem)",
    "Earth Elemental (Kal Vas Xen Tera)",
    "Fire Elemental (Kal Vas Xen Flam)",
    "Water Elemental (Kal Vas Xen Aqua)",
    "",
};

// Eight entries to a line make each line one circle: row 17, "V F", is the second entry of the
// third line.
const char* const spellRunes[SPELL_TABLE_ROWS] = {
    "U J",     "I M Y", "R W",     "I M",     "I P Y",   "I L",     "S F",     "D M",
    "E U",     "U W",   "A N",     "A M",     "I J",     "A J",     "U S",     "U M",
    "R S",     "V F",   "A P",     "I N",     "O P Y",   "R P",     "E P",     "I S Y",
    "V A N",   "V U S", "D S",     "I F G",   "I V M",   "P O G",   "O R",     "K O P",
    "I J H Y", "A G",   "K I E",   "I J S",   "P C W",   "A E P",   "I N G",   "K X",
    "A O",     "C P",   "V O F",   "A L X",   "K P Y",   "V D S",   "I E G",   "W Q",
    "V O G",   "I S G", "K V F",   "V R P",   "O S",     "V A O",   "K D F Y", "V Y R",
    "I V P",   "V C P", "A C",     "K V X H", "K V X C", "K V X Y", "K V X F", "KVXAF",
    "",
};

// Each character counts by itself: "345" for Create Food means Garlic, Ginseng and Mandrake root,
// not a number. The digits need not be in rising order.
const char* const spellReagents[SPELL_TABLE_ROWS] = {
    "12",   "345",  "42",   "346",  "82",   "67",   "376",  "32",
    "15",   "52",   "34",   "26",   "376",  "17",   "347",  "52",
    "35",   "87",   "713",  "2",    "15",   "15",   "17",   "13",
    "345",  "3457", "327",  "867",  "3456", "857",  "856",  "815",
    "852",  "3867", "132",  "356",  "8527", "356",  "826",  "156",
    "357",  "82",   "857",  "12",   "815",  "3527", "846",  "17",
    "8517", "8567", "67",   "857",  "8156", "8357", "1657", "156",
    "1457", "8152", "134",  "156",  "1567", "156",  "1567", "156",
    "",
};

namespace {

constexpr std::size_t SPELL_NAME_BYTES = 80;
// One buffer serves every call, so two names used in a single expression would both show the later
// one.
char spellNameStr[SPELL_NAME_BYTES];

constexpr const char* CIRCLE_NAMES[NUM_CIRCLES] = {
    "First Circle", "Second Circle", "Third Circle",   "Fourth Circle",
    "Fifth Circle", "Sixth Circle",  "Seventh Circle", "Eighth Circle",
};

// The position is the digit less one, so reordering these names changes the meaning of every
// spellReagents string.
constexpr const char* REAGENT_NAMES[] = {
    "Bloodmoss", "Nightshade", "Garlic", "Ginseng", "Mandrake root", "Spiders' silk", "Sulfurous ash", "Black pearl",
};

}  // namespace

const char* GetSpellName(const char* text)
{
    spellNameStr[0] = '\0';
    if (text == nullptr)
        return spellNameStr;
    const char* open = std::strchr(text, '(');
    std::size_t length = open != nullptr ? static_cast<std::size_t>(open - text) : std::strlen(text);
    // Leaves out the space before "(": in "Clumsy (Uus Jux)" the "(" is at 7, so 6 characters
    // remain. The test for 0 keeps the unsigned length from wrapping round when "(" comes first.
    if (open != nullptr && length > 0)
        --length;
    // Byte 80 of the buffer is kept for the terminator.
    if (length > SPELL_NAME_BYTES - 1)
        length = SPELL_NAME_BYTES - 1;
    std::memcpy(spellNameStr, text, length);
    spellNameStr[length] = '\0';
    return spellNameStr;
}

int GetCircle(int spell)
{
    // Negative numbers need their own test: -1 / 8 is 0 in C++, which would put "no spell" in the
    // first circle.
    if (spell < 0 || spell >= NUM_SPELLS)
        return 0;
    // Spell 17 gives 17 / 8 + 1 = 3.
    return spell / SPELLS_PER_CIRCLE + 1;
}

const char* GetCircleName(int circle)
{
    if (circle < 1 || circle > NUM_CIRCLES)
        return "Bad Circle";
    return CIRCLE_NAMES[circle - 1];
}

const char* GetReagentName(char digit)
{
    // '0' gives -1 and '9' gives 8, both outside the table; a string's terminator gives -49 and is
    // refused the same way.
    const int index = digit - '1';
    if (index < 0 || index >= static_cast<int>(std::size(REAGENT_NAMES)))
        return "Bad reagent";
    return REAGENT_NAMES[index];
}
