#include "gui/chatcontrol.h"

#include <algorithm>

#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

constexpr int CONTROL_FRAMES = 1;

// Tiles `art` from `start` along one axis over `length` pixels of a bitmap; `vertical` runs down a
// column at x, else along a row at y. The copies are cut by the run's end and the bitmap. The
// copies are opaque, so every copy after the first holds the first one's pixels: once the first
// is drawn whole from the run's start, the rest are copied from the pixels already tiled (along a
// row twice as many at each copy) instead of from the art piece by piece.
void TileArt(std::uint16_t* bitmap, int art, int x, int y, int length, bool vertical)
{
    if (bitmap == nullptr)
        return;
    const auto fetched = DecodedGumpImage::Fetch(art);
    const DecodedGumpImage& piece = *fetched;
    const int step = vertical ? piece.Height() : piece.Width();
    if (step <= 0)
        return;
    const int w = BitmapWidth(bitmap), h = BitmapHeight(bitmap);
    std::uint16_t* const pixels = BitmapPixels(bitmap);
    const RECT clip = vertical ? RECT{x, y, w, std::min(y + length, h)} : RECT{x, y, std::min(x + length, w), h};
    const int start = vertical ? y : x;
    if (start < 0) {
        for (int offset = start; offset < start + length; offset += step)
            piece.CopyToBufClip(false, &clip, vertical ? x : offset, vertical ? offset : y, pixels, w, h);
        return;
    }
    piece.CopyToBufClip(false, &clip, x, y, pixels, w, h);
    const auto row = [pixels, w](int r) { return pixels + static_cast<std::ptrdiff_t>(r) * w; };
    if (!vertical) {
        for (int r = std::max(y, 0); r < std::min(y + piece.Height(), h); ++r)
            for (int tiled = step; x + tiled < clip.right; tiled *= 2)
                CopyPixels(row(r) + x + tiled, row(r) + x, std::min(tiled, clip.right - x - tiled));
        return;
    }
    const int left = std::max(x, 0), right = std::min(x + piece.Width(), w);
    if (left >= right)
        return;
    for (int r = y + step; r < clip.bottom; ++r)
        CopyPixels(row(r) + left, row(r - step) + left, right - left);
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
