#include "world/collision.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "world/directions.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

constexpr int MAX_GATHERED = MAX_COLLISION_RECORDS - 1;
constexpr std::uint16_t SEE_ALL_BODY = 987;
// More than this between a surface and the bottom of what lies above it is room to stand.
constexpr int HEADROOM = 15;
// A walker climbs this much above the highest point it reaches from where it stands.
constexpr int STEP_UP = 2;
// The room a mobile takes.
constexpr int MOBILE_HEIGHT = 16;
constexpr std::int16_t END_HEIGHT = 128;
constexpr int NO_DISTANCE = 1000000;

constexpr std::int16_t LAND_PASSABLE = CollisionInfo::SOLID | CollisionInfo::SURFACE | CollisionInfo::BRIDGE;

// Land tiles that are holes in the ground: nothing to stand on.
constexpr std::uint16_t FIRST_HOLE_RANGE = 430, LAST_HOLE_RANGE = 437;
constexpr std::uint16_t HOLE_TILES[] = {2, 475};

// Graphics that never block a ghost, besides doors and moveable items.
constexpr std::uint16_t GHOST_PASSES[] = {1682, 1781, 1782, 2118, 2163};

bool IsHole(int tile)
{
    return (tile >= FIRST_HOLE_RANGE && tile <= LAST_HOLE_RANGE) ||
           std::find(std::begin(HOLE_TILES), std::end(HOLE_TILES), tile) != std::end(HOLE_TILES);
}

int LandTileOf(const CDrawItem& land)
{
    return land.IsTexTerr() ? static_cast<const CTexTerr&>(land).tile : static_cast<const CTerrain&>(land).tile;
}

bool GhostPasses(const CObj& object)
{
    if (std::find(std::begin(GHOST_PASSES), std::end(GHOST_PASSES), object.objectType) != std::end(GHOST_PASSES))
        return true;
    if (object.IsDynamic() && object.IsMoveable())
        return true;
    return (object.GetFlags() & TileFlag::DOOR) != 0;
}

bool LandRecord(const CDrawItem& land, CollisionInfo& record)
{
    const int tile = LandTileOf(land);
    if (IsHole(tile))
        return false;
    const bool impassable = (GetLandTile(tile).flags & TileFlag::BLOCKING) != 0;
    const int bottom = land.GetLowestElev();
    const int top = land.GetSurfaceElev();
    record = {impassable ? CollisionInfo::SOLID : LAND_PASSABLE, static_cast<std::int16_t>(bottom),
              static_cast<std::int16_t>(top), static_cast<std::int16_t>(top - bottom), &land};
    return true;
}

bool ObjectRecord(const CObj& object, int mode, CollisionInfo& record)
{
    const std::uint32_t tileFlags = object.GetFlags();
    std::int16_t flags = 0;
    if ((tileFlags & (TileFlag::BLOCKING | TileFlag::SURFACE)) != 0)
        flags |= CollisionInfo::SOLID;
    if ((tileFlags & TileFlag::BLOCKING) == 0) {
        if ((tileFlags & TileFlag::SURFACE) != 0)
            flags |= CollisionInfo::SURFACE;
        if ((tileFlags & TileFlag::BRIDGE) != 0)
            flags |= CollisionInfo::BRIDGE;
    }
    if (mode == 1 && GhostPasses(object))
        flags &= ~CollisionInfo::SOLID;
    if (flags == 0)
        return false;
    record = {flags, object.locZ, static_cast<std::int16_t>(object.GetSurfaceElev()),
              static_cast<std::int16_t>(object.GetHeight()), &object};
    return true;
}

// A record of a draw item of the cell; false for what takes no room (missiles, bands, mobiles,
// the player, holes, objects without a blocking, surface or bridge bit).
bool ItemRecord(const CDrawItem& item, int mode, CollisionInfo& record)
{
    if (item.IsMissile())
        return false;
    if (item.IsTerrain())
        return LandRecord(item, record);
    if (!item.IsObj() || item.IsPlayer() || item.IsMobile())
        return false;
    return ObjectRecord(static_cast<const CObj&>(item), mode, record);
}

// Only mobiles standing in the world take room there: a mobile held in a container has window
// coordinates, and the player never stands in its own way.
bool StandsOn(const CMobile& mobile, int x, int y)
{
    return &mobile != pPlayerObject && mobile.inVoid == 0 && mobile.containedBy == nullptr && mobile.locX == x &&
           mobile.locY == y;
}

}  // namespace

int CollisionMode()
{
    if (pPlayerObject == nullptr)
        return 0;
    return pPlayerObject->IsGhost() || pPlayerObject->objectType == SEE_ALL_BODY ? 1 : 0;
}

bool MobilesBlock(int mode)
{
    return mode == 0 && pPlayerObject != nullptr && pPlayerObject->stamina != pPlayerObject->maxStamina;
}

int GetCollisionInfoArray(CollisionInfo* list, int x, int y, int mode)
{
    int count = 0;
    for (const CDrawItem* item = WorldView::GetTopItemAt(x, y); item != nullptr && count < MAX_GATHERED;
         item = item->prev)
        if (ItemRecord(*item, mode, list[count]))
            ++count;
    if (!MobilesBlock(mode))
        return count;
    for (const CMobile* mobile = CObjectManager::masterMobileList; mobile != nullptr && count < MAX_GATHERED;
         mobile = mobile->pNextMobile)
        if (StandsOn(*mobile, x, y))
            list[count++] = {CollisionInfo::SOLID, mobile->locZ, static_cast<std::int16_t>(mobile->locZ + MOBILE_HEIGHT),
                             MOBILE_HEIGHT, mobile};
    return count;
}

bool CollisionInfoZCompare(const CollisionInfo& a, const CollisionInfo& b)
{
    if (a.bottom != b.bottom)
        return a.bottom < b.bottom;
    return a.height < b.height;
}

// The order of the records matters: a bridge the walker stands on lowers the floor to its bottom,
// land under it raises the floor again.
STEP_REACH StepReach(const CollisionInfo* source, int count, int z, int dir)
{
    STEP_REACH reach{NO_STANDING_HEIGHT, z};
    for (int i = 0; i < count; ++i) {
        const CollisionInfo& r = source[i];
        if (r.object != nullptr && r.object->IsTerrain() && r.top <= z) {
            const int edge = r.object->GetDirectionalElev(dir & DIRECTION_MASK);
            reach.floor = std::max(reach.floor, edge);
            reach.climb = std::max(reach.climb, edge);
            continue;
        }
        if (r.Is(CollisionInfo::SOLID) && r.top <= z)
            reach.floor = std::max(reach.floor, static_cast<int>(r.top));
        if (r.Is(CollisionInfo::BRIDGE) && r.top == z) {
            reach.climb = std::max(reach.climb, r.bottom + r.height);
            reach.floor = std::min(reach.floor, static_cast<int>(r.bottom));
        }
    }
    reach.climb += STEP_UP;
    return reach;
}

void SortForStep(CollisionInfo* list, int count)
{
    std::sort(list, list + count, CollisionInfoZCompare);
    list[count] = {CollisionInfo::SOLID, END_HEIGHT, END_HEIGHT, END_HEIGHT, nullptr};
}

// Each solid record with room below it offers the surfaces beneath it (back to the highest top
// passed so far) that the walker can climb onto; the nearest to z wins, the higher on a tie.
int StandingHeight(const CollisionInfo* target, int count, int z, STEP_REACH reach)
{
    int newZ = NO_STANDING_HEIGHT;
    int best = NO_DISTANCE;
    int lastTop = NO_STANDING_HEIGHT;
    int base = reach.floor;
    for (int k = 0; k < count; ++k) {
        const CollisionInfo& above = target[k];
        if (!above.Is(CollisionInfo::SOLID))
            continue;
        if (above.bottom - base > HEADROOM) {
            for (int j = k - 1; j >= 0; --j) {
                const CollisionInfo& under = target[j];
                const bool surface = under.Is(CollisionInfo::SURFACE);
                const bool bridge = under.Is(CollisionInfo::BRIDGE);
                if ((!surface && !bridge) || under.top < lastTop || above.bottom - under.top <= HEADROOM)
                    continue;
                if (!((surface && under.top <= reach.climb) || (bridge && under.bottom <= reach.climb)))
                    continue;
                const int distance = std::abs(z - under.top);
                if (distance < best) {
                    newZ = under.top;
                    best = distance;
                }
            }
        }
        base = std::max(base, static_cast<int>(above.top));
        lastTop = std::max(lastTop, static_cast<int>(above.top));
    }
    return newZ;
}

int NewMoveCheck_Hack(int x, int y, int z, int dir, int* newZ)
{
    const int mode = CollisionMode();
    const int direction = dir & DIRECTION_MASK;
    CollisionInfo records[MAX_COLLISION_RECORDS];
    const int sourceCount = GetCollisionInfoArray(records, x - dx[direction], y - dy[direction], mode);
    const STEP_REACH reach = StepReach(records, sourceCount, z, direction);
    const int targetCount = GetCollisionInfoArray(records, x, y, mode);
    SortForStep(records, targetCount);
    *newZ = StandingHeight(records, targetCount + 1, std::max(z, reach.floor), reach);
    return *newZ != NO_STANDING_HEIGHT ? 1 : 0;
}
