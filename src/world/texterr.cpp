/*
 * Builds stretched land cells from a pool and derives from their corner heights what drawing and
 * elevation queries need. NewTexTerrObj takes a cell and runs Init, which stores the corners and
 * then fills the facing flag, the corner lights and the two triangles. The elevation methods read
 * the stored corners afresh, and IsVertical makes the choice of diagonal for both the triangles
 * and the surface height, so the two agree.
 */
#include "world/texterr.h"

#include <algorithm>
#include <cmath>

#include "world/mapmanager.h"
#include "world/objectpool.h"
#include "foundation/assertion.h"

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
// Triangles of this cut share the edge between corners 0 and 2; those of the other share the edge
// between 1 and 3.
constexpr TRIANGLE_CUT VERTICAL_CUT = {{0, 1, 2}, {2, 3, 0}, {0, 1, 2}, {2, 3, 0}};
constexpr TRIANGLE_CUT HORIZONTAL_CUT = {{0, 1, 3}, {1, 2, 3}, {0, 1, 3}, {2, 3, 1}};

int Distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

// The highest corner; on equal heights the earliest of `order` wins.
std::int32_t TopCorner(const std::int8_t* corners, const std::int32_t (&order)[3])
{
    // Only a strictly higher corner replaces the current one, which lets the order settle ties:
    // heights 5, 5, 3 in the order 0, 1, 2 give corner 0.
    std::int32_t top = order[0];
    for (const std::int32_t corner : order)
        if (corners[corner] > corners[top])
            top = corner;
    return top;
}

}  // namespace

namespace {

struct NORMAL {
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
};

// The corners of a cell share the normals of the four cells around them, in the 3 x 3 block
// around the cell numbered row by row from the north-west.
constexpr int CORNER_CELLS[CTexTerr::NUM_CORNERS][4] = {{0, 1, 3, 4}, {1, 2, 4, 5}, {4, 5, 7, 8}, {3, 4, 6, 7}};
constexpr NORMAL LIGHT_DIRECTION = {100, -30, 23};
constexpr int MAX_VERTEX_LIGHT = 15;
constexpr float NORMAL_LENGTH = 256.0f;

NORMAL CellNormal(const std::int8_t (&h)[CTexTerr::NUM_CORNERS])
{
    const int z0 = 4 * h[0], z1 = 4 * h[1], z2 = 4 * h[2], z3 = 4 * h[3];
    if (Distance(h[0], h[2]) <= Distance(h[1], h[3]))
        return {22 * (z3 - z1), 22 * (z2 - z0), -968};
    return {22 * (z3 - z1), 22 * (z0 - z2), 968};
}

std::int32_t VertexLight(NORMAL v)
{
    // Corner heights differ by at most 255, so x and y stay within 22 * 4 * 255 = 22440 and the
    // sum of squares fits 32 bits.
    const float length = std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y + v.z * v.z));
    // A zero vector has no direction, and the division below would fail on it.
    if (length == 0.0f)
        return 0;
    const float scale = NORMAL_LENGTH / length;
    const auto nx = static_cast<std::int32_t>(static_cast<float>(v.x) * scale);
    const auto ny = static_cast<std::int32_t>(static_cast<float>(v.y) * scale);
    const auto nz = static_cast<std::int32_t>(static_cast<float>(v.z) * scale);
    // The vector now has a length of about 256, so only its direction counts. For {0, 0, 968} the
    // z part becomes about 256, and 23 * 256 / 1000 gives 5; negative results are clamped to 0.
    const std::int32_t light = (LIGHT_DIRECTION.x * nx + LIGHT_DIRECTION.y * ny + LIGHT_DIRECTION.z * nz) / 1000;
    return std::clamp(light, 0, MAX_VERTEX_LIGHT);
}

}  // namespace

void CTexTerr::ComputeVertexLights(const LandHeights& around)
{
    NORMAL cells[9];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            std::int8_t heights[NUM_CORNERS];
            around.CornersOf(column, row, heights);
            // Filled row by row, so cell (column, row) lands at row * 3 + column, the numbering
            // that CORNER_CELLS uses.
            cells[n++] = CellNormal(heights);
        }
    for (int corner = 0; corner < NUM_CORNERS; ++corner) {
        NORMAL sum{0, 0, 0};
        for (const int cell : CORNER_CELLS[corner]) {
            sum.x += cells[cell].x;
            sum.y += cells[cell].y;
            sum.z += cells[cell].z;
        }
        // The shift divides the sum of four vectors by 4.
        vertexLight[corner] = VertexLight({sum.x >> 2, sum.y >> 2, sum.z >> 2});
    }
}

CTexTerr::CTexTerr()
{
    EK_ASSERT(inNewTexTerr);
}

void CTexTerr::Init(int theTile, const Coords& position, const std::int8_t* cornerHeights, const LandHeights& around)
{
    tile = theTile;
    locX = position.x;
    locY = position.y;
    locZ = position.z;
    // The corners must be stored before the facing flag and ChooseTriangles read them.
    for (int i = 0; i < NUM_CORNERS; ++i)
        corners[i] = cornerHeights[i];
    // With corner 0 at 5 the flag is set from corner 2 at 16 upwards; 15 leaves it clear.
    facesAway = corners[0] + FACES_AWAY_RISE <= corners[2] ? 1 : 0;
    ComputeVertexLights(around);
    ChooseTriangles();
}

bool CTexTerr::IsVertical() const
{
    // A tie counts as vertical. Heights 0, 4, 2, 10 differ by 2 along corners 0 and 2 and by 6
    // along 1 and 3, so the cut is vertical.
    return Distance(corners[0], corners[2]) <= Distance(corners[1], corners[3]);
}

void CTexTerr::ChooseTriangles()
{
    const bool vertical = IsVertical();
    const TRIANGLE_CUT& cut = vertical ? VERTICAL_CUT : HORIZONTAL_CUT;
    for (int i = 0; i < 3; ++i) {
        triangleA[i] = cut.a[i];
        triangleB[i] = cut.b[i];
    }
    topA = TopCorner(corners, cut.topOrderA);
    topB = TopCorner(corners, cut.topOrderB);
}

int CTexTerr::GetSurfaceElev() const
{
    // The shift rounds down for negative sums too: -1 and -2 give -2, where a division by 2 would
    // give -1.
    return IsVertical() ? (corners[0] + corners[2]) >> 1 : (corners[1] + corners[3]) >> 1;
}

int CTexTerr::GetLowestElev() const
{
    return *std::min_element(corners, corners + NUM_CORNERS);
}

int CTexTerr::GetDirectionalElev(int direction) const
{
    // By direction: the corner a diagonal points at, or the first corner of the side a straight
    // direction points at (the second is the next one round).
    constexpr int EDGE_CORNER[8] = {0, 1, 1, 2, 2, 3, 3, 0};
    // The mask keeps the index within the table whatever higher bits the direction carries.
    const int first = EDGE_CORNER[direction & 7];
    if ((direction & 1) != 0)
        return corners[first];
    // The remainder closes the ring: direction 6 starts at corner 3 and pairs it with corner 0.
    return (corners[first] + corners[(first + 1) % NUM_CORNERS]) >> 1;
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
    return NewTexTerrObj(tile, position, cornerHeights, MapManager::GetLandHeights(position.x, position.y));
}

CTexTerr* NewTexTerrObj(int tile, const Coords& position, const std::int8_t* cornerHeights, const LandHeights& around)
{
    CTexTerr* cell = texTerrPool.Take();
    cell->Init(tile, position, cornerHeights, around);
    return cell;
}
