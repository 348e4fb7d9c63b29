#include "render/dirtyrects.h"

#include <algorithm>
#include <bit>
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

// Which listed rectangles reach into each band of rows and each band of columns of the view, as
// sets of their places in the list. The search for a listed rectangle that overlaps a new one
// tests, in list order, only those that share a band of rows and a band of columns with it: every
// rectangle that overlaps it is among them, so the search finds the one a walk of the whole list
// finds. The list is written only here; from outside it is only emptied or cut short, which Sync
// notices by its length.
class ListedBands {
public:
    // Brings the index to the list's present length.
    void Sync()
    {
        if (num_dirty_rects < indexed)
            Forget(num_dirty_rects);
        while (indexed < num_dirty_rects) {
            Index(indexed, dirty_rects[indexed]);
            ++indexed;
        }
    }

    // The listed rectangles were moved in place: the index is made anew.
    void Rebuild()
    {
        Forget(0);
        Sync();
    }

    // The place of the first listed rectangle from `from` on that overlaps r, or the list's length.
    int FirstOverlap(const RECT& r, int from) const
    {
        const int end = num_dirty_rects;
        if (from >= end)
            return end;
        const BANDS rowBands = BandsOf(r.top, r.bottom), columnBands = BandsOf(r.left, r.right);
        const int lastWord = (end - 1) / WORD_BITS;
        for (int word = from / WORD_BITS; word <= lastWord; ++word) {
            std::uint64_t candidates = Union(rows, rowBands, word) & Union(columns, columnBands, word);
            if (word == from / WORD_BITS)
                candidates &= ~std::uint64_t{0} << (from % WORD_BITS);
            for (; candidates != 0; candidates &= candidates - 1) {
                const int place = word * WORD_BITS + std::countr_zero(candidates);
                if (Overlap(r, dirty_rects[place]))
                    return place;
            }
        }
        return end;
    }

private:
    static constexpr int BAND_SHIFT = 5;
    // Coordinates beyond the last band's start fall in the last band, before the first in the first.
    static constexpr int NUM_BANDS = 32;
    static constexpr int WORD_BITS = 64;
    static constexpr int WORDS = MAX_DIRTY_RECTS / WORD_BITS;
    static_assert(MAX_DIRTY_RECTS % WORD_BITS == 0);

    using BAND_SETS = std::uint64_t[NUM_BANDS][WORDS];

    struct BANDS {
        int first;
        int last;
    };

    static int BandOf(int coordinate) { return std::clamp(coordinate >> BAND_SHIFT, 0, NUM_BANDS - 1); }

    // The bands of the pixels [low, high). Overlap reads a reversed span as reaching over both
    // its ends, and so do its bands.
    static BANDS BandsOf(int low, int high)
    {
        const int a = BandOf(low), b = BandOf(high - 1);
        return {std::min(a, b), std::max(a, b)};
    }

    static std::uint64_t Union(const BAND_SETS& sets, BANDS bands, int word)
    {
        std::uint64_t all = 0;
        for (int band = bands.first; band <= bands.last; ++band)
            all |= sets[band][word];
        return all;
    }

    void Index(int place, const RECT& r)
    {
        const std::uint64_t bit = std::uint64_t{1} << (place % WORD_BITS);
        const int word = place / WORD_BITS;
        const BANDS rowBands = BandsOf(r.top, r.bottom), columnBands = BandsOf(r.left, r.right);
        for (int band = rowBands.first; band <= rowBands.last; ++band)
            rows[band][word] |= bit;
        for (int band = columnBands.first; band <= columnBands.last; ++band)
            columns[band][word] |= bit;
    }

    // Drops the places from `from` on.
    void Forget(int from)
    {
        const int firstWord = from / WORD_BITS, endWord = (indexed + WORD_BITS - 1) / WORD_BITS;
        const std::uint64_t kept = (std::uint64_t{1} << (from % WORD_BITS)) - 1;
        for (BAND_SETS* sets : {&rows, &columns})
            for (auto& band : *sets)
                for (int word = firstWord; word < endWord; ++word)
                    band[word] &= word == firstWord ? kept : 0;
        indexed = from;
    }

    BAND_SETS rows = {};
    BAND_SETS columns = {};
    int indexed = 0;
};

ListedBands listedBands;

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
    listedBands.Sync();
    const int found = listedBands.FirstOverlap(r, from);
    if (found == num_dirty_rects) {
        dirty_rects[num_dirty_rects++] = r;
        listedBands.Sync();
        return;
    }
    // Only the parts outside the overlapped rectangle are new; the list may grow while they are added.
    const RECT e = dirty_rects[found];
    const int next = found + 1;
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
    listedBands.Rebuild();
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
