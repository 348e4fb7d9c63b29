/*
 * Builds and runs a modal question box. The constructor paints the background art and the wrapped
 * question once into frame 0 and hangs two buttons on the box as children, so drawing only copies
 * that picture and then lets the children draw over it. The constructor claims
 * CGumpManager::modalGump and the destructor gives it up. A drag runs from button press through
 * captured moves to release, sharing the dragging flag and the press point.
 */
#include "gui/yesnogump.h"

#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

constexpr int YES_NO_FRAMES = 1;

CButtonGump* AddButton(CGump* box, int x, CButtonGump::Action action, int up, int down, int hover)
{
    auto* button = EK_NEW CButtonGump(x, CYesNoGump::BUTTON_Y, box, CButtonGump::PUSH, 0, action, up, down, 0);
    button->PutInGump(box);
    button->hoverArt = hover;
    return button;
}

}  // namespace

CYesNoGump::CYesNoGump(const char* question, CButtonGump::Action yes, CButtonGump::Action no, CGump* theTarget)
    : CGump(0, 0, nullptr, nullptr, YES_NO_FRAMES, GumpArtSize(ART).width, GumpArtSize(ART).height), target(theTarget)
{
    CGumpManager::modalGump = this;
    name = NAME;
    gumpArt = ART;
    const int frame_width = width;
    EK_ASSERT(frame_width);
    // The halves are taken separately: an 800 wide screen and a 183 wide box give 400 - 91 = 309.
    x = normalX = minX = screenWidth / 2 - width / 2;
    y = normalY = minY = screenHeight / 2 - height / 2;
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* frame = frames[0].pBMP;
    CopyGumpToBuf(tp_pixcpy, ART, 0, 0, BitmapPixels(frame), width, height);
    // Wrap width and clip must agree: 33 + 115 = 148 is the clip's right edge, and its bottom at
    // 63 stays above the buttons at 75.
    FontManager::DrawStringBufWrap(QUESTION_X, QUESTION_Y, QUESTION_FONT, QUESTION_HUE, question, QUESTION_WIDTH,
                                   BitmapPixels(frame), width, &QUESTION_CLIP, 0, 0);
    AddButton(this, YES_X, yes, YES_UP, YES_DOWN, YES_HOVER);
    AddButton(this, NO_X, no, NO_UP, NO_DOWN, NO_HOVER);
}

CYesNoGump::~CYesNoGump()
{
    // Another box may have become modal in the meantime, and its claim must survive this one's
    // end.
    if (CGumpManager::modalGump == this)
        CGumpManager::modalGump = nullptr;
}

bool CYesNoGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CYesNoGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const RECT rect = ScreenRect();
    const std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr || !RectsMeet(rect, *clip))
        return;
    RECT shown;
    GetRectIntersection(&rect, clip, &shown);
    GumpScreen::CopyPixels(tp_pixcpy, frame + BITMAP_HEADER_WORDS, BitmapWidth(frame), width, height, &shown,
                           rect.left, rect.top);
    // The children get the rectangle already cut to the box, not the caller's clip.
    for (CGump* child = pLastChild; child != nullptr; child = child->pPrev)
        child->DrawGump(&shown);
}

void CYesNoGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    dragging = 1;
    pressX = px;
    pressY = py;
}

void CYesNoGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CYesNoGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
}

void CYesNoGump::HandleRButtonUp(int, int)
{
    // A right click only gives up the capture; the question still waits for one of its buttons.
    MouseManager::SetCapture(nullptr);
}
