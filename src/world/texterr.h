#pragma once
// CTexTerr: a stretched, textured land cell in the draw list, from its own pool. Its four corner
// heights are those of the cell itself (0), its east (1), south-east (2) and south (3)
// neighbours. Constructed only while the pool builds a block.

#include <cstdint>

#include "world/coords.h"
#include "world/drawitem.h"

struct LandHeights;

class CTexTerr : public CDrawItem {
public:
    static constexpr int BLOCK_SIZE = 128;
    static constexpr int NUM_CORNERS = 4;
    // Corner 2 this far above corner 0 turns the cell away from the viewer.
    static constexpr int FACES_AWAY_RISE = 11;

    CTexTerr();

    // Stores tile, position and corner heights, then works out the faces-away flag, the two
    // triangles with their top corners and the vertex lights from the heights around it.
    void Init(int theTile, const Coords& position, const std::int8_t* cornerHeights, const LandHeights& around);

    void Release() override;
    // Two textured, shaded triangles over the corner heights (src/render/objectdrawing.cpp).
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    // Sorted one below its surface height.
    void AddToDrawList() override;
    bool IsTerrain() const override { return true; }
    bool IsTexTerr() const override { return true; }
    bool IsDynamic() const override { return false; }
    // Both triangles' tops above the hidden-land altitude while the land over the player is hidden.
    bool IsPopped() const override;
    // The middle of the diagonal that differs less (of corners 0 and 2, or 1 and 3), rounded down.
    int GetSurfaceElev() const override;
    // The lowest corner.
    int GetLowestElev() const override;
    // The height of the cell's edge toward a direction: the corner a diagonal points at, or the
    // middle (rounded down) of the two corners of the side a straight direction points at.
    int GetDirectionalElev(int direction) const override;

    std::int32_t tile = 0;
    std::int32_t vertexLight[NUM_CORNERS] = {};
    std::int32_t triangleA[3] = {};
    std::int32_t triangleB[3] = {};
    std::int32_t topA = 0;
    std::int32_t topB = 0;
    std::int8_t corners[NUM_CORNERS] = {};
    std::int32_t facesAway = 0;

private:
    // The cell is cut along corners 0 and 2 (the diagonal that differs less), else along 1 and 3.
    bool IsVertical() const;
    // The shading of each corner from the slopes of the 3 x 3 cells around it.
    void ComputeVertexLights(const LandHeights& around);
    void ChooseTriangles();
};

// A stretched land cell from its pool, lit by the slopes of the map around its position, or of
// the heights around it already read there.
CTexTerr* NewTexTerrObj(int tile, const Coords& position, const std::int8_t* cornerHeights);
CTexTerr* NewTexTerrObj(int tile, const Coords& position, const std::int8_t* cornerHeights, const LandHeights& around);

extern std::int32_t numTexTerr;
extern std::int32_t maxTexTerr;
extern bool inNewTexTerr;
