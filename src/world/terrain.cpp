/*
 * Hands out flat land cells from a pool and takes them back: NewTerrainObj takes a cell and fills
 * it through Init, and Release returns it for reuse.
 */
#include "world/terrain.h"

#include "world/objectpool.h"
#include "foundation/assertion.h"

std::int32_t numTerrain = 0;
std::int32_t maxTerrain = 0;
bool inNewTerrain = false;

namespace {

ObjectPool<CTerrain, CTerrain::BLOCK_SIZE, &CDrawItem::next> terrainPool(inNewTerrain, numTerrain, maxTerrain,
                                                                         nullptr);

}  // namespace

CTerrain::CTerrain()
{
    EK_ASSERT(inNewTerrain);
}

void CTerrain::Init(int theTile, const Coords& position)
{
    tile = theTile;
    locX = position.x;
    locY = position.y;
    locZ = position.z;
}

void CTerrain::Release()
{
    --numTerrain;
    // A listed cell must leave the draw list before the pool can hand the same object out again.
    if (inList != 0)
        RemoveFromDrawList();
    terrainPool.Give(this);
}

CTerrain* NewTerrainObj(int tile, const Coords& position)
{
    CTerrain* cell = terrainPool.Take();
    cell->Init(tile, position);
    return cell;
}
