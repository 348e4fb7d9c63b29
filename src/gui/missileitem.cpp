/*
 * Places and draws one effect's picture in the world. The owning window supplies the view point,
 * art, angle and lightning flag, while the item keeps its map position in doubles, so a slow
 * flight does not lose fractions of a cell. Advance moves that position and lists the item again
 * at the truncated cell. CalcRect turns the window's view point into a rectangle in world pixels,
 * and DrawClip takes the screen origin off again, so CalcRect must have run for the current art
 * and angle first.
 */
#include "gui/missileitem.h"

#include "gui/missilegump.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/objectdrawing.h"
#include "render/pixelops.h"
#include "render/rotatedart.h"
#include "render/skipdrawhandler.h"
#include "world/worldview.h"

namespace {

struct ART_SIZE {
    int width = 0;
    int height = 0;
};

const std::uint16_t* ItemArt(std::uint16_t art)
{
    return SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + art);
}

// Missing item art leaves the size at 0 by 0, so CalcRect makes an empty rectangle on the view
// point and skips the turning.
ART_SIZE EffectArtSize(const CMissileGump& effect)
{
    ART_SIZE size;
    if (effect.lightning != 0) {
        GetGumpDimensions(effect.art, &size.width, &size.height);
    } else if (const std::uint16_t* art = ItemArt(effect.art)) {
        size.width = ArtWidth(art);
        size.height = ArtHeight(art);
    }
    return size;
}

}  // namespace

CMissileItem::CMissileItem(CMissileGump* theOwner, double x, double y, double z)
    : owner(theOwner), mapX(x), mapY(y), mapZ(z)
{
}

void CMissileItem::Release()
{
    if (owner != nullptr)
        owner->ForgetItem();
    owner = nullptr;
    CDrawItem::Release();
}

void CMissileItem::TakeMapPosition()
{
    locX = static_cast<std::int16_t>(mapX);
    locY = static_cast<std::int16_t>(mapY);
    locZ = static_cast<std::int16_t>(mapZ);
}

void CMissileItem::Relist()
{
    if (inList != 0)
        RemoveFromDrawList();
    AddToDrawList();
}

void CMissileItem::Advance()
{
    mapX += mapVelX;
    mapY += mapVelY;
    mapZ += mapVelZ;
    // The item leaves the list while locX and locY still hold the old cell; only then are they
    // overwritten.
    if (inList != 0)
        RemoveFromDrawList();
    TakeMapPosition();
    AddToDrawList();
}

void CMissileItem::CalcRect()
{
    if (owner == nullptr) {
        rect = {};
        return;
    }
    const ART_SIZE size = EffectArtSize(*owner);
    // A picture 45 wide and 60 high on view point (100, 200) covers x 78 to 123 and y 140 to 200.
    rect.left = owner->x - (size.width >> 1);
    rect.right = rect.left + size.width;
    rect.top = owner->y - size.height;
    rect.bottom = owner->y;
    if (owner->angle != 0 && size.width >= 1)
        GetRotatedRect(owner->angle, &rect);
    rect.left += theScreenX;
    rect.right += theScreenX;
    rect.top += theScreenY;
    rect.bottom += theScreenY;
}

void CMissileItem::DrawClip(RECT* clip)
{
    if (owner == nullptr)
        return;
    const int x = rect.left - theScreenX, y = rect.top - theScreenY;
    if (owner->lightning != 0) {
        int w = 0, h = 0;
        GetGumpDimensions(owner->art, &w, &h);
        if (w != 0)
            CopyGumpToBufClip(tp_pixcpy, owner->art, clip, x, y, GraphicManager::pMainBitmap, screenWidth,
                              screenHeight);
        return;
    }
    const std::uint16_t* const art = ItemArt(owner->art);
    if (art == nullptr)
        return;
    if (owner->angle == 0) {
        SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
        const bool ghost = PlayerIsGhost();
        drawSkipParam = GREY_HUE - 1;
        DoDrawSkip(ghost ? pixcpy_hue : pixcpy, art, clip, x, y);
        return;
    }
    // The box is the rectangle in the unturned picture's coordinates: the picture's bottom centre
    // sits on the window's view point.
    const int w = ArtWidth(art), h = ArtHeight(art);
    const int originX = owner->x - (w >> 1), originY = owner->y - h;
    const RECT box{x - originX, y - originY, rect.right - theScreenX - originX, rect.bottom - theScreenY - originY};
    DrawSkipRotated(art, &box, x, y, owner->angle, clip);
}
