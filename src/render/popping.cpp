// Popping: which items are hidden so that the player stays in sight under roofs, inside
// buildings and in caves, and which foliage in front of the player is drawn see-through. The
// altitudes are worked out once per step (CalcPopAltitude); each kind's IsPopped then looks only
// at its own cell and a few cells around it.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/worldview.h"

std::uint8_t checkRoofTable[64 * 64] = {};
std::int32_t inCalcPopAltitude = 0;

namespace {

constexpr std::uint32_t ROOF_OR_SURFACE = TileFlag::ROOF | TileFlag::SURFACE;
// Only items more than this above the player's feet can cover the player.
constexpr int HEAD_ROOM = 14;
// The pop altitude is never below the player's altitude plus this.
constexpr int MIN_POP_HEIGHT = 16;
// Roof pieces closer in altitude than this belong to one roof.
constexpr int ROOF_STEP = 7;
// A mobile is inside a building when this far below a roof or floor in each of five cells.
constexpr int COVER_HEIGHT = 20;
constexpr int RING = DrawMapThingie::RING_SIZE;

struct GRAPHIC_RANGE {
    std::uint16_t first;
    std::uint16_t last;
};
// Trees whose parts are separate objects, laid out along a diagonal by graphic.
constexpr GRAPHIC_RANGE hackedTrees[] = {{3397, 3404}, {3405, 3411}, {3420, 3426}, {3427, 3433}, {3443, 3449},
                                         {3450, 3455}, {3463, 3467}, {3468, 3472}, {4798, 4807}};

bool StrictOverlap(const RECT& a, const RECT& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

const GRAPHIC_RANGE* HackedTreeOf(std::uint16_t graphic)
{
    for (const GRAPHIC_RANGE& range : hackedTrees)
        if (graphic >= range.first && graphic <= range.last)
            return &range;
    return nullptr;
}

// Land listed before the item in its cell (under it) reaches the altitude.
template <typename Above>
bool LandBeforeIs(const CDrawItem* item, Above above)
{
    for (const CDrawItem* before = item->prev; before != nullptr; before = before->prev)
        if (before->IsTerrain() && above(before->locZ))
            return true;
    return false;
}

bool IsSolidThing(const CDrawItem* item)
{
    return !item->IsTerrain() && !item->IsMobile();
}

// A tree part of the hacked trees is popped when the part of its tree that covers the player lies
// in front of the player on the same row as this part.
bool HackedTreePartPopped(const CObj& part, const GRAPHIC_RANGE& range)
{
    const CPlayer& player = *pPlayerObject;
    const int playerRow = player.locX + player.locY;
    const int row = part.locX + part.locY;
    for (const CObj* other = CObjectManager::masterFoliageList; other != nullptr; other = other->pNextFoliage) {
        if (other->inList == 0 || other->objectType < range.first || other->objectType > range.last)
            continue;
        const int otherRow = other->locX + other->locY;
        const int distance = MapManager::DistBetween(Coords(part.locX, part.locY, part.locZ),
                                                     Coords(other->locX, other->locY, other->locZ));
        if (StrictOverlap(other->rect, player.rect) && distance == std::abs(part.objectType - other->objectType) &&
            otherRow > playerRow && otherRow == row)
            return true;
    }
    return false;
}

bool FoliagePopped(const CObj& foliage)
{
    if (const GRAPHIC_RANGE* range = HackedTreeOf(foliage.objectType))
        return HackedTreePartPopped(foliage, *range);
    const CPlayer& player = *pPlayerObject;
    return StrictOverlap(player.rect, foliage.rect) &&
           player.locX + player.locY < foliage.locX + foliage.locY;
}

// The lowest altitude above the player's head of the items in the player's own cell that can
// cover it (not see-through, not foliage, not a roof without a surface).
void LowerToCoveringItems(int x, int y, int z)
{
    for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next) {
        if (!IsSolidThing(item))
            continue;
        const int a = item->locZ;
        const std::uint32_t flags = item->GetFlags();
        if (z + HEAD_ROOM < a && a < DrawManager::popAltitude && (flags & (TileFlag::FOLIAGE | TileFlag::SEE_THROUGH)) == 0 &&
            (flags & ROOF_OR_SURFACE) != TileFlag::ROOF)
            DrawManager::popAltitude = a;
    }
}

// A roof in the cell in front of the player: the whole connected roof is lifted off.
void LowerToRoofInFront(int x, int y, int z)
{
    for (const CDrawItem* item = DrawMapThingie::Cell(x + 1, y + 1); item != nullptr; item = item->next) {
        if (!IsSolidThing(item))
            continue;
        const int a = item->locZ;
        if (z + HEAD_ROOM < a && a < DrawManager::popAltitude &&
            (item->GetFlags() & (ROOF_OR_SURFACE | TileFlag::SEE_THROUGH)) == TileFlag::ROOF) {
            DrawManager::popAltitude = DrawManager::roofPopAltitude = a;
            std::memset(checkRoofTable, 0, sizeof checkRoofTable);
            DrawManager::roofPopAltitude = CheckContiguousRoofs(a, item->locX, item->locY, a);
        }
    }
}

void RepaintChangedFoliage()
{
    inCalcPopAltitude = 1;
    for (CObj* foliage = CObjectManager::masterFoliageList; foliage != nullptr; foliage = foliage->pNextFoliage) {
        if (foliage->inList == 0)
            continue;
        const std::int32_t before = foliage->foliagePopped;
        const bool popped = foliage->IsPopped();
        if ((popped ? 1 : 0) != before && foliage->inList != 0)
            foliage->Dirty();
    }
    inCalcPopAltitude = 0;
}

// The roof piece of a ring cell within ROOF_STEP of altitude z, or null.
const CObj* RoofPieceAt(int x, int y, int z)
{
    for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next) {
        if (!item->IsObj() || item->IsMobile())
            continue;
        const CObj* object = static_cast<const CObj*>(item);
        if ((GetItemTile(object->TileNumber()).flags & TileFlag::ROOF) != 0 && std::abs(object->locZ - z) < ROOF_STEP)
            return object;
    }
    return nullptr;
}

std::uint8_t& RoofMark(int x, int y)
{
    return checkRoofTable[(y & (RING - 1)) * RING + (x & (RING - 1))];
}

// Mobiles under a roof or floor in all five of these cells are inside a building.
constexpr int COVER_CELLS[5][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {2, 2}};

bool CellCovers(int x, int y, int z)
{
    for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next)
        if (item->locZ >= z + COVER_HEIGHT && !item->IsMobile() && !item->IsTerrain() && !item->IsBigMobComponent() &&
            !item->IsPopped() && (item->GetFlags() & ROOF_OR_SURFACE) != 0)
            return true;
    return false;
}

}  // namespace

void DrawManager::CalcPopAltitude()
{
    const std::int32_t oldPop = popAltitude, oldRoof = roofPopAltitude;
    popAltitude = roofPopAltitude = NOTHING_ABOVE;
    if (pPlayerObject == nullptr || pPlayerObject->inList == 0)
        return;
    const int x = pPlayerObject->locX, y = pPlayerObject->locY, z = pPlayerObject->locZ;
    LowerToCoveringItems(x, y, z);
    roofPopAltitude = popAltitude;
    LowerToRoofInFront(x, y, z);
    RepaintChangedFoliage();
    popAltitude = std::max(roofPopAltitude, z + MIN_POP_HEIGHT);
    if (popAltitude != oldPop || roofPopAltitude != oldRoof)
        InvalidateScreen();
}

// A depth-first fill in the order north-west, south-east, north-east, south-west neighbours
// (x - 1, x + 1, y - 1, y + 1), kept on a stack of its own: the ring bounds it to 4096 cells.
int CheckContiguousRoofs(int altitude, int x, int y, int z)
{
    struct FRAME {
        int x;
        int y;
        int z;
        int nextNeighbour;
    };
    constexpr int NEIGHBOURS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::vector<FRAME> stack;
    const auto visit = [&](int cx, int cy, int cz) {
        std::uint8_t& mark = RoofMark(cx, cy);
        if (mark != 0)
            return;
        mark = 1;
        const CObj* roof = RoofPieceAt(cx, cy, cz);
        if (roof == nullptr)
            return;
        altitude = std::min(altitude, static_cast<int>(roof->locZ));
        stack.push_back({cx, cy, roof->locZ, 0});
    };
    visit(x, y, z);
    while (!stack.empty()) {
        FRAME& top = stack.back();
        if (top.nextNeighbour == 4) {
            stack.pop_back();
            continue;
        }
        const int* step = NEIGHBOURS[top.nextNeighbour++];
        const FRAME from = top;
        visit(from.x + step[0], from.y + step[1], from.z);
    }
    return altitude;
}

bool CObj::IsPopped() const
{
    if (inList == 0 || pPlayerObject == nullptr)
        return true;
    const std::int32_t terrAltitude = DrawManager::terrPopAltitude;
    if (DrawManager::popTerrain != 0 &&
        (locZ >= terrAltitude || LandBeforeIs(this, [&](int z) { return z >= terrAltitude; })))
        return true;
    const std::uint32_t tileFlags = GetFlags();
    if ((tileFlags & TileFlag::ROOF) != 0 && DrawManager::popAltitude != DrawManager::NOTHING_ABOVE)
        return true;
    if (locZ >= DrawManager::popAltitude)
        return true;
    if ((tileFlags & TileFlag::NEVER_DRAWN) != 0 && !IsInGodMode())
        return true;
    if ((tileFlags & TileFlag::FOLIAGE) == 0)
        return false;
    if (inCalcPopAltitude == 0)
        return foliagePopped != 0;
    foliagePopped = FoliagePopped(*this) ? 1 : 0;
    return foliagePopped != 0;
}

bool CMobile::IsPopped() const
{
    if (inList == 0 || locZ >= DrawManager::popAltitude)
        return true;
    const std::int32_t terrAltitude = DrawManager::terrPopAltitude;
    if (DrawManager::popTerrain != 0 && LandBeforeIs(this, [&](int z) { return z > terrAltitude; }))
        return true;
    for (const auto& cell : COVER_CELLS)
        if (!CellCovers(locX + cell[0], locY + cell[1], locZ))
            return false;
    return true;
}

bool CTerrain::IsPopped() const
{
    return inList == 0 || (DrawManager::popTerrain != 0 && locZ > DrawManager::terrPopAltitude);
}

bool CTexTerr::IsPopped() const
{
    if (inList == 0)
        return true;
    const std::int32_t terrAltitude = DrawManager::terrPopAltitude;
    return DrawManager::popTerrain != 0 && corners[topA] > terrAltitude && corners[topB] > terrAltitude;
}
