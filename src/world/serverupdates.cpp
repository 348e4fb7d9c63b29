// The server's reports of objects: an object in the world (HandleMove) and an object put into a
// container (HandleObjToObj).

#include "app/app.h"
#include "world/containerobj.h"
#include "world/corpse.h"
#include "world/dynamicobj.h"
#include "world/mapobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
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
