// The player walking the sample world through the step protocol and the real frame: every step
// asked for by a key, acknowledged by the server and walked frame by frame, with a frame drawn
// after each tick; the scrolled ring then shows what a repaint of the whole view shows, and the
// house's roof is lifted off while the player is behind or under it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/clientsock.h"
#include "world/directions.h"
#include "world/movehooks.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

constexpr int NORTH = 0, NORTH_EAST = 1, EAST = 2, SOUTH_EAST = 3, SOUTH = 4, WEST = 6;
constexpr std::uint16_t GHOST_BODY = 402;
constexpr std::uint32_t TICK_MS = 100;

int lastSequence = -1;

void RememberWalk(std::uint8_t, std::uint8_t sequence)
{
    lastSequence = sequence;
}

struct Leg {
    int direction;
    int steps;
};

class Walking : public WorldFrame {
protected:
    Walking() : savedHooks(moveHooks)
    {
        LoadAnimInfoFile();
        MoveManager::ResetAll();
        moveHooks = {RememberWalk, nullptr, nullptr};
        CApp::pSock = EK_NEW CClientSock;
        darkness = 12;
    }

    ~Walking() override
    {
        delete CApp::pSock;
        CApp::pSock = nullptr;
        MoveManager::ResetAll();
        moveHooks = savedHooks;
    }

    void Enter(int x, int y, int z, int facing)
    {
        pPlayerObject->direction = static_cast<std::uint8_t>(facing);
        EnterAt(x, y, z);
        pPlayerObject->FixDrawVals();
        fScreenInvalid = 0;
        InvalidateScreen();
        UpdateDirtyRects();
    }

    static void Tick()
    {
        mainLoopTime += TICK_MS;
        MoveManager::Update();
        UpdateDirtyRects();
    }

    // A key asks for one step (or a turn toward a new direction), the server acknowledges it, and
    // the ticks walk it.
    static void Key(int direction)
    {
        lastSequence = -1;
        MoveManager::KB_Move_Player(direction + 1, 0);
        ASSERT_GE(lastSequence, 0) << "the step was refused";
        MoveManager::Handle_Receive_Move(lastSequence);
        while (MoveManager::MoveQueueSize > 0)
            Tick();
    }

    // One real step: a turn first when the player faces elsewhere.
    static void Step(int direction)
    {
        if (pPlayerObject->direction != direction)
            Key(direction);
        const int x = pPlayerObject->locX + dx[direction], y = pPlayerObject->locY + dy[direction];
        Key(direction);
        EXPECT_EQ(pPlayerObject->locX, x);
        EXPECT_EQ(pPlayerObject->locY, y);
        EXPECT_EQ(MapManager::mapx, x);
        EXPECT_EQ(MapManager::mapy, y);
    }

    // The ring as the frame shows it against a repaint of the whole view from nothing.
    testing::AssertionResult RingMatchesAWholeRepaint()
    {
        const Picture scrolled = View();
        const Difference d = Compare(scrolled, FullRepaint());
        if (d.count == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << d.count << " pixels differ at (" << pPlayerObject->locX << ", "
                                           << pPlayerObject->locY << "), box " << d.box.left << "," << d.box.top
                                           << " - " << d.box.right << "," << d.box.bottom;
    }

    // A roof cell lies south-east of the player, in front of it: the roof is lifted off.
    static bool RoofInFront(int x, int y)
    {
        return x + 1 >= sample::HOUSE_X0 && x + 1 < sample::HOUSE_X1 && y + 1 >= sample::HOUSE_Y0 &&
               y + 1 < sample::HOUSE_Y1;
    }

private:
    MOVE_HOOKS savedHooks;
};

// Round the house one cell off its walls (36 steps), along its north side again, down to the
// ramp and up it onto the plateau.
TEST_F(Walking, AroundTheHouseAndUpTheRampTheRingEqualsAWholeRepaint)
{
    const int x0 = sample::HOUSE_X0 - 1, y0 = sample::HOUSE_Y0 - 1;
    Enter(x0, y0, 0, EAST);
    const Leg loop[] = {{EAST, 9}, {SOUTH, 9}, {WEST, 9}, {NORTH, 9}};
    int steps = 0;
    bool popped = false, unpopped = false;
    for (const Leg& leg : loop)
        for (int i = 0; i < leg.steps; ++i) {
            Step(leg.direction);
            ++steps;
            const bool inFront = RoofInFront(pPlayerObject->locX, pPlayerObject->locY);
            EXPECT_EQ(DrawManager::popAltitude, inFront ? sample::ROOF_Z : DrawManager::NOTHING_ABOVE)
                << pPlayerObject->locX << ", " << pPlayerObject->locY;
            popped = popped || inFront;
            unpopped = unpopped || !inFront;
        }
    EXPECT_TRUE(popped);
    EXPECT_TRUE(unpopped);
    EXPECT_EQ(pPlayerObject->locX, x0);
    EXPECT_EQ(pPlayerObject->locY, y0);
    EXPECT_TRUE(RingMatchesAWholeRepaint());

    const Leg toTheRamp[] = {{EAST, 9}, {SOUTH_EAST, 19}, {EAST, 33}};
    for (const Leg& leg : toTheRamp)
        for (int i = 0; i < leg.steps; ++i, ++steps)
            Step(leg.direction);
    EXPECT_EQ(pPlayerObject->locX, sample::RAMP_X0 + 2);
    EXPECT_EQ(pPlayerObject->locY, sample::RAMP_Y1 + 1);
    EXPECT_TRUE(RingMatchesAWholeRepaint());

    // Up the ramp, 4 higher a row, onto the rock at the plateau's height.
    int previousZ = pPlayerObject->locZ;
    for (int i = 0; i < 12; ++i, ++steps) {
        Step(NORTH);
        EXPECT_GE(pPlayerObject->locZ, previousZ);
        previousZ = pPlayerObject->locZ;
    }
    EXPECT_EQ(pPlayerObject->locZ, sample::PLATEAU_Z);
    EXPECT_EQ(MapManager::mapz, sample::PLATEAU_Z);
    EXPECT_GE(steps, 40);
    EXPECT_TRUE(RingMatchesAWholeRepaint());
}

// A ghost passes the door into the house: the roof is lifted off once a roof cell lies in front
// of it, and comes back when it has walked out again.
TEST_F(Walking, AGhostWalksInUnderTheRoofAndOutAgain)
{
    pPlayerObject->objectType = GHOST_BODY;
    Enter(sample::DOOR_X, sample::DOOR_Y + 2, 0, NORTH);
    EXPECT_EQ(DrawManager::popAltitude, DrawManager::NOTHING_ABOVE);
    for (int i = 0; i < 4; ++i)
        Step(NORTH);
    EXPECT_EQ(pPlayerObject->locY, sample::DOOR_Y - 2);
    EXPECT_EQ(DrawManager::popAltitude, sample::ROOF_Z);
    EXPECT_TRUE(RingMatchesAWholeRepaint());
    for (int i = 0; i < 4; ++i)
        Step(SOUTH);
    EXPECT_EQ(DrawManager::popAltitude, DrawManager::NOTHING_ABOVE);
    EXPECT_TRUE(RingMatchesAWholeRepaint());
}

// The light the player carries and its circle of transparency go with it: the scroll moved their
// old picture with the world, so both are repainted where the player stands after each frame.
TEST_F(Walking, ACarriedLightAndTheCircleFollowThePlayer)
{
    useCircleTrans = true;
    Enter(sample::HOUSE_X1 + 1, sample::HOUSE_Y0 - 1, 0, SOUTH);
    CDynamicObj* torch = NewDynamicObj(0x40000011, sample::item::LAMP_POST, 0);
    ASSERT_TRUE(torch->ToEquipped(pPlayerObject, 2));
    UpdateDirtyRects();
    EXPECT_TRUE(RingMatchesAWholeRepaint());
    const Leg legs[] = {{SOUTH, 9}, {EAST, 3}};
    for (const Leg& leg : legs)
        for (int i = 0; i < leg.steps; ++i) {
            Step(leg.direction);
            EXPECT_TRUE(RingMatchesAWholeRepaint());
        }
    torch->Release();
}

TEST_F(Walking, ALivingPlayerOnlyTurnsAtTheDoor)
{
    Enter(sample::DOOR_X, sample::DOOR_Y + 1, 0, EAST);
    lastSequence = -1;
    MoveManager::KB_Move_Player(NORTH + 1, 0);
    ASSERT_EQ(lastSequence, 0);
    MoveManager::Handle_Receive_Move(lastSequence);
    Tick();
    EXPECT_EQ(pPlayerObject->direction, NORTH);
    EXPECT_EQ(pPlayerObject->locY, sample::DOOR_Y + 1);
    lastSequence = -1;
    MoveManager::KB_Move_Player(NORTH + 1, 0);
    EXPECT_EQ(lastSequence, -1);
    // North-east is the wall beside the door: the step slides east along it, first as a turn.
    MoveManager::KB_Move_Player(NORTH_EAST + 1, 0);
    EXPECT_EQ(lastSequence, 1);
    ASSERT_EQ(MoveManager::MoveQueueSize, 1);
    EXPECT_EQ(MoveManager::MoveQueue[0].direction, EAST);
    EXPECT_TRUE(MoveManager::MoveQueue[0].IsTurn());
}

}  // namespace
