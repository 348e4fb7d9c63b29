#include "world/mapmanager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/settings.h"
#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "world/dhdcache.h"
#include "world/drawitem.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/versionmanager.h"
#include "world/worldview.h"

int MapManager::mapx = 0;
int MapManager::mapy = 0;
int MapManager::mapz = 0;
int MapManager::mapArea = -1;
int MapManager::boundX = 0;
int MapManager::boundY = 0;
int MapManager::boundW = 0;
int MapManager::boundH = 0;
int MapManager::mapWidth = MapManager::MAP_WIDTH;
int MapManager::mapHeight = MapManager::MAP_HEIGHT;
int MapManager::widthChunks = MapManager::MAP_WIDTH / MapManager::BLOCK_SIZE;
int MapManager::heightChunks = MapManager::MAP_HEIGHT / MapManager::BLOCK_SIZE;
int MapManager::loadedChunks[MapManager::NUM_LOADED_CHUNKS] = {};
int MapManager::lastChunkX = MapManager::NO_WINDOW;
int MapManager::lastChunkY = MapManager::NO_WINDOW;

namespace {

constexpr int BLOCK_HEADER_BYTES = 4;
constexpr int CELL_BYTES = 3;
constexpr int BLOCK_SHIFT = 3;  // cell to block: an arithmetic shift, so that negative cells round down
constexpr std::uint16_t LAND_TILE_MASK = 0x7FFF;
constexpr int STATIC_RECORD_BYTES = 7;
constexpr std::uint16_t MAX_STATIC_GRAPHIC = 0x3FFF;
constexpr std::uint16_t SHOWN_FOR_BAD_GRAPHIC = 1;
// Land higher than this above the player's feet is hidden.
constexpr int LAND_POP_HEIGHT = 16;
constexpr int FIXED_POINT_SHIFT = 16;

// The corners of a cell: itself, east, south-east, south.
constexpr int xdif[MapManager::NUM_CORNERS] = {0, 1, 1, 0};
constexpr int ydif[MapManager::NUM_CORNERS] = {0, 0, 1, 1};

struct LandCell {
    std::uint16_t tile;
    std::int8_t z;
};

bool InsideMap(int x, int y)
{
    return x >= 0 && x < MapManager::mapWidth && y >= 0 && y < MapManager::mapHeight;
}

bool OnSurface(int x)
{
    return x < MapManager::SURFACE_WIDTH;
}

// The block the last cell came from. Making land reads each cell and its neighbours, a score of
// reads in the same block: while the map is read straight from its mapping, the block stays where
// it was found until the map file or the patches change, so it is found again without a lookup.
struct LAST_BLOCK {
    int number = -1;
    const std::uint8_t* bytes = nullptr;
    std::uint32_t generation = 0;
    bool patched = false;

    bool Holds(int block) const
    {
        return block == number && bytes != nullptr && generation == CDHDCache::Generation(MAP0_MUL) &&
               patched == bUseVerData && CDHDCache::IsHardDiskFile(MAP0_MUL);
    }
};
LAST_BLOCK lastBlock;

const std::uint8_t* BlockBytes(int block)
{
    if (lastBlock.Holds(block))
        return lastBlock.bytes;
    const std::uint8_t* bytes = CDHDCache::GetCacheItem(MAP0_MUL, block);
    lastBlock = {block, bytes, CDHDCache::Generation(MAP0_MUL), bUseVerData};
    return bytes;
}

constexpr int BLOCK_CELLS = MapManager::BLOCK_SIZE * MapManager::BLOCK_SIZE;

int BlockOf(int x, int y)
{
    return (x / MapManager::BLOCK_SIZE) * MapManager::heightChunks + y / MapManager::BLOCK_SIZE;
}

int CellInBlock(int x, int y)
{
    return (y % MapManager::BLOCK_SIZE) * MapManager::BLOCK_SIZE + x % MapManager::BLOCK_SIZE;
}

// Cell `cell` of a block's bytes; a block the files do not give is tile 0 at height 0.
LandCell CellOfBlock(const std::uint8_t* bytes, int cell)
{
    if (bytes == nullptr)
        return {0, 0};
    ByteCursor fields(bytes + BLOCK_HEADER_BYTES + cell * CELL_BYTES, CELL_BYTES);
    const std::uint16_t tile = fields.U16();
    return {tile, fields.I8()};
}

// The cells of the blocks around the centre while its land is made. Making a cell reads it and
// its neighbours some fifty times over (its corners, the flatness around it, the normals that
// light it), each read through the data file cache a lookup; here each block is looked up and
// copied once, on its first read, into a grid of the window's cells. The map's bytes cannot
// change while land is made, and a cell outside the window is read from the files.
class LandReadWindow {
public:
    LandReadWindow(int firstColumn, int firstRow)
        : left(firstColumn * MapManager::BLOCK_SIZE), top(firstRow * MapManager::BLOCK_SIZE)
    {
        active = this;
    }
    ~LandReadWindow() { active = nullptr; }
    LandReadWindow(const LandReadWindow&) = delete;
    LandReadWindow& operator=(const LandReadWindow&) = delete;

    // The window being filled now, or null.
    static LandReadWindow* Active() { return active; }

    // The cell at a position of the map, or null outside the window.
    const LandCell* Find(int x, int y)
    {
        const int across = x - left, down = y - top;
        if (across < 0 || across >= SIDE || down < 0 || down >= SIDE)
            return nullptr;
        const int slot = (across / MapManager::BLOCK_SIZE) * SPAN + down / MapManager::BLOCK_SIZE;
        if (!loaded[slot])
            Load(slot, BlockOf(x, y));
        return &cells[down][across];
    }

    // The heights around a cell whose 4 x 4 cells all lie inside the map and the window, copied
    // from the window's grid; false, and nothing read, for any other cell.
    bool HeightsAround(int x, int y, LandHeights& around)
    {
        if (x < 1 || y < 1 || x + 2 >= MapManager::mapWidth || y + 2 >= MapManager::mapHeight)
            return false;
        const int across = x - 1 - left, down = y - 1 - top;
        if (across < 0 || across + LandHeights::SIDE > SIDE || down < 0 || down + LandHeights::SIDE > SIDE)
            return false;
        // The blocks of the patch's corners are every block it reaches into.
        for (const int dy : {0, LandHeights::SIDE - 1})
            for (const int dx : {0, LandHeights::SIDE - 1})
                (void)Find(x - 1 + dx, y - 1 + dy);
        for (int row = 0; row < LandHeights::SIDE; ++row)
            for (int column = 0; column < LandHeights::SIDE; ++column) {
                around.z[row][column] = cells[down + row][across + column].z;
                around.inside[row][column] = true;
            }
        return true;
    }

    // The cells a land cell reads lie from two west (north) of the range to two east (south) of
    // it: blocks on a side for those cells wherever they start in a block.
    static constexpr int READ_CELLS = 2 * MapManager::LAND_RANGE + 5;
    static constexpr int SPAN = (READ_CELLS + MapManager::BLOCK_SIZE - 2) / MapManager::BLOCK_SIZE + 1;
    static constexpr int SIDE = SPAN * MapManager::BLOCK_SIZE;

private:
    // Block `block` of the map into the grid at window slot `slot`.
    void Load(int slot, int block)
    {
        const std::uint8_t* bytes = BlockBytes(block);
        const int across = (slot / SPAN) * MapManager::BLOCK_SIZE, down = (slot % SPAN) * MapManager::BLOCK_SIZE;
        for (int cell = 0; cell < BLOCK_CELLS; ++cell)
            cells[down + cell / MapManager::BLOCK_SIZE][across + cell % MapManager::BLOCK_SIZE] =
                CellOfBlock(bytes, cell);
        loaded[slot] = true;
    }

    static inline LandReadWindow* active = nullptr;
    int left;
    int top;
    bool loaded[SPAN * SPAN] = {};
    // By row, then column, from the window's north-west cell.
    LandCell cells[SIDE][SIDE];
};

// A cell of the map, known to lie inside it.
LandCell CellAt(int x, int y)
{
    if (LandReadWindow* window = LandReadWindow::Active())
        if (const LandCell* cell = window->Find(x, y))
            return *cell;
    return CellOfBlock(BlockBytes(BlockOf(x, y)), CellInBlock(x, y));
}

int Wrapped(int value, int size)
{
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

// One wrap into 0..size-1 of a value at most one size outside it.
int WrappedOnce(int value, int size)
{
    if (value < 0)
        return value + size;
    return value > size - 1 ? value - size : value;
}

int FloorQuarter(int sum)
{
    return sum >= 0 ? sum / 4 : -((-sum + 3) / 4);
}

// The distance along one axis of the surface, the shorter way round.
int AroundDistance(int difference, int size)
{
    const int straight = std::abs(difference);
    return size - straight < straight ? size - straight : straight;
}

bool PlayerInWorld()
{
    return pPlayerObject != nullptr && pPlayerObject->inVoid == 0;
}

// Moves every draw item by a whole surface width or height, which keeps it in its ring cell, and
// lists it again there.
void ShiftWorld(int dx, int dy)
{
    WorldView::InvalidateScreen();
    std::vector<CDrawItem*> items;
    for (int y = 0; y < WorldView::RING_SIZE; ++y)
        for (int x = 0; x < WorldView::RING_SIZE; ++x)
            for (CDrawItem* item = WorldView::CellHead(x, y); item != nullptr; item = item->next) {
                item->locX = static_cast<std::int16_t>(item->locX + dx);
                item->locY = static_cast<std::int16_t>(item->locY + dy);
                items.push_back(item);
            }
    for (CDrawItem* item : items) {
        item->RemoveFromDrawList();
        item->AddToDrawList();
    }
}

// The centre after a step on the surface, wrapped over its edges.
void WrapCentre()
{
    if (MapManager::mapx > MapManager::SURFACE_WIDTH - 1) {
        MapManager::mapx -= MapManager::SURFACE_WIDTH;
        ShiftWorld(-MapManager::SURFACE_WIDTH, 0);
    }
    if (MapManager::mapx < 0) {
        MapManager::mapx += MapManager::SURFACE_WIDTH;
        ShiftWorld(MapManager::SURFACE_WIDTH, 0);
    }
    if (MapManager::mapy > MapManager::MAP_HEIGHT - 1) {
        MapManager::mapy -= MapManager::MAP_HEIGHT;
        ShiftWorld(0, -MapManager::MAP_HEIGHT);
    }
    if (MapManager::mapy < 0) {
        MapManager::mapy += MapManager::MAP_HEIGHT;
        ShiftWorld(0, MapManager::MAP_HEIGHT);
    }
}

// The height of the corner of cell (x, y) that lies (dx, dy) from it, wrapped around the whole
// map; 0 for a cell outside the map.
std::int8_t CornerHeight(int x, int y, int dx, int dy)
{
    return InsideMap(x, y) ? CellAt(Wrapped(x + dx, MapManager::mapWidth), Wrapped(y + dy, MapManager::mapHeight)).z
                           : std::int8_t{0};
}

// A land cell at (x, y) made from the map at (readX, readY). Untextured land is always flat;
// textured land with equal corners is flat only when the 4 x 4 cells around it (read positions)
// are as high too, or reach past the map, and stretched otherwise. The slopes that light a
// stretched cell are read around its own position, which is the read position but over the
// surface's edges.
CDrawItem* MakeLand(int x, int y, int readX, int readY, int tile)
{
    CDrawItem* land = nullptr;
    if (GetLandTile(tile).texture == 0) {
        land = NewTerrainObj(tile, Coords(x, y, CornerHeight(readX, readY, 0, 0)));
    } else {
        const LandHeights around = MapManager::GetLandHeights(readX, readY);
        std::int8_t corners[MapManager::NUM_CORNERS];
        around.CornersOf(1, 1, corners);
        const bool even = std::all_of(corners + 1, corners + MapManager::NUM_CORNERS,
                                      [&](std::int8_t z) { return z == corners[0]; });
        if (even && around.FlatAt(corners[0])) {
            land = NewTerrainObj(tile, Coords(x, y, corners[0]));
        } else {
            const int average = FloorQuarter(corners[0] + corners[1] + corners[2] + corners[3]);
            const bool readInPlace = x == readX && y == readY;
            land = NewTexTerrObj(tile, Coords(x, y, average), corners,
                                 readInPlace ? around : MapManager::GetLandHeights(x, y));
        }
    }
    land->AddToDrawList();
    return land;
}

void MakeMissingLand()
{
    const bool surface = OnSurface(MapManager::mapx);
    LandReadWindow window((MapManager::mapx - MapManager::LAND_RANGE - 2) >> BLOCK_SHIFT,
                          (MapManager::mapy - MapManager::LAND_RANGE - 2) >> BLOCK_SHIFT);
    for (int y = MapManager::mapy - MapManager::LAND_RANGE; y <= MapManager::mapy + MapManager::LAND_RANGE; ++y)
        for (int x = MapManager::mapx - MapManager::LAND_RANGE; x <= MapManager::mapx + MapManager::LAND_RANGE; ++x)
            if (WorldView::LandAt(x, y) == nullptr) {
                if (surface)
                    MapManager::NewTerrainItem(x, y);
                else
                    MapManager::NewDungeonTerrainItem(x, y);
            }
}

// Land that rises over the player's head (a cave's ceiling) is hidden above the player.
void PopLand()
{
    const CDrawItem* centre = WorldView::LandAt(MapManager::mapx, MapManager::mapy);
    const int landZ = centre != nullptr ? centre->locZ : 0;
    const int top = MapManager::mapz + LAND_POP_HEIGHT;
    if (top >= landZ) {
        if (WorldView::LandPopped()) {
            WorldView::UnpopLand();
            WorldView::InvalidateScreen();
        }
        return;
    }
    if (!WorldView::LandPopped()) {
        WorldView::ClearGameArea();
        WorldView::PopLandAbove(top);
        WorldView::InvalidateScreen();
    } else if (WorldView::LandPopAltitude() != top) {
        WorldView::PopLandAbove(top);
        WorldView::InvalidateScreen();
    }
}

// The 6 x 6 blocks from a first column and row.
struct BlockWindow {
    int column;
    int row;

    bool Holds(int blockColumn, int blockRow) const
    {
        return blockColumn >= column && blockColumn < column + MapManager::WINDOW_BLOCKS && blockRow >= row &&
               blockRow < row + MapManager::WINDOW_BLOCKS;
    }
};

void ReleaseStaticsOutside(const BlockWindow& window)
{
    for (CObj* object = CObjectManager::masterObjectList; object != nullptr;) {
        CObj* next = object->pNextObj;
        if (!object->IsDynamic() && !object->IsMultiComp() &&
            !window.Holds(object->locX >> BLOCK_SHIFT, object->locY >> BLOCK_SHIFT))
            object->Release();
        object = next;
    }
}

void ForgetBlocksOutside(const BlockWindow& window)
{
    for (int& block : MapManager::loadedChunks)
        if (block != MapManager::NO_CHUNK &&
            !window.Holds(block / MapManager::heightChunks, block % MapManager::heightChunks))
            block = MapManager::NO_CHUNK;
}

bool IsLoaded(int block)
{
    return std::find(std::begin(MapManager::loadedChunks), std::end(MapManager::loadedChunks), block) !=
           std::end(MapManager::loadedChunks);
}

void RecordLoaded(int block)
{
    int* freeSlot = std::find(std::begin(MapManager::loadedChunks), std::end(MapManager::loadedChunks),
                              MapManager::NO_CHUNK);
    if (freeSlot != std::end(MapManager::loadedChunks))
        *freeSlot = block;
}

void PlaceStatic(std::uint16_t graphic, int x, int y, int z, std::uint16_t hue)
{
    if (graphic > MAX_STATIC_GRAPHIC)
        graphic = SHOWN_FOR_BAD_GRAPHIC;
    CObj* object = NewStaticObj(graphic);
    const ITEM_TILE_DATA& tile = GetItemTile(graphic);
    if ((tile.flags & TileFlag::LIGHT_SOURCE) != 0)
        object->direction = tile.quality;
    object->hue = hue;
    object->ToWorld(Coords(x, y, z));
}

// The statics of one block into the world: records of {u16 graphic, i8 x and y in the block,
// i8 height, u16 hue}.
void LoadBlock(int column, int row)
{
    std::int32_t length = 0;
    const std::uint8_t* item = CDHDCache::GetCacheItem(STAIDX0_MUL, STATICS0_MUL,
                                                       column * MapManager::heightChunks + row, &length, nullptr);
    // Placing an object may look its art up in the data files, which can evict this item.
    const std::vector<std::uint8_t> records(item, item != nullptr ? item + length : item);
    ByteCursor bytes(records.data(), records.size());
    while (bytes.Remaining() >= STATIC_RECORD_BYTES) {
        const std::uint16_t graphic = bytes.U16();
        const int x = bytes.I8();
        const int y = bytes.I8();
        const int z = bytes.I8();
        const std::uint16_t hue = bytes.U16();
        PlaceStatic(graphic, column * MapManager::BLOCK_SIZE + x, row * MapManager::BLOCK_SIZE + y, z, hue);
    }
}

}  // namespace

void MapManager::startup()
{
    EKReport::message("MapManager::startup: begin.\n");
    mapWidth = MAP_WIDTH;
    mapHeight = MAP_HEIGHT;
    widthChunks = MAP_WIDTH / BLOCK_SIZE;
    heightChunks = MAP_HEIGHT / BLOCK_SIZE;
    mapx = mapy = mapz = 0;
    mapArea = -1;
    std::fill(std::begin(loadedChunks), std::end(loadedChunks), NO_CHUNK);
    lastChunkX = lastChunkY = NO_WINDOW;
}

void MapManager::shutdown() {}

void MapManager::ResetAll()
{
    ForgetLoadedBlocks();
    WorldView::ClearRing();
}

void MapManager::ForgetLoadedBlocks()
{
    lastChunkX = lastChunkY = NO_WINDOW;
    std::fill(std::begin(loadedChunks), std::end(loadedChunks), NO_CHUNK);
    mapArea = -1;
}

void MapManager::point_at(int x, int y, int z, int area)
{    RecalcMapVersionInfo();

    WorldView::InvalidateScreen();
    if (x != -1) {
        mapx = x;
        mapy = y;
        mapz = z;
    }
    mapArea = area;
    if (x != -1 && PlayerInWorld()) {
        HandleMapMove();
        ObjectWindows::ResetMissiles();
    }
}

void MapManager::move(int dx, int dy, int z)
{
    const bool fromSurface = OnSurface(mapx);
    mapx += dx;
    mapy += dy;
    if (fromSurface)
        WrapCentre();
    mapz = z;
    if (PlayerInWorld())
        HandleMapMove();
}

void MapManager::HandleMapMove()
{
    WorldView::FollowPlayerCell();
    CacheInStaticObjects();
    MakeMissingLand();
    ObjectWindows::RedrawRadar();
    PopLand();
}

void MapManager::CacheInStaticObjects()
{
    const BlockWindow window{(mapx - LAND_RANGE) >> BLOCK_SHIFT, (mapy - LAND_RANGE) >> BLOCK_SHIFT};
    if (window.column == lastChunkX && window.row == lastChunkY)
        return;
    ReleaseStaticsOutside(window);
    ForgetBlocksOutside(window);
    const int lastRow = std::min(window.row + WINDOW_BLOCKS - 1, heightChunks - 1);
    const int lastColumn = std::min(window.column + WINDOW_BLOCKS - 1, widthChunks - 1);
    for (int row = std::max(window.row, 0); row <= lastRow; ++row)
        for (int column = std::max(window.column, 0); column <= lastColumn; ++column) {
            const int block = column * heightChunks + row;
            if (IsLoaded(block))
                continue;
            LoadBlock(column, row);
            RecordLoaded(block);
        }
    lastChunkX = window.column;
    lastChunkY = window.row;
}

CDrawItem* MapManager::NewTerrainItem(int x, int y)
{
    const int readX = WrappedOnce(x, SURFACE_WIDTH);
    const int readY = WrappedOnce(y, MAP_HEIGHT);
    return MakeLand(x, y, readX, readY, GetTileAt(readX, readY) & LAND_TILE_MASK);
}

CDrawItem* MapManager::NewDungeonTerrainItem(int x, int y)
{
    const bool inDungeon = x >= SURFACE_WIDTH && x < MAP_WIDTH && y >= 0 && y < MAP_HEIGHT;
    return MakeLand(x, y, x, y, inDungeon ? GetTileAt(x, y) & LAND_TILE_MASK : DUNGEON_EDGE_TILE);
}

std::uint16_t MapManager::GetTileAt(int x, int y)
{
    if (!InsideMap(x, y))
        return OUT_OF_MAP_TILE;
    return CellAt(x, y).tile;
}

const std::int8_t* MapManager::GetElevationsAt(int x, int y)
{
    static std::int8_t corners[NUM_CORNERS];
    for (int corner = 0; corner < NUM_CORNERS; ++corner)
        corners[corner] = CornerHeight(x, y, xdif[corner], ydif[corner]);
    return corners;
}

LandHeights MapManager::GetLandHeights(int x, int y)
{
    LandHeights around;
    if (LandReadWindow* window = LandReadWindow::Active(); window != nullptr && window->HeightsAround(x, y, around))
        return around;
    for (int row = 0; row < LandHeights::SIDE; ++row)
        for (int column = 0; column < LandHeights::SIDE; ++column) {
            const int cx = x - 1 + column, cy = y - 1 + row;
            around.z[row][column] = CellAt(Wrapped(cx, mapWidth), Wrapped(cy, mapHeight)).z;
            around.inside[row][column] = InsideMap(cx, cy);
        }
    return around;
}

void LandHeights::CornersOf(int column, int row, std::int8_t (&corners)[4]) const
{
    if (!inside[row][column]) {
        std::fill(std::begin(corners), std::end(corners), 0);
        return;
    }
    for (int corner = 0; corner < MapManager::NUM_CORNERS; ++corner)
        corners[corner] = z[row + ydif[corner]][column + xdif[corner]];
}

bool LandHeights::FlatAt(int height) const
{
    for (int row = 0; row < SIDE; ++row)
        for (int column = 0; column < SIDE; ++column) {
            if (!inside[row][column])
                return true;
            if (z[row][column] != height)
                return false;
        }
    return true;
}

// Walks the points between the two ends in 16.16 fixed point.
int MapManager::LineOfSight(Coords from, Coords to, int flags)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int dz = to.z - from.z;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return 1;
    const int stepX = (dx << FIXED_POINT_SHIFT) / steps;
    const int stepY = (dy << FIXED_POINT_SHIFT) / steps;
    const int stepZ = (dz << FIXED_POINT_SHIFT) / steps;
    int x = from.x << FIXED_POINT_SHIFT;
    int y = from.y << FIXED_POINT_SHIFT;
    int z = from.z << FIXED_POINT_SHIFT;
    for (int point = 1; point < steps; ++point) {
        x += stepX;
        y += stepY;
        z += stepZ;
        const Coords at(x >> FIXED_POINT_SHIFT, y >> FIXED_POINT_SHIFT, z >> FIXED_POINT_SHIFT);
        const CObj* blocker = CObjectManager::GetObjWithZAt(at);
        if (blocker != nullptr && (blocker->GetFlags() & static_cast<std::uint32_t>(flags)) != 0)
            return 0;
    }
    return 1;
}

int MapManager::DistBetween(const Coords& a, const Coords& b)
{
    return ::DistBetween(a, b.x, b.y);
}

int DistBetween(const Coords& a, int x, int y)
{
    if (OnSurface(a.x) != OnSurface(x))
        return MapManager::FAR_AWAY;
    int dx = std::abs(a.x - x);
    int dy = std::abs(a.y - y);
    if (OnSurface(x)) {
        dx = AroundDistance(dx, MapManager::SURFACE_WIDTH);
        dy = AroundDistance(dy, MapManager::MAP_HEIGHT);
    }
    return dx > dy ? dx : dy;
}

void MapManager::AddChunk(int, unsigned char*) {}

void MapManager::AddChunkObjs(int, unsigned char*) {}

void MapManager::SetElevationAt(int, int, int) {}
