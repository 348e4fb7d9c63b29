#pragma once
// The 64 x 64 ring of cell lists around the player that the world draw list is kept in: map cell
// (x, y) lives in ring cell [y & 63][x & 63]. Each cell's list is sorted by sort key, so walking it
// from head to tail draws the cell from bottom to top; walking the cells in the diagonal order
// `muchevil` from the ring corner draws the view back to front.
//
// An item remembers the ring cell it was linked into, so that taking it out never depends on state
// (position, step, cell shift) that may have changed since.
//
// Each ring cell also keeps the bounds of what it draws: the union of its items' rectangles in world
// pixels, so that a repaint passes over the cells that cannot touch its rectangles without loading
// their items. Every change of a cell's list, and every change of an item's rectangle outside its
// listing (RectChanged), makes the cell's bounds unknown, which meets every rectangle, until the
// next repaint that walks the cell measures them again.

#include <climits>
#include <cstdint>

#include "foundation/rect.h"

class CDrawItem;

class DrawMapThingie {
public:
    static constexpr int RING_SIZE = 64;
    static constexpr int RING_MASK = RING_SIZE - 1;
    // The ring corner lies this many cells west and north of the player's cell.
    static constexpr int CORNER_DISTANCE = 32;

    // Empties the table; the corner is set far away so that the first MoveCorner clears the ring.
    static void startup();
    static void shutdown();
    // Follows the player's map cell (MapManager::mapx, mapy), clearing the ring columns and rows
    // that leave it; after every change of that cell, before new land and statics are made.
    static void MoveCorner();
    // Clears every ring cell.
    static void ClearTable();
    // Clears one ring cell, column or row (ring indices 0-63): land and dynamic items leave it and
    // are released; static map objects stay (the map releases them with their blocks); the player
    // is listed again; an effect's item leaves the list but belongs to its window.
    static void ClearLoc(int x, int y);
    static void ClearColumn(int x);
    static void ClearRow(int y);

    // Links an unlisted item into the ring cell of map cell (x, y) by its sortKey: before the first
    // item of a greater key, and among equal keys after the others, except that land goes before
    // the non-land items of its key. Records the cell in the item; sets nothing else.
    static void LinkSorted(CDrawItem* item, int x, int y);
    // Takes a listed item out of the cell it was linked into. When the item has no predecessor but
    // is not that cell's head, it is left as it is and false is answered.
    [[nodiscard]] static bool Unlink(CDrawItem* item);

    // The bounds of an empty cell (meeting nothing) and of a cell not measured since it changed
    // (meeting everything).
    static constexpr RECT NO_BOUNDS{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    static constexpr RECT UNKNOWN_BOUNDS{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    // The bounds of the ring cell of an entry of the diagonal order, and their measure by a walk
    // of the whole cell.
    static const RECT& OrderCellBounds(int entry) { return CellBounds(OrderRow(entry), OrderColumn(entry)); }
    static void SetOrderCellBounds(int entry, const RECT& measured)
    {
        CellBounds(OrderRow(entry), OrderColumn(entry)) = measured;
    }
    // A listed item's rectangle was changed outside its listing (by its drawing).
    static void RectChanged(const CDrawItem* item);

    // The diagonal order in chunks of CHUNK_CELLS entries, each with the union of its cells'
    // bounds, unknown (meeting everything) from any change of one of its cells or of the corner
    // until a repaint walks the chunk and measures it again.
    static constexpr int CHUNK_CELLS = 8;
    static constexpr int NUM_CHUNKS = 248;
    static const RECT& ChunkBounds(int chunk) { return chunkBounds[chunk]; }
    static void SetChunkBounds(int chunk, const RECT& measured) { chunkBounds[chunk] = measured; }

    // The head (the bottom item) of the ring cell of map cell (x, y); null for an empty cell.
    static CDrawItem* Cell(int x, int y) { return table[y & RING_MASK][x & RING_MASK]; }
    // The ring cell of an entry of the diagonal order.
    static CDrawItem* OrderCell(int entry) { return table[OrderRow(entry)][OrderColumn(entry)]; }

    // Map cell of the ring's first column and row, and the same modulo 64.
    static std::int32_t mapXCorner;
    static std::int32_t mapYCorner;
    static std::int32_t xCorner;
    static std::int32_t yCorner;

private:
    static int OrderRow(int entry) { return ((entry >> 6) + yCorner) & RING_MASK; }
    static int OrderColumn(int entry) { return ((entry & RING_MASK) + xCorner) & RING_MASK; }

    // The head of each ring cell's list, bottom first, and its last item; null for an empty cell.
    // Only LinkSorted, Unlink and the clearing change the lists.
    static CDrawItem* table[RING_SIZE][RING_SIZE];
    static CDrawItem* tails[RING_SIZE][RING_SIZE];
    // The bounds of each ring cell, by its ring diagonal and column (CellBounds): the cells of a
    // diagonal follow each other, so that the repaint's walk in the diagonal order reads them in
    // sequence instead of a row apart.
    static RECT bounds[RING_SIZE][RING_SIZE];
    static RECT& CellBounds(int y, int x) { return bounds[(y + x) & RING_MASK][x]; }
    // Makes the bounds of ring cell (x, y) and of its chunk unknown.
    static void ForgetBounds(int y, int x);
    static RECT chunkBounds[NUM_CHUNKS];
};

// The back-to-front order of the cells of the view: offsets (row << 6 | column) from the ring
// corner with 31 <= row + column <= 97 and |column - row| <= 29, by diagonal, then by column; the
// first muchevilsize entries are used.
constexpr int MUCHEVIL_CAPACITY = 2048;
extern const int (&muchevil)[MUCHEVIL_CAPACITY];
extern const int muchevilsize;

// Graphics that are neither drawn nor picked: 1 and 8600-8610.
bool IsNoDrawObj(unsigned short graphic);

// A moving mobile is listed in the cell it is leaving: the step direction moves (x, y) back.
void MobAdjustLoc(int direction, int& x, int& y);
// The player is listed in the cell its step is entering: the step direction moves (x, y) ahead.
// Both land in the later drawn of the step's two cells.
void PlayerAdjustLoc(int direction, int& x, int& y);
