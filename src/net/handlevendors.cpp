// Vendors: the prices and names of the goods a vendor offers (0x74), the list of what it would buy
// from the player (0x9E), which opens the sell window, and the server's answer to a deal (0x3B):
// close the pair, or let the player change the deal.

#include <string>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "ingame/billgump.h"
#include "ingame/shopgump.h"
#include "net/packetmanager.h"
#include "net/packetserials.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"

namespace {

// The smallest entries the counts announce: a price with an empty name, a sell row with one.
constexpr int PRICE_ENTRY_BYTES = 5;
constexpr int SELL_ENTRY_BYTES = 14;
constexpr std::uint8_t DEAL_CLOSED = 0;
constexpr std::uint8_t DEAL_OPEN = 1;

struct PRICE_ENTRY {
    std::uint32_t price = 0;
    std::string name;
};

// The name's last byte is its terminator, whatever the server put there.
std::string PriceName(PDSTRUCT* packet, int* offset, std::uint8_t length)
{
    std::string name = GetTextFromPacket(packet, offset, length);
    if (length > 0 && name.size() == length)
        name.pop_back();
    return name;
}

void SetOffer(CDynamicObj* item, const PRICE_ENTRY* entry)
{
    delete[] item->vendorName;
    item->vendorName = nullptr;
    item->vendorPrice = entry != nullptr ? entry->price : 0;
    if (entry == nullptr || entry->name.empty())
        return;
    item->vendorName = EK_NEW char[entry->name.size() + 1];
    entry->name.copy(item->vendorName, entry->name.size());
    item->vendorName[entry->name.size()] = '\0';
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_SHOP_DATA* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_SHOP_DATA*)";
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint8_t count = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &count);
    if (PacketIsBad(packet, WHERE))
        return;
    if (count > BytesLeftInPacket(packet, offset) / PRICE_ENTRY_BYTES) {
        EKReport::warning("%s: %u prices do not fit the packet; dropped.\n", WHERE, count);
        return;
    }
    std::vector<PRICE_ENTRY> entries(count);
    for (PRICE_ENTRY& entry : entries) {
        std::uint8_t length = 0;
        GetFromPacket(packet, &offset, &entry.price);
        GetFromPacket(packet, &offset, &length);
        entry.name = PriceName(packet, &offset, length);
    }
    if (PacketIsBad(packet, WHERE))
        return;
    CDynamicObj* const object = serial != 0 ? CObjectManager::GetDynamicObjById(serial) : nullptr;
    if (object == nullptr || !object->IsContainer()) {
        if (object != nullptr)
            EKReport::warning("%s: 0x%08X is no container; its prices are dropped.\n", WHERE, serial);
        return;
    }
    std::size_t next = 0;
    for (CDynamicObj* item = static_cast<CContainerObj*>(object)->contents; item != nullptr;
         item = static_cast<CDynamicObj*>(item->pNextObj)) {
        SetOffer(item, next < entries.size() ? &entries[next] : nullptr);
        ++next;
    }
}

void PacketManager::HandlePacket(PDSTRUCT_SHOP_SELL* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_SHOP_SELL*)";
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t count = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &count);
    if (PacketIsBad(packet, WHERE) || serial == 0 || count == 0)
        return;
    if (count > BytesLeftInPacket(packet, offset) / SELL_ENTRY_BYTES) {
        EKReport::warning("%s: %u rows do not fit the packet; dropped.\n", WHERE, count);
        return;
    }
    std::vector<SHOP_SELL_ITEM> rows(count);
    for (SHOP_SELL_ITEM& row : rows) {
        std::uint16_t length = 0;
        GetFromPacket(packet, &offset, &row.serial);
        GetFromPacket(packet, &offset, &row.graphic);
        GetFromPacket(packet, &offset, &row.hue);
        GetFromPacket(packet, &offset, &row.amount);
        GetFromPacket(packet, &offset, &row.price);
        GetFromPacket(packet, &offset, &length);
        row.name = GetTextFromPacket(packet, &offset, length);
    }
    if (PacketIsBad(packet, WHERE))
        return;
    CMobile* const vendor = FindMobile(serial);
    if (vendor == nullptr)
        return;
    if (!CShopGump::CanOpenSell()) {
        EKReport::warning("%s: the sell window's art is missing; nothing is opened.\n", WHERE);
        return;
    }
    ObjectWindows::CloseVendorWindow(vendor);
    auto* shop = EK_NEW CShopGump(CShopGump::SELL_X, CShopGump::SELL_Y, vendor, count, rows.data());
    shop->PutInGump(nullptr, 1);
    if (shop->bill != nullptr)
        shop->bill->MoveToTop(0);
}

// Closing the pair releases the goods the window showed: the windows are torn down, so that the
// goods' release reaches no other window on their way out.
void PacketManager::HandlePacket(PDSTRUCT_OFFERACCEPT* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint8_t flag = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &flag);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OFFERACCEPT*)"))
        return;
    if (CObjectManager::GetDynamicObjById(serial) == nullptr || (flag != DEAL_CLOSED && flag != DEAL_OPEN))
        return;
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next()) {
        CShopGump* const shop = AsShopWindow(window);
        if (shop == nullptr || shop->vendorSerial != serial)
            continue;
        if (flag == DEAL_OPEN) {
            shop->ReopenDeal();
            continue;
        }
        ++gumpTearDownDepth;
        delete shop;
        --gumpTearDownDepth;
    }
}
