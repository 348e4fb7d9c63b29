#pragma once
// The circle of transparency around the player, in view pixels. Static objects standing above
// the player that cover the circle are drawn through it: invisible at its centre, fading to fully
// drawn at its rim, so that the player is seen behind walls and roofs.

#include <cstdint>

#include "render/pixelops.h"
#include "foundation/rect.h"

class CObj;

class CircTrans {
public:
    // Radius 64 at (320, 235).
    CircTrans();

    // Radius 2-256 (a value outside is clamped).
    void SetRadius(std::int32_t r);
    // Centre inside the 640 x 480 view (values outside are clamped).
    void SetPosition(std::int32_t x, std::int32_t y);
    // Recomputes radiusSquared, shift, weight and rect from the radius and the centre.
    void SetParams();
    // Takes the configured radius and centre (circTransRadius, circTransCentreX and
    // circTransCentreY), clamped as SetRadius and SetPosition clamp them.
    void TakeSettings();

    // Pixel a (the object's) over pixel b (what lies behind) at squared distance d2 from the
    // centre: b at the centre, a at the rim, each component weighted by d2 / radiusSquared.
    std::uint16_t TLWeight_Shift(int a, int b, int d2) const;
    std::uint16_t TLWeight_Divide(int a, int b, int d2) const;
    // Applies a pixel operation to a run of the frame through the circle; dst lies in the view
    // that GraphicManager::pMainBitmap addresses.
    void HandleScanLine(PixelOp op, std::uint16_t* dst, const std::uint16_t* src, int count) const;

    RECT rect;
    std::int32_t radius = 64;
    std::int32_t radiusSquared = 0;
    std::int32_t shift = 0;
    std::int32_t centreX = 320;
    std::int32_t centreY = 235;
    // TLWeight_Shift for a radius whose square is a power of two, else TLWeight_Divide.
    std::uint16_t (CircTrans::*weight)(int a, int b, int d2) const = &CircTrans::TLWeight_Divide;
};

// The one circle.
extern CircTrans circTrans;

// The run-length carrier of DoDrawSkip with every visible run drawn through the circle.
void DoDrawSkip_CircleTrans(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y);

// A static object (not graphics 6038-6066) whose top is more than 5 above the player and whose
// screen rectangle overlaps the circle.
bool IsCircleTransObj(const CObj* obj);
