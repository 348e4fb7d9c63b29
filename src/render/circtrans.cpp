#include "render/circtrans.h"

#include <algorithm>

CircTrans circTrans;

namespace {
constexpr std::int32_t MIN_RADIUS = 2;
constexpr std::int32_t MAX_RADIUS = 256;
constexpr std::int32_t MAX_CENTRE_X = 639;
constexpr std::int32_t MAX_CENTRE_Y = 479;
}  // namespace

void CircTrans::SetRadius(std::int32_t r)
{
    radius = std::clamp(r, MIN_RADIUS, MAX_RADIUS);
}

void CircTrans::SetPosition(std::int32_t x, std::int32_t y)
{
    centreX = std::clamp(x, 0, MAX_CENTRE_X);
    centreY = std::clamp(y, 0, MAX_CENTRE_Y);
}
