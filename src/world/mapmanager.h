#pragma once
// The map around the player. MapManager holds the view centre (the player's last confirmed cell)
// and answers questions about the land: tile ids, corner heights, distances and line of sight.
//
// Geometry: 6144 x 4096 cells in blocks of 8 x 8, block number = column x 512 + row. The surface
// (x below 5120) wraps around at x 5120 and y 4096; the dungeon area (x 5120 to 6143) does not,
// and no distance is measured between the two: it is 9999.

#include <cstdint>

#include "world/coords.h"

class MapManager {
public:
    static constexpr int MAP_WIDTH = 6144;
    static constexpr int MAP_HEIGHT = 4096;
    static constexpr int SURFACE_WIDTH = 5120;
    static constexpr int BLOCK_SIZE = 8;
    // A position outside the map answers this tile (callers keep its low 15 bits).
    static constexpr std::uint16_t OUT_OF_MAP_TILE = 0x8001;
    // The distance between the surface and the dungeon area.
    static constexpr int FAR_AWAY = 9999;
    static constexpr int NUM_CORNERS = 4;

    // Sets the geometry and forgets every position.
    static void startup();
    static void shutdown();
    // Forgets the loaded blocks and the map area before a new login.
    static void ResetAll();

    // The land tile id of a cell, or OUT_OF_MAP_TILE outside the map.
    static std::uint16_t GetTileAt(int x, int y);
    // The heights of the cell's corners: the cell itself, its east, south-east and south
    // neighbours, each wrapped around the whole map (6144 x 4096); all 0 outside the map. The
    // array is overwritten by the next call.
    static const std::int8_t* GetElevationsAt(int x, int y);
    // Tile distance: the larger of the two axis distances, the shorter way round on the surface.
    static int DistBetween(const Coords& a, const Coords& b);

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
};

// The tile distance between a position and a cell (see MapManager::DistBetween).
int DistBetween(const Coords& a, int x, int y);
