// The server's reports of objects fed to the object manager, with the lists checked after each.

#include <gtest/gtest.h>

#include "app/app.h"
#include "world/corpse.h"
#include "world/mapobj.h"
#include "worldfixture.h"

using namespace worldtest;

namespace {

// The base fixture's world with the player's serial registered as the account's, plus short
// helpers to look an object up by serial and to make a container for reports to fill.
class ServerUpdates : public WorldTest {
protected:
    // UserID is what lets a report name the player as a container by PLAYER_SERIAL. The destructor
    // puts it back to 0 so that the value does not reach tests outside this fixture.
    ServerUpdates() { CApp::UserID = PLAYER_SERIAL; }
    ~ServerUpdates() override { CApp::UserID = 0; }

    static CDynamicObj* Find(std::uint32_t serial) { return CObjectManager::GetDynamicObjById(serial); }

    // A chest in the world with serial 1.
    static CContainerObj* Chest()
    {
        // The reports below name this chest by ItemSerial(1), so a test that uses that serial as a
        // container has to call Chest first.
        auto* chest = EK_NEW CContainerObj(ItemSerial(1), item::CHEST, 0, 1);
        chest->ToWorld(Coords(10, 10, 0));
        return chest;
    }
};

TEST_F(ServerUpdates, ItemsGoIntoContainersAsTheClassTheirGraphicCallsFor)
{
    CContainerObj* chest = Chest();
    // One reported object and the answers its class queries should give. A corpse and a mobile
    // count as containers too, so more than one flag can be true.
    struct Report {
        std::uint32_t serial;
        std::uint16_t graphic;
        bool container, map, corpse, mobile;
    };
    const Report reports[] = {
        {ItemSerial(2), item::ORB, false, false, false, false},
        {ItemSerial(3), item::BACKPACK, true, false, false, false},
        {ItemSerial(4), item::MAP_ITEM, false, true, false, false},
        {ItemSerial(5), CORPSE_OBJ, true, false, true, false},
        {0x00000777, HUMAN_BODY, true, false, false, true},
    };
    for (const Report& report : reports) {
        // The 7, 30 and 40 come back as amount, locX and locY, and ItemSerial(1) is the chest. The
        // last argument, 0x4000, is a hue that is expected to be stored as 0.
        CObjectManager::HandleObjToObj(report.serial, report.graphic, 0, 7, 30, 40, ItemSerial(1), 0x4000);
        CDynamicObj* object = Find(report.serial);
        ASSERT_NE(object, nullptr) << report.graphic;
        EXPECT_EQ(object->containedBy, chest);
        EXPECT_EQ(object->IsContainer(), report.container) << report.graphic;
        EXPECT_EQ(object->IsMap(), report.map) << report.graphic;
        EXPECT_EQ(object->IsCorpse(), report.corpse) << report.graphic;
        EXPECT_EQ(object->IsMobile(), report.mobile) << report.graphic;
        EXPECT_EQ(object->amount, 7);
        EXPECT_EQ(object->hue, 0);  // through the hue rule
        EXPECT_EQ(object->locX, 30);
        EXPECT_EQ(object->locY, 40);
        // Checked after each report, so a broken link is caught at the object that caused it and
        // not only at the end.
        EXPECT_TRUE(WorldListsConsistent());
    }
}

TEST_F(ServerUpdates, AReportedItemReplacesTheOneOfItsSerial)
{
    Chest();
    auto* pouch = EK_NEW CContainerObj(ItemSerial(9), item::BACKPACK, 0, 1);
    pouch->ToWorld(Coords(11, 10, 0));
    // The orb goes into the pouch first, and then the same serial is reported as an arrow in the
    // chest. The empty pouch at the end shows that the old object was unlinked from its container,
    // not just hidden behind the new one.
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ORB, 0, 1, 0, 0, ItemSerial(9), 0);
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ARROW, 0, 5, 3, 4, ItemSerial(1), 0);
    CDynamicObj* moved = Find(ItemSerial(2));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->objectType, item::ARROW);
    EXPECT_EQ(moved->containedBy, Find(ItemSerial(1)));
    EXPECT_EQ(pouch->contents, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerUpdates, ThePlayerHoldsWhatTheAccountSerialNames)
{
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ORB, 0, 1, 0, 0, PLAYER_SERIAL, 0);
    EXPECT_EQ(Find(ItemSerial(2))->containedBy, pPlayerObject);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerUpdates, ReportsForContainersTheClientDoesNotHaveAreDropped)
{
    // An orb in the world serves as the second bad target: its serial is found, but it cannot hold
    // anything.
    CDynamicObj* orb = NewDynamicObj(ItemSerial(3), item::ORB, 0);
    orb->ToWorld(Coords(1, 1, 0));
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ORB, 0, 1, 0, 0, ItemSerial(99), 0);
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ORB, 0, 1, 0, 0, ItemSerial(3), 0);  // not a container
    // Both dropped reports carried serial 2, so this one lookup covers the unknown container and
    // the orb.
    EXPECT_EQ(Find(ItemSerial(2)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerUpdates, HostileContainerReportsLeaveTheWorldWhole)
{
    // Sets up two chains: the chest holds backpack 2, which holds backpack 3, and the rider holds
    // backpack 4. Each later report would close a loop in one of them or move the player.
    CContainerObj* chest = Chest();
    CObjectManager::HandleObjToObj(ItemSerial(2), item::BACKPACK, 0, 1, 0, 0, ItemSerial(1), 0);
    CObjectManager::HandleObjToObj(ItemSerial(3), item::BACKPACK, 0, 1, 0, 0, ItemSerial(2), 0);
    auto* rider = EK_NEW CMobile(0x600, HUMAN_BODY, 0);
    rider->ToWorld(Coords(12, 12, 0));
    CObjectManager::HandleObjToObj(ItemSerial(4), item::BACKPACK, 0, 1, 0, 0, 0x600, 0);

    // An item into itself; a container into what it holds, at two depths; the player into a
    // container; a mobile into what it holds.
    CObjectManager::HandleObjToObj(ItemSerial(1), item::CHEST, 0, 1, 0, 0, ItemSerial(1), 0);
    CObjectManager::HandleObjToObj(ItemSerial(1), item::CHEST, 0, 1, 0, 0, ItemSerial(2), 0);
    // Backpack 3 lies two levels down, so a check of the direct container alone would let this one
    // through.
    CObjectManager::HandleObjToObj(ItemSerial(1), item::CHEST, 0, 1, 0, 0, ItemSerial(3), 0);
    CObjectManager::HandleObjToObj(PLAYER_SERIAL, HUMAN_BODY, 0, 1, 0, 0, ItemSerial(1), 0);
    CObjectManager::HandleObjToObj(0x600, HUMAN_BODY, 0, 1, 0, 0, ItemSerial(4), 0);

    // Comparing with the original pointer shows that the refused reports did not replace the chest
    // by a new object of the same serial.
    EXPECT_EQ(Find(ItemSerial(1)), chest);
    EXPECT_EQ(chest->containedBy, nullptr);
    EXPECT_EQ(chest->inVoid, 0);
    EXPECT_EQ(Find(ItemSerial(3))->containedBy, Find(ItemSerial(2)));
    EXPECT_EQ(pPlayerObject->containedBy, nullptr);
    EXPECT_EQ(Find(0x600), rider);
    EXPECT_EQ(rider->containedBy, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

}  // namespace
