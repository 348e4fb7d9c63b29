/*
 * Turns art in 16.16 fixed point with sine and cosine tables built once at start-up.
 * GetRotatedRect gives the area that a turned rectangle needs, and DrawSkipRotated fills such an
 * area by turning each destination pixel back into the art. Both read the same tables, so an angle
 * byte means the same turn in both.
 */
#include "render/rotatedart.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"

namespace {

constexpr double PI = 3.14159265359;
constexpr double ANGLE_STEP = 0.0078125;  // 1/128 of a half turn
constexpr double FIXED_ONE = 65536.0;
constexpr int FIXED_SHIFT = 16;

template <typename Trig>
std::array<std::int32_t, NUM_ANGLES> MakeTable(Trig trig)
{
    std::array<std::int32_t, NUM_ANGLES> table{};
    // Entry 32 is an eighth of a turn: sin gives 0.70710..., times 65536 is 46340.95, stored as
    // 46340.
    for (int i = 0; i < NUM_ANGLES; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(trig(PI * i * ANGLE_STEP) * FIXED_ONE);
    return table;
}

// Products are taken in 64 bits: a large rectangle would overflow 32.
std::int32_t Turned(std::int64_t a, std::int32_t ta, std::int64_t b, std::int32_t tb)
{
    // The shift rounds down, not toward zero, so a small negative product gives -1.
    return static_cast<std::int32_t>((a * ta + b * tb) >> FIXED_SHIFT);
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

Point TurnAbout(Point p, Point centre, std::int32_t s, std::int32_t c)
{
    const std::int64_t dx = p.x - centre.x, dy = p.y - centre.y;
    return {Turned(dx, c, -dy, s) + centre.x, centre.y - Turned(dx, s, dy, c)};
}

}  // namespace

const std::array<std::int32_t, NUM_ANGLES> sintab = MakeTable([](double a) { return std::sin(a); });
const std::array<std::int32_t, NUM_ANGLES> costab = MakeTable([](double a) { return std::cos(a); });

void GetRotatedRect(int angle, RECT* r)
{
    // The mask wraps any int into the table: -1 becomes 255 and 256 becomes 0.
    const auto index = static_cast<std::size_t>(angle & (NUM_ANGLES - 1));
    const std::int32_t s = sintab[index], c = costab[index];
    const Point centre = {r->left + ((r->right - r->left) >> 1), r->top + ((r->bottom - r->top) >> 1)};
    const Point corners[] = {{r->left, r->top}, {r->right, r->top}, {r->left, r->bottom}, {r->right, r->bottom}};
    // The box starts inside out, so the first corner sets all four sides. A rectangle (0, 0, 40,
    // 20) at angle 64 turns about (20, 10) into (10, -10, 30, 30).
    RECT box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Point corner : corners) {
        const Point p = TurnAbout(corner, centre, s, c);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    *r = box;
}

void DrawSkipRotated(const std::uint16_t* art, const RECT* box, int x, int y, std::uint8_t angle, const RECT* clip)
{
    std::uint16_t* frame = GraphicManager::pMainBitmap;
    if (art == nullptr || frame == nullptr)
        return;
    const std::int32_t s = sintab[angle], c = costab[angle];
    const int width = ArtWidth(art), height = ArtHeight(art);
    const int hw = width >> 1, hh = height >> 1;
    // The box rows and columns whose destination lies inside the clip.
    const int left = std::max(box->left, clip->left - x + box->left);
    const int right = std::min(box->right, clip->right - x + box->left);
    const int top = std::max(box->top, clip->top - y + box->top);
    const int bottom = std::min(box->bottom, clip->bottom - y + box->top);
    for (int by = top; by < bottom; ++by) {
        // Already has the box's left edge taken off, so adding bx gives the pixel's index. The
        // clip is the only bound on it and must lie inside the bitmap.
        const std::ptrdiff_t rowAt = static_cast<std::ptrdiff_t>(y + by - box->top) * screenWidth + x - box->left;
        const std::int64_t dy = hh - by;
        for (int bx = left; bx < right; ++bx) {
            const std::int64_t dx = bx - hw;
            // Looking up the art from the destination leaves no holes, which turning art pixels
            // forward would.
            const int u = Turned(dx, c, -dy, s) + hw;
            const int v = hh - Turned(dy, c, dx, s);
            // The corners of the box fall outside the turned picture; GetPixel must not be asked
            // for them.
            if (u < 0 || u >= width || v < 0 || v >= height)
                continue;
            const std::uint16_t pixel = SkipDrawHandler::GetPixel(art, u, v);
            if (pixel != 0)
                frame[rowAt + bx] = pixel;
        }
    }
}
