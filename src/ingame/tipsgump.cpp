/*
 * Draws and scrolls a window of fixed-size text lines around one piece of scroll state, topLine.
 * Track presses and thumb moves change it and redraw the text from it, while PlaceThumb carries it
 * back to the thumb. Construction and resizing share an order that must be kept: allocate the
 * frames, compute the text rectangle, place the thumb, then draw. The tip buttons call methods of
 * CGump, which find out whether the window is a tips window before they act on it.
 */
#include "ingame/tipsgump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/config.h"
#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "gui/togglecontrol.h"
#include "net/sendpacket.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

constexpr int TIP_MINIMIZED_ART = 2507;
constexpr int NOTICE_MINIMIZED_ART = 2515;
constexpr int TIP_HEADING_ART = 2506;
constexpr int NOTICE_HEADING_ART = 2514;
constexpr int RULE_ART = 2091;
constexpr int UP_ART = 2084;
constexpr int DOWN_ART = 2085;
constexpr int PREVIOUS_ART = 2508;
constexpr int NEXT_ART = 2509;
constexpr int BOX_OFF_ART = 2510;
constexpr int BOX_ON_ART = 2511;
constexpr int LABEL_FONT = 9;
constexpr int LABEL_HUE = 648;
constexpr int TEXT_HUE = 0;
constexpr int WRAP_INDENT = 2;
constexpr int TRACK_CLICK_LIFT = 8;
constexpr int TRACK_STEP_LINES = 10;
constexpr std::uint8_t PREVIOUS_TIP = 0;
constexpr std::uint8_t NEXT_TIP = 1;

}  // namespace

// The count is clamped before anything uses it, so 130 becomes 100 and -1 becomes 0, and later
// loops stay within the lines array. The caller's array must hold at least the clamped number of
// lines.
CTipsGump::CTipsGump(int, int, int count, const char (*theLines)[LINE_BYTES], bool theIsTip)
    : CScrollFrameGump(theIsTip ? TIP_X : NOTICE_X, theIsTip ? TIP_Y : NOTICE_Y,
                       RoundUpTo8(GumpArtSize(FRAME_ART).width), START_HEIGHT,
                       theIsTip ? TIP_MINIMIZED_ART : NOTICE_MINIMIZED_ART),
      isTip(theIsTip),
      lineCount(std::clamp(count, 0, MAX_LINES))
{
    // AsTips recognises the window by this name; without it the previous and next buttons would do
    // nothing.
    name = NAME;
    // Both kinds shrink to the tip's minimized size.
    GetGumpDimensions(TIP_MINIMIZED_ART, &minWidth, &minHeight);
    for (int i = 0; i < lineCount; ++i) {
        std::memcpy(lines[i], theLines[i], LINE_BYTES);
        // A source line that fills all 80 bytes without a terminator loses its last byte, so
        // drawing always finds an end.
        lines[i][LINE_BYTES - 1] = '\0';
    }
    AllocateFrames(FRAME_TAG);
    ComputeTextRect();
    MakeChildren();
    PlaceThumb();
    RedrawFrame();
}

CTipsGump::~CTipsGump()
{
    // A notice has no box and leaves the setting as it is.
    if (!isTip || dontShow == nullptr)
        return;
    glb_fShowTips = !dontShow->state;
    saveConfigDirective(CFG_SHOW_TIPS, glb_fShowTips ? "yes" : "no");
}

// The lower controls are placed from the bottom edge: at height 300 the down arrow lies at 248
// less the resize art's height. A resize moves these children instead of making them again.
void CTipsGump::MakeChildren()
{
    MakeFrameChildren();
    const int resizeHeight = ResizeArtHeight();
    (EK_NEW CButtonGump(249, 56, this, CButtonGump::REPEAT, 0, &CGump::ScrollTipsUp, UP_ART, UP_ART, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(249, height - resizeHeight - 52, this, CButtonGump::REPEAT, 0, &CGump::ScrollTipsDown,
                        DOWN_ART, DOWN_ART, 0))
        ->PutInGump(this);
    if (!isTip)
        return;
    (EK_NEW CButtonGump(251, height - resizeHeight - 24, this, CButtonGump::REPEAT, 0, &CGump::NextTip, NEXT_ART,
                        NEXT_ART, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(35, height - resizeHeight - 24, this, CButtonGump::REPEAT, 0, &CGump::PrevTip,
                        PREVIOUS_ART, PREVIOUS_ART, 0))
        ->PutInGump(this);
    // The box shows the opposite of the setting, so it starts ticked when tips are off; the
    // destructor inverts it back.
    dontShow = EK_NEW CToggleControl(96, height - resizeHeight - 27, this, BOX_OFF_ART, BOX_ON_ART, LABEL_FONT,
                                     LABEL_HUE, DONT_SHOW_LABEL, !glb_fShowTips, BOX_OFF_ART, BOX_ON_ART);
    dontShow->PutInGump(this);
}

void CTipsGump::PlaceThumb()
{
    if (thumb != nullptr)
        thumb->Reposition(topLine, lineCount);
}

void CTipsGump::RedrawFrame()
{
    if (frames[0].pBMP == nullptr)
        return;
    DrawFrame();
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const int minimizeHeight = MinimizeArtHeight();
    if (isTip)
        CopyGumpToBuf(tp_pixcpy, TIP_HEADING_ART, 127, minimizeHeight + 9, pixels, rowStride, height);
    else
        CopyGumpToBuf(tp_pixcpy, NOTICE_HEADING_ART, 112, minimizeHeight + 11, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy, RULE_ART, 30, minimizeHeight + 34, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy, RULE_ART, 31, height - ResizeArtHeight() - 48, pixels, rowStride, height);
    // The right edge is inclusive, hence the 1: edges 30 and 229 give a width of 200.
    const int wrapWidth = textRect.right - textRect.left + 1;
    // Lines start 14 pixels apart, and one that starts on the last row of the text area is still
    // drawn, with textRect as its clip.
    for (int line = topLine, lineY = textRect.top; line < lineCount && lineY <= textRect.bottom;
         ++line, lineY += LINE_STEP)
        FontManager::DrawStringBufWrap(textRect.left, lineY, FONT, TEXT_HUE, lines[line], wrapWidth, pixels,
                                       rowStride, &textRect, WRAP_INDENT, 0);
}

bool CTipsGump::InThisGump(int px, int py)
{
    return InFrameRect(px, py);
}

void CTipsGump::HandleSingleLeftClick(int px, int py)
{
    // Without lines, the downward step below would set topLine to -1.
    if (!OnScrollTrack(px, py) || lineCount == 0 || thumb == nullptr)
        return;
    const int target = py - TRACK_CLICK_LIFT;
    const bool upwards = thumb->y > target;
    topLine = upwards ? std::max(topLine - TRACK_STEP_LINES, 0) : std::min(topLine + TRACK_STEP_LINES, lineCount - 1);
    PlaceThumb();
    // A step of ten lines may carry the thumb beyond the press. It is then put at the press and
    // topLine is worked out from its place, so that a held press settles there instead of jumping
    // back and forth. HandleThumbMove redraws, hence the return.
    const bool passed = upwards ? thumb->y < target : thumb->y > target;
    if (passed) {
        thumb->y = std::max(target, thumb->travelMinY);
        HandleThumbMove(thumb->TravelPosition(), thumb->TravelLength(), thumb);
        return;
    }
    RedrawFrame();
}

void CTipsGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    if (pos < 2 || lineCount == 0)
        topLine = 0;
    else if (pos >= range)
        topLine = lineCount - 1;
    else
        topLine = std::min(pos * lineCount / range, lineCount - 1);
    RedrawFrame();
}

void CTipsGump::HandleResize(int newWidth, int newHeight, int)
{
    // The old size is saved before it is overwritten, because MoveChildrenForSize needs it to
    // shift the children.
    const int oldWidth = width, oldHeight = height;
    width = rowStride = RoundUpTo8(newWidth);
    height = newHeight;
    MoveChildrenForSize(oldWidth, oldHeight);
    AllocateFrames(FRAME_TAG);
    ComputeTextRect();
    PlaceThumb();
    RedrawFrame();
}

void CTipsGump::RequestTip(std::uint8_t flag)
{
    SendPacketOf<PDSTRUCT_REQ_TIP>(static_cast<std::uint16_t>(glb_LastTip), flag);
    // The mouse capture is given up before the window goes. Nothing may touch the window after the
    // delete, whose destructor also stores the box's setting.
    MouseManager::SetCapture(nullptr);
    delete this;
}

namespace {

CTipsGump* AsTips(CGump* window)
{
    return window != nullptr && std::strcmp(window->name, CTipsGump::NAME) == 0 ? static_cast<CTipsGump*>(window)
                                                                                 : nullptr;
}

}  // namespace

// May delete the window it is called on, so a caller must not use that window afterwards.
void CGump::PrevTip()
{
    if (CTipsGump* tips = AsTips(this))
        tips->RequestTip(PREVIOUS_TIP);
}

void CGump::NextTip()
{
    if (CTipsGump* tips = AsTips(this))
        tips->RequestTip(NEXT_TIP);
}

// The tips window's arrows are shown and repeat, but scroll nothing: the track and the thumb do.
void CGump::ScrollTipsUp() {}

void CGump::ScrollTipsDown() {}
