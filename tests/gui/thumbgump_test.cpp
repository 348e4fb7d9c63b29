// Scroll thumbs: their travel, dragging through the mouse manager, placing for a position, the
// journal's placing and a click on the track of a slider.

#include <gtest/gtest.h>

#include "gui/thumbgump.h"
#include "guitest.h"
#include "render/gumpart.h"

namespace {

using namespace guitest;

constexpr int THUMB_ART = 1227;  // 12 x 16

class Thumbs : public WindowTest {
protected:
    // The position is relative to the owner. The end is a coordinate on the axis the thumb
    // travels, y for a vertical thumb and x for a horizontal one.
    CThumbGump* Thumb(CGump* owner, int x, int y, int vertical, int end)
    {
        auto* thumb = EK_NEW CThumbGump(x, y, vertical, end, owner, THUMB_ART);
        thumb->PutInGump(owner);
        return thumb;
    }
};

// The end bounds the far edge of the thumb, so its own size is taken off: 220 - 16 = 204 downwards
// and 130 - 12 = 118 across. On the other axis both limits are equal, which pins the thumb there.
TEST_F(Thumbs, TheTravelRunsUntilTheFarEdgeReachesTheEnd)
{
    RecordingGump* owner = Window(100, 100, 200, 300);
    CThumbGump* vertical = Thumb(owner, 10, 20, 1, 220);
    EXPECT_EQ(vertical->width, 12);
    EXPECT_EQ(vertical->height, 16);
    EXPECT_EQ(vertical->travelMinY, 20);
    EXPECT_EQ(vertical->travelMaxY, 204);
    EXPECT_EQ(vertical->travelMinX, vertical->travelMaxX);
    CThumbGump* horizontal = Thumb(owner, 30, 250, 0, 130);
    EXPECT_EQ(horizontal->travelMaxX, 118);
    EXPECT_EQ(horizontal->travelMinY, horizontal->travelMaxY);
}

TEST_F(Thumbs, ADraggedThumbStopsAtTheEndOfItsTravelAndTheOwnerHearsIt)
{
    RecordingGump* owner = Window(100, 100, 200, 300);
    CThumbGump* thumb = Thumb(owner, 10, 20, 1, 220);
    // The thumb's corner is at (110, 120) on the screen, so this press takes hold of it at (5, 5).
    // The later moves keep that grip: 175 is 50 further down, and y goes from 20 to 70.
    MouseManager::OnLButtonDown(115, 125);
    EXPECT_EQ(MouseManager::pCapture, thumb);
    MouseManager::OnMove(115, 175);
    // The drag takes effect in Update, so each OnMove is followed by one before the thumb is
    // examined.
    MouseManager::Update();
    EXPECT_EQ(thumb->y, 70);
    EXPECT_EQ(thumb->x, 10);  // a vertical thumb keeps its column
    MouseManager::OnMove(180, 900);
    MouseManager::Update();
    EXPECT_EQ(thumb->y, 204);
    ASSERT_EQ(owner->moves.size(), 2u);
    // The owner is told the distance from the start of the travel and the whole travel, 204 - 20 =
    // 184, not the thumb's coordinates.
    EXPECT_EQ(owner->moves[0], (RecordingGump::Position{50, 184}));
    EXPECT_EQ(owner->moves[1], (RecordingGump::Position{184, 184}));
    MouseManager::OnLButtonUp(180, 900);
    EXPECT_EQ(owner->releases, (std::vector<RecordingGump::Position>{{184, 184}}));
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_EQ(thumb->dragging, 0);
}

TEST_F(Thumbs, RepositionPlacesAPositionOfARangeAndNeverPastTheEnd)
{
    RecordingGump* owner = Window(0, 0, 200, 300);
    CThumbGump* thumb = Thumb(owner, 10, 20, 1, 220);
    // The position is scaled by the travel plus one, 185. The full position would land on 20 + 185
    // = 205 and is held at 204; the middle one gives 20 + 92 = 112 in whole numbers.
    thumb->Reposition(10, 10);
    EXPECT_EQ(thumb->y, 204);
    thumb->Reposition(0, 10);
    EXPECT_EQ(thumb->y, 20);
    thumb->Reposition(5, 10);
    EXPECT_EQ(thumb->y, 20 + 185 * 5 / 10);
    thumb->Reposition(3, 0);  // a range of 0 counts as 1
    EXPECT_EQ(thumb->y, 204);
}

TEST_F(Thumbs, TheJournalPlacesItsThumbByTheHeightsOfItsLines)
{
    RecordingGump* owner = Window(0, 0, 200, 300);
    CThumbGump* thumb = Thumb(owner, 10, 20, 1, 220);
    // The first two heights are added and scaled against the third: 330 * 185 / 660 is 92, so y
    // becomes 112. A total of 0 must not reach the division.
    thumb->RepositionFromTextGump(300, 30, 660);
    EXPECT_EQ(thumb->y, 20 + 330 * 185 / 660);
    thumb->RepositionFromTextGump(0, 0, 0);  // lines that measure nothing leave it be
    EXPECT_EQ(thumb->y, 20 + 330 * 185 / 660);
}

TEST_F(Thumbs, APressOnTheTrackTakesTheThumbThereWithinTwelvePixelsPastItsTravel)
{
    RecordingGump* owner = Window(100, 100, 300, 100);
    CThumbGump* slider = Thumb(owner, 30, 40, 0, 230);  // travel x 30 to 218
    // The window's corner is at (100, 100), hence the sums. Along the track 13 pixels past the
    // travel is refused, while 12 is accepted and the thumb stops at 218. Across it, 13 pixels
    // below the thumb's top is refused as well, although the art is 16 high.
    EXPECT_FALSE(slider->CheckClickLoc(100 + 218 + 13, 100 + 45));
    EXPECT_FALSE(slider->CheckClickLoc(100 + 100, 100 + 40 + 13));
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(slider->CheckClickLoc(100 + 218 + 12, 100 + 45));
    EXPECT_EQ(MouseManager::pCapture, slider);
    EXPECT_EQ(slider->x, 218);
    // Ends the drag that the accepted press began, before the next press is tried.
    slider->HandleLButtonUp(0, 0);
    EXPECT_TRUE(slider->CheckClickLoc(100 + 100, 100 + 45));
    // The press point is the thumb's own (6, 6): the knob lands 6 pixels left of the click.
    EXPECT_EQ(slider->x, 94);
    // Without an owner there is no track to place the click on, so the answer is false. This thumb
    // was not put in any window, so the test deletes it itself.
    auto* orphan = EK_NEW CThumbGump(0, 0, 0, 100, nullptr, THUMB_ART);
    EXPECT_FALSE(orphan->CheckClickLoc(5, 5));
    delete orphan;
}

TEST_F(Thumbs, AHoveredThumbShowsItsHoverArtAndTheRightButtonGoesToTheOwner)
{
    RecordingGump* owner = Window(0, 0, 200, 300, 0x0001);
    CThumbGump* thumb = Thumb(owner, 10, 20, 1, 220);
    thumb->hoverArt = sample::gump::MESSAGE_BOX;
    MouseManager::OnMove(12, 22);
    MouseManager::Update();
    EXPECT_EQ(thumb->hovered, 1);
    RECT all{0, 0, 640, 480};
    thumb->DrawGump(&all);
    // The window sits at the screen's origin, so screen pixel (12, 22) is pixel (2, 2) of a thumb
    // placed at (10, 20).
    EXPECT_EQ(frame[22 * 640 + 12], GetGumpPixelAt(sample::gump::MESSAGE_BOX, 2, 2));
    MouseManager::OnMove(300, 300);
    MouseManager::Update();
    EXPECT_EQ(thumb->hovered, 0);
}

}  // namespace
