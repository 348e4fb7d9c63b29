// The scripted server's sample world: what it sends on world entry, handed to the client's real
// dispatch over the sample world; how it answers walking (judged from the sample world's own data),
// looks, name requests, uses and resynchronisation; the monster's loop; and the scenario's world step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "datagen/sampleworld.h"
#include "net/targeting.h"
#include "scenario.h"
#include "world/corpse.h"
#include "worldpackets.h"
#include "worldresponder.h"

using namespace nettest;
using testserver::WirePacket;
using testserver::WorldResponder;

namespace {

namespace world = datagen::world;

// Speaks to a WorldResponder in raw client bytes and checks the bytes it answers with, then hands
// such answers to the client's dispatch and checks the objects that come of them. The plain tests
// build their own server and need no client world. WorldEntry dispatches the entry packets first,
// and ItemMoves adds a second server that remembers a picked-up item until its drop. That order
// matters, because the later answers refer to objects which the entry packets created. Numbers
// wider than a byte stand high byte first in the packets.
constexpr std::uint32_t PLAYER = worldtest::PLAYER_SERIAL;

// The low bits of the direction are the facing and 0x80 marks running, so 0x84 is a running step
// south and 4 a walking one.
WirePacket WalkRequest(std::uint8_t direction, std::uint8_t sequence)
{
    return {0x02, direction, sequence};
}

// A resynchronisation request from the client starts with the same 0x22, so the type alone doesn't
// tell the two apart; the direction of travel does.
WirePacket Acknowledgement(std::uint8_t sequence)
{
    return {0x22, sequence, 0x01};
}

// Walks `steps` requests in one direction, each answered by an acknowledgement.
void WalkAcknowledged(WorldResponder& server, std::uint8_t direction, int steps, std::uint8_t& sequence)
{
    for (int i = 0; i < steps; ++i) {
        // Raised before the request goes out, so a count that starts at 0 sends 1 first. It is the
        // caller's variable, which lets several walks in a row share one unbroken sequence.
        ++sequence;
        // A failed assertion here leaves this helper but not the test that called it, so the
        // position checks after the call still run.
        ASSERT_EQ(server.Answer(WalkRequest(direction, sequence)), std::vector<WirePacket>{Acknowledgement(sequence)})
            << "step " << i;
    }
}

// Reads up to the first zero byte or the end of the packet, whichever comes first. A text without
// its terminator therefore can't run past the packet, and an offset beyond the end gives an empty
// string.
std::string TextOf(const WirePacket& packet, std::size_t offset)
{
    std::string text;
    for (std::size_t i = offset; i < packet.size() && packet[i] != 0; ++i)
        text += static_cast<char>(packet[i]);
    return text;
}

// The server judges cells from the sample world's data, so the expectations are written with that
// world's own constants and follow it if the layout is moved.
TEST(WorldResponder, TheWallsTreesAndWaterOfTheSampleWorldBlock)
{
    const WorldResponder server(PLAYER, false);
    struct Cell {
        int x, y;
        bool blocked;
    };
    // Blocked cells are paired with free ones close by: the house's walls and closed doorway
    // against the floor inside, the pond's middle against the sand 8 cells east of it. A server
    // that blocked too large an area would fail on the free ones.
    const Cell cells[] = {
        {world::START_X, world::START_Y, false},
        {world::ROAD_X, world::REGION_Y + 10, false},
        {world::HOUSE_X0, world::HOUSE_Y0, true},
        {world::HOUSE_X0 + 3, world::HOUSE_Y0, true},
        {world::HOUSE_X0, world::HOUSE_Y0 + 4, true},
        {world::HOUSE_X1, world::HOUSE_Y0 + 2, true},
        {world::DOOR_X, world::DOOR_Y, true},
        {world::HOUSE_X0 + 2, world::HOUSE_Y0 + 2, false},  // the floor inside
        {world::TREES[0].x, world::TREES[0].y, true},
        {world::LAMP_X, world::LAMP_Y, true},
        {world::POND_X, world::POND_Y, true},
        {world::POND_X + 8, world::POND_Y, false},  // the sand ring
        {world::CAMPFIRE_X, world::CAMPFIRE_Y, false},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(server.IsBlocked(cell.x, cell.y), cell.blocked) << cell.x << "," << cell.y;
}

// A request for a new facing uses up a sequence number and changes the facing, but leaves the
// position alone. A request for the present facing moves one cell.
TEST(WorldResponder, StepsAreAcknowledgedInOrderAndTurnsDoNotMove)
{
    WorldResponder server(PLAYER, false);
    std::uint8_t sequence = 0;
    // The player starts facing south, which is why the first 0x84 request below is already a step
    // and three requests give three cells.
    EXPECT_EQ(server.PlayerFacing(), 4);
    WalkAcknowledged(server, 0x84, 3, sequence);  // south, running
    EXPECT_EQ(server.PlayerX(), world::START_X);
    EXPECT_EQ(server.PlayerY(), world::START_Y + 3);
    WalkAcknowledged(server, 2, 1, sequence);  // a turn east
    EXPECT_EQ(server.PlayerY(), world::START_Y + 3);
    EXPECT_EQ(server.PlayerFacing(), 2);
    // Facing east since the turn, both requests are steps, so x grows by 2 and the three cells
    // walked south are kept.
    WalkAcknowledged(server, 2, 2, sequence);
    EXPECT_EQ(server.PlayerX(), world::START_X + 2);
}

// Walks to the cell west of the wall, is refused there, and checks that the server ignores
// everything until the count restarts at 0.
TEST(WorldResponder, AStepIntoTheHouseWallIsRefusedAndTheSequenceStartsAgain)
{
    WorldResponder server(PLAYER, false);
    std::uint8_t sequence = 0;
    WalkAcknowledged(server, 0, 1, sequence);  // turn north
    // The turn before it has used number 1, so these six steps carry 2 to 7. The turn east is 8
    // and its seven steps are 9 to 15, which makes 16 the next number due.
    WalkAcknowledged(server, 0, 6, sequence);
    WalkAcknowledged(server, 2, 1, sequence);  // turn east
    WalkAcknowledged(server, 2, 7, sequence);
    ASSERT_EQ(server.PlayerX(), world::START_X + 7);
    ASSERT_EQ(server.PlayerY(), world::START_Y - 6);
    // The next cell east holds the south wall of the server's house.
    ASSERT_TRUE(server.IsBlocked(world::START_X + 8, world::START_Y - 6));
    // The refusal repeats the refused number 16, then gives the position the server still holds, x
    // before y, and the facing 2. The client can put the player back from it without asking again.
    const WirePacket refusal = {0x21, 16, (world::START_X + 7) >> 8, (world::START_X + 7) & 0xFF,
                                 (world::START_Y - 6) >> 8, (world::START_Y - 6) & 0xFF, 2, 0};
    EXPECT_EQ(server.Answer(WalkRequest(2, 16)), std::vector<WirePacket>{refusal});
    // Requests the client sent before it heard of the refusal are dropped.
    EXPECT_TRUE(server.Answer(WalkRequest(2, 17)).empty());
    // Number 0 is what the server waits for after a refusal. Direction 4 differs from the facing
    // 2, so this is a turn and x stays at START_X + 7.
    EXPECT_EQ(server.Answer(WalkRequest(4, 0)), std::vector<WirePacket>{Acknowledgement(0)});
    EXPECT_EQ(server.PlayerX(), world::START_X + 7);
    EXPECT_EQ(server.PlayerFacing(), 4);
}

// The answer is a 19-byte placement: serial in bytes 1 to 4, x in 11 and 12, y in 13 and 14,
// facing in 17.
TEST(WorldResponder, AResynchronisationPlacesThePlayerWhereTheServerHasIt)
{
    WorldResponder server(PLAYER, false);
    std::uint8_t sequence = 0;
    WalkAcknowledged(server, 4, 2, sequence);
    // Three bytes starting with 0x22 are the client's request to be placed again; the walk before
    // it leaves the player two cells south of the start.
    const std::vector<WirePacket> answer = server.Answer({0x22, 0, 0});
    ASSERT_EQ(answer.size(), 1u);
    const WirePacket& placement = answer[0];
    ASSERT_EQ(placement.size(), 19u);
    EXPECT_EQ(placement[0], 0x20);
    EXPECT_EQ((placement[1] << 24) | (placement[2] << 16) | (placement[3] << 8) | placement[4], PLAYER);
    EXPECT_EQ((placement[11] << 8) | placement[12], world::START_X);
    EXPECT_EQ((placement[13] << 8) | placement[14], world::START_Y + 2);
    EXPECT_EQ(placement[17], 4);
    // The walk ended at 2, so 3 would have been next on the old count. It is dropped because a
    // resynchronisation, like a refusal, makes the server expect 0.
    EXPECT_TRUE(server.Answer(WalkRequest(4, 3)).empty());
}

TEST(WorldResponder, ALookIsAnsweredWithTheObjectsName)
{
    WorldResponder server(PLAYER, false);
    // The four bytes after the type are the serial 0x40000102, which is the chest's.
    const std::vector<WirePacket> answer = server.Answer({0x09, 0x40, 0x00, 0x01, 0x02});
    ASSERT_EQ(answer.size(), 1u);
    const WirePacket& text = answer[0];
    EXPECT_EQ(text[0], 0x1C);
    EXPECT_EQ((text[1] << 8) | text[2], static_cast<int>(text.size()));
    EXPECT_EQ((text[3] << 24) | (text[4] << 16) | (text[5] << 8) | text[6], WorldResponder::CHEST);
    // The speech header takes 14 bytes and the speaker's name a field of 30, so the spoken text
    // begins at 14 + 30 = 44. For a look both places hold the object's name.
    EXPECT_EQ(TextOf(text, 14), "a wooden chest");
    EXPECT_EQ(TextOf(text, 44), "a wooden chest");
    // A serial the server doesn't know, here 0x40000999, gets no answer at all instead of an empty
    // text.
    EXPECT_TRUE(server.Answer({0x09, 0x40, 0x00, 0x09, 0x99}).empty());
}

TEST(WorldResponder, ANameRequestForAMobileIsAnsweredWithItsName)
{
    WorldResponder server(PLAYER, false);
    // The request is 7 bytes long by its own length field and asks for serial 0x201, the human's.
    const std::vector<WirePacket> answer = server.Answer({0x98, 0x00, 0x07, 0x00, 0x00, 0x02, 0x01});
    ASSERT_EQ(answer.size(), 1u);
    const WirePacket& name = answer[0];
    EXPECT_EQ(name[0], 0x98);
    EXPECT_EQ((name[1] << 8) | name[2], static_cast<int>(name.size()));
    EXPECT_EQ((name[3] << 24) | (name[4] << 16) | (name[5] << 8) | name[6], WorldResponder::HUMAN);
    EXPECT_EQ(TextOf(name, 7), "Tamsin");
    // The name's terminator is part of the packet and is counted in its length.
    EXPECT_EQ(name.back(), 0);
    // Items have no names to ask for; a short request asks for nothing.
    EXPECT_TRUE(server.Answer({0x98, 0x00, 0x07, 0x40, 0x00, 0x01, 0x02}).empty());
    // With a length of 5 just two of the serial's four bytes are there, so the server has to check
    // the length before it reads the serial.
    EXPECT_TRUE(server.Answer({0x98, 0x00, 0x05, 0x00, 0x00}).empty());
}

TEST(WorldResponder, SpeechIsEchoedFromThePlayerInItsOwnForm)
{
    // A literal serial is used so that the echo can be written out as bytes: 0x100 becomes 00 00
    // 01 00.
    WorldResponder server(0x100, false);
    // The length 0x0B counts the whole packet: 8 bytes before the text and 3 for "hi" with its
    // zero. The five bytes from 0x02 to 0x03 return unchanged in the echo.
    const WirePacket said = {0x03, 0x00, 0x0B, 0x02, 0x00, 0x35, 0x00, 0x03, 'h', 'i', 0};
    WirePacket echo = {0x1C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x90, 0x02, 0x00, 0x35, 0x00, 0x03};
    const std::string name = "Wanderer";
    // The name field has a fixed width: the 8 letters of "Wanderer" are followed by 22 zeros, so
    // the text starts at the same offset for every name.
    for (std::size_t i = 0; i < 30; ++i)
        echo.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    echo.insert(echo.end(), {'h', 'i', 0});
    // 14 + 30 + 3 gives 47, which fits the low length byte, so the high one can stay 0.
    echo[2] = static_cast<std::uint8_t>(echo.size());
    EXPECT_EQ(server.Answer(said), std::vector<WirePacket>{echo});

    const WirePacket saidUnicode = {0xAD, 0x00, 0x12, 0x00, 0x03, 0xB2, 0x00, 0x03, 'E', 'N', 'U', 0, 0x00, 'o', 0x00,
                                    'k', 0x00, 0x00};
    const std::vector<WirePacket> answer = server.Answer(saidUnicode);
    ASSERT_EQ(answer.size(), 1u);
    const WirePacket& unicode = answer[0];
    // The Unicode form has a 4-byte language between the header and the name, so its text starts
    // at 14 + 4 + 30 = 48. "ok" and its terminator take two bytes each, 6 in all.
    ASSERT_EQ(unicode.size(), 48u + 6u);
    EXPECT_EQ(unicode[0], 0xAE);
    EXPECT_EQ(WirePacket(unicode.begin() + 14, unicode.begin() + 18), (WirePacket{'E', 'N', 'U', 0}));
    EXPECT_EQ(WirePacket(unicode.begin() + 48, unicode.end()), (WirePacket{0, 'o', 0, 'k', 0, 0}));
}

TEST(WorldResponder, TheDeathOptionKillsThePlayerAndAResurrectionEndsTheDeathScreen)
{
    // The third argument is the death option. It adds a 0x2C packet with 0 as the last one of the
    // world entry, so the client meets it after its world is in place.
    WorldResponder server(0x100, false, true);
    EXPECT_EQ(server.Enter().back(), (WirePacket{0x2C, 0x00}));
    // The inner parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(server.Answer({0x2C, 0x01}), std::vector<WirePacket>{(WirePacket{0x2C, 0x01})});
    EXPECT_TRUE(server.Answer({0x2C, 0x02}).empty()) << "a ghost is not answered";
}

TEST(WorldResponder, TheMonsterWalksItsLoopOneCellAtATime)
{
    WorldResponder server(PLAYER, false);
    // The position follows the type, the serial and the body, 1 + 4 + 2 bytes, so x is at 7 and y
    // at 9.
    auto cellOf = [](const WirePacket& update) {
        return std::make_pair((update[7] << 8) | update[8], (update[9] << 8) | update[10]);
    };
    std::pair<int, int> first{0, 0}, last{0, 0};
    for (int step = 0; step < 12; ++step) {
        const WirePacket update = server.MonsterStep();
        ASSERT_EQ(update.size(), 17u);
        ASSERT_EQ(update[0], 0x77);
        const std::pair<int, int> cell = cellOf(update);
        // The first cell has no predecessor to be measured from. From then on the sum of both
        // distances must be 1, which rules out a diagonal step (2) as well as standing still (0).
        if (step == 0)
            first = cell;
        else
            EXPECT_EQ(std::abs(cell.first - last.first) + std::abs(cell.second - last.second), 1) << step;
        EXPECT_FALSE(server.IsBlocked(cell.first, cell.second));
        last = cell;
    }
    // The twelfth step closes the loop: the thirteenth is the first again.
    EXPECT_EQ(cellOf(server.MonsterStep()), first);
}

// The serial is read as hexadecimal, so "100" means 0x100, and the option word ends up in the
// step's name, which stays empty when there is none.
TEST(WorldResponder, TheWorldStepTakesASerialAndTheTargetOption)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("world 100\nworld 1a2 target\n", scenario, error)) << error;
    ASSERT_EQ(scenario.steps.size(), 2u);
    EXPECT_EQ(scenario.steps[0].kind, testserver::StepKind::World);
    EXPECT_EQ(scenario.steps[0].value, 0x100u);
    EXPECT_EQ(scenario.steps[0].name, "");
    EXPECT_EQ(scenario.steps[1].value, 0x1A2u);
    EXPECT_EQ(scenario.steps[1].name, "target");
    // In order: a missing serial, a word that isn't the option, and a serial that isn't
    // hexadecimal.
    for (const char* bad : {"world\n", "world 100 now\n", "world xyz\n"}) {
        testserver::Scenario refused;
        EXPECT_FALSE(testserver::ParseScenario(bad, refused, error)) << bad;
    }
}

// What the server sends on world entry, handled by the client.
class WorldEntry : public WorldPackets {
protected:
    ~WorldEntry() override
    {
        // Entry with a target request leaves the cursor in targeting mode, and that state is
        // global. It is cleared here so that the next test begins without a target.
        UnTarget();
        targetFunc = nullptr;
    }
    void Enter(bool target)
    {
        // The responder lives just for the entry. A test that goes on asks another one built with
        // the same arguments, which knows the same objects without its own Enter being called.
        for (const WirePacket& packet : WorldResponder(PLAYER, target).Enter())
            Dispatch(packet);
    }
};

TEST_F(WorldEntry, TheWorldAroundThePlayerIsPopulated)
{
    Enter(false);
    const CDynamicObj* coins = Find(WorldResponder::COINS);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->objectType, world::item::GOLD_COIN);
    EXPECT_EQ(coins->amount, 250);
    ASSERT_NE(Container(WorldResponder::CHEST), nullptr);
    const CDynamicObj* house = Find(WorldResponder::HOUSE);
    ASSERT_NE(house, nullptr);
    // A house must be recognised as a multi when it arrives; an ordinary item with the same
    // position would leave this null.
    EXPECT_NE(house->pMulti, nullptr);
    const CMobile* human = Mobile(WorldResponder::HUMAN);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->objectType, world::body::HUMAN);
    // Layer 21 has to hold a container, as the human's other items could be worn there without one
    // being noticed by the loop below.
    ASSERT_NE(human->equippedItem[21], nullptr);
    EXPECT_TRUE(human->equippedItem[21]->IsContainer());
    struct Worn {
        int layer;
        std::uint16_t graphic;
    };
    for (const Worn worn : {Worn{5, world::item::SHIRT}, Worn{6, world::item::HAT}, Worn{1, world::item::SWORD},
                            Worn{2, world::item::SHIELD}}) {
        ASSERT_NE(human->equippedItem[worn.layer], nullptr) << worn.layer;
        EXPECT_EQ(human->equippedItem[worn.layer]->objectType, worn.graphic);
    }
    EXPECT_EQ(human->equippedItem[5]->hue, 0x21);
    ASSERT_NE(Mobile(WorldResponder::ANIMAL), nullptr);
    EXPECT_EQ(Mobile(WorldResponder::ANIMAL)->objectType, world::body::ANIMAL);
    ASSERT_NE(Mobile(WorldResponder::MONSTER), nullptr);
    EXPECT_EQ(Mobile(WorldResponder::MONSTER)->objectType, world::body::MONSTER);
    EXPECT_EQ(isTargeting, 0);
    EXPECT_TRUE(worldtest::WorldListsConsistent());
}

TEST_F(WorldEntry, TheChestIsFilledWhenUsedAndATargetRequestCanFollow)
{
    Enter(true);
    EXPECT_EQ(isTargeting, 1);
    EXPECT_EQ(CApp::targetPgm, static_cast<std::int32_t>(WorldResponder::TARGET_REQUEST));
    WorldResponder server(PLAYER, true);
    for (const WirePacket& packet : server.Answer({0x06, 0x40, 0x00, 0x01, 0x02}))
        Dispatch(packet);
    // The chest arrives closed, and its four items come with the answer to the use request.
    EXPECT_EQ(ContentsCount(Container(WorldResponder::CHEST)), 4);
    const CDynamicObj* coins = Find(WorldResponder::CHEST_COINS);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->amount, 250);
    EXPECT_EQ(coins->containedBy, Container(WorldResponder::CHEST));
    EXPECT_TRUE(worldtest::WorldListsConsistent());
}

// An amount of 0 asks for the whole pile: picking up the 250 coins with 0 and dropping them again
// still gives 250.
WirePacket PickUp(std::uint32_t serial, std::uint16_t amount)
{
    return {0x07,
            static_cast<std::uint8_t>(serial >> 24),
            static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8),
            static_cast<std::uint8_t>(serial),
            static_cast<std::uint8_t>(amount >> 8),
            static_cast<std::uint8_t>(amount)};
}

// Builds 14 bytes: type, serial, x, y, z and container. The height is one signed byte, so -5 would
// travel as 0xFB.
WirePacket DropAt(std::uint32_t serial, std::uint16_t x, std::uint16_t y, std::int8_t z, std::uint32_t container)
{
    WirePacket drop = {0x08};
    for (int shift = 24; shift >= 0; shift -= 8)
        drop.push_back(static_cast<std::uint8_t>(serial >> shift));
    drop.insert(drop.end(), {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
                             static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                             static_cast<std::uint8_t>(z)});
    for (int shift = 24; shift >= 0; shift -= 8)
        drop.push_back(static_cast<std::uint8_t>(container >> shift));
    return drop;
}

// Stands in the container field of a drop that goes to the ground; another value there names the
// container to drop into.
constexpr std::uint32_t ON_THE_GROUND = 0xFFFFFFFF;
constexpr std::uint32_t HUMANS_BACKPACK = 0x40000205;

// What the client sees of the server's answers to its pick-ups and drops: a dropped item lies where
// it was dropped, a pile taken in part leaves the rest behind, and what cannot be moved, or a drop
// where the server takes nothing, is refused with the item back in its place.
class ItemMoves : public WorldEntry {
protected:
    ItemMoves() { Enter(false); }
    void Send(const std::vector<WirePacket>& answers)
    {
        for (const WirePacket& packet : answers)
            Dispatch(packet);
    }
    // Returns the answers without dispatching them, so a test has to pass them to Send before the
    // client knows the chest's contents.
    std::vector<WirePacket> OpenTheChest()
    {
        return server.Answer({0x06, 0x40, 0x00, 0x01, 0x02});
    }

    // One server for the whole test, because a drop is judged by what an earlier pick-up put in
    // the hand.
    WorldResponder server{PLAYER, false};
};

TEST_F(ItemMoves, CoinsDroppedOnTheGroundLieThereAndTheDropIsConfirmed)
{
    // An accepted pick-up of a whole pile has no answer; the server speaks up when it refuses or
    // when a rest is left behind.
    EXPECT_TRUE(server.Answer(PickUp(WorldResponder::COINS, 0)).empty());
    // The first answer places the coins again and the second, a lone 0x29, confirms the drop.
    const std::vector<WirePacket> answers =
        server.Answer(DropAt(WorldResponder::COINS, world::START_X - 1, world::START_Y + 2, 0, ON_THE_GROUND));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][0], 0x1A);
    EXPECT_EQ(answers[1], (WirePacket{0x29}));
    Send(answers);
    const CDynamicObj* coins = Find(WorldResponder::COINS);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->locX, world::START_X - 1);
    EXPECT_EQ(coins->locY, world::START_Y + 2);
    EXPECT_EQ(coins->amount, 250);
    EXPECT_EQ(coins->containedBy, nullptr);
}

TEST_F(ItemMoves, APileTakenInPartLeavesTheRestAndGoesWhereItIsDroppedInTheChest)
{
    Send(OpenTheChest());
    // Taking 100 of 250 leaves 150. The part in the hand keeps the old serial, and the rest is
    // announced as an item in a container under a new one.
    const std::vector<WirePacket> rest = server.Answer(PickUp(WorldResponder::CHEST_COINS, 100));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0][0], 0x25);
    Send(rest);
    // The first byte is widened to unsigned before it moves up 24 bits, so a serial with its top
    // bit set would not pass through a signed value.
    const std::uint32_t restSerial = static_cast<std::uint32_t>(rest[0][1]) << 24 | rest[0][2] << 16 |
                                     rest[0][3] << 8 | rest[0][4];
    ASSERT_NE(Find(restSerial), nullptr);
    EXPECT_EQ(Find(restSerial)->amount, 150);
    Send(server.Answer(DropAt(WorldResponder::CHEST_COINS, 70, 70, 0, WorldResponder::CHEST)));
    const CDynamicObj* dropped = Find(WorldResponder::CHEST_COINS);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->amount, 100);
    EXPECT_EQ(dropped->locX, 70);
    EXPECT_EQ(dropped->containedBy, Container(WorldResponder::CHEST));
    // Opened again, the chest lists both piles where they lie now.
    Send(OpenTheChest());
    // The four items from the first opening and the new rest make 5. A second listing updates the
    // items already known instead of adding them again.
    EXPECT_EQ(ContentsCount(Container(WorldResponder::CHEST)), 5);
    EXPECT_EQ(Find(restSerial)->amount, 150);
    EXPECT_TRUE(worldtest::WorldListsConsistent());
}

TEST_F(ItemMoves, WhatCannotBeMovedAndASecondPickUpAreRefused)
{
    // Reason 0 is given for things that can't be lifted, the chest and a mobile alike.
    EXPECT_EQ(server.Answer(PickUp(WorldResponder::CHEST, 0)), std::vector<WirePacket>{WirePacket({0x27, 0x00})});
    EXPECT_EQ(server.Answer(PickUp(WorldResponder::HUMAN, 0)), std::vector<WirePacket>{WirePacket({0x27, 0x00})});
    EXPECT_TRUE(server.Answer(PickUp(WorldResponder::COINS, 0)).empty());
    // The coins from the line before are still in the hand, so this request fails for that and
    // carries reason 4 instead of 0.
    EXPECT_EQ(server.Answer(PickUp(0x40000301, 0)), std::vector<WirePacket>{WirePacket({0x27, 0x04})});
}

TEST_F(ItemMoves, TheRobeComesOffThePlayerWithoutARefusal)
{
    EXPECT_TRUE(server.Answer(PickUp(testserver::CharacterResponder::ROBE, 0)).empty());
}

TEST_F(ItemMoves, ADropWhereTheServerTakesNothingPutsTheItemBack)
{
    EXPECT_TRUE(server.Answer(PickUp(WorldResponder::COINS, 0)).empty());
    // The drop names a container that the server takes nothing into, so it answers with the item's
    // old place and then a 0x28 packet.
    const std::vector<WirePacket> answers = server.Answer(DropAt(WorldResponder::COINS, 10, 10, 0, HUMANS_BACKPACK));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], (WirePacket{0x28, 0, 0, 0, 0}));
    Send(answers);
    const CDynamicObj* coins = Find(WorldResponder::COINS);
    ASSERT_NE(coins, nullptr);
    // The coins are back where the world entry had put them, two cells east and one south of the
    // start.
    EXPECT_EQ(coins->locX, world::START_X + 2);
    EXPECT_EQ(coins->locY, world::START_Y + 1);
    EXPECT_EQ(coins->containedBy, nullptr);
}

TEST_F(ItemMoves, TheChestsItemsAreNamedWhenLookedAt)
{
    // The u suffix makes the literal serials the same type as CHEST_COINS; the list's element type
    // can be deduced only if its pairs agree.
    for (const auto& [serial, name] : {std::pair{0x40000303u, "arrows"}, std::pair{0x40000302u, "loaves of bread"},
                                       std::pair{WorldResponder::CHEST_COINS, "gold coins"}}) {
        const std::vector<WirePacket> answer = server.Answer(
            {0x09, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
             static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)});
        ASSERT_EQ(answer.size(), 1u) << name;
        EXPECT_EQ(TextOf(answer[0], 44), name);
    }
}

}  // namespace
