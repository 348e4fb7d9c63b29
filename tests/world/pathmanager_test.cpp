// The path search on a walled grid of hand-built cells: a path around the wall whose every step
// the step test allows, no diagonal past a corner, the limits of nodes and of the goal's reach,
// no nodes left behind by a failed or replaced search, and the server's order to walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "render/drawmapthingie.h"
#include "world/collision.h"
#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/pathmanager.h"
#include "world/dynamicobj.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

namespace land = datagen::world::land;

// A 20 x 20 grid of flat land from (100, 100); a wall down column 110 from row 104 to the grid's
// south edge, so that the way from the west half to the east half leads round its north end.
constexpr int GRID_X = 100, GRID_Y = 100, GRID_SIZE = 20;
constexpr int WALL_X = 110, WALL_TOP = 104;

class PathSearch : public WorldTest {
protected:
    PathSearch()
    {
        PathManager::startup();
        for (int y = GRID_Y; y < GRID_Y + GRID_SIZE; ++y)
            for (int x = GRID_X; x < GRID_X + GRID_SIZE; ++x)
                NewTerrainObj(land::COBBLE, Coords(x, y, 0))->AddToDrawList();
        for (int y = WALL_TOP; y < GRID_Y + GRID_SIZE; ++y)
            Wall(WALL_X, y);
    }

    ~PathSearch() override
    {
        PathManager::shutdown();
        DrawMapThingie::ClearTable();
    }

    static void Wall(int x, int y) { NewStaticObj(item::WALL_POST)->ToWorld(Coords(x, y, 0)); }

    static bool IsWall(int x, int y)
    {
        for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next)
            if (item->IsObj() && static_cast<const CObj*>(item)->objectType == item::WALL_POST)
                return true;
        return false;
    }

    // The nodes from the start to `goal`.
    static std::vector<const NODE*> PathTo(const NODE* goal)
    {
        std::vector<const NODE*> path;
        for (const NODE* node = goal; node != nullptr; node = node->parent)
            path.insert(path.begin(), node);
        return path;
    }

    static int DirectionOf(const NODE& from, const NODE& to)
    {
        for (int d = 0; d < NUM_DIRECTIONS; ++d)
            if (from.x + dx[d] == to.x && from.y + dy[d] == to.y)
                return d;
        return -1;
    }

    static std::size_t LiveBlocks() { return MemoryManager::figures().liveBlocks; }
};

TEST_F(PathSearch, APathLeadsRoundTheWallByLegalStepsThatCutNoCorner)
{
    const NODE* goal = PathManager::FindPath(105, 115, 0, 115, 115, 0, 5000, 0);
    ASSERT_NE(goal, nullptr);
    const std::vector<const NODE*> path = PathTo(goal);
    EXPECT_EQ(path.front()->x, 105);
    EXPECT_EQ(path.front()->y, 115);
    EXPECT_EQ(path.back()->x, 115);
    EXPECT_EQ(path.back()->y, 115);
    bool passedNorthOfTheWall = false;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const NODE& from = *path[i - 1];
        const NODE& to = *path[i];
        const int d = DirectionOf(from, to);
        ASSERT_GE(d, 0) << "a jump at node " << i;
        int z = 0;
        EXPECT_EQ(NewMoveCheck_Hack(to.x, to.y, from.z, d, &z), 1) << i;
        EXPECT_EQ(z, to.z) << i;
        EXPECT_FALSE(IsWall(to.x, to.y)) << i;
        EXPECT_EQ(to.g, from.g + 1) << i;
        if (IsDiagonal(d)) {
            EXPECT_FALSE(IsWall(from.x + dx[d - 1], from.y + dy[d - 1])) << i;
            EXPECT_FALSE(IsWall(from.x + dx[d + 1], from.y + dy[d + 1])) << i;
        }
        passedNorthOfTheWall = passedNorthOfTheWall || (to.x == WALL_X && to.y < WALL_TOP);
    }
    EXPECT_TRUE(passedNorthOfTheWall);
    // Up past the wall's end and down again takes at least 26 steps.
    EXPECT_GE(path.size(), 27u);
    EXPECT_LE(path.size(), 32u);
}

TEST_F(PathSearch, ADiagonalBlockedOnOneSideIsNeverTaken)
{
    // The diagonal north-east of (105, 110) is free, its east side is a wall.
    Wall(106, 110);
    const NODE* goal = PathManager::FindPath(105, 110, 0, 106, 109, 0, 5000, 0);
    ASSERT_NE(goal, nullptr);
    const std::vector<const NODE*> path = PathTo(goal);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1]->x, 105);
    EXPECT_EQ(path[1]->y, 109);
}

// The successors the search finds from a node are exactly the steps the step test allows, a
// diagonal only with both its sides, at the heights the step test gives, in direction order.
TEST_F(PathSearch, TheSuccessorsOfANodeAreTheStepsTheStepTestAllows)
{
    Wall(106, 105);
    NewStaticObj(item::STAIRS)->ToWorld(Coords(105, 106, 0));
    NewStaticObj(item::FLOOR)->ToWorld(Coords(104, 105, 30));
    const NODE* goal = PathManager::FindPath(105, 105, 0, 105, 104, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    const NODE* start = goal->parent;
    ASSERT_NE(start, nullptr);
    std::vector<std::pair<int, int>> expected;  // direction and height
    for (int d = 0; d < NUM_DIRECTIONS; ++d) {
        int z = 0, side = 0;
        bool passes = NewMoveCheck_Hack(105 + dx[d], 105 + dy[d], 0, d, &z) != 0;
        if (IsDiagonal(d))
            passes = passes && NewMoveCheck_Hack(105 + dx[d - 1], 105 + dy[d - 1], 0, d - 1, &side) != 0 &&
                     NewMoveCheck_Hack(105 + dx[d + 1], 105 + dy[d + 1], 0, (d + 1) & 7, &side) != 0;
        if (passes)
            expected.emplace_back(d, z);
    }
    std::vector<std::pair<int, int>> found;
    for (const NODE* child : start->child)
        if (child != nullptr)
            found.emplace_back(DirectionOf(*start, *child), child->z);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(expected.size(), 5u);
    EXPECT_EQ(expected[1], std::make_pair(4, 2));  // onto the stairs
}

TEST_F(PathSearch, AnUnreachableGoalGivesNoPathAndKeepsNoNodes)
{
    for (int x = 114; x <= 118; ++x) {
        Wall(x, 106);
        Wall(x, 110);
    }
    for (int y = 107; y <= 109; ++y) {
        Wall(114, y);
        Wall(118, y);
    }
    const std::size_t before = LiveBlocks();
    EXPECT_EQ(PathManager::FindPath(105, 105, 0, 116, 108, 0, 5000, 0), nullptr);
    EXPECT_GT(PathManager::Nodes, 100);
    EXPECT_EQ(LiveBlocks(), before);
    EXPECT_EQ(PathManager::isDoingPath, 0);
}

TEST_F(PathSearch, AReplacedSearchFreesTheNodesOfTheOneBefore)
{
    const std::size_t before = LiveBlocks();
    NODE* first = PathManager::FindPath(105, 115, 0, 115, 115, 0, 5000, 0);
    ASSERT_NE(first, nullptr);
    PathManager::StartWalk(first);
    const std::size_t withOnePath = LiveBlocks();
    EXPECT_GT(withOnePath, before);
    ASSERT_NE(PathManager::FindPath(105, 115, 0, 115, 115, 0, 5000, 0), nullptr);
    EXPECT_EQ(LiveBlocks(), withOnePath);
    // The walk on the first path ended with it.
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_EQ(PathManager::currentPath, nullptr);
    PathManager::DeInit();
    EXPECT_EQ(LiveBlocks(), before);
}

// A row of land across the whole ring: the draw list's ring holds map cell x in the same cell as
// x + 64, so the row goes on for ever, and a search along it leaves the grid it keeps around its
// start.
TEST_F(PathSearch, ASearchFarFromItsStartKnowsTheCellsItMet)
{
    for (int x = 0; x < DrawMapThingie::RING_SIZE; ++x)
        NewTerrainObj(land::COBBLE, Coords(x, 10, 0))->AddToDrawList();
    const NODE* goal = PathManager::FindPath(10, 10, 0, 310, 10, 0, 5000, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(PathTo(goal).size(), 301u);
    EXPECT_EQ(PathManager::Nodes, 301);
    // And back, leaving the grid on its other side.
    const NODE* back = PathManager::FindPath(310, 10, 0, 10, 10, 0, 5000, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(PathTo(back).size(), 301u);
}

TEST_F(PathSearch, TheNodeLimitEndsTheSearch)
{
    EXPECT_EQ(PathManager::FindPath(101, 101, 0, 118, 118, 0, 3, 0), nullptr);
    EXPECT_EQ(PathManager::Nodes, 4);
    EXPECT_EQ(PathManager::FindPath(101, 101, 0, 118, 118, 0, 100000, 0) != nullptr, true);
    EXPECT_LE(PathManager::Nodes, PathManager::MAX_NODES);
    EXPECT_EQ(PathManager::FindPath(101, 101, 0, 102, 101, 0, -5, 0), nullptr);
}

TEST_F(PathSearch, TheToleranceDecidesWhenTheGoalIsMet)
{
    const NODE* start = PathManager::FindPath(105, 105, 0, 106, 105, 0, 500, 1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->parent, nullptr);
    EXPECT_EQ(PathManager::Nodes, 1);
    const NODE* next = PathManager::FindPath(105, 105, 0, 106, 105, 0, 500, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, 106);
    ASSERT_NE(next->parent, nullptr);
    EXPECT_EQ(next->parent->parent, nullptr);
    EXPECT_EQ(PathManager::Nodes, 2);
}

TEST_F(PathSearch, AGoalMoreThanEightAboveIsNeverMet)
{
    EXPECT_EQ(PathManager::FindPath(105, 105, 0, 108, 105, 9, 500, 0), nullptr);
    const NODE* goal = PathManager::FindPath(105, 105, 0, 108, 105, 8, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->z, 0);
}

TEST_F(PathSearch, TheWalkStartsAtTheFirstNodeWithThePathLinkedForward)
{
    pPlayerObject->direction = 5;
    NODE* goal = PathManager::FindPath(105, 115, 0, 115, 115, 0, 5000, 0);
    ASSERT_NE(goal, nullptr);
    PathManager::StartWalk(goal);
    EXPECT_EQ(PathManager::isDoingPath, 1);
    ASSERT_NE(PathManager::currentPath, nullptr);
    EXPECT_EQ(PathManager::currentPath, PathManager::savedPath);
    EXPECT_EQ(PathManager::oldX, 105);
    EXPECT_EQ(PathManager::oldY, 115);
    EXPECT_EQ(PathManager::oldDir, 5);
    const NODE* node = PathManager::currentPath;
    int steps = 0;
    while (node->next != nullptr) {
        EXPECT_EQ(node->next->parent, node);
        node = node->next;
        ++steps;
    }
    EXPECT_EQ(node, goal);
    EXPECT_EQ(steps + 1, static_cast<int>(PathTo(goal).size()));
}

TEST_F(PathSearch, TheServersOrderSearchesOnOneCallIn19)
{
    MapManager::mapx = 105;
    MapManager::mapy = 115;
    MapManager::mapz = 0;
    PathManager::tick = PathManager::START_TICK;
    for (int call = 0; call < 18; ++call)
        PathFindTo(115, 115, 0);
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_EQ(pPlayerObject->pBarks, nullptr);
    PathFindTo(115, 115, 0);
    EXPECT_EQ(PathManager::isDoingPath, 1);
    ASSERT_NE(pPlayerObject->pBarks, nullptr);
    EXPECT_STREQ(pPlayerObject->pBarks->text.chars(), "Pathfinding to 115, 115, 0.");
    ASSERT_NE(pPlayerObject->pBarks->pNextBark, nullptr);
    EXPECT_STREQ(pPlayerObject->pBarks->pNextBark->text.chars(), "115 115 0");
    EXPECT_EQ(PathManager::savedPath->x, 105);
    EXPECT_EQ(PathManager::tick, PathManager::START_TICK);
    // Somewhere the search cannot reach: the walk stops.
    PathManager::tick = 1;
    PathFindTo(300, 300, 0);
    EXPECT_EQ(PathManager::isDoingPath, 0);
}

// The search as its contract reads, kept plain: every step asked of the step test itself, the
// nodes found by position in a map, the open nodes in an ordered set by (f, newest). The same
// rules otherwise: successors in direction order, a diagonal only with both its straight sides,
// a cheaper way to an open node ranks it again, a cheaper way to a taken node passes down through
// its children, last improved first.
class ReferenceSearch {
public:
    struct RNODE {
        int x, y, z;
        float g, h, f;
        int parent;
        bool open;
        std::vector<int> children;
    };

    // The goal's index, or -1.
    int Run(int sx, int sy, int sz, int gx, int gy, int gz, int maxNodes, int tolerance)
    {
        goal = {gx, gy, gz};
        const int limit = std::clamp(maxNodes, 0, PathManager::MAX_NODES);
        New(sx, sy, sz, 0.0f, -1);
        while (!open.empty()) {
            const int best = static_cast<int>(-open.begin()->second);
            open.erase(open.begin());
            nodes[best].open = false;
            if (++taken > limit)
                return -1;
            const RNODE& node = nodes[best];
            if (std::abs(gx - node.x) <= tolerance && std::abs(gy - node.y) <= tolerance &&
                std::abs(gz - node.z) <= 8)
                return best;
            Expand(best);
        }
        return -1;
    }

    std::vector<RNODE> nodes;
    int taken = 0;
    // Cheaper ways found to nodes already taken.
    int passedDown = 0;

private:
    void New(int x, int y, int z, float g, int parent)
    {
        const float ddx = static_cast<float>(x - std::get<0>(goal)), ddy = static_cast<float>(y - std::get<1>(goal)),
                    ddz = static_cast<float>(z - std::get<2>(goal));
        const float h = std::sqrt(ddx * ddx + ddy * ddy + ddz * ddz);
        const int index = static_cast<int>(nodes.size());
        nodes.push_back({x, y, z, g, h, g + h, parent, true, {}});
        byPlace[{x, y, z}] = index;
        open.insert({g + h, -static_cast<std::int64_t>(index)});
    }

    void Improve(int index, float g, int parent)
    {
        RNODE& node = nodes[index];
        if (node.open)
            open.erase({node.f, -static_cast<std::int64_t>(index)});
        node.g = g;
        node.f = g + node.h;
        node.parent = parent;
        if (node.open)
            open.insert({node.f, -static_cast<std::int64_t>(index)});
    }

    void PassDown(int index)
    {
        ++passedDown;
        std::vector<int> improved;
        const auto passDown = [&](int from) {
            for (const int child : nodes[from].children)
                if (nodes[child].g > nodes[from].g + 1) {
                    Improve(child, nodes[from].g + 1, from);
                    improved.push_back(child);
                }
        };
        passDown(index);
        while (!improved.empty()) {
            const int next = improved.back();
            improved.pop_back();
            passDown(next);
        }
    }

    int Successor(int parent, int x, int y, int z)
    {
        const float g = static_cast<float>(static_cast<int>(nodes[parent].g) + 1);
        const auto known = byPlace.find({x, y, z});
        if (known == byPlace.end()) {
            New(x, y, z, g, parent);
            return static_cast<int>(nodes.size()) - 1;
        }
        const int index = known->second;
        if (g >= nodes[index].g)
            return index;
        const bool wasTaken = !nodes[index].open;
        Improve(index, g, parent);
        if (wasTaken)
            PassDown(index);
        return index;
    }

    void Expand(int index)
    {
        const int x = nodes[index].x, y = nodes[index].y, z = nodes[index].z;
        int newZ[NUM_DIRECTIONS];
        bool passes[NUM_DIRECTIONS];
        for (int d = 0; d < NUM_DIRECTIONS; ++d)
            passes[d] = NewMoveCheck_Hack(x + dx[d], y + dy[d], z, d, &newZ[d]) != 0;
        for (int d = 0; d < NUM_DIRECTIONS; ++d) {
            if (!passes[d] || (IsDiagonal(d) && (!passes[d - 1] || !passes[(d + 1) & DIRECTION_MASK])))
                continue;
            const int child = Successor(index, x + dx[d], y + dy[d], newZ[d]);
            nodes[index].children.push_back(child);
        }
    }

    std::tuple<int, int, int> goal;
    std::map<std::tuple<int, int, int>, int> byPlace;
    std::set<std::pair<float, std::int64_t>> open;
};

// A world of random land, stretched and flat at several heights, with walls, stairs, floors
// overhead, chairs, doors, moveable walls and mobiles over the whole ring, so that long searches
// also meet a ring cell again at another map cell.
class PathSearchAgainstReference : public WorldTest {
protected:
    PathSearchAgainstReference() : random(35)
    {
        PathManager::startup();
        for (int y = 0; y < DrawMapThingie::RING_SIZE; ++y)
            for (int x = 0; x < DrawMapThingie::RING_SIZE; ++x)
                Furnish(x, y);
    }

    ~PathSearchAgainstReference() override
    {
        PathManager::shutdown();
        DrawMapThingie::ClearTable();
    }

    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random); }

    void Furnish(int x, int y)
    {
        const int landZ = 2 * Roll(3);
        const int kind = Roll(20);
        if (kind < 4) {
            std::int8_t corners[4];
            for (std::int8_t& corner : corners)
                corner = static_cast<std::int8_t>(landZ + Roll(7) - 2);
            NewTexTerrObj(land::GRASS, Coords(x, y, landZ), corners)->AddToDrawList();
        } else if (kind == 4) {
            NewTerrainObj(land::WATER, Coords(x, y, landZ))->AddToDrawList();
        } else {
            NewTerrainObj(land::COBBLE, Coords(x, y, landZ))->AddToDrawList();
        }
        const int thing = Roll(40);
        if (thing < 3)
            NewStaticObj(item::WALL_POST)->ToWorld(Coords(x, y, landZ));
        else if (thing < 5)
            NewStaticObj(item::STAIRS)->ToWorld(Coords(x, y, landZ));
        else if (thing < 7)
            NewStaticObj(item::FLOOR)->ToWorld(Coords(x, y, landZ + 8 + 2 * Roll(8)));
        else if (thing == 7)
            NewStaticObj(item::CHAIR)->ToWorld(Coords(x, y, landZ));
        else if (thing == 8)
            NewStaticObj(item::DOOR)->ToWorld(Coords(x, y, landZ));
        else if (thing == 9) {
            CDynamicObj* wall = NewDynamicObj(ItemSerial(static_cast<std::uint32_t>(1 + y * 64 + x)), item::WALL_POST, 0);
            wall->status = CDynamicObj::STATUS_MOVABLE;
            wall->ToWorld(Coords(x, y, landZ));
        } else if (thing == 10) {
            auto* mobile = EK_NEW CMobile(0x1000u + static_cast<std::uint32_t>(y * 64 + x), HUMAN_BODY, 0);
            mobile->ToWorld(Coords(x, y, landZ));
        }
    }

    // The search and the reference from the same start to the same goal: the same outcome, the
    // same count of nodes taken, the same path node by node with the same successors.
    testing::AssertionResult SameAsReference(int sx, int sy, int sz, int gx, int gy, int gz, int maxNodes, int tolerance)
    {
        ReferenceSearch reference;
        const int expected = reference.Run(sx, sy, sz, gx, gy, gz, maxNodes, tolerance);
        passedDown += reference.passedDown;
        const NODE* found = PathManager::FindPath(sx, sy, sz, gx, gy, gz, maxNodes, tolerance);
        if (PathManager::Nodes != reference.taken)
            return testing::AssertionFailure() << PathManager::Nodes << " nodes taken, " << reference.taken << " expected";
        if ((found == nullptr) != (expected < 0))
            return testing::AssertionFailure() << (found == nullptr ? "no path" : "a path") << " found";
        for (int index = expected; found != nullptr; index = reference.nodes[index].parent, found = found->parent) {
            if (index < 0)
                return testing::AssertionFailure() << "the path is longer";
            const ReferenceSearch::RNODE& node = reference.nodes[index];
            if (found->x != node.x || found->y != node.y || found->z != node.z || found->g != node.g)
                return testing::AssertionFailure() << "the path differs at " << node.x << ", " << node.y << ", " << node.z;
            std::vector<std::tuple<int, int, int>> children, expectedChildren;
            for (const NODE* child : found->child)
                if (child != nullptr)
                    children.emplace_back(child->x, child->y, child->z);
            for (const int child : node.children)
                expectedChildren.emplace_back(reference.nodes[child].x, reference.nodes[child].y,
                                              reference.nodes[child].z);
            if (children != expectedChildren)
                return testing::AssertionFailure() << "the successors differ at " << node.x << ", " << node.y;
        }
        return testing::AssertionSuccess();
    }

    std::mt19937 random;
    int passedDown = 0;
};

TEST_F(PathSearchAgainstReference, EverySearchTakesTheReferencesNodesAndFindsItsPath)
{
    struct State {
        const char* name;
        std::uint16_t body;
        int stamina;
    };
    const State states[] = {{"rested", HUMAN_BODY, 50}, {"tired", HUMAN_BODY, 20}, {"ghost", 402, 20}};
    constexpr int SEARCHES = 40, FAR_SEARCHES = 10;
    for (const State& state : states) {
        pPlayerObject->objectType = state.body;
        pPlayerObject->stamina = state.stamina;
        pPlayerObject->maxStamina = 50;
        // Out of reach above the centre: 5000 nodes round the ring and on.
        EXPECT_TRUE(SameAsReference(32, 32, 0, 40, 40, 100, PathManager::MAX_NODES, 1)) << state.name;
        // Beyond the ring, where the ring's cells are met again at other map cells.
        for (int search = 0; search < FAR_SEARCHES; ++search) {
            const int sx = Roll(64), sy = Roll(64);
            const int gx = sx + (Roll(2) == 0 ? 1 : -1) * (64 + Roll(30)), gy = sy + Roll(61) - 30;
            EXPECT_TRUE(SameAsReference(sx, sy, 2 * Roll(3), gx, gy, 0, PathManager::MAX_NODES, 1))
                << state.name << " far search " << search;
        }
        for (int search = 0; search < SEARCHES; ++search) {
            const int sx = Roll(64), sy = Roll(64);
            const int gx = sx + Roll(61) - 30, gy = sy + Roll(61) - 30, gz = Roll(4) == 0 ? 100 : 2 * Roll(4);
            const int maxNodes = search % 8 == 0 ? PathManager::MAX_NODES : 50 + Roll(700);
            EXPECT_TRUE(SameAsReference(sx, sy, 2 * Roll(3), gx, gy, gz, maxNodes, Roll(3)))
                << state.name << " search " << search;
        }
    }
    // The searches also met cheaper ways to nodes already taken.
    EXPECT_GT(passedDown, 0);
}

}  // namespace
