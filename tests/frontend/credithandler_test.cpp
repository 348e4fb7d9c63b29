// The credits roll: how far its lines travel, the pacer's skipped frames on a clock the test sets,
// a frame of the sample roll (a golden picture, composed from the art and the font files, at depths
// 15 and 16, in the main bitmap's view), the main menu's background afterwards, and a roll that
// has nothing to show.

#include <gtest/gtest.h>

#include <string>

#include "options/chatreference.h"
#include "datagen/frontendfileswriter.h"
#include "foundation/filemanager.h"
#include "frontend/credithandler.h"
#include "gui/guitest.h"
#include "gumpreference.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/unicodefont.h"
#include "unicodereference.h"

namespace {

// The clock source below captures nothing, so its state lives here at file level. clockNow is not
// put back between tests, which does no harm because the tests rely on differences between
// readings and not on the time itself.
std::uint32_t clockNow = 0;
std::uint32_t clockStep = 0;

class CreditsRoll : public guitest::WindowTest {
protected:
    // The default colour and font are statics of CreditLine, so they outlive a roll. Each test
    // starts from the first default colour and font 0, and the destructor puts back the values
    // found here.
    CreditsRoll() : savedColor(CreditLine::defaultColor), savedFont(CreditLine::defaultFont)
    {
        CreditLine::defaultColor = CreditLine::FIRST_DEFAULT_COLOR;
        CreditLine::defaultFont = 0;
    }
    ~CreditsRoll() override
    {
        CreditLine::defaultColor = savedColor;
        CreditLine::defaultFont = savedFont;
        SetBackgroundGump(0);
    }

    // Each reading of the clock moves it on by clockStep.
    static void SteppingClock(std::uint32_t step)
    {
        // The step is added before the value is returned, so even the first reading is one step
        // on. Two successive readings, at a frame's start and end, are thus exactly one step
        // apart.
        clockStep = step;
        SetClockSource({[] { return clockNow += clockStep; }, nullptr});
    }

    static bool Parse(CreditHandler& roll, const std::string& file)
    {
        // The size goes along with the bytes, so the text needs no terminator. Measuring follows
        // whether or not the parse succeeded, and the parse's own result is what the caller gets.
        const bool read = roll.data.Parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
        roll.data.Measure();
        return read;
    }

    std::int32_t savedColor;
    std::int32_t savedFont;
};

TEST_F(CreditsRoll, ThreeLinesEndAfterTheirHeightAndFiveHundredAndTenPixels)
{
    CreditHandler roll;
    ASSERT_TRUE(Parse(roll, "one\ntwo\nthree"));
    EXPECT_EQ(roll.scrollPos, -30);
    int advances = 0;
    // The bound of 10000 ends the loop when a roll never reports done; the count below then fails
    // instead of the test hanging.
    while (!roll.done && advances < 10000) {
        roll.AdvanceFrameData();
        ++advances;
    }
    // One pixel for each advance: 54 pixels of lines and 510 more make 564, which takes scrollPos
    // from -30 to 534. A line's top lies at 480 - scrollPos, so the text then starts at -54 and
    // its last line has just left the top.
    EXPECT_EQ(advances, 3 * 18 + 510);
    EXPECT_EQ(roll.firstLine, 2);
}

TEST_F(CreditsRoll, AFrameBehindItsTimeAdvancesByTheFramesItSkipped)
{
    CreditHandler roll;
    ASSERT_TRUE(roll.Setup());
    // In each row the first frame moves one pixel, as no balance is owed yet. With frames of 100
    // the balance falls to 33 - 100 = -67, which is two whole intervals, so the next frame moves 1
    // + 2 = 3 pixels, from -29 to -26. With 1000 it is -967, or 29 intervals, and so 30 pixels.
    struct Row {
        std::uint32_t step;  // the clock's move per reading: a frame's duration
        std::vector<int> positions;
    } const rows[] = {
        {33, {-29, -28, -27, -26}},  // on time: one pixel a frame
        {100, {-29, -26, -23, -20}},  // two intervals skipped each time
        {1000, {-29, 1, 31, 61}},     // about thirty pixels a frame
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        SteppingClock(row.step);
        // Position and balance both start afresh, so a row owes nothing to the one before it.
        roll.scrollPos = -30;
        roll.timer.Init();
        for (const int position : row.positions) {
            roll.MainLoop();
            EXPECT_EQ(roll.scrollPos, position);
        }
    }
}

TEST_F(CreditsRoll, AFrameShowsTheBackgroundAndTheLinesCentredInTheirFontsAndColours)
{
    CreditHandler roll;
    ASSERT_TRUE(roll.Setup());
    ASSERT_EQ(roll.data.GetNumCredits(), static_cast<int>(datagen::CreditTexts().size()));
    // At 300 the first line's top is at 480 - 300 = 180, and the reference starts its lines from
    // the same height.
    roll.scrollPos = 300;
    chattest::RefPicture ref(640, 480);
    ref.Art(CreditHandler::BACKGROUND_ART, 0, 0, false);
    int y = 480 - 300;
    for (const datagen::CreditText& line : datagen::CreditTexts()) {
        const guitest::RefUnicodeFont font(datatest::SharedSample().path(), line.font, UnicodeGetSpaceWidth());
        const std::u16string text(line.text.begin(), line.text.end());
        // Each line is centred by its own width: one 100 pixels wide would start at (640 - 100) /
        // 2 = 270. The rectangle clips the text to the picture.
        font.Draw(ref.picture, (640 - font.Width(text)) / 2, y, text, static_cast<std::uint16_t>(line.colour),
                  RECT{0, 0, 640, 480});
        y += 18;
    }
    roll.DrawFrame();
    const std::uint16_t* picture = roll.Picture();
    // Two 16-bit words stand before the pixels in the roll's picture, hence the + 2 at both ends
    // of the range.
    const rendertest::Picture drawn{640, 480, std::vector<std::uint16_t>(picture + 2, picture + 2 + 640 * 480)};
    EXPECT_TRUE(guitest::MatchesGolden(ref.picture, "credits_frame"));
    EXPECT_TRUE(drawn == ref.picture);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), ref.picture.pixels.begin()));
    // The same scroll position is drawn again at depth 16. The flag is global, so it goes back at
    // once, before the reference is converted and compared.
    use565 = true;
    roll.DrawFrame();
    use565 = false;
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), chattest::As565(ref.picture).pixels.begin()));
}

TEST_F(CreditsRoll, TheRollGoesIntoTheViewOfTheRingAndOnlyWithinTheMainBitmap)
{
    CreditHandler roll;
    ASSERT_TRUE(roll.Setup());
    // The view starts at row 100, column 40 of the main bitmap, which is used as a ring. Pixel 39
    // of the bitmap is therefore the view's pixel 307200 - 64040 + 39 = 243199, that is row 379,
    // column 639.
    drawOffset = 640 * 100 + 40;
    roll.DrawFrame();
    const std::uint16_t* picture = roll.Picture() + 2;
    EXPECT_EQ(frame[static_cast<std::size_t>(drawOffset)], picture[0]);
    EXPECT_EQ(frame[39], picture[379 * 640 + 639]);
    drawOffset = 0;
    // On a wider screen column 700 lies right of the 640-pixel picture and stays black, while
    // column 600 still shows it.
    UseScreen(800, 600);
    roll.DrawFrame();
    EXPECT_EQ(frame[800 * 10 + 700], 0);
    EXPECT_EQ(frame[800 * 10 + 600], picture[640 * 10 + 600]);
}

TEST_F(CreditsRoll, AfterTheRollTheMenusBackgroundIsWholeAgain)
{
    SetBackgroundGump(CreditHandler::MENU_BACKGROUND_ART);
    CreditHandler roll;
    ASSERT_TRUE(roll.Setup());
    roll.DrawFrame();
    // Cleared after the drawing, so that a value other than zero at the end can only come from
    // Finish.
    fScreenInvalid = 0;
    roll.Finish();
    const guitest::RefImage background = guitest::SampleGump(CreditHandler::MENU_BACKGROUND_ART);
    EXPECT_EQ(frame[0], background.At(0, 0));
    EXPECT_EQ(frame[640 * 300 + 320], background.At(320, 300));
    EXPECT_NE(fScreenInvalid, 0);
}

TEST_F(CreditsRoll, TheMainMenusCreditsRollsToTheEnd)
{
    SteppingClock(33);
    SetBackgroundGump(CreditHandler::MENU_BACKGROUND_ART);
    CGump window;
    const ektest::LogWatch watch;
    window.Credits();
    EXPECT_FALSE(watch.contains("there is no credits roll"));
    EXPECT_EQ(frame[640 * 300 + 320], guitest::SampleGump(CreditHandler::MENU_BACKGROUND_ART).At(320, 300));
}

TEST_F(CreditsRoll, WithoutTheFileNothingIsDrawnAndTheMenuStays)
{
    const ektest::TempDir empty;
    // Declared after the directory and so destroyed before it: the working directory is left
    // before the directory object goes.
    const ektest::ScopedChdir cwd(empty.path());
    // A pattern that shows whether a pixel was touched, which a black frame would not.
    frame.assign(frame.size(), 0x1234);
    CreditHandler roll;
    EXPECT_FALSE(roll.ShowCredits());
    EXPECT_EQ(roll.Picture(), nullptr);
    EXPECT_EQ(frame[1000], 0x1234);
    CGump window;
    const ektest::LogWatch watch;
    window.Credits();
    EXPECT_TRUE(watch.contains("CGump::Credits: there is no credits roll to show; the main menu stays.\n"));
}

}  // namespace
