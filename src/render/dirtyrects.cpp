#include "render/dirtyrects.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "render/drawmanager.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/thelightthingie.h"
#include "render/pixelops.h"

RECT dirty_rects[MAX_DIRTY_RECTS] = {};
std::int32_t num_dirty_rects = 0;
std::int32_t fScreenInvalid = 0;
std::int32_t fadingScreen = 0;
std::int32_t backgroundGumpNum = 0;
std::int8_t removingGhostObjects = 0;

namespace {

int ViewWidth()
{
    return GraphicManager::getGameplayWindowPixelWidth();
}

int ViewHeight()
{
    return GraphicManager::getGameplayWindowPixelHeight();
}

int RingSize()
{
    return screenWidth * screenHeight;
}

bool OutsideView(const RECT& r)
{
    return r.left >= ViewWidth() || r.right < 1 || r.top >= ViewHeight() || r.bottom < 1;
}

RECT ClampedToView(RECT r)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, ViewWidth());
    r.bottom = std::min(r.bottom, ViewHeight());
    return r;
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

// Clears `count` pixels of the ring from linear position `position`, wrapping at its end.
void ClearRingSpan(int position, int count)
{
    const int size = RingSize();
    position %= size;
    const int first = std::min(count, size - position);
    std::memset(GraphicManager::pMainBitmap + position, 0, static_cast<std::size_t>(first) * 2);
    if (count > first)
        std::memset(GraphicManager::pMainBitmap, 0, static_cast<std::size_t>(count - first) * 2);
}

// Clears a rectangle given in ring coordinates (rows may run past the last row, columns past the
// last column: both go on in linear order).
void ClearRingRect(int left, int top, int right, int bottom)
{
    if (GraphicManager::pMainBitmap == nullptr || right <= left)
        return;
    for (int row = top; row < bottom; ++row) {
        const int ringRow = row >= screenHeight ? row - screenHeight : row;
        ClearRingSpan(ringRow * screenWidth + left, right - left);
    }
}

void ClearRingViewRows(int rows, int width)
{
    if (GraphicManager::pMainBitmap == nullptr)
        return;
    for (int y = 0; y < rows; ++y)
        ClearRingSpan(drawOffset + y * screenWidth, width);
}

void SetDrawOffset(int offset)
{
    const int size = RingSize();
    offset %= size;
    if (offset < 0)
        offset += size;
    drawOffset = offset;
    drawOffsetX = offset % screenWidth;
    drawOffsetY = offset / screenWidth;
}

void DirtyIfSet(int left, int top, int right, int bottom)
{
    const RECT r{left, top, right, bottom};
    DirtyRect(&r);
}

// The strips that came into view by a move of the picture, the vertical one first.
void DirtyUncovered(int dx, int dy)
{
    const int w = ViewWidth(), h = ViewHeight();
    int left = 0, right = w;
    if (dx < 0) {
        DirtyIfSet(w + dx, 0, w, h);
        right = w + dx;
    } else if (dx > 0) {
        DirtyIfSet(0, 0, dx, h);
        left = dx;
    }
    if (dy < 0)
        DirtyIfSet(left, h + dy, right, h);
    else if (dy > 0)
        DirtyIfSet(left, 0, right, dy);
}

// Clears the ring memory of the strips that leave the view: it is what the strips coming into
// view will show.
void ClearLeavingStrips(int dx, int dy)
{
    const int w = ViewWidth(), h = ViewHeight();
    const int ox = drawOffsetX, oy = drawOffsetY;
    int firstRow = oy, endRow = oy + h;
    if (dy < 0) {
        ClearRingRect(ox, oy, ox + w, oy - dy);
        firstRow = oy - dy;
    } else if (dy > 0) {
        ClearRingRect(ox, oy + h - dy, ox + w, oy + h);
        endRow = oy + h - dy;
    }
    if (dx < 0)
        ClearRingRect(ox, firstRow, ox - dx, endRow);
    else if (dx > 0)
        ClearRingRect(ox + w - dx, firstRow, ox + w, endRow);
}

// Draws and lights rectangles that lie on one side of the ring's wrap, `offset` pixels from the
// frame's start to the view's first pixel.
void RepaintRects(RECT* rects, int count, int offset)
{
    if (count == 0)
        return;
    std::uint16_t* const saved = GraphicManager::pMainBitmap;
    GraphicManager::pMainBitmap += offset;
    DrawManager::DrawScreenRects(rects, count);
    for (int i = 0; i < count; ++i)
        DoLighting(&rects[i]);
    GraphicManager::pMainBitmap = saved;
}

}  // namespace

void DirtyRect(const RECT* rect)
{
    if (fScreenInvalid != 0 || fadingScreen != 0 || OutsideView(*rect))
        return;
    const RECT r = ClampedToView(*rect);
    const int wrap = RingSize() - drawOffset;
    const int first = r.top * screenWidth + r.left;
    const int last = (r.bottom - 1) * screenWidth + r.right - 1;
    if ((first < wrap) == (last < wrap)) {
        DirtyRect_Internal(&r);
        return;
    }
    const int wrapRow = wrap / screenWidth, wrapColumn = wrap % screenWidth;
    if (r.left < wrapColumn && wrapColumn < r.right) {
        const RECT pieces[] = {{r.left, r.top, wrapColumn, wrapRow + 1},
                               {wrapColumn, r.top, r.right, wrapRow},
                               {wrapColumn, wrapRow, r.right, r.bottom},
                               {r.left, wrapRow + 1, wrapColumn, r.bottom}};
        for (const RECT& piece : pieces)
            DirtyRect_Internal(&piece);
        return;
    }
    const int split = wrapColumn >= r.right ? wrapRow + 1 : wrapRow;
    const RECT upper{r.left, r.top, r.right, split};
    const RECT lower{r.left, split, r.right, r.bottom};
    DirtyRect_Internal(&upper);
    DirtyRect_Internal(&lower);
}

namespace {

// Adds a rectangle that overlaps none of the listed ones before `from`: the parts of a rectangle
// outside the first one it overlaps overlap none before that one either, so their search goes on
// from there.
void AddDisjoint(const RECT& r, int from)
{
    if (fScreenInvalid != 0 || OutsideView(r) || IsEmpty(r))
        return;
    const int limit = removingGhostObjects != 0 ? MAX_DIRTY_RECTS : DIRTY_RECT_LIMIT;
    if (num_dirty_rects >= limit) {
        InvalidateScreen();
        return;
    }
    const RECT* const begin = dirty_rects + from;
    const RECT* const end = dirty_rects + num_dirty_rects;
    const RECT* const found = std::find_if(begin, end, [&](const RECT& e) { return Overlap(r, e); });
    if (found == end) {
        dirty_rects[num_dirty_rects++] = r;
        return;
    }
    // Only the parts outside the overlapped rectangle are new; the list may grow while they are added.
    const RECT e = *found;
    const int next = static_cast<int>(found - dirty_rects) + 1;
    const int top = std::max(r.top, e.top), bottom = std::min(r.bottom, e.bottom);
    if (e.left > r.left)
        AddDisjoint({r.left, top, e.left, bottom}, next);
    if (e.right < r.right)
        AddDisjoint({e.right, top, r.right, bottom}, next);
    if (e.top > r.top)
        AddDisjoint({r.left, r.top, r.right, e.top}, next);
    if (e.bottom < r.bottom)
        AddDisjoint({r.left, e.bottom, r.right, r.bottom}, next);
}

}  // namespace

void DirtyRect_Internal(const RECT* rect)
{
    AddDisjoint(*rect, 0);
}

// The rectangles before the wrap and those after it are drawn in one walk of the draw list each.
void UpdateDirtyRects()
{
    if (backgroundGumpNum == 0 && GraphicManager::pMainBitmap != nullptr) {
        static RECT beforeWrap[MAX_DIRTY_RECTS], afterWrap[MAX_DIRTY_RECTS];
        int numBefore = 0, numAfter = 0;
        for (int i = 0; i < num_dirty_rects; ++i) {
            const RECT rect = ClampedToView(dirty_rects[i]);
            if (IsEmpty(rect))
                continue;
            if (rect.top * screenWidth + rect.left >= RingSize() - drawOffset)
                afterWrap[numAfter++] = rect;
            else
                beforeWrap[numBefore++] = rect;
        }
        RepaintRects(beforeWrap, numBefore, drawOffset);
        RepaintRects(afterWrap, numAfter, drawOffset - RingSize());
    }
    fScreenInvalid = 0;
    num_dirty_rects = 0;
}

void ShiftScreen(int dx, int dy)
{
    FixRects(dx, dy);
    if (fScreenInvalid == 0)
        DirtyUncovered(dx, dy);
}

void FixRects(int dx, int dy)
{
    if (fScreenInvalid != 0)
        return;
    ClearLeavingStrips(dx, dy);
    SetDrawOffset(drawOffset - (dy * screenWidth + dx));
    int kept = 0;
    for (int i = 0; i < num_dirty_rects; ++i) {
        RECT moved = dirty_rects[i];
        moved.left += dx;
        moved.right += dx;
        moved.top += dy;
        moved.bottom += dy;
        moved = ClampedToView(moved);
        if (!IsEmpty(moved))
            dirty_rects[kept++] = moved;
    }
    num_dirty_rects = kept;
}

void InvalidateScreen()
{
    if (fScreenInvalid != 0 || fadingScreen != 0)
        return;
    const RECT view{0, 0, ViewWidth(), ViewHeight()};
    SetDrawOffset(0);
    num_dirty_rects = 0;
    DirtyRect(&view);
    fScreenInvalid = 1;
    ClearMainBitmap();
    if (backgroundGumpNum == 0 || GraphicManager::pMainBitmap == nullptr)
        return;
    int width = 0, height = 0;
    GetGumpDimensions(backgroundGumpNum, &width, &height);
    if (width != 0)
        CopyGumpToBufClip(pixcpy, backgroundGumpNum, &view, 0, 0, GraphicManager::pMainBitmap, screenWidth,
                          screenHeight);
}

void RepaintWholeFrame()
{
    fScreenInvalid = 0;
    InvalidateScreen();
}

void SetBackgroundGump(int gumpArt)
{
    backgroundGumpNum = gumpArt;
    RepaintWholeFrame();
}

void ClearBackgroundGump()
{
    SetBackgroundGump(0);
}

void ClearGameArea()
{
    ClearRingViewRows(GAME_AREA_HEIGHT, GAME_AREA_WIDTH);
}

void ClearMainBitmap()
{
    if (GraphicManager::pMainBitmap != nullptr)
        std::memset(GraphicManager::pMainBitmap, 0, static_cast<std::size_t>(RingSize()) * 2);
}
