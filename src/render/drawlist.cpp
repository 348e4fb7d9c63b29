// The draw-list operations of the world's draw items: where each kind is listed in the cell ring
// and with which sort key, its bands, and its removal. The ring itself is DrawMapThingie.

#include <algorithm>

#include "foundation/assertion.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "render/dirtyrects.h"
#include "render/drawmapthingie.h"
#include "world/bigmobcomponent.h"
#include "world/corpse.h"
#include "world/drawitem.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/obj.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

constexpr int BAND_HEIGHT = 44;
constexpr std::uint8_t FACING_MASK = 7;

int MobileSortKey(const CMobile& mobile)
{
    return mobile.locZ + (mobile.GetHeight() > 0 ? 1 : 0);
}

}  // namespace

// Tile (10, 4) gets row 14 and column mapWidth + 6. A step along both axes adds 2 to the row and
// leaves the column.
void CDrawItem::SetScreenCell()
{
    screenRow = locX + locY;
    screenColumn = locX + MapManager::mapWidth - locY;
}

// An item already listed is removed first, while its old rectangle can still be marked dirty. The
// caller must do the linking and set inList.
void CDrawItem::BeginListing(int key)
{
    if (inList != 0)
        RemoveFromDrawList();
    EK_ASSERT(!inList);
    sortKey = key;
    SetScreenCell();
}

void CDrawItem::InsertSorted(int key, int x, int y)
{
    BeginListing(key);
    LinkListed(x, y);
}

// Dirty ignores unlisted items and reads rect, so inList and CalcRect come before it.
void CDrawItem::LinkListed(int x, int y)
{
    DrawMapThingie::LinkSorted(this, x, y);
    inList = 1;
    CalcRect();
    if (!IsPopped())
        Dirty();
}

// Marks the area dirty while inList is still set. A failed Unlink is only reported; the item's own
// links are cleared either way.
void CDrawItem::Unlist(const char* who)
{
    if (!IsPopped())
        Dirty();
    if (!DrawMapThingie::Unlink(this))
        EKReport::warning("%scode would have asserted because 'DrawMapThingie::table[locY][locX] == this' evaluates "
                          "to 0. the GMs are getting this assertion failure a lot, but the developers cannot "
                          "reproduce it, even after spending many hours following them around in the game :-(\n",
                          who);
    inList = 0;
    next = nullptr;
    prev = nullptr;
}

void CDrawItem::AddToDrawList()
{
    InsertSorted(locZ, locX, locY);
}

void CDrawItem::RemoveFromDrawList()
{
    EK_ASSERT(inList);
    Unlist("CDrawItem::RemoveFromDrawList(): ");
}

void CDrawItem::Dirty()
{
    if (inList == 0)
        return;
    const RECT screen{rect.left - theScreenX, rect.top - theScreenY, rect.right - theScreenX,
                      rect.bottom - theScreenY};
    DirtyRect(&screen);
}

// At Z 10 terrain gets key 9, a flat CObj 10 and one with height 11.
void CTerrain::AddToDrawList()
{
    InsertSorted(locZ - 1, locX, locY);
}

void CTexTerr::AddToDrawList()
{
    InsertSorted(static_cast<std::int16_t>(GetSurfaceElev()) - 1, locX, locY);
}

// A plain container is never shifted: only corpses and mobiles compute a cell shift.
void CObj::AddToDrawList()
{
    // The two adjustments cancel out: an object with SORTS_LOWER and a height keeps locZ.
    int key = locZ;
    if ((GetFlags() & TileFlag::SORTS_LOWER) != 0)
        --key;
    if (GetHeight() > 0)
        ++key;
    InsertSorted(key, locX, locY);
}

// Expects BeginListing to have set the sort key. The shifted cell goes back through x and y for
// MakeBands; a shift of 2 turns (10, 10) into (12, 8), leaving x + y the same.
void CContainerObj::AddToDrawListContainer(int& x, int& y)
{
    inList = 1;
    CalcRect();
    x += cellShift;
    y -= cellShift;
    DrawMapThingie::LinkSorted(this, x, y);
    if (!IsPopped())
        Dirty();
}

// Needs rect up to date. With bandStart 100 and rect.bottom 210 the bands cover 100-144, 144-188
// and 188-210, each one cell further along both axes; a bandStart at or below the bottom edge
// makes none.
void CContainerObj::MakeBands(int x, int y)
{
    for (int k = 1;; ++k) {
        const int top = bandStart + BAND_HEIGHT * (k - 1);
        if (top >= rect.bottom)
            return;
        // The band belongs to this container, which releases it with its bands.
        CBigMobComponent* band =
            EK_NEW CBigMobComponent(x + k, y + k, top, std::min(top + BAND_HEIGHT, rect.bottom), this);
        band->LinkListed(x + k, y + k);
    }
}

void CCorpse::AddToDrawList()
{
    BeginListing(locZ + 1);
    int x = locX, y = locY;
    AddToDrawListContainer(x, y);
    MakeBands(x, y);
}

// The bands are released first, while the corpse itself is still listed.
void CCorpse::RemoveFromDrawList()
{
    EK_ASSERT(inList);
    ReleaseBands("CCorpse::RemoveFromDrawList: ");
    Unlist("CCorpse::RemoveFromDrawList: ");
}

// Bodies from FIRST_HUMAN_BODY on get no bands and are listed as a single item.
void CMobile::ListMobileAt(int x, int y)
{
    AddToDrawListContainer(x, y);
    if (objectType < FIRST_HUMAN_BODY)
        MakeBands(x, y);
    PlaySoundForCurFrame();
}

// Does nothing for an unlisted mobile, where CCorpse asserts instead.
void CMobile::UnlistMobile(const char* who)
{
    if (inList == 0)
        return;
    ReleaseBands(who);
    Unlist(who);
}

void CMobile::AddToDrawList()
{
    BeginListing(MobileSortKey(*this));
    int x = locX, y = locY;
    // In mid-step the listing cell may differ from the tile, so the local x and y are adjusted and
    // locX and locY stay as they are. The mask keeps the facing within 0-7.
    if (framesLeft != 0)
        MobAdjustLoc(direction & FACING_MASK, x, y);
    ListMobileAt(x, y);
}

void CMobile::RemoveFromDrawList()
{
    UnlistMobile("CMobile::RemoveFromDrawList: ");
}

void CPlayer::AddToDrawList()
{
    BeginListing(MobileSortKey(*this));
    int x = locX, y = locY;
    // The player's step is recognised by MoveOffset, not by framesLeft as for other mobiles.
    if (MoveManager::MoveOffset != 0)
        PlayerAdjustLoc(direction & FACING_MASK, x, y);
    ListMobileAt(x, y);
}

void CPlayer::RemoveFromDrawList()
{
    UnlistMobile("CPlayer::RemoveFromDrawList: ");
}
