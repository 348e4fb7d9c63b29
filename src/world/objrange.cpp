// How far an object is from the map centre and whether the player can reach it.

#include <cstdlib>

#include "world/containerobj.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/obj.h"
#include "world/player.h"
#include "world/tiledata.h"

namespace {

constexpr int REACH = 3;
constexpr int PLAYER_EYE_HEIGHT = 12;

// What stands in the world for an object: itself, or the outermost of its holders.
const CObj* StandIn(const CObj* object)
{
    while (object->IsDynamic()) {
        const CContainerObj* holder = static_cast<const CDynamicObj*>(object)->containedBy;
        if (holder == nullptr)
            break;
        object = holder;
    }
    return object;
}

}  // namespace

bool CObj::InRange(int n) const
{
    if (this == pPlayerObject)
        return true;
    const CObj* const standIn = StandIn(this);
    Coords position(standIn->locX, standIn->locY, standIn->locZ);
    if (standIn->IsMobile())
        position = static_cast<const CMobile*>(standIn)->DestinationCell();
    if (IsDynamic()) {
        if (const CMulti* multi = static_cast<const CDynamicObj*>(this)->pMulti)
            n += multi->radius;
    }
    return std::abs(position.x - MapManager::mapx) <= n && std::abs(position.y - MapManager::mapy) <= n;
}

bool CObj::WithinReach() const
{
    if (pPlayerObject == nullptr || !InRange(REACH))
        return false;
    const CObj* const standIn = StandIn(this);
    const Coords from(standIn->locX, standIn->locY, standIn->locZ);
    const Coords eyes(pPlayerObject->locX, pPlayerObject->locY, pPlayerObject->locZ + PLAYER_EYE_HEIGHT);
    return MapManager::LineOfSight(from, eyes, TileFlag::BLOCKING) != 0;
}
