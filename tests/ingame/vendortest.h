#pragma once
// A vendor deal over the sample data set: the player, a vendor wearing a container of goods on
// layer 26 and one of single pieces on layer 27, the goods priced and named by the server's price
// list, and the packets of the deal read at the other end of a real connection.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "characterwindows.h"
#include "gui/gumpmanager.h"
#include "ingame/billgump.h"
#include "ingame/shopgump.h"
#include "ingame/textmanager.h"
#include "net/packetmanager.h"
#include "sentpackets.h"
#include "vendorresponder.h"
#include "wirewriter.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"

namespace vendortest {

using Bytes = std::vector<std::uint8_t>;
using testserver::VendorResponder;
namespace sample = datagen::world;

constexpr std::uint32_t VENDOR = 0x00000501;
constexpr std::uint32_t STOCK = 0x40000511;
constexpr std::uint32_t SINGLES = 0x40000512;
constexpr std::uint32_t ORBS = 0x40000521;
constexpr std::uint32_t CHESTS = 0x40000522;
constexpr std::uint32_t ARROWS = 0x40000523;
constexpr std::uint32_t STOOL = 0x40000524;  // on layer 27

inline void Dispatch(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

// The newest system line of the journal, "" for none.
inline std::string LastSystemLine()
{
    return TextManager::textbufend != nullptr && TextManager::textbufend->text != nullptr
               ? TextManager::textbufend->text
               : "";
}

class VendorTest : public charactertest::CharacterWindowTest {
protected:
    VendorTest()
    {
        TextManager::startup();
        vendor = EK_NEW CMobile(VENDOR, sample::body::HUMAN, 0);
        stock = Wear(STOCK, CShopGump::LAYER_SELLS);
        singles = Wear(SINGLES, CShopGump::LAYER_SINGLES);
    }
    ~VendorTest() override
    {
        CGumpManager::shutdown();
        if (CDynamicObj* object = CObjectManager::GetDynamicObjById(VENDOR))
            object->Release();
        TextManager::shutdown();
    }

    CContainerObj* Wear(std::uint32_t serial, int layer)
    {
        auto* container = EK_NEW CContainerObj(serial, sample::item::VENDOR_GOODS, 0, 1);
        EXPECT_TRUE(container->ToEquipped(vendor, layer));
        return container;
    }
    static CDynamicObj* Put(CContainerObj* container, std::uint32_t serial, std::uint16_t graphic,
                            std::uint16_t amount, std::uint16_t hue = 0)
    {
        CDynamicObj* item = NewDynamicObj(serial, graphic, 0);
        item->amount = amount;
        item->hue = hue;
        item->ToContainer(container, Coords(20, 20, 0));
        return item;
    }
    // Five orbs at 10, two chests at 300 and forty arrows at 2 on layer 26 (the arrows unnamed by
    // the price list), a stool at 25 on layer 27; the buy window opened by the server.
    CShopGump* OpenGoods()
    {
        Put(stock, ORBS, sample::item::ORB, 5);
        Put(stock, CHESTS, sample::item::CHEST, 2);
        Put(stock, ARROWS, sample::item::ARROW, 40);
        Put(singles, STOOL, sample::item::STOOL, 1);
        PriceGoods();
        return OpenBuyWindow();
    }
    // The contents list order is the reverse of arrival: the price lists follow it.
    void PriceGoods()
    {
        Dispatch(VendorResponder::PriceList(STOCK, PricesInListOrder()));
        Dispatch(VendorResponder::PriceList(SINGLES, {{25, "a stool"}}));
    }
    std::vector<VendorResponder::PRICE> PricesInListOrder() const
    {
        std::vector<VendorResponder::PRICE> prices;
        for (CDynamicObj* item = stock->contents; item != nullptr; item = static_cast<CDynamicObj*>(item->pNextObj))
            prices.push_back(item->serial == ORBS     ? VendorResponder::PRICE{10, "an orb"}
                             : item->serial == CHESTS ? VendorResponder::PRICE{300, "a chest"}
                                                      : VendorResponder::PRICE{2, ""});
        return prices;
    }
    CShopGump* OpenBuyWindow()
    {
        Dispatch(testserver::Writer(0x24).U32(VENDOR).U16(48).Fixed());
        return FirstShop();
    }
    static CShopGump* FirstShop()
    {
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            if (CShopGump* shop = AsShopWindow(window))
                return shop;
        return nullptr;
    }
    // What the client sent since the last call, of one packet type.
    std::vector<Bytes> Sent(std::uint8_t type)
    {
        std::vector<Bytes> packets;
        for (Bytes& packet : sent.Take())
            if (packet[0] == type)
                packets.push_back(packet);
        return packets;
    }
    // The bill's lines as (serial, quantity) pairs.
    static std::vector<std::pair<std::uint32_t, int>> Lines(const CShopGump* shop)
    {
        std::vector<std::pair<std::uint32_t, int>> lines;
        for (const SHOPITEM* line = shop->billLines; line != nullptr; line = line->next)
            lines.emplace_back(line->serial, line->quantity);
        return lines;
    }

    nettest::SentPackets sent;
    CMobile* vendor = nullptr;
    CContainerObj* stock = nullptr;
    CContainerObj* singles = nullptr;
};

}  // namespace vendortest
