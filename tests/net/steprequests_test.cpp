// The player's step requests on the wire: keys walk the player over the sample world while the
// scripted server on 127.0.0.1 acknowledges each walk request, which the acknowledgement's own
// handler takes; the server receives them in order and the map centre follows the acknowledged
// steps.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/app.h"
#include "client/layerhooks.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "net/netglobals.h"
#include "platform/platform.h"
#include "net/steprequests.h"
#include "netfixture.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace sample = datagen::world;
using nettest::Bytes;
using nettest::ServerRun;

constexpr std::uint32_t LOOPBACK = 0x7F000001u;
// The walking keys: the characters the event loop gives for the east and south keys.
constexpr int EAST_KEY = -8;
constexpr int SOUTH_KEY = -6;

// Sets up enough of the client to walk: the sample data files, the managers, a player in the world
// and the hooks that carry keys to the step requests. The hooks are globals, so each test saves
// them and puts them back.
class StepRequests : public nettest::NetTest {
protected:
    void SetUp() override
    {
        nettest::NetTest::SetUp();
        savedHooks = moveHooks;
        savedAppHooks = appHooks;
        savedPlatformHooks = platformHooks;
        // Starts from empty hooks, so that only those installed here take part.
        moveHooks = MOVE_HOOKS{};
        InstallStepRequests();
        // The keys reach the step protocol as the client wires them.
        InstallLayerHooks();
        // Opened before the loading and startup calls below, and released in TearDown only after
        // the managers are done.
        files = std::make_unique<datatest::OpenDataFiles>(datatest::SharedSample().path(), datatest::Settings{});
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MoveManager::ResetAll();
        // Set apart from ResetAll, so that a resync request made in one test does not hold back
        // that of the next.
        MoveManager::m_syncRequested = 0;
        pPlayerObject = EK_NEW CPlayer(0x100, sample::body::HUMAN, 0);
        // Direction 2 is east, so the first east key is a step and not a turn.
        pPlayerObject->direction = 2;
        pPlayerObject->ToWorld(Coords(sample::START_X, sample::START_Y, sample::START_Z));
        // The map centre starts on the player's own tile; the walking test later expects both to
        // have moved by the same amount.
        MapManager::point_at(sample::START_X, sample::START_Y, sample::START_Z, 0);
        pPlayerObject->FixDrawVals();
        UpdateDirtyRects();
    }

    void TearDown() override
    {
        // The player goes before the object manager is reset and shut down.
        delete pPlayerObject;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
        MoveManager::ResetAll();
        files.reset();
        moveHooks = savedHooks;
        appHooks = savedAppHooks;
        platformHooks = savedPlatformHooks;
        theScreenX = theScreenY = 0;
        nettest::NetTest::TearDown();
    }

    // A key, then polls and ticks until the server has acknowledged the step and it is walked.
    static bool KeyAndWait(int key)
    {
        CApp::HandleChar(key);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Both must be done: a step may still be queued after its acknowledgement came, and a
        // request may still be waiting for its answer.
        while (MoveManager::MoveQueueSize > 0 || waitingForMoveResponse > 0) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The poll takes in the acknowledgement and the update then walks the queued step,
            // both in this thread. After 5 seconds without an end the wait gives up and the test
            // fails.
            CApp::pSock->SelectPoll();
            MoveManager::Update();
            UpdateDirtyRects();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<datatest::OpenDataFiles> files;
    MOVE_HOOKS savedHooks;
    APP_HOOKS savedAppHooks;
    PLATFORM_HOOKS savedPlatformHooks;
};

TEST_F(StepRequests, KeysWalkThePlayerAndTheServerReceivesTheStepsInOrder)
{
    // The server acknowledges six requests, each with the value 07, which the player's notoriety
    // must show at the end.
    ServerRun run("listen game\naccept game\nseed\ncompress on\nack-steps 6 07\nwait-close\n");
    connectedToUserserv = 1;
    CApp::pSock = EK_NEW CClientSock;
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port("game")), 1);
    // Three steps east, a turn to the south and two steps south.
    const int keys[] = {EAST_KEY, EAST_KEY, EAST_KEY, SOUTH_KEY, SOUTH_KEY, SOUTH_KEY};
    for (const int key : keys)
        ASSERT_TRUE(KeyAndWait(key)) << "no acknowledgement";
    // Closing the connection lets the server's wait-close step end; Finish before this would wait
    // for a close that has not come.
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();

    // Each request is 0x02, the direction and a running number. The turn to the south is a request
    // of its own with number 3, so six requests move the player only five tiles: three east and
    // two south.
    const std::vector<Bytes> expected = {{0x02, 2, 0}, {0x02, 2, 1}, {0x02, 2, 2},
                                         {0x02, 4, 3}, {0x02, 4, 4}, {0x02, 4, 5}};
    ASSERT_EQ(run.Server().Packets().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(run.Server().Packets()[i].bytes, expected[i]) << i;
    EXPECT_EQ(MapManager::mapx, sample::START_X + 3);
    EXPECT_EQ(MapManager::mapy, sample::START_Y + 2);
    EXPECT_EQ(pPlayerObject->locX, sample::START_X + 3);
    EXPECT_EQ(pPlayerObject->locY, sample::START_Y + 2);
    EXPECT_EQ(pPlayerObject->direction, 4);
    EXPECT_EQ(pPlayerObject->notoriety, 7);
    EXPECT_EQ(MoveManager::fNoMove, 0);
}

TEST_F(StepRequests, ANonsenseAcknowledgementSendsOneResyncRequest)
{
    // The client sends step 0, but the server twice acknowledges number 09, which was never
    // requested. It then expects a single resync request, 22 00 00.
    ServerRun run("listen game\naccept game\nseed\ncompress on\nexpect 02 020200\nsend 22 09 01\nsend 22 09 01\n"
                  "expect 22 220000\nwait-close\n");
    connectedToUserserv = 1;
    CApp::pSock = EK_NEW CClientSock;
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port("game")), 1);
    CApp::HandleChar(EAST_KEY);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits until both acknowledgements have been dispatched, as the second is the one that could
    // cause a surplus request.
    while (nettest::Dispatched().size() < 2 && std::chrono::steady_clock::now() < end) {
        CApp::pSock->SelectPoll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Pushes out the buffered resync request before the socket is deleted; the server is waiting
    // for it.
    CApp::pSock->ForceAllSend();
    // The player may not walk on while the resync is unanswered, and this scenario never answers
    // it.
    EXPECT_EQ(MoveManager::fNoMove, 1);
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    // The step and one resync request; a second resync would make it three.
    EXPECT_EQ(run.Server().Packets().size(), 2u);
}

}  // namespace
