#pragma once
// CMissileItem: the draw-list item that shows a flying or stationary effect (CMissileGump) in
// the world, sorted among the objects of its cell. The effect window owns it and moves it along
// the flight's map path each tick.
//
// Clearing a cell of the draw list unlists the item without releasing it; the window then finds
// it unlisted and ends the effect. An item released by anyone else first tells its window, which
// ends the effect at its next tick.

#include "world/drawitem.h"

class CMissileGump;

class CMissileItem : public CDrawItem {
public:
    // Made at the map position (x, y, z) for `owner`; not listed yet.
    CMissileItem(CMissileGump* owner, double x, double y, double z);

    // Tells the owning window that its item is gone, then deletes the item.
    void Release() override;
    // The effect's art: gump art for lightning (copied), else item art (unturned, greyed while
    // the player is a ghost, or turned by the effect's angle).
    void DrawClip(RECT* clip) override;
    // The art's size about the window's view point (its bottom centre), turned when the effect
    // is, in world pixels.
    void CalcRect() override;
    bool IsMissile() const override { return true; }
    std::uint32_t GetFlags() const override { return MISSILE_FLAGS; }

    // Moves the map position by the map velocity and lists the item at the new cell.
    void Advance();
    // Takes the item out of the draw list when listed and puts it back at its cell.
    void Relist();
    // Sets locX, locY, locZ from the map position (truncated).
    void TakeMapPosition();

    static constexpr std::uint32_t MISSILE_FLAGS = 4;

    CMissileGump* owner;
    double mapX;
    double mapY;
    double mapZ;
    double mapVelX = 0.0;
    double mapVelY = 0.0;
    double mapVelZ = 0.0;
};
