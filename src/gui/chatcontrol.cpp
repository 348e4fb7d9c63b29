/*
 * Gives chat-style controls their bitmap, their tiling and their default event routes. Mouse
 * events climb from child to parent, the point converted at each step, until a class overrides the
 * handler. Text selections climb too, but only through chat controls, while the other control
 * messages end here unless overridden. SetSize must come before drawing, because it replaces the
 * frame that CurrentFrame returns.
 */
#include "gui/chatcontrol.h"

#include <algorithm>

#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int CONTROL_FRAMES = 1;

// Tiles `art` from (x, y) along one axis over `length` pixels of a bitmap, opaque copies one row
// (or, `vertical`, one column) of copies high (wide), cut by the run's end and the bitmap.
void TileArt(std::uint16_t* bitmap, int art, int x, int y, int length, bool vertical)
{
    if (bitmap == nullptr)
        return;
    const int w = BitmapWidth(bitmap), h = BitmapHeight(bitmap);
    // Only the run's axis is limited by `length`: a row from x 10 over 50 pixels is clipped at 60,
    // while its height may reach the bitmap's bottom.
    const RECT clip = vertical ? RECT{x, y, w, y + length} : RECT{x, y, x + length, h};
    DecodedGumpImage::Fetch(art)->TileRunToBufClip(false, vertical, &clip, x, y, vertical ? y + length : x + length,
                                                   BitmapPixels(bitmap), w, h);
}

}  // namespace

ChatControl::ChatControl() : CGump(0, 0, nullptr, nullptr, CONTROL_FRAMES, 1, 1)
{
    SetSize(1, 1, FRAME_TAG);
}

ChatControl::ChatControl(int x, int y, int width, int height, int frames)
    : CGump(x, y, nullptr, nullptr, frames, width, height)
{
}

void ChatControl::SetSize(int newWidth, int newHeight, const char* tag)
{
    // A length of 0 or less becomes 1, so the frame is never empty. The size is set first because
    // AllocateFrameBitmaps is given only the tag.
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    rowStride = width;
    AllocateFrameBitmaps(tag);
}

ChatControl* ChatControl::ParentControl() const
{
    return pParent != nullptr && pParent->IsChatControl() ? static_cast<ChatControl*>(pParent) : nullptr;
}

void ChatControl::ToGumpOf(CGump* other, int& px, int& py)
{
    // Going through screen coordinates works for any two gumps, not just parent and child; the
    // caller's point is overwritten.
    GumpToScreenCoords(&px, &py);
    other->ScreenToGumpCoords(&px, &py);
}

void ChatControl::HandleLButtonDown(int px, int py)
{
    if (pParent == nullptr)
        return;
    ToGumpOf(pParent, px, py);
    pParent->HandleLButtonDown(px, py);
}

void ChatControl::HandleLButtonUp(int px, int py)
{
    if (pParent == nullptr)
        return;
    ToGumpOf(pParent, px, py);
    pParent->HandleLButtonUp(px, py);
}

void ChatControl::HandleRButtonUp(int px, int py)
{
    if (pParent == nullptr)
        return;
    ToGumpOf(pParent, px, py);
    pParent->HandleRButtonUp(px, py);
}

void ChatControl::HandleCapturedMouseMove(int px, int py)
{
    if (pParent == nullptr)
        return;
    ToGumpOf(pParent, px, py);
    pParent->HandleCapturedMouseMove(px, py);
}

void ChatControl::MouseUpdate()
{
    if (pParent != nullptr)
        pParent->MouseUpdate();
}

void ChatControl::HandleTextSelect(const std::uint16_t* text, ChatControl*)
{
    // Passes `this` on instead of the original sender, so each parent sees its own direct child as
    // the source.
    if (ChatControl* parent = ParentControl())
        parent->HandleTextSelect(text, this);
}

void ChatControl::SetScrollbarPos(int, int, int) {}

bool ChatControl::HandleInputString(const std::uint16_t*, ChatTextBox*)
{
    return true;
}

void ChatControl::HandleScrollBarMove(int, int, ChatScrollBar*) {}
void ChatControl::HandleScrollButton(int, ChatScrollBar*) {}
void ChatControl::HandleChatDialogCancel(ChatDialog*) {}
void ChatControl::HandleChatDialogOk(ChatDialog*, const std::uint16_t*, const std::uint16_t*) {}

void ChatControl::DrawVertLine(std::uint16_t* bitmap, int art, int x, int y, int length)
{
    TileArt(bitmap, art, x, y, length, true);
}

void ChatControl::DrawHorzLine(std::uint16_t* bitmap, int art, int x, int y, int length)
{
    TileArt(bitmap, art, x, y, length, false);
}
