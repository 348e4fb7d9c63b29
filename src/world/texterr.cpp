#include "world/texterr.h"

#include "world/objectpool.h"
#include "world/worldassert.h"

std::int32_t numTexTerr = 0;
std::int32_t maxTexTerr = 0;
bool inNewTexTerr = false;

namespace {

ObjectPool<CTexTerr, CTexTerr::BLOCK_SIZE, &CDrawItem::next> texTerrPool(inNewTexTerr, numTexTerr, maxTexTerr,
                                                                         nullptr);

// The two ways to cut a cell into triangles, each with the order in which equal heights choose
// the top corner.
struct TRIANGLE_CUT {
    std::int32_t a[3];
    std::int32_t b[3];
    std::int32_t topOrderA[3];
    std::int32_t topOrderB[3];
};
constexpr TRIANGLE_CUT VERTICAL_CUT = {{0, 1, 2}, {2, 3, 0}, {0, 1, 2}, {2, 3, 0}};
constexpr TRIANGLE_CUT HORIZONTAL_CUT = {{0, 1, 3}, {1, 2, 3}, {0, 1, 3}, {2, 3, 1}};

int Distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

// The highest corner; on equal heights the earliest of `order` wins.
std::int32_t TopCorner(const std::int8_t* corners, const std::int32_t (&order)[3])
{
    std::int32_t top = order[0];
    for (const std::int32_t corner : order)
        if (corners[corner] > corners[top])
            top = corner;
    return top;
}

}  // namespace

CTexTerr::CTexTerr()
{
    WORLD_ASSERT(inNewTexTerr);
}

void CTexTerr::Init(int theTile, const Coords& position, const std::int8_t* cornerHeights)
{
    tile = theTile;
    locX = position.x;
    locY = position.y;
    locZ = position.z;
    for (int i = 0; i < NUM_CORNERS; ++i) {
        corners[i] = cornerHeights[i];
        vertexLight[i] = 0;
    }
    facesAway = corners[0] + FACES_AWAY_RISE <= corners[2] ? 1 : 0;
    ChooseTriangles();
}

void CTexTerr::ChooseTriangles()
{
    const bool vertical = Distance(corners[0], corners[2]) <= Distance(corners[1], corners[3]);
    const TRIANGLE_CUT& cut = vertical ? VERTICAL_CUT : HORIZONTAL_CUT;
    for (int i = 0; i < 3; ++i) {
        triangleA[i] = cut.a[i];
        triangleB[i] = cut.b[i];
    }
    topA = TopCorner(corners, cut.topOrderA);
    topB = TopCorner(corners, cut.topOrderB);
}

void CTexTerr::Release()
{
    --numTexTerr;
    if (inList != 0)
        RemoveFromDrawList();
    texTerrPool.Give(this);
}

CTexTerr* NewTexTerrObj(int tile, const Coords& position, const std::int8_t* cornerHeights)
{
    CTexTerr* cell = texTerrPool.Take();
    cell->Init(tile, position, cornerHeights);
    return cell;
}
