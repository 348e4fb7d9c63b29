// The options scroll bar: its track built from three pieces, its arrows and thumb, track presses
// that repeat as the arrows do, and the reports that reach the options window.

#include <gtest/gtest.h>

#include <vector>

#include "artset.h"
#include "gui/buttongump.h"
#include "gui/optscrollbar.h"
#include "gui/thumbgump.h"
#include "guitest.h"
#include "render/bitmapbuffer.h"

namespace {

using namespace guitest;

// The options window as the scroll bar sees it.
class RecordingOptions : public OptScrollOwner {
public:
    // Places the owner's corner at (100, 50) of the screen and makes it 300 by 300, which is why
    // the tests add 100 and 50 to a point of the bar before giving it to the mouse manager.
    RecordingOptions() : OptScrollOwner(100, 50, nullptr, nullptr, 0, 300, 300) {}
    bool InThisGump(int x, int y) override { return x >= 0 && y >= 0 && x < width && y < height; }
    void HandleScrollButton(int value, OptScrollBar*) override { buttons.push_back(value); }
    void HandleScrollBarMove(int pos, int range, OptScrollBar*) override { moves.push_back({pos, range}); }
    std::vector<int> buttons;
    std::vector<std::pair<int, int>> moves;
};

// Track pieces 15 high at the ends; the middle piece 12 high, or 10 in the second set.
PieceSizes ScrollPieces(int middleHeight)
{
    // Each entry is an art number with its width and height. The pressed arrows have the size of
    // the released ones. The heights 12, 13 and 10 of the up arrow, down arrow and thumb set the
    // thumb's travel limits that the tests check.
    return {{OptScrollBar::UP_ART, {14, 12}},           {OptScrollBar::UP_PRESSED_ART, {14, 12}},
            {OptScrollBar::DOWN_ART, {14, 13}},         {OptScrollBar::DOWN_PRESSED_ART, {14, 13}},
            {OptScrollBar::THUMB_ART, {14, 10}},        {OptScrollBar::TRACK_TOP_ART, {16, 15}},
            {OptScrollBar::TRACK_MIDDLE_ART, {16, middleHeight}}, {OptScrollBar::TRACK_BOTTOM_ART, {16, 15}}};
}

const ArtSet& TwelveSet()
{
    // Built at the first call and kept until the program ends, so the path handed to the fixture
    // stays good for each test that uses it.
    static const ArtSet set(ScrollPieces(12));
    return set;
}

const ArtSet& TenSet()
{
    static const ArtSet set(ScrollPieces(10));
    return set;
}

// Puts a recording owner in the top-level list and a bar inside it. The art path goes to the base
// class first, because the gumps made in the constructor body need the art.
class OptionsBar : public WindowTest {
protected:
    explicit OptionsBar(const std::string& set = TwelveSet().path()) : WindowTest(set)
    {
        owner = EK_NEW RecordingOptions;
        owner->PutInGump(nullptr);
        // No PutInGump follows for the bar: the first test checks that its parent is already the
        // owner.
        bar = EK_NEW OptScrollBar(owner);
    }

    // Rows lie bar->width pixels apart, so x must be below the current width. A new bar is one
    // pixel wide; call SetDimensions before reading column 3.
    std::uint16_t TrackAt(int x, int y) const { return BitmapPixels(bar->CurrentFrame())[y * bar->width + x]; }

    // The piece and the row of it that each row of the track shows.
    void ExpectTrackRows(int height, int middleHeight)
    {
        for (int y = 0; y < height; ++y) {
            // Copies of the middle piece are counted from row 15, so row 183 gives (183 - 15) % 12
            // = 0, the first row of a new copy. For rows above 15 the remainder is meaningless and
            // the next branch replaces it.
            int art = OptScrollBar::TRACK_MIDDLE_ART, row = (y - 15) % middleHeight;
            if (y < 15) {
                art = OptScrollBar::TRACK_TOP_ART;
                row = y;
            } else if (y >= height - 15) {
                art = OptScrollBar::TRACK_BOTTOM_ART;
                row = y - (height - 15);
            }
            ASSERT_EQ(TrackAt(3, y), PiecePixel(art, 3, row)) << "row " << y;
        }
    }

    // Presses at a screen point, runs the given number of mouse ticks, releases, and returns what
    // the owner was told. The result is a copy, so a later call that clears the list does not
    // change it. With no ticks, only what the press and release cause is seen before the closing
    // ticks.
    std::vector<int> Hold(int x, int y, int ticks)
    {
        owner->buttons.clear();
        MouseManager::OnMove(x, y);
        MouseManager::OnLButtonDown(x, y);
        for (int i = 0; i < ticks; ++i)
            MouseManager::Update();
        MouseManager::OnLButtonUp(x, y);
        // Three more ticks after the release: a repeat that failed to stop would add its values to
        // the result.
        for (int i = 0; i < 3; ++i)
            MouseManager::Update();
        return owner->buttons;
    }

    RecordingOptions* owner;
    OptScrollBar* bar;
};

class OptionsBarTen : public OptionsBar {
protected:
    // Same tests' setup with only the middle piece's height changed, from 12 to 10.
    OptionsBarTen() : OptionsBar(TenSet().path()) {}
};

TEST_F(OptionsBar, ANewBarIsOnePixelWithItsArrowsAndThumbInsideTheOwner)
{
    EXPECT_EQ(bar->pParent, owner);
    EXPECT_EQ(bar->width, 1);
    EXPECT_EQ(bar->height, 1);
    EXPECT_EQ(bar->upButton->kind, CButtonGump::REPEAT);
    // The value is what reaches HandleScrollButton: 1 asks for a scroll down, while a track press
    // above the thumb reports 0.
    EXPECT_EQ(bar->downButton->value, 1);
    EXPECT_EQ(bar->thumb->gumpArt, OptScrollBar::THUMB_ART);
}

TEST_F(OptionsBar, TheMiddlePieceRepeatsFromTheTopPieceAndItsLastCopyIsCutAtTheBottomPiece)
{
    bar->SetDimensions(270, 20, 200);
    EXPECT_EQ(bar->x, 270);
    EXPECT_EQ(bar->y, 20);
    EXPECT_EQ(bar->width, 16);
    EXPECT_EQ(bar->height, 200);
    // 15 copies from row 15, the last at row 183 cut to its first two rows.
    ExpectTrackRows(200, 12);
    // The down arrow is 13 high and stands on the bottom edge, so it starts at row 187.
    EXPECT_EQ(bar->downButton->y, 200 - 13);
    EXPECT_EQ(bar->upButton->y, 0);
    // The thumb moves between the arrows: its top goes from 12, just under the up arrow, to 177,
    // where its 10 rows end against the down arrow.
    EXPECT_EQ(bar->thumb->travelMinY, 12);
    EXPECT_EQ(bar->thumb->travelMaxY, 200 - 13 - 10);
}

// The space between the end pieces is 200 - 15 - 15 = 170 rows, exactly 17 copies of 10. The last
// copy fills rows 175 to 184, so nothing is cut.
TEST_F(OptionsBarTen, AMiddlePieceThatFitsEndsExactlyOnTheBottomPiece)
{
    bar->SetDimensions(0, 0, 200);
    ExpectTrackRows(200, 10);
}

TEST_F(OptionsBar, ATrackPressBelowTheThumbScrollsDownAtOnceAndRepeatsLikeTheDownArrow)
{
    bar->SetDimensions(0, 0, 200);
    const int ticks = 2 * CButtonGump::REPEAT_DELAY;
    const std::vector<int> byArrow = Hold(100 + 3, 50 + 195, ticks);
    // At least two reports are needed, or the comparison with the track press below would say
    // nothing about repeating.
    ASSERT_GE(byArrow.size(), 2u);
    EXPECT_EQ(byArrow, std::vector<int>(byArrow.size(), 1));
    EXPECT_EQ(Hold(100 + 1, 50 + 100, 0), std::vector<int>{1});
    EXPECT_EQ(Hold(100 + 1, 50 + 100, ticks), byArrow);
    EXPECT_EQ(bar->trackHeld, 0);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // Position 5 of 5 sends the thumb to the bottom of its travel, row 177, so the same point at
    // row 100 now lies above it and the press asks for a scroll up.
    bar->SetScrollbarPos(5, 5);
    EXPECT_EQ(Hold(100 + 1, 50 + 100, 0), std::vector<int>{0});
}

TEST_F(OptionsBar, ARangeOfZeroPutsTheThumbAtTheBottomOfItsTravel)
{
    bar->SetDimensions(0, 0, 200);
    // A range of zero cannot be divided by, whatever the position; the thumb goes to row 177.
    // Position 0 of 10 then shows that an ordinary range still starts at row 12.
    bar->SetScrollbarPos(5, 0);
    EXPECT_EQ(bar->thumb->y, bar->thumb->travelMaxY);
    bar->SetScrollbarPos(0, 10);
    EXPECT_EQ(bar->thumb->y, 12);
}

TEST_F(OptionsBar, AReleaseWithNoTrackPressOnlyLetsTheCaptureGo)
{
    bar->SetDimensions(0, 0, 200);
    // The capture is set by hand, without a press, so the release finds no track hold to end. It
    // must free the mouse and report nothing.
    MouseManager::SetCapture(bar);
    bar->HandleLButtonUp(1, 100);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(owner->buttons.empty());
}

TEST_F(OptionsBar, DraggingTheThumbReportsToTheOptionsWindow)
{
    bar->SetDimensions(0, 0, 200);
    // Row 14 is two rows below the top of the thumb, which rests at row 12 and is 10 high, so the
    // press takes the thumb and not the track.
    MouseManager::OnMove(100 + 3, 50 + 14);
    MouseManager::OnLButtonDown(100 + 3, 50 + 14);
    ASSERT_EQ(MouseManager::pCapture, bar->thumb);
    MouseManager::OnMove(100 + 3, 50 + 64);
    MouseManager::Update();
    // The pointer went down 50 rows, from 14 to 64, so the position is 50. The range is the whole
    // travel, 177 - 12 = 165.
    EXPECT_EQ(owner->moves.back(), (std::pair<int, int>{50, 200 - 13 - 10 - 12}));
}

}  // namespace
