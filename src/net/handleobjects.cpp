// The handlers of the packets through which the game server creates, updates, dresses, fills
// and destroys the objects of the world, answers the player's pick-up and drop requests and
// reports the player's fight.
//
// Every handler reads all its fields through the codec first and acts only on a packet that held
// them all: a packet shorter than its fields (or than the optional fields its flags announce) is
// dropped with a warning. Layers, counts and serials from the packet are checked before they
// index anything or name an object to move.

#include <algorithm>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/textmanager.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/packetserials.h"
#include "net/targeting.h"
#include "world/combatmanager.h"
#include "world/containerobj.h"
#include "world/corpse.h"
#include "world/expectedcorpse.h"
#include "world/mapmanager.h"
#include "world/mapobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/player.h"

namespace {

constexpr std::uint32_t SERIAL_AMOUNT_BIT = 0x80000000u;
constexpr std::uint32_t SERIAL_MASK = 0x7FFFFFFFu;
constexpr std::uint16_t GRAPHIC_INCREMENT_BIT = 0x8000;
constexpr std::uint16_t GRAPHIC_MASK_15 = 0x7FFF;
constexpr std::uint16_t X_DIRECTION_BIT = 0x8000;
constexpr std::uint16_t X_MASK = 0x7FFF;
constexpr std::uint16_t Y_HUE_BIT = 0x8000;
constexpr std::uint16_t Y_FLAGS_BIT = 0x4000;
constexpr std::uint16_t Y_MASK = 0x3FFF;
constexpr std::uint16_t ITEM_HUE_BIT = 0x8000;
// A direction byte: the facing 0-7 and the run bit; other bits index nothing.
constexpr std::uint8_t DIRECTION_BITS = 0x87;
constexpr int HELD_LAYER = 0;
constexpr int MAX_CORPSE_ENTRIES = 40;
constexpr int CONTENTS_RECORD_BYTES = 19;
constexpr int GETOBJ_FAILED_TEXTS = 5;
constexpr int MESSAGE_FONT = 3;

constexpr const char* getObjFailedStrings[GETOBJ_FAILED_TEXTS] = {
    "You can not pick that up.",
    "That is too far away.",
    "That is out of sight.",
    "That item does not belong to you.  You'll have to steal it.",
    "You are already holding an item.",
};

bool IsMobileSerial(std::uint32_t serial)
{
    return (serial & CDynamicObj::ITEM_SERIAL_BIT) == 0;
}

// The player's status byte from the server: the player is re-listed around the change so that
// its drawing follows, and its status windows redraw when the byte changed.
void UpdatePlayerStatus(std::uint8_t flags)
{
    CPlayer* const player = pPlayerObject;
    if (player == nullptr)
        return;
    const std::uint8_t old = player->status;
    if (player->inList != 0) {
        player->RemoveFromDrawList();
        player->status = flags;
        player->AddToDrawList();
    } else {
        player->status = flags;
    }
    if (flags != old)
        ObjectWindows::RedrawStatusWindows(player);
}

// A new server item of the kind its graphic calls for.
CDynamicObj* NewReportedItem(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment)
{
    if (CObjectManager::IsContainer(graphic & CObj::GRAPHIC_MASK))
        return EK_NEW CContainerObj(serial, graphic, increment, 1);
    return NewDynamicObj(serial, graphic, increment);
}

// True when `holder` is `object` or lies in or on it at any depth.
bool HeldBy(const CDynamicObj* holder, const CDynamicObj* object)
{
    for (const CDynamicObj* at = holder; at != nullptr; at = at->containedBy)
        if (at == object)
            return true;
    return false;
}

// The item a dressing report names, out of wherever it was (a known one) or made new; null when
// the serial names a mobile or something the wearer lies in, which cannot be worn.
CDynamicObj* ItemToWear(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment, const CMobile* wearer,
                        const char* where)
{
    CDynamicObj* item = CObjectManager::GetDynamicObjById(serial);
    if (item == nullptr && !IsPlayerSerial(serial))
        return NewReportedItem(serial, graphic, increment);
    if (item == nullptr || item->IsMobile() || HeldBy(wearer, item)) {
        EKReport::warning("%s: object 0x%08X cannot be worn by 0x%08X; skipped.\n", where, serial, wearer->serial);
        return nullptr;
    }
    if (item->inVoid == 0)
        item->ToVoid();
    return item;
}

// Puts an item on a mobile's layer; what stood there before is replaced. The mobile is re-listed
// around it when it was listed.
void Wear(CMobile* wearer, CDynamicObj* item, int layer)
{
    const bool listed = wearer->inList != 0;
    if (listed)
        wearer->RemoveFromDrawList();
    CDynamicObj* const before = wearer->equippedItem[layer];
    if (before != nullptr && before != item)
        before->Release();
    if (!item->ToEquipped(wearer, layer))
        item->Release();
    if (listed)
        wearer->AddToDrawList();
}

bool LayerIsWearable(int layer, std::uint32_t serial, const char* where)
{
    if (layer < CMobile::NUM_LAYERS)
        return true;
    EKReport::warning("%s: item 0x%08X on layer %d, past the last layer; skipped.\n", where, serial, layer);
    return false;
}

}  // namespace

// Objects in the world.

namespace {

struct OBJECT_REPORT {
    std::uint32_t serial = 0;
    std::uint16_t graphic = 0;
    std::uint8_t increment = 0;
    std::uint16_t amount = 1;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t direction = 0;
    std::int8_t z = 0;
    std::uint16_t hue = 0;
    std::uint8_t flags = 0;
};

// The fields of 0x1A in order; each optional field is read only when an earlier field announces
// it, so the packet's length follows from its flags.
OBJECT_REPORT ReadObjectReport(PDSTRUCT_MOVE* packet)
{
    OBJECT_REPORT report;
    int offset = 0;
    GetFromPacket(packet, &offset, &report.serial);
    GetFromPacket(packet, &offset, &report.graphic);
    if ((report.graphic & GRAPHIC_INCREMENT_BIT) != 0)
        GetFromPacket(packet, &offset, &report.increment);
    if ((report.serial & SERIAL_AMOUNT_BIT) != 0)
        GetFromPacket(packet, &offset, &report.amount);
    GetFromPacket(packet, &offset, &report.x);
    GetFromPacket(packet, &offset, &report.y);
    if ((report.x & X_DIRECTION_BIT) != 0)
        GetFromPacket(packet, &offset, &report.direction);
    GetFromPacket(packet, &offset, &report.z);
    if ((report.y & Y_HUE_BIT) != 0)
        GetFromPacket(packet, &offset, &report.hue);
    if ((report.y & Y_FLAGS_BIT) != 0)
        GetFromPacket(packet, &offset, &report.flags);
    report.serial &= SERIAL_MASK;
    report.graphic &= GRAPHIC_MASK_15;
    report.x &= X_MASK;
    report.y &= Y_MASK;
    // An item's direction byte may carry its light; a mobile's is a facing.
    if (IsMobileSerial(report.serial))
        report.direction &= DIRECTION_BITS;
    return report;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_MOVE* packet)
{
    const OBJECT_REPORT report = ReadObjectReport(packet);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_MOVE*)") || IsPlayerSerial(report.serial))
        return;
    CObjectManager::HandleMove(report.serial, report.graphic, static_cast<std::int8_t>(report.increment),
                               report.amount, report.x, report.y, report.z, report.direction, report.hue,
                               report.flags);
}

void PacketManager::HandlePacket(PDSTRUCT_NAKED_MOB* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t body = 0, x = 0, y = 0, hue = 0;
    std::int8_t z = 0, notoriety = 0;
    std::uint8_t direction = 0, flags = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &body);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &z);
    GetFromPacket(packet, &offset, &direction);
    GetFromPacket(packet, &offset, &hue);
    GetFromPacket(packet, &offset, &flags);
    GetFromPacket(packet, &offset, &notoriety);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_NAKED_MOB*)"))
        return;
    CDynamicObj* const object = IsPlayerSerial(serial) ? pPlayerObject : CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr)
        return;
    if (object->IsMobile())
        static_cast<CMobile*>(object)->SetNotoriety(notoriety);
    if (IsPlayerSerial(serial)) {
        UpdatePlayerStatus(flags);
        return;
    }
    CObjectManager::HandleMove(serial, body, 0, 0, x, y, z, direction & DIRECTION_BITS, hue, flags);
}

namespace {

struct WORN_ITEM {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint8_t layer;
    std::uint16_t hue;
};

// The next item of a 0x78 list; false at the list's end: a zero serial, or the end of the packet
// (an item cut short by it is not read).
bool ReadWornItem(PDSTRUCT_EQUIPPED_MOB* packet, int* offset, WORN_ITEM& item)
{
    item = WORN_ITEM{};
    GetFromPacket(packet, offset, &item.serial);
    if (packet->bad || item.serial == 0)
        return false;
    GetFromPacket(packet, offset, &item.graphic);
    GetFromPacket(packet, offset, &item.layer);
    if ((item.graphic & ITEM_HUE_BIT) != 0)
        GetFromPacket(packet, offset, &item.hue);
    item.graphic &= GRAPHIC_MASK_15;
    return !packet->bad;
}

void DressMobile(PDSTRUCT_EQUIPPED_MOB* packet, int offset, CMobile* wearer)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_EQUIPPED_MOB*)";
    WORN_ITEM worn;
    while (ReadWornItem(packet, &offset, worn)) {
        if (wearer == nullptr || !LayerIsWearable(worn.layer, worn.serial, WHERE))
            continue;
        CDynamicObj* const item = ItemToWear(worn.serial, worn.graphic, 0, wearer, WHERE);
        if (item == nullptr)
            continue;
        item->hue = MakeHueValid(worn.hue);
        Wear(wearer, item, worn.layer);
    }
    if (packet->bad)
        EKReport::warning("%s: the item list ends inside an item; the rest is dropped.\n", WHERE);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_EQUIPPED_MOB* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t body = 0, x = 0, y = 0, hue = 0;
    std::int8_t z = 0, notoriety = 0;
    std::uint8_t direction = 0, flags = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &body);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &z);
    GetFromPacket(packet, &offset, &direction);
    GetFromPacket(packet, &offset, &hue);
    GetFromPacket(packet, &offset, &flags);
    GetFromPacket(packet, &offset, &notoriety);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_EQUIPPED_MOB*)"))
        return;
    if (IsPlayerSerial(serial))
        UpdatePlayerStatus(flags);
    else
        CObjectManager::HandleMove(serial, body, 0, 0, x, y, z, direction & DIRECTION_BITS, hue, flags);
    // The mobile may have been released as out of range; its items are then read and dropped.
    CMobile* const wearer = FindMobile(serial);
    if (wearer != nullptr)
        wearer->SetNotoriety(notoriety);
    DressMobile(packet, offset, wearer);
}

void PacketManager::HandlePacket(PDSTRUCT_CORPSE_EQ* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_CORPSE_EQ*)"))
        return;
    CDynamicObj* const found = CObjectManager::GetDynamicObjById(serial);
    CCorpse* const corpse = found != nullptr && found->IsCorpse() ? static_cast<CCorpse*>(found) : nullptr;
    for (int entry = 0; entry < MAX_CORPSE_ENTRIES; ++entry) {
        std::uint8_t layer = 0;
        std::uint32_t item = 0;
        GetFromPacket(packet, &offset, &layer);
        if (packet->bad || layer == 0)
            break;
        GetFromPacket(packet, &offset, &item);
        if (packet->bad)
            break;
        if (corpse == nullptr)
            continue;
        if (layer >= CCorpse::NUM_LAYERS) {
            EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_CORPSE_EQ*): layer %d of corpse 0x%08X is past "
                              "its table; skipped.\n",
                              layer, serial);
            continue;
        }
        corpse->layerSerials[layer] = item;
    }
}

void PacketManager::HandlePacket(PDSTRUCT_DESTROY_OBJECT* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_DESTROY_OBJECT*)") || IsPlayerSerial(serial))
        return;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr || object == pPlayerObject)
        return;
    if (object->IsMobile() && CorpseIsExpected(0, object->serial))
        return;
    if (pPlayerObject != nullptr && pPlayerObject->equippedItem[HELD_LAYER] == object)
        CObjectManager::inDrag = 0;
    CObjectManager::SaveBarks(object);
    object->Release();
}

// Containers.

namespace {

struct CONTENTS_ITEM {
    std::uint32_t serial = 0;
    std::uint16_t graphic = 0;
    std::int8_t increment = 0;
    std::uint16_t amount = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint32_t container = 0;
    std::uint16_t hue = 0;
};

// One item of 0x25, or of a 0x3C list: the same 19 bytes.
CONTENTS_ITEM ReadContentsItem(PDSTRUCT* packet, int* offset)
{
    CONTENTS_ITEM item;
    GetFromPacket(packet, offset, &item.serial);
    GetFromPacket(packet, offset, &item.graphic);
    GetFromPacket(packet, offset, &item.increment);
    GetFromPacket(packet, offset, &item.amount);
    GetFromPacket(packet, offset, &item.x);
    GetFromPacket(packet, offset, &item.y);
    GetFromPacket(packet, offset, &item.container);
    GetFromPacket(packet, offset, &item.hue);
    return item;
}

// The player and a container itself are never put into a container; every other report goes to
// the world model, which also refuses a container put into what it holds.
void PutIntoContainer(const CONTENTS_ITEM& item, const char* where)
{
    if (IsPlayerSerial(item.serial) || item.serial == item.container) {
        EKReport::warning("%s: object 0x%08X cannot go into container 0x%08X; skipped.\n", where, item.serial,
                          item.container);
        return;
    }
    CObjectManager::HandleObjToObj(item.serial, item.graphic, item.increment, item.amount, item.x, item.y,
                                   item.container, item.hue);
}

CContainerObj* FindContainer(std::uint32_t serial)
{
    CDynamicObj* found = IsPlayerSerial(serial) ? pPlayerObject : CObjectManager::GetDynamicObjById(serial);
    return found != nullptr && found->IsContainer() ? static_cast<CContainerObj*>(found) : nullptr;
}

// Before a container is filled anew: the vendor window of its owner closes and the old contents
// go.
void EmptyContainer(std::uint32_t serial)
{
    CContainerObj* const container = FindContainer(serial);
    if (container == nullptr)
        return;
    if (container->containedBy != nullptr && container->containedBy->IsMobile())
        ObjectWindows::CloseVendorWindow(static_cast<const CMobile*>(container->containedBy));
    container->DeleteContents();
}

// The number of 0x3C items the packet holds: its count, or fewer when the packet ends sooner.
int ContentsCount(PDSTRUCT_MULTI_OBJ_TO_OBJ* packet, std::uint16_t announced)
{
    const int held = (packet->size - PacketHeaderSize(PDSTRUCT_MULTI_OBJ_TO_OBJ::TYPE) - 2) / CONTENTS_RECORD_BYTES;
    if (announced <= held)
        return announced;
    EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_MULTI_OBJ_TO_OBJ*): %d items announced, the packet holds "
                      "%d; only those are read.\n",
                      announced, held);
    return held;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_OBJ_TO_OBJ* packet)
{
    int offset = 0;
    const CONTENTS_ITEM item = ReadContentsItem(packet, &offset);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OBJ_TO_OBJ*)"))
        return;
    isDoingMulti = 0;
    PutIntoContainer(item, "PacketManager::HandlePacket(PDSTRUCT_OBJ_TO_OBJ*)");
}

void PacketManager::HandlePacket(PDSTRUCT_MULTI_OBJ_TO_OBJ* packet)
{
    int offset = 0;
    std::uint16_t announced = 0;
    GetFromPacket(packet, &offset, &announced);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_MULTI_OBJ_TO_OBJ*)"))
        return;
    const int count = ContentsCount(packet, announced);
    if (count == 0)
        return;
    isDoingMulti = 1;
    std::uint32_t lastContainer = 0;
    for (int i = 0; i < count; ++i) {
        const CONTENTS_ITEM item = ReadContentsItem(packet, &offset);
        if (i == 0)
            EmptyContainer(item.container);
        PutIntoContainer(item, "PacketManager::HandlePacket(PDSTRUCT_MULTI_OBJ_TO_OBJ*)");
        lastContainer = item.container;
    }
    isDoingMulti = 0;
    if (const CContainerObj* container = FindContainer(lastContainer)) {
        ObjectWindows::RedrawSpellBook(container);
        ObjectWindows::RedrawContainerWindows(container, nullptr);
    }
}

// Worn items.

void PacketManager::HandlePacket(PDSTRUCT_EQUIP_ITEM* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_EQUIP_ITEM*)";
    int offset = 0;
    std::uint32_t serial = 0, mobileSerial = 0;
    std::uint16_t graphic = 0, hue = 0;
    std::int8_t increment = 0;
    std::uint8_t layer = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &graphic);
    GetFromPacket(packet, &offset, &increment);
    GetFromPacket(packet, &offset, &layer);
    GetFromPacket(packet, &offset, &mobileSerial);
    GetFromPacket(packet, &offset, &hue);
    if (PacketIsBad(packet, WHERE))
        return;
    CMobile* const wearer = FindMobile(mobileSerial);
    if (wearer == nullptr || !LayerIsWearable(layer, serial, WHERE))
        return;
    const bool known = CObjectManager::GetDynamicObjById(serial) != nullptr;
    CDynamicObj* const item = ItemToWear(serial, graphic, increment, wearer, WHERE);
    if (item == nullptr)
        return;
    if (known && wearer == pPlayerObject) {
        item->objectType = graphic & CObj::GRAPHIC_MASK;
        item->increment = increment;
    }
    item->hue = MakeHueValid(hue);
    Wear(wearer, item, layer);
}

// The answers to pick-up and drop requests.

namespace {

// The item of the refused pick-up, made again from the pick-up record.
CDynamicObj* RebuildPickedUpItem()
{
    const std::uint32_t serial = CObjectManager::lockedId;
    const std::uint16_t graphic = CObjectManager::lockedType;
    const std::int8_t increment = CObjectManager::lockedFrame;
    CDynamicObj* item = nullptr;
    if (graphic == CORPSE_OBJ)
        item = EK_NEW CCorpse(serial, CORPSE_OBJ);
    else if (CObjectManager::IsMap(graphic))
        item = EK_NEW CMapObj(serial, graphic, increment, 1);
    else
        item = NewReportedItem(serial, graphic, increment);
    item->hue = MakeHueValid(CObjectManager::lockedHue);
    item->amount = CObjectManager::lockedQuantity;
    item->status = CObjectManager::lockedState;
    return item;
}

// Puts the rebuilt item back where it was picked up: on its wearer, into its container, or into
// the world. The wearer or container is found again by serial: when it has left the world since,
// the item goes with it (the server reports it again where it is).
void PutBack(CDynamicObj* item)
{
    if (CObjectManager::lockedMobileId != 0) {
        if (CMobile* wearer = FindMobile(CObjectManager::lockedMobileId)) {
            Wear(wearer, item, CObjectManager::lockedEqPos);
            return;
        }
    } else if (CObjectManager::lockedContainerId != 0) {
        if (CContainerObj* container = FindContainer(CObjectManager::lockedContainerId)) {
            item->ToContainer(container, CObjectManager::lockedLoc);
            return;
        }
    } else {
        item->ToWorld(CObjectManager::lockedLoc);
        return;
    }
    EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_GETOBJ_FAILED*): the holder of item 0x%08X has left "
                      "the world; the item is not put back.\n",
                      item->serial);
    item->Release();
}

void EndDrag()
{
    ObjectWindows::DeleteDragWindow(CObjectManager::pDragGump);
    CObjectManager::pDragGump = nullptr;
    CObjectManager::inDrag = 0;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_GETOBJ_FAILED* packet)
{
    int offset = 0;
    std::uint8_t reason = 0;
    GetFromPacket(packet, &offset, &reason);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_GETOBJ_FAILED*)"))
        return;
    if (CObjectManager::inDrag == 0) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_GETOBJ_FAILED*): no pick-up waits for an answer; "
                          "ignored.\n");
        return;
    }
    // The server may have sent the item again meanwhile; the rebuilt one takes its place.
    if (CDynamicObj* again = CObjectManager::GetDynamicObjById(CObjectManager::lockedId))
        again->Release();
    PutBack(RebuildPickedUpItem());
    EndDrag();
    if (reason < GETOBJ_FAILED_TEXTS)
        TextManager::ShowTextMessage(0, MESSAGE_FONT, getObjFailedStrings[reason]);
}

void PacketManager::HandlePacket(PDSTRUCT_DROPOBJ_FAILED* packet)
{
    int offset = 0;
    std::uint16_t first = 0, second = 0;
    GetFromPacket(packet, &offset, &first);
    GetFromPacket(packet, &offset, &second);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_DROPOBJ_FAILED*)"))
        return;
    CObjectManager::inDrag = 0;
}

void PacketManager::HandlePacket(PDSTRUCT_DROPOBJ_OK*)
{
    CObjectManager::inDrag = 0;
}

// The map.

namespace {

// Bounds that reach past the map are cut to it: the map's blocks are counted from them.
void StoreMapBounds(int x, int y, int width, int height)
{
    const int cutX = std::min(x, MapManager::MAP_WIDTH);
    const int cutY = std::min(y, MapManager::MAP_HEIGHT);
    const int cutWidth = std::min(width, MapManager::MAP_WIDTH - cutX);
    const int cutHeight = std::min(height, MapManager::MAP_HEIGHT - cutY);
    if (cutX != x || cutY != y || cutWidth != width || cutHeight != height)
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_SERVERCHANGE*): bounds %d,%d %dx%d reach past the "
                          "map; cut to %d,%d %dx%d.\n",
                          x, y, width, height, cutX, cutY, cutWidth, cutHeight);
    MapManager::boundX = cutX;
    MapManager::boundY = cutY;
    MapManager::boundW = cutWidth;
    MapManager::boundH = cutHeight;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_SERVERCHANGE* packet)
{
    int offset = 0;
    std::uint16_t unused[3] = {};
    std::uint8_t area = 0;
    std::uint16_t boundX = 0, boundY = 0, boundW = 0, boundH = 0;
    for (std::uint16_t& word : unused)
        GetFromPacket(packet, &offset, &word);
    GetFromPacket(packet, &offset, &area);
    GetFromPacket(packet, &offset, &boundX);
    GetFromPacket(packet, &offset, &boundY);
    GetFromPacket(packet, &offset, &boundW);
    GetFromPacket(packet, &offset, &boundH);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_SERVERCHANGE*)"))
        return;
    StoreMapBounds(boundX, boundY, boundW, boundH);
    if (area >= MapManager::NUM_MAPS) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_SERVERCHANGE*): map %d does not exist; map 0 is "
                          "used.\n",
                          area);
        area = 0;
    }
    MapManager::point_at(-1, -1, -1, area);
    isConnected = 1;
}

// Names and fights.

void PacketManager::HandlePacket(PDSTRUCT_MOBNAME* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    char* name = nullptr;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &name);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_MOBNAME*)"))
        return;
    if (targCtrl == nullptr) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_MOBNAME*): no name field waits for the name of "
                          "0x%08X; ignored.\n",
                          serial);
        return;
    }
    if (targetingHooks.showNameInField != nullptr)
        targetingHooks.showNameInField(targCtrl, name);
    targCtrl = nullptr;
}

void PacketManager::HandlePacket(PDSTRUCT_SWING* packet)
{
    int offset = 0;
    std::uint8_t unused = 0;
    std::uint32_t attacker = 0, defender = 0;
    GetFromPacket(packet, &offset, &unused);
    GetFromPacket(packet, &offset, &attacker);
    GetFromPacket(packet, &offset, &defender);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_SWING*)"))
        return;
    combatSwingFace = defender;
}

void PacketManager::HandlePacket(PDSTRUCT_ATTACK_OK* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_ATTACK_OK*)"))
        return;
    if (pPlayerObject != nullptr)
        pPlayerObject->opponentSerial = CObjectManager::GetDynamicObjById(serial) != nullptr ? serial : 0;
}

void PacketManager::HandlePacket(PDSTRUCT_ATTACK_END*)
{
    if (pPlayerObject != nullptr)
        pPlayerObject->opponentSerial = 0;
}
