#pragma once
// The map around the player. MapManager holds the view centre (the player's last confirmed cell)
// and keeps the world around it populated: the land cells within 18 cells of the centre and the
// static objects of the 6 x 6 map blocks around it, loaded from the statics files and released
// again when their block leaves that window. It answers questions about the land (tile ids,
// corner heights), measures distances and tests line of sight.
//
// Geometry: 6144 x 4096 cells in blocks of 8 x 8, block number = column x 512 + row. The surface
// (x below 5120) wraps around at x 5120 and y 4096: a step over its edge moves the centre and
// every draw item by the width (or height) of the surface, so that the world keeps coordinates
// near the centre. The dungeon area (x 5120 to 6143) does not wrap, and no distance is measured
// between the two: it is 9999.
//
// loadedChunks holds the block numbers whose statics are in the world, at most the 36 of the
// window; a block is recorded once loaded, also when it holds no statics.

#include <cstdint>

#include "world/coords.h"

class CDrawItem;

// The heights of the 4 x 4 cells from one west and north of a cell to two east and south of it,
// each read where GetElevationsAt reads a corner (wrapped around the whole map), and whether each
// lies inside the map. A stretched land cell's corners, the flatness around it and the slopes of
// the 3 x 3 cells that light it are all among them: read once, they answer every one of those.
struct LandHeights {
    static constexpr int SIDE = 4;
    // By row, then column; (1, 1) is the cell itself.
    std::int8_t z[SIDE][SIDE];
    bool inside[SIDE][SIDE];

    // The corners of the cell at a column and row of the 3 x 3 around the cell, as
    // GetElevationsAt gives them: all 0 for a cell outside the map.
    void CornersOf(int column, int row, std::int8_t (&corners)[4]) const;
    // Every cell of the patch as high as z, up to the first one outside the map.
    bool FlatAt(int height) const;
};

class MapManager {
public:
    static constexpr int MAP_WIDTH = 6144;
    static constexpr int MAP_HEIGHT = 4096;
    static constexpr int SURFACE_WIDTH = 5120;
    static constexpr int BLOCK_SIZE = 8;
    static constexpr int WINDOW_BLOCKS = 6;
    static constexpr int NUM_LOADED_CHUNKS = WINDOW_BLOCKS * WINDOW_BLOCKS;
    // Land cells are kept this many cells around the centre.
    static constexpr int LAND_RANGE = 18;
    static constexpr int NO_CHUNK = -1;
    static constexpr int NO_WINDOW = -9999;
    // A position outside the map answers this tile (callers keep its low 15 bits).
    static constexpr std::uint16_t OUT_OF_MAP_TILE = 0x8001;
    // The land of the dungeon area's surroundings.
    static constexpr std::uint16_t DUNGEON_EDGE_TILE = 580;
    // The distance between the surface and the dungeon area.
    static constexpr int FAR_AWAY = 9999;
    static constexpr int NUM_CORNERS = 4;
    // The maps this client has data for ("map0.mul" only): a map number the server gives must be
    // below this.
    static constexpr int NUM_MAPS = 1;

    // Sets the geometry and forgets every position and block.
    static void startup();
    static void shutdown();
    // Forgets the loaded blocks and the map area, and clears the cell ring, before a new login;
    // the static objects themselves go with the object manager's reset.
    static void ResetAll();
    // ResetAll without the ring's clearing: the next caching loads every block of its window again.
    static void ForgetLoadedBlocks();

    // Points the view at a cell (x -1 keeps the centre) of map `area`, and, while the player is
    // in the world, loads the land and statics around it.
    static void point_at(int x, int y, int z, int area);
    // Moves the centre by one confirmed step to height z, wrapping over the surface's edges.
    static void move(int dx, int dy, int z);
    // The land and static blocks and the heights that only a stand-alone server sends: this
    // client keeps the map as its data files hold it, and these do nothing.
    static void AddChunk(int block, unsigned char* data);
    static void AddChunkObjs(int block, unsigned char* data);
    static void SetElevationAt(int x, int y, int z);

    // The land tile id of a cell, or OUT_OF_MAP_TILE outside the map.
    static std::uint16_t GetTileAt(int x, int y);
    // The heights of the cell's corners: the cell itself, its east, south-east and south
    // neighbours, each wrapped around the whole map (6144 x 4096); all 0 outside the map. The
    // array is overwritten by the next call.
    static const std::int8_t* GetElevationsAt(int x, int y);
    // The heights around a cell (see LandHeights).
    static LandHeights GetLandHeights(int x, int y);
    // 1 when no object of the cells between the two positions (neither end) has any of `flags`
    // in its tile data flags at the line's height there, else 0.
    static int LineOfSight(Coords from, Coords to, int flags);
    // Tile distance: the larger of the two axis distances, the shorter way round on the surface.
    static int DistBetween(const Coords& a, const Coords& b);

    // Loads the statics and makes the land cells around the centre, then hides the land over
    // the player when it lies higher than the player.
    static void HandleMapMove();
    // Releases the statics of the blocks that left the 6 x 6 window around the centre and loads
    // those of the blocks that entered it.
    static void CacheInStaticObjects();
    // A land cell of the surface (read where the position wraps to) or of the dungeon area, put
    // into the draw list: flat, or stretched over its four corner heights.
    static CDrawItem* NewTerrainItem(int x, int y);
    static CDrawItem* NewDungeonTerrainItem(int x, int y);

    // The view centre, the map number (-1 for none) and the map bounds of the world-entry packet.
    static int mapx;
    static int mapy;
    static int mapz;
    static int mapArea;
    static int boundX;
    static int boundY;
    static int boundW;
    static int boundH;
    // Geometry in cells and in blocks.
    static int mapWidth;
    static int mapHeight;
    static int widthChunks;
    static int heightChunks;
    // The blocks whose statics are in the world (NO_CHUNK: a free slot), and the first block
    // column and row of the window loaded last (NO_WINDOW: none).
    static int loadedChunks[NUM_LOADED_CHUNKS];
    static int lastChunkX;
    static int lastChunkY;
};

// The tile distance between a position and a cell (see MapManager::DistBetween).
int DistBetween(const Coords& a, int x, int y);
