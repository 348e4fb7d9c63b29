/*
 * Carries a dynamic object through its life: taken from a pool, identified, moved between places
 * and given back. It lies in the void, on the map, in a container's contents chain or in a
 * mobile's equipment slot, as containedBy, inVoid and the object links record. Moves here go
 * through the void: ToContainer and ToEquipped assert that the object is there, and ToVoid undoes
 * whichever place it had, updating windows and the player's light.
 */
#include "world/dynamicobj.h"

#include "platform/platform.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/objectmanager.h"
#include "world/objectpool.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "foundation/assertion.h"
#include "world/worldview.h"

std::int32_t numDynamics = 0;
std::int32_t maxDynamics = 0;
// While this is set the constructor skips Init, so whoever takes the object must run it, as
// NewDynamicObj does.
bool inNewDynamic = false;

namespace {

constexpr int DYNAMIC_BLOCK_SIZE = 64;
constexpr std::uint16_t VENDOR_CONTAINER = 11000;
constexpr std::uint16_t SORTED_BY_Y_CONTAINER = 4006;
// Items of these graphics show in a container window as gump art (graphic - GUMP_ART_OFFSET).
constexpr std::uint16_t GUMP_PICTURE_FIRST = 13700;
constexpr std::uint16_t GUMP_PICTURE_LAST = 13729;
// Graphic 13700 becomes gump 2331 and 13729 becomes 2360.
constexpr int GUMP_ART_OFFSET = 11369;

ObjectPool<CDynamicObj, DYNAMIC_BLOCK_SIZE, &CDynamicObj::pNextDynamic> dynamicPool(inNewDynamic, numDynamics,
                                                                                     maxDynamics, nullptr);

void AddPlayerLight(int change)
{
    ambientLightLevel += change;
    ObjectWindows::RedrawRadar();
    WorldView::InvalidateScreen();
}

}  // namespace

CDynamicObj::CDynamicObj()
{
    if (!inNewDynamic)
        Init();
}

CDynamicObj::~CDynamicObj()
{
    // At program shutdown only the dynamic list is updated. ToVoid is qualified because parts of
    // derived classes are already gone.
    if (programShutdown == 0) {
        ReleaseAttachments();
        ObjectWindows::ForgetPressedObject(this);
        if (inVoid == 0)
            CDynamicObj::ToVoid();
    }
    CObjectManager::RemoveDynamic(this);
    if (programShutdown == 0)
        DeleteBarks();
}

// Overwrites the fields without freeing anything, so vendorName and pMulti must already have been
// released, as ReleaseAttachments does before an object returns to the pool.
void CDynamicObj::Init()
{
    CObjectManager::PushDynamic(this);
    containedBy = nullptr;
    for (CGump*& window : windows)
        window = nullptr;
    pMulti = nullptr;
    status = 0;
    eqPos = 0;
    personalLightLevel = 0;
    vendorName = nullptr;
    vendorPrice = 0;
}

void CDynamicObj::Release()
{
    --numDynamics;
    ReleaseAttachments();
    if (inVoid == 0)
        ToVoid();
    // The object leaves the dynamic list before the pool takes it back, since the pool is set up
    // with pNextDynamic as its link.
    CObjectManager::RemoveDynamic(this);
    DeleteBarks();
    dynamicPool.Give(this);
}

void CDynamicObj::ReleaseAttachments()
{
    delete[] vendorName;
    vendorName = nullptr;
    delete pMulti;
    pMulti = nullptr;
    ObjectWindows::ForgetShownObject(windows[0]);
    ObjectWindows::ForgetShownObject(windows[1]);
    // Windows that showed this object without holding one of its links (a mobile's doll beside a
    // container window of it: the later one took the container link) would be left pointing here.
    ObjectWindows::CloseTopLevelWindowsOf(this);
    if (pSpellBookObj == this)
        pSpellBookObj = nullptr;
}

void CDynamicObj::Identify(std::uint32_t theSerial, std::uint16_t graphic, std::int8_t theIncrement, int listed)
{
    CObjectManager::SetSerial(this, theSerial);
    objectType = graphic & GRAPHIC_MASK;
    increment = theIncrement;
    // Init has already put the object on the dynamic list; one that is not to be listed comes off
    // again here.
    if (listed == 0)
        CObjectManager::RemoveDynamic(this);
}

bool CDynamicObj::IsEquipped() const
{
    if (containedBy == nullptr || !containedBy->IsMobile())
        return false;
    const CMobile* const holder = static_cast<const CMobile*>(containedBy);
    // A mobile can also hold an object in its contents chain, so containedBy alone proves nothing;
    // a slot must point here.
    for (const CDynamicObj* worn : holder->equippedItem)
        if (worn == this)
            return true;
    return false;
}

bool CDynamicObj::IsMoveable() const
{
    return (status & STATUS_MOVABLE) != 0 || GetItemTile(TileNumber()).weight <= MAX_MOVEABLE_WEIGHT;
}

void CDynamicObj::LightChange(int level)
{
    if (this != pPlayerObject)
        return;
    // Only the difference is added: going from level 3 to 5 adds 2. In the void or in a container
    // the level is merely stored.
    if (level != personalLightLevel && inVoid == 0 && containedBy == nullptr)
        AddPlayerLight(level - personalLightLevel);
    personalLightLevel = level;
}

// The container's kind picks the order of its contents. An ordinary container gets the object at
// the front, since its current head is passed as the one to insert before.
void CDynamicObj::ToContainer(CContainerObj* container, Coords position)
{
    EK_ASSERT(inVoid);
    if (container->objectType == VENDOR_CONTAINER) {
        ToContainerSortX(container, position);
    } else if (container->objectType == SORTED_BY_Y_CONTAINER) {
        ToContainerSortY(container, position);
    } else if (container->IsSpellbook()) {
        ToContainerSortQty(container, position);
    } else {
        InsertIntoContents(container, container->contents, position);
        if (container->pContainerGump != nullptr)
            ObjectWindows::ContainerGained(container->pContainerGump, container, this);
        // A corpse's look depends on its contents.
        if (container->IsCorpse() && container->inList != 0) {
            container->RemoveFromDrawList();
            container->AddToDrawList();
        }
    }
}

void CDynamicObj::ToContainerSortX(CContainerObj* container, Coords position)
{
    CDynamicObj* before = container->contents;
    // Contents run by rising x, and the new object goes before its equals: x 3 among 1, 3, 5 stops
    // at the existing 3.
    while (before != nullptr && before->locX < position.x)
        before = static_cast<CDynamicObj*>(before->pNextObj);
    InsertIntoContents(container, before, position);
    if (container->pContainerGump != nullptr)
        ObjectWindows::ContainerGained(container->pContainerGump, container, this);
    if (container->containedBy != nullptr && container->containedBy->IsMobile())
        ObjectWindows::RefreshBuyWindows(static_cast<const CMobile*>(container->containedBy), serial);
}

void CDynamicObj::ToContainerSortY(CContainerObj* container, Coords position)
{
    CDynamicObj* before = container->contents;
    // Here y falls along the chain: y 4 among 6, 4, 2 goes before the existing 4.
    while (before != nullptr && before->locY > position.y)
        before = static_cast<CDynamicObj*>(before->pNextObj);
    InsertIntoContents(container, before, position);
    if (container->pContainerGump != nullptr)
        ObjectWindows::ContainerGained(container->pContainerGump, container, this);
}

void CDynamicObj::ToContainerSortQty(CContainerObj* container, Coords position)
{
    CDynamicObj* before = container->contents;
    // Ordered by rising amount, not by position: 5 among 2, 5, 9 goes before the existing 5.
    while (before != nullptr && before->amount < amount)
        before = static_cast<CDynamicObj*>(before->pNextObj);
    InsertIntoContents(container, before, position);
    ObjectWindows::RedrawSpellBook(container);
}

// Links the object in front of the given one, or at the tail when that is null. In an empty
// container both neighbours are null and the object becomes the head.
void CDynamicObj::InsertIntoContents(CContainerObj* container, CObj* before, Coords position)
{
    CObj* after = nullptr;
    if (before != nullptr) {
        after = before->pPrevObj;
    } else {
        for (after = container->contents; after != nullptr && after->pNextObj != nullptr; after = after->pNextObj) {
        }
    }
    pPrevObj = after;
    pNextObj = before;
    if (after != nullptr)
        after->pNextObj = this;
    else
        container->contents = this;
    if (before != nullptr)
        before->pPrevObj = this;
    containedBy = container;
    locX = position.x;
    locY = position.y;
    locZ = position.z;
    inVoid = 0;
}

bool CDynamicObj::ToEquipped(CMobile* mobile, int layer)
{
    EK_ASSERT(inVoid);
    if (layer < 0 || layer >= CMobile::NUM_LAYERS)
        return false;
    eqPos = static_cast<std::uint8_t>(layer);
    mobile->equippedItem[layer] = this;
    containedBy = mobile;
    // A worn object is reached through its slot, not the contents chain, so ToVoid finds no
    // neighbours to relink.
    pNextObj = pPrevObj = nullptr;
    inVoid = 0;
    if (layer == CMobile::LAYER_RIGHT_HAND || layer == CMobile::LAYER_LEFT_HAND)
        mobile->armed = 1;
    if (layer == CMobile::LAYER_MOUNT)
        mobile->mounted = 1;
    if (layer != 0) {
        if ((GetFlags() & TileFlag::LIGHT_SOURCE) != 0 && inLightList == 0)
            CObjectManager::AddLight(this);
        ObjectWindows::RedrawPaperdolls(mobile);
    }
    return true;
}

void CDynamicObj::ToVoid()
{
    EK_ASSERT(!inVoid);
    // Kept in a local because LeaveHolder clears containedBy.
    CContainerObj* const holder = containedBy;
    if (holder != nullptr) {
        if (holder->IsMobile())
            holder->Dirty();
    } else if (inList != 0) {
        RemoveFromDrawList();
    }
    LeaveWorldLists();
    // Asked before LeaveHolder empties the slot and containedBy, after which the answer would be
    // false.
    const bool wasEquipped = IsEquipped();
    const CMobile* vendor = nullptr;
    if (holder != nullptr)
        vendor = LeaveHolder(holder);
    else if (personalLightLevel != 0)
        AddPlayerLight(-personalLightLevel);
    if (holder == nullptr) {
        CObjectManager::RemoveFromWorld(this);
    } else {
        // Relinking waits until after LeaveHolder, which needs pNextObj to move the head of the
        // contents on.
        if (pPrevObj != nullptr)
            pPrevObj->pNextObj = pNextObj;
        if (pNextObj != nullptr)
            pNextObj->pPrevObj = pPrevObj;
        pNextObj = pPrevObj = nullptr;
    }
    inVoid = 1;
    // The position fields still say where in the container the object lay.
    if (holder != nullptr && !wasEquipped)
        RedrawLeftArea(holder);
    if (vendor != nullptr)
        ObjectWindows::RefreshBuyWindows(vendor, serial);
    CloseWindows();
}

// Clears the slot or moves the head of the contents, leaving the neighbours' links to ToVoid.
// Returns the mobile holding a vendor container, whose buy windows need a refresh, else null.
const CMobile* CDynamicObj::LeaveHolder(CContainerObj* holder)
{
    if (holder->IsCorpse())
        holder->Dirty();
    if (IsEquipped()) {
        CMobile* const wearer = static_cast<CMobile*>(containedBy);
        EK_ASSERT(wearer->equippedItem[eqPos] == this);
        wearer->equippedItem[eqPos] = nullptr;
        ObjectWindows::RedrawPaperdolls(wearer);
    } else if (holder->contents == this) {
        holder->contents = static_cast<CDynamicObj*>(pNextObj);
    }
    containedBy = nullptr;
    if (holder->objectType == VENDOR_CONTAINER && holder->containedBy != nullptr && holder->containedBy->IsMobile())
        return static_cast<const CMobile*>(holder->containedBy);
    return nullptr;
}

// The container windows repaint where the object lay. Gump-art pictures whose art is missing
// repaint the whole window rather than stop the program.
void CDynamicObj::RedrawLeftArea(const CContainerObj* holder) const
{
    int width = 0;
    int height = 0;
    const bool gumpPicture = objectType >= GUMP_PICTURE_FIRST && objectType <= GUMP_PICTURE_LAST;
    if (gumpPicture) {
        WorldView::GetGumpDimensions(objectType - GUMP_ART_OFFSET, &width, &height);
        if (width == 0) {
            ObjectWindows::RedrawContainerWindows(holder, nullptr);
            return;
        }
    } else {
        const std::uint16_t* art = GetArt();
        // Without art the size is unknown, and nothing is repainted.
        if (art == nullptr)
            return;
        WorldView::GetArtSize(art, &width, &height);
    }
    const RECT area{locX, locY, locX + width, locY + height};
    ObjectWindows::RedrawContainerWindows(holder, &area);
}

void CDynamicObj::CloseWindows()
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        if (windows[i] != nullptr)
            ObjectWindows::CloseShownWindow(windows[i], i == 0);
        windows[i] = nullptr;
    }
}

// A pooled object may carry state from its last use, so both Init steps run, the base first.
// Identify follows, as it may undo the listing Init makes.
CDynamicObj* NewDynamicObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment)
{
    CDynamicObj* object = dynamicPool.Take();
    object->CObj::Init();
    object->Init();
    object->Identify(serial, graphic, increment);
    return object;
}
