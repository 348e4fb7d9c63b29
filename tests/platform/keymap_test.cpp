/*
 * Checks the translation of X key symbols into key codes against a table of pairs, and checks that
 * setting up the tables starts from empty ones. KeySetup has to run before TranslateKeysym, which
 * reads what it filled.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/keymap.h"

namespace {

// A code of 0 means that the symbol has no translation.
struct KeyCase {
    std::uint32_t keysym;
    int code;
};

// Every translated key of the main keyboard and the 0xFFxx page, and some that have none.
constexpr KeyCase KEYS[] = {
    {' ', 32},     {',', 44},     {'-', 45},     {'.', 46},     {'/', 47},     {'0', 48},     {'9', 57},
    {';', 59},     {'=', 61},     {'[', 91},     {'\\', 92},    {']', 93},     {'`', 96},     {'a', 65},
    {'m', 77},     {'z', 90},     {'A', 0},      {'!', 0},      {'\'', 0},     {0xE9, 0},     {0xFF08, 8},
    {0xFF09, 9},   {0xFF0B, 12},  {0xFF0D, 13},  {0xFF13, 19},  {0xFF14, 145}, {0xFF1B, 27},  {0xFF50, 36},
    {0xFF51, 37},  {0xFF52, 38},  {0xFF53, 39},  {0xFF54, 40},  {0xFF55, 33},  {0xFF56, 34},  {0xFF57, 35},
    {0xFF61, 42},  {0xFF63, 45},  {0xFF7F, 144}, {0xFF8D, 108}, {0xFF95, 36},  {0xFF96, 37},  {0xFF97, 38},
    {0xFF98, 39},  {0xFF99, 40},  {0xFF9A, 33},  {0xFF9B, 34},  {0xFF9C, 35},  {0xFF9D, 101}, {0xFF9E, 96},
    {0xFF9F, 110}, {0xFFAA, 106}, {0xFFAB, 107}, {0xFFAC, 0},   {0xFFAD, 109}, {0xFFAE, 110}, {0xFFAF, 111},
    {0xFFB0, 0},   {0xFFBE, 112}, {0xFFC9, 123}, {0xFFCA, 0},   {0xFFE1, 16},  {0xFFE2, 16},  {0xFFE3, 17},
    {0xFFE4, 17},  {0xFFE5, 20},  {0xFFE6, 0},   {0xFFE9, 18},  {0xFFEA, 18},  {0xFFFF, 46},  {0x100, 0},
    {0xFE03, 0},   {0x1FF50, 0},  {0x1000041, 0},
};

TEST(KeyTranslation, EveryKeySymbolGetsItsCodeAndTheSymbolWithBit30AsItsLongParameter)
{
    KeySetup();
    for (const KeyCase& key : KEYS) {
        // Starts at -1 so that a code left unwritten is not taken for the 0 of a symbol without
        // translation.
        int code = -1;
        int longParam = 0;
        TranslateKeysym(key.keysym, &code, &longParam);
        EXPECT_EQ(code, key.code) << std::hex << "keysym 0x" << key.keysym;
        // The whole symbol is kept, also when its code is 0: 0xFF08 gives 0x4000FF08. The symbols
        // above 0xFFFF, such as 0x1FF50, show that higher bits are not dropped before the lookup,
        // or it would give 36 like 0xFF50.
        EXPECT_EQ(static_cast<std::uint32_t>(longParam), key.keysym | 0x40000000u) << std::hex << key.keysym;
    }
}

TEST(KeyTranslation, SetupClearsWhatWasWrittenIntoTheTables)
{
    // Both slots belong to symbols without a code, so filling in the known keys would not
    // overwrite the 99; only clearing the tables does.
    m_asciiKeymap['A'] = 99;
    m_miscKeymap[0x01] = 99;
    KeySetup();
    EXPECT_EQ(m_asciiKeymap['A'], 0);
    EXPECT_EQ(m_miscKeymap[0x01], 0);
    EXPECT_EQ(m_asciiKeymap['a'], 'A');
}

}  // namespace
