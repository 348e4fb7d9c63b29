/*
 * Turns mouse presses, releases and ticks into calls of a member function of the parent window,
 * with `curFrame` following the press. The handlers share `held` and `repeatCountdown`, and
 * RunAction is the one place that calls the action; its result tells them whether the button may
 * still be touched. Hovering changes only the picture ShownArt picks. A disabled button runs
 * nothing, yet a press on it still raises the parent.
 */
#include "gui/buttongump.h"

#include "app/app.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

constexpr int BUTTON_FRAMES = 2;
constexpr int FRAME_UP = 0;
constexpr int FRAME_DOWN = 1;

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

}  // namespace

// The owner argument is not used: the action goes to pParent, so the button must be linked before
// it can act.
CButtonGump::CButtonGump(int x, int y, CGump*, int theKind, int startFrame, Action theAction, int upArt,
                         int theDownArt, int theShownWhileMinimized)
    : CGump(x, y, nullptr, nullptr, BUTTON_FRAMES, ArtWidth(upArt != 0 ? upArt : theDownArt),
            ArtHeight(upArt != 0 ? upArt : theDownArt)),
      kind(theKind),
      downArt(theDownArt),
      shownWhileMinimized(theShownWhileMinimized),
      action(theAction)
{
    name = NAME;
    gumpArt = upArt;
    rowStride = width;
    curFrame = startFrame;
}

// Left 10 and right 14 cover 5 pixels and give (14 - 10 + 2) / 2 * 2 = 6; right 15 gives 6 as
// well.
CButtonGump::CButtonGump(int left, int top, int right, int bottom, CGump*, int theKind, int startFrame,
                         Action theAction, int theShownWhileMinimized)
    : CGump(left, top, nullptr, nullptr, BUTTON_FRAMES, (right - left + 2) / 2 * 2, bottom - top + 1),
      kind(theKind),
      shownWhileMinimized(theShownWhileMinimized),
      action(theAction)
{
    name = NAME;
    // A value below 1 makes DrawGump skip the button and InThisGump accept the whole rectangle.
    gumpArt = -1;
    rowStride = width;
    curFrame = startFrame;
}

int CButtonGump::ShownArt() const
{
    if (curFrame != FRAME_DOWN && hovered != 0 && disabled == 0 && hoverArt != 0)
        return hoverArt;
    return curFrame == FRAME_DOWN ? downArt : gumpArt;
}

void CButtonGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const RECT rect = ScreenRect();
    const int art = ShownArt();
    if (art <= 0 || !RectsMeet(rect, *clip))
        return;
    if (disabled != 0) {
        drawSkipParam = DISABLED_HUE_INDEX;
        GumpScreen::CopyGump(tp_pixcpy_hue, art, clip, rect.left, rect.top);
    } else {
        GumpScreen::CopyGump(tp_pixcpy, art, clip, rect.left, rect.top);
    }
}

bool CButtonGump::InThisGump(int px, int py)
{
    if (active == 0 || px < 0 || py < 0 || px >= width || py >= height)
        return false;
    if (pixelHit == 0 || gumpArt <= 0)
        return true;
    // Tests the up art even while the down or hover art shows, so the clickable shape stays the
    // same.
    return GetGumpPixelAt(gumpArt, px, py) != 0;
}

bool CButtonGump::RunAction()
{
    CGump* const owner = pParent;
    if (action == nullptr || owner == nullptr)
        return true;
    // Stored before the call, so that one function serving several buttons can read which was
    // pressed.
    if (copyValue != 0)
        owner->buttonValue = value;
    // Must exist before the call: afterwards `this` may be gone, and only this local can tell.
    const GumpWatch self(this);
    (owner->*action)();
    return self.Alive();
}

void CButtonGump::HandleLButtonDown(int, int)
{
    if (pParent != nullptr) {
        pParent->pressCount = 0;
        pParent->MoveToTop(0);
    }
    held = 1;
    if (disabled != 0)
        return;
    if (kind == PUSH) {
        curFrame = FRAME_DOWN;
    } else if (kind == REPEAT) {
        curFrame = FRAME_DOWN;
        if (RunAction())
            repeatCountdown = REPEAT_DELAY;
    }
}

void CButtonGump::HandleLButtonUp(int, int)
{
    // Cleared ahead of the disabled test, so a button disabled during a press does not stay held.
    held = 0;
    MouseManager::SetCapture(nullptr);
    if (disabled != 0)
        return;
    if (kind == PUSH) {
        curFrame = FRAME_UP;
        RunAction();
    } else if (kind == TOGGLE) {
        curFrame = curFrame == FRAME_UP ? FRAME_DOWN : FRAME_UP;
        if (RunAction() && pParent != nullptr)
            pParent->HandleUpdate(this);
    } else if (kind == REPEAT) {
        curFrame = FRAME_UP;
    }
}

void CButtonGump::HandleRButtonDown(int px, int py)
{
    if (pParent != nullptr)
        pParent->HandleRButtonDown(px, py);
}

void CButtonGump::HandleRButtonUp(int px, int py)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px, py);
}

void CButtonGump::HandleMouseMove(int, int)
{
    hovered = 1;
    CApp::SetCursor(0);
}

void CButtonGump::HandleMouseMoveAway()
{
    hovered = 0;
}

void CButtonGump::HandleCapturedMouseMove(int, int) {}

void CButtonGump::MouseUpdate()
{
    if (held == 0 || disabled != 0 || kind != REPEAT)
        return;
    // From 5, five calls count down and the sixth runs the action; the countdown then stays 0, so
    // later calls run it each time.
    if (repeatCountdown > 0)
        --repeatCountdown;
    else
        RunAction();
}
