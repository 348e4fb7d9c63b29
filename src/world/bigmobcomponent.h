#pragma once
// CBigMobComponent: a horizontal band of screen rows of a tall mobile or corpse, listed in another
// cell of the draw list than its owner so that it sorts with what would otherwise cover the lower
// part of the picture. The owner's `bigMobComponents` is the first band; the bands chain through
// nextMobComp / prevMobComp. A band never outlives its owner: the owner releases its bands when
// it leaves the draw list or dies.

#include <cstdint>

#include "world/drawitem.h"

class CContainerObj;

class CBigMobComponent : public CDrawItem {
public:
    // Rows `top` to `bottom` (world pixel rows) of `owner`'s picture, listed in cell (x, y);
    // linked at the head of the owner's bands. A null owner is fatal.
    CBigMobComponent(int x, int y, int top, int bottom, CContainerObj* owner);
    // Off the draw list, out of the owner's bands.
    ~CBigMobComponent() override;

    void Release() override;
    // Draws the owner clipped to this band's rows.
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    bool IsTerrain() const override { return false; }
    bool IsBigMobComponent() const override { return true; }
    bool IsPopped() const override;

    std::int32_t cellX;
    std::int32_t cellY;
    std::int32_t top;
    std::int32_t bottom;
    CContainerObj* owner;
    CBigMobComponent* nextMobComp = nullptr;
    CBigMobComponent* prevMobComp = nullptr;
};

// Set while a band has its owner draw into the band's rows.
extern std::int32_t isComponentDraw;
