// The path search on a walled grid of hand-built cells: a path around the wall whose every step
// the step test allows, no diagonal past a corner, the limits of nodes and of the goal's reach,
// no nodes left behind by a failed or replaced search, and the server's order to walk.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "render/drawmapthingie.h"
#include "world/collision.h"
#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/pathmanager.h"
#include "world/terrain.h"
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

}  // namespace
