// A purchase and a sale in the sample world, through the real windows and the scripted server's
// vendor: the words open the windows, a double click on a row and the bill's accept (its
// signature ticked out) send the deal, and the server's answer closes the pair, puts the goods in
// or takes them out of the backpack and reports the gold left.

#include <gtest/gtest.h>

#include "gui/gumpmanager.h"
#include "ingame/billgump.h"
#include "ingame/shopgump.h"
#include "loopbackworld.h"
#include "characterresponder.h"
#include "vendorresponder.h"

namespace {

using testserver::VendorResponder;

// The serial the vendor gives the first goods it puts into the backpack.
constexpr std::uint32_t FIRST_BOUGHT = 0x40000730;
constexpr std::uint32_t ORB_PRICE = 12;

class VendorLoopback : public loopbacktest::LoopbackWorld {
protected:
    static CShopGump* OpenShop()
    {
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            if (CShopGump* shop = AsShopWindow(window))
                return shop;
        return nullptr;
    }
    void Say(const char* words)
    {
        Type(words);
        CApp::HandleChar(loopbacktest::ENTER);
    }
    // The first row double-clicked, then the bill accepted and signed to its end.
    void TakeFirstRowAndAccept(CShopGump* shop)
    {
        const std::pair<int, int> row{shop->x + 100, shop->y + 70};
        Click(row);
        Click(row);
        CBillGump* bill = shop->bill;
        Click({bill->x + 44, bill->y + 206});
        for (int tick = 0; tick < 30 && bill->signing != 0; ++tick)
            bill->HandleAnimate();
    }
};

TEST_F(VendorLoopback, APurchaseComesIntoTheBackpackAndThenSells)
{
    ASSERT_TRUE(connected);
    Say("buy");
    ASSERT_TRUE(PollUntil([] { return OpenShop() != nullptr && OpenShop()->Rows().size() == 4; }));
    CShopGump* shop = OpenShop();
    EXPECT_EQ(shop->Rows()[0].name, "a glowing orb");
    ASSERT_TRUE(PollUntil([shop] { return shop->gold == testserver::CharacterResponder::PLAYER_GOLD; }));
    TakeFirstRowAndAccept(shop);
    EXPECT_EQ(shop->dealSent, 1);
    ASSERT_TRUE(PollUntil([] {
        return OpenShop() == nullptr &&
               CGumpManager::newmobileStat.gold == testserver::CharacterResponder::PLAYER_GOLD - ORB_PRICE;
    }));
    CDynamicObj* orb = CObjectManager::GetDynamicObjById(FIRST_BOUGHT);
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->containedBy, pPlayerObject->equippedItem[CMobile::LAYER_BACKPACK]);
    // Closing the pair let the goods shown go; the next "buy" sends them again.
    CDynamicObj* stock = CObjectManager::GetDynamicObjById(VendorResponder::STOCK);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(static_cast<CContainerObj*>(stock)->contents, nullptr);

    Say("sell");
    ASSERT_TRUE(PollUntil([] { return OpenShop() != nullptr; }));
    shop = OpenShop();
    ASSERT_EQ(shop->sellMode, 1);
    ASSERT_EQ(shop->sellRows.size(), 1u);
    EXPECT_EQ(shop->sellRows[0].serial, FIRST_BOUGHT);
    TakeFirstRowAndAccept(shop);
    ASSERT_TRUE(PollUntil([] { return OpenShop() == nullptr && CObjectManager::GetDynamicObjById(FIRST_BOUGHT) == nullptr; }));
    ASSERT_TRUE(PollUntil([] {
        return CGumpManager::newmobileStat.gold == testserver::CharacterResponder::PLAYER_GOLD - ORB_PRICE / 2;
    }));
    ASSERT_TRUE(Disconnect());
    const std::vector<nettest::Bytes> buys = Received(0x3B);
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0], (nettest::Bytes{0x3B, 0, 15, 0, 0, 0x07, 0x01, 2, 26, 0x40, 0, 0x07, 0x21, 0, 1}));
    const std::vector<nettest::Bytes> sales = Received(0x9F);
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0], (nettest::Bytes{0x9F, 0, 15, 0, 0, 0x07, 0x01, 0, 1, 0x40, 0, 0x07, 0x30, 0, 1}));
}

TEST_F(VendorLoopback, SellingBeforeBuyingOpensNothing)
{
    ASSERT_TRUE(connected);
    Say("sell");
    ASSERT_TRUE(PollUntil([] {
        return TextManager::textbufend != nullptr && TextManager::textbufend->text != nullptr &&
               std::string(TextManager::textbufend->text).find("nothing I would buy") != std::string::npos;
    }));
    EXPECT_EQ(OpenShop(), nullptr);
    ASSERT_TRUE(Disconnect());
}

}  // namespace
