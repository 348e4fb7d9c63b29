/*
 * Keeps the world's objects in intrusive linked lists and answers questions about them by walking
 * those lists or looking up a serial. Most of the lists share two templates, PushAtHead and
 * Unlink, which are told by member pointers which link pair of the object to use. The dynamic list
 * has a serial index beside it, and the two must change together. startup must run first, as it
 * creates the tile tables that the graphic questions read; shutdown frees them, while ResetAll
 * empties the world between logins.
 */
#include "world/objectmanager.h"

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "world/barkinfo.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/mobileanims.h"
#include "world/multi.h"
#include "world/player.h"
#include "world/serialindex.h"
#include "world/tiledata.h"
#include "world/verdata.h"
#include "foundation/assertion.h"
#include "world/worldview.h"

// The head and end of a list must be null together: PushAtHead tests the head to see whether the
// list is empty, AppendToWorld tests the end.
CObj* CObjectManager::masterObjectList = nullptr;
CObj* CObjectManager::masterObjectListEnd = nullptr;
CDynamicObj* CObjectManager::masterDynamicObjectList = nullptr;
CDynamicObj* CObjectManager::masterDynamicObjectListEnd = nullptr;
CMobile* CObjectManager::masterMobileList = nullptr;
CObj* CObjectManager::masterLightList = nullptr;
CObj* CObjectManager::masterLightListEnd = nullptr;
CObj* CObjectManager::masterFoliageList = nullptr;
CObj* CObjectManager::masterFoliageListEnd = nullptr;
CObj* CObjectManager::masterMultiCompList = nullptr;
CObj* CObjectManager::masterMultiCompListEnd = nullptr;
CObj* CObjectManager::animList = nullptr;
CObj* CObjectManager::ghostObjList = nullptr;
std::int32_t CObjectManager::mobileCount = 0;

// Both tables are owned here: allocated in startup, freed in shutdown and null outside that span.
ITEM_TILE_DATA* CObjectManager::itemTileData = nullptr;
LAND_TILE_DATA* CObjectManager::terrTileData = nullptr;
std::int32_t CObjectManager::maxItemTile = 0;
std::int32_t CObjectManager::maxTerrTile = 0;

std::int32_t CObjectManager::inDrag = 0;
CGump* CObjectManager::pDragGump = nullptr;
// These values are copied out of the picked-up item before it is released, so the drag does not
// depend on the object still existing.
Coords CObjectManager::lockedLoc;
std::uint16_t CObjectManager::lockedType = 0;
std::int8_t CObjectManager::lockedFrame = 0;
std::uint32_t CObjectManager::lockedId = 0;
std::uint16_t CObjectManager::lockedHue = 0;
std::uint16_t CObjectManager::lockedQuantity = 0;
std::uint8_t CObjectManager::lockedState = 0;
std::uint32_t CObjectManager::lockedFlags = 0;
CContainerObj* CObjectManager::pLockedContainer = nullptr;
CMobile* CObjectManager::pLockedMobile = nullptr;
std::int32_t CObjectManager::lockedEqPos = 0;
std::uint32_t CObjectManager::lockedContainerId = 0;
std::uint32_t CObjectManager::lockedMobileId = 0;

CList<CBarkInfo> CObjectManager::barkInfoList;

std::int32_t isDoingMulti = 0;

namespace {

constexpr int GENERIC_ART_GRAPHICS[] = {654, 3821};

// Push at the head and unlink, for the lists with a head and an end, through one link pair.
template <typename T>
void PushAtHead(T*& head, T*& end, T* object, T* T::*nextLink, T* T::*prevLink)
{
    // The links are chosen by member pointer, so one object can stand in several lists at once,
    // each through its own pair.
    object->*prevLink = nullptr;
    object->*nextLink = head;
    // In an empty list the new object is also the last one, so the end is set here and later
    // pushes leave it alone.
    if (head != nullptr)
        head->*prevLink = object;
    else
        end = object;
    // Set last, because the steps above still need the old head.
    head = object;
}

// Works for a first, middle or last object in constant time. With A-B-C, unlinking B joins A and C
// and leaves both ends alone; unlinking A makes B the head; unlinking C makes B the end. An object
// that is neither linked nor the head or end changes nothing, because the ends move only when they
// point at it.
template <typename T>
void Unlink(T*& head, T*& end, T* object, T* T::*nextLink, T* T::*prevLink)
{
    T* const next = object->*nextLink;
    T* const prev = object->*prevLink;
    if (prev != nullptr)
        prev->*nextLink = next;
    else if (head == object)
        head = next;
    if (next != nullptr)
        next->*prevLink = prev;
    else if (end == object)
        end = prev;
    // Cleared so that a second Unlink finds no neighbours to change, and so that the pair can be
    // used for another list.
    object->*nextLink = nullptr;
    object->*prevLink = nullptr;
}

// The animation list keeps no end.
CObj* animListEnd = nullptr;

// The dynamic list's objects by serial. Objects still listed at the end outlive the manager, so the
// index is never destroyed: nothing of it is freed after the recorded heap has stopped.
SerialIndex& Serials()
{
    // Built on the first call, so its use does not depend on the order in which static objects are
    // initialised.
    static SerialIndex* const index = EK_NEW SerialIndex;
    return *index;
}

}  // namespace

// The lists are set empty without releasing what was on them, so objects must be released
// beforehand. The index is cleared along with the dynamic list, otherwise serials would still lead
// to objects the list no longer holds.
void CObjectManager::startup()
{
    EKReport::message("CObjectManager::startup: begin.\n");
    masterObjectList = masterObjectListEnd = nullptr;
    masterDynamicObjectList = masterDynamicObjectListEnd = nullptr;
    Serials().Clear();
    masterMobileList = nullptr;
    masterLightList = masterLightListEnd = nullptr;
    masterFoliageList = masterFoliageListEnd = nullptr;
    masterMultiCompList = masterMultiCompListEnd = nullptr;
    animList = animListEnd = nullptr;
    ghostObjList = nullptr;
    pDragGump = nullptr;
    // Deleting null does nothing, so this suits the first start as well as a repeated one, which
    // replaces the tables.
    delete[] itemTileData;
    delete[] terrTileData;
    // The braces zero every record, so entries that LoadTileData does not fill have no flags set.
    itemTileData = EK_NEW ITEM_TILE_DATA[NUM_TILE_RECORDS]{};
    terrTileData = EK_NEW LAND_TILE_DATA[NUM_TILE_RECORDS]{};
    LoadTileData();
    // Registered only after the tables exist and are loaded.
    verDataReceivers.tileData = PatchTileDataGroup;
    inDrag = 0;
    maxItemTile = NUM_TILE_RECORDS;
    maxTerrTile = NUM_TILE_RECORDS;
    mobileCount = 0;
    initMobileAnims();
}

void CObjectManager::shutdown()
{
    // Withdrawn before the tables are freed, so no patch is delivered to them afterwards.
    verDataReceivers.tileData = nullptr;
    barkInfoList.RemoveAll();
    delete[] itemTileData;
    delete[] terrTileData;
    itemTileData = nullptr;
    terrTileData = nullptr;
}

void CObjectManager::ResetAll()
{
    if (pPlayerObject != nullptr) {
        // The player leaves the world first, because ReleaseWorld releases whatever is still on
        // the world list.
        if (pPlayerObject->inVoid == 0)
            pPlayerObject->ToVoid();
        // Items on the player's layers are released here because ReleaseWorld goes only through
        // the world list and the multi components.
        for (int layer = 0; layer < NUM_PICKED_UP_LAYERS; ++layer)
            if (CDynamicObj* item = pPlayerObject->equippedItem[layer])
                item->Release();
    }
    ReleaseWorld();
}

// Every world object goes, the components of multis in their own turn: their hosts are told not
// to take them along. Components out of range wait in the void, outside the world list; their
// hosts are gone now, so they go too.
void CObjectManager::ReleaseWorld()
{
    // The head is read afresh each turn instead of following a saved next pointer, since releasing
    // one object may take others with it. The loop ends only because Release takes the object off
    // the list.
    while (CObj* object = masterObjectList) {
        if (object->IsDynamic()) {
            CDynamicObj* const dynamic = static_cast<CDynamicObj*>(object);
            if (dynamic->pMulti != nullptr)
                dynamic->pMulti->DisableComponentDelete(1);
        }
        object->Release();
    }
    while (masterMultiCompList != nullptr)
        masterMultiCompList->Release();
}

CDynamicObj* CObjectManager::GetDynamicObjById(std::uint32_t serial)
{
    // Gives null when no listed object has the serial.
    return Serials().Find(serial);
}

bool CObjectManager::IsMap(int graphic)
{
    return (GetItemTile(graphic).flags & TileFlag::MAP) != 0;
}

bool CObjectManager::IsContainer(int graphic)
{
    return (GetItemTile(graphic).flags & TileFlag::CONTAINER) != 0;
}

bool CObjectManager::HasGenericArt(int graphic)
{
    for (const int generic : GENERIC_ART_GRAPHICS)
        if (graphic == generic)
            return true;
    return false;
}

CDrawItem* CObjectManager::GetObjAtScreenLoc(int x, int y)
{
    CDrawItem* item = WorldView::GetDrawItemAtScreenLoc(x, y, 1);
    if (item != nullptr && !MemoryManager::validateRawPointer(item, item->validWord, __FILE__, __LINE__)) {
        EKReport::error("CObjectManager::GetObjAtScreenLoc: either pointer 'pItem' is not valid, or the data it "
                        "points to is not valid. setting 'pItem = 0'.\n");
        return nullptr;
    }
    return item;
}

// Walks backwards, so of several matches the one appended last wins. The range includes the bottom
// and excludes the top: an object at z 5 with height 10 matches 5 to 14, and one with height 0
// matches nothing.
CObj* CObjectManager::GetObjWithZAt(Coords position)
{
    for (CObj* object = masterObjectListEnd; object != nullptr; object = object->pPrevObj)
        if (object->locX == position.x && object->locY == position.y && object->locZ <= position.z &&
            position.z < object->locZ + object->GetHeight())
            return object;
    return nullptr;
}

bool CObjectManager::IsLegalDropLocation(int, int)
{
    return true;
}

// Starts from the ground and rises to the highest object top on the cell. With ground at 7 and an
// object at z 7 of height 6, the result is 13; a top below the ground does not lower it.
int CObjectManager::FindDropAltitudeAt(int x, int y)
{
    constexpr int NO_HEIGHT = -127;
    int z = 0;
    if (!WorldView::LandPopped()) {
        const std::int8_t* corners = MapManager::GetElevationsAt(x, y);
        // The mean of two opposite corners, with integer division rounding toward zero: 5 and 10
        // give 7, -5 and -10 give -7. With the land popped, the start stays 0.
        z = (corners[1] + corners[3]) / 2;
    }
    for (const CObj* object = masterObjectList; object != nullptr; object = object->pNextObj) {
        // Popped objects do not count, so an item comes to rest as if they were absent.
        if (object->locX != x || object->locY != y || object->IsPopped())
            continue;
        const int top = object->locZ + object->GetHeight();
        if (top > z)
            z = top;
    }
    return z == NO_HEIGHT ? 0 : z;
}

void CObjectManager::AddMultiComp(CObj* object)
{
    // A null pointer is given a word of 0, so that validWord is not read through it. An object
    // that fails is logged and stays unlinked.
    if (!MemoryManager::validateRawPointer(object, object != nullptr ? object->validWord : 0, __FILE__, __LINE__)) {
        EKReport::error("AddMultiComp: either pointer 'pObj' is not valid, or the data it points to is not valid. "
                        "the program may crash!\n");
        return;
    }
    PushAtHead(masterMultiCompList, masterMultiCompListEnd, object, &CObj::pNextMultiComp, &CObj::pPrevMultiComp);
}

void CObjectManager::RemoveMultiComp(CObj* object)
{
    Unlink(masterMultiCompList, masterMultiCompListEnd, object, &CObj::pNextMultiComp, &CObj::pPrevMultiComp);
}

void CObjectManager::AddLight(CObj* object)
{
    PushAtHead(masterLightList, masterLightListEnd, object, &CObj::pNextLight, &CObj::pPrevLight);
    object->inLightList = 1;
    // Called after the list and the flag are updated, here and in RemoveLight, so the redraw
    // request comes with the new state in place.
    WorldView::DirtyLight(object);
}

void CObjectManager::RemoveLight(CObj* object)
{
    Unlink(masterLightList, masterLightListEnd, object, &CObj::pNextLight, &CObj::pPrevLight);
    object->inLightList = 0;
    WorldView::DirtyLight(object);
}

void CObjectManager::AddFoliage(CObj* object)
{
    PushAtHead(masterFoliageList, masterFoliageListEnd, object, &CObj::pNextFoliage, &CObj::pPrevFoliage);
}

void CObjectManager::RemoveFoliage(CObj* object)
{
    Unlink(masterFoliageList, masterFoliageListEnd, object, &CObj::pNextFoliage, &CObj::pPrevFoliage);
}

void CObjectManager::AddAnim(CObj* object)
{
    PushAtHead(animList, animListEnd, object, &CObj::pNextAnim, &CObj::pPrevAnim);
}

void CObjectManager::RemoveAnim(CObj* object)
{
    Unlink(animList, animListEnd, object, &CObj::pNextAnim, &CObj::pPrevAnim);
}

// New objects go to the end, unlike in the other lists; GetObjWithZAt relies on this to find the
// newest first.
void CObjectManager::AppendToWorld(CObj* object)
{
    object->pNextObj = nullptr;
    object->pPrevObj = masterObjectListEnd;
    if (masterObjectListEnd != nullptr)
        masterObjectListEnd->pNextObj = object;
    else
        masterObjectList = object;
    masterObjectListEnd = object;
}

void CObjectManager::RemoveFromWorld(CObj* object)
{
    // Unlink clears the world link, which a container's contents list uses as well, so an object
    // must leave one list before it joins the other.
    Unlink(masterObjectList, masterObjectListEnd, object, &CObj::pNextObj, &CObj::pPrevObj);
}

void CObjectManager::PushDynamic(CDynamicObj* object)
{
    PushAtHead(masterDynamicObjectList, masterDynamicObjectListEnd, object, &CDynamicObj::pNextDynamic,
               &CDynamicObj::pPrevDynamic);
    object->inDynamicList = 1;
    Serials().Add(object);
}

// The serial has to change through the index; writing the field directly would leave the object
// filed under its old serial.
void CObjectManager::SetSerial(CDynamicObj* object, std::uint32_t serial)
{
    Serials().Rename(object, serial);
}

void CObjectManager::RemoveDynamic(CDynamicObj* object)
{
    // Makes a repeated removal harmless: after the first one the links are null, and the assertion
    // below would take the object for a head it no longer is.
    if (object->inDynamicList == 0)
        return;
    if (object->pPrevDynamic == nullptr)
        EK_ASSERT(CObjectManager::masterDynamicObjectList == object);
    Unlink(masterDynamicObjectList, masterDynamicObjectListEnd, object, &CDynamicObj::pNextDynamic,
           &CDynamicObj::pPrevDynamic);
    object->inDynamicList = 0;
    Serials().Remove(object);
}

void CObjectManager::PushMobile(CMobile* mobile)
{
    // The mobile list keeps no end, so a throwaway variable takes the template's writes to it.
    CMobile* unusedEnd = nullptr;
    PushAtHead(masterMobileList, unusedEnd, mobile, &CMobile::pNextMobile, &CMobile::pPrevMobile);
}

void CObjectManager::RemoveMobile(CMobile* mobile)
{
    // There is no listed flag as in RemoveDynamic, so the caller must remove only a mobile that
    // was pushed.
    if (mobile->pPrevMobile == nullptr)
        EK_ASSERT(CObjectManager::masterMobileList == mobile);
    CMobile* unusedEnd = nullptr;
    Unlink(masterMobileList, unusedEnd, mobile, &CMobile::pNextMobile, &CMobile::pPrevMobile);
}

// Examples: 0xC000 has number 0 and gives 0x8000; 0x4000 gives 0; 0x8BB8 has number 3000 and gives
// 0x8001; 2999 is returned unchanged.
std::uint16_t MakeHueValid(std::uint16_t hue)
{
    constexpr std::uint16_t NUMBER_MASK = 0x3FFF;
    constexpr std::uint16_t FLAG_MASK = 0xC000;
    constexpr std::uint16_t KEPT_WITHOUT_NUMBER = 0x8000;
    constexpr std::uint16_t HIGHEST_HUE = 2999;
    const std::uint16_t number = hue & NUMBER_MASK;
    if (number == 0)
        return hue & KEPT_WITHOUT_NUMBER;
    if (number > HIGHEST_HUE)
        return static_cast<std::uint16_t>((hue & FLAG_MASK) | 1);
    return hue;
}
