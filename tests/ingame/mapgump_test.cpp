// The world-view window and the path walker over the sample world.

#include <gtest/gtest.h>

#include <vector>

#include "ingame/mapgump.h"
#include "net/clientsock.h"
#include "net/worldpackets.h"
#include "world/movehooks.h"

namespace {

using namespace nettest;

struct WalkRequest {
    int direction;
    int sequence;
};
std::vector<WalkRequest> walkRequests;

void RecordWalkRequest(std::uint8_t direction, std::uint8_t sequence)
{
    walkRequests.push_back({direction & 7, sequence});
}

bool Walking()
{
    return true;
}

// The player at the crossroads facing east, its walk requests recorded instead of sent.
class PathWalker : public WalkingWorldPackets {
protected:
    PathWalker()
    {
        walkRequests.clear();
        moveHooks.sendWalkRequest = RecordWalkRequest;
        moveHooks.pointerIndicatesWalking = Walking;
        // The move manager asks for steps only while connected.
        CApp::pSock = EK_NEW CClientSock;
    }
    ~PathWalker() override
    {
        delete CApp::pSock;
        CApp::pSock = nullptr;
    }

    // One tick of the walk as the server answers it: the walker asks, every request is
    // acknowledged, the step animation runs to its end.
    static void Tick()
    {
        const std::size_t before = walkRequests.size();
        PathFindUpdate();
        maxQueued = std::max(maxQueued, MoveManager::MoveQueueSize);
        for (std::size_t i = before; i < walkRequests.size(); ++i)
            MoveManager::Handle_Receive_Move(walkRequests[i].sequence);
    }
    static void Animate()
    {
        for (int frame = 0; frame < 20 && MoveManager::MoveQueueSize > 0; ++frame)
            MoveManager::Update();
    }

    static inline int maxQueued = 0;
};

TEST_F(PathWalker, APathWhoseFirstStepNeedsATurnTurnsAndThenWalksToItsEnd)
{
    // Two cells north-east, then one north: the player faces east, so the first request turns it.
    NODE* goal = PathManager::FindPath(CENTRE_X, CENTRE_Y, 0, CENTRE_X + 2, CENTRE_Y - 3, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    PathManager::StartWalk(goal);
    maxQueued = 0;
    for (int tick = 0; tick < 40 && PathManager::isDoingPath != 0; ++tick) {
        Tick();
        if (tick % 2 == 1)
            Animate();
    }
    Animate();
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_EQ(MapManager::mapx, CENTRE_X + 2);
    EXPECT_EQ(MapManager::mapy, CENTRE_Y - 3);
    ASSERT_GE(walkRequests.size(), 4u);
    // A turn first (the facing changes from east), then steps in the path's directions.
    EXPECT_NE(walkRequests[0].direction, 2);
    EXPECT_EQ(walkRequests[0].direction, walkRequests[1].direction);
    EXPECT_LE(maxQueued, 3);
}

TEST_F(PathWalker, NothingIsAskedWhileThreeStepsAreQueued)
{
    NODE* goal = PathManager::FindPath(CENTRE_X, CENTRE_Y, 0, CENTRE_X + 6, CENTRE_Y, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    PathManager::StartWalk(goal);
    for (int tick = 0; tick < 10; ++tick)
        PathFindUpdate();
    EXPECT_EQ(MoveManager::MoveQueueSize, 3);
    EXPECT_EQ(walkRequests.size(), 3u);
    EXPECT_EQ(PathManager::isDoingPath, 1);
}

}  // namespace
