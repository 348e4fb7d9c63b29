// Objects the server reports in the world, fed to CObjectManager::HandleMove as tables of
// reports, with the world's lists checked after each; mobiles' steps; culling; multis; the
// hand-over of a death to its corpse; hostile reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "world/datafiles.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "render/drawmapthingie.h"
#include "world/pathmanager.h"
#include "world/terrain.h"
#include "world/corpse.h"
#include "world/mapmanager.h"
#include "world/mapobj.h"
#include "world/multi.h"
#include "world/worldfixture.h"

using namespace worldtest;
namespace multi = datagen::world::multi;

namespace {

// Reports are written as offsets from this cell, which the fixture makes both the map centre and
// the player's cell. An offset is therefore also the distance that culling and following work
// with, until a test moves the centre itself.
constexpr int CENTRE_X = datagen::world::START_X;
constexpr int CENTRE_Y = datagen::world::START_Y;

// Filled by position in the tables, so the order of the fields matters, and it is not the order of
// HandleMove's arguments: increment comes last here but third there. {ItemSerial(4), CORPSE_OBJ,
// 2, 2, 0, 0x85, 0, 0, 400} gives z 0, direction 0x85, hue 0, flags 0 and amount 400, and leaves
// increment at 0.
struct Report {
    std::uint32_t serial;
    std::uint16_t graphic;
    int dx;  // from the map centre
    int dy;
    std::int8_t z = 0;
    std::uint8_t direction = 0;
    std::uint16_t hue = 0;
    std::uint8_t flags = 0;
    std::uint16_t amount = 1;
    std::int8_t increment = 0;
};

class ServerMoves : public WorldTest {
protected:
    // The centre is set before anything is reported, because HandleMove wraps positions around it
    // and releases what lies too far from it.
    ServerMoves() : data(datatest::SharedSample().path(), {})
    {
        MapManager::mapx = CENTRE_X;
        MapManager::mapy = CENTRE_Y;
        pPlayerObject->ToWorld(Coords(CENTRE_X, CENTRE_Y, 0));
    }

    static void Send(const Report& r)
    {
        // Turns the offsets into map cells and puts the fields into HandleMove's order. A test
        // that needs raw coordinates, as the one on wrapping does, has to call HandleMove itself.
        CObjectManager::HandleMove(r.serial, r.graphic, r.increment, r.amount, CENTRE_X + r.dx, CENTRE_Y + r.dy, r.z,
                                   r.direction, r.hue, r.flags);
    }

    static CDynamicObj* Find(std::uint32_t serial) { return CObjectManager::GetDynamicObjById(serial); }

    // Null stands both for an unknown serial and for an object that is not a mobile. The cast is
    // valid only because IsMobile is asked first.
    static CMobile* Mobile(std::uint32_t serial)
    {
        CDynamicObj* found = Find(serial);
        return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
    }

    // Walks the multi's own component list and counts the pieces whose inVoid is 0, so a component
    // that is linked to the multi but not placed in the world makes the count fall short.
    static int ComponentsInWorld(const CMulti* multi)
    {
        int count = 0;
        for (const MULTI_COMPONENT* c = multi->firstComponent; c != nullptr; c = c->next)
            count += c->object->inVoid == 0 ? 1 : 0;
        return count;
    }

    // The number of components a multi should have, worked out from the sample data and not from
    // the client's list. The first piece is skipped whatever its flags, and of the rest only those
    // with flags 1 count. The multi must have at least one piece, or begin() + 1 is past the end.
    static int ShownPieces(int number)
    {
        const std::vector<datagen::world::MultiPiece> pieces = datagen::world::MultiPieces(number);
        return static_cast<int>(std::count_if(pieces.begin() + 1, pieces.end(),
                                              [](const datagen::world::MultiPiece& p) { return p.flags == 1; }));
    }

    datatest::OpenDataFiles data;
};

TEST_F(ServerMoves, ItemsEnterTheWorldAsTheClassTheirGraphicCallsFor)
{
    struct Case {
        Report report;
        bool container, map, corpse;
    };
    // The orb gives nearly every field a value of its own, so two swapped arguments would show.
    // The chest and the map rely on the defaults and differ from it in class.
    const Case cases[] = {
        {{ItemSerial(1), item::ORB, 1, 2, 5, 3, 0x4021, 0x20, 4, 0}, false, false, false},
        {{ItemSerial(2), item::CHEST, -3, 0}, true, false, false},
        {{ItemSerial(3), item::MAP_ITEM, 0, 4}, false, true, false},
        {{ItemSerial(4), CORPSE_OBJ, 2, 2, 0, 0x85, 0, 0, 400}, true, false, true},
    };
    for (const Case& c : cases) {
        Send(c.report);
        CDynamicObj* object = Find(c.report.serial);
        ASSERT_NE(object, nullptr) << c.report.graphic;
        EXPECT_EQ(object->IsContainer(), c.container) << c.report.graphic;
        EXPECT_EQ(object->IsMap(), c.map) << c.report.graphic;
        EXPECT_EQ(object->IsCorpse(), c.corpse) << c.report.graphic;
        EXPECT_EQ(object->inVoid, 0);
        EXPECT_EQ(object->containedBy, nullptr);
        EXPECT_EQ(object->locX, CENTRE_X + c.report.dx);
        EXPECT_EQ(object->locY, CENTRE_Y + c.report.dy);
        EXPECT_EQ(object->locZ, c.report.z);
        EXPECT_EQ(object->direction, c.report.direction);
        EXPECT_EQ(object->amount, c.report.amount);
        EXPECT_EQ(object->status, c.report.flags);
        // The object holds the hue after MakeHueValid, so the expected value goes through the same
        // function instead of being compared raw.
        EXPECT_EQ(object->hue, MakeHueValid(c.report.hue));
        EXPECT_TRUE(WorldListsConsistent());
    }
}

TEST_F(ServerMoves, AnItemReportedInTheWorldLeavesItsContainer)
{
    Send({ItemSerial(1), item::CHEST, 1, 1});
    CObjectManager::HandleObjToObj(ItemSerial(2), item::ORB, 0, 1, 40, 50, ItemSerial(1), 0);
    ASSERT_EQ(Find(ItemSerial(2))->containedBy, Find(ItemSerial(1)));
    Send({ItemSerial(2), item::ORB, 2, 2});
    EXPECT_EQ(Find(ItemSerial(2))->containedBy, nullptr);
    // The orb was the chest's only content, so an empty list shows that it was unlinked on the
    // container's side as well as having its own containedBy cleared.
    EXPECT_EQ(static_cast<CContainerObj*>(Find(ItemSerial(1)))->contents, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, AMobileQueuesFourStepsAndJumpsOnTheFifth)
{
    const std::uint32_t serial = 0x1000;
    Send({serial, HUMAN_BODY, 0, 1, 0, 2});
    CMobile* mobile = Mobile(serial);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->numSteps, 0);  // a new mobile stands where it was reported

    struct Step {
        Report report;
        int queued;
    };
    // A report is compared with the last queued step, not with the cell where the mobile still
    // stands. The second row equals the first and leaves the count at 1; the next three each
    // differ and bring it to 2, 3 and 4, which fills the queue.
    const Step steps[] = {
        {{serial, HUMAN_BODY, 1, 1, 0, 2}, 1},
        {{serial, HUMAN_BODY, 1, 1, 0, 2}, 1},  // the same as the last queued step: nothing
        {{serial, HUMAN_BODY, 2, 1, 0, 2 | 0x80}, 2},
        {{serial, HUMAN_BODY, 3, 1, 0, 2}, 3},
        {{serial, HUMAN_BODY, 3, 2, 0, 4}, 4},
    };
    for (const Step& step : steps) {
        Send(step.report);
        EXPECT_EQ(mobile->numSteps, step.queued);
        EXPECT_TRUE(WorldListsConsistent());
    }
    // The repeated report took no slot, so index 1 holds the third row. A queued step keeps its
    // direction with the 0x80 bit still in it, while the mobile itself splits that bit off into
    // running.
    EXPECT_EQ(mobile->steps[1].direction, 2 | 0x80);
    EXPECT_EQ(mobile->locX, CENTRE_X);  // still where it stood

    // With four steps waiting this one finds no room: the queue is emptied and the mobile is put
    // straight at the reported cell, height and facing. Flag 0x40 sets warMode on the way. The
    // last checks make sure it is back in the lists after the jump.
    Send({serial, HUMAN_BODY, 6, 6, 3, 5, 0, 0x40});
    EXPECT_EQ(mobile->numSteps, 0);
    EXPECT_EQ(mobile->locX, CENTRE_X + 6);
    EXPECT_EQ(mobile->locY, CENTRE_Y + 6);
    EXPECT_EQ(mobile->locZ, 3);
    EXPECT_EQ(mobile->direction, 5);
    EXPECT_EQ(mobile->framesLeft, 1);
    EXPECT_EQ(mobile->warMode, 1);
    EXPECT_EQ(mobile->inList, 1);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, AMobileStandingStillAddsNoStep)
{
    const std::uint32_t serial = 0x1000;
    // 0x82 is taken apart into running 1 and direction 2. The comparison with later reports has to
    // include the running part, since 0x02 names the same cell and facing and still counts as a
    // step.
    Send({serial, HUMAN_BODY, 1, 0, 0, 0x82});
    CMobile* mobile = Mobile(serial);
    EXPECT_EQ(mobile->running, 1);
    EXPECT_EQ(mobile->direction, 2);
    mobile->idle = 1;
    Send({serial, HUMAN_BODY, 1, 0, 0, 0x82});
    EXPECT_EQ(mobile->numSteps, 0);
    EXPECT_EQ(mobile->idle, 0);  // a report ends idling
    Send({serial, HUMAN_BODY, 1, 0, 0, 0x02});  // walking now: a step
    EXPECT_EQ(mobile->numSteps, 1);
}

TEST_F(ServerMoves, ObjectsBeyondEighteenCellsAreReleasedAtOnce)
{
    // Distance is the larger of the two axes, not the straight line: (18, 18) stays although it is
    // some 25 cells off diagonally, while 19 along one axis alone is too far. Items and mobiles
    // share the limit.
    const Report reports[] = {
        {0x2000, HUMAN_BODY, 19, 0},
        {ItemSerial(1), item::ORB, 0, -19},
        {ItemSerial(2), item::ORB, 18, 18},
        {0x2001, HUMAN_BODY, -18, 5},
    };
    for (const Report& report : reports)
        Send(report);
    EXPECT_EQ(Find(0x2000), nullptr);
    EXPECT_EQ(Find(ItemSerial(1)), nullptr);
    EXPECT_NE(Find(ItemSerial(2)), nullptr);
    EXPECT_NE(Find(0x2001), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, PositionsAcrossTheSurfaceEdgeWrapToTheCentre)
{
    MapManager::mapx = 5;
    MapManager::mapy = 4090;
    // The surface is 5120 by 4096 cells, and a position is moved by a whole width or height to
    // come near the centre: x 5110 - 5120 = -10, which is 15 cells from 5, and y 3 + 4096 = 4099,
    // which is 9 cells from 4090. Unwrapped, the orb would be culled.
    CObjectManager::HandleMove(ItemSerial(1), item::ORB, 0, 1, 5110, 3, 0, 0, 0, 0);
    CDynamicObj* orb = Find(ItemSerial(1));
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->locX, -10);
    EXPECT_EQ(orb->locY, 4099);
    MapManager::mapx = 5200;  // the dungeon area does not wrap
    CObjectManager::HandleMove(ItemSerial(2), item::ORB, 0, 1, 5203, 4090, 0, 0, 0, 0);
    EXPECT_EQ(Find(ItemSerial(2))->locX, 5203);
}

TEST_F(ServerMoves, AGhostIsNeverAtWarWhileAHiddenLivingMobileKeepsItsWarFlag)
{
    Send({0x3000, 402, 1, 1, 0, 0, 0, 0x40});
    EXPECT_EQ(Mobile(0x3000)->warMode, 0);
    // 0xC0 is 0x40 for war together with 0x80 for hidden. Both bits stay in status, so warMode
    // must be read from the one bit and not from the whole value.
    Send({0x3001, HUMAN_BODY, 2, 1, 0, 0, 0, 0xC0});
    EXPECT_EQ(Mobile(0x3001)->warMode, 1);
    EXPECT_EQ(Mobile(0x3001)->status, 0xC0);
}

TEST_F(ServerMoves, ADeathLeavesItsCorpse)
{
    const std::uint32_t serial = 0x4000;
    Send({serial, HUMAN_BODY, 1, 1, 0, 6});
    CMobile* dying = Mobile(serial);
    // This has to come before the corpse is reported, as it ties the mobile to the corpse's
    // serial. It also gives the mobile a new serial with DEAD_SERIAL_BIT set, which is why the
    // lines below ask for dying->serial and not for the original one.
    dying->HandleDeathAnim(ItemSerial(50), 0);
    Send({ItemSerial(50), CORPSE_OBJ, 1, 1, 0, 0, 0, 0, HUMAN_BODY});
    CDynamicObj* corpse = Find(ItemSerial(50));
    ASSERT_NE(corpse, nullptr);
    // The destroy packet of the dying mobile keeps it while the corpse is expected.
    EXPECT_TRUE(CorpseIsExpected(0, dying->serial));
    EXPECT_TRUE(WorldListsConsistent());

    // Ends the wait and lets the mobile go, so `dying` must not be used after this call. The
    // corpse was reported with direction 0 and now takes over the mobile's facing 6, with 0x80
    // added.
    UnexpectCorpse(0, dying->serial, 0);  // the end of the death animation

    EXPECT_EQ(Mobile(serial | CDynamicObj::DEAD_SERIAL_BIT), nullptr);
    EXPECT_EQ(corpse->direction, 6 | 0x80);
    EXPECT_EQ(corpse->inVoid, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, ANewObjectGetsItsSavedTextsBack)
{
    Send({ItemSerial(1), item::ORB, 1, 1});
    Find(ItemSerial(1))->Bark("hello", 33, 3, nullptr, 0);
    // Texts are saved under the object's serial and must be saved before the release. The orb that
    // comes back is a new object in another cell, and only the serial links it to them.
    CObjectManager::SaveBarks(Find(ItemSerial(1)));
    Find(ItemSerial(1))->Release();
    Send({ItemSerial(1), item::ORB, 2, 2});
    ASSERT_NE(Find(ItemSerial(1))->pBarks, nullptr);
    EXPECT_STREQ(Find(ItemSerial(1))->pBarks->text.chars(), "hello");
}

class Following : public ServerMoves {
protected:
    static constexpr std::uint32_t FOLLOWED = 0x500;

    Following()
    {
        pPlayerObject->following = 1;
        pPlayerObject->followSerial = FOLLOWED;
    }
    // The path search and the draw table are static and would otherwise carry over into the next
    // test. This body runs before the base fixture is torn down, while the player object can still
    // be reached.
    ~Following() override
    {
        PathManager::DeInit();
        DrawMapThingie::ClearTable();
        pPlayerObject->following = 0;
    }

    // Both bounds are included: (-2, 9, -3, 3) lays 12 by 7 cells. The land is at height 0 like
    // the player, so a path search can cross it.
    static void FlatLand(int fromDx, int toDx, int fromDy, int toDy)
    {
        for (int y = CENTRE_Y + fromDy; y <= CENTRE_Y + toDy; ++y)
            for (int x = CENTRE_X + fromDx; x <= CENTRE_X + toDx; ++x)
                NewTerrainObj(datagen::world::land::COBBLE, Coords(x, y, 0))->AddToDrawList();
    }
};

TEST_F(Following, AFollowedMobileOutOfReachStartsAWalkTowardIt)
{
    FlatLand(-2, 9, -3, 3);
    Send({FOLLOWED, HUMAN_BODY, 6, 0});
    EXPECT_EQ(PathManager::isDoingPath, 1);
    ASSERT_NE(PathManager::savedPath, nullptr);
    EXPECT_EQ(PathManager::savedPath->x, CENTRE_X);
    EXPECT_EQ(PathManager::savedPath->y, CENTRE_Y);
    const NODE* end = PathManager::savedPath;
    while (end->next != nullptr)
        end = end->next;
    // The path starts on the player's own cell and may end beside the mobile, so one cell of
    // difference is allowed on each axis.
    EXPECT_LE(std::abs(end->x - (CENTRE_X + 6)), 1);
    EXPECT_LE(std::abs(end->y - CENTRE_Y), 1);
    // Once its next step lies within 3 cells nothing new is searched.
    PathManager::DeInit();
    // DeInit has just cleared the walk begun above, so a flag of 0 here means that this report
    // started no search of its own.
    Send({FOLLOWED, HUMAN_BODY, 2, 0});
    EXPECT_EQ(PathManager::isDoingPath, 0);
    // Another mobile is not followed.
    Send({0x501, HUMAN_BODY, 7, 0});
    EXPECT_EQ(PathManager::isDoingPath, 0);
}

TEST_F(Following, AFollowedMobileThatCannotBeReachedIsReported)
{
    // No land is laid in this test, so the search for a path to a mobile 6 cells away has nothing
    // to walk on and fails.
    Send({FOLLOWED, HUMAN_BODY, 6, 0});
    EXPECT_EQ(PathManager::isDoingPath, 0);
    ASSERT_NE(CGumpManager::pNullBarks, nullptr);
    EXPECT_STREQ(CGumpManager::pNullBarks->text.chars(), "Can't get there (follow)");
    delete CGumpManager::pNullBarks;
}

TEST_F(ServerMoves, HostileReportsLeaveTheClientRunningAndItsListsWhole)
{
    const Report reports[] = {
        {ItemSerial(1), 0xFFFF, 1, 1},       // a multi number past the index
        {0x5000, 0xFFFF, 2, 2},              // a mobile with a multi's graphic
        {0x5001, 5000, 3, 3},                // a body past every table
        {ItemSerial(2), 0x3FFF, 1, 2, 0, 0, 0xFFFF, 0xFF, 0xFFFF, 127},
        {ItemSerial(3), item::ORB, 0, 0, -128, 0xFF},
        {0x5002, HUMAN_BODY, 0, 0, 127, 0xFF, 0, 0xFF},
        {ItemSerial(4), item::ORB, -100000, 100000},
    };
    // The lists are checked after each report and not once at the end, so a failure names the
    // serial that broke them.
    for (const Report& report : reports) {
        Send(report);
        EXPECT_TRUE(WorldListsConsistent()) << report.serial;
    }
    CDynamicObj* host = Find(ItemSerial(1));
    ASSERT_NE(host, nullptr);
    // The item whose multi number does not exist is still kept in the world, only without a multi.
    // Code that handles a host must therefore allow for a null pMulti.
    EXPECT_EQ(host->pMulti, nullptr);
    EXPECT_EQ(host->inVoid, 0);
    // The player's own serial reported as an item, and a report for the player at a distance:
    // the player is never culled.
    Send({PLAYER_SERIAL, HUMAN_BODY, 40, 40});
    EXPECT_EQ(Find(PLAYER_SERIAL), pPlayerObject);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, AHouseIsBuiltFromItsMultiAndMovesWithItsHost)
{
    // Graphics from 16384 up stand for multis, with the multi's number added to that base.
    const std::uint16_t houseGraphic = 16384 + multi::HOUSE;
    Send({ItemSerial(1), houseGraphic, 2, 2, 0});
    CDynamicObj* host = Find(ItemSerial(1));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->pMulti, nullptr);
    EXPECT_EQ(host->objectType, item::HOUSE_SIGN);
    const int pieces = ShownPieces(multi::HOUSE);
    EXPECT_GT(pieces, 0);
    int count = 0;
    for (const MULTI_COMPONENT* c = host->pMulti->firstComponent; c != nullptr; c = c->next) {
        ++count;
        EXPECT_EQ(c->object->locX, host->locX + c->x);
        EXPECT_EQ(c->object->locY, host->locY + c->y);
        EXPECT_TRUE(c->object->IsMultiComp());
    }
    EXPECT_EQ(count, pieces);
    EXPECT_EQ(ComponentsInWorld(host->pMulti), pieces);
    EXPECT_EQ(host->pMulti->radius, 2);
    EXPECT_TRUE(WorldListsConsistent());

    // The same place again changes nothing; one cell east moves every piece.
    const CObj* first = host->pMulti->firstComponent->object;
    Send({ItemSerial(1), houseGraphic, 2, 2, 0});
    // The same pointer shows that the components were left alone; had they been torn down and
    // rebuilt, the positions by themselves would not tell.
    EXPECT_EQ(host->pMulti->firstComponent->object, first);
    Send({ItemSerial(1), houseGraphic, 3, 2, 0});
    for (const MULTI_COMPONENT* c = host->pMulti->firstComponent; c != nullptr; c = c->next)
        EXPECT_EQ(c->object->locX, CENTRE_X + 3 + c->x);
    EXPECT_TRUE(WorldListsConsistent());

    // Another multi number replaces every component.
    Send({ItemSerial(1), static_cast<std::uint16_t>(16384 + multi::BOAT), 3, 2, 0});
    // `host` stays valid through all these reports: the object is updated in place while its
    // components, and in the end its multi, are exchanged.
    EXPECT_EQ(host->pMulti->multiNumber, multi::BOAT);
    EXPECT_EQ(ComponentsInWorld(host->pMulti), ShownPieces(multi::BOAT));
    EXPECT_TRUE(WorldListsConsistent());

    // Reported with a plain graphic the host leaves its multi behind and stands alone.
    Send({ItemSerial(1), item::CHEST, 4, 2, 0});
    EXPECT_EQ(host->pMulti, nullptr);
    EXPECT_EQ(host->objectType, item::CHEST);
    EXPECT_EQ(host->locX, CENTRE_X + 4);
    // This was the only multi in the test, so the global component list has to be empty once the
    // host drops it; a leftover piece would show here.
    EXPECT_EQ(CObjectManager::masterMultiCompList, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ServerMoves, AHouseFarAwayStaysWhileItsRadiusReachesTheCentre)
{
    // The limit of 18 cells is widened by the multi's radius: 18 + 2 = 20 keeps this house, and
    // the next one at 21 is released.
    Send({ItemSerial(1), static_cast<std::uint16_t>(16384 + multi::HOUSE), 20, 0, 0});
    ASSERT_NE(Find(ItemSerial(1)), nullptr);  // 20 cells away, radius 2
    Send({ItemSerial(2), static_cast<std::uint16_t>(16384 + multi::HOUSE), 21, 0, 0});
    EXPECT_EQ(Find(ItemSerial(2)), nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

// Adds no state; it only gives the range test a suite name of its own.
class Ranges : public ServerMoves {};

TEST_F(Ranges, HeldObjectsAreMeasuredAtTheirOutermostHolder)
{
    Send({0x6000, HUMAN_BODY, 10, 0});
    CMobile* carrier = Mobile(0x6000);
    auto* pack = EK_NEW CContainerObj(ItemSerial(1), item::BACKPACK, 0, 1);
    ASSERT_TRUE(pack->ToEquipped(carrier, 21));
    CDynamicObj* coin = NewDynamicObj(ItemSerial(2), item::GOLD_COIN, 0);
    coin->ToContainer(pack, Coords(0, 0, 0));
    EXPECT_TRUE(coin->InRange(18));
    // Written directly, without moving the carrier through the world lists, so that only the
    // measured distance changes. The coin's own position is a place inside the pack and says
    // nothing about its distance; the answer has to come from coin to pack to carrier.
    carrier->locX = static_cast<std::int16_t>(CENTRE_X + 30);
    EXPECT_FALSE(coin->InRange(18));
    EXPECT_FALSE(pack->InRange(18));
    carrier->locX = static_cast<std::int16_t>(CENTRE_X + 2);
    // The carrier stands 2 cells away, but its last queued step leads to 25. The coin follows that
    // answer too, so the queue counts for held objects as well.
    carrier->QueueStep({static_cast<std::int16_t>(CENTRE_X + 25), static_cast<std::int16_t>(CENTRE_Y), 0,
                        HUMAN_BODY, 2, 0});
    EXPECT_FALSE(carrier->InRange(18));  // measured at its last queued step
    EXPECT_FALSE(coin->InRange(18));
    pPlayerObject->locX = -5000;
    // The player is in range at any distance, even with a limit of 0.
    EXPECT_TRUE(pPlayerObject->InRange(0));
    pPlayerObject->locX = static_cast<std::int16_t>(CENTRE_X);
}

}  // namespace
