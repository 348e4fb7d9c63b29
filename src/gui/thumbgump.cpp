/*
 * Moves a thumb between two fixed limits and reports its position to the parent. A press sets
 * dragging and the grabbed point, captured moves use them to shift the thumb, and the release
 * clears dragging and reports one last time. CheckClickLoc plays the same press and move for a
 * click on the track. Reposition and RepositionFromTextGump go the other way, setting the place
 * from the owner's values without calling it back.
 */
#include "gui/thumbgump.h"

#include <algorithm>

#include "app/app.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "render/gumpart.h"

namespace {

constexpr int THUMB_FRAMES = 1;
// A press on the track hands the thumb this point of itself, as if it had been pressed there.
constexpr int TRACK_PRESS = 6;
// How far around the travel a press still counts as on the track.
constexpr int TRACK_SLACK_BEFORE = 1;
constexpr int TRACK_SLACK_AFTER = 12;

}  // namespace

// The far limit leaves room for the art: a horizontal thumb 10 wide at x 10 with end 110 travels
// from 10 to 100. On the other axis both limits are equal, which pins the thumb there.
CThumbGump::CThumbGump(int x, int y, int theVertical, int end, CGump*, int art)
    : CGump(x, y, nullptr, nullptr, THUMB_FRAMES, GumpArtSize(art).width, GumpArtSize(art).height),
      vertical(theVertical),
      travelMinX(x),
      travelMaxX(theVertical != 0 ? x : end - GumpArtSize(art).width),
      travelMinY(y),
      travelMaxY(theVertical != 0 ? end - GumpArtSize(art).height : y)
{
    name = NAME;
    gumpArt = art;
}

int CThumbGump::TravelPosition() const
{
    return vertical != 0 ? y - travelMinY : x - travelMinX;
}

int CThumbGump::TravelLength() const
{
    return vertical != 0 ? travelMaxY - travelMinY : travelMaxX - travelMinX;
}

void CThumbGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const RECT rect = ScreenRect();
    if (!RectsMeet(rect, *clip))
        return;
    const int art = hovered != 0 && hoverArt != 0 ? hoverArt : gumpArt;
    GumpScreen::CopyGump(tp_pixcpy, art, clip, rect.left, rect.top);
}

bool CThumbGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CThumbGump::HandleLButtonDown(int px, int py)
{
    dragging = 1;
    pressX = px;
    pressY = py;
}

void CThumbGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging == 0)
        return;
    // px is relative to the thumb, so px - pressX is the shift still needed: x 50, grabbed at 6,
    // pointer at 16 gives 60. The inner max keeps the upper limit from falling below the lower
    // one, which std::clamp does not allow.
    const int newX = std::clamp(x + px - pressX, travelMinX, std::max(travelMinX, travelMaxX));
    const int newY = std::clamp(y + py - pressY, travelMinY, std::max(travelMinY, travelMaxY));
    MoveGumpRelative(newX - x, newY - y, 1, nullptr, 1);
    if (pParent != nullptr)
        pParent->HandleThumbMove(TravelPosition(), TravelLength(), this);
}

void CThumbGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
    if (pParent != nullptr)
        pParent->HandleThumbRelease(TravelPosition(), TravelLength(), this);
}

void CThumbGump::HandleRButtonDown(int px, int py)
{
    if (pParent != nullptr)
        pParent->HandleRButtonDown(px, py);
}

void CThumbGump::HandleRButtonUp(int px, int py)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px, py);
}

void CThumbGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
    hovered = 1;
}

void CThumbGump::HandleMouseMoveAway()
{
    hovered = 0;
}

void CThumbGump::MouseUpdate() {}

void CThumbGump::Reposition(int pos, int range)
{
    const int divisor = std::max(range, 1);
    // The travel counts both its ends, hence the + 1. For limits 0 and 100 and range 10, pos 5
    // gives 505 / 10 = 50, and pos 10 gives 101, which min cuts to 100.
    if (vertical != 0)
        y = std::min(travelMinY + (travelMaxY - travelMinY + 1) * pos / divisor, travelMaxY);
    else
        x = std::min(travelMinX + (travelMaxX - travelMinX + 1) * pos / divisor, travelMaxX);
}

void CThumbGump::RepositionFromTextGump(int heightsBefore, int topOffset, int allHeights)
{
    // This also keeps the division below from dividing by 0.
    if (allHeights <= 0)
        return;
    y = travelMinY + (heightsBefore + topOffset) * (travelMaxY - travelMinY + 1) / allHeights;
}

bool CThumbGump::CheckClickLoc(int screenX, int screenY)
{
    if (pParent == nullptr)
        return false;
    // The travel limits are in the parent's coordinates, so the parent converts the point.
    int px = screenX, py = screenY;
    pParent->ScreenToGumpCoords(&px, &py);
    if (px < travelMinX - TRACK_SLACK_BEFORE || px > travelMaxX + TRACK_SLACK_AFTER ||
        py < travelMinY - TRACK_SLACK_BEFORE || py > travelMinY + TRACK_SLACK_AFTER)
        return false;
    MouseManager::SetCapture(this);
    // The press must come first, since HandleCapturedMouseMove returns at once while dragging is
    // 0. The move then brings point 6 of the thumb under the pointer: a tx of 36 shifts it by 30,
    // as far as the limits allow.
    HandleLButtonDown(TRACK_PRESS, TRACK_PRESS);
    int tx = screenX, ty = screenY;
    ScreenToGumpCoords(&tx, &ty);
    HandleCapturedMouseMove(tx, ty);
    return true;
}
