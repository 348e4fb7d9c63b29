// The amount picker over a pile of 250: typing replaces the amount, digits that would pass the
// pile are refused, no leading zero, Backspace, the slider's half, OK with nothing typed picks up
// nothing, and a right click closes it without a pick-up.

#include <gtest/gtest.h>

#include <vector>

#include "gui/thumbgump.h"
#include "guitest.h"
#include "ingame/stackgump.h"
#include "render/bitmapbuffer.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"

namespace {

// Character codes as HandleChar takes them, so they can stand in one key list with letters and
// digits.
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;

// One row of the typing table: the keys go to a fresh picker over 250, then text and amount are
// compared separately, because an emptied text ("") has to go with an amount of 0.
struct TypingCase {
    const char* name;
    std::vector<int> keys;
    const char* text;
    int amount;
};

class AmountPicker : public guitest::WindowTest {
protected:
    AmountPicker()
    {
        pile = NewDynamicObj(0x40000999, guitest::sample::item::GOLD_COIN, 0);
        pile->amount = 250;
        picker = EK_NEW CStackGump(10, 10, pile);
        picker->PutInGump(nullptr);
    }
    // The windows close first, while the pile whose window slot points at the picker still exists;
    // only then is the pile released.
    ~AmountPicker() override
    {
        CGumpManager::shutdown();
        pile->Release();
    }
    // Keys go straight to the picker, not through the keyboard capture. ENTER may only come last,
    // since it closes the picker and leaves the pointer stale.
    void Press(const std::vector<int>& keys)
    {
        for (const int key : keys)
            picker->HandleChar(key);
    }

    CDynamicObj* pile = nullptr;
    CStackGump* picker = nullptr;
};

TEST_F(AmountPicker, OpensWithThePilesAmountAndTheKeyboard)
{
    EXPECT_EQ(picker->amount, 250);
    EXPECT_EQ(picker->maximum, 250);
    EXPECT_STREQ(picker->text, "250");
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, picker);
    EXPECT_EQ(pile->windows[CStackGump::PILE_WINDOW], picker);
}

// The caret goes when the keyboard leaves the picker.
TEST_F(AmountPicker, LosingTheKeyboardRedrawsItWithoutTheCaret)
{
    // Copies the pixels out, so a later redraw cannot change a picture already taken.
    const auto frame = [this] {
        const std::uint16_t* pixels = BitmapPixels(picker->frames[0].pBMP);
        return std::vector<std::uint16_t>(pixels, pixels + picker->rowStride * picker->height);
    };
    const std::vector<std::uint16_t> focused = frame();
    CGumpManager::ReleaseKybdCapture();
    const std::vector<std::uint16_t> released = frame();
    EXPECT_NE(released, focused);
    // One more redraw must change nothing, which shows that giving up the keyboard had already
    // drawn the final picture.
    picker->RedrawFrame();
    EXPECT_EQ(frame(), released);
}

class Typing : public AmountPicker, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, GivesTheAmount)
{
    Press(GetParam().keys);
    EXPECT_STREQ(picker->text, GetParam().text);
    EXPECT_EQ(picker->amount, GetParam().amount);
}

// The first key replaces the opening 250. After 1, 2, 5 a further 0 would make 1250, above 250, so
// 125 stays. A lone 0 is refused yet still clears the old text.
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    testing::Values(TypingCase{"TypingReplaces", {'1', '2'}, "12", 12},
                    TypingCase{"AThirdDigitFits", {'1', '2', '5'}, "125", 125},
                    TypingCase{"PastThePileIsRefused", {'1', '2', '5', '0'}, "125", 125},
                    TypingCase{"NoLeadingZero", {'0'}, "", 0},
                    TypingCase{"ZeroAfterADigit", {'2', '0'}, "20", 20},
                    TypingCase{"Backspace", {'1', '2', BACKSPACE}, "1", 1},
                    TypingCase{"BackspaceFirstEmpties", {BACKSPACE}, "", 0},
                    TypingCase{"OtherKeysAreIgnored", {'a', ' ', '-'}, "250", 250}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(AmountPicker, TheSliderAtHalfShowsHalfThePileAndTypingAppends)
{
    // Position 50 of a travel of 100 gives 250 * 50 / 100 = 125.
    picker->HandleThumbMove(50, 100, picker->slider);
    EXPECT_EQ(picker->amount, 125);
    EXPECT_STREQ(picker->text, "125");
    // Marks the text as already edited. Without it Backspace would empty the whole text, as in
    // BackspaceFirstEmpties; with it 125 becomes 12, then 120.
    picker->typed = 1;
    Press({BACKSPACE, '0'});
    EXPECT_STREQ(picker->text, "120");
}

TEST_F(AmountPicker, OkWithNothingTypedPicksUpNothing)
{
    // The refused 0 leaves an empty text and an amount of 0, which Enter then confirms.
    Press({'0', ENTER});
    EXPECT_EQ(pile->windows[CStackGump::PILE_WINDOW], nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 0);
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        EXPECT_FALSE(window->IsStackGump());
}

TEST_F(AmountPicker, ARightClickClosesItWithoutAPickUp)
{
    picker->HandleRButtonUp(5, 5);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_EQ(pile->windows[CStackGump::PILE_WINDOW], nullptr);
}

}  // namespace
