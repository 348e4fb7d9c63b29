// The hue picker: the swatch arithmetic and the brightness steps as tables, the slider, dragging
// over the grid and dragging the window, the right button (the options form reports -1, the
// server's form ignores it), the pictures of both forms at 555 and 565 against golden ones
// composed from the art, the hue table and the generator's item picture, hostile graphics, and
// over a real connection the server's picker opened by a spoken word and answered with the hue
// on OK and on every other deletion.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagen/artpictures.h"
#include "framereference.h"
#include "gui/thumbgump.h"
#include "guitest.h"
#include "ingame/huegump.h"
#include "loopbackworld.h"
#include "render/bitmapbuffer.h"
#include "worldpackets.h"

namespace {

using guitest::MatchesGolden;
using rendertest::Picture;

// Exercises the hue picker in its two forms: Options builds the one that reports its hue through a
// hook, and Server the one that answers the server. Presses and moves go through MouseManager at
// places relative to the window. A swatch n, counted along rows of 20, stands for hue 2 + step + 5
// * n, and the tables, the drags and the reference picture rest on that. ReferencePicker composes
// the expected face from the art, and To565 and To555 carry it between the screen's and the golden
// files' formats. The last test repeats the exchange over a connection.
constexpr std::uint16_t ORB = datagen::world::item::ORB;

class HuePicker : public guitest::WindowTest {
protected:
    // The list is static, so the hook can reach it without capturing the fixture.
    HuePicker() { huePickerHooks.optionsHueReturn = [](int hue) { reported.push_back(hue); }; }
    ~HuePicker() override
    {
        // The windows go first, because deleting an options picker reports through the hook.
        // Clearing the list last keeps such a late report out of the next test.
        CGumpManager::shutdown();
        huePickerHooks = HUE_PICKER_HOOKS{};
        reported.clear();
        use565 = false;
    }
    static CHueGump* Options(int hue = 3)
    {
        auto* picker = EK_NEW CHueGump(CHueGump::OPTIONS_X, CHueGump::OPTIONS_Y, CHueGump::OPTIONS_SAMPLE_ART,
                                       nullptr, "", hue);
        // Marked before it is shown. The two forms share one class, and this form reports to the
        // hook and may be cancelled with the right button.
        picker->optionsPicker = true;
        picker->PutInGump(nullptr);
        return picker;
    }
    static CHueGump* Server(std::uint16_t graphic = ORB)
    {
        // The serial and the 7 come back in the answer to the server, ahead of the hue.
        auto* picker = EK_NEW CHueGump(0x40000401, 7, graphic);
        picker->PutInGump(nullptr);
        return picker;
    }
    static void PressAt(CHueGump* picker, int x, int y) { MouseManager::OnLButtonDown(picker->x + x, picker->y + y); }
    // Moves reach the windows on the mouse manager's tick.
    static void MoveTo(CHueGump* picker, int x, int y)
    {
        MouseManager::OnMove(picker->x + x, picker->y + y);
        MouseManager::Update();
    }
    static void RightClick(CHueGump* picker)
    {
        // A place right of the grid, which ends at column 193, so the click cannot touch a swatch.
        MouseManager::OnRButtonDown(picker->x + 220, picker->y + 20);
        MouseManager::OnRButtonUp(picker->x + 220, picker->y + 20);
    }

    static inline std::vector<int> reported;
};

// One press at (x, y) in the window with the brightness at step, 0 to 4, and the hue it must
// choose.
struct SwatchCase {
    const char* name;
    int step;
    int x, y;
    int hue;
};

class Swatches : public HuePicker, public testing::WithParamInterface<SwatchCase> {};

TEST_P(Swatches, APressOnTheGridChoosesTheSwatchAtTheStep)
{
    // A hue h starts the picker at step (h - 2) % 5, so the hues 2 to 6 give the steps 0 to 4.
    CHueGump* picker = Options(2 + GetParam().step);
    ASSERT_EQ(picker->step, GetParam().step);
    PressAt(picker, GetParam().x, GetParam().y);
    EXPECT_EQ(picker->selectedHue, GetParam().hue);
    EXPECT_TRUE(onColor);
}

// The grid starts at (34, 34) with swatches of 8 x 8 pixels, 20 in a row and 10 rows, so its last
// pixel is (193, 113). There n is 199 and step 4 gives 2 + 4 + 995 = 1001. For (113, 73) the
// column is 79 / 8 = 9 and the row 39 / 8 = 4, so n is 89 and step 3 gives 2 + 3 + 445 = 450.
INSTANTIATE_TEST_SUITE_P(
    Grid, Swatches,
    testing::Values(SwatchCase{"TopLeftAtStep0", 0, 34, 34, 2}, SwatchCase{"BottomRightAtStep4", 4, 193, 113, 1001},
                    SwatchCase{"SecondColumn", 0, 42, 34, 7}, SwatchCase{"LastPixelOfTheFirstSwatch", 1, 41, 41, 3},
                    SwatchCase{"SecondRowAtStep2", 2, 34, 42, 104}, SwatchCase{"MiddleAtStep3", 3, 113, 73, 450}),
    [](const testing::TestParamInfo<SwatchCase>& info) { return std::string(info.param.name); });

// Just the sign of by matters: above 0 presses lighter once, otherwise darker once.
struct StepCase {
    const char* name;
    int startHue;
    int by;
    int hue;
    int step;
};

class Steps : public HuePicker, public testing::WithParamInterface<StepCase> {};

TEST_P(Steps, TheButtonsMoveOneStepWithinTheFive)
{
    CHueGump* picker = Options(GetParam().startHue);
    if (GetParam().by > 0)
        picker->AddHueLight();
    else
        picker->RemoveHueLight();
    EXPECT_EQ(picker->selectedHue, GetParam().hue);
    EXPECT_EQ(picker->step, GetParam().step);
    // The thumb stands at the step: at the start for the darkest, at the end for the lightest.
    EXPECT_EQ(picker->thumb->TravelPosition() == 0, GetParam().step == 0);
    // Comparing the two conditions checks both directions: the thumb is at the end at step 4 and
    // at no other step.
    EXPECT_EQ(picker->thumb->TravelPosition() == picker->thumb->TravelLength(), GetParam().step == 4);
}

// Hue 6 is at step 4 and hue 7 at step 0 of the next swatch, so a step too far would slip into the
// neighbouring swatch; both buttons stop instead.
INSTANTIATE_TEST_SUITE_P(Brightness, Steps,
                         testing::Values(StepCase{"LighterFromStep1", 3, 1, 4, 2},
                                         StepCase{"LighterAtStep4ChangesNothing", 6, 1, 6, 4},
                                         StepCase{"DarkerAtStep0ChangesNothing", 7, -1, 7, 0},
                                         StepCase{"DarkerFromStep3", 10, -1, 9, 2}),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(HuePicker, TheSliderFromStep1To3RaisesTheHueByTwoKeepingTheSwatch)
{
    CHueGump* picker = Options();
    PressAt(picker, 50, 50);
    MouseManager::OnLButtonUp(picker->x + 50, picker->y + 50);
    // Column 2 and row 2 make swatch 42, so at step 1 the hue is 2 + 1 + 210 = 213, and at step 3
    // it becomes 215.
    const int hue = picker->selectedHue;
    const int length = picker->thumb->TravelLength();
    // Three quarters of the travel rounded up, the first whole place not short of it; rounding
    // down could land just before step 3.
    picker->HandleThumbMove((3 * length + 3) / 4, length, picker->thumb);
    EXPECT_EQ(picker->step, 3);
    EXPECT_EQ(picker->selectedHue, hue + 2);
}

TEST_F(HuePicker, ADragFromTheGridFollowsThePointerAndOneFromElsewhereMovesTheWindow)
{
    CHueGump* picker = Options();
    const int x = picker->x, y = picker->y;
    PressAt(picker, 36, 36);
    EXPECT_EQ(picker->selectedHue, 3);
    MoveTo(picker, 60, 36);
    // (60 - 34) / 8 is column 3, so the hue is 2 + 1 + 15 = 18.
    EXPECT_EQ(picker->selectedHue, 18);
    MoveTo(picker, 60, 130);  // off the grid: the last swatch stays
    EXPECT_EQ(picker->selectedHue, 18);
    MouseManager::OnLButtonUp(picker->x + 60, picker->y + 130);
    // A drag that began on the grid leaves the window in place, even after the pointer has left
    // the grid.
    EXPECT_EQ(picker->x, x);
    PressAt(picker, 10, 10);
    EXPECT_FALSE(onColor);
    MoveTo(picker, 30, 25);
    MouseManager::OnLButtonUp(picker->x + 30, picker->y + 25);
    // The window moves by the pointer's own distance, (30 - 10, 25 - 10), and the chosen hue is
    // untouched.
    EXPECT_EQ(picker->x, x + 20);
    EXPECT_EQ(picker->y, y + 15);
    EXPECT_EQ(picker->selectedHue, 18);
}

TEST_F(HuePicker, TheOptionsFormReportsItsHueOrMinusOneWhenCancelled)
{
    CHueGump* picker = Options();
    PressAt(picker, 50, 50);
    MouseManager::OnLButtonUp(picker->x + 50, picker->y + 50);
    const int hue = picker->selectedHue;
    // Deleting the picker is what reports its hue, with no OK needed; the cancelled one after it
    // reports -1 instead.
    delete picker;
    RightClick(Options());
    EXPECT_EQ(reported, (std::vector<int>{hue, -1}));
    // The cancel flag is a global, so it has to be down again or the next picker deleted could
    // look cancelled.
    EXPECT_FALSE(fCanceling);
    EXPECT_TRUE(TopLevel().empty());
}

TEST_F(HuePicker, TheServersFormIgnoresTheRightButtonAndIsCentred)
{
    CHueGump* picker = Server();
    EXPECT_EQ(picker->x, (640 - picker->width) / 2);
    EXPECT_EQ(picker->y, (480 - picker->height) / 2);
    EXPECT_EQ(picker->selectedHue, 3);
    EXPECT_EQ(picker->step, 1);
    RightClick(picker);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{picker});
    EXPECT_TRUE(reported.empty());
}

TEST_F(HuePicker, HostileGraphicsReachArtOnlyThroughTheLookup)
{
    for (const std::uint16_t graphic : {std::uint16_t{65535}, std::uint16_t{16383}, std::uint16_t{16384}})
        nettest::Dispatch(nettest::Build<PDSTRUCT_HUEPICKER>(std::uint32_t{1}, std::uint16_t{2}, graphic));
    // Each of the three graphics still opens its picker, so an unusual number costs no window.
    EXPECT_EQ(TopLevel().size(), 3u);
    // A packet cut short opens nothing.
    nettest::Bytes cut = nettest::Build<PDSTRUCT_HUEPICKER>(std::uint32_t{1}, std::uint16_t{2}, std::uint16_t{3});
    // One byte short of the full packet, so the graphic is incomplete and the count stays at
    // three.
    cut.pop_back();
    nettest::Dispatch(cut);
    EXPECT_EQ(TopLevel().size(), 3u);
}

// The picker's face as the tests compose it, in 555: the art, the grid of colour 16 of each
// swatch's hue, the white mark, and the server's item in the hue.
Picture ReferencePicker(int step, int hue, bool withItem, int itemShift)
{
    const guitest::RefImage face = guitest::SampleGump(2310);
    Picture picture{face.width, face.height, std::vector<std::uint16_t>(face.pixels)};
    static const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    for (int n = 0; n < 200; ++n) {
        // The step is the same for the whole grid, so one brightness shows at a time; the next
        // swatch is five hues on.
        const std::uint16_t colour = reftext::ReadRamp(hues, 2 + step + 5 * n)[16];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                reftext::Put(picture, 34 + n % 20 * 8 + x, 34 + n / 20 * 8 + y, colour);
    }
    // Undoes the swatch formula: h / 100 is the row, h % 100 / 5 the column, and the division
    // drops the step. Hue 448 gives h = 446, row 4 and column 9, so the mark's centre is (110,
    // 70), 4 pixels into the swatch.
    const int h = hue - 2, cx = 34 + h % 100 / 5 * 8 + 4, cy = 34 + h / 100 * 8 + 4;
    for (int d = -1; d <= 1; ++d) {
        reftext::Put(picture, cx + d, cy, 0x7FFF);
        reftext::Put(picture, cx, cy + d, 0x7FFF);
    }
    if (withItem) {
        const datagen::Canvas art = datagen::ItemPicture(ORB);
        const std::vector<std::uint16_t> ramp = reftext::ReadRamp(hues, hue);
        // Centred in the space right of the grid, then moved left by itemShift, which the caller
        // sets to 10 in 555 and 0 in 565.
        const int left = 193 + (face.width - 193 - art.Width()) / 2 - itemShift;
        // The halves are rounded one by one, which can differ by a row from halving the
        // difference: heights 8 and 3 give 4 - 1 = 3, not 2.
        const int top = face.height / 2 - art.Height() / 2;
        for (int y = 0; y < art.Height(); ++y)
            for (int x = 0; x < art.Width(); ++x)
                if (art.At(x, y) != 0)
                    reftext::Put(picture, left + x, top + y, ramp[(art.At(x, y) >> 10) & 31]);
    }
    return picture;
}

Picture To565(Picture picture)
{
    for (std::uint16_t& p : picture.pixels)
        p = p == 0x7FFF ? std::uint16_t{0xFFFF} : convert555To565(p);
    return picture;
}

// A 565 picture shown in the 555 of the golden files.
Picture To555(Picture picture)
{
    for (std::uint16_t& p : picture.pixels)
        p = static_cast<std::uint16_t>((p >> 11) << 10 | ((p >> 6) & 31) << 5 | (p & 31));
    return picture;
}

Picture FrameOf(const CHueGump* picker)
{
    Picture picture{picker->width, picker->height, {}};
    // Reads the picker's own bitmap, which holds neither the slider nor the OK button; they are
    // windows drawn over it.
    const std::uint16_t* pixels = BitmapPixels(picker->frames[0].pBMP);
    for (int y = 0; y < picker->height; ++y)
        for (int x = 0; x < picker->width; ++x)
            picture.pixels.push_back(pixels[y * picker->width + x]);
    return picture;
}

// The golden file's name doubles as the test's name, so it has to be unique and free of spaces and
// dashes.
struct PictureCase {
    const char* golden;
    bool server;
    bool use565;
};

class Pictures : public HuePicker, public testing::WithParamInterface<PictureCase> {};

TEST_P(Pictures, ThePickerLooksAsComposed)
{
    // Has to be set before the picker is made, so that its bitmap is drawn in the format under
    // test.
    use565 = GetParam().use565;
    CHueGump* picker = GetParam().server ? Server() : Options();
    PressAt(picker, 113, 73);
    MouseManager::OnLButtonUp(picker->x + 113, picker->y + 73);
    // The options form's sample (art 120 above the window) falls outside it.
    Picture expected = ReferencePicker(picker->step, picker->selectedHue, GetParam().server, use565 ? 0 : 10);
    if (use565)
        expected = To565(expected);
    // The golden files hold 555, where the lowest green bit is lost; the next comparison is made
    // in the screen's own format and covers it.
    EXPECT_TRUE(MatchesGolden(use565 ? To555(expected) : expected, GetParam().golden));
    EXPECT_TRUE(FrameOf(picker) == expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, Pictures,
                         testing::Values(PictureCase{"hue_picker_options_555", false, false},
                                         PictureCase{"hue_picker_options_565", false, true},
                                         PictureCase{"hue_picker_server_555", true, false},
                                         PictureCase{"hue_picker_server_565", true, true}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.golden); });

TEST_F(HuePicker, OnTheScreenTheSliderAndOKLieOverTheFace)
{
    CHueGump* picker = Server();
    RECT screen{0, 0, 640, 480};
    CGumpManager::DrawAllGumps(&screen, 1);
    Picture expected = FrameOf(picker);
    // Pasted over the face in the order they lie on the screen, the slider at the place its thumb
    // reports.
    framereference::Paste(expected, 2117, picker->thumb->x, picker->thumb->y);
    framereference::Paste(expected, 2311, 208, 138);
    EXPECT_TRUE(guitest::Cut(capture.shown, 640, picker->x, picker->y, picker->width, picker->height) == expected);
}

class HuePickerLoopback : public loopbacktest::LoopbackWorld {};

TEST_F(HuePickerLoopback, TheServersPickerAnswersWithTheHueOnOKAndOnAnyDeletion)
{
    ASSERT_TRUE(connected);
    const auto picker = [] {
        // Looks the picker up afresh on each call, as OK and shutdown delete it and a kept pointer
        // would dangle.
        for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
            if (w->IsHueGump())
                return static_cast<CHueGump*>(w);
        return static_cast<CHueGump*>(nullptr);
    };
    Type("hues");
    CApp::HandleChar(loopbacktest::ENTER);
    ASSERT_TRUE(PollUntil([&] { return picker() != nullptr; }));
    CHueGump* shown = picker();
    EXPECT_EQ(shown->serial, testserver::CommandResponder::HUE_PICKER_SERIAL);
    Click({shown->x + 193, shown->y + 113});
    // The last swatch at the starting step 1: 2 + 1 + 5 * 199 = 998, which is the 0x03E6 of the
    // first answer.
    EXPECT_EQ(shown->selectedHue, 998);
    Click({shown->x + 212, shown->y + 142});
    EXPECT_EQ(picker(), nullptr);
    Type("hues");
    CApp::HandleChar(loopbacktest::ENTER);
    ASSERT_TRUE(PollUntil([&] { return picker() != nullptr; }));
    // The deletion sends the second answer, so it comes before the connection ends; no swatch was
    // pressed, so the hue is still the starting 3.
    CGumpManager::shutdown();
    ASSERT_TRUE(Disconnect());
    const std::vector<nettest::Bytes> answers = Received(0x95);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (nettest::Bytes{0x95, 0x40, 0x00, 0x04, 0x01, 0x00, 0x07, 0x03, 0xE6}));
    EXPECT_EQ(answers[1], (nettest::Bytes{0x95, 0x40, 0x00, 0x04, 0x01, 0x00, 0x07, 0x00, 0x03}));
}

}  // namespace
