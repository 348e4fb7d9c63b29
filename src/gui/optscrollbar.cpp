/*
 * Joins a drawn track, two arrows and a thumb into one control that passes their events to its
 * owner. The constructor builds the children at a placeholder size, and SetDimensions then gives
 * the bar its real one. A press on the bare track is lent to one arrow: the press, the updates
 * while it is held and the release go to that same arrow, the points converted to its coordinates.
 */
#include "gui/optscrollbar.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

constexpr int BAR_FRAMES = 1;
constexpr int VALUE_UP = 0;
constexpr int VALUE_DOWN = 1;

CButtonGump* AddArrow(OptScrollBar* bar, int up, int down, int value)
{
    auto* arrow = EK_NEW CButtonGump(0, 0, bar, CButtonGump::REPEAT, 0, &CGump::GenericButtonFunc, up, down, 0);
    arrow->PutInGump(bar);
    arrow->value = value;
    arrow->copyValue = 1;
    return arrow;
}

}  // namespace

OptScrollBar::OptScrollBar(OptScrollOwner* theOwner)
    : CGump(0, 0, nullptr, nullptr, BAR_FRAMES, 1, 1), owner(theOwner)
{
    rowStride = width;
    AllocateFrameBitmaps(FRAME_TAG);
    upButton = AddArrow(this, UP_ART, UP_PRESSED_ART, VALUE_UP);
    downButton = AddArrow(this, DOWN_ART, DOWN_PRESSED_ART, VALUE_DOWN);
    // A placeholder without travel; it gives SetDimensions a thumb to delete and SetScrollbarPos
    // one to move.
    NewThumb(0, 0);
    PutInGump(owner);
}

void OptScrollBar::NewThumb(int top, int end)
{
    thumb = EK_NEW CThumbGump(0, top, 1, end, this, THUMB_ART);
    thumb->PutInGump(this);
}

void OptScrollBar::SetDimensions(int newX, int newY, int newHeight)
{
    x = newX;
    y = newY;
    width = GumpArtSize(TRACK_TOP_ART).width;
    height = newHeight;
    rowStride = width;
    AllocateFrameBitmaps(FRAME_TAG);
    DrawTrack(CurrentFrame());
    downButton->y = height - downButton->height;
    // The travel limits are handed over at construction, so a new size takes a new thumb: a bar
    // 200 high with arrows 20 high passes 20 and 180. The new thumb starts at the top, so the
    // position has to be set again.
    delete thumb;
    NewThumb(upButton->height, height - downButton->height);
}

// The top piece, the middle piece repeated down to the bottom piece (the last copy cut at it), and
// the bottom piece.
void OptScrollBar::DrawTrack(std::uint16_t* frame)
{
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    const int bottom = h - GumpArtSize(TRACK_BOTTOM_ART).height;
    const int step = GumpArtSize(TRACK_MIDDLE_ART).height;
    CopyGumpToBuf(pixcpy, TRACK_TOP_ART, 0, 0, pixels, w, h);
    const RECT middle{0, 0, w, bottom};
    // With a top piece of 20, a step of 30 and the bottom piece at 100, whole copies go to 20 and
    // 50 and a cut one to 80. A step of 0 would never advance, hence the test.
    for (int at = GumpArtSize(TRACK_TOP_ART).height; step > 0 && at < bottom; at += step) {
        if (at + step > bottom)
            CopyGumpToBufClip(pixcpy, TRACK_MIDDLE_ART, &middle, 0, at, pixels, w, h);
        else
            CopyGumpToBuf(pixcpy, TRACK_MIDDLE_ART, 0, at, pixels, w, h);
    }
    CopyGumpToBuf(pixcpy, TRACK_BOTTOM_ART, 0, bottom, pixels, w, h);
}

void OptScrollBar::SetScrollbarPos(int pos, int range)
{
    thumb->Reposition(pos, range != 0 ? range : 1);
}

void OptScrollBar::ToArrow(CButtonGump* arrow, int& px, int& py)
{
    GumpToScreenCoords(&px, &py);
    arrow->ScreenToGumpCoords(&px, &py);
}

void OptScrollBar::HandleLButtonDown(int px, int py)
{
    // The thumb's top row counts as below: with the thumb at 60, a press at 59 takes the up arrow,
    // one at 60 the down arrow.
    CButtonGump* const arrow = thumb->y > py ? upButton : downButton;
    trackButton = arrow;
    trackHeld = 1;
    ToArrow(arrow, px, py);
    arrow->HandleLButtonDown(px, py);
}

void OptScrollBar::MouseUpdate()
{
    if (trackHeld != 0 && trackButton != nullptr)
        trackButton->MouseUpdate();
}

void OptScrollBar::HandleLButtonUp(int px, int py)
{
    trackHeld = 0;
    MouseManager::SetCapture(nullptr);
    if (trackButton == nullptr)
        return;
    ToArrow(trackButton, px, py);
    trackButton->HandleLButtonUp(px, py);
}

void OptScrollBar::HandleButtonPress(int value)
{
    owner->HandleScrollButton(value, this);
}

void OptScrollBar::HandleThumbMove(int pos, int range, CThumbGump*)
{
    owner->HandleScrollBarMove(pos, range, this);
}
