#pragma once
// The circle of transparency around the player, in view pixels.

#include <cstdint>

class CircTrans {
public:
    // Radius 2-256 (a value outside is clamped).
    void SetRadius(std::int32_t r);
    // Centre inside the 640 x 480 view (values outside are clamped).
    void SetPosition(std::int32_t x, std::int32_t y);

    std::int32_t radius = 64;
    std::int32_t centreX = 320;
    std::int32_t centreY = 235;
};

// The one circle.
extern CircTrans circTrans;
