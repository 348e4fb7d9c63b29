// The combat style window: its golden picture composed from the art; knob places to values, a
// slider never moved giving back the value it was placed for; the two choices as a radio pair
// with the sliders usable only under the first; what Apply, OK, Default and Close send.

#include <gtest/gtest.h>

#include "app/app.h"
#include "characterwindows.h"
#include "gui/buttongump.h"
#include "gui/thumbgump.h"
#include "gui/wirecapture.h"
#include "ingame/fightinggump.h"
#include "net/packetmanager.h"

namespace {

using namespace charactertest;
using Bytes = guitest::WireCapture::Bytes;

// Checks the combat style window by calling its handlers or clicking it, then comparing pixels,
// CApp's three stored values and the packets sent. The fixture stores 1, 10 and 75 before a test
// runs and Open builds a window from them, so knobs and choices start from known places. Apply
// writes the window's state back to CApp and sends it; Default changes the window alone. The
// stored values are static and outlive a test, so the destructor replaces them.
class FightingWindow : public CharacterWindowTest {
protected:
    FightingWindow()
    {
        CApp::fightVal1 = 1;
        CApp::fightVal2 = 10;
        CApp::fightVal3 = 75;
    }
    ~FightingWindow() override
    {
        CApp::fightVal1 = 4;
        CApp::fightVal2 = CApp::fightVal3 = 0;
    }
    static CFightingGump* Open()
    {
        auto* window = EK_NEW CFightingGump(20, 30);
        window->PutInGump(nullptr);
        return window;
    }
    static Bytes Style(int war, int v1, int v2, int v3)
    {
        PacketStorage<PDSTRUCT_COMBAT> packet;
        // The packet comes from PacketManager itself, so a test states just the four values; the
        // copy ends at the packet's own length.
        PacketManager::MakePacket(&packet, static_cast<std::uint8_t>(war), static_cast<std::uint8_t>(v1),
                                  static_cast<std::uint8_t>(v2), static_cast<std::uint8_t>(v3));
        return Bytes(packet.data, packet.data + PacketLength(&packet));
    }
};

TEST_F(FightingWindow, TheWindowMatchesItsGoldenPicture)
{
    CFightingGump* window = Open();
    EXPECT_EQ(CGumpManager::pFightGump, window);
    DrawScreen();
    const RefImage art = SampleGump(CFightingGump::ART);
    Painting expected(art.width, art.height);
    expected.Lay(CFightingGump::ART, 0, 0);
    // The knobs where 10 and 75 put them on a travel of 92 to 183.
    expected.Lay(CFightingGump::KNOB_ART, 92 + 92 * 10 / 100, 107);
    // In whole numbers 92 * 10 / 100 is 9 and 92 * 75 / 100 is 69, so the knobs stand at 101 and
    // 161.
    expected.Lay(CFightingGump::KNOB_ART, 92 + 92 * 75 / 100, 150);
    expected.Lay(2112, 151, 64);  // the first choice, on
    expected.Lay(2114, 85, 64);   // the second, off
    expected.Lay(2119, 25, 177);
    expected.Lay(2122, 88, 178);
    expected.Lay(2125, 151, 177);
    expected.Lay(2128, 213, 177);
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "combat_style_window"));
    EXPECT_TRUE(guitest::Cut(frame, WIDTH, 20, 30, art.width, art.height) == expected.picture);
}

TEST_F(FightingWindow, KnobPlacesGiveTheirValuesAndAnUntouchedSliderItsPlacedOne)
{
    CFightingGump* window = Open();
    const CFightingGump::SLIDER& slider = window->aggression;
    ASSERT_EQ(slider.thumb->travelMinX, 92);
    ASSERT_EQ(slider.thumb->travelMaxX, 183);
    EXPECT_EQ(slider.thumb->x, 101);
    // Reading a place divides by the travel of 91, so (101 - 92) * 100 / 91 would give 9. The 10
    // has to come from the value kept when the slider was placed.
    EXPECT_EQ(CFightingGump::SliderValue(slider), 10) << "placed for 10, it sits where 9 would read";
    const struct {
        int knobX, value;
    } cases[] = {{92, 0}, {100, 8}, {102, 10}, {137, 49}, {183, 100}};
    // The fraction is dropped: 137 gives 4500 / 91 = 49, and just the last place, 183, reads 100.
    for (const auto& c : cases) {
        slider.thumb->x = c.knobX;
        EXPECT_EQ(CFightingGump::SliderValue(slider), c.value) << c.knobX;
    }
}

TEST_F(FightingWindow, OkUntouchedSendsThePlacedValuesAndClosesApplyStays)
{
    CFightingGump* window = Open();
    std::vector<Bytes> sent;
    {
        guitest::WireCapture wire;
        window->ApplyStrategy();
        EXPECT_EQ(CGumpManager::pFightGump, window);
        window->OkayStrategy();
        EXPECT_EQ(CGumpManager::pFightGump, nullptr);
        sent = wire.Packets();
    }
    // Read from the knob's place, the 10 would go out as 9, and confirming an untouched window
    // would lower the setting.
    EXPECT_EQ(sent, (std::vector<Bytes>{Style(0, 1, 10, 75), Style(0, 1, 10, 75)}));
    EXPECT_EQ(CApp::fightVal2, 10);
    EXPECT_EQ(CApp::fightVal3, 75);
}

TEST_F(FightingWindow, HoldingMoreAggressiveReachesOneHundredAtTheEndOfTheTravel)
{
    CFightingGump* window = Open();
    // Each call moves the knob one pixel: 101 + 81 = 182, which reads 9000 / 91 = 98. Five more
    // would pass the end, so the knob stops at 183.
    for (int repeat = 0; repeat < 81; ++repeat)
        window->MoreAggressive();
    EXPECT_EQ(window->aggression.thumb->x, 182);
    window->ApplyStrategy();
    EXPECT_EQ(CApp::fightVal2, 98);
    for (int repeat = 0; repeat < 5; ++repeat)
        window->MoreAggressive();
    EXPECT_EQ(window->aggression.thumb->x, 183);
    window->ApplyStrategy();
    EXPECT_EQ(CApp::fightVal2, 100);
    window->LessRetreat();
    window->ApplyStrategy();
    // One step takes the retreat knob from 161 to 160; having moved, it is read from its place:
    // 6800 / 91 = 74.
    EXPECT_EQ(CApp::fightVal3, (160 - 92) * 100 / 91);
}

TEST_F(FightingWindow, TheChoicesAreARadioPairAndTheSlidersFollowTheFirst)
{
    CFightingGump* window = Open();
    // Presses two pixels inside the button's screen corner through MouseManager, so the click
    // takes the mouse's normal path to the window.
    const auto click = [](CButtonGump* button) {
        int x = 0, y = 0;
        button->GumpToScreenCoords(&x, &y);
        MouseManager::OnMove(x + 2, y + 2);
        MouseManager::OnLButtonDown(x + 2, y + 2);
        MouseManager::OnLButtonUp(x + 2, y + 2);
    };
    click(window->firstChoice);
    EXPECT_EQ(window->firstChoice->curFrame, 1) << "a click on the choice that is on leaves it on";
    EXPECT_EQ(window->secondChoice->curFrame, 0);
    click(window->secondChoice);
    EXPECT_EQ(window->secondChoice->curFrame, 1);
    EXPECT_EQ(window->firstChoice->curFrame, 0);
    EXPECT_EQ(window->aggression.thumb->active, 0);
    EXPECT_EQ(window->retreat.thumb->active, 0);
    const int knob = window->aggression.thumb->x;
    window->MoreAggressive();
    EXPECT_EQ(window->aggression.thumb->x, knob) << "an inactive slider does not move";
    std::vector<Bytes> sent;
    {
        guitest::WireCapture wire;
        window->ApplyStrategy();
        sent = wire.Packets();
    }
    // With the second choice on the style byte is 0, yet the sliders' values still go out
    // unchanged.
    EXPECT_EQ(sent, std::vector<Bytes>{Style(0, 0, 10, 75)});
    click(window->firstChoice);
    EXPECT_EQ(window->aggression.thumb->active, 1);
}

TEST_F(FightingWindow, DefaultThenCloseSendsNothingAndKeepsTheValues)
{
    CFightingGump* window = Open();
    std::vector<Bytes> sent;
    {
        guitest::WireCapture wire;
        window->DefaultStrategy();
        EXPECT_EQ(window->secondChoice->curFrame, 1);
        EXPECT_EQ(window->firstChoice->curFrame, 0);
        window->CloseParentGump();
        sent = wire.Packets();
    }
    EXPECT_TRUE(sent.empty());
    // Default switched the choices in the window, but the stored value changes on Apply, which
    // Close does not perform.
    EXPECT_EQ(CApp::fightVal1, 1);
    EXPECT_EQ(CGumpManager::pFightGump, nullptr);
}

TEST_F(FightingWindow, MinimizedItShowsItsSmallPictureAlone)
{
    CFightingGump* window = Open();
    window->MinimizeParentGump();
    DrawScreen();
    const RefImage small = SampleGump(CFightingGump::MINIMIZED_ART);
    Painting expected(small.width, small.height);
    expected.Lay(CFightingGump::MINIMIZED_ART, 0, 0);
    EXPECT_TRUE(guitest::Cut(frame, WIDTH, window->x, window->y, small.width, small.height) == expected.picture);
    // The row just below the small picture is blank, so the full window is no longer drawn there.
    EXPECT_EQ(frame[static_cast<std::size_t>((window->y + small.height) * WIDTH + window->x)], 0);
}

}  // namespace
