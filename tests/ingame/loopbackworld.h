#pragma once
// The client in the scripted server's sample world through its real windows: the world view over
// the sample map drawn into a 640 x 480 view, the in-game windows installed as the composition
// root installs them, the speech line, and CApp::pSock connected over 127.0.0.1 to a test server
// playing the sample world's game server. Mouse presses, moves and releases go in through the
// mouse manager, characters through CApp::HandleChar, at times the test sets.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "client/layerhooks.h"
#include "foundation/memorymanager.h"
#include "gui/inputwindow.h"
#include "guitest.h"
#include "ingame/mapgump.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/steprequests.h"
#include "net/targeting.h"
#include "netfixture.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "world/animcrap.h"
#include "world/containerobj.h"
#include "world/mapmanager.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"
#include "world/worldview.h"
#include "worldresponder.h"

namespace loopbacktest {

using Bytes = std::vector<std::uint8_t>;
using testserver::WorldResponder;
namespace sample = datagen::world;

constexpr std::uint32_t PLAYER = 0x100;
constexpr std::uint32_t LOOPBACK = 0x7F000001u;
constexpr int X = sample::START_X, Y = sample::START_Y;
constexpr int ENTER = 13;

class LoopbackWorld : public guitest::WindowTest {
protected:
    explicit LoopbackWorld(const std::string& option = "")
        : run("listen game\naccept game\nseed\ncompress on\nworld 100 " + option + "\n", 15000),
          savedAppHooks(appHooks)
    {
        InstallLayerHooks();
        windowHooks.inGame = [] { return true; };
        InstallStepRequests();
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MoveManager::ResetAll();
        TextManager::startup();
        CApp::UserID = PLAYER;
        pPlayerObject = EK_NEW CPlayer(PLAYER, sample::body::HUMAN, 0);
        pPlayerObject->direction = 4;
        pPlayerObject->ToWorld(Coords(X, Y, 0));
        MapManager::point_at(X, Y, 0, 0);
        pPlayerObject->FixDrawVals();
        theScreenX = (X - Y + MapManager::mapWidth) * 22 - WIDTH / 2;
        theScreenY = (X + Y) * 22 + 22 - HEIGHT / 2;
        DrawManager::CalcPopAltitude();
        GraphicManager::pMapGump = EK_NEW CMapGump;
        CApp::pInputWindow = EK_NEW CInputWindow();
        spamLimit = 30;
        CApp::spamAccumulator = 0;
        CApp::spamLastTickCount = guitest::testNow;
        guitest::testNow = 100000;
        connectedToUserserv = 1;
        isConnected = 1;
        CApp::pSock = EK_NEW CClientSock;
        // The server writes the world entry a packet at a time, and a poll handles what has come:
        // the wait is for the last object every entry reports (the course's map item, after the
        // mobiles and the books), not for an earlier one that a quick poll can see alone.
        connected = CApp::pSock->Connect(LOOPBACK, run.Port("game")) == 1 &&
                    PollUntil([] { return CObjectManager::GetDynamicObjById(testserver::CourseResponder::MAP) != nullptr; });
    }
    ~LoopbackWorld() override
    {
        if (CApp::pSock != nullptr)
            Disconnect();
        connectedToUserserv = 0;
        isConnected = 0;
        delete CApp::pInputWindow;
        CApp::pInputWindow = nullptr;
        PathManager::DeInit();
        MoveManager::ResetAll();
        UnTarget();
        targetFunc = nullptr;
        CObjectManager::inDrag = 0;
        CGumpManager::shutdown();
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        TextManager::shutdown();
        CApp::UserID = 0;
        theScreenX = theScreenY = 0;
        appHooks = savedAppHooks;
    }

    // Polls the connection until the condition holds; false after 5 s.
    template <typename Condition>
    static bool PollUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end || CApp::pSock == nullptr)
                return false;
            CApp::pSock->SelectPoll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Closes the connection, which ends the server's scenario; true when it was played whole.
    bool Disconnect()
    {
        CApp::pSock->ForceAllSend();
        delete CApp::pSock;
        CApp::pSock = nullptr;
        return run.Finish();
    }

    // What the server received of a type, once the connection is closed.
    std::vector<Bytes> Received(std::uint8_t type) const
    {
        std::vector<Bytes> found;
        for (const testserver::ReceivedPacket& packet : run.Server().Packets())
            if (packet.bytes[0] == type)
                found.push_back(packet.bytes);
        return found;
    }

    // A screen point where the picking finds the world item.
    static std::optional<std::pair<int, int>> PointOver(const CDrawItem* item)
    {
        for (int y = item->rect.top; y < item->rect.bottom; ++y)
            for (int x = item->rect.left; x < item->rect.right; ++x) {
                const int vx = x - theScreenX, vy = y - theScreenY;
                if (vx < 0 || vy < 0 || vx >= WIDTH || vy >= HEIGHT)
                    continue;
                if (DrawManager::GetDrawItemAtScreenLoc(vx, vy, 1) == item)
                    return std::make_pair(vx + screenLeft, vy + screenTop);
            }
        return std::nullopt;
    }

    static void Tick(std::uint32_t milliseconds)
    {
        guitest::testNow += milliseconds;
        MouseManager::Update();
    }
    static void Click(std::pair<int, int> at)
    {
        MouseManager::OnMove(at.first, at.second);
        MouseManager::OnLButtonDown(at.first, at.second);
        MouseManager::OnLButtonUp(at.first, at.second);
    }
    static void Type(const std::string& text)
    {
        for (const char c : text)
            CApp::HandleChar(static_cast<unsigned char>(c));
    }

    nettest::ServerRun run;
    bool connected = false;

private:
    APP_HOOKS savedAppHooks;
};

}  // namespace loopbacktest
