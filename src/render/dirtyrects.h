#pragma once
// The dirty rectangles of the world view and the ring frame buffer.
//
// Whatever changes something visible marks a rectangle of the view (view pixels, right and bottom
// exclusive); once per tick UpdateDirtyRects repaints and lights exactly those rectangles. The
// list is kept pairwise disjoint, so no pixel is drawn twice in a tick, and no rectangle straddles
// the ring's wrap, so each one is a plain block of rows in the buffer.
//
// The frame buffer is a ring: view pixel (x, y) lives at linear position
// (drawOffset + y * screenWidth + x) modulo screenWidth * screenHeight. Scrolling moves drawOffset
// (kept within [0, screenWidth * screenHeight)) instead of the picture.

#include <cstdint>

#include "foundation/rect.h"

constexpr int MAX_DIRTY_RECTS = 2048;
// More rectangles than this in one tick repaint the whole view instead.
constexpr int DIRTY_RECT_LIMIT = 256;

extern RECT dirty_rects[MAX_DIRTY_RECTS];
extern std::int32_t num_dirty_rects;
// The whole view is dirty; further marks are ignored until the next repaint.
extern std::int32_t fScreenInvalid;
// 0, or the step (1-31) of the death fade in progress.
extern std::int32_t fadingScreen;
// A gump art shown as the whole background instead of the world, or 0.
extern std::int32_t backgroundGumpNum;
// Raises the rectangle limit while brush preview objects are removed.
extern std::int8_t removingGhostObjects;

// Marks a view rectangle dirty, split at the ring's wrap.
void DirtyRect(const RECT* rect);
// Adds a rectangle that lies on one side of the wrap, keeping the list disjoint.
void DirtyRect_Internal(const RECT* rect);
// Repaints and lights every dirty rectangle, then empties the list.
void UpdateDirtyRects();

// The picture moved by dx, dy pixels (positive dx: to the right): moves the ring and dirties the
// strips that came into view.
void ShiftScreen(int dx, int dy);
// The first half of ShiftScreen: clears the ring strips that leave the view, moves the ring
// offset and the listed rectangles.
void FixRects(int dx, int dy);

// The whole view is dirty: the ring offset goes back to 0, the frame is cleared (and shows the
// background gump when one is set).
void InvalidateScreen();
// Starts a whole repaint even while one is pending, as after the frame was made anew (its size
// and the ring offset that fits it may have changed).
void RepaintWholeFrame();
void SetBackgroundGump(int gumpArt);
void ClearBackgroundGump();

// Clears the 640 x 480 game area of the ring to 0.
void ClearGameArea();
// Clears the whole frame buffer to 0.
void ClearMainBitmap();
