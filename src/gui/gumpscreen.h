#pragma once
// The screen as windows draw on it, and the rectangle helpers of window drawing.
//
// The frame buffer is a ring (see render/dirtyrects.h), so screen pixel (x, y) is not simply
// pMainBitmap[y * screenWidth + x]. CGumpManager::DrawAllGumps draws the windows in passes, each
// over a part of the screen that lies on one side of the ring's wrap, so that within a pass the
// screen maps onto the ring as one plain block: screen pixel (x, y) lives at ring index
// first + (y - area.top) * screenWidth + (x - area.left). Windows draw through GumpScreen, in
// screen coordinates; every call is clipped to the pass's area and to the caller's clip, and
// every pointer it forms lies inside the frame. Outside a pass the area is the whole screen at
// ring index 0. Nothing is drawn while there is no main bitmap.

#include <cstdint>

#include "foundation/rect.h"
#include "render/pixelops.h"

// 1 when the rectangles overlap (right and bottom exclusive).
bool RectsMeet(const RECT& a, const RECT& b);

// out.left is a.left when b.left <= a.left < b.right, else b.left; the other sides likewise. For
// overlapping rectangles the intersection; for `a` outside `b` the affected sides take b's.
void GetRectIntersection(const RECT* a, const RECT* b, RECT* out);

// Copies `rows` rows of `width` pixels with the transparent copy; strides in pixels.
void DrawTrans(int rows, int width, std::uint16_t* destination, const std::uint16_t* source, int destinationStride,
               int sourceStride);

class GumpScreen {
public:
    // A pass over `area` (screen coordinates, inside the screen and on one side of the wrap)
    // whose top-left pixel lives at ring index `firstIndex`.
    static void BeginPass(const RECT& area, std::int64_t firstIndex);
    // Back to the whole screen at ring index 0.
    static void EndPass();

    // What the current pass may draw, in screen coordinates.
    static const RECT& Area();
    // The ring index of screen pixel (x, y), which must lie in the area.
    static std::int64_t RingIndex(int x, int y);

    // Gump art `art` with its top-left corner at screen (x, y), inside `clip`.
    static void CopyGump(PixelOp op, int art, const RECT* clip, int x, int y);
    // A block of w x h pixels (rows of `stride` pixels) at screen (x, y), inside `clip`.
    static void CopyPixels(PixelOp op, const std::uint16_t* pixels, int stride, int w, int h, const RECT* clip, int x,
                           int y);
    // A run-length art record at screen (x, y), inside `clip`.
    static void DrawSkip(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y);

private:
    // The part of `clip` inside the area, moved to the pass's own coordinates; false when empty.
    static bool LocalClip(const RECT* clip, RECT& local);
    static std::uint16_t* Origin();

    static RECT area;
    static std::int64_t first;
    static bool inPass;
};
