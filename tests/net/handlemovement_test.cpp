// The movement packets, built with the codec and handed to the real dispatch while the player
// walks the sample world through the step protocol: the server's placing of the player, the
// answers to step requests, its own steps and walks, following and groups; and hostile packets.

#include <gtest/gtest.h>

#include <string>

#include "gui/barkgump.h"
#include "sentpackets.h"
#include "support/testsupport.h"
#include "world/movemanager.h"
#include "world/pathmanager.h"
#include "worldpackets.h"

using namespace nettest;
using namespace worldtest;

namespace {

constexpr std::uint32_t MOBILE = 0x00001000;
constexpr int EAST = 2;
constexpr int SOUTH = 4;

constexpr std::uint16_t u16(int value)
{
    return static_cast<std::uint16_t>(value);
}
constexpr std::uint8_t u8(int value)
{
    return static_cast<std::uint8_t>(value);
}

// The defaults describe a plain human facing south. The map field is always 0, so a test of
// another map has to build its packet itself.
Bytes Placement(std::uint32_t serial, int x, int y, std::int8_t z, std::uint16_t body = HUMAN_BODY,
                std::uint8_t direction = SOUTH, std::uint16_t hue = 0, std::uint8_t flags = 0)
{
    return Build<PDSTRUCT_ZMOVE>(serial, body, u8(0), hue, flags, u16(x), u16(y), u16(0), direction, z);
}

// The newest overhead text of an object, or "".
std::string NewestText(const CObj* object)
{
    return object != nullptr && object->pBarks != nullptr ? object->pBarks->text.chars() : "";
}

class MovementPackets : public WalkingWorldPackets {
protected:
    // Asks for a step east as the keys do; it is queued and sent.
    static void StepEast() { MoveManager::Move_Player(EAST + 1, 0, 1); }

    // Holds what the client sends. Take hands the packets over and empties the store, so each
    // check sees only what was sent since the last one. Tests that step first assert the
    // connection.
    SentPackets sent;
};

TEST_F(MovementPackets, ThePlacingOfThePlayerMovesItAndStopsItsSteps)
{
    ASSERT_TRUE(sent.Connected());
    StepEast();
    StepEast();
    ASSERT_EQ(MoveManager::MoveQueueSize, 2);
    // Both flags are set by hand to show that the placing clears them along with the queue and the
    // step number.
    MoveManager::fNoMove = 1;
    MoveManager::m_syncRequested = 1;
    // The values are out of range on purpose: stray high bits in the body, stray bits in the
    // direction and a large hue.
    Dispatch(Placement(PLAYER_SERIAL, CENTRE_X - 5, CENTRE_Y + 3, 0, 0xC000 | HUMAN_BODY, 0xFE, 4000, 0x40));
    EXPECT_EQ(MoveManager::MoveQueueSize, 0);
    EXPECT_EQ(MoveManager::MoveNumber, 0);
    EXPECT_EQ(MoveManager::fNoMove, 0);
    EXPECT_EQ(MoveManager::m_syncRequested, 0);
    EXPECT_EQ(MapManager::mapx, CENTRE_X - 5);
    EXPECT_EQ(MapManager::mapy, CENTRE_Y + 3);
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X - 5);
    EXPECT_EQ(pPlayerObject->locY, CENTRE_Y + 3);
    EXPECT_EQ(pPlayerObject->objectType, HUMAN_BODY);
    // Only the top bit and the low three bits of the direction are kept: 0xFE & 0x87 = 0x86.
    EXPECT_EQ(pPlayerObject->direction, 0x86);
    // The hue passes through MakeHueValid before it is stored, while the status byte is taken as
    // sent.
    EXPECT_EQ(pPlayerObject->hue, MakeHueValid(4000));
    EXPECT_EQ(pPlayerObject->status, 0x40);
    EXPECT_NE(pPlayerObject->inList, 0);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(MovementPackets, APlacingOnAMapWithoutDataUsesMapZero)
{
    const ektest::LogWatch log;
    // Built by hand because Placement cannot name a map. The player is still moved, with map 0 in
    // place of map 3, and the log tells of the change.
    Dispatch(Build<PDSTRUCT_ZMOVE>(PLAYER_SERIAL, u16(HUMAN_BODY), u8(0), u16(0), u8(0), u16(CENTRE_X + 1),
                                   u16(CENTRE_Y), u16(3), u8(SOUTH), std::int8_t{0}));
    EXPECT_EQ(MapManager::mapArea, 0);
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X + 1);
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_ZMOVE*): map 3 does not exist; map 0 is used."));
}

TEST_F(MovementPackets, APlacingOfAnotherObjectIsReportedAndChangesNothing)
{
    // This message goes to stderr and not to the log, so it is captured there instead of with a
    // LogWatch.
    testing::internal::CaptureStderr();
    Dispatch(Placement(MOBILE, CENTRE_X - 5, CENTRE_Y, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Z change received for non-player object\n");
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(MapManager::mapx, CENTRE_X);
}

TEST_F(MovementPackets, PositionsOffTheMapAreIgnored)
{
    ASSERT_TRUE(sent.Connected());
    // One step stays queued, so that the test can see whether a refused position clears the queue.
    StepEast();
    const ektest::LogWatch log;
    Dispatch(Placement(PLAYER_SERIAL, 7000, CENTRE_Y, 0));
    // Coordinates are unsigned: the log gives this y as 65535 and not as -1.
    Dispatch(Build<PDSTRUCT_BLOCKED_MOVE>(u8(0), u16(CENTRE_X), u16(0xFFFF), u8(2), std::int8_t{0}));
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(MapManager::mapx, CENTRE_X);
    // The range check has to come before any state is reset; otherwise a bad position would
    // already have thrown away the pending step.
    EXPECT_EQ(MoveManager::MoveQueueSize, 1);
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_ZMOVE*): position 7000,1072 is off the map; ignored."));
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_BLOCKED_MOVE*): position 1072,65535 is off the map"));
}

TEST_F(MovementPackets, AnAcceptedStepIsAcknowledgedWithThePlayersNotoriety)
{
    ASSERT_TRUE(sent.Connected());
    StepEast();
    // The request carries the direction and step number 0, the number which the acknowledgement
    // below repeats. Taking it here also leaves the list empty for the last check.
    ASSERT_EQ(sent.Take(), std::vector<Bytes>{Bytes({0x02, EAST, 0})});
    Dispatch(Build<PDSTRUCT_OK_MOVE>(u8(0), std::int8_t{6}));
    EXPECT_EQ(pPlayerObject->notoriety, 6);
    // The step has moved the view one tile east, and walking is not blocked afterwards.
    EXPECT_EQ(MapManager::mapx, CENTRE_X + 1);
    EXPECT_EQ(MoveManager::fNoMove, 0);
    // An acknowledgement of nothing asks for a resynchronisation.
    Dispatch(Build<PDSTRUCT_OK_MOVE>(u8(9), std::int8_t{6}));
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Bytes({0x22, 0, 0})});
}

TEST_F(MovementPackets, ARefusedStepPutsThePlayerWhereTheServerSays)
{
    ASSERT_TRUE(sent.Connected());
    StepEast();
    StepEast();
    // The refusal names step 1, the second of the two, yet both steps are dropped and numbering
    // starts again at 0.
    Dispatch(Build<PDSTRUCT_BLOCKED_MOVE>(u8(1), u16(CENTRE_X), u16(CENTRE_Y + 1), u8(0xFF), std::int8_t{0}));
    EXPECT_EQ(MoveManager::MoveQueueSize, 0);
    EXPECT_EQ(MoveManager::MoveNumber, 0);
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X);
    EXPECT_EQ(pPlayerObject->locY, CENTRE_Y + 1);
    EXPECT_EQ(MapManager::mapy, CENTRE_Y + 1);
    // As with a placing, 0xFF & 0x87 = 0x87: the facing 7 with the top bit kept.
    EXPECT_EQ(pPlayerObject->direction, 0x87);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(MovementPackets, TheServerStepsThePlayerWithItsDirectionMasked)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(Build<PDSTRUCT_PLAYERMOVE>(u8(0xFA)));  // facing 2 with the run bit and stray bits
    ASSERT_EQ(MoveManager::MoveQueueSize, 1);
    // 0xFA ends in the bits 010, which is 2. The queue entry holds the bare facing without the run
    // bit.
    EXPECT_EQ(MoveManager::MoveQueue[0].direction, EAST);
    // The step is marked as acknowledged when it is queued, since no request went out that the
    // server could answer.
    EXPECT_EQ(MoveManager::MoveQueue[0].acknowledged, 1u);
    // The server's own step is not asked for.
    EXPECT_TRUE(sent.Take().empty());
}

TEST_F(MovementPackets, TheServerWalksThePlayerToAPlaceOnTheMap)
{
    const ektest::LogWatch log;
    // A marker value: finding it unchanged after the refused packet shows that no walk was begun.
    PathManager::tick = 2;
    Dispatch(Build<PDSTRUCT_FOLLOWMOVE>(u16(9000), u16(CENTRE_Y), u16(0)));
    EXPECT_EQ(PathManager::tick, 2);
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_FOLLOWMOVE*): position 9000,1072 is off the map"));
    Dispatch(Build<PDSTRUCT_FOLLOWMOVE>(u16(CENTRE_X + 3), u16(CENTRE_Y + 2), u16(0)));
    EXPECT_EQ(PathManager::isDoingPath, 1);
}

TEST_F(MovementPackets, FollowingShowsItsMessagesAndSetsTheGroupMode)
{
    // Brings a second object into the world beside the player, so that its overhead messages can
    // be read as well.
    Dispatch(Build<PDSTRUCT_MOVE>(MOBILE, u16(HUMAN_BODY), u16(CENTRE_X + 1), u16(CENTRE_Y), std::int8_t{0}));
    CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    struct Case {
        std::uint32_t follower, followed;
        const char* playerSays;
        const char* mobileSays;
        int groupMode;
    };
    // A follower of 0 makes the player say that it no longer follows, and an existing followed
    // mobile announces itself. The mode depends on the followed serial alone: 0 turns it off, and
    // another value turns it on, even MOBILE + 5, which names no object.
    const Case cases[] = {
        {0, MOBILE, "No longer following.", "Now following.", 1},
        {0, 0, "No longer following.", "", 0},
        {PLAYER_SERIAL, MOBILE, "", "Now following.", 1},
        {PLAYER_SERIAL, MOBILE + 5, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followed);
        // Earlier messages are erased before each case, so an empty text means that this packet
        // said nothing.
        pPlayerObject->EraseBarks();
        mobile->EraseBarks();
        Dispatch(Build<PDSTRUCT_FOLLOW>(c.follower, c.followed));
        EXPECT_EQ(NewestText(pPlayerObject), c.playerSays);
        EXPECT_EQ(NewestText(mobile), c.mobileSays);
        EXPECT_EQ(MoveManager::GroupMode, c.groupMode);
    }
}

TEST_F(MovementPackets, GroupMessagesNameOnlyObjectsThatExist)
{
    Dispatch(Build<PDSTRUCT_MOVE>(MOBILE, u16(HUMAN_BODY), u16(CENTRE_X + 1), u16(CENTRE_Y), std::int8_t{0}));
    CMobile* mobile = Mobile(MOBILE);
    ASSERT_NE(mobile, nullptr);
    struct Case {
        std::uint32_t first, second;
        const char* playerSays;
        const char* mobileSays;
    };
    // With a first serial of 0 the second value acts as a code: 0 and 1 give the player a message,
    // and 2 gives none. With the player first, the second is a serial, and only an existing mobile
    // speaks. A pair without the player stays silent.
    const Case cases[] = {
        {0, 0, "Illegal group.", ""},
        {0, 1, "Removed from group.", ""},
        {0, 2, "", ""},
        {PLAYER_SERIAL, MOBILE, "", "Now grouped."},
        {PLAYER_SERIAL, MOBILE + 5, "", ""},
        {MOBILE, MOBILE, "", ""},
    };
    for (const Case& c : cases) {
        // Names the second value in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.second);
        pPlayerObject->EraseBarks();
        mobile->EraseBarks();
        Dispatch(Build<PDSTRUCT_GROUPS>(c.first, c.second));
        EXPECT_EQ(NewestText(pPlayerObject), c.playerSays);
        EXPECT_EQ(NewestText(mobile), c.mobileSays);
    }
}

}  // namespace
