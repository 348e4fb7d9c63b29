#include "render/drawmapthingie.h"

#include <cstdlib>

#include "render/dirtyrects.h"
#include "world/drawitem.h"
#include "world/mapmanager.h"
#include "world/player.h"

CDrawItem* DrawMapThingie::table[DrawMapThingie::RING_SIZE][DrawMapThingie::RING_SIZE] = {};
RECT DrawMapThingie::bounds[DrawMapThingie::RING_SIZE][DrawMapThingie::RING_SIZE] = {};
CDrawItem* DrawMapThingie::tails[DrawMapThingie::RING_SIZE][DrawMapThingie::RING_SIZE] = {};
std::int32_t DrawMapThingie::mapXCorner = -128;
std::int32_t DrawMapThingie::mapYCorner = -128;
std::int32_t DrawMapThingie::xCorner = 0;
std::int32_t DrawMapThingie::yCorner = 0;
RECT DrawMapThingie::chunkBounds[DrawMapThingie::NUM_CHUNKS] = {};

namespace {

constexpr int FIRST_DIAGONAL = 31;
constexpr int LAST_DIAGONAL = 97;
constexpr int BAND_HALF_WIDTH = 29;
constexpr int START_CORNER = -128;

// The surface wraps at these sizes; a corner this close to the far edge belongs to the near one.
constexpr int WRAP_WIDTH = MapManager::SURFACE_WIDTH;
constexpr int WRAP_HEIGHT = MapManager::MAP_HEIGHT;

struct DiagonalOrder {
    int entries[MUCHEVIL_CAPACITY] = {};
    int size = 0;
};

constexpr DiagonalOrder MakeDiagonalOrder()
{
    constexpr int n = DrawMapThingie::RING_SIZE;
    DiagonalOrder order;
    for (int diagonal = 0; diagonal <= 2 * (n - 1); ++diagonal)
        for (int column = 0; column < n; ++column) {
            const int row = diagonal - column;
            if (row < 0 || row >= n)
                continue;
            const int skew = column > row ? column - row : row - column;
            if (diagonal >= FIRST_DIAGONAL && diagonal <= LAST_DIAGONAL && skew <= BAND_HALF_WIDTH)
                order.entries[order.size++] = row << 6 | column;
        }
    return order;
}

constexpr DiagonalOrder DIAGONAL_ORDER = MakeDiagonalOrder();
static_assert(DIAGONAL_ORDER.size == 1977);

static_assert(DrawMapThingie::NUM_CHUNKS * DrawMapThingie::CHUNK_CELLS >= DIAGONAL_ORDER.size);

// The place in the diagonal order of each offset from the ring corner, -1 for one outside it.
struct OrderPlaces {
    int of[DrawMapThingie::RING_SIZE * DrawMapThingie::RING_SIZE] = {};
};

constexpr OrderPlaces MakeOrderPlaces()
{
    OrderPlaces places;
    for (int& place : places.of)
        place = -1;
    for (int i = 0; i < DIAGONAL_ORDER.size; ++i)
        places.of[DIAGONAL_ORDER.entries[i]] = i;
    return places;
}

constexpr OrderPlaces ORDER_PLACES = MakeOrderPlaces();

void ForgetChunks()
{
    for (int chunk = 0; chunk < DrawMapThingie::NUM_CHUNKS; ++chunk)
        DrawMapThingie::SetChunkBounds(chunk, DrawMapThingie::UNKNOWN_BOUNDS);
}

// The first item of a ring cell that clearing takes out: land and dynamic items.
CDrawItem* FirstClearable(CDrawItem* head)
{
    for (CDrawItem* item = head; item != nullptr; item = item->next)
        if (item->IsDynamic() || item->IsTerrain())
            return item;
    return nullptr;
}

// Moves a corner by the surface's size when the new corner lies across the wrap from it.
void WrapCorner(std::int32_t& corner, int target, int size)
{
    constexpr int ringSize = DrawMapThingie::RING_SIZE;
    if (corner >= size - ringSize && target < 0)
        corner -= size;
    else if (corner < 0 && target >= size - ringSize + 1)
        corner += size;
}

}  // namespace

const int (&muchevil)[MUCHEVIL_CAPACITY] = DIAGONAL_ORDER.entries;
const int muchevilsize = DIAGONAL_ORDER.size;

void DrawMapThingie::startup()
{
    for (auto& row : table)
        for (CDrawItem*& head : row)
            head = nullptr;
    for (auto& row : bounds)
        for (RECT& cell : row)
            cell = NO_BOUNDS;
    for (auto& row : tails)
        for (CDrawItem*& tail : row)
            tail = nullptr;
    xCorner = yCorner = 0;
    mapXCorner = mapYCorner = START_CORNER;
    ForgetChunks();
}

void DrawMapThingie::shutdown() {}

void DrawMapThingie::MoveCorner()
{
    const int x = MapManager::mapx - CORNER_DISTANCE;
    const int y = MapManager::mapy - CORNER_DISTANCE;
    if (x == mapXCorner && y == mapYCorner)
        return;
    if (mapXCorner + CORNER_DISTANCE < WRAP_WIDTH) {
        WrapCorner(mapXCorner, x, WRAP_WIDTH);
        WrapCorner(mapYCorner, y, WRAP_HEIGHT);
    }
    const int dx = x - mapXCorner;
    const int dy = y - mapYCorner;
    if (std::abs(dx) < RING_SIZE && std::abs(dy) < RING_SIZE) {
        for (int column = dx > 0 ? mapXCorner : x; column < (dx > 0 ? x : mapXCorner); ++column)
            ClearColumn(column & RING_MASK);
        for (int row = dy > 0 ? mapYCorner : y; row < (dy > 0 ? y : mapYCorner); ++row)
            ClearRow(row & RING_MASK);
    } else {
        ClearTable();
    }
    mapXCorner = x;
    mapYCorner = y;
    xCorner = x & RING_MASK;
    yCorner = y & RING_MASK;
    // The chunks are places in the order, which now fall on other cells.
    ForgetChunks();
}

// A repaint measures a chunk only once it has measured every cell of it, so a cell not measured
// since it last changed lies in a chunk not measured since either.
void DrawMapThingie::ForgetBounds(int y, int x)
{
    RECT& cell = CellBounds(y, x);
    if (cell == UNKNOWN_BOUNDS)
        return;
    cell = UNKNOWN_BOUNDS;
    const int place = ORDER_PLACES.of[((y - yCorner) & RING_MASK) << 6 | ((x - xCorner) & RING_MASK)];
    if (place >= 0)
        chunkBounds[place / CHUNK_CELLS] = UNKNOWN_BOUNDS;
}

void DrawMapThingie::ClearTable()
{
    for (int y = 0; y < RING_SIZE; ++y)
        for (int x = 0; x < RING_SIZE; ++x)
            ClearLoc(x, y);
}

// Releasing an item can take others out of the same cell (a mobile releases its bands), so the
// cell is searched from its head again after each one.
void DrawMapThingie::ClearLoc(int x, int y)
{
    CDrawItem*& head = table[y & RING_MASK][x & RING_MASK];
    bool playerCleared = false;
    while (CDrawItem* item = FirstClearable(head)) {
        if (!Unlink(item))
            break;
        item->inList = 0;
        if (item == pPlayerObject) {
            playerCleared = true;
            InvalidateScreen();
        } else if (!item->IsMissile()) {
            item->Release();
        }
    }
    if (playerCleared)
        pPlayerObject->AddToDrawList();
}

void DrawMapThingie::ClearColumn(int x)
{
    for (int y = 0; y < RING_SIZE; ++y)
        ClearLoc(x, y);
}

void DrawMapThingie::ClearRow(int y)
{
    for (int x = 0; x < RING_SIZE; ++x)
        ClearLoc(x, y);
}

// A cell's list stays sorted, so "goes after `at`" holds for a stretch from its head and fails
// from there to its end: the place is found from the tail, where a new item of the highest key
// (every one of a pile of items reported on one cell) goes at once.
void DrawMapThingie::LinkSorted(CDrawItem* item, int x, int y)
{
    item->cellX = static_cast<std::uint8_t>(x & RING_MASK);
    item->cellY = static_cast<std::uint8_t>(y & RING_MASK);
    ForgetBounds(item->cellY, item->cellX);
    CDrawItem*& head = table[item->cellY][item->cellX];
    CDrawItem*& tail = tails[item->cellY][item->cellX];
    const bool land = item->IsTerrain();
    CDrawItem* before = tail;
    while (before != nullptr &&
           (before->sortKey > item->sortKey || (before->sortKey == item->sortKey && land && !before->IsTerrain())))
        before = before->prev;
    CDrawItem* const at = before != nullptr ? before->next : head;
    item->prev = before;
    item->next = at;
    if (before != nullptr)
        before->next = item;
    else
        head = item;
    if (at != nullptr)
        at->prev = item;
    else
        tail = item;
}

bool DrawMapThingie::Unlink(CDrawItem* item)
{
    CDrawItem*& head = table[item->cellY][item->cellX];
    if (item->prev == nullptr) {
        if (head != item)
            return false;
        head = item->next;
    } else {
        item->prev->next = item->next;
    }
    if (item->next != nullptr)
        item->next->prev = item->prev;
    else
        tails[item->cellY][item->cellX] = item->prev;
    item->next = item->prev = nullptr;
    ForgetBounds(item->cellY, item->cellX);
    return true;
}

void DrawMapThingie::RectChanged(const CDrawItem* item)
{
    if (item->inList != 0)
        ForgetBounds(item->cellY, item->cellX);
}

bool IsNoDrawObj(unsigned short graphic)
{
    constexpr unsigned short FIRST_HIDDEN_RANGE = 8600, LAST_HIDDEN_RANGE = 8610;
    return graphic == 1 || (graphic >= FIRST_HIDDEN_RANGE && graphic <= LAST_HIDDEN_RANGE);
}

namespace {

// By direction (0 north, clockwise): the east and south parts of a step, each 0 or 1. A figure
// on a step is listed in the later drawn of the two cells the step joins, which lies that far
// from the step's start.
constexpr int EAST_AND_SOUTH_PART[8][2] = {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}};
constexpr int DIRECTION_MASK = 7;
constexpr int HALF_TURN = 4;

void MoveByEastAndSouthPart(int direction, int& x, int& y)
{
    x += EAST_AND_SOUTH_PART[direction & DIRECTION_MASK][0];
    y += EAST_AND_SOUTH_PART[direction & DIRECTION_MASK][1];
}

}  // namespace

// A mobile already stands on its step's end, so the step is taken from there backwards.
void MobAdjustLoc(int direction, int& x, int& y)
{
    MoveByEastAndSouthPart(direction + HALF_TURN, x, y);
}

void PlayerAdjustLoc(int direction, int& x, int& y)
{
    MoveByEastAndSouthPart(direction, x, y);
}
