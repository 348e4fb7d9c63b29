// The server's reports of objects: an object in the world (HandleMove) and an object put into a
// container (HandleObjToObj).

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "world/containerobj.h"
#include "world/corpse.h"
#include "world/dynamicobj.h"
#include "world/mapobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/mzuderinager.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"
#include "world/objectwindows.h"
#include "world/pathmanager.h"
#include "world/player.h"

namespace {

bool IsMobileSerial(std::uint32_t serial)
{
    return (serial & CDynamicObj::ITEM_SERIAL_BIT) == 0;
}

// A new item of the class its graphic calls for, listed for serial lookup.
CDynamicObj* NewItemOfKind(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment)
{
    if (graphic == CORPSE_OBJ)
        return EK_NEW CCorpse(serial, graphic);
    if (CObjectManager::IsMap(graphic))
        return EK_NEW CMapObj(serial, graphic, increment, 1);
    if (CObjectManager::IsContainer(graphic))
        return EK_NEW CContainerObj(serial, graphic, increment, 1);
    return NewDynamicObj(serial, graphic, increment);
}

// The container a report names: the player for the account's own serial, else a container
// found by serial; null when there is none.
CContainerObj* ReportedContainer(std::uint32_t containerSerial)
{
    CDynamicObj* found = containerSerial == CApp::UserID && pPlayerObject != nullptr
                             ? pPlayerObject
                             : CObjectManager::GetDynamicObjById(containerSerial);
    return found != nullptr && found->IsContainer() ? static_cast<CContainerObj*>(found) : nullptr;
}

// True when `container` is `object` or lies in or on it at any depth (walking up its holders).
bool HeldBy(const CDynamicObj* container, const CDynamicObj* object)
{
    for (const CDynamicObj* holder = container; holder != nullptr; holder = holder->containedBy)
        if (holder == object)
            return true;
    return false;
}

}  // namespace

// A report whose item is its own container, is the player, or holds its container is dropped:
// obeying it would free an object that is used afterwards, or make a loop of holders.
void CObjectManager::HandleObjToObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment,
                                    std::uint16_t amount, int x, int y, std::uint32_t containerSerial,
                                    std::uint16_t hue)
{
    CContainerObj* container = ReportedContainer(containerSerial);
    if (container == nullptr || serial == containerSerial)
        return;
    if (serial == CApp::UserID || (pPlayerObject != nullptr && serial == pPlayerObject->serial))
        return;
    if (CDynamicObj* existing = GetDynamicObjById(serial)) {
        if (HeldBy(container, existing))
            return;
        existing->Release();
        // Releasing the old object may have taken its contents with it.
        container = ReportedContainer(containerSerial);
        if (container == nullptr)
            return;
    }
    CDynamicObj* object = IsMobileSerial(serial) ? EK_NEW CMobile(serial, graphic, increment)
                                                 : NewItemOfKind(serial, graphic, increment);
    object->hue = MakeHueValid(hue);
    object->amount = amount;
    object->ToContainer(container, Coords(x, y, 0));
}

namespace {

constexpr int MULTI_GRAPHIC_BASE = 16384;
constexpr std::uint16_t MULTI_HOST_GRAPHIC = 1;

// Positions near the surface's edges are reported on the far side when the centre lies near the
// opposite edge; the world keeps coordinates near the centre instead. The dungeon area does not
// wrap.
void WrapNearCentre(int& x, int& y)
{
    constexpr int SURFACE_WIDTH = 5120;
    constexpr int SURFACE_HEIGHT = 4096;
    constexpr int EDGE = 17;
    if (MapManager::mapx >= SURFACE_WIDTH)
        return;
    if (MapManager::mapx <= EDGE && x >= SURFACE_WIDTH - EDGE)
        x -= SURFACE_WIDTH;
    else if (MapManager::mapx >= SURFACE_WIDTH - EDGE - 1 && x <= EDGE + 1)
        x += SURFACE_WIDTH;
    if (MapManager::mapy <= EDGE && y >= SURFACE_HEIGHT - EDGE)
        y -= SURFACE_HEIGHT;
    else if (MapManager::mapy >= SURFACE_HEIGHT - EDGE - 1 && y <= EDGE + 1)
        y += SURFACE_HEIGHT;
}

CMobile* NewReportedMobile(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment, Coords position,
                           std::uint8_t direction, std::uint16_t hue, std::uint8_t flags)
{
    auto* mobile = EK_NEW CMobile(serial, graphic, increment);
    mobile->direction = direction & CMobile::DIRECTION_MASK;
    mobile->running = (direction & CMobile::RUN_BIT) != 0 ? 1 : 0;
    mobile->hue = hue;
    mobile->drawZ = position.z;
    mobile->ToWorld(position);
    mobile->TakeStatus(flags);
    return mobile;
}

// A fifth step while four wait: the mobile jumps to the reported cell.
void JumpMobile(CMobile* mobile, const MOBILE_STEP& step, std::uint16_t hue)
{
    const bool listed = mobile->inList != 0;
    if (listed)
        mobile->RemoveFromDrawList();
    mobile->framesLeft = 1;
    mobile->locX = step.x;
    mobile->locY = step.y;
    mobile->locZ = step.z;
    mobile->objectType = step.graphic;
    mobile->direction = step.direction & CMobile::DIRECTION_MASK;
    mobile->hue = hue;
    mobile->numSteps = 0;
    mobile->TakeStatus(step.flags);
    if (listed)
        mobile->AddToDrawList();
}

void MoveMobile(CMobile* mobile, const MOBILE_STEP& step, std::uint16_t hue)
{
    mobile->lastUpdate = mainLoopTime;
    if (mobile->numSteps >= CMobile::MAX_STEPS) {
        JumpMobile(mobile, step, hue);
        return;
    }
    if (mobile->idle != 0) {
        mobile->idle = 0;
        if (mobile->inList != 0) {
            mobile->RemoveFromDrawList();
            mobile->AddToDrawList();
        }
    }
    mobile->QueueStep(step);
}

// An item in the world; a host of a multi is placed by the multi manager.
void PlaceItem(CDynamicObj* item, std::uint16_t graphic, std::int8_t increment, std::uint16_t amount,
               Coords position, std::uint8_t direction, std::uint16_t hue, std::uint8_t flags, int multiNumber)
{
    item->increment = increment;
    item->direction = direction;
    item->amount = amount;
    item->status = flags;
    item->hue = hue;
    if (multiNumber >= 0) {
        MzudeRinager::HandleMultiMove(item, position, multiNumber);
        return;
    }
    // A former host reported with a plain graphic leaves the world with its multi before it is
    // placed again.
    if (item->pMulti != nullptr) {
        delete item->pMulti;
        item->pMulti = nullptr;
    }
    if (item->inVoid == 0)
        item->ToVoid();
    item->objectType = graphic & CObj::GRAPHIC_MASK;
    item->ToWorld(position);
}

constexpr int FOLLOW_RANGE = 3;
constexpr int FOLLOW_NODES = 100;
constexpr int FOLLOW_TOLERANCE = 1;
constexpr int MESSAGE_FONT = 3;

// While the player follows the object and it is more than 3 cells away, the path walker starts on
// a path to where it is going. False when no path is found: the report's handling ends there.
bool Follow(const CDynamicObj* object)
{
    const CPlayer* player = pPlayerObject;
    if (player == nullptr || player->following == 0 || player->followSerial != object->serial ||
        object->InRange(FOLLOW_RANGE))
        return true;
    const Coords target = object->IsMobile() ? static_cast<const CMobile*>(object)->DestinationCell()
                                             : Coords(object->locX, object->locY, object->locZ);
    NODE* goal = PathManager::FindPath(player->locX, player->locY, player->locZ, target.x, target.y, target.z,
                                       FOLLOW_NODES, FOLLOW_TOLERANCE);
    if (goal == nullptr) {
        ObjectTexts::Show(nullptr, "Can't get there (follow)", 0, MESSAGE_FONT, nullptr, 0);
        PathManager::isDoingPath = 0;
        return false;
    }
    PathManager::StartWalk(goal);
    return true;
}

}  // namespace

void CObjectManager::HandleMove(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment,
                                std::uint16_t amount, int x, int y, std::int8_t z, std::uint8_t direction,
                                std::uint16_t hue, std::uint8_t flags)
{
    WrapNearCentre(x, y);
    int multiNumber = -1;
    if (graphic >= MULTI_GRAPHIC_BASE) {
        multiNumber = graphic - MULTI_GRAPHIC_BASE;
        graphic = MULTI_HOST_GRAPHIC;
    }
    hue = MakeHueValid(hue);
    const Coords position(x, y, z);
    bool isNew = false;
    CDynamicObj* object = GetDynamicObjById(serial);
    if (object != nullptr) {
        if (!MemoryManager::validateRawPointer(object, object->validWord, __FILE__, __LINE__)) {
            EKReport::error("CObjectManager::HandleMove: either pointer 'pObj' is not valid, or the data it points "
                            "to is not valid. the program may crash!\n");
            return;
        }
        if (!object->IsMobile() && object->pMulti == nullptr && object->inVoid == 0)
            object->ToVoid();
    } else if (IsMobileSerial(serial)) {
        object = NewReportedMobile(serial, graphic, increment, position, direction, hue, flags);
        isNew = true;
    } else {
        object = NewItemOfKind(serial, graphic, increment);
        isNew = true;
    }

    if (object->IsMobile()) {
        const MOBILE_STEP step{position.x, position.y, position.z,
                               static_cast<std::uint16_t>(graphic & CObj::GRAPHIC_MASK), direction, flags};
        MoveMobile(static_cast<CMobile*>(object), step, hue);
    } else {
        PlaceItem(object, graphic, increment, amount, position, direction, hue, flags, multiNumber);
    }

    if (!Follow(object))
        return;
    if (isNew)
        GetBarks(object);
    if (!object->InRange(CULL_RANGE) && !object->IsMultiComp())
        object->Release();
}
