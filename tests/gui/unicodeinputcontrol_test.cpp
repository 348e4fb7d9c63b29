// The UTF-16 text field: key sequences into a text and a number field (the text, the caret, the
// limits and what the owner hears), scrolling and the view jumping back, the fit test, the focus by
// a click, the field that its owner deletes while it hears of an edit, and listed obscene words
// drawn unmasked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/obscenefilter.h"
#include "gui/unicodeinputcontrol.h"
#include "guitest.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/unicodefont.h"

namespace {

using namespace guitest;

using Field16 = CUnicodeInputControl;
constexpr int BS = 8;
constexpr int DEL = Field16::KEY_DELETE;
constexpr int HOME = Field16::KEY_HOME;
constexpr int END = Field16::KEY_END;
constexpr int LEFT = Field16::KEY_LEFT;
constexpr int RIGHT = Field16::KEY_RIGHT;
constexpr int UP = Field16::KEY_UP;

// Joins typed text and single keys into one sequence: Typed("ab") with {HOME, BS} becomes 'a',
// 'b', HOME, 8.
std::vector<int> Keys(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const std::vector<int>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<int> Typed(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Reads up to the first zero unit, so it relies on the field keeping its text terminated.
std::u16string TextOf(const Field16* field)
{
    return std::u16string(reinterpret_cast<const char16_t*>(field->text));
}

class UnicodeField : public WindowTest {
protected:
    UnicodeField() : owner(Window(10, 10, 300, 100)) {}

    // A plain field of the obscene-word list's shape in the owner, focused.
    Field16* Make(unsigned char mode, int limit, int width = 136)
    {
        auto* field = EK_NEW Field16(5, 5, owner, width, 29, mode, limit, 1, 902, 1, 0, 0);
        field->PutInGump(owner);
        // The field is given the focus directly, without a click, so the caret has not been moved
        // by the mouse when a test starts typing.
        CGumpManager::EnableKybdCapture(field);
        return field;
    }

    // Keys go straight to the field, not through the window manager. The field must outlive the
    // whole sequence, so a test whose owner deletes it sends its keys one by one.
    static void Type(Field16* field, const std::vector<int>& keys)
    {
        for (const int key : keys)
            field->HandleChar(key);
    }

    // A copy, so that a picture taken before a redraw can be compared with one taken after it.
    static std::vector<std::uint16_t> Pixels(const CGump* field)
    {
        const std::uint16_t* frame = field->frames[0].pBMP;
        return {frame + BITMAP_HEADER_WORDS, frame + BITMAP_HEADER_WORDS + field->width * field->height};
    }

    RecordingGump* owner;
};

// One key sequence with the text, caret and number of owner notices it must end in. The
// alphanumeric flag comes last with a default, so only the case that needs it has to name it.
struct TextCase {
    const char* name;
    int limit;
    std::vector<int> keys;
    std::u16string text;
    int caret;
    std::size_t updates;
    int alphanumeric = 0;
};

class UnicodeTextKeys : public UnicodeField, public testing::WithParamInterface<TextCase> {};

TEST_P(UnicodeTextKeys, EditTheTextAndTellTheOwner)
{
    const TextCase& c = GetParam();
    Field16* field = Make(Field16::TEXT, c.limit);
    field->alphanumeric = c.alphanumeric;
    Type(field, c.keys);
    EXPECT_EQ(TextOf(field), c.text);
    EXPECT_EQ(field->caret, c.caret);
    EXPECT_EQ(owner->updates.size(), c.updates);
}

// Inserting a character tells the owner, moving the caret does not: "abc", HOME, "X" makes 3 + 0 +
// 1 = 4 notices. Backspace at caret 0 of a filled text changes nothing but still tells, whereas on
// an empty text, or for delete at the end, nothing is heard. A byte may arrive signed: -23 is 256
// - 23 = 0xE9.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UnicodeTextKeys,
    testing::Values(TextCase{"typing", 30, Typed("abc"), u"abc", 3, 3},
                    TextCase{"atTheLimitNothingChangesAndTheOwnerHearsNothing", 3, Typed("abcd"), u"abc", 3, 3},
                    TextCase{"homeThenInsert", 30, Keys({Typed("abc"), {HOME}, Typed("X")}), u"Xabc", 1, 4},
                    TextCase{"backspaceAtZeroStillTells", 30, Keys({Typed("ab"), {HOME, BS}}), u"ab", 0, 3},
                    TextCase{"backspaceOnEmptyIsSilent", 30, {BS, DEL}, u"", 0, 0},
                    TextCase{"deleteAtTheEndDoesNothing", 30, Keys({Typed("ab"), {DEL}}), u"ab", 2, 2},
                    TextCase{"deleteInsideRemovesTheNextCharacter", 30, Keys({Typed("abc"), {HOME, RIGHT, DEL}}),
                             u"ac", 1, 4},
                    TextCase{"leftThenBackspace", 30, Keys({Typed("abcd"), {LEFT, LEFT, BS}}), u"acd", 1, 5},
                    TextCase{"endAndRightDoNotTell", 30, Keys({Typed("abc"), {HOME, RIGHT, END, UP}}), u"abc", 3, 3},
                    TextCase{"wideUnitsAreTyped", 30, {0x00E9, 0x00FC}, u"\u00E9\u00FC", 2, 2},
                    TextCase{"bytesComeSigned", 30, {-23}, u"\u00E9", 1, 1},
                    TextCase{"noGlyphNoCharacter", 30, {'a', 31, 0x4E00, 'b'}, u"ab", 2, 2},
                    TextCase{"alphanumericOnly", 30, Typed("a-b c9"), u"abc9", 4, 4, 1}),
    [](const auto& info) { return info.param.name; });

// The start value is written into the field directly, so a case can begin next to the limit
// without typing its way there, and only the keys add to the notices.
struct NumberCase {
    const char* name;
    int limit;
    std::uint32_t start;
    std::vector<int> keys;
    std::uint32_t number;
    std::size_t updates;
};

class UnicodeNumberKeys : public UnicodeField, public testing::WithParamInterface<NumberCase> {};

TEST_P(UnicodeNumberKeys, ComputeTheNumberWithinTheLimit)
{
    const NumberCase& c = GetParam();
    Field16* field = Make(Field16::NUMBER, c.limit);
    field->number = c.start;
    Type(field, c.keys);
    EXPECT_EQ(field->number, c.number);
    EXPECT_EQ(owner->updates.size(), c.updates);
    // The caret may not stand past the last digit of the number shown, also after a backspace has
    // shortened it; 0 counts as one digit.
    EXPECT_LE(field->caret, static_cast<int>(std::to_string(field->number).size()));
}

// A digit makes number * 10 + digit and is refused without a notice if that passes the limit: 50
// and '1' would be 501, while 50 and '0' give 500, which is still allowed. In the last case the
// tenth 9 would make 9999999999, which wraps in 32 bits to 1410065407, below the limit, so the
// test has to be done in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UnicodeNumberKeys,
    testing::Values(NumberCase{"fiftyRefusesOne", 500, 50, Typed("1"), 50, 0},
                    NumberCase{"fiftyTakesZero", 500, 50, Typed("0"), 500, 1},
                    NumberCase{"digitsAppend", 500, 0, Typed("42"), 42, 2},
                    NumberCase{"backspaceDividesByTen", 500, 123, {BS}, 12, 1},
                    NumberCase{"backspaceOnZeroIsSilent", 500, 0, {BS}, 0, 0},
                    NumberCase{"lettersAreNotDigits", 500, 5, Typed("a-"), 5, 0},
                    // Ten digits would wrap a 32-bit product: the wide test still refuses the tenth.
                    NumberCase{"aTenDigitNumberStopsAtTheLimit", 2147483647, 0, Typed("9999999999"), 999999999, 9}),
    [](const auto& info) { return info.param.name; });

TEST_F(UnicodeField, TheLimitNeverPassesTheTextsUnits)
{
    Field16* field = Make(Field16::TEXT, 500, 2000);
    // The limit asked for is cut down to what the text array can hold beside its terminator.
    EXPECT_EQ(field->limit, Field16::MAX_TEXT_UNITS);
    Type(field, std::vector<int>(300, 'i'));
    EXPECT_EQ(field->TextLength(), Field16::MAX_TEXT_UNITS);
    // The last unit stays zero even when the text is full; TextOf and other readers stop there.
    EXPECT_EQ(field->text[Field16::TEXT_UNITS - 1], 0);
}

TEST_F(UnicodeField, ALongTextScrollsToItsCaretAndLeftPastTheViewJumpsBackEight)
{
    Field16* field = Make(Field16::TEXT, 100);
    Type(field, std::vector<int>(60, 'w'));
    ASSERT_GT(field->firstVisible, 0);
    // The part from the first visible character to the caret must fit the field's width less 12,
    // here 136 - 12 = 124 pixels.
    EXPECT_LE(UnicodeGetStringWidth(field->caret - field->firstVisible, field->text + field->firstVisible),
              field->width - 12);
    // Kept aside because the field changes its own value as soon as the caret leaves the view. The
    // loop ends on that very step, with the caret one left of the old view.
    const int first = field->firstVisible;
    while (field->caret >= first)
        field->HandleChar(LEFT);
    EXPECT_EQ(field->caret, first - 1);
    // The view jumps back eight characters at once instead of one, but not below the start: from
    // 20 it goes to 12, from 5 to 0.
    EXPECT_EQ(field->firstVisible, std::max(0, first - 8));
    field->HandleChar(HOME);
    EXPECT_EQ(field->firstVisible, 0);
    EXPECT_EQ(field->caret, 0);
}

TEST_F(UnicodeField, ACharacterThatWouldNotFitAFixedFieldIsTakenBack)
{
    Field16* field = Make(Field16::TEXT, 100, 80);
    field->fixed = 1;
    Type(field, std::vector<int>(40, 'm'));
    const std::u16string kept = TextOf(field);
    // Some characters must have been taken and some refused, or the limit by width was never
    // reached.
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), 40u);
    // The fit counts a trailing underscore as well as the text, so the kept text alone is narrower
    // still. A fixed field does not scroll, hence the view stays at 0.
    const std::u16string withCaret = kept + u"_";
    EXPECT_LT(UnicodeGetStringWidth(static_cast<int>(withCaret.size()), reinterpret_cast<const std::uint16_t*>(withCaret.c_str())), 74);
    EXPECT_EQ(field->firstVisible, 0);
}

TEST_F(UnicodeField, TheOwnersKeysGoToTheOwnerAndAReadOnlyFieldTakesNone)
{
    Field16* field = Make(Field16::TEXT, 30);
    // Tab, enter and escape in this order; the field hands them on and its text stays empty.
    Type(field, {9, 13, 27});
    EXPECT_EQ(owner->keys, (std::vector<std::string>{"tab", "enter", "escape"}));
    field->readOnly = 1;
    // A read-only field swallows enter too, so the owner's key count stays at the three from
    // before.
    Type(field, Keys({Typed("ab"), {13}}));
    EXPECT_EQ(TextOf(field), u"");
    EXPECT_EQ(owner->keys.size(), 3u);
}

TEST_F(UnicodeField, AClickFocusesAnEditableFieldAndAListFieldAsksForItsList)
{
    auto* field = EK_NEW Field16(5, 5, owner, 136, 29, Field16::TEXT, 30, 1, 902, 1, 0, 0);
    field->PutInGump(owner);
    const std::uint16_t abcdef[] = {'a', 'b', 'c', 'd', 'e', 'f', 0};
    field->SetText(abcdef);
    // The point lies just past the width of "ab", so the caret must land between 'b' and 'c'.
    Click(owner->x + 5 + 3 + 1 + UnicodeGetStringWidth(2, abcdef), owner->y + 10);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);
    EXPECT_EQ(field->caret, 2);
    EXPECT_EQ(owner->fieldClicks, (std::vector<CGump*>{field}));
    // Not editable, but with a list: a click asks the owner for the list box and leaves the focus
    // with the first field.
    auto* list = EK_NEW Field16(5, 50, owner, 136, 29, Field16::LIST, 30, 1, 902, 0, 1, 0);
    list->PutInGump(owner);
    Click(owner->x + 10, owner->y + 55);
    EXPECT_EQ(owner->listBoxes, (std::vector<CGump*>{list}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);
    // A second press within the double-click time is a double click for the owner.
    Click(owner->x + 10, owner->y + 55);
    EXPECT_EQ(owner->fieldDoubleClicks, (std::vector<CGump*>{list}));
}

// An owner that deletes the field when it hears of an edit, as an edit list removes an emptied row.
class DeletingOwner : public RecordingGump {
public:
    DeletingOwner() : RecordingGump(0, 0, 200, 60) {}
    void HandleUpdate(CGump* control) override
    {
        // The notice is recorded before the delete. The recorded pointers dangle afterwards, so
        // only their number may be used.
        RecordingGump::HandleUpdate(control);
        // This runs while the field is still inside its own HandleChar, so the field must not
        // touch its members once the owner has returned.
        delete control;
    }
};

TEST_F(UnicodeField, AFieldDeletedByItsOwnerDuringAnEditTouchesNothingAfter)
{
    auto* deleting = EK_NEW DeletingOwner();
    deleting->PutInGump(nullptr);
    // Four edits, each with its own way to the owner: inserting a character, backspace, delete,
    // and a digit in a number field.
    for (const int key : {static_cast<int>('x'), BS, DEL, static_cast<int>('7')}) {
        const unsigned char mode = key == '7' ? Field16::NUMBER : Field16::TEXT;
        auto* field = EK_NEW Field16(0, 0, deleting, 136, 29, mode, 30, 1, 902, 1, 0, 0);
        field->PutInGump(deleting);
        const std::uint16_t one[] = {'a', 0};
        field->SetText(one);
        field->caret = 0;
        // With number 1 and limit 30 the digit 7 gives 17, so it is accepted and the owner hears
        // of it.
        field->number = 1;
        CGumpManager::EnableKybdCapture(field);
        // Backspace needs the caret behind the 'a' and delete needs it before. Neither HOME nor
        // RIGHT tells the owner, so the field is still alive for the next key.
        field->HandleChar(key == BS ? RIGHT : HOME);
        field->HandleChar(key);  // under ASan a later touch of the field would be a use after free
        // Deleting the focused field must also clear the focus and take it out of its owner, or
        // both would keep a dangling pointer.
        EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
        EXPECT_EQ(deleting->pChild, nullptr);
    }
    EXPECT_EQ(deleting->updates.size(), 4u);
}

TEST_F(UnicodeField, ListedObsceneWordsAreDrawnUnmasked)
{
    const std::uint16_t word[] = {'d', 'r', 'a', 't', 0};
    const std::uint16_t* words[] = {word};
    Field16* typed = Make(Field16::TEXT, 30);
    typed->SetText(word);
    // Both pictures are taken without the focus, so a caret cannot make them differ.
    CGumpManager::ReleaseKybdCapture();
    typed->RedrawFrame();
    const std::vector<std::uint16_t> withoutList = Pixels(typed);
    SetObsceneWordList(words, 1);
    ASSERT_TRUE(ObsceneWordsListed());
    typed->RedrawFrame();
    const std::vector<std::uint16_t> withList = Pixels(typed);
    // The redraw may suspend the filter only for itself; were the count left raised, later texts
    // would be drawn unmasked too.
    EXPECT_EQ(suppressFilter, 0);
    // Drawn the ordinary way, the word would be masked: the field's picture is the word itself.
    SetObsceneWordList(words, 1);
    const std::u16string drawn(reinterpret_cast<const char16_t*>(UnicodeDrawnForm(word)));
    // The list is global and points at arrays local to this test, so it is cleared before they go
    // out of scope.
    SetObsceneWordList(nullptr, 0);
    EXPECT_NE(drawn, u"drat");
    EXPECT_EQ(withList, withoutList);
    // Two blank pictures would be equal as well, so at least one pixel must have been drawn.
    EXPECT_NE(withList, std::vector<std::uint16_t>(withList.size(), 0));
}

}  // namespace
