// The requests the player makes on an object: use (double click), look (single click on a
// static) and pick up.

#include <cstdio>

#include "foundation/ekreport.h"
#include "world/dynamicobj.h"
#include "world/mapobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"
#include "world/objectwindows.h"
#include "world/serverrequests.h"

std::uint32_t lastObjUsed = 0;

namespace {

constexpr int LOOK_HUE = 946;
constexpr int LOOK_FONT = 3;
constexpr int LOOK_TEXT_BYTES = 160;

// Scrolls that cast their spell without asking the server, with the target kind they want.
struct SCROLL_SPELL {
    std::uint16_t graphic;
    std::int32_t targetKind;
};
// The second number goes unchanged to CastScroll; graphic 3829, for instance, is cast with target
// kind 0.
constexpr SCROLL_SPELL SCROLL_SPELLS[] = {
    {3827, 1}, {3828, 1}, {3829, 0}, {3830, 0}, {3833, 0}, {899, 2}, {3831, 2}, {3832, 2},
};

// Null means the graphic is not in the table, and UseObject then sends the ordinary use request.
const SCROLL_SPELL* ScrollSpellOf(std::uint16_t graphic)
{
    for (const SCROLL_SPELL& scroll : SCROLL_SPELLS)
        if (scroll.graphic == graphic)
            return &scroll;
    return nullptr;
}

}  // namespace

// Tries the local answers first, an open map window and then a listed scroll, and sends the server
// a use request only when neither applies. Null and non-dynamic objects are ignored.
void CObjectManager::UseObject(CObj* object)
{
    if (object == nullptr || !object->IsDynamic())
        return;
    const CDynamicObj* const used = static_cast<const CDynamicObj*>(object);
    // Recorded before the kind of use is chosen, so maps and scrolls count as last used too.
    lastObjUsed = used->serial;
    if (used->IsMap()) {
        // Only a map without a live window needs the server; an open one is just brought to the
        // top.
        if (!ObjectWindows::RaiseMapWindow(static_cast<const CMapObj*>(object)))
            ServerRequests::SendUse(used->serial);
        return;
    }
    if (const SCROLL_SPELL* scroll = ScrollSpellOf(used->objectType)) {
        ServerRequests::CastScroll(scroll->targetKind, used->serial);
        return;
    }
    ServerRequests::SendUse(used->serial);
}

void CObjectManager::LookAt(CObj* object)
{
    // An object that already has a text over it is skipped, so repeated clicks do not stack up
    // names. Dynamic objects are not named here.
    if (object == nullptr || object->pBarks != nullptr || object->IsDynamic())
        return;
    // Both conditions are needed: a stackable pile of 5 shows the number 5 and the plural name,
    // while a single piece or an unstackable item shows the name alone.
    const bool plural = (object->GetFlags() & TileFlag::STACKABLE) != 0 && object->amount >= 2;
    const char* name = GetPluralizedName(object->TileNumber(), plural ? 1 : 0);
    // snprintf cuts a longer name to 159 characters and still ends it with a null.
    char text[LOOK_TEXT_BYTES];
    if (plural)
        std::snprintf(text, sizeof text, "%d %s", object->amount, name);
    else
        std::snprintf(text, sizeof text, "%s", name);
    ObjectTexts::ShowSeen(object, text, LOOK_HUE, LOOK_FONT);
}

namespace {

// The layer of a mobile on which the item stands, or -1.
int WornLayer(const CMobile* wearer, const CDynamicObj* item)
{
    // Layer 0 is not searched, so an item found only there also gives -1.
    for (int layer = 1; layer < CMobile::NUM_LAYERS; ++layer)
        if (wearer->equippedItem[layer] == item)
            return layer;
    return -1;
}

}  // namespace

// Runs in a fixed order: copy the item's state, note its holder, release the item, then tell the
// server and open the drag window. An item out of reach, or one that leads to the amount picker,
// returns before any pick-up state changes.
void CObjectManager::GetObject(CDynamicObj* item, int amount)
{
    if (item == nullptr || !item->WithinReach())
        return;
    const std::uint32_t tileFlags = GetItemTile(item->TileNumber()).flags;
    // An amount of 0 for a stackable pile of two or more opens the picker, and nothing is picked
    // up in this call.
    if (amount == 0 && item->amount > 1 && (tileFlags & TileFlag::STACKABLE) != 0) {
        if (ObjectWindows::OpenAmountPicker(item) == nullptr)
            EKReport::warning("CObjectManager::GetObject: Prevented client crash by testing for return value from "
                              "'(CStackGump*)CGumpManager::OpenGump(pObj, 49, NULL, FALSE);'. It is NULL! Returning "
                              "from function.\n");
        return;
    }
    lockedLoc = Coords(item->locX, item->locY, item->locZ);
    lockedType = item->objectType;
    lockedFrame = item->increment;
    lockedId = item->serial;
    lockedHue = MakeHueValid(item->hue);
    // A nonzero amount is taken as given: 3 from a pile of 10 locks 3. With 0 the item's whole
    // amount is locked.
    lockedQuantity = static_cast<std::uint16_t>(amount != 0 ? amount : item->amount);
    lockedState = item->status;
    lockedFlags = tileFlags;
    // Cleared first, so an item lying on the ground does not inherit the holder of an earlier
    // drag.
    pLockedContainer = nullptr;
    pLockedMobile = nullptr;
    lockedContainerId = 0;
    lockedMobileId = 0;
    lockedEqPos = 0;
    // At most one of the two holders is set. An item held by a mobile but not found on a searched
    // layer is recorded as lying in a container.
    if (CContainerObj* holder = item->containedBy) {
        const int layer = holder->IsMobile() ? WornLayer(static_cast<CMobile*>(holder), item) : -1;
        if (layer >= 0) {
            pLockedMobile = static_cast<CMobile*>(holder);
            lockedMobileId = holder->serial;
            lockedEqPos = layer;
        } else {
            pLockedContainer = holder;
            lockedContainerId = holder->serial;
        }
    }
    // The item no longer exists here while it is dragged; the server's answers re-create it.
    item->Release();
    // From here on only the locked copies may be used, as the item has been released.
    inDrag = 1;
    ServerRequests::SendPickUp(lockedId, lockedQuantity);
    pDragGump = ObjectWindows::OpenDragWindow();
}
