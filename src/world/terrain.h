#pragma once
// CTerrain: a flat land cell in the draw list, from the terrain pool. Constructed only while the
// pool builds a block.

#include <cstdint>

#include "world/coords.h"
#include "world/drawitem.h"

class CTerrain : public CDrawItem {
public:
    static constexpr int BLOCK_SIZE = 128;

    CTerrain();

    // Stores the land tile and the position.
    void Init(int theTile, const Coords& position);

    // Back to the terrain pool, off the draw list.
    void Release() override;
    // The land tile's diamond (src/render/objectdrawing.cpp).
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    // Sorted one below its altitude, before the objects of its cell.
    void AddToDrawList() override;
    bool IsTerrain() const override { return true; }
    bool IsDynamic() const override { return false; }
    // Above the hidden-land altitude while the land over the player is hidden.
    bool IsPopped() const override;

    std::int32_t tile = 0;
};

// A flat land cell from the terrain pool.
CTerrain* NewTerrainObj(int tile, const Coords& position);

extern std::int32_t numTerrain;
extern std::int32_t maxTerrain;
extern bool inNewTerrain;
