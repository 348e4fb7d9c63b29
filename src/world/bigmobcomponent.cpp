/*
 * Draws a tall object in horizontal pieces, each listed in a cell of its own. A band copies its
 * columns, height and sort key from the owner once, at construction, and draws by having the owner
 * draw through a narrowed clip.
 */
#include "world/bigmobcomponent.h"

#include <algorithm>

#include "foundation/ekreport.h"
#include "world/containerobj.h"
#include "world/worldview.h"

std::int32_t isComponentDraw = 0;

CBigMobComponent::CBigMobComponent(int x, int y, int theTop, int theBottom, CContainerObj* theOwner)
    : cellX(x), cellY(y), top(theTop), bottom(theBottom), owner(theOwner)
{
    if (owner == nullptr)
        EKReport::fatal("CBigMobComponent::CBigMobComponent: myOwner == NULL\n");
    locX = static_cast<std::int16_t>(x);
    locY = static_cast<std::int16_t>(y);
    locZ = owner->locZ;
    rect = RECT{owner->rect.left, top, owner->rect.right, bottom};
    screenColumn = owner->screenColumn;
    screenRow = x + y;
    sortKey = owner->sortKey;
    nextMobComp = owner->bigMobComponents;
    if (nextMobComp != nullptr)
        nextMobComp->prevMobComp = this;
    owner->bigMobComponents = this;
}

CBigMobComponent::~CBigMobComponent()
{
    if (inList != 0)
        RemoveFromDrawList();
    // Without a previous band this one is the head, so the owner's pointer has to move on.
    if (prevMobComp != nullptr)
        prevMobComp->nextMobComp = nextMobComp;
    else
        owner->bigMobComponents = nextMobComp;
    if (nextMobComp != nullptr)
        nextMobComp->prevMobComp = prevMobComp;
    nextMobComp = prevMobComp = nullptr;
}

void CBigMobComponent::Release()
{
    delete this;
}

void CBigMobComponent::DrawClip(RECT* clip)
{
    if (clip == nullptr)
        EKReport::fatal("CBigMobComponent::DrawClip: r == NULL\n");
    RECT band = *clip;
    // Band rows are world pixels, the clip is in screen pixels: rows 500 to 540 with theScreenY
    // 300 narrow a clip of 0 to 220 to 200 to 220.
    band.top = std::max(band.top, top - theScreenY);
    band.bottom = std::min(band.bottom, bottom - theScreenY);
    isComponentDraw = 1;
    owner->DrawClip(&band);
    isComponentDraw = 0;
}

void CBigMobComponent::CalcRect() {}

bool CBigMobComponent::IsPopped() const
{
    return owner->IsPopped();
}
