/*
 * Blends art into the frame by squared distance from a centre. IsCircleTransObj tells which
 * objects qualify, and DoDrawSkip_CircleTrans passes each run of an object's art to
 * HandleScanLine, which draws it plainly outside the circle and weights it against the existing
 * frame inside. What lies behind must therefore already be in the frame. The setters finish in
 * SetParams, which keeps the derived fields in step with radius and centre.
 */
#include "render/circtrans.h"

#include <algorithm>
#include <bit>

#include "app/settings.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"
#include "world/obj.h"
#include "world/player.h"
#include "world/worldview.h"

CircTrans circTrans;

namespace {
constexpr std::int32_t MIN_RADIUS = 2;
constexpr std::int32_t MAX_RADIUS = 256;
constexpr std::int32_t MAX_CENTRE_X = 639;
constexpr std::int32_t MAX_CENTRE_Y = 479;
constexpr std::uint16_t FIRST_CLEAR_GRAPHIC = 6038;
constexpr std::uint16_t LAST_CLEAR_GRAPHIC = 6066;
// Only objects reaching more than this above the player's feet are seen through.
constexpr int ABOVE_PLAYER = 5;

struct COMPONENTS {
    int r;
    int g;
    int b;
};

COMPONENTS Split(int p)
{
    return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
}

bool StrictOverlap(const RECT& a, const RECT& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

}  // namespace

CircTrans::CircTrans()
{
    SetParams();
}

void CircTrans::SetRadius(std::int32_t r)
{
    radius = std::clamp(r, MIN_RADIUS, MAX_RADIUS);
    SetParams();
}

void CircTrans::SetPosition(std::int32_t x, std::int32_t y)
{
    centreX = std::clamp(x, 0, MAX_CENTRE_X);
    centreY = std::clamp(y, 0, MAX_CENTRE_Y);
    SetParams();
}

void CircTrans::TakeSettings()
{
    // The radius is stored directly because SetPosition ends in SetParams, which then derives
    // everything once from both new values.
    radius = std::clamp(circTransRadius, MIN_RADIUS, MAX_RADIUS);
    SetPosition(circTransCentreX, circTransCentreY);
}

void CircTrans::SetParams()
{
    radiusSquared = radius * radius;
    const auto square = static_cast<std::uint32_t>(radiusSquared);
    // A radius of 64 squares to 4096, so dividing becomes a shift by 12; 100 squares to 10000 and
    // needs the division. The minimum radius of 2 keeps the divisor above 0.
    if (std::has_single_bit(square)) {
        shift = std::countr_zero(square);
        weight = &CircTrans::TLWeight_Shift;
    } else {
        shift = 0;
        weight = &CircTrans::TLWeight_Divide;
    }
    rect = {centreX - 1 - radius, centreY - 1 - radius, centreX + radius + 1, centreY + radius + 1};
}

// Needs d2 within 0 to radiusSquared, or a weight turns negative. At radius 64 and d2 1024, red 31
// over red 0 gives 31 * 1024 >> 12 = 7.
std::uint16_t CircTrans::TLWeight_Shift(int a, int b, int d2) const
{
    const COMPONENTS ca = Split(a), cb = Split(b);
    const int rest = radiusSquared - d2;
    const int r = (ca.r * d2 + cb.r * rest) >> shift;
    const int g = (ca.g * d2 + cb.g * rest) >> shift;
    const int bl = (ca.b * d2 + cb.b * rest) >> shift;
    return static_cast<std::uint16_t>(r << 10 | g << 5 | bl);
}

std::uint16_t CircTrans::TLWeight_Divide(int a, int b, int d2) const
{
    const COMPONENTS ca = Split(a), cb = Split(b);
    const int rest = radiusSquared - d2;
    const int r = (ca.r * d2 + cb.r * rest) / radiusSquared;
    const int g = (ca.g * d2 + cb.g * rest) / radiusSquared;
    const int bl = (ca.b * d2 + cb.b * rest) / radiusSquared;
    return static_cast<std::uint16_t>(r << 10 | g << 5 | bl);
}

void CircTrans::HandleScanLine(PixelOp op, std::uint16_t* dst, const std::uint16_t* src, int count) const
{
    // UpdateDirtyRects points pMainBitmap at the view's first pixel while it repaints, so the
    // distance from it splits into view row and column. A run must stay on one row.
    const std::ptrdiff_t index = dst - GraphicManager::pMainBitmap;
    const int y = static_cast<int>(index / screenWidth);
    const int x = static_cast<int>(index % screenWidth);
    const int dy = y - centreY;
    // The whole row misses the circle, so one call draws the run.
    if (dy * dy > radiusSquared) {
        op(dst, src, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int dx = x + i - centreX;
        const int d2 = dy * dy + dx * dx;
        if (d2 > radiusSquared) {
            op(dst + i, src + i, 1);
            continue;
        }
        std::uint16_t drawn = src[i];
        // Any operation but a plain copy depends on the destination, so it runs on a copy of that
        // pixel; dst[i] stays unchanged for the blend.
        if (op != pixcpy) {
            drawn = dst[i];
            op(&drawn, src + i, 1);
        }
        dst[i] = (this->*weight)(drawn, dst[i], d2);
    }
}

void DoDrawSkip_CircleTrans(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y)
{
    DrawSkipRuns(art, clip, x, y, [op](std::uint16_t* dst, const std::uint16_t* src, int count) {
        circTrans.HandleScanLine(op, dst, src, count);
    });
}

bool IsCircleTransObj(const CObj* obj)
{
    if (obj->IsDynamic() || pPlayerObject == nullptr ||
        (obj->objectType >= FIRST_CLEAR_GRAPHIC && obj->objectType <= LAST_CLEAR_GRAPHIC))
        return false;
    // With the player at 0, a top at 5 is rejected and one at 6 passes.
    if (obj->locZ + obj->GetHeight() <= pPlayerObject->locZ + ABOVE_PLAYER)
        return false;
    const RECT screen{obj->rect.left - theScreenX, obj->rect.top - theScreenY, obj->rect.right - theScreenX,
                      obj->rect.bottom - theScreenY};
    return StrictOverlap(screen, circTrans.rect);
}
