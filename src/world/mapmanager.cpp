#include "world/mapmanager.h"

#include <cstdlib>

#include "foundation/ekreport.h"
#include "world/bytecursor.h"
#include "world/dhdcache.h"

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

namespace {

constexpr int BLOCK_HEADER_BYTES = 4;
constexpr int CELL_BYTES = 3;
constexpr int SURFACE_HEIGHT = MapManager::MAP_HEIGHT;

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

// A cell of the map, known to lie inside it; a block the files do not give is tile 0 at height 0.
LandCell CellAt(int x, int y)
{
    const int block = (x / MapManager::BLOCK_SIZE) * MapManager::heightChunks + y / MapManager::BLOCK_SIZE;
    const std::uint8_t* bytes = CDHDCache::GetCacheItem(MAP0_MUL, block);
    if (bytes == nullptr)
        return {0, 0};
    const int cell = (y % MapManager::BLOCK_SIZE) * MapManager::BLOCK_SIZE + x % MapManager::BLOCK_SIZE;
    ByteCursor fields(bytes + BLOCK_HEADER_BYTES + cell * CELL_BYTES, CELL_BYTES);
    const std::uint16_t tile = fields.U16();
    return {tile, fields.I8()};
}

int Wrapped(int value, int size)
{
    const int rest = value % size;
    return rest < 0 ? rest + size : rest;
}

bool OnSurface(int x)
{
    return x < MapManager::SURFACE_WIDTH;
}

// The distance along one axis of the surface, the shorter way round.
int AroundDistance(int difference, int size)
{
    const int straight = std::abs(difference);
    return size - straight < straight ? size - straight : straight;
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
}

void MapManager::shutdown() {}

void MapManager::ResetAll()
{
    mapArea = -1;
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
        corners[corner] = InsideMap(x, y)
                              ? CellAt(Wrapped(x + xdif[corner], mapWidth), Wrapped(y + ydif[corner], mapHeight)).z
                              : 0;
    return corners;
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
        dy = AroundDistance(dy, SURFACE_HEIGHT);
    }
    return dx > dy ? dx : dy;
}
