// Targeting: the server's three requests start it, the chosen item or a cancellation answers
// it; the answers are read at the other end of a real connection.

#include <gtest/gtest.h>

#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "net/targeting.h"
#include "sentpackets.h"
#include "support/testsupport.h"
#include "world/mapmanager.h"
#include "worldpackets.h"

using namespace nettest;
using namespace worldtest;

namespace {

// The four bytes all differ, so an id sent back with its bytes swapped or shifted could not pass
// the comparisons below.
constexpr std::uint32_t REQUEST = 0x01020304;
constexpr std::uint32_t MOBILE = 0x00001000;

struct Answer {
    std::uint8_t kind;
    std::uint32_t request;
    std::uint8_t mode;
    std::uint32_t serial;
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    std::uint16_t graphic;
};

// The expected answer is compared with the sent one as whole bytes, so a wrong value in any field
// fails the test, not just a wrong serial.
Bytes AnswerBytes(const Answer& a)
{
    return Build<PDSTRUCT_TARGET>(a.kind, a.request, a.mode, a.serial, a.x, a.y, a.z, a.graphic);
}

// A request uses the same packet layout as its answer. Only type, id and mode vary between the
// tests; serial, place and graphic stay zero.
Bytes TargetRequest(std::uint8_t type, std::uint32_t request, std::uint8_t mode)
{
    return Build<PDSTRUCT_TARGET>(type, request, mode, std::uint32_t{0}, std::int16_t{0}, std::int16_t{0},
                                  std::int16_t{0}, std::uint16_t{0});
}

bool InTheGame()
{
    return true;
}

// Targeting keeps its state in globals, so the fixture sets them to a known start before each test
// and clears them again afterwards. Otherwise a request left pending by one test, as in
// NoItemAnswersNothing, would still be pending in the next.
class Targeting : public WorldPackets {
protected:
    // The hooks are copied in the initialiser list, before the body replaces inGame; a later copy
    // would save the test's own hook.
    Targeting() : savedWindowHooks(windowHooks)
    {
        // Outside the game the cursor is always the plain pointer.
        windowHooks.inGame = InTheGame;
        MouseManager::SetMouseMode(MOUSE_NORMAL);
        isTargeting = 0;
        targetFunc = nullptr;
        targMode = 0;
        targType = 0;
        CApp::targetPgm = 0;
    }
    ~Targeting() override
    {
        windowHooks = savedWindowHooks;
        isTargeting = 0;
        targetFunc = nullptr;
        targMode = 0;
        targCtrl = nullptr;
    }

    // Answers the pending request with the item, as the world view does.
    static void Choose(CDrawItem* item)
    {
        // A fatal assertion leaves only this helper, so it prevents the call through a null
        // pointer while the calling test carries on.
        ASSERT_NE(targetFunc, nullptr);
        targetFunc(item);
    }

    WINDOW_HOOKS savedWindowHooks;
    SentPackets sent;
};

TEST_F(Targeting, ATargetRequestShowsTheTargetCursor)
{
    ASSERT_TRUE(sent.Connected());
    // Type 1 and mode 2 differ on purpose: if the handler mixed them up, the checks of targType
    // and targMode would fail.
    Dispatch(TargetRequest(1, REQUEST, 2));
    EXPECT_EQ(isTargeting, 1);
    EXPECT_EQ(CApp::targetPgm, static_cast<std::int32_t>(REQUEST));
    EXPECT_EQ(targType, 1);
    EXPECT_EQ(targMode, 2);
    EXPECT_EQ(targetFunc, &TargetCallback);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_TARGET);
    EXPECT_TRUE(sent.Take().empty());
}

TEST_F(Targeting, EachKindOfItemIsAnsweredAsTheServerExpects)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(Build<PDSTRUCT_MOVE>(MOBILE, std::uint16_t{HUMAN_BODY}, std::uint16_t(CENTRE_X + 1),
                                  std::uint16_t(CENTRE_Y), std::int8_t{0}));
    Dispatch(Build<PDSTRUCT_MOVE>(ItemSerial(1), std::uint16_t{item::CHEST}, std::uint16_t(CENTRE_X + 2),
                                  std::uint16_t(CENTRE_Y), std::int8_t{3}));
    CObj* tree = NewStaticObj(item::TREE_TRUNK);
    tree->ToWorld(Coords(CENTRE_X - 2, CENTRE_Y - 1, 5));
    // The test holds this terrain item itself and releases it at the end, after its height has
    // served in the expected answer.
    CDrawItem* land = MapManager::NewTerrainItem(CENTRE_X + 4, CENTRE_Y + 4);
    ASSERT_NE(land, nullptr);

    struct Case {
        CDrawItem* item;
        Answer answer;
    };
    // Things with a serial, the mobile and the chest, are answered as kind 0. The tree and the
    // land have none, so they give kind 1 with serial 0 and are known by their place, the land
    // with graphic 0 as well.
    const Case cases[] = {
        {Mobile(MOBILE), {0, REQUEST, 1, MOBILE, CENTRE_X + 1, CENTRE_Y, 0, HUMAN_BODY}},
        {Find(ItemSerial(1)), {0, REQUEST, 1, ItemSerial(1), CENTRE_X + 2, CENTRE_Y, 3, item::CHEST}},
        {tree, {1, REQUEST, 1, 0, CENTRE_X - 2, CENTRE_Y - 1, 5, item::TREE_TRUNK}},
        {land, {1, REQUEST, 1, 0, CENTRE_X + 4, CENTRE_Y + 4, land->locZ, 0}},
    };
    for (const Case& c : cases) {
        // The trace number tells the cases apart: 1 for the mobile, 2 for the chest, 998 for the
        // tree (1000 - 2) and 1004 for the land.
        SCOPED_TRACE(c.answer.kind * 1000 + c.answer.x - CENTRE_X);
        // Each choice ends targeting, so every case needs a request of its own.
        Dispatch(TargetRequest(0, REQUEST, 1));
        Choose(c.item);
        EXPECT_EQ(sent.Take(), std::vector<Bytes>{AnswerBytes(c.answer)});
        EXPECT_EQ(isTargeting, 0);
        EXPECT_EQ(targMode, 0);
    }
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_POINTER);
    land->Release();
}

TEST_F(Targeting, NoItemAnswersNothing)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(TargetRequest(0, REQUEST, 1));
    // A null item is no cancellation: nothing is sent and the request stays pending, so the player
    // can still choose.
    Choose(nullptr);
    EXPECT_TRUE(sent.Take().empty());
    EXPECT_EQ(isTargeting, 1);
}

TEST_F(Targeting, CancellingAnswersWithNoTarget)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(TargetRequest(0, REQUEST, 2));
    int field = 0;
    // Any non-null value will do here, since the test only checks that the cancellation resets the
    // pointer.
    targCtrl = reinterpret_cast<CInputControl*>(&field);
    CancelTarget();
    // The answer carries the request's mode; the mode is reset afterwards.
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{AnswerBytes({0, REQUEST, 2, 0, -1, -1, 0, 0})});
    EXPECT_EQ(isTargeting, 0);
    EXPECT_EQ(targMode, 0);
    EXPECT_EQ(targCtrl, nullptr);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_POINTER);
}

TEST_F(Targeting, APlacementRequestKeepsTheModeOfTheLastRequest)
{
    ASSERT_TRUE(sent.Connected());
    // This request sets mode 1, the value that must survive the placement request below.
    Dispatch(TargetRequest(0, REQUEST, 1));
    PacketStorage<PDSTRUCT_TARGET_MULTI> multi;
    InitPacket(&multi, PDSTRUCT_TARGET_MULTI::TYPE);
    AddFieldsToPacket(&multi, std::uint8_t{1}, REQUEST + 1);
    // The zeros fill the rest of the packet; the test looks only at what the type and the id
    // before them lead to.
    AddZerosToPacket(&multi, 20);
    ASSERT_TRUE(FinishPacket(&multi));
    Dispatch(Bytes(multi.data, multi.data + PacketLength(&multi)));
    EXPECT_EQ(CApp::targetPgm, static_cast<std::int32_t>(REQUEST + 1));
    EXPECT_EQ(targType, 1);
    EXPECT_EQ(targMode, 1);
    // The replaced request got no answer.
    EXPECT_TRUE(sent.Take().empty());
    // The answer joins both requests: the id comes from the placement request, the mode 1 from the
    // one before it.
    CancelTarget();
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{AnswerBytes({0, REQUEST + 1, 1, 0, -1, -1, 0, 0})});
}

TEST_F(Targeting, AnObjectListRequestStartsTargetingAndDropsItsList)
{
    const Bytes list = Build<PDSTRUCT_TARGET_OBJLIST>(std::uint8_t{1}, REQUEST, std::uint16_t{1}, std::uint16_t{2},
                                                       std::uint16_t{3}, std::uint16_t{1}, std::uint16_t{10},
                                                       std::uint16_t{11}, std::uint16_t{12}, std::uint16_t{13},
                                                       std::uint16_t{14});
    Dispatch(list);
    EXPECT_EQ(isTargeting, 1);
    EXPECT_EQ(CApp::targetPgm, static_cast<std::int32_t>(REQUEST));
    EXPECT_EQ(targetFunc, &TargetCallback);

    // Shorter than its request id: refused.
    UnTarget();
    // Targeting was ended just above, so the 0 checked below shows that the refused packet did not
    // start it again. The watch is created before the dispatch so that it sees the message.
    const ektest::LogWatch log;
    // After the type byte only two bytes follow, too few for the four-byte request id.
    Dispatch(Build<PDSTRUCT_TARGET_OBJLIST>(std::uint8_t{1}, std::uint16_t{7}));
    EXPECT_EQ(isTargeting, 0);
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(PDSTRUCT_TARGET_OBJLIST*): packet 0xB4 of"));
}

}  // namespace
