/*
 * Checks the spell tables and the lookups built on them, with fixed expected strings. The text,
 * rune and reagent tables are parallel: one spell number from 0 picks the same spell in each. From
 * there a text goes through GetSpellName, a number through GetCircle and then GetCircleName, and
 * each reagent digit through GetReagentName. The tests need no fixture and no order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/spelltable.h"

namespace {

TEST(SpellTable, EverySpellHasTextRunesAndReagentsAndRow64IsEmpty)
{
    for (int spell = 0; spell < NUM_SPELLS; ++spell) {
        SCOPED_TRACE(spell);
        // The null checks are ASSERTs because strchr and strlen below would read through the
        // pointers.
        ASSERT_NE(spellTable[spell], nullptr);
        ASSERT_NE(spellRunes[spell], nullptr);
        ASSERT_NE(spellReagents[spell], nullptr);
        EXPECT_NE(std::strchr(spellTable[spell], '('), nullptr);
        EXPECT_GT(std::strlen(spellRunes[spell]), 0u);
        for (const char* digit = spellReagents[spell]; *digit != '\0'; ++digit)
            EXPECT_STRNE(GetReagentName(*digit), "Bad reagent");
    }
    // Row NUM_SPELLS lies one past the last spell and must hold empty strings, not null, so that
    // index can still be read as text.
    ASSERT_NE(spellTable[NUM_SPELLS], nullptr);
    EXPECT_STREQ(spellTable[NUM_SPELLS], "");
    EXPECT_STREQ(spellRunes[NUM_SPELLS], "");
    EXPECT_STREQ(spellReagents[NUM_SPELLS], "");
}

// The strings are compared whole, so the order of the reagent digits counts too: spell 17 gives
// "87", not "78".
TEST(SpellTable, RowsKeepTheirPlaces)
{
    struct Row {
        int spell;
        const char* text;
        const char* runes;
        const char* reagents;
    };
    const Row rows[] = {
        {0, "Clumsy (Uus Jux)", "U J", "12"},
        {3, "Heal (In Mani)", "I M", "346"},
        {10, "Cure (An Nox)", "A N", "34"},
        {17, "Fireball (Vas Flam)", "V F", "87"},
        {39, "Summ. Creature (Kal Xen)", "K X", "156"},
        {62, "Fire Elemental (Kal Vas Xen Flam)", "K V X F", "1567"},
        {63, "Water Elemental (Kal Vas Xen Aqua)", "KVXAF", "156"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spell);
        EXPECT_STREQ(spellTable[row.spell], row.text);
        EXPECT_STREQ(spellRunes[row.spell], row.runes);
        EXPECT_STREQ(spellReagents[row.spell], row.reagents);
    }
}

// The space before the parenthesis goes with the words of power. A text without a parenthesis is
// its own name, and null gives an empty string.
TEST(SpellTable, GetSpellNameTakesTheNameBeforeTheWordsOfPower)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Clumsy (Uus Jux)", "Clumsy"},
        {"Summ. Creature (Kal Xen)", "Summ. Creature"},
        {"Water Elemental (Kal Vas Xen Aqua)", "Water Elemental"},
        {"", ""},
        {nullptr, ""},
        {"(Uus Jux)", ""},
        {"No words", "No words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_STREQ(GetSpellName(c.text), c.name);
    }
}

TEST(SpellTable, GetSpellNameCutsALongTextTo79Characters)
{
    // The parenthesis stands at index 201, far behind the cut, so the length limit alone ends this
    // name.
    const std::string longText = std::string(200, 'x') + " (Uus)";
    EXPECT_EQ(std::string(GetSpellName(longText.c_str())), std::string(79, 'x'));
}

// The second call overwrites what the first pointer shows, so a caller that needs two names at
// once must copy the first.
TEST(SpellTable, GetSpellNameReusesOneBuffer)
{
    const char* first = GetSpellName(spellTable[0]);
    const char* second = GetSpellName(spellTable[3]);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Heal");
}

// Eight spells make a circle: 17 / 8 + 1 = 3. A spell of -1 has to be refused before such a
// division, since -1 / 8 is 0 in C++ and would land in circle 1.
TEST(SpellTable, CirclesOfSpells)
{
    const struct {
        int spell;
        int circle;
        const char* name;
    } cases[] = {
        {0, 1, "First Circle"},   {7, 1, "First Circle"},   {8, 2, "Second Circle"},
        {17, 3, "Third Circle"},  {31, 4, "Fourth Circle"}, {32, 5, "Fifth Circle"},
        {47, 6, "Sixth Circle"},  {48, 7, "Seventh Circle"}, {63, 8, "Eighth Circle"},
        {-1, 0, "Bad Circle"},    {64, 0, "Bad Circle"},    {199, 0, "Bad Circle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spell);
        EXPECT_EQ(GetCircle(c.spell), c.circle);
        EXPECT_STREQ(GetCircleName(GetCircle(c.spell)), c.name);
    }
    EXPECT_STREQ(GetCircleName(9), "Bad Circle");
}

// '0' and '9' are the neighbours of the valid range '1' to '8'.
TEST(SpellTable, ReagentNamesByDigit)
{
    const struct {
        char digit;
        const char* name;
    } cases[] = {
        {'1', "Bloodmoss"},     {'2', "Nightshade"},    {'3', "Garlic"},        {'4', "Ginseng"},
        {'5', "Mandrake root"}, {'6', "Spiders' silk"}, {'7', "Sulfurous ash"}, {'8', "Black pearl"},
        {'0', "Bad reagent"},   {'9', "Bad reagent"},   {'a', "Bad reagent"},   {'\0', "Bad reagent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        EXPECT_STREQ(GetReagentName(c.digit), c.name);
    }
}

// Spell 0 is a real spell, so "none" has to be -1.
TEST(SpellTable, NoSpellCastAtStart)
{
    EXPECT_EQ(lastSpellCast, -1);
}

}  // namespace
