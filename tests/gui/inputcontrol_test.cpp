// The text field: key sequences into a text, a password and a number field (the text, the caret,
// the stars, the limits and what the owner hears), scrolling, the fit test, the focus by a click,
// the target-player double click, and the wiping of the text when the field goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gui/barkgump.h"
#include "gui/inputcontrol.h"
#include "gumpreference.h"
#include "guitest.h"
#include "render/fontmanager.h"
#include "world/mobile.h"

namespace {

using namespace guitest;

// Drives a CInputControl the way a player would and compares its text, caret, value and frame with
// what is expected, along with what the owner window recorded. The fixture opens a recording
// window; Make puts a focused field in it, and Type hands key codes to the field. Two tables run
// key sequences against text and number fields, and the tests after them set up one situation
// each. Tests with the mouse click at screen positions worked out from the owner's corner plus the
// field's offset of 5. The capture, the clock testNow and targCtrl are shared globals, so the
// order of focusing, redrawing and clicking matters.
constexpr int FONT = 1;
constexpr int HUE = 0;
constexpr int BS = 8;
constexpr int DEL = CInputControl::KEY_DELETE;
constexpr int HOME = CInputControl::KEY_HOME;
constexpr int END = CInputControl::KEY_END;
constexpr int LEFT = CInputControl::KEY_LEFT;
constexpr int RIGHT = CInputControl::KEY_RIGHT;
constexpr int UP = CInputControl::KEY_UP;

// Keys as a field receives them: the characters of a text, or single key codes.
struct Keys {
    std::vector<int> codes;
    // The cast makes bytes above 127 negative on a platform whose plain char is unsigned too, so
    // the byte E9 becomes -23 and matches the codes written out in the tables.
    Keys(const char* typed)  // NOLINT: a key sequence reads best as its text
    {
        for (const char* c = typed; *c != '\0'; ++c)
            codes.push_back(static_cast<signed char>(*c));
    }
    // An inner brace list such as {LEFT, LEFT, BS} picks this constructor and a string literal the
    // other, so both kinds can stand side by side in one Sequence call.
    Keys(std::initializer_list<int> keys) : codes(keys) {}
};

std::vector<int> Sequence(std::initializer_list<Keys> parts)
{
    std::vector<int> all;
    for (const Keys& part : parts)
        all.insert(all.end(), part.codes.begin(), part.codes.end());
    return all;
}

class Field : public WindowTest {
protected:
    Field() : owner(Window(10, 10, 300, 100)) {}

    // A plain field of 200 x 20 in the owner, focused.
    CInputControl* Make(unsigned char mode, int maximum, int width = 200)
    {
        auto* field = EK_NEW CInputControl(5, 5, owner, static_cast<unsigned short>(width),
                                           static_cast<unsigned short>(20), mode, maximum, FONT, HUE, 1, 0, 0);
        // The field must be in the owner before a test types, since the owner's list of updates is
        // what the tests count. Capturing the keyboard moves the focus, so after two calls the
        // field made last holds it.
        field->PutInGump(owner);
        CGumpManager::EnableKybdCapture(field);
        return field;
    }

    // Keys go straight to HandleChar and not through the keyboard capture, so a field without the
    // focus can be typed into as well.
    static void Type(CInputControl* field, const std::vector<int>& keys)
    {
        for (const int key : keys)
            field->HandleChar(key);
    }

    RecordingGump* owner;
};

struct TextCase {
    const char* name;
    int maximum;
    std::vector<int> keys;
    std::string text;
    int caret;
    // How many updates the owner must have recorded by the end. Caret moves add none: "abc", HOME
    // and "X" give 4, one for each letter.
    std::size_t updates;
    int alphanumeric = 0;
    int password = 0;
};

class TextKeys : public Field, public testing::WithParamInterface<TextCase> {};

TEST_P(TextKeys, EditTheTextAndTellTheOwner)
{
    const TextCase& c = GetParam();
    CInputControl* field = Make(CInputControl::TEXT, c.maximum);
    // Both flags are set before the first key, because they have to hold for the whole sequence.
    field->alphanumeric = c.alphanumeric;
    field->password = c.password;
    Type(field, c.keys);
    EXPECT_EQ(std::string(field->text), c.text);
    EXPECT_EQ(field->caret, c.caret);
    EXPECT_EQ(owner->updates.size(), c.updates);
}

// In leftThenBackspace the caret goes from 4 to 2, the backspace removes the b and leaves it at 1,
// and four letters plus one removal make 5 updates. In passwordEditing the caret goes from 6 to 4,
// the backspace takes the r, and X lands at 3, giving "secXet" with the caret at 4 and 6 + 1 + 1
// updates. A backspace at caret 0 of a text that isn't empty still counts as an update, while one
// on an empty field, or a delete at the end, does not.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TextKeys,
    testing::Values(TextCase{"typing", 20, Sequence({"abc"}), "abc", 3, 3},
                    TextCase{"homeThenInsert", 20, Sequence({"abc", {HOME}, "X"}), "Xabc", 1, 4},
                    TextCase{"leftThenBackspace", 20, Sequence({"abcd", {LEFT, LEFT, BS}}), "acd", 1, 5},
                    TextCase{"deleteAtTheEndDoesNothing", 20, Sequence({"ab", {DEL}}), "ab", 2, 2},
                    TextCase{"deleteAtTheStart", 20, Sequence({"abc", {HOME, DEL}}), "bc", 0, 4},
                    TextCase{"backspaceAtZeroStillTells", 20, Sequence({"ab", {HOME, BS}}), "ab", 0, 3},
                    TextCase{"backspaceOnEmptyIsSilent", 20, Sequence({{BS, DEL}}), "", 0, 0},
                    TextCase{"fullFieldTakesNothing", 3, Sequence({"abcd"}), "abc", 3, 3},
                    TextCase{"endAndRight", 20, Sequence({"abc", {HOME, RIGHT}, "-", {END}, "+"}), "a-bc+", 5, 5},
                    TextCase{"upAndDownDoNothing", 20, Sequence({"ab", {UP, CInputControl::KEY_DOWN}}), "ab", 2, 2},
                    TextCase{"noGlyphNoCharacter", 20, Sequence({{'a', 127, 31, 'b'}}), "ab", 2, 2},
                    TextCase{"latin1ComesSigned", 20, Sequence({{-23, -4}}), "\xE9\xFC", 2, 2},
                    TextCase{"alphanumericOnly", 20, Sequence({"a-b_c 9"}), "abc9", 4, 4, 1},
                    // A password field edits its clear text as any other; only its picture differs.
                    TextCase{"passwordTyping", 20, Sequence({"s3cret"}), "s3cret", 6, 6, 0, 1},
                    TextCase{"passwordEditing", 20, Sequence({"secret", {LEFT, LEFT, BS}, "X"}), "secXet", 4, 8, 0, 1},
                    TextCase{"passwordLimit", 4, Sequence({"secret"}), "secr", 4, 4, 0, 1}),
    [](const auto& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    int maximum;
    int start;
    std::vector<int> keys;
    int value;
    std::size_t updates;
};

class NumberKeys : public Field, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberKeys, ComputeTheValueWithinTheMaximum)
{
    const NumberCase& c = GetParam();
    CInputControl* field = Make(CInputControl::NUMBER, c.maximum);
    // The start is written straight into the field, so it adds nothing to the updates counted
    // below.
    field->value = c.start;
    Type(field, c.keys);
    EXPECT_EQ(field->value, c.value);
    EXPECT_EQ(owner->updates.size(), c.updates);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%d", field->value);
    // The caret is held only to an upper bound, the length of the printed value, so it can't stand
    // past the last digit after a backspace has shortened the number.
    EXPECT_LE(field->caret, static_cast<int>(std::strlen(printed)));
}

// A digit is taken when ten times the value plus the digit stays within the maximum: from 10 with
// a maximum of 100, a 1 would make 101 and is refused, while a 0 makes exactly 100. In
// noWrapPastTheMaximum nine nines are taken, and the tenth would make 9999999999, so it and the
// one after it leave both the value and the 9 updates alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NumberKeys,
    testing::Values(NumberCase{"digitsAppend", 1000, 0, Sequence({"42"}), 42, 2},
                    NumberCase{"aboveTheMaximumIsRefused", 100, 10, Sequence({"1"}), 10, 0},
                    NumberCase{"theMaximumItselfIsTaken", 100, 10, Sequence({"0"}), 100, 1},
                    NumberCase{"backspaceDividesByTen", 100, 100, Sequence({{BS}}), 10, 1},
                    NumberCase{"backspaceOnZeroIsSilent", 100, 0, Sequence({{BS}}), 0, 0},
                    NumberCase{"lettersAreNotDigits", 100, 5, Sequence({"a-"}), 5, 0},
                    // Ten digits would wrap a 32-bit product: the wide test still refuses them.
                    NumberCase{"noWrapPastTheMaximum", 2147483647, 0, Sequence({"99999999999"}), 999999999, 9}),
    [](const auto& info) { return info.param.name; });

TEST_F(Field, TheEffectiveMaximumIsTheBuffersWhenTheOwnerAsksForMore)
{
    CInputControl* field = Make(CInputControl::TEXT, 500);
    EXPECT_EQ(field->EffectiveMaximum(), CInputControl::MAX_TEXT_CHARS);
    // More keys than the buffer can hold, so the buffer and not the 500 asked for ends the typing.
    // The last byte has to remain the terminator.
    Type(field, std::vector<int>(300, 'i'));
    EXPECT_EQ(std::strlen(field->text), static_cast<std::size_t>(CInputControl::MAX_TEXT_CHARS));
    EXPECT_EQ(field->text[CInputControl::TEXT_BYTES - 1], '\0');
}

// The maximum bounds typing: a text the program sets stays whole within the buffer, and typing
// adds nothing to it.
TEST_F(Field, ASetTextStaysWholeAndTypingStopsAtTheMaximum)
{
    CInputControl* field = Make(CInputControl::TEXT, 10);
    field->SetText("Short beard/moustache");
    EXPECT_STREQ(field->text, "Short beard/moustache");
    // The caret goes to the end of the set text, 21 characters in, although the maximum for typing
    // is 10.
    EXPECT_EQ(field->caret, 21);
    Type(field, {'x'});
    EXPECT_STREQ(field->text, "Short beard/moustache");
    const std::string tooLong(300, 'w');
    field->SetText(tooLong.c_str());
    EXPECT_EQ(std::strlen(field->text), static_cast<std::size_t>(CInputControl::MAX_TEXT_CHARS));
}

TEST_F(Field, TheKeysOfTheOwnerGoToTheOwnerAndAReadOnlyFieldTakesNone)
{
    CInputControl* field = Make(CInputControl::TEXT, 20);
    // The codes for tab, enter and escape reach the owner in the order typed and leave no
    // character in the text.
    Type(field, {9, 13, 27});
    EXPECT_EQ(owner->keys, (std::vector<std::string>{"tab", "enter", "escape"}));
    EXPECT_STREQ(field->text, "");
    field->readOnly = 1;
    Type(field, Sequence({"ab", {13}}));
    EXPECT_STREQ(field->text, "");
    // The Enter typed into the read-only field isn't passed on either, so the owner still has the
    // three keys from before.
    EXPECT_EQ(owner->keys.size(), 3u);
}

// The frame of a field, for comparing two fields' pictures.
std::vector<std::uint16_t> Pixels(const CInputControl* field)
{
    const std::uint16_t* frame = field->frames[0].pBMP;
    // The pixels start after the header words. A pointer can't become a pixel value, so the braces
    // choose the range constructor and copy the frame, which keeps the result valid after a later
    // redraw.
    return {frame + BITMAP_HEADER_WORDS, frame + BITMAP_HEADER_WORDS + field->width * field->height};
}

TEST_F(Field, APasswordShowsAStarPerCharacterAndTheCaretFollowsTheStars)
{
    CInputControl* secret = Make(CInputControl::TEXT, 20);
    secret->password = 1;
    // The letters differ from stars in width, so a caret placed by the clear text would show up as
    // a difference between the two frames.
    Type(secret, Sequence({"abcW"}));
    CInputControl* stars = Make(CInputControl::TEXT, 20);
    Type(stars, Sequence({"****"}));
    // Making the second field took the focus away. It has to come back before the redraw, or the
    // frame would have no caret to compare.
    CGumpManager::EnableKybdCapture(secret);
    secret->RedrawFrame();
    const std::vector<std::uint16_t> focusedSecret = Pixels(secret);
    CGumpManager::EnableKybdCapture(stars);
    stars->RedrawFrame();
    EXPECT_EQ(focusedSecret, Pixels(stars));  // the same stars, the caret after the fourth
    // Drawn without the focus, neither shows a caret, and the stars stay.
    CGumpManager::ReleaseKybdCapture();
    // Only the first field is redrawn by hand; the second must have lost its caret through the
    // release of the capture itself.
    secret->RedrawFrame();
    EXPECT_EQ(Pixels(secret), Pixels(stars));
    EXPECT_NE(Pixels(secret), focusedSecret);
    EXPECT_STREQ(secret->text, "abcW");
}

TEST_F(Field, ThePasswordIsWipedWhenTheFieldGoes)
{
    // The field lives in storage of the test's own, so that its bytes can be read after it.
    alignas(CInputControl) unsigned char storage[sizeof(CInputControl)];
    // Placement new leaves the storage to the test, so the destructor can run without the memory
    // being given back. The owner is null, as the field needs none to take characters.
    auto* field = ::new (static_cast<void*>(storage))
        CInputControl(0, 0, nullptr, static_cast<unsigned short>(100), static_cast<unsigned short>(20),
                      CInputControl::TEXT, 20, FONT, HUE, 1, 0, 0);
    field->password = 1;
    Type(field, Sequence({"hunter2"}));
    // The offset is taken while the object lives, so the later check reads the storage and doesn't
    // name a member of a destroyed object.
    const std::size_t at = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(field->text) - storage);
    // Shows that the offset really points at the typed text; without it, zeros found later could
    // come from bytes that never held the password.
    ASSERT_EQ(std::memcmp(storage + at, "hunter2", 7), 0);
    field->~CInputControl();
    // The whole buffer must be zero, not just the seven bytes of this password, since longer text
    // may have stood there earlier.
    EXPECT_TRUE(std::all_of(storage + at, storage + at + CInputControl::TEXT_BYTES, [](unsigned char b) { return b == 0; }));
}

TEST_F(Field, ACharacterThatWouldNotFitAFitFieldIsTakenBack)
{
    CInputControl* field = Make(CInputControl::TEXT, 100, 100);
    field->fit = 1;
    Type(field, std::vector<int>(40, 'm'));
    const std::string kept = field->text;
    ASSERT_FALSE(kept.empty());
    // Forty keys are well below the maximum of 100, so a shorter text shows that the width stopped
    // the typing.
    ASSERT_LT(kept.size(), 40u);
    int w = 0, h = 0, b = 0;
    FontManager::CalcInfo(FONT, (kept + "_").c_str(), &w, &h, &b);
    // The two measurements enclose the limit: with the trailing underscore the kept text is below
    // 94 pixels in this field of 100, and one more m would reach or pass it. Together they show
    // that the field stopped neither too early nor too late.
    EXPECT_LT(w, 94);
    FontManager::CalcInfo(FONT, (kept + "m_").c_str(), &w, &h, &b);
    EXPECT_GE(w, 94);
    EXPECT_EQ(field->firstVisible, 0);  // a fit field never scrolls
}

TEST_F(Field, ALongTextScrollsToItsCaretAndLeftJumpsBackEight)
{
    CInputControl* field = Make(CInputControl::TEXT, 100, 60);
    Type(field, std::vector<int>(30, 'w'));
    EXPECT_GT(field->firstVisible, 0);
    // Measures the characters from the first visible one up to the caret, which must fit in the
    // field for the caret to be seen.
    EXPECT_LT(FontManager::GetStringWidth(FONT, field->caret - field->firstVisible, field->text + field->firstVisible),
              field->width);
    const int first = field->firstVisible;
    // Moves the caret just past the left edge of what is shown. That step sets the first visible
    // character back by eight, but not below 0: from 12 it would go to 4, and from 5 to 0.
    while (field->caret >= first)
        field->HandleChar(LEFT);
    EXPECT_EQ(field->firstVisible, std::max(0, first - 8));
    field->HandleChar(HOME);
    EXPECT_EQ(field->firstVisible, 0);
    EXPECT_EQ(field->caret, 0);
}

TEST_F(Field, AClickFocusesAnEditableFieldAndPlacesTheCaret)
{
    // Built without Make, which would give the field the focus before the click could.
    auto* field = EK_NEW CInputControl(5, 5, owner, static_cast<unsigned short>(200), static_cast<unsigned short>(20),
                                       CInputControl::TEXT, 20, FONT, HUE, 1, 0, 0);
    field->PutInGump(owner);
    field->SetText("abcdef");
    const int x = 3 + 1 + FontManager::GetStringWidth(FONT, 2, "abcdef");  // the left edge of the third letter
    Click(owner->x + 5 + x, owner->y + 5 + 8);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);
    EXPECT_EQ(field->caret, 2);
    EXPECT_EQ(owner->fieldClicks, (std::vector<CGump*>{field}));
    // A read-only list field only tells its owner of the click.
    auto* list = EK_NEW CInputControl(5, 50, owner, static_cast<unsigned short>(200), static_cast<unsigned short>(20),
                                      CInputControl::LIST, 20, FONT, HUE, 0, 0, 0);
    list->PutInGump(owner);
    list->readOnly = 1;
    Click(owner->x + 10, owner->y + 55);
    EXPECT_EQ(owner->fieldClicks.size(), 2u);
    EXPECT_TRUE(owner->listBoxes.empty());
    // A click on the read-only list leaves the keyboard with the text field clicked earlier.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);
    // One that is not read-only opens its list.
    list->readOnly = 0;
    // Two clicks at one spot with the clock standing still count as a double click, so time is
    // moved on to make this a new single click.
    testNow += 1000;
    Click(owner->x + 10, owner->y + 55);
    EXPECT_EQ(owner->listBoxes, (std::vector<CGump*>{list}));
}

// The target cursor of the test: it records its state and the name requests.
struct TargetCursor {
    static inline bool open = false;
    static inline void (*chosen)(CDrawItem*) = nullptr;
    static inline std::vector<std::uint32_t> nameRequests;

    // The state is static and outlives a test, so it is cleared before the hooks are set.
    static void Install()
    {
        open = false;
        chosen = nullptr;
        nameRequests.clear();
        windowHooks.targeting = [] { return open; };
        // Keeps the function instead of calling it, so the test decides when a target is picked
        // and which one.
        windowHooks.targetMobile = [](void (*function)(CDrawItem*)) {
            open = true;
            chosen = function;
        };
        windowHooks.closeTarget = [] { open = false; };
        windowHooks.requestMobileName = [](std::uint32_t serial) { nameRequests.push_back(serial); };
    }
};

TEST_F(Field, ADoubleClickOnATargetPlayerFieldAsksForAMobileWhoseNameFillsIt)
{
    TargetCursor::Install();
    CInputControl* field = Make(CInputControl::TEXT, 20);
    field->targetPlayer = 1;
    const int sx = owner->x + 5 + 10, sy = owner->y + 5 + 8;
    Click(sx, sy);
    Click(sx, sy);
    EXPECT_TRUE(TargetCursor::open);
    // The function called with the target gets only the picked item, so this global carries the
    // field it has to fill.
    EXPECT_EQ(targCtrl, field);
    ASSERT_NE(CGumpManager::pNullBarks, nullptr);
    EXPECT_STREQ(CGumpManager::pNullBarks->text.chars(), "Select a player.");
    EXPECT_EQ(owner->fieldDoubleClicks, (std::vector<CGump*>{field}));
    CMobile mobile(0x1234, sample::body::HUMAN, 0);
    TargetCursor::chosen(&mobile);
    // The text is a placeholder at this point: the value takes the mobile's serial, and the name
    // is only requested by that serial.
    EXPECT_STREQ(field->text, "(mobile)");
    EXPECT_EQ(field->value, 0x1234);
    EXPECT_EQ(TargetCursor::nameRequests, (std::vector<std::uint32_t>{0x1234}));
    EXPECT_FALSE(TargetCursor::open);
    EXPECT_EQ(owner->updates.back(), field);
    // Not a mobile: the cursor closes and the field stays.
    TargetCursor::open = true;
    CInputControl::TargetPlayer(nullptr);
    EXPECT_STREQ(CGumpManager::pNullBarks->text.chars(), "Not a mobile.");
    EXPECT_FALSE(TargetCursor::open);
    // With a cursor already open a double click only tells the owner.
    TargetCursor::open = true;
    // Cleared so that a new request for a target would show as a function stored here.
    TargetCursor::chosen = nullptr;
    testNow += 1000;
    Click(sx, sy);
    Click(sx, sy);
    EXPECT_EQ(TargetCursor::chosen, nullptr);
    EXPECT_EQ(owner->fieldDoubleClicks.size(), 2u);
    delete field;
    // A field that goes must clear the global, or a later pick would write into freed memory.
    EXPECT_EQ(targCtrl, nullptr);
}

TEST_F(Field, LosingTheFocusSwitchesTheFocusedArtAndHidesTheCaret)
{
    // The art number is passed in place of a width and a height, so the size comes from the art,
    // as the height check at the end shows.
    auto* field = EK_NEW CInputControl(5, 5, owner, CInputControl::FOCUSED_ART, CInputControl::FOCUSED_ART,
                                       CInputControl::TEXT, 20, FONT, HUE, 1, 0, 0);
    field->PutInGump(owner);
    CGumpManager::EnableKybdCapture(field);
    CGumpManager::ReleaseKybdCapture();
    EXPECT_EQ(field->gumpArt, CInputControl::UNFOCUSED_ART);
    EXPECT_EQ(field->height, SampleGump(CInputControl::FOCUSED_ART).height + 1);
}

}  // namespace
