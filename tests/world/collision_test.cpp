// The collision and height rules of a step: hand-built cells (stairs, a bridge over water, a
// wall, a door, a mobile in the way, room under an upper floor) to passable and new height; the
// standing-height rule over records; the heights of stretched land.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/drawmapthingie.h"
#include "world/collision.h"
#include "world/directions.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

namespace land = datagen::world::land;

// The walker leaves this cell northwards (direction 0) onto the cell north of it.
constexpr int FROM_X = 200, FROM_Y = 200;
constexpr int TO_X = FROM_X, TO_Y = FROM_Y - 1;
// In the tables below this body walks through doors, moveable walls and, even when tired, mobiles,
// but an ordinary wall still stops it.
constexpr std::uint16_t GHOST_BODY = 402;
// Used by one door row alone, where it passes just as the ghost body does.
constexpr std::uint16_t SEE_ALL_BODY = 987;

// What a case can put into a cell. Place turns a value into a world object; the six kinds that are
// plain static objects get their graphic from Graphic.
enum class Thing { None, Wall, Door, Stairs, Floor, Roof, Chair, MoveableWall, Mobile };

struct Placed {
    Thing thing;
    int z;
};

// One step: what lies on the cell left, what lies on the cell entered, who walks, and the answer.
// A refused step has an expected newZ as well, NO_STANDING_HEIGHT.
struct StepCase {
    const char* name;
    int fromLandZ;
    std::vector<Placed> fromThings;
    // Given apart from the land's height because the walker may stand above it, as on stairs. It
    // goes straight into the move check; the test does not place the player object there.
    int walkerZ;
    std::uint16_t toLand;  // 0: no land at all
    int toLandZ;
    std::vector<Placed> toThings;
    std::uint16_t body;
    int stamina;  // of a maximum of 50
    bool passable;
    int newZ;
};

// A walker reaches 2 above its own height, so land at 2 passes and land at 20 does not. On a stair
// the reach counts from the stair's full height: the sample stair is 5 high with its top at half,
// 2, so from a stair at 0 the reach is 0 + 5 + 2 = 7. A stair at 7 is climbed and gives 7 + 2 = 9;
// one at 8 is out of reach. The walker also needs 16 units of room, so a floor at 15 blocks the
// cell and one at 16 does not.
const StepCase STEP_CASES[] = {
    {"flat_land", 0, {}, 0, land::COBBLE, 0, {}, HUMAN_BODY, 50, true, 0},
    {"land_twenty_higher", 0, {}, 0, land::COBBLE, 20, {}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"land_two_higher", 0, {}, 0, land::COBBLE, 2, {}, HUMAN_BODY, 50, true, 2},
    {"no_land", 0, {}, 0, 0, 0, {}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"hole", 0, {}, 0, land::HOLE, 0, {}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"water", 0, {}, 0, land::WATER, -5, {}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"bridge_over_water", 0, {}, 0, land::WATER, -5, {{Thing::Floor, 0}}, HUMAN_BODY, 50, true, 0},
    {"stairs_up_from_the_floor", 0, {}, 0, land::COBBLE, 0, {{Thing::Stairs, 0}}, HUMAN_BODY, 50, true, 2},
    {"next_stair_within_reach", 0, {{Thing::Stairs, 0}}, 2, land::COBBLE, 0, {{Thing::Stairs, 7}}, HUMAN_BODY, 50,
     true, 9},
    {"next_stair_too_high", 0, {{Thing::Stairs, 0}}, 2, land::COBBLE, 0, {{Thing::Stairs, 8}}, HUMAN_BODY, 50, false,
     NO_STANDING_HEIGHT},
    {"off_a_ledge", 30, {}, 30, land::COBBLE, 0, {}, HUMAN_BODY, 50, true, 0},
    {"wall", 0, {}, 0, land::COBBLE, 0, {{Thing::Wall, 0}}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"wall_for_a_ghost", 0, {}, 0, land::COBBLE, 0, {{Thing::Wall, 0}}, GHOST_BODY, 50, false, NO_STANDING_HEIGHT},
    {"door", 0, {}, 0, land::COBBLE, 0, {{Thing::Door, 0}}, HUMAN_BODY, 50, false, NO_STANDING_HEIGHT},
    {"door_for_a_ghost", 0, {}, 0, land::COBBLE, 0, {{Thing::Door, 0}}, GHOST_BODY, 50, true, 0},
    {"door_for_body_987", 0, {}, 0, land::COBBLE, 0, {{Thing::Door, 0}}, SEE_ALL_BODY, 50, true, 0},
    {"moveable_wall", 0, {}, 0, land::COBBLE, 0, {{Thing::MoveableWall, 0}}, HUMAN_BODY, 50, false,
     NO_STANDING_HEIGHT},
    {"moveable_wall_for_a_ghost", 0, {}, 0, land::COBBLE, 0, {{Thing::MoveableWall, 0}}, GHOST_BODY, 50, true, 0},
    {"chair_takes_no_room", 0, {}, 0, land::COBBLE, 0, {{Thing::Chair, 0}}, HUMAN_BODY, 50, true, 0},
    {"mobile_while_rested", 0, {}, 0, land::COBBLE, 0, {{Thing::Mobile, 0}}, HUMAN_BODY, 50, true, 0},
    {"mobile_while_tired", 0, {}, 0, land::COBBLE, 0, {{Thing::Mobile, 0}}, HUMAN_BODY, 49, false,
     NO_STANDING_HEIGHT},
    {"mobile_for_a_tired_ghost", 0, {}, 0, land::COBBLE, 0, {{Thing::Mobile, 0}}, GHOST_BODY, 49, true, 0},
    {"upper_floor_15_above", 0, {}, 0, land::COBBLE, 0, {{Thing::Floor, 15}}, HUMAN_BODY, 50, false,
     NO_STANDING_HEIGHT},
    {"upper_floor_16_above", 0, {}, 0, land::COBBLE, 0, {{Thing::Floor, 16}}, HUMAN_BODY, 50, true, 0},
    {"under_the_roof", 0, {}, 0, land::COBBLE, 0, {{Thing::Floor, 0}, {Thing::Roof, 20}}, HUMAN_BODY, 50, true, 0},
    {"onto_the_upper_floor_from_stairs", 0, {{Thing::Stairs, 14}}, 16, land::COBBLE, 0, {{Thing::Floor, 16}},
     HUMAN_BODY, 50, true, 16},
};

class StepTest : public WorldTest, public testing::WithParamInterface<StepCase> {
protected:
    // Empties the table of drawn land, which does not belong to the fixture, so that the cells of
    // one case are not left for the next. The body of a derived destructor runs before the one of
    // WorldTest.
    ~StepTest() override { DrawMapThingie::ClearTable(); }

    // Mobiles and moveable walls need their own kind of object; the other things are static
    // objects that differ only in graphic. Both special kinds are made with a fixed number, so a
    // row can hold at most one of each without repeating it.
    static void Place(const Placed& placed, int x, int y)
    {
        switch (placed.thing) {
        case Thing::None:
            return;
        case Thing::Mobile: {
            auto* mobile = EK_NEW CMobile(0x200, HUMAN_BODY, 0);
            mobile->ToWorld(Coords(x, y, placed.z));
            return;
        }
        case Thing::MoveableWall: {
            // A dynamic object marked as movable, unlike the static one made for Thing::Wall. The
            // rows for the ghost body rest on this difference: it passes here and is stopped by
            // the plain wall.
            CDynamicObj* wall = NewDynamicObj(ItemSerial(7), item::WALL_POST, 0);
            wall->status = CDynamicObj::STATUS_MOVABLE;
            wall->ToWorld(Coords(x, y, placed.z));
            return;
        }
        default:
            NewStaticObj(Graphic(placed.thing))->ToWorld(Coords(x, y, placed.z));
        }
    }

    static std::uint16_t Graphic(Thing thing)
    {
        switch (thing) {
        case Thing::Wall:
            return item::WALL_ALONG_X;
        case Thing::Door:
            return item::DOOR;
        case Thing::Stairs:
            return item::STAIRS;
        case Thing::Floor:
            return item::FLOOR;
        case Thing::Roof:
            return item::ROOF;
        // Place sends only Chair this way. A Thing added without a case of its own would also end
        // up as a chair.
        default:
            return item::CHAIR;
        }
    }

    // Gives a cell its land. A target cell without this call has no land at all, which the no_land
    // row expects to be refused.
    static void Land(std::uint16_t tile, int x, int y, int z)
    {
        NewTerrainObj(tile, Coords(x, y, z))->AddToDrawList();
    }
};

TEST_P(StepTest, TheTargetCellIsPassableAtItsNewHeight)
{
    const StepCase& c = GetParam();
    pPlayerObject->objectType = c.body;
    pPlayerObject->stamina = c.stamina;
    // With the maximum fixed at 50, a stamina of 50 is a rested walker and 49 a tired one, the
    // smallest shortfall that lets a mobile block the way.
    pPlayerObject->maxStamina = 50;
    Land(land::COBBLE, FROM_X, FROM_Y, c.fromLandZ);
    for (const Placed& placed : c.fromThings)
        Place(placed, FROM_X, FROM_Y);
    if (c.toLand != 0)
        Land(c.toLand, TO_X, TO_Y, c.toLandZ);
    for (const Placed& placed : c.toThings)
        Place(placed, TO_X, TO_Y);
    int newZ = 0;
    // Only the target cell, the walker's height and the direction are passed, so the cell left
    // follows from them; both cells must be laid out before this call.
    EXPECT_EQ(NewMoveCheck_Hack(TO_X, TO_Y, c.walkerZ, 0, &newZ) != 0, c.passable);
    // Compared for refused steps too, where the out value has to be NO_STANDING_HEIGHT.
    EXPECT_EQ(newZ, c.newZ);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, StepTest, testing::ValuesIn(STEP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class CollisionCells : public WorldTest {
protected:
    ~CollisionCells() override { DrawMapThingie::ClearTable(); }
};

// Positions across the surface's wrap, and negative ones, read the same ring cell.
TEST_F(CollisionCells, AWrappedOrNegativePositionFindsTheCellNearTheCentre)
{
    // The step goes north from (-1, -1) to (-1, -2), so both cells get land.
    NewTerrainObj(land::COBBLE, Coords(-1, -2, 0))->AddToDrawList();
    NewTerrainObj(land::COBBLE, Coords(-1, -1, 0))->AddToDrawList();
    int newZ = 0;
    EXPECT_EQ(NewMoveCheck_Hack(-1, -2, 0, 0, &newZ), 1);
    // The same target with the size of the surface added: -1 + 5120 = 5119 and -2 + 4096 = 4094.
    EXPECT_EQ(NewMoveCheck_Hack(5119, 4094, 0, 0, &newZ), 1);
    // No land was laid at (-1, -3), so the wrap must not turn up another cell for it.
    EXPECT_EQ(NewMoveCheck_Hack(-1, -3, 0, 0, &newZ), 0);
}

TEST_F(CollisionCells, RecordsComeFromTheTopItemDownThenTheMobiles)
{
    // Less than full stamina, so that the mobile counts as an obstacle.
    pPlayerObject->stamina = 1;
    pPlayerObject->maxStamina = 2;
    NewTerrainObj(land::WATER, Coords(10, 10, -5))->AddToDrawList();
    NewStaticObj(item::STAIRS)->ToWorld(Coords(10, 10, 0));
    NewStaticObj(item::WALL_POST)->ToWorld(Coords(10, 10, 5));
    NewStaticObj(item::TREE_LEAVES)->ToWorld(Coords(10, 10, 3));
    auto* mobile = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    mobile->ToWorld(Coords(10, 10, 8));
    pPlayerObject->ToWorld(Coords(10, 10, 0));

    CollisionInfo list[MAX_COLLISION_RECORDS];
    // Six things lie in the cell and four are recorded: the leaves and the player itself give
    // none.
    ASSERT_EQ(GetCollisionInfoArray(list, 10, 10, 0), 4);
    struct Expected {
        std::int16_t flags, bottom, top, height;
    };
    // The top is bottom plus height for the post, 5 + 20 = 25, and for the mobile, 8 + 16 = 24,
    // but only half the height, rounded down, for the stairs: 0 + 5 / 2 = 2. The items come in
    // falling order, and the mobile comes last although its bottom of 8 is the highest.
    const Expected expected[] = {
        {CollisionInfo::SOLID, 5, 25, 20},                                                  // the post
        {CollisionInfo::SOLID | CollisionInfo::SURFACE | CollisionInfo::BRIDGE, 0, 2, 5},  // the stairs
        {CollisionInfo::SOLID, -5, -5, 0},                                                  // the water
        {CollisionInfo::SOLID, 8, 24, 16},                                                  // the mobile
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].flags, expected[i].flags) << i;
        EXPECT_EQ(list[i].bottom, expected[i].bottom) << i;
        EXPECT_EQ(list[i].top, expected[i].top) << i;
        EXPECT_EQ(list[i].height, expected[i].height) << i;
    }
    EXPECT_EQ(list[3].object, mobile);
    // A ghost takes the mobile for nothing.
    EXPECT_EQ(GetCollisionInfoArray(list, 10, 10, 1), 3);
}

TEST_F(CollisionCells, ACellListsAtMost255Records)
{
    NewTerrainObj(land::COBBLE, Coords(30, 30, 0))->AddToDrawList();
    // Three floors on each height from 0 to 99. Taken from the top down, 255 records cover 85
    // heights, 99 to 15; the lower floors and the land no longer fit.
    for (int i = 0; i < 300; ++i)
        NewStaticObj(item::FLOOR)->ToWorld(Coords(30, 30, i % 100));
    CollisionInfo list[MAX_COLLISION_RECORDS];
    // One slot of the array stays free for the end marker that SortForStep writes behind the
    // records.
    EXPECT_EQ(GetCollisionInfoArray(list, 30, 30, 0), MAX_COLLISION_RECORDS - 1);
    // The floors gathered lie 15 and more above the walker, one above the other.
    int newZ = 0;
    // A walker at 0 reaches up to 2, so the lowest recorded floor, at 15, is no place to stand.
    EXPECT_EQ(NewMoveCheck_Hack(30, 30, 0, 2, &newZ), 0);
}

// The standing-height rule alone, over records already sorted (the end marker last).
struct StandingCase {
    const char* name;
    std::vector<CollisionInfo> records;
    int z;
    // The floor comes first, then the climb: {20, 22} is a floor of 20 and a climb up to 22.
    STEP_REACH reach;
    int newZ;
};

// The bridge flag changes how a surface is reached: land counts by its bottom, a plain floor by
// its top. A record without the solid flag can still be stood on.
constexpr std::int16_t LAND = CollisionInfo::SOLID | CollisionInfo::SURFACE | CollisionInfo::BRIDGE;
constexpr std::int16_t FLOOR = CollisionInfo::SOLID | CollisionInfo::SURFACE;
constexpr std::int16_t WALL = CollisionInfo::SOLID;
constexpr std::int16_t BRIDGE_ONLY = CollisionInfo::BRIDGE;

CollisionInfo Record(std::int16_t flags, std::int16_t bottom, std::int16_t top, std::int16_t height)
{
    return {flags, bottom, top, height, nullptr};
}

// In the rows with surfaces at 0 and 20, a walker at 10 is 10 away from both; at 14 the distances
// are 14 and 6, at 6 they are 6 and 14. A climb of 19 rules out the surface at 20. Bridges are
// tested by their bottom: with a climb of 2, one from 0 to 10 is stood on at 10, while one from 3
// to 10 is not reached.
const StandingCase STANDING_CASES[] = {
    // Of two surfaces equally far under the same solid record the higher, met first, stays...
    {"equal_distance_takes_the_higher", {Record(LAND, 0, 0, 0), Record(BRIDGE_ONLY, 20, 20, 0)}, 10, {0, 30}, 20},
    // ...while a surface under an earlier solid record is met before the ones above it.
    {"equal_distance_under_a_floor_takes_the_lower", {Record(LAND, 0, 0, 0), Record(FLOOR, 20, 20, 0)}, 10, {0, 30},
     0},
    {"nearest_surface", {Record(LAND, 0, 0, 0), Record(FLOOR, 20, 20, 0)}, 14, {0, 30}, 20},
    {"nearest_surface_below", {Record(LAND, 0, 0, 0), Record(FLOOR, 20, 20, 0)}, 6, {0, 30}, 0},
    {"surface_out_of_climbing_reach", {Record(LAND, 0, 0, 0), Record(FLOOR, 20, 20, 0)}, 14, {0, 19}, 0},
    {"bridge_reached_by_its_bottom", {Record(LAND, 0, 10, 10)}, 0, {0, 2}, 10},
    {"land_whose_bottom_is_too_high", {Record(LAND, 3, 10, 7)}, 0, {0, 2}, NO_STANDING_HEIGHT},
    {"a_bridge_that_is_not_solid", {Record(BRIDGE_ONLY, 0, 4, 4)}, 0, {0, 2}, 4},
    {"a_wall_offers_nothing", {Record(WALL, 0, 20, 20)}, 0, {0, 2}, NO_STANDING_HEIGHT},
    {"standing_on_an_upper_floor", {Record(LAND, 0, 0, 0), Record(FLOOR, 20, 20, 0)}, 20, {20, 22}, 20},
};

// The rule needs nothing but records, so this fixture does without WorldTest.
class StandingHeightRule : public testing::TestWithParam<StandingCase> {};

TEST_P(StandingHeightRule, PicksTheSurfaceNearestTheWalker)
{
    const StandingCase& c = GetParam();
    std::vector<CollisionInfo> list = c.records;
    // Makes room for the end marker. SortForStep is given the number of real records, while
    // StandingHeight is given the number with the marker included.
    list.resize(list.size() + 1);
    SortForStep(list.data(), static_cast<int>(c.records.size()));
    EXPECT_EQ(StandingHeight(list.data(), static_cast<int>(list.size()), c.z, c.reach), c.newZ);
}

INSTANTIATE_TEST_SUITE_P(Records, StandingHeightRule, testing::ValuesIn(STANDING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepReachRule, ABridgeTheWalkerStandsOnLiftsTheClimbAndLowersTheFloorToItsBottom)
{
    // The stair starts at 4 and is 5 high, so its top lies at 4 + 5 / 2 = 6, just where the walker
    // stands. The climb becomes 11, where plain ground would give 6 + 2 = 8.
    const CollisionInfo stair = Record(LAND, 4, 6, 5);
    STEP_REACH reach = StepReach(&stair, 1, 6, 0);
    EXPECT_EQ(reach.floor, 4);
    EXPECT_EQ(reach.climb, 4 + 5 + 2);
    // Ground 3 below the walker: the floor is the top of the ground, yet the climb still counts
    // from the walker's own height of 6.
    const CollisionInfo ground = Record(FLOOR, 0, 3, 3);
    reach = StepReach(&ground, 1, 6, 0);
    EXPECT_EQ(reach.floor, 3);
    EXPECT_EQ(reach.climb, 6 + 2);
}

TEST(SortForStepRule, SortsByBottomThenHeightAndEndsWithTheMarker)
{
    // The array has one element more than there are records, for the marker. Two records share the
    // bottom 0, so their heights of 0 and 20 decide which comes first.
    CollisionInfo list[4] = {Record(FLOOR, 5, 5, 0), Record(WALL, 0, 20, 20), Record(LAND, 0, 0, 0)};
    SortForStep(list, 3);
    EXPECT_EQ(list[0].height, 0);
    EXPECT_EQ(list[1].height, 20);
    EXPECT_EQ(list[2].bottom, 5);
    // One above 127, the largest value of a signed byte. Being solid, the marker closes the room
    // above the last real record.
    EXPECT_EQ(list[3].bottom, 128);
    EXPECT_EQ(list[3].object, nullptr);
    EXPECT_TRUE(list[3].Is(CollisionInfo::SOLID));
}

class LandHeights : public WorldTest {};

TEST_F(LandHeights, StretchedLandAnswersByItsCorners)
{
    struct Case {
        std::int8_t corners[4];
        int surface;
        int lowest;
        int byDirection[8];
    };
    // Directions 1, 3, 5 and 7 answer with corners 1, 2, 3 and 0. The even directions answer with
    // the middle of the two corners beside them: direction 0 of the first case is (4 + 8) / 2 = 6.
    // Halves round down below zero too, so direction 0 of the second case, (-3 + 2) / 2 = -0.5,
    // gives -1.
    const Case cases[] = {
        // The diagonal 0-2 differs less: its middle.
        {{4, 8, 6, 0}, 5, 0, {6, 8, 7, 6, 3, 0, 2, 4}},
        // The diagonal 1-3 differs less: its middle, rounded down.
        {{-3, 2, 9, 1}, 1, -3, {-1, 2, 5, 9, 5, 1, -1, -3}},
    };
    for (const Case& c : cases) {
        CTexTerr* cell = NewTexTerrObj(land::GRASS, Coords(5, 5, 0), c.corners);
        // In the first case the diagonals differ by 2 (4 and 6) and by 8 (8 and 0), so the surface
        // is (4 + 6) / 2 = 5. In the second they differ by 12 and by 1, so it is (2 + 1) / 2,
        // rounded down to 1.
        EXPECT_EQ(cell->GetSurfaceElev(), c.surface);
        EXPECT_EQ(cell->GetLowestElev(), c.lowest);
        for (int d = 0; d < 8; ++d)
            EXPECT_EQ(cell->GetDirectionalElev(d), c.byDirection[d]) << d;
        cell->Release();
    }
    // Land without stretched corners gives its own height as the answer to all three questions.
    CTerrain* flat = NewTerrainObj(land::COBBLE, Coords(5, 5, 7));
    EXPECT_EQ(flat->GetSurfaceElev(), 7);
    EXPECT_EQ(flat->GetLowestElev(), 7);
    EXPECT_EQ(flat->GetDirectionalElev(3), 7);
    flat->Release();
}

TEST_F(LandHeights, AnObjectsTopIsHalfItsHeightForABridge)
{
    // The stair is 5 high and answers 10 + 2 = 12; the post below is 20 high and answers 10 + 20 =
    // 30.
    CObj* stair = NewStaticObj(item::STAIRS);
    stair->locZ = 10;
    EXPECT_EQ(stair->GetSurfaceElev(), 12);
    CObj* wall = NewStaticObj(item::WALL_POST);
    wall->locZ = 10;
    EXPECT_EQ(wall->GetSurfaceElev(), 30);
    stair->Release();
    wall->Release();
}

}  // namespace
