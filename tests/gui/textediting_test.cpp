// The editing both text fields share, over 8-bit and 16-bit units alike: Backspace and Delete at
// every caret place, an insertion at every place (the caret first brought inside the text), digits
// kept within a limit without wrapping, and where each key goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/textediting.h"

namespace {

// Builds a zero-filled buffer of exactly the given number of units, terminator included. The room
// must exceed the length of the text, since resizing to less would cut it and leave no terminator.
template <class Unit>
std::vector<Unit> Text(const std::string& text, std::size_t room)
{
    std::vector<Unit> units(text.begin(), text.end());
    units.resize(room, 0);
    return units;
}

// Reads up to the first zero, or to the end of the buffer if an edit has lost the terminator, so
// such a mistake shows as a wrong text and not as a read out of bounds.
template <class Unit>
std::string Plain(const std::vector<Unit>& units)
{
    std::string text;
    for (std::size_t n = 0; n < units.size() && units[n] != 0; ++n)
        text += static_cast<char>(units[n]);
    return text;
}

template <class Unit>
class TextEditingUnits : public testing::Test {};
using UnitTypes = testing::Types<char, std::uint16_t>;
// Runs each typed test once per unit type, with TypeParam standing for the unit.
TYPED_TEST_SUITE(TextEditingUnits, UnitTypes);

TYPED_TEST(TextEditingUnits, BackspaceAndDeleteAtEveryCaretPlace)
{
    // A row gives the caret before the key, whether the key is Delete (forward) or Backspace, the
    // returned answer, and the text and caret afterwards. A caret outside the text is first moved
    // to the nearer end: 9 acts as 3 and -4 as 0. The two keys differ at their dead ends:
    // Backspace at the start answers true though nothing changes, while Delete at the end answers
    // false.
    struct CASE {
        int caret;
        bool forward;
        bool done;
        const char* text;
        int caretAfter;
    };
    // "abc", the caret before 0..3 and past both ends.
    const CASE cases[] = {
        {0, false, true, "abc", 0},  {1, false, true, "bc", 0},   {2, false, true, "ac", 1},
        {3, false, true, "ab", 2},   {9, false, true, "ab", 2},   {-4, false, true, "abc", 0},
        {0, true, true, "bc", 0},    {1, true, true, "ac", 1},    {2, true, true, "ab", 2},
        {3, true, false, "abc", 3},  {9, true, false, "abc", 3},  {-4, true, true, "bc", 0},
    };
    for (const CASE& c : cases) {
        std::vector<TypeParam> text = Text<TypeParam>("abc", 8);
        int caret = c.caret;
        EXPECT_EQ(TextEditing::RemoveAtCaret(text.data(), caret, c.forward), c.done) << c.caret << c.forward;
        EXPECT_EQ(Plain(text), c.text) << c.caret << c.forward;
        EXPECT_EQ(caret, c.caretAfter) << c.caret << c.forward;
    }
    // With no text at all Backspace answers false too, unlike Backspace at the start of "abc".
    std::vector<TypeParam> empty = Text<TypeParam>("", 2);
    int caret = 0;
    EXPECT_FALSE(TextEditing::RemoveAtCaret(empty.data(), caret, false));
    EXPECT_FALSE(TextEditing::RemoveAtCaret(empty.data(), caret, true));
}

TYPED_TEST(TextEditingUnits, AnInsertionAtEveryPlaceKeepsTheTerminator)
{
    // The last two entries agree because a caret of 3 lies past "ab" and is brought back to 2
    // before the insertion.
    const char* expected[] = {"Xab", "aXb", "abX", "abX"};
    for (int at = 0; at <= 3; ++at) {
        // Exactly one unit more than the text and its terminator.
        std::vector<TypeParam> text = Text<TypeParam>("ab", 4);
        int caret = at;
        TextEditing::InsertAtCaret(text.data(), caret, static_cast<TypeParam>('X'));
        EXPECT_EQ(Plain(text), expected[at]);
        EXPECT_EQ(caret, std::min(at, 2) + 1);
        // The terminator has moved from index 2 to index 3, the last unit of the buffer; one more
        // unit written would be outside it.
        EXPECT_EQ(text[3], 0);
        EXPECT_EQ(TextEditing::Length(text.data()), 3);
    }
}

TEST(TextEditing, DigitsStayWithinTheLimitWithoutWrapping)
{
    // The limit itself is allowed: 50 * 10 + 0 is 500. A further 1 would make 5001, so it is
    // refused and the value stays. For 'x' the limit is raised to 5000, which leaves room for
    // another digit, so the refusal is due to the character.
    std::int32_t value = 50;
    EXPECT_TRUE(TextEditing::AppendDigit(value, 500, '0'));
    EXPECT_EQ(value, 500);
    EXPECT_FALSE(TextEditing::AppendDigit(value, 500, '1'));
    EXPECT_EQ(value, 500);
    EXPECT_FALSE(TextEditing::AppendDigit(value, 5000, 'x'));
    // 429496729 * 10 + 5 is exactly the largest unsigned 32-bit value. Another digit would wrap if
    // the product were formed in 32 bits before the comparison.
    std::uint32_t big = 429496729;
    EXPECT_TRUE(TextEditing::AppendDigit(big, 4294967295, '5'));
    EXPECT_EQ(big, 4294967295u);
    EXPECT_FALSE(TextEditing::AppendDigit(big, 4294967295, '0'));
    // The signed counterpart: appending 8 would give 2147483648, one more than the type can hold.
    std::int32_t wide = 214748364;
    EXPECT_FALSE(TextEditing::AppendDigit(wide, 2147483647, '8'));
    EXPECT_EQ(wide, 214748364);

    // The value is still 500 here. Removing a digit divides by ten and moves the caret left, 3 to
    // 2. A single digit leaves 0, which is itself one digit wide, and the caret stays at 1; from 0
    // there is nothing to remove.
    int caret = 3;
    EXPECT_TRUE(TextEditing::RemoveDigit(value, caret));
    EXPECT_EQ(value, 50);
    EXPECT_EQ(caret, 2);
    value = 7;
    caret = 1;
    EXPECT_TRUE(TextEditing::RemoveDigit(value, caret));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(caret, 1);
    EXPECT_FALSE(TextEditing::RemoveDigit(value, caret));
}

TEST(TextEditing, KeysGoWhereTheyBelong)
{
    struct CASE {
        int key;
        std::string route;
    };
    // KEY_LAST is the last key that goes to the editing callback, and the value after it already
    // counts as a typed character. Backspace and Delete share one callback and differ in its flag.
    const CASE cases[] = {
        {TextEditing::KEY_BACKSPACE, "back"}, {TextEditing::KEY_DELETE, "delete"},
        {TextEditing::KEY_BASE + 37, "edit"}, {TextEditing::KEY_LAST, "edit"},
        {TextEditing::KEY_LAST + 1, "type"},  {'a', "type"},
        {0xDFFF, "type"},                     {TextEditing::KEY_TAB, ""},
        {TextEditing::KEY_ENTER, ""},         {TextEditing::KEY_ESCAPE, ""},
    };
    for (const CASE& c : cases) {
        // Starts empty for each key, so an empty result proves that none of the three callbacks
        // ran, as expected for Tab, Enter and Escape.
        std::string route;
        TextEditing::RouteKey(
            nullptr, c.key, [&](bool forward) { route = forward ? "delete" : "back"; },
            [&](int) { route = "edit"; }, [&](int) { route = "type"; });
        EXPECT_EQ(route, c.route) << c.key;
    }
}

}  // namespace
