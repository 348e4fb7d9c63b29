// The player's step protocol over the sample world, with a fake clock and a recording packet
// sink: sequences, acknowledgements, refusals, resynchronisation, the server's steps, and the
// frames of walking, running, riding and falling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "datafiles.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "net/clientsock.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "world/directions.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace sample = datagen::world;

using Bytes = std::vector<std::uint8_t>;

// Directions count clockwise from north at 0, so 1 is north-east, 5 south-west and 6 west.
constexpr int EAST = 2;
// One tick is one animation frame in these tests; a walked cell takes four of them.
constexpr int TICK_MS = 100;
constexpr std::uint32_t PLAYER_SERIAL = 0x100;

// The hooks and the clock are free functions that cannot reach a fixture, so what they share lives
// here and the fixture's constructor resets it.
std::vector<Bytes> sent;
std::uint32_t clockMs = 0;

// The direction byte also carries the run bit, 0x80.
void RecordWalk(std::uint8_t direction, std::uint8_t sequence)
{
    sent.push_back({0x02, direction, sequence});
}

void RecordResync()
{
    sent.push_back({0x22, 0x00, 0x00});
}

std::uint32_t FakeMilliseconds()
{
    return clockMs;
}

std::time_t FakeSeconds()
{
    return static_cast<std::time_t>(clockMs / 1000);
}

Bytes Walk(int direction, int sequence)
{
    return {0x02, static_cast<std::uint8_t>(direction), static_cast<std::uint8_t>(sequence)};
}

const Bytes RESYNC = {0x22, 0x00, 0x00};

class StepProtocol : public datatest::SampleWorldTest {
protected:
    // The hooks are copied before the body replaces them, so that the destructor can put them
    // back.
    StepProtocol() : savedHooks(moveHooks)
    {
        sent.clear();
        clockMs = 100000;
        SetClockSource({FakeMilliseconds, FakeSeconds});
        mainLoopTime = clockMs;
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MoveManager::ResetAll();
        MoveManager::m_syncRequested = 0;
        // The round-trip test relies on this start: its first sample of 300 ms is averaged with 0.
        CApp::averageRoundTripTicks = 0;
        moveHooks = {RecordWalk, RecordResync, nullptr};
        CApp::pSock = EK_NEW CClientSock;
        pPlayerObject = EK_NEW CPlayer(PLAYER_SERIAL, sample::body::HUMAN, 0);
        pPlayerObject->stamina = pPlayerObject->maxStamina = 50;
    }

    ~StepProtocol() override
    {
        // A test may already have deleted the socket and set the pointer to null; deleting null
        // does nothing.
        delete CApp::pSock;
        CApp::pSock = nullptr;
        delete pPlayerObject;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        MoveManager::ResetAll();
        MoveManager::m_syncRequested = 0;
        moveHooks = savedHooks;
        SetClockSource({nullptr, nullptr});
        theScreenX = theScreenY = 0;
        fScreenInvalid = num_dirty_rects = 0;
        drawOffset = drawOffsetX = drawOffsetY = 0;
    }

    // The player enters the world at a cell facing `facing`, the map centred there, and a frame is
    // drawn (without a picture) so that the view can scroll.
    void EnterAt(int x, int y, int z, int facing = EAST)
    {
        // PlayerDx, CentreDx and their like measure from this cell, so a test enters the world
        // before it checks them.
        start = Coords(x, y, z);
        pPlayerObject->direction = static_cast<std::uint8_t>(facing);
        pPlayerObject->ToWorld(start);
        MapManager::point_at(x, y, z, 0);
        pPlayerObject->FixDrawVals();
        UpdateDirtyRects();
    }

    // Move_Player takes the direction plus one, so north is passed as 1. The last argument asks
    // for a step and not merely a turn.
    static void Press(int direction, int run = 0) { MoveManager::Move_Player(direction + 1, run, 1); }

    static void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // The time moves on before the update, and the view is drawn after it, as a frame
            // would run.
            clockMs += TICK_MS;
            mainLoopTime = clockMs;
            MoveManager::Update();
            UpdateDirtyRects();
        }
    }

    // Ticks until the entry being animated is done (one entry fewer is left to animate); the
    // number of ticks it took.
    static int TicksToComplete()
    {
        // A finished step that is still unacknowledged advances MoveQueuePos, while an
        // acknowledged one leaves the queue and shrinks MoveQueueSize. The difference falls by one
        // either way.
        const int left = MoveManager::MoveQueueSize - MoveManager::MoveQueuePos;
        // The longest step expected here takes 8 ticks; the limit of 20 turns a step that never
        // ends into a failed check instead of a hang.
        for (int ticks = 1; ticks <= 20; ++ticks) {
            Tick();
            if (MoveManager::MoveQueueSize - MoveManager::MoveQueuePos < left)
                return ticks;
        }
        return -1;
    }

    // A floor at height z under the player's start, so that stepping off it is a drop of z.
    static void Ledge(int x, int y, int z) { NewStaticObj(sample::item::FLOOR)->ToWorld(Coords(x, y, z)); }

    // The player and the map centre are measured apart because they move at different times: the
    // player when a step's animation ends, the centre when the step is acknowledged.
    int PlayerDx() const { return pPlayerObject->locX - start.x; }
    int PlayerDy() const { return pPlayerObject->locY - start.y; }
    int CentreDx() const { return MapManager::mapx - start.x; }
    int CentreDy() const { return MapManager::mapy - start.y; }

    Coords start;

private:
    MOVE_HOOKS savedHooks;
};

// The table: what the player and the server do, what the server receives and where everything
// ends up.
enum class Act { Press, Ack, Refuse, ServerStep, Tick, Reposition };

// The value is a direction for Press and ServerStep, a sequence number for Ack and Refuse and a
// count for Tick. Reposition ignores it.
struct Action {
    Act act;
    int value = 0;
};

struct ProtocolCase {
    const char* name;
    std::vector<Action> actions;
    std::vector<Bytes> packets;
    int centreDx;
    int playerDx;
    int queued;
    // Counts the steps at the front of the queue that are walked but not yet acknowledged. Two
    // presses and eight ticks without an answer leave 2 queued and 2 animated.
    int animated;  // MoveQueuePos
    int frozen;
};

// Only describes a press for the table. Inside the fixture's tests the member of the same name
// hides it, and that one asks for the step.
Action Press(int n = EAST)
{
    return {Act::Press, n};
}
Action Ack(int sequence)
{
    return {Act::Ack, sequence};
}
Action Ticks(int n)
{
    return {Act::Tick, n};
}

// The queue holds four steps, and a walked cell takes four ticks, so Ticks(8) finishes two. A step
// leaves the queue once it is both acknowledged and walked: in the case of the fifth step, Ack(0)
// alone frees no place, and sequence 4 goes out after the ticks. A wrong acknowledgement empties
// the queue, sends one resync and freezes further steps. A server step on a full queue drops the
// four waiting steps, asks for the resync and then queues itself, which leaves 1.
const ProtocolCase PROTOCOL_CASES[] = {
    {"five_presses_send_four",
     {Press(), Press(), Press(), Press(), Press()},
     {Walk(EAST, 0), Walk(EAST, 1), Walk(EAST, 2), Walk(EAST, 3)},
     0, 0, 4, 0, 0},
    {"after_the_first_step_five_presses_send_sequences_1_to_4",
     {Press(), Ack(0), Ticks(4), Press(), Press(), Press(), Press(), Press()},
     {Walk(EAST, 0), Walk(EAST, 1), Walk(EAST, 2), Walk(EAST, 3), Walk(EAST, 4)},
     1, 1, 4, 0, 0},
    {"acknowledgements_move_the_centre",
     {Press(), Press(), Ack(0), Ack(1), Ticks(8)},
     {Walk(EAST, 0), Walk(EAST, 1)},
     2, 2, 0, 0, 0},
    {"unacknowledged_steps_leave_the_centre",
     {Press(), Press(), Ticks(8)},
     {Walk(EAST, 0), Walk(EAST, 1)},
     0, 2, 2, 2, 0},
    {"an_acknowledgement_of_a_finished_step_removes_it",
     {Press(), Press(), Ticks(8), Ack(0)},
     {Walk(EAST, 0), Walk(EAST, 1)},
     1, 2, 1, 1, 0},
    {"an_acknowledgement_during_the_animation_waits_for_its_end",
     {Press(), Ticks(1), Ack(0)},
     {Walk(EAST, 0)},
     1, 0, 1, 0, 0},
    {"the_animation_then_removes_the_acknowledged_step",
     {Press(), Ticks(1), Ack(0), Ticks(3)},
     {Walk(EAST, 0)},
     1, 1, 0, 0, 0},
    {"a_fifth_step_waits_for_the_first_to_be_acknowledged_and_walked",
     {Press(), Press(), Press(), Press(), Press(), Ack(0), Press(), Ticks(4), Press()},
     {Walk(EAST, 0), Walk(EAST, 1), Walk(EAST, 2), Walk(EAST, 3), Walk(EAST, 4)},
     1, 1, 4, 0, 0},
    {"a_refusal_puts_the_player_back_and_restarts_the_sequence",
     {Press(), Press(), Ticks(5), {Act::Refuse, 0}, Press()},
     {Walk(EAST, 0), Walk(EAST, 1), Walk(EAST, 0)},
     0, 0, 1, 0, 0},
    {"a_wrong_acknowledgement_asks_once_and_freezes",
     {Press(), Ack(9), Press(), Ack(9)},
     {Walk(EAST, 0), RESYNC},
     0, 0, 0, 0, 1},
    {"a_repeated_acknowledgement_moves_the_map_once",
     {Press(), Ticks(1), Ack(0), Ack(0)},
     {Walk(EAST, 0), RESYNC},
     1, 0, 0, 0, 1},
    {"an_acknowledgement_past_an_unacknowledged_finished_step_resyncs",
     {Press(), Press(), Ticks(8), Ack(1)},
     {Walk(EAST, 0), Walk(EAST, 1), RESYNC},
     1, 2, 0, 0, 1},
    {"the_repositioning_unfreezes",
     {Press(), Ack(9), {Act::Reposition}, Press()},
     {Walk(EAST, 0), RESYNC, Walk(EAST, 0)},
     0, 0, 1, 0, 0},
    {"a_server_step_moves_the_player",
     {{Act::ServerStep, EAST}, Ticks(4)},
     {},
     1, 1, 0, 0, 0},
    {"a_server_step_on_a_full_queue_resyncs_and_is_taken",
     {Press(), Press(), Press(), Press(), {Act::ServerStep, EAST}},
     {Walk(EAST, 0), Walk(EAST, 1), Walk(EAST, 2), Walk(EAST, 3), RESYNC},
     1, 0, 1, 0, 1},
};

class StepProtocolTable : public StepProtocol, public testing::WithParamInterface<ProtocolCase> {};

TEST_P(StepProtocolTable, TheServerReceivesTheStepsAndThePlayerEndsWhereItShould)
{
    const ProtocolCase& c = GetParam();
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    for (const Action& action : c.actions) {
        switch (action.act) {
        case Act::Press:
            Press(action.value);
            break;
        case Act::Ack:
            MoveManager::Handle_Receive_Move(action.value);
            break;
        case Act::Refuse:
            // The refusal carries the starting cell, so the player goes back there however far it
            // has walked.
            MoveManager::Handle_Blocked_Move(action.value, start.x, start.y, start.z);
            break;
        case Act::ServerStep:
            // The server already knows of its own step, so no walk packet is expected; the centre
            // moves at once and the player after the animation.
            DoPlayerMove(static_cast<unsigned char>(action.value));
            break;
        case Act::Tick:
            Tick(action.value);
            break;
        case Act::Reposition:
            // What the server's repositioning of the player does.
            MoveManager::fNoMove = 0;
            // With -1 for the coordinates the player and the centre stay where they are, but the
            // sequence starts over: the next press sends 0 again.
            MoveManager::Handle_Blocked_Move(-1, -1, -1, -1);
            MoveManager::m_syncRequested = 0;
            break;
        }
    }
    // The whole list is compared, so a surplus, missing or misplaced packet fails the case.
    EXPECT_EQ(sent, c.packets);
    EXPECT_EQ(CentreDx(), c.centreDx);
    // The steps in the table go east, so y must not change for the centre or the player.
    EXPECT_EQ(CentreDy(), 0);
    EXPECT_EQ(PlayerDx(), c.playerDx);
    EXPECT_EQ(PlayerDy(), 0);
    EXPECT_EQ(MoveManager::MoveQueueSize, c.queued);
    EXPECT_EQ(MoveManager::MoveQueuePos, c.animated);
    EXPECT_EQ(MoveManager::fNoMove, c.frozen);
}

// The case name becomes part of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Protocol, StepProtocolTable, testing::ValuesIn(PROTOCOL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StepProtocol, EachFrameOfAStepScrollsTheViewByItsPart)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    const int screenX = theScreenX, screenY = theScreenY;
    Press(EAST);
    MoveManager::Handle_Receive_Move(0);
    // Four frames per cell: 22 x f / 4 pixels right and down, then the player stands in the next
    // cell with no offset.
    const int expected[] = {5, 11, 16, 22};
    // The division drops the remainder: 22 x 1 / 4 is 5 and 22 x 3 / 4 is 16. The parts are totals
    // since the start, not the increase of one frame.
    for (const int part : expected) {
        Tick();
        EXPECT_EQ(theScreenX - screenX, part);
        EXPECT_EQ(theScreenY - screenY, part);
    }
    EXPECT_EQ(WorldView::StepOffsetX(), 0);
    EXPECT_EQ(MoveManager::MoveOffset, 0);
    EXPECT_EQ(pPlayerObject->locX, start.x + 1);
    // The picture moved 22 up and 22 left in the ring instead of being copied.
    const int ring = screenWidth * screenHeight;
    // A remainder in C++ can be negative; adding the ring's size and reducing again brings the
    // offset into 0 to ring - 1.
    EXPECT_EQ(drawOffset, ((22 * screenWidth + 22) % ring + ring) % ring);
}

TEST_F(StepProtocol, ADiagonalStepScrollsByAWholeCellSideways)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z, 1);
    const int screenX = theScreenX, screenY = theScreenY;
    Press(1);
    ASSERT_EQ(sent, (std::vector<Bytes>{Walk(1, 0)}));
    Tick(2);
    // A cell east is 22 right and 22 down, a cell north 22 right and 22 up. Together they make 44
    // right and none down, and half of that is reached after two of the four frames.
    EXPECT_EQ(WorldView::StepOffsetX(), 22);
    EXPECT_EQ(WorldView::StepOffsetY(), 0);
    Tick(2);
    EXPECT_EQ(theScreenX - screenX, 44);
    EXPECT_EQ(theScreenY - screenY, 0);
    EXPECT_EQ(PlayerDx(), 1);
    EXPECT_EQ(PlayerDy(), -1);
}

TEST_F(StepProtocol, SequenceNumbersRunFrom255To1)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    // The numbering wraps from 255 to 1; 0 is left to the first step after a reset.
    MoveManager::MoveNumber = 254;
    Press(EAST);
    Press(EAST);
    Press(EAST);
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST, 254), Walk(EAST, 255), Walk(EAST, 1)}));
}

TEST_F(StepProtocol, RunningSetsTheRunBitAndTakesTheRunFramesFromTheStepAfter)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    Press(EAST, 1);
    Press(EAST, 1);
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST | 0x80, 0), Walk(EAST | 0x80, 1)}));
    // The frames of a step follow the running flag of the step before.
    EXPECT_EQ(TicksToComplete(), 4);
    // The first step was asked for as a run but follows a standstill, so it takes the 4 frames of
    // a walk. Its end sets fRunning, which gives the second step 2.
    EXPECT_EQ(MoveManager::fRunning, 1);
    EXPECT_EQ(TicksToComplete(), 2);
}

TEST_F(StepProtocol, KeysRunWithCtrlAndAnAutoRepeatedKeyWaitsForTheAnimation)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    // fCtrl is a global that the fixture does not restore, so it is cleared right after the key.
    fCtrl = 1;
    MoveManager::KB_Move_Player(EAST + 1, 0);
    fCtrl = 0;
    // Bit 30 of a Windows key message says that the key was already down. Such a repeat is dropped
    // while the first step is still animated.
    MoveManager::KB_Move_Player(EAST + 1, 0x40000000u);
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST | 0x80, 0)}));
    Tick(4);
    // With the animation over, the same repeat is taken as sequence 1. The Repeat_Move_Player that
    // follows finds this new step unfinished and sends nothing.
    MoveManager::KB_Move_Player(EAST + 1, 0x40000000u);
    MoveManager::Repeat_Move_Player(EAST + 1, 0);
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST | 0x80, 0), Walk(EAST, 1)}));
}

TEST_F(StepProtocol, NothingIsAskedWhileFrozenOrWithoutAConnection)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    // Three ways into the queue are tried while frozen: a press, a repeat and the server's step.
    MoveManager::fNoMove = 1;
    Press(EAST);
    MoveManager::Repeat_Move_Player(EAST + 1, 0);
    DoPlayerMove(EAST);
    MoveManager::fNoMove = 0;
    delete CApp::pSock;
    // The null pointer is what stands for having no connection, and it keeps the destructor from
    // deleting the socket twice.
    CApp::pSock = nullptr;
    Press(EAST);
    DoPlayerMove(EAST);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(MoveManager::MoveQueueSize, 0);
}

TEST_F(StepProtocol, TheRoundTripAverageLeavesOutAMinute)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    Press(EAST);
    // Only the clock moves, not mainLoopTime, so the trip must be timed by the clock itself. The
    // average becomes (0 + 300) / 2 = 150.
    clockMs += 300;
    MoveManager::Handle_Receive_Move(0);
    EXPECT_EQ(CApp::averageRoundTripTicks, 150);
    Press(EAST);
    clockMs += 60000;
    MoveManager::Handle_Receive_Move(1);
    // Counted in, the minute would have made it (150 + 60000) / 2 = 30075. The acknowledgement
    // still moves the centre and ends the wait.
    EXPECT_EQ(CApp::averageRoundTripTicks, 150);
    EXPECT_EQ(CentreDx(), 2);
    EXPECT_EQ(waitingForMoveResponse, 0);
}

TEST_F(StepProtocol, WhileFollowingOnlyAcknowledgedStepsAreWalked)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    MoveManager::GroupMode = 1;
    Press(EAST);
    Tick(4);
    // Without GroupMode these four ticks would have walked the cell before the answer came.
    EXPECT_EQ(PlayerDx(), 0);
    MoveManager::Handle_Receive_Move(0);
    Tick(4);
    EXPECT_EQ(PlayerDx(), 1);
    MoveManager::GroupMode = 0;
}

TEST_F(StepProtocol, AStandingPlayerBecomesIdleAndAStepWakesIt)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    Tick();
    EXPECT_EQ(pPlayerObject->idle, 1);
    EXPECT_EQ(MoveManager::MoveFrame, 3);
    Press(EAST);
    Tick();
    // The first tick of the step both ends the idling and moves MoveFrame on from the 3 it had at
    // rest.
    EXPECT_EQ(pPlayerObject->idle, 0);
    EXPECT_EQ(MoveManager::MoveFrame, 4);
}

// West of the house's west wall: east is the wall.
TEST_F(StepProtocol, ABlockedDirectionIsATurnOnceAndThenRefused)
{
    EnterAt(sample::HOUSE_X0 - 1, sample::HOUSE_Y0 + 3, 0, 0);
    Press(EAST);
    Press(EAST);
    // The first press turns the player east and sends a packet; the second would walk into the
    // wall and sends none.
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST, 0)}));
    Tick();
    EXPECT_EQ(pPlayerObject->direction, EAST);
    EXPECT_EQ(PlayerDx(), 0);
    // Asking only to turn toward where the player already faces does nothing.
    MoveManager::Move_Player(EAST + 1, 0, 0);
    MoveManager::Move_Player(0 + 1, 0, 0);
    // A turn uses up a sequence number like a step, so the turn to north goes out with 1.
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(EAST, 0), Walk(0, 1)}));
}

// North of the house's north-west corner: south-west is free, but south (its left side) is the
// wall, so the step slides to the west (its right side).
TEST_F(StepProtocol, ADiagonalWithItsLeftSideBlockedSlidesToItsRight)
{
    // The player already faces west, the way the step will slide, so one press walks without a
    // turn first.
    EnterAt(sample::HOUSE_X0, sample::HOUSE_Y0 - 1, 0, 6);
    Press(5);
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(6, 0)}));
    Tick(4);
    EXPECT_EQ(PlayerDx(), -1);
    EXPECT_EQ(PlayerDy(), 0);
}

// West of the corner: north-east is free, east (its right side) is the wall: the step slides
// north, first as a turn while the player faces north-east.
TEST_F(StepProtocol, ADiagonalWithItsRightSideBlockedSlidesToItsLeftAsATurnFirst)
{
    EnterAt(sample::HOUSE_X0 - 1, sample::HOUSE_Y0, 0, 1);
    Press(1);
    Press(1);
    // The two packets differ in nothing but their sequence; the queue entries tell the turn from
    // the step.
    EXPECT_EQ(sent, (std::vector<Bytes>{Walk(0, 0), Walk(0, 1)}));
    EXPECT_TRUE(MoveManager::MoveQueue[0].IsTurn());
    EXPECT_FALSE(MoveManager::MoveQueue[1].IsTurn());
}

struct FallCase {
    const char* name;
    int drop;
    std::uint16_t body;
    int ticks;
    bool ouch;
};

// A drop of up to 10 keeps the 4 frames of a walk, 11 and 21 take 6, and 30 takes 8 and hurts. The
// ghost's fall is as long but makes no sound or bark.
const FallCase FALL_CASES[] = {
    {"drop_of_10_is_a_step", 10, sample::body::HUMAN, 4, false},
    {"drop_of_11_lengthens_the_step", 11, sample::body::HUMAN, 6, false},
    {"drop_of_21_does_not_hurt", 21, sample::body::HUMAN, 6, false},
    {"drop_of_30_hurts", 30, sample::body::HUMAN, 8, true},
    {"drop_of_30_hurts_an_odd_body", 30, sample::body::HUMAN + 1, 8, true},
    {"a_ghost_feels_no_fall", 30, 402, 8, false},
};

class Falls : public StepProtocol, public testing::WithParamInterface<FallCase> {
protected:
    Falls()
    {
        savedSoundOn = SoundManager::isSoundOn;
        savedIndex = SoundManager::world.soundIndexEntry;
        SoundManager::isSoundOn = true;
        // The same entry is returned for whatever sound is asked for, so playing does not depend
        // on the sound files. It is static because the pointer is used after the call returns.
        SoundManager::world.soundIndexEntry = [](int) -> const std::uint8_t* {
            // Offset 0, a length past the sound header: a sound with samples.
            static const std::uint8_t entry[12] = {0, 0, 0, 0, 0xE8, 0x03, 0, 0};
            return entry;
        };
        // An id of -1 marks a stream as free. One left over from another test would be counted as
        // a sound of this fall.
        for (StreamBuf& stream : SoundManager::streams)
            stream.soundId = -1;
    }
    ~Falls() override
    {
        for (StreamBuf& stream : SoundManager::streams)
            stream.soundId = -1;
        SoundManager::isSoundOn = savedSoundOn;
        SoundManager::world.soundIndexEntry = savedIndex;
    }

    // The sounds playing, but for the footsteps that every step makes.
    static std::vector<int> PlayingSounds()
    {
        constexpr int FIRST_FOOTSTEP = 297, LAST_FOOTSTEP = 300;
        std::vector<int> sounds;
        for (const StreamBuf& stream : SoundManager::streams)
            if (stream.soundId >= 0 && (stream.soundId < FIRST_FOOTSTEP || stream.soundId > LAST_FOOTSTEP))
                sounds.push_back(stream.soundId);
        return sounds;
    }

private:
    bool savedSoundOn;
    const std::uint8_t* (*savedIndex)(int);
};

TEST_P(Falls, AFallLengthensTheStepAndADeepOneHurts)
{
    const FallCase& c = GetParam();
    pPlayerObject->objectType = c.body;
    // The floor has to be there before the player enters, so that the player stands at the height
    // of the drop and the cell to the east lies at 0.
    Ledge(sample::START_X, sample::START_Y, c.drop);
    EnterAt(sample::START_X, sample::START_Y, c.drop);
    Press(EAST);
    // Fatal, because the next line reads the first entry of the queue.
    ASSERT_EQ(MoveManager::MoveQueueSize, 1);
    EXPECT_EQ(MoveManager::MoveQueue[0].targetZ, 0);
    EXPECT_EQ(TicksToComplete(), c.ticks);
    EXPECT_EQ(pPlayerObject->locZ, 0);
    // pBarks is null when nothing was said, so it is tested before the text is read.
    const bool barked = pPlayerObject->pBarks != nullptr && std::strcmp(pPlayerObject->pBarks->text, "ouch!") == 0;
    EXPECT_EQ(barked, c.ouch);
    const std::vector<int> sounds = PlayingSounds();
    if (!c.ouch) {
        EXPECT_TRUE(sounds.empty());
        return;
    }
    ASSERT_EQ(sounds.size(), 1u);
    // The sound's parity follows the body's: an even body gives an even sound id, an odd one an
    // odd id. The case with HUMAN + 1 covers the other parity.
    EXPECT_EQ(sounds[0] & 1, c.body & 1);
}

INSTANTIATE_TEST_SUITE_P(Drops, Falls, testing::ValuesIn(FALL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// While falling the drawn height stays for two frames, then goes down evenly.
TEST_F(StepProtocol, TheDrawnHeightFollowsTheFall)
{
    Ledge(sample::START_X, sample::START_Y, 30);
    EnterAt(sample::START_X, sample::START_Y, 30);
    Press(EAST);
    std::vector<int> heights;
    for (int i = 0; i < 8; ++i) {
        Tick();
        heights.push_back(pPlayerObject->drawZ);
    }
    // After two frames at 30 the remaining six share the drop evenly, 30 / 6 = 5 each, and the
    // last one reaches the ground.
    EXPECT_EQ(heights, (std::vector<int>{30, 30, 25, 20, 15, 10, 5, 0}));
    EXPECT_EQ(pPlayerObject->locZ, 0);
}

TEST_F(StepProtocol, ARiderTakesHalfTheFramesPerCell)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    CDynamicObj* mount = NewDynamicObj(0x40000010, sample::item::ORB, 0);
    // An item on the mount layer is enough to make the player a rider, even an orb.
    ASSERT_TRUE(mount->ToEquipped(pPlayerObject, CMobile::LAYER_MOUNT));
    Press(EAST);
    EXPECT_EQ(TicksToComplete(), 2);
    mount->Release();
}

// A body whose walk the animation info gives as 0 still takes a frame per cell.
TEST_F(StepProtocol, AStepTakesAtLeastOneFrame)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    // The table is global, so the entry is put back at the end. The check between is an EXPECT,
    // which lets the test reach that line even when it fails.
    const ANIM_INFO saved = AnimInfo[sample::body::HUMAN];
    AnimInfo[sample::body::HUMAN] = {0, 0};
    Press(EAST);
    EXPECT_EQ(TicksToComplete(), 1);
    AnimInfo[sample::body::HUMAN] = saved;
}

TEST_F(StepProtocol, TheRefusalRepaintsAndCentresTheView)
{
    EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    const int screenX = theScreenX, screenY = theScreenY;
    Press(EAST);
    Tick(2);
    // The refusal comes halfway through the step and names a cell one south of the start, which
    // shows that the server's position is taken and not the one the step began from.
    MoveManager::Handle_Blocked_Move(0, start.x, start.y + 1, 0);
    EXPECT_EQ(fScreenInvalid, 1);
    EXPECT_EQ(MapManager::mapy, start.y + 1);
    EXPECT_EQ(PlayerDy(), 1);
    // A cell south is 22 left and 22 down; nothing of the half-walked step east may remain in the
    // view.
    EXPECT_EQ(theScreenX - screenX, -22);
    EXPECT_EQ(theScreenY - screenY, 22);
    EXPECT_EQ(WorldView::StepOffsetX(), 0);
    EXPECT_EQ(pPlayerObject->inList, 1);
}

}  // namespace
