/*
 * Draws and steers a window that has two pictures: a tall frame stretched to its height and a
 * small one for its minimized form. AllocateFrames has to come before DrawFrame, which does
 * nothing while frame 0 is null. MakeFrameChildren places the thumb and the bottom button from the
 * current height, and after a resize MoveChildrenForSize shifts them by the change. The minimized
 * flag decides which picture's size counts in drawing and in hit tests.
 */
#include "ingame/scrollframegump.h"

#include <algorithm>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/resizegump.h"
#include "gui/thumbgump.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int FRAMES = 2;
constexpr int MIDDLE_PIECES = 2;
constexpr int DRAG_THRESHOLD = 5;
constexpr int THUMB_X = 256;
constexpr int THUMB_Y = 72;
constexpr int THUMB_END_GAP = 56;
constexpr int BUTTONS_X = 137;
constexpr int RESIZE_GAP = 3;
constexpr int TEXT_LEFT = 38;
constexpr int TEXT_TOP = 68;
constexpr int TEXT_RIGHT_GAP = 49;
constexpr int TEXT_BOTTOM_GAP = 78;
constexpr int TRACK_LEFT_GAP = 48;
constexpr int TRACK_RIGHT_GAP = 25;
// A resized window ends at least this far above the screen's bottom.
constexpr int SCREEN_BOTTOM_GAP = 20;

}  // namespace

CScrollFrameGump::CScrollFrameGump(int theX, int theY, int theWidth, int theHeight, int theMinimizedArt)
    : CGump(theX, theY, nullptr, nullptr, FRAMES, theWidth, theHeight), minimizedArt(theMinimizedArt)
{
    gumpArt = FRAME_ART;
    GetGumpDimensions(minimizedArt, &minWidth, &minHeight);
}

int CScrollFrameGump::RoundUpTo8(int value)
{
    // Adding 7 and clearing the low three bits rounds up: 201 becomes 208, while 208 stays 208.
    return (value + 7) & ~7;
}

void CScrollFrameGump::ComputeTextRect()
{
    textRect.left = TEXT_LEFT;
    textRect.top = TEXT_TOP;
    // An odd width loses one more pixel, so widths 300 and 301 both give a right edge of 251.
    textRect.right = width - TEXT_RIGHT_GAP - (width % 2);
    textRect.bottom = height - TEXT_BOTTOM_GAP;
}

bool CScrollFrameGump::OnScrollTrack(int px, int py) const
{
    // Both ends count as track: at width 300 it covers columns 252 to 275, just right of the text
    // area.
    return px >= width - TRACK_LEFT_GAP && px <= width - TRACK_RIGHT_GAP && py >= textRect.top && py <= textRect.bottom;
}

int CScrollFrameGump::MinimizeArtHeight()
{
    return GumpArtSize(MINIMIZE_ART).height;
}

int CScrollFrameGump::ResizeArtHeight()
{
    return GumpArtSize(RESIZE_ART).height;
}

void CScrollFrameGump::AllocateFrames(const char* tag)
{
    // Old buffers are released under the tag of this call, so a window has to pass the same tag
    // each time.
    for (int i = 0; i < numFrames; ++i)
        if (frames[i].pBMP != nullptr) {
            ReleaseBitmapBuffer(frames[i].pBMP, tag);
            frames[i].pBMP = nullptr;
        }
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, tag);
    frameUntouched = true;
    // Minimized art without a size leaves frame 1 null.
    if (minWidth > 0 && minHeight > 0) {
        frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, tag);
        CopyGumpToBuf(tp_pixcpy, minimizedArt, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
    }
}

void CScrollFrameGump::DrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    if (!frameUntouched)
        ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    frameUntouched = false;
    DrawVertResized(FRAME_ART, MIDDLE_PIECES, frame, MinimizeArtHeight() - 1, ResizeArtHeight());
}

void CScrollFrameGump::MakeFrameChildren()
{
    const int resizeHeight = ResizeArtHeight();
    // The thumb's travel ends 56 pixels above the resize art's height: a window 300 high with
    // resize art 10 high gives 234.
    thumb = EK_NEW CThumbGump(THUMB_X, THUMB_Y, 1, height - resizeHeight - THUMB_END_GAP, this, THUMB_ART);
    thumb->PutInGump(this);
    (EK_NEW CButtonGump(BUTTONS_X, 0, this, CButtonGump::PUSH, 0, &CGump::MinimizeParentGump, MINIMIZE_ART,
                        MINIMIZE_ART, 1))
        ->PutInGump(this);
    auto* resize = EK_NEW CButtonGump(BUTTONS_X, height - resizeHeight - RESIZE_GAP, this, CButtonGump::PUSH, 0,
                                      &CGump::ResizeJournal, RESIZE_ART, RESIZE_ART, 0);
    resize->hoverArt = RESIZE_HOVER_ART;
    resize->PutInGump(this);
}

void CScrollFrameGump::MoveChildrenForSize(int oldWidth, int oldHeight)
{
    // The width and height members must already hold the new size here; the arguments carry the
    // old one.
    const int dx = width - oldWidth, dy = height - oldHeight;
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        // The thumb is handled apart because its top position stays: only its column and the lower
        // end of its travel move.
        if (child == thumb) {
            thumb->x += dx;
            thumb->travelMinX += dx;
            thumb->travelMaxX += dx;
            thumb->travelMaxY += dy;
            continue;
        }
        // The old middle decides, so a child is judged by where it stood before the resize: in a
        // window 300 wide, one at x 137 stays and one at x 151 moves.
        if (child->x > oldWidth / 2)
            child->x += dx;
        if (child->y > oldHeight / 2)
            child->y += dy;
    }
}

bool CScrollFrameGump::InFrameRect(int px, int py) const
{
    const int w = minimized != 0 ? minWidth : width;
    const int h = minimized != 0 ? minHeight : height;
    return px >= 0 && py >= 0 && px < w && py < h;
}

void CScrollFrameGump::DrawGump(RECT* clip)
{
    SelectFrameOfForm();
    if (minimized == 0) {
        CGump::DrawGump(clip);
        return;
    }
    // Minimized: the small picture alone, without the children.
    CGump* const children = pChild;
    // The base class draws from these members, so they are swapped for the call and all put back
    // afterwards; otherwise the window would lose its children and its full size.
    pChild = nullptr;
    const int fullWidth = width, fullHeight = height, fullStride = rowStride;
    width = rowStride = minWidth;
    height = minHeight;
    CGump::DrawGump(clip);
    width = fullWidth;
    height = fullHeight;
    rowStride = fullStride;
    pChild = children;
}

void CScrollFrameGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressX = px;
    pressY = py;
    pressed = 1;
    // Starting at 1 makes the first MouseUpdate after the press reach 2 and act at once, then
    // every second one.
    pressCounter = 1;
    clicks.Press();
}

void CScrollFrameGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    // The press point is not updated during a drag: the coordinates are relative to the window,
    // which follows the pointer.
    clicks.MovedFar(px - pressX, py - pressY, DRAG_THRESHOLD);
    MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CScrollFrameGump::MouseUpdate()
{
    if (pressed != 0 && ++pressCounter % 2 == 0)
        HandleSingleLeftClick(pressX, pressY);
    clicks.Expired();
}

void CScrollFrameGump::HandleSingleLeftClick(int, int) {}

void CScrollFrameGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        MaximizeParentGump();
    MouseManager::SetCapture(nullptr);
}

void CScrollFrameGump::HandleRButtonUp(int, int)
{
    // The capture is given up before the deletion, and no member may be touched after it.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CScrollFrameGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

// The resize button of the journal, the tips window and the profile: the height changes, the
// width stays.
void CGump::ResizeJournal()
{
    int sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    // Least and greatest width are both the current width, which fixes it; with a screen 600 high
    // and the window at y 100, the height may reach 480.
    auto* handle = EK_NEW CResizeGump(sx, sy, width, height, width, CScrollFrameGump::MIN_RESIZED_HEIGHT, width,
                                      screenHeight - y - SCREEN_BOTTOM_GAP, this, 0);
    handle->PutInGump(nullptr);
}
