// The client in the scripted server's sample world over a real connection on 127.0.0.1: the
// server places the player and populates the world around it, the keys walk the player and the
// server acknowledges every step in order, a step into a wall the client no longer knows of is
// refused and the player put back, a look is answered with a name, the chest's use fills it, and
// the server's target request is answered with the chosen mobile.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "client/layerhooks.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/targeting.h"
#include "platform/platform.h"
#include "netfixture.h"
#include "render/dirtyrects.h"
#include "worldpackets.h"
#include "worldresponder.h"

using namespace nettest;
using testserver::WorldResponder;

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;
// The walking keys: the characters the event loop gives for the north and east keys.
constexpr int NORTH_KEY = -3;
constexpr int EAST_KEY = -8;
constexpr std::uint8_t TEXT_TYPE = 0x1C;

class WorldLoopback : public WalkingWorldPackets {
protected:
    WorldLoopback() : savedAppHooks(appHooks), savedPlatformHooks(platformHooks)
    {
        InstallLayerHooks();
        Dispatched().clear();
        PacketManager::SetDispatchObserver(&Record);
    }
    ~WorldLoopback() override
    {
        PacketManager::SetDispatchObserver(nullptr);
        delete CApp::pSock;
        CApp::pSock = nullptr;
        connectedToUserserv = 0;
        UnTarget();
        targetFunc = nullptr;
        appHooks = savedAppHooks;
        platformHooks = savedPlatformHooks;
    }

    static void Record(const PDSTRUCT* packet) { Dispatched().emplace_back(packet->data, packet->data + packet->size); }

    // Polls the connection and runs the step animation until the condition holds; false after 5 s.
    template <typename Condition>
    static bool PollUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            CApp::pSock->SelectPoll();
            MoveManager::Update();
            UpdateDirtyRects();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A walking key, then polls until the step is answered and walked.
    static bool Key(int key)
    {
        CApp::HandleChar(key);
        return PollUntil([] { return MoveManager::MoveQueueSize == 0 && waitingForMoveResponse == 0; });
    }

    static bool TextArrived(const std::string& text)
    {
        for (const Bytes& packet : Dispatched())
            if (packet[0] == TEXT_TYPE && std::string(packet.begin(), packet.end()).find(text) != std::string::npos)
                return true;
        return false;
    }

    void Connect(const ServerRun& run)
    {
        connectedToUserserv = 1;
        CApp::pSock = EK_NEW CClientSock;
        ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port("game")), 1);
        ASSERT_TRUE(PollUntil([] { return Mobile(WorldResponder::MONSTER) != nullptr && isTargeting != 0; }))
            << "the world was not populated";
    }

private:
    APP_HOOKS savedAppHooks;
    PLATFORM_HOOKS savedPlatformHooks;
};

TEST_F(WorldLoopback, TheServerPopulatesTheWorldAroundThePlayer)
{
    ServerRun run("listen game\naccept game\nseed\ncompress on\nworld 100 target\n");
    Connect(run);
    EXPECT_EQ(Find(WorldResponder::COINS)->amount, 250);
    ASSERT_NE(Container(WorldResponder::CHEST), nullptr);
    EXPECT_NE(Find(WorldResponder::HOUSE)->pMulti, nullptr);
    ASSERT_NE(Mobile(WorldResponder::HUMAN), nullptr);
    EXPECT_NE(Mobile(WorldResponder::HUMAN)->equippedItem[21], nullptr);
    EXPECT_NE(Mobile(WorldResponder::ANIMAL), nullptr);
    EXPECT_EQ(pPlayerObject->direction, 4);
    EXPECT_EQ(MapManager::mapx, CENTRE_X);
    EXPECT_EQ(MapManager::mapy, CENTRE_Y);

    // The monster walks: its queued steps come in one cell after the other.
    CMobile* monster = Mobile(WorldResponder::MONSTER);
    EXPECT_TRUE(PollUntil([monster] { return monster->numSteps > 0; }));
    EXPECT_TRUE(worldtest::WorldListsConsistent());
    delete CApp::pSock;
    CApp::pSock = nullptr;
    EXPECT_TRUE(run.Finish()) << run.Server().Failure();
}

TEST_F(WorldLoopback, StepsAreAcknowledgedInOrderAndAStepIntoAWallPutsThePlayerBack)
{
    ServerRun run("listen game\naccept game\nseed\ncompress on\nworld 100 target\n");
    Connect(run);
    // The client forgets the house, so that it walks into the wall that the server knows of.
    Find(WorldResponder::HOUSE)->Release();
    ASSERT_TRUE(Key(NORTH_KEY));  // a turn
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Key(NORTH_KEY)) << i;
    ASSERT_TRUE(Key(EAST_KEY));  // a turn
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Key(EAST_KEY)) << i;
    ASSERT_EQ(MapManager::mapx, CENTRE_X + 7);
    ASSERT_EQ(MapManager::mapy, CENTRE_Y - 6);
    ASSERT_TRUE(Key(EAST_KEY));
    EXPECT_EQ(pPlayerObject->locX, CENTRE_X + 7);
    EXPECT_EQ(pPlayerObject->locY, CENTRE_Y - 6);
    EXPECT_EQ(MapManager::mapx, CENTRE_X + 7);
    EXPECT_EQ(MoveManager::MoveNumber, 0);
    // Walking goes on from there.
    ASSERT_TRUE(Key(NORTH_KEY));
    ASSERT_TRUE(Key(NORTH_KEY));
    EXPECT_EQ(MapManager::mapy, CENTRE_Y - 7);
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();

    // Every request reached the server in order: 16 steps with the sequence counting up, the
    // refused one's successor starting again at 0.
    std::vector<Bytes> walks;
    for (const testserver::ReceivedPacket& packet : run.Server().Packets())
        if (packet.bytes[0] == 0x02)
            walks.push_back(packet.bytes);
    ASSERT_EQ(walks.size(), 18u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(walks[i][2], i) << i;
    EXPECT_EQ(walks[15][1] & 7, 2);
    EXPECT_EQ(walks[16][2], 0);
    EXPECT_EQ(walks[17][2], 1);
}

TEST_F(WorldLoopback, LooksUsesAndTheTargetAreAnswered)
{
    ServerRun run("listen game\naccept game\nseed\ncompress on\nworld 100 target\n");
    Connect(run);
    PacketStorage<PDSTRUCT_REQ_LOOK> look;
    PacketManager::MakePacket(&look, WorldResponder::HUMAN);
    CApp::pSock->SendPacket(&look);
    EXPECT_TRUE(PollUntil([] { return TextArrived("Tamsin"); }));

    CObjectManager::UseObject(Find(WorldResponder::CHEST));
    EXPECT_TRUE(PollUntil([] { return ContentsCount(Container(WorldResponder::CHEST)) == 4; }));

    ASSERT_EQ(targetFunc, &TargetCallback);
    targetFunc(Mobile(WorldResponder::ANIMAL));
    EXPECT_EQ(isTargeting, 0);
    CApp::pSock->ForceAllSend();
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();

    const std::vector<testserver::ReceivedPacket>& received = run.Server().Packets();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, Bytes({0x09, 0x00, 0x00, 0x02, 0x01}));
    EXPECT_EQ(received[1].bytes, Bytes({0x06, 0x40, 0x00, 0x01, 0x02}));
    ASSERT_EQ(received[2].bytes.size(), 19u);
    EXPECT_EQ(received[2].bytes[0], 0x6C);
    EXPECT_EQ(received[2].bytes[1], 0);  // an object
    EXPECT_EQ(Bytes(received[2].bytes.begin() + 2, received[2].bytes.begin() + 6), Bytes({0, 0, 0x07, 0x77}));
    EXPECT_EQ(Bytes(received[2].bytes.begin() + 7, received[2].bytes.begin() + 11), Bytes({0, 0, 0x02, 0x02}));
}

}  // namespace
