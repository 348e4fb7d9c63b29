/*
 * Draws flat land tiles and shaded triangles, each through one shared path for its plain and
 * greyed version. A tile goes through DrawTile, which takes its row shapes from tables filled once
 * during static initialisation and hands each visible run of pixels to a copy functor. A triangle
 * goes through DrawTexturedTriangle, which builds the vertices, to Rasterise, which walks a left
 * and a right edge down the rows while DrawSpan shades the pixels between them. Nothing here
 * checks the bitmap's own size, so the clip rectangle must lie inside it.
 */
#include "render/landraster.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/lighttables.h"
#include "render/skipdrawhandler.h"

std::int32_t tileLineWidth[LAND_ROWS] = {};
std::int32_t tileScreenOffset[LAND_ROWS] = {};
std::int32_t tileLineOffset[LAND_ROWS] = {};
std::int32_t tso_tlw[LAND_ROWS] = {};

std::int32_t texX[8] = {0, 63, 63, 0, 0, 127, 127, 0};
std::int32_t texY[8] = {0, 0, 63, 63, 0, 0, 127, 127};

namespace {

constexpr int HALF = LAND_ROWS / 2;
constexpr int FRACTION_BITS = 12;
constexpr int ONE = 1 << FRACTION_BITS;

// The initialiser runs for its side effect, after the four tables above because they are defined
// earlier in the same file. Static initialisers of other files cannot count on the tables being
// filled. Row 0 gets width 2 at column 21, row 21 width 44 at column 0, row 22 width 42 at column
// 1, and row 43 width 0.
const bool rowTablesBuilt = [] {
    for (int r = 0; r < LAND_ROWS; ++r) {
        const bool upper = r < HALF;
        tileLineWidth[r] = upper ? 2 * (r + 1) : 2 * (LAND_ROWS - 1 - r);
        tileScreenOffset[r] = upper ? HALF - 1 - r : r - (HALF - 1);
        tileLineOffset[r] = LandRowStart(r) + (upper ? 0 : 1);
        tso_tlw[r] = tileScreenOffset[r] + tileLineWidth[r];
    }
    return true;
}();

struct PlainCopy {
    void operator()(std::uint16_t* dst, const std::uint16_t* src, int count) const { CopyPixels(dst, src, count); }
};

struct GreyCopy {
    void operator()(std::uint16_t* dst, const std::uint16_t* src, int count) const
    {
        // Bit 15 is masked off so that the palette index stays within 0-32767.
        for (int i = 0; i < count; ++i)
            dst[i] = GraphicManager::GrayPal[src[i] & 0x7FFF];
    }
};

// Clips the cell to columns left to right - 1 and rows top to end - 1, all relative to the cell,
// then cuts each row's run to those columns.
template <typename Copy>
void DrawTile(Copy copy, int landId, int x, int y, const RECT* clip)
{
    const std::uint16_t* tile = GraphicManager::GetTerrTileAddr(static_cast<unsigned short>(landId));
    if (tile == nullptr)
        return;
    const int left = clip->left - x > 0 ? clip->left - x : 0;
    const int right = clip->right - x < LAND_ROWS ? clip->right - x : LAND_ROWS;
    if (right <= left)
        return;
    const int top = clip->top - y > 0 ? clip->top - y : 0;
    // Row 43 has width 0, so an unclipped tile stops after row 42.
    const int end = clip->bottom < y + LAND_ROWS ? clip->bottom - y : LAND_ROWS - 1;
    std::uint16_t* row = GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(y + top) * screenWidth + x;
    for (int r = top; r < end; ++r, row += screenWidth) {
        const int s = tileScreenOffset[r], e = tso_tlw[r];
        const std::uint16_t* source = tile + tileLineOffset[r];
        // The clip cuts into the run or lies past it, so the source skips the same number of
        // pixels as the destination. In row 0 (columns 21 and 22) with left = 22, one pixel is
        // copied from source + 1. A count below 1 means the whole run is clipped away.
        if (left > s) {
            const int count = right >= e ? e - left : right - left;
            if (count >= 1)
                copy(row + left, source + (left - s), count);
        } else {
            // The count turns negative when the clip ends before the run starts.
            const int count = e <= right ? tileLineWidth[r] : right - s;
            if (count >= 1)
                copy(row + s, source, count);
        }
    }
}

struct Vertex {
    int x;
    int y;
    int u;
    int v;
    int light;
};

Vertex MakeVertex(const Point2d& p, int texSize, int light)
{
    // Size 1 with corner 3 gives entry 6, texture point (127, 127). The clamp keeps a corner
    // outside 1-4 from reading past the arrays.
    const int entry = 4 * texSize + p.corner - 1;
    const int clamped = std::clamp(entry, 0, 7);
    return {p.x, p.y, texX[clamped], texY[clamped], light};
}

// An edge walked one row at a time: x, texture coordinates and light in fixed point.
struct Edge {
    int x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0, l = 0, dl = 0;

    // The left edge runs one pixel to the left of its vertices.
    static Edge Between(const Vertex& from, const Vertex& to, bool left)
    {
        Edge e;
        // With no rows between the vertices the steps stay 0, which avoids a division by zero;
        // such an edge is good for its starting row only. The distance in x must stay below 524288
        // pixels for the fixed-point product to fit an int.
        const int rows = to.y - from.y;
        const int startX = (left ? from.x - 1 : from.x) * ONE;
        const int endX = (left ? to.x - 1 : to.x) * ONE;
        e.x = startX;
        e.u = from.u * ONE;
        e.v = from.v * ONE;
        e.l = from.light * ONE;
        if (rows != 0) {
            e.dx = (endX - startX) / rows;
            e.du = (to.u - from.u) * ONE / rows;
            e.dv = (to.v - from.v) * ONE / rows;
            e.dl = (to.light - from.light) * ONE / rows;
        }
        return e;
    }

    void Step()
    {
        x += dx;
        u += du;
        v += dv;
        l += dl;
    }
};

struct TexturePixels {
    const std::uint16_t* texture;
    int sizeShift;
    int maxCoordinate;
    bool greyed;

    std::uint16_t Lit(int u, int v, int light) const
    {
        // Rounded-down steps can carry a coordinate slightly past its end point, so it is clamped
        // before it indexes the texture.
        const int tu = std::clamp(u >> FRACTION_BITS, 0, maxCoordinate);
        const int tv = std::clamp(v >> FRACTION_BITS, 0, maxCoordinate);
        std::uint16_t p = texture[tu + (tv << sizeShift)];
        // Greying comes before the light, so that the light table darkens the grey value. At level
        // 16 a component of 31 becomes 31 x 16 / 32 = 15.
        if (greyed)
            p = GraphicManager::GrayPal[p & 0x7FFF];
        const std::uint8_t* l = llight[std::clamp(light >> FRACTION_BITS, 0, NUM_LIGHT_LEVELS - 1)].data();
        return static_cast<std::uint16_t>(l[p & 31] | l[(p >> 5) & 31] << 5 | l[(p >> 10) & 31] << 10);
    }
};

// One row between the edges; the lower part of a triangle leaves out the last pixel.
void DrawSpan(std::uint16_t* row, const Edge& left, const Edge& right, bool lastPixel, const TexturePixels& tex,
              const RECT& clip)
{
    const int xl = left.x >> FRACTION_BITS, xr = right.x >> FRACTION_BITS;
    const int width = xr - xl + 1;
    if (width <= 0)
        return;
    // One division serves all three steps. The products are taken in 64 bits: at width 1 a
    // difference of 127 texels already gives 520192 x 4096 = 2130706432, just under the int limit.
    const int r = ONE / width;
    const int dl = static_cast<int>((static_cast<std::int64_t>(right.l - left.l) * r) >> FRACTION_BITS);
    const int du = static_cast<int>((static_cast<std::int64_t>(right.u - left.u) * r) >> FRACTION_BITS);
    const int dv = static_cast<int>((static_cast<std::int64_t>(right.v - left.v) * r) >> FRACTION_BITS);
    int u = left.u, v = left.v, l = left.l;
    const int end = lastPixel ? xr + 1 : xr;
    // Pixels left of the clip are still walked, so that the texture and light are right at the
    // first visible one. Rows are clipped by the caller.
    for (int x = xl; x < end; ++x, u += du, v += dv, l += dl)
        if (x >= clip.left && x < clip.right)
            row[x] = tex.Lit(u, v, l);
}

// The middle vertex lies right of the long edge from top to bottom.
bool MiddleIsRight(const Vertex& top, const Vertex& middle, const Vertex& bottom)
{
    if (top.x == bottom.x)
        return middle.x > top.x;
    if (top.x == middle.x)
        return top.x >= bottom.x;
    if (middle.y == bottom.y)
        return middle.x > bottom.x;
    // Both divisors are positive: Rasterise has already handled a middle vertex level with the
    // top. For top (22, 0), middle (44, 22) and bottom (10, 44) the slopes are -1117 and 4096, so
    // the middle is on the right.
    const int longSlope = (bottom.x - top.x) * ONE / (bottom.y - top.y);
    const int middleSlope = (middle.x - top.x) * ONE / (middle.y - top.y);
    return longSlope < middleSlope;
}

void Rasterise(std::uint16_t* dest, const TexturePixels& tex, const Vertex (&vertices)[3], const RECT& clip)
{
    int topIndex = 0, bottomIndex = 0;
    for (int i = 1; i < 3; ++i) {
        if (vertices[i].y < vertices[topIndex].y)
            topIndex = i;
        if (vertices[i].y > vertices[bottomIndex].y)
            bottomIndex = i;
    }
    // All three vertices share one row, so there is nothing to fill.
    if (topIndex == bottomIndex)
        return;
    const Vertex& top = vertices[topIndex];
    const Vertex& bottom = vertices[bottomIndex];
    // The indices 0, 1 and 2 add up to 3, so the remaining one is the middle.
    const Vertex& middle = vertices[3 - topIndex - bottomIndex];

    Edge left, right;
    bool middleEndsLeft = false;
    // With a flat top, both edges run straight to the bottom vertex and no edge is replaced
    // halfway.
    if (middle.y == top.y) {
        const bool middleLeft = middle.x <= top.x;
        left = Edge::Between(middleLeft ? middle : top, bottom, true);
        right = Edge::Between(middleLeft ? top : middle, bottom, false);
    } else if (MiddleIsRight(top, middle, bottom)) {
        left = Edge::Between(top, bottom, true);
        right = Edge::Between(top, middle, false);
    } else {
        left = Edge::Between(top, middle, true);
        right = Edge::Between(top, bottom, false);
        middleEndsLeft = true;
    }
    const bool flatTop = middle.y == top.y;

    const auto rowAt = [dest](int y) { return dest + static_cast<std::ptrdiff_t>(y) * screenWidth; };
    for (int y = top.y; y <= middle.y; ++y) {
        if (y >= clip.top && y < clip.bottom)
            DrawSpan(rowAt(y), left, right, true, tex, clip);
        // The edges also step on rows outside the clip, to stay in line with y.
        left.Step();
        right.Step();
    }
    if (!flatTop) {
        // The short edge ended at the middle row, which is already drawn. Its successor starts on
        // that same row, so one step brings it level with the long edge at middle.y + 1.
        Edge& replaced = middleEndsLeft ? left : right;
        replaced = Edge::Between(middle, bottom, middleEndsLeft);
        replaced.Step();
    }
    for (int y = middle.y + 1; y <= bottom.y; ++y) {
        if (y >= clip.top && y < clip.bottom)
            DrawSpan(rowAt(y), left, right, false, tex, clip);
        left.Step();
        right.Step();
    }
}

void DrawTexturedTriangle(bool greyed, std::uint16_t* dest, const std::uint16_t* texture, int texSize,
                          const Point2d& a, const Point2d& b, const Point2d& c, int lightA, int lightB, int lightC,
                          const RECT* clip)
{
    // Sizes other than 0 and 1 have no entries in texX and texY.
    if (texture == nullptr || dest == nullptr || clip == nullptr || (texSize != 0 && texSize != 1))
        return;
    const TexturePixels tex{texture, 6 + texSize, (64 << texSize) - 1, greyed};
    const Vertex vertices[3] = {MakeVertex(a, texSize, lightA), MakeVertex(b, texSize, lightB),
                                MakeVertex(c, texSize, lightC)};
    Rasterise(dest, tex, vertices, *clip);
}

}  // namespace

void DrawTerrainTile(int landId, int x, int y, const RECT* clip)
{
    DrawTile(PlainCopy{}, landId, x, y, clip);
}

void DrawTerrainTileGreyed(int landId, int x, int y, const RECT* clip)
{
    DrawTile(GreyCopy{}, landId, x, y, clip);
}

void DrawTriangle(std::uint16_t* dest, const std::uint16_t* texture, int texSize, const Point2d& a,
                  const Point2d& b, const Point2d& c, int lightA, int lightB, int lightC, const RECT* clip)
{
    DrawTexturedTriangle(false, dest, texture, texSize, a, b, c, lightA, lightB, lightC, clip);
}

void DrawTriangleGreyed(std::uint16_t* dest, const std::uint16_t* texture, int texSize, const Point2d& a,
                        const Point2d& b, const Point2d& c, int lightA, int lightB, int lightC, const RECT* clip)
{
    DrawTexturedTriangle(true, dest, texture, texSize, a, b, c, lightA, lightB, lightC, clip);
}

// Heights 0, 5, 2, 4 give 2 against 1, so the result is false; a tie gives true. The differences
// are taken as int and cannot overflow.
bool isVertical(const std::int8_t* corners)
{
    return std::abs(corners[0] - corners[2]) <= std::abs(corners[1] - corners[3]);
}
