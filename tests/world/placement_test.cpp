// Placement of objects between the void, the world, containers and mobiles' layers, and the
// object manager's lists that follow it.

#include <gtest/gtest.h>

#include <vector>

#include "render/thelightthingie.h"
#include "world/corpse.h"
#include "world/multi.h"
#include "worldfixture.h"

using namespace worldtest;

namespace {

class Placement : public WorldTest {
protected:
    // Returns the serials from the head of the list onwards, so the result shows insertion order
    // as well as membership. The cast holds because the tests put nothing but dynamic objects into
    // containers. An empty container gives an empty vector.
    static std::vector<std::uint32_t> ContentSerials(const CContainerObj* container)
    {
        std::vector<std::uint32_t> serials;
        for (const CObj* member = container->contents; member != nullptr; member = member->pNextObj)
            serials.push_back(static_cast<const CDynamicObj*>(member)->serial);
        return serials;
    }

    // The link to follow is passed as a pointer to member, so one loop serves the animation, light
    // and foliage lists, which thread through the same objects by different fields. A null head
    // gives false.
    static bool Listed(const CObj* head, const CObj* object, CObj* CObj::*next)
    {
        for (; head != nullptr; head = head->*next)
            if (head == object)
                return true;
        return false;
    }
};

// The campfire belongs to two extra lists, the leaves to one and the orb to none, so both joining
// and staying out are checked.
TEST_F(Placement, WorldObjectsJoinTheListsTheirTileDataNames)
{
    CDynamicObj* fire = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    CDynamicObj* leaves = NewDynamicObj(ItemSerial(2), item::TREE_LEAVES, 0);
    CDynamicObj* orb = NewDynamicObj(ItemSerial(3), item::ORB, 0);
    fire->ToWorld(Coords(10, 10, 0));
    leaves->ToWorld(Coords(11, 10, 0));
    orb->ToWorld(Coords(12, 10, 0));

    // New objects are appended: the first one placed stays at the head and the last one becomes
    // the end.
    EXPECT_EQ(CObjectManager::masterObjectList, fire);
    EXPECT_EQ(CObjectManager::masterObjectListEnd, orb);
    EXPECT_TRUE(Listed(CObjectManager::animList, fire, &CObj::pNextAnim));
    EXPECT_TRUE(Listed(CObjectManager::masterLightList, fire, &CObj::pNextLight));
    EXPECT_EQ(fire->inLightList, 1);
    EXPECT_TRUE(Listed(CObjectManager::masterFoliageList, leaves, &CObj::pNextFoliage));
    EXPECT_FALSE(Listed(CObjectManager::animList, orb, &CObj::pNextAnim));
    EXPECT_EQ(orb->locX, 12);
    EXPECT_EQ(orb->inVoid, 0);
    EXPECT_EQ(orb->inList, 1);
    EXPECT_TRUE(WorldListsConsistent());

    // Leaving the world must unlink an object from the extra lists too. With the head and the
    // middle gone, the orb alone remains in the object list.
    fire->ToVoid();
    leaves->ToVoid();
    EXPECT_EQ(CObjectManager::animList, nullptr);
    EXPECT_EQ(CObjectManager::masterLightList, nullptr);
    EXPECT_EQ(CObjectManager::masterFoliageList, nullptr);
    EXPECT_EQ(CObjectManager::masterObjectList, orb);
    EXPECT_EQ(fire->inVoid, 1);
    EXPECT_EQ(fire->inList, 0);
    EXPECT_TRUE(WorldListsConsistent());
    // Two of these are in the void and the orb is still in the world, so releasing a placed object
    // has to unlink it first.
    fire->Release();
    leaves->Release();
    orb->Release();
    EXPECT_EQ(CObjectManager::masterObjectList, nullptr);
}

TEST_F(Placement, StaticsGoIntoTheWorldAndBackToTheirPool)
{
    CObj* wall = NewStaticObj(item::WALL_ALONG_X);
    wall->ToWorld(Coords(3, 4, 5));
    EXPECT_EQ(CObjectManager::GetObjWithZAt(Coords(3, 4, 5)), wall);
    // A wall at z 5 with height 20 covers 5 up to but not including 25, so 24 finds it while 25
    // and 4 miss.
    EXPECT_EQ(CObjectManager::GetObjWithZAt(Coords(3, 4, 24)), wall);  // height 20
    EXPECT_EQ(CObjectManager::GetObjWithZAt(Coords(3, 4, 25)), nullptr);
    EXPECT_EQ(CObjectManager::GetObjWithZAt(Coords(3, 4, 4)), nullptr);
    wall->Release();
    EXPECT_EQ(CObjectManager::masterObjectList, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(Placement, ThePlayersOwnLightJoinsTheAmbientLightInTheWorld)
{
    // The ambient level is a global, so it is set to a known value before the changes are
    // measured.
    ambientLightLevel = 0;
    pPlayerObject->LightChange(3);
    EXPECT_EQ(ambientLightLevel, 0);  // not in the world yet
    pPlayerObject->ToWorld(Coords(100, 100, 0));
    EXPECT_EQ(ambientLightLevel, 3);
    // A change while in the world replaces the player's earlier share instead of adding to it:
    // going from 3 to 5 gives 5, not 8.
    pPlayerObject->LightChange(5);
    EXPECT_EQ(ambientLightLevel, 5);
    pPlayerObject->ToVoid();
    EXPECT_EQ(ambientLightLevel, 0);
    // Leaving the world took the light out of the ambient level but did not set the player's own
    // level, so that is put back to 0 here.
    pPlayerObject->LightChange(0);
}

TEST_F(Placement, PlainContainersPushAtTheHead)
{
    auto* chest = EK_NEW CContainerObj(ItemSerial(1), item::CHEST, 0, 1);
    chest->ToWorld(Coords(5, 5, 0));
    // Serials 2, 3 and 4 arrive in that order and are read back as 4, 3, 2, whatever their
    // coordinates.
    for (std::uint32_t n = 2; n <= 4; ++n)
        NewDynamicObj(ItemSerial(n), item::ORB, 0)->ToContainer(chest, Coords(10 * n, 5, 0));
    EXPECT_EQ(ContentSerials(chest), (std::vector<std::uint32_t>{ItemSerial(4), ItemSerial(3), ItemSerial(2)}));
    EXPECT_EQ(static_cast<CDynamicObj*>(chest->contents)->containedBy, chest);
    EXPECT_TRUE(WorldListsConsistent());
    chest->Release();
    // Releasing a container releases what it holds, so its items can no longer be found by serial
    // and must not be released again.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(3)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

// One container graphic with its arrivals and the list they should form. The graphic decides which
// field is the sort key.
struct SortCase {
    const char* name;
    std::uint16_t containerGraphic;
    // Items in the order they arrive: x, y, amount; and the serial order expected.
    std::vector<std::array<int, 3>> items;
    // One-based positions in items, not serials: 2 means the second item to arrive.
    std::vector<int> order;
};

// Among equal keys the newcomer goes in front. With x values 30, 10, 20, 20 the list grows as 1,
// then 2 1, then 2 3 1, then 2 4 3 1. The other two cases are arranged to give the same order by
// their own keys.
TEST_F(Placement, SortedContainersInsertInTheirOrder)
{
    const SortCase cases[] = {
        {"vendor, ascending x", 11000, {{30, 0, 1}, {10, 0, 1}, {20, 0, 1}, {20, 0, 1}}, {2, 4, 3, 1}},
        {"descending y", 4006, {{0, 10, 1}, {0, 30, 1}, {0, 20, 1}, {0, 20, 1}}, {2, 4, 3, 1}},
        {"spell book, ascending amount", 3834, {{0, 0, 5}, {0, 0, 1}, {0, 0, 3}, {0, 0, 3}}, {2, 4, 3, 1}},
    };
    // Runs on through all the cases, so no serial is used twice: the first container gets 100 and
    // its items 101 to 104, and the next container gets 105.
    std::uint32_t next = 100;
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* container = EK_NEW CContainerObj(ItemSerial(next++), c.containerGraphic, 0, 1);
        // Taken after the container has used its number, so position n maps to first + n - 1; in
        // the first case position 2 is 102.
        const std::uint32_t first = next;
        for (const auto& [x, y, amount] : c.items) {
            CDynamicObj* item = NewDynamicObj(ItemSerial(next++), item::ORB, 0);
            item->amount = static_cast<std::uint16_t>(amount);
            item->ToContainer(container, Coords(x, y, 0));
        }
        std::vector<std::uint32_t> expected;
        for (const int n : c.order)
            expected.push_back(ItemSerial(first + n - 1));
        EXPECT_EQ(ContentSerials(container), expected);
        EXPECT_TRUE(WorldListsConsistent());
        container->Release();
    }
}

TEST_F(Placement, ObjectsLeaveContainersFromAnyPlace)
{
    auto* chest = EK_NEW CContainerObj(ItemSerial(1), item::CHEST, 0, 1);
    CDynamicObj* a = NewDynamicObj(ItemSerial(2), item::ORB, 0);
    CDynamicObj* b = NewDynamicObj(ItemSerial(3), item::ORB, 0);
    CDynamicObj* c = NewDynamicObj(ItemSerial(4), item::ORB, 0);
    // Each item is pushed at the head, so the list reads c, b, a, which puts b in the middle for
    // the next step.
    for (CDynamicObj* item : {a, b, c})
        item->ToContainer(chest, Coords(0, 0, 0));
    b->ToVoid();  // the middle
    EXPECT_EQ(ContentSerials(chest), (std::vector<std::uint32_t>{ItemSerial(4), ItemSerial(2)}));
    c->ToVoid();  // the head
    EXPECT_EQ(ContentSerials(chest), (std::vector<std::uint32_t>{ItemSerial(2)}));
    EXPECT_EQ(c->containedBy, nullptr);
    EXPECT_EQ(c->inVoid, 1);
    b->ToWorld(Coords(1, 1, 0));
    EXPECT_TRUE(WorldListsConsistent());
    // Only a is still inside by now. It is destroyed here, which is why the release loop below
    // leaves it out.
    chest->DeleteContents();
    EXPECT_EQ(chest->contents, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
    // The chest and c are in the void and b is in the world; Release accepts both states.
    for (CObj* object : std::vector<CObj*>{chest, b, c})
        object->Release();
}

TEST_F(Placement, APictureWhoseGumpArtIsMissingLeavesItsContainerQuietly)
{
    auto* chest = EK_NEW CContainerObj(ItemSerial(1), item::CHEST, 0, 1);
    // The graphic doubles as the serial number, which keeps the pictures distinct. Each must reach
    // the void and leave the chest's list even though there is no art to work with.
    for (const std::uint16_t graphic : {13700, 13715, 13729, 13730}) {
        CDynamicObj* picture = NewDynamicObj(ItemSerial(graphic), graphic, 0);
        picture->ToContainer(chest, Coords(5, 5, 0));
        picture->ToVoid();
        EXPECT_EQ(picture->inVoid, 1);
        picture->Release();
    }
    EXPECT_EQ(chest->contents, nullptr);
    chest->Release();
}

// A container counts as containing itself, and the search goes down through nested containers but
// not up to the one that holds it.
TEST_F(Placement, ContainsSearchesEveryDepth)
{
    auto* chest = EK_NEW CContainerObj(ItemSerial(1), item::CHEST, 0, 1);
    auto* bag = EK_NEW CContainerObj(ItemSerial(2), item::BACKPACK, 0, 1);
    CDynamicObj* orb = NewDynamicObj(ItemSerial(3), item::ORB, 0);
    CDynamicObj* outside = NewDynamicObj(ItemSerial(4), item::ORB, 0);
    bag->ToContainer(chest, Coords(0, 0, 0));
    orb->ToContainer(bag, Coords(0, 0, 0));
    EXPECT_TRUE(chest->Contains(chest));
    EXPECT_TRUE(chest->Contains(bag));
    EXPECT_TRUE(chest->Contains(orb));
    EXPECT_FALSE(chest->Contains(outside));
    EXPECT_FALSE(bag->Contains(chest));
    // This also releases the bag and the orb inside it. The outside orb was never placed, so it
    // needs its own release.
    chest->Release();
    outside->Release();
}

// The sword and the horse share the orb graphic, so the armed and mounted flags must come from the
// layer used and not from the item's type. The lamp shows that a light source joins the light list
// when worn, not just when it lies in the world.
TEST_F(Placement, WornItemsStandOnTheirLayers)
{
    CDynamicObj* sword = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    CDynamicObj* horse = NewDynamicObj(ItemSerial(2), item::ORB, 0);
    CDynamicObj* lamp = NewDynamicObj(ItemSerial(3), item::CAMPFIRE, 0);
    ASSERT_TRUE(sword->ToEquipped(pPlayerObject, CMobile::LAYER_RIGHT_HAND));
    ASSERT_TRUE(horse->ToEquipped(pPlayerObject, CMobile::LAYER_MOUNT));
    ASSERT_TRUE(lamp->ToEquipped(pPlayerObject, CMobile::LAYER_LEFT_HAND));
    EXPECT_EQ(pPlayerObject->armed, 1);
    EXPECT_EQ(pPlayerObject->mounted, 1);
    EXPECT_TRUE(sword->IsEquipped());
    EXPECT_EQ(sword->containedBy, pPlayerObject);
    EXPECT_EQ(lamp->inLightList, 1);
    EXPECT_TRUE(WorldListsConsistent());
    sword->ToVoid();
    EXPECT_EQ(pPlayerObject->equippedItem[CMobile::LAYER_RIGHT_HAND], nullptr);
    EXPECT_FALSE(sword->IsEquipped());
    // The lamp is released while still worn, so this checks that Release takes it off its layer
    // and out of the light list.
    lamp->Release();
    EXPECT_EQ(CObjectManager::masterLightList, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
    sword->Release();
}

// Valid layers run from 0 to 29. The values cover the first one past the end, larger ones and a
// negative one. A refusal returns false and leaves the item in the void, so the caller still has
// to place or release it.
TEST_F(Placement, ALayerOutsideTheThirtyIsRefused)
{
    CDynamicObj* item = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    for (const int layer : {30, 40, 255, -1})
        EXPECT_FALSE(item->ToEquipped(pPlayerObject, layer)) << layer;
    EXPECT_EQ(item->inVoid, 1);
    EXPECT_EQ(item->containedBy, nullptr);
    item->Release();
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(Placement, ResetKeepsThePlayerAndItsUpperLayers)
{
    pPlayerObject->ToWorld(Coords(50, 50, 0));
    std::vector<CDynamicObj*> worn;
    // Layers 25 and 26 sit on either side of the boundary: a reset strips up to 25 and keeps 26
    // and above.
    for (const int layer : {1, 21, 25, 26, 29}) {
        CDynamicObj* item = NewDynamicObj(ItemSerial(layer), item::ORB, 0);
        ASSERT_TRUE(item->ToEquipped(pPlayerObject, layer));
    }
    NewDynamicObj(ItemSerial(100), item::ORB, 0)->ToWorld(Coords(51, 50, 0));
    NewStaticObj(item::WALL_POST)->ToWorld(Coords(52, 50, 0));
    auto* other = EK_NEW CMobile(0x500, HUMAN_BODY, 0);
    other->ToWorld(Coords(53, 50, 0));

    // The player goes to the void but survives, while the other mobile, the loose item and the
    // static are removed. The player must then be the head of the mobile list.
    CObjectManager::ResetAll();

    EXPECT_EQ(CObjectManager::masterObjectList, nullptr);
    EXPECT_EQ(pPlayerObject->inVoid, 1);
    for (const int layer : {1, 21, 25})
        EXPECT_EQ(pPlayerObject->equippedItem[layer], nullptr) << layer;
    for (const int layer : {26, 29})
        EXPECT_NE(pPlayerObject->equippedItem[layer], nullptr) << layer;
    EXPECT_EQ(CObjectManager::masterMobileList, pPlayerObject);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(100)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

// Components have a list of their own besides the object list, so a reset has to find the pieces
// that are not in the world as well as those that are.
TEST_F(Placement, ResetReleasesMultiComponentsInAndOutOfTheWorld)
{
    CDynamicObj* host = NewDynamicObj(ItemSerial(1), item::HOUSE_SIGN, 0);
    host->pMulti = EK_NEW CMulti(1);
    for (int i = 0; i < 3; ++i) {
        auto* piece = EK_NEW CObj;
        piece->SetMultiComp();
        CObjectManager::AddMultiComp(piece);
        // The offsets are 0, 1 and 2 along x, so moving the multi to x 10 puts the pieces at 10,
        // 11 and 12.
        host->pMulti->AddComponent(piece, i, 0, 0);
    }
    host->ToWorld(Coords(10, 10, 0));
    host->pMulti->Move(Coords(10, 10, 0));
    // ToVoid requires a placed object, so this must come after Move has put the pieces into the
    // world.
    host->pMulti->firstComponent->object->ToVoid();  // one piece out of range

    CObjectManager::ResetAll();

    EXPECT_EQ(CObjectManager::masterObjectList, nullptr);
    EXPECT_EQ(CObjectManager::masterMultiCompList, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

using PlacementDeathTest = Placement;

// Each death check runs its statement in a child process, so the item here keeps its state: it is
// still in the void after the first check and still at its first position after the second.
// Entering the world or a container needs an object in the void, and going to the void needs one
// outside it.
TEST_F(PlacementDeathTest, PlacingNeedsTheRightVoidState)
{
    CDynamicObj* item = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    EXPECT_DEATH(item->ToVoid(), "!inVoid");
    item->ToWorld(Coords(0, 0, 0));
    EXPECT_DEATH(item->ToWorld(Coords(1, 1, 0)), "inVoid");
    auto* chest = EK_NEW CContainerObj(ItemSerial(2), item::CHEST, 0, 1);
    EXPECT_DEATH(item->ToContainer(chest, Coords(0, 0, 0)), "inVoid");
    chest->Release();
    item->Release();
}

}  // namespace
