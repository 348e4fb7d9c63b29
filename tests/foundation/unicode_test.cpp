/*
 * Checks the functions for 0-terminated 16-bit text: length, copying, comparison, conversion to
 * and from 8-bit text, number formatting and case folding. Units turns each literal into a
 * terminated array, and text16 reads results back up to the first 0. Most tests run over a table
 * of inputs with their expected results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "foundation/unicode.h"
#include "texttestsupport.h"

namespace {

using texttest::text16;
using texttest::Units;

TEST(Unicode, LengthCopyAppendAndDuplicate)
{
    EXPECT_EQ(UnicodeStrlen(Units(u"")), 0);
    EXPECT_EQ(UnicodeStrlen(Units(u"h\u00e9llo")), 5);

    // The non-zero start shows that the copy writes its own terminator: "ab" fills indexes 0 and
    // 1, and the 0 has to replace the 0xFFFF at index 2.
    std::uint16_t buffer[16] = {0xFFFF, 0xFFFF, 0xFFFF};
    UnicodeStrcpy(buffer, Units(u"ab"));
    EXPECT_EQ(text16(buffer), u"ab");
    UnicodeStrcat(buffer, Units(u"\u3042c"));
    EXPECT_EQ(text16(buffer), u"ab\u3042c");
    EXPECT_EQ(buffer[4], 0);

    std::uint16_t* copy = UnicodeStrdup(buffer);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, buffer);
    EXPECT_EQ(text16(copy), u"ab\u3042c");
    // The duplicate belongs to the caller and is released with delete[].
    delete[] copy;
    EXPECT_EQ(UnicodeStrdup(nullptr), nullptr);
}

TEST(Unicode, Comparisons)
{
    struct Case {
        std::u16string a;
        std::u16string b;
        int strcmp;
        int strcasecmp;
    };
    // The results are exactly -1, 0 or 1, not just a sign. Folding here covers less than
    // UnicodeToLower, which does fold letters beyond ASCII.
    const Case cases[] = {
        {u"", u"", 0, 0},
        {u"", u"a", -1, -1},
        {u"a", u"", 1, 1},
        {u"abc", u"abd", -1, -1},
        {u"A", u"a", -1, 0},
        {u"Zebra", u"zEBRA", -1, 0},
        {u"\u00c4", u"\u00e4", -1, -1},  // only A to Z are folded
        {u"\uffff", u"a", 1, 1},         // units compare unsigned
        {u"[", u"a", -1, -1},            // '[' (0x5B) is not a letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeStrcmp(Units(c.a), Units(c.b)), c.strcmp);
        EXPECT_EQ(UnicodeStrcasecmp(Units(c.a), Units(c.b)), c.strcasecmp);
    }
}

TEST(Unicode, CaseInsensitiveComparisonOverAtMostNUnits)
{
    EXPECT_EQ(UnicodeStrncasecmp(Units(u"HELLO"), Units(u"help"), 3), 0);
    // The fourth units decide, 'l' before 'p'; with a limit of 3 they are not reached.
    EXPECT_EQ(UnicodeStrncasecmp(Units(u"HELLO"), Units(u"help"), 4), -1);
    EXPECT_EQ(UnicodeStrncasecmp(Units(u"x"), Units(u"y"), 0), 0);
    EXPECT_EQ(UnicodeStrncasecmp(Units(u"ab"), Units(u"AB"), 10), 0);
    // A limit beyond the text is harmless because the comparison ends at the terminator, and the
    // shorter text sorts first.
    EXPECT_EQ(UnicodeStrncasecmp(Units(u"ab"), Units(u"abc"), 10), -1);
}

TEST(Unicode, ConversionsFromAndTo8Bit)
{
    std::uint16_t wide[8];
    UnicodeStrcpyFromAscii(wide, "a\xe9");
    EXPECT_EQ(text16(wide), u"a\u00e9");
    UnicodeStrcatFromAscii(wide, "b\xe9");
    EXPECT_EQ(text16(wide), u"a\u00e9b\uffe9");

    char narrow[8];
    UnicodeStrcpyToAscii(narrow, Units(u"a\u00e9\u3042"));
    // This conversion keeps the low byte of each unit, so 0x3042 becomes 0x42.
    EXPECT_STREQ(narrow, "a\xe9\x42");

    UnicodeToAscii(narrow, Units(u"a\u3042b\u00e9c"));
    // This one leaves out the units beyond ASCII instead, so the result can be shorter than the
    // source.
    EXPECT_STREQ(narrow, "abc");
}

TEST(Unicode, ItoA)
{
    struct Case {
        int n;
        int base;
        std::u16string written;
    };
    const Case cases[] = {
        {0, 10, u"0"},
        {9, 10, u"9"},
        {10, 10, u"10"},
        {255, 16, u"ff"},
        {256, 16, u"100"},
        {35, 36, u"z"},
        {5, 2, u"101"},
        {INT_MAX, 10, u"2147483647"},
        {INT_MAX, 2, u"1111111111111111111111111111111"},
        {INT_MAX, 36, u"zik0zj"},
        {-42, 10, u"42"},
    };
    for (const Case& c : cases) {
        // The longest case, INT_MAX in base 2, needs 31 digits and a terminator, which fits in 40.
        std::uint16_t written[40];
        UnicodeItoA(c.n, written, c.base);
        EXPECT_EQ(text16(written), c.written) << c.n << " in base " << c.base;
    }
}

TEST(Unicode, ToLower)
{
    struct Case {
        std::uint16_t unit;
        std::uint16_t folded;
    };
    // The rows sit on the edges of the folded ranges. 0xC0 to 0xDD move up by 0x20 and 0xDE stays;
    // even codes from 0x100 to 0x176 go up by 1, but from 0x179 to 0x17D the odd ones do. 0x8E
    // ends at 0xE4, which is the 0xC4 charConvert lists for it plus 0x20.
    const Case cases[] = {
        {'A', 'a'},       {'Z', 'z'},       {'a', 'a'},       {'@', '@'},       {'[', '['},
        {0x8E, 0xE4},     {0x80, 0xE7},     {0x9A, 0xFC},     {0x81, 0xFC},     {0x86, 0x86},
        {0xC0, 0xE0},     {0xD7, 0xF7},     {0xDD, 0xFD},     {0xDE, 0xDE},     {0xE4, 0xE4},
        {0x100, 0x101},   {0x101, 0x101},   {0x130, 0x131},   {0x176, 0x177},   {0x177, 0x177},
        {0x178, 0x178},   {0x179, 0x17A},   {0x17A, 0x17A},   {0x17D, 0x17E},   {0x17E, 0x17E},
        {0x17F, 0x17F},   {0x3042, 0x3042}, {0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnicodeToLower(c.unit), c.folded) << std::hex << c.unit;
}

TEST(Unicode, CharConvertTableEndsWithZeros)
{
    // Entry 20 is the zero pair that ends the table, so adding or removing an entry moves the
    // indexes checked here.
    EXPECT_EQ(charConvert[20].code, 0);
    EXPECT_EQ(charConvert[20].replacement, 0);
    EXPECT_EQ(charConvert[12].code, 0x8E);
    EXPECT_EQ(charConvert[12].replacement, 0xC4);
}

}  // namespace
