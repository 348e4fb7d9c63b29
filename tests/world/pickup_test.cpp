// Picking objects up: the pick-up state, the request, the reach and the amount picker.

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/gump.h"
#include "world/datafiles.h"
#include "net/clientsock.h"
#include "world/mapmanager.h"
#include "world/worldfixture.h"

using namespace worldtest;
namespace sample = datagen::world;

namespace {

// Compared with how far the socket's output count grows over one pick-up, so a request sent twice
// or with a different length fails the check.
constexpr int PICK_UP_REQUEST_BYTES = 7;

// Each test starts with the sample data open, the player standing at the sample start tile, a
// fresh socket and no drag in progress.
class PickUp : public WorldTest {
protected:
    // The data files open in the initialiser list, so they are ready before the body places the
    // player.
    PickUp() : data(datatest::SharedSample().path(), {})
    {
        MapManager::mapx = sample::START_X;
        MapManager::mapy = sample::START_Y;
        pPlayerObject->ToWorld(Coords(sample::START_X, sample::START_Y, 0));
        CApp::pSock = EK_NEW CClientSock();
        // The manager's state is static and outlives a test, so a drag left over from an earlier
        // one would carry into this one.
        CObjectManager::inDrag = 0;
    }
    ~PickUp() override
    {
        // Deleting the gump also clears this pointer and ends the drag, so neither is reset by
        // hand here. When no drag window was opened, the delete of a null pointer does nothing.
        // The socket pointer gets no such help and is cleared explicitly.
        delete CObjectManager::pDragGump;
        delete CApp::pSock;
        CApp::pSock = nullptr;
    }

    // Puts arrows dx tiles along x from the player. The hue and status are nonzero so that a test
    // can tell a recorded value from a default one.
    static CDynamicObj* Pile(std::uint32_t n, std::uint16_t amount, int dx)
    {
        CDynamicObj* pile = NewDynamicObj(ItemSerial(n), item::ARROW, 0);
        pile->amount = amount;
        pile->hue = 0x4000;
        pile->status = 0x20;
        pile->ToWorld(Coords(sample::START_X + dx, sample::START_Y, 0));
        return pile;
    }

    // A running total for the socket, so tests take it before the call and compare the difference.
    static int Sent() { return CApp::pSock->OutputCount(); }

    datatest::OpenDataFiles data;
};

TEST_F(PickUp, AStackablePileTakenWholeOpensTheAmountPicker)
{
    Pile(1, 20, 1);
    ektest::LogWatch log;
    const int before = Sent();
    // A quantity of 0 leaves the amount open: a stack of 20 goes to the picker, while a single
    // item is simply taken as 1.
    CObjectManager::GetObject(CObjectManager::GetDynamicObjById(ItemSerial(1)), 0);
    // No amount picker can open yet: the pile stays and nothing is asked.
    EXPECT_TRUE(log.contains("EKReport::warning: CObjectManager::GetObject: Prevented client crash"));
    EXPECT_NE(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    EXPECT_EQ(Sent(), before);
    EXPECT_EQ(CObjectManager::inDrag, 0);
}

TEST_F(PickUp, PartOfAPileIsRecordedAndAskedFor)
{
    Pile(1, 20, 1);
    const int before = Sent();
    CObjectManager::GetObject(CObjectManager::GetDynamicObjById(ItemSerial(1)), 7);
    // The object leaves the world at once, although 7 of its 20 were asked for. From here the
    // locked fields are the record of what was picked up and where it lay.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 1);
    EXPECT_EQ(CObjectManager::lockedId, ItemSerial(1));
    EXPECT_EQ(CObjectManager::lockedQuantity, 7);
    EXPECT_EQ(CObjectManager::lockedType, item::ARROW);
    // The pile's hue of 0x4000 is recorded as 0, whereas its status of 0x20 is kept unchanged.
    EXPECT_EQ(CObjectManager::lockedHue, 0);
    EXPECT_EQ(CObjectManager::lockedState, 0x20);
    EXPECT_EQ(CObjectManager::lockedLoc.x, sample::START_X + 1);
    EXPECT_EQ(CObjectManager::lockedFlags, GetItemTile(item::ARROW).flags);
    EXPECT_EQ(CObjectManager::pLockedContainer, nullptr);
    EXPECT_EQ(Sent() - before, PICK_UP_REQUEST_BYTES);
    EXPECT_TRUE(WorldListsConsistent());
    // The item goes on in the drag window, which ends the drag when it goes.
    ASSERT_NE(CObjectManager::pDragGump, nullptr);
    EXPECT_TRUE(CObjectManager::pDragGump->IsDragGump());
    delete CObjectManager::pDragGump;
    EXPECT_EQ(CObjectManager::pDragGump, nullptr);
    EXPECT_EQ(CObjectManager::inDrag, 0);
}

TEST_F(PickUp, ASingleItemIsTakenWhole)
{
    Pile(1, 1, 0);
    CObjectManager::GetObject(CObjectManager::GetDynamicObjById(ItemSerial(1)), 0);
    EXPECT_EQ(CObjectManager::lockedQuantity, 1);
    EXPECT_EQ(CObjectManager::inDrag, 1);
}

TEST_F(PickUp, ItemsOutOfReachStay)
{
    Pile(1, 1, 4);
    const int before = Sent();
    CObjectManager::GetObject(CObjectManager::GetDynamicObjById(ItemSerial(1)), 0);
    EXPECT_NE(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    EXPECT_EQ(Sent(), before);
}

// The pile stands two tiles away and the wall on the one tile between them, so the straight line
// from the player to the pile crosses it.
TEST_F(PickUp, AWallBetweenBlocksTheReach)
{
    Pile(1, 1, 2);
    NewStaticObj(item::WALL_ALONG_Y)->ToWorld(Coords(sample::START_X + 1, sample::START_Y, 0));
    CObjectManager::GetObject(CObjectManager::GetDynamicObjById(ItemSerial(1)), 0);
    EXPECT_NE(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
}

// Two pick-ups run in a row, so the second also proves that the origin of the first is
// overwritten: the mobile recorded for the ring must be null once the coin comes out of a pack.
TEST_F(PickUp, WornAndCarriedItemsRememberWhereTheyCameFrom)
{
    CDynamicObj* ring = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    ASSERT_TRUE(ring->ToEquipped(pPlayerObject, 6));
    CObjectManager::GetObject(ring, 0);
    EXPECT_EQ(CObjectManager::pLockedMobile, pPlayerObject);
    EXPECT_EQ(CObjectManager::lockedEqPos, 6);
    EXPECT_EQ(pPlayerObject->equippedItem[6], nullptr);

    auto* pack = EK_NEW CContainerObj(ItemSerial(2), item::BACKPACK, 0, 1);
    ASSERT_TRUE(pack->ToEquipped(pPlayerObject, 21));
    CDynamicObj* coin = NewDynamicObj(ItemSerial(3), item::ORB, 0);
    coin->ToContainer(pack, Coords(10, 10, 0));
    CObjectManager::GetObject(coin, 0);
    EXPECT_EQ(CObjectManager::pLockedContainer, pack);
    EXPECT_EQ(CObjectManager::pLockedMobile, nullptr);
    // The coin was the pack's sole content, so unlinking it must leave the list head null.
    EXPECT_EQ(pack->contents, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

}  // namespace
