#pragma once
// The 64 x 64 ring of cell lists around the player that the world draw list is kept in: map cell
// (x, y) lives in ring cell [y & 63][x & 63].
//
// The draw list that links items into the ring, and the clearing of the cells that leave it, are
// still to come: until then every ring cell is empty, and moving or clearing the ring has nothing
// to do.

class CDrawItem;

class DrawMapThingie {
public:
    static constexpr int RING_SIZE = 64;

    static void startup();
    static void shutdown();
    // Follows the player's map cell (MapManager::mapx, mapy), clearing the ring columns and rows
    // that leave it; after every change of that cell, before new land and statics are made.
    static void MoveCorner();
    // Clears every ring cell.
    static void ClearTable();

    // The head of each ring cell's list, bottom first; null for an empty cell.
    static CDrawItem* table[RING_SIZE][RING_SIZE];
};
