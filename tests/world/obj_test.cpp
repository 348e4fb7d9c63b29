// The world object classes: pools, kinds, construction rules, map pins, art and tile questions.

#include <gtest/gtest.h>

#include <vector>

#include "world/corpse.h"
#include "world/mapobj.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "worldfixture.h"

using namespace worldtest;

namespace {

class ObjectPools : public WorldTest {};

// Filling the pool first makes the block boundary exact. Every object taken is kept in the vector,
// so the counters can be compared with its size and each one can be given back at the end.
TEST_F(ObjectPools, StaticsComeFromBlocksOf512HandedOutInAddressOrder)
{
    const int inUseBefore = numStatics;
    std::vector<CObj*> taken;
    // Whatever the pool holds free goes first; the call that finds it empty builds a block.
    for (const int capacity = maxStatics; maxStatics == capacity;)
        taken.push_back(NewStaticObj(item::CHEST));
    // The loop stops after the call that raised maxStatics, so the last object taken is slot 0 of
    // the new block.
    const CObj* first = taken.back();
    const int capacity = maxStatics;
    // Slot 0 is already in hand, so counting from 1 takes the other 511. Comparing with first + i
    // holds only while a block is one contiguous array handed out from its low end.
    for (int i = 1; i < 512; ++i) {
        taken.push_back(NewStaticObj(item::CHEST));
        EXPECT_EQ(taken.back(), first + i);
    }
    EXPECT_EQ(maxStatics, capacity);
    // The 513th object of the block's turn builds the next block.
    taken.push_back(NewStaticObj(item::CHEST));
    EXPECT_EQ(maxStatics, capacity + 512);
    // The size of the vector also counts the objects that emptied the old pool, so the sum fits
    // however many were free at the start.
    EXPECT_EQ(numStatics, inUseBefore + static_cast<int>(taken.size()));
    for (CObj* object : taken)
        object->Release();
    EXPECT_EQ(numStatics, inUseBefore);
}

TEST_F(ObjectPools, AStaticTakesItsAmountAndHueFromTheTileDataAndStartsInTheVoid)
{
    // Only the low 16 bits become the amount: 0x00070005 gives 5, and the 7 in the upper half must
    // not leak into it.
    CObjectManager::itemTileData[item::TREE_LEAVES].amountWord = 0x00070005;
    CObjectManager::itemTileData[item::TREE_LEAVES].hueWord = 33;
    // The two top bits are set on top of the graphic, and the object must come out with the plain
    // graphic as its type.
    CObj* leaves = NewStaticObj(item::TREE_LEAVES | 0xC000);
    EXPECT_EQ(leaves->objectType, item::TREE_LEAVES);
    EXPECT_EQ(leaves->amount, 5);
    EXPECT_EQ(leaves->hue, 33);
    // Until it is placed in the world, a new static is marked as in the void and has -1 for both
    // map coordinates.
    EXPECT_EQ(leaves->inVoid, 1);
    EXPECT_EQ(leaves->locX, -1);
    EXPECT_EQ(leaves->locY, -1);
    EXPECT_FALSE(leaves->IsDynamic());
    leaves->Release();
}

TEST_F(ObjectPools, AReleasedItemIsHandedOutAgainAtTheHeadOfTheDynamicList)
{
    CDynamicObj* first = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    // A second item makes the list longer than one, so the release below has to unlink an item
    // while another stays listed.
    NewDynamicObj(ItemSerial(2), item::ORB, 0);
    first->Release();
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    // The serial, graphic and increment all differ from the first use of this memory, so anything
    // left over from the released item would show in the checks. Bit 0x4000 is stripped from the
    // graphic here too.
    CDynamicObj* again = NewDynamicObj(ItemSerial(3), item::ARROW | 0x4000, 2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(CObjectManager::masterDynamicObjectList, again);
    EXPECT_EQ(again->objectType, item::ARROW);
    EXPECT_EQ(again->increment, 2);
    EXPECT_EQ(again->containedBy, nullptr);
    EXPECT_EQ(again->status, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectPools, LandCellsComeFromTheirOwnPools)
{
    const std::int8_t corners[4] = {0, 4, 12, 4};
    CTerrain* flat = NewTerrainObj(3, Coords(10, 20, -5));
    CTexTerr* stretched = NewTexTerrObj(3, Coords(11, 20, 5), corners);
    EXPECT_EQ(flat->tile, 3);
    EXPECT_EQ(flat->locZ, -5);
    EXPECT_TRUE(flat->IsTerrain());
    EXPECT_FALSE(flat->IsTexTerr());
    EXPECT_TRUE(stretched->IsTexTerr());
    EXPECT_EQ(stretched->facesAway, 1);  // corner 2 is 12 above corner 0
    // The pools may already have grown in earlier tests of the same process, so only a lower bound
    // can be checked.
    EXPECT_GE(maxTerrain, 128);
    EXPECT_GE(maxTexTerr, 128);
    const int terrainInUse = numTerrain;
    flat->Release();
    EXPECT_EQ(numTerrain, terrainInUse - 1);
    // The returned cell is not stored. As it must be the one just released, the pointer flat
    // serves to release it a second time.
    EXPECT_EQ(NewTerrainObj(2, Coords(0, 0, 0)), flat);
    flat->Release();
    stretched->Release();
}

TEST_F(ObjectPools, StretchedCellsChooseTheirDiagonalAndTopCorners)
{
    // Each case gives four corner heights and the expected cut. The triangles hold corner indexes,
    // and topA and topB name the highest corner of each triangle by index, not by height.
    struct Case {
        std::int8_t corners[4];
        std::int32_t a[3];
        std::int32_t b[3];
        std::int32_t topA;
        std::int32_t topB;
    };
    // In the third case |0 - 9| = 9 exceeds |1 - 2| = 1, so the cut runs from corner 1 to 3. On
    // equal heights the first corner in the triangle's own order wins: in the last case triangle
    // {2, 3, 0} has heights 0, 5, 5 and gives 3, not 0.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 1, 2}, {2, 3, 0}, 0, 2},   // flat: vertical cut, earliest corner wins
        {{0, 8, 2, 0}, {0, 1, 2}, {2, 3, 0}, 1, 2},   // |c0 - c2| <= |c1 - c3|
        {{0, 1, 9, 2}, {0, 1, 3}, {1, 2, 3}, 3, 2},   // the other diagonal
        {{5, 0, 0, 3}, {0, 1, 3}, {1, 2, 3}, 0, 3},
        {{5, 0, 0, 5}, {0, 1, 2}, {2, 3, 0}, 0, 3},   // equal differences cut vertically
    };
    for (const Case& c : cases) {
        CTexTerr* cell = NewTexTerrObj(3, Coords(0, 0, 0), c.corners);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cell->triangleA[i], c.a[i]);
            EXPECT_EQ(cell->triangleB[i], c.b[i]);
        }
        EXPECT_EQ(cell->topA, c.topA);
        EXPECT_EQ(cell->topB, c.topB);
        cell->Release();
    }
}

using ObjectPoolsDeathTest = ObjectPools;

// The constructors must stop the process when called outside pool building. Each statement runs in
// a child process, and the second argument is matched against what that child writes to stderr, so
// rewording the assertion breaks the test.
TEST_F(ObjectPoolsDeathTest, LandCellsExistOnlyInsideTheirPools)
{
    EXPECT_DEATH({ CTerrain stray; }, "inNewTerrain");
    EXPECT_DEATH({ CTexTerr stray; }, "inNewTexTerr");
}

TEST_F(ObjectPoolsDeathTest, ACorpseNeedsTheCorpseGraphic)
{
    EXPECT_DEATH({ CCorpse wrong(ItemSerial(1), item::CHEST); }, "theType == CORPSE_OBJ");
}

class ObjectKinds : public WorldTest {};

TEST_F(ObjectKinds, EveryClassAnswersItsKindQueries)
{
    CObj* statik = NewStaticObj(item::CHEST);
    CDynamicObj* plain = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    auto* container = EK_NEW CContainerObj(ItemSerial(2), item::CHEST, 0, 1);
    // This is the same class as the container above with another graphic, so the spellbook answer
    // has to come from the graphic alone.
    auto* book = EK_NEW CContainerObj(ItemSerial(3), 3834, 0, 1);
    auto* mobile = EK_NEW CMobile(0x200, HUMAN_BODY, 0);
    auto* corpse = EK_NEW CCorpse(ItemSerial(4), CORPSE_OBJ);
    auto* map = EK_NEW CMapObj(ItemSerial(5), item::MAP_ITEM, 0, 1);

    struct Row {
        const CObj* object;
        bool dynamic, container, mobile, player, corpse, map, spellbook;
    };
    // The kinds overlap: mobiles and corpses are containers as well, while a map is dynamic but
    // holds nothing. Values follow the order in which Row declares its members.
    const Row rows[] = {
        {statik, false, false, false, false, false, false, false},
        {plain, true, false, false, false, false, false, false},
        {container, true, true, false, false, false, false, false},
        {book, true, true, false, false, false, false, true},
        {mobile, true, true, true, false, false, false, false},
        {pPlayerObject, true, true, true, true, false, false, false},
        {corpse, true, true, false, false, true, false, false},
        {map, true, false, false, false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object->objectType);
        EXPECT_TRUE(row.object->IsObj());
        EXPECT_FALSE(row.object->IsTerrain());
        EXPECT_EQ(row.object->IsDynamic(), row.dynamic);
        EXPECT_EQ(row.object->IsContainer(), row.container);
        EXPECT_EQ(row.object->IsMobile(), row.mobile);
        EXPECT_EQ(row.object->IsPlayer(), row.player);
        EXPECT_EQ(row.object->IsCorpse(), row.corpse);
        EXPECT_EQ(row.object->IsMap(), row.map);
        EXPECT_EQ(row.object->IsSpellbook(), row.spellbook);
    }
    EXPECT_EQ(mobile->GetHeight(), 15);
    EXPECT_EQ(corpse->GetHeight(), 6);
    EXPECT_EQ(mobile->GetValue(), 1);
    EXPECT_EQ(mobile->GetFlags(), 0u);
    EXPECT_EQ(container->GetFlags(), flag::CONTAINER | flag::ARTICLE_A);

    // The player appears in the rows but not here, because this test did not create it.
    for (CObj* object : std::vector<CObj*>{statik, plain, container, book, mobile, corpse, map})
        object->Release();
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectKinds, AContainerMadeUnlistedIsNotFoundAndGoesQuietly)
{
    ektest::LogWatch log;
    // The last constructor argument decides whether the object enters the serial lookup: 0 here, 1
    // in the other tests.
    auto* local = EK_NEW CContainerObj(ItemSerial(7), item::CHEST, 0, 0);
    auto* localMap = EK_NEW CMapObj(ItemSerial(8), item::MAP_ITEM, 0, 0);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(7)), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(8)), nullptr);
    local->Release();
    localMap->Release();
    // Releasing an object that was never listed must not trip the list checks. The log is watched
    // from before construction, so both ends of its life are covered.
    EXPECT_FALSE(log.contains("assertion"));
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectKinds, MobilesCountThemselvesAndGhostsAreTwoBodies)
{
    const int before = CObjectManager::mobileCount;
    // Bodies 402 and 403 count as ghosts, while 401, right below them, does not.
    auto* ghost = EK_NEW CMobile(0x300, 402, 0);
    auto* other = EK_NEW CMobile(0x301, 403, 0);
    auto* living = EK_NEW CMobile(0x302, 401, 0);
    EXPECT_EQ(CObjectManager::mobileCount, before + 3);
    EXPECT_EQ(CObjectManager::masterMobileList, living);
    EXPECT_TRUE(ghost->IsGhost());
    EXPECT_TRUE(other->IsGhost());
    EXPECT_FALSE(living->IsGhost());
    EXPECT_EQ(ghost->animSlot, -1);
    ghost->Release();
    other->Release();
    living->Release();
    EXPECT_EQ(CObjectManager::mobileCount, before);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ObjectKinds, NotorietyDecidesWhoMayBeHurtOrHelped)
{
    auto* mobile = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    struct Case {
        int notoriety;
        bool hurt;
        bool help;
    };
    // Levels 3 and 7 allow both hurting and helping, 4 to 6 only hurting, and 101 answers like 1.
    for (const Case& c : {Case{1, false, true}, Case{101, false, true}, Case{3, true, true}, Case{4, true, false},
                          Case{5, true, false}, Case{6, true, false}, Case{7, true, true}}) {
        mobile->SetNotoriety(c.notoriety);
        EXPECT_EQ(mobile->CanFreelyHurt(), c.hurt) << c.notoriety;
        EXPECT_EQ(mobile->CanFreelyHelp(), c.help) << c.notoriety;
    }
    // Level 1 protects another mobile from being hurt, but the player's own object answers true at
    // the same level.
    pPlayerObject->SetNotoriety(1);
    EXPECT_TRUE(pPlayerObject->CanFreelyHurt());
    mobile->Release();
}

TEST_F(ObjectKinds, GenericArtFollowsTheAmountAndOtherArtTheIncrement)
{
    CDynamicObj* coins = NewDynamicObj(ItemSerial(1), item::GOLD_COIN, 0);
    // The coin art moves up with the amount: 1 gives the base picture, 3 the next and 6 the one
    // after. An amount of 0 falls back to the base picture. Arrows instead keep to a shifted
    // second drawing once there are 2 or more.
    for (const auto& [amount, art] : {std::pair{1, 16384 + 3821}, std::pair{3, 16385 + 3821},
                                      std::pair{6, 16386 + 3821}, std::pair{0, 16384 + 3821}}) {
        coins->amount = static_cast<std::uint16_t>(amount);
        EXPECT_EQ(coins->GetArtNumber(), art) << amount;
        EXPECT_FALSE(coins->DrawShifted());
    }
    CDynamicObj* arrows = NewDynamicObj(ItemSerial(2), item::ARROW, 0);
    arrows->amount = 1;
    EXPECT_FALSE(arrows->DrawShifted());
    arrows->amount = 2;
    EXPECT_TRUE(arrows->DrawShifted());
    CDynamicObj* fire = NewDynamicObj(ItemSerial(3), item::CAMPFIRE, 2);
    EXPECT_EQ(fire->GetArtNumber(), 16384 + item::CAMPFIRE + 2);
    // The increment selects the tile entry as well as the picture, so the flags come from the tile
    // two after the campfire's.
    EXPECT_EQ(fire->GetFlags(), GetItemTile(item::CAMPFIRE + 2).flags);
    coins->Release();
    arrows->Release();
    fire->Release();
}

TEST_F(ObjectKinds, SixteenBodiesHaveAFigure)
{
    auto* mobile = EK_NEW CMobile(0x300, 5, 0);
    EXPECT_EQ(mobile->GetFigureArtNumber(), 24861);
    // The same mobile gets a new body, which shows that the figure is worked out from the current
    // type at each call. A body without one gives -1 and no art.
    mobile->objectType = 292;
    EXPECT_EQ(mobile->GetFigureArtNumber(), 24871);
    mobile->objectType = HUMAN_BODY;
    EXPECT_EQ(mobile->GetFigureArtNumber(), -1);
    EXPECT_EQ(mobile->GetArt(), nullptr);
    mobile->Release();
}

TEST_F(ObjectKinds, ItemsAreMoveableByTheirFlagOrTheirWeight)
{
    CDynamicObj* chest = NewDynamicObj(ItemSerial(1), item::CHEST, 0);     // weight 25
    CDynamicObj* lamp = NewDynamicObj(ItemSerial(2), item::LAMP_POST, 0);  // fixed
    EXPECT_TRUE(chest->IsMoveable());
    EXPECT_FALSE(lamp->IsMoveable());
    // The status bit overrides the tile data, so a fixed item becomes moveable without any change
    // to its weight.
    lamp->status = CDynamicObj::STATUS_MOVABLE;
    EXPECT_TRUE(lamp->IsMoveable());
    EXPECT_FALSE(pPlayerObject->IsMoveable());
    chest->Release();
    lamp->Release();
}

class MapPins : public WorldTest {
protected:
    MapPins() : map(EK_NEW CMapObj(ItemSerial(9), item::MAP_ITEM, 0, 1)) {}
    // The derived destructor runs before that of WorldTest, so the map is released while the
    // world's lists still stand.
    ~MapPins() override { map->Release(); }

    // Reads the pins by following the links and checks the stored count against them, so each
    // comparison also catches a count that has drifted from the list.
    std::vector<std::pair<int, int>> pins() const
    {
        std::vector<std::pair<int, int>> all;
        for (const MAP_PIN* pin = map->pins; pin != nullptr; pin = pin->next)
            all.emplace_back(pin->x, pin->y);
        EXPECT_EQ(static_cast<int>(all.size()), map->numPins);
        return all;
    }

    CMapObj* map;
};

TEST_F(MapPins, CommandsEditThePinList)
{
    using Pins = std::vector<std::pair<int, int>>;
    struct Step {
        int command, index, x, y;
        Pins expected;
    };
    // All steps run on one map, so each expected list builds on the one before and the order
    // matters. Command 1 appends and ignores its index: the second step passes 0 and still lands
    // at the end.
    const Step steps[] = {
        {1, 0, 10, 10, {{10, 10}}},
        {1, 0, 20, 20, {{10, 10}, {20, 20}}},
        {2, 0, 5, 5, {{5, 5}, {10, 10}, {20, 20}}},          // insert before the first
        {2, 3, 30, 30, {{5, 5}, {10, 10}, {20, 20}, {30, 30}}},  // insert at the count: the end
        {3, 1, 11, 12, {{5, 5}, {11, 12}, {20, 20}, {30, 30}}},
        {4, 0, 0, 0, {{11, 12}, {20, 20}, {30, 30}}},
        {6, 0, 1, 1, {{11, 12}, {20, 20}, {30, 30}}},          // unknown command
        {5, 0, 0, 0, {}},
        {1, 0, 7, 8, {{7, 8}}},
        {4, 0, 0, 0, {}},                                        // removing the only pin
    };
    for (const Step& step : steps) {
        map->HandleCommand(step.command, step.index, step.x, step.y);
        EXPECT_EQ(pins(), step.expected) << "command " << step.command << " index " << step.index;
    }
}

TEST_F(MapPins, IndexesOutsideTheListChangeNothing)
{
    map->HandleCommand(1, 0, 1, 1);
    map->HandleCommand(1, 0, 2, 2);
    const std::vector<std::pair<int, int>> before = pins();
    // With two pins, an insert accepts indexes 0 to 2, so 3 is the first one refused. Moving and
    // removing accept 0 and 1, so 2 is already outside.
    for (const auto& [command, index] : {std::pair{2, -1}, std::pair{2, 3}, std::pair{3, 2}, std::pair{3, -1},
                                         std::pair{4, 2}, std::pair{4, -5}, std::pair{4, 1000000}})
        map->HandleCommand(command, index, 99, 99);
    EXPECT_EQ(pins(), before);
}

}  // namespace
