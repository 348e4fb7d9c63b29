#pragma once
// The login road tests' fixture: the front-end fixture with the world's managers, the player object
// and the world view, the main menu on the screen, and the steps of the road a player takes
// through the real windows against the scripted server (Play, the account, the first game server,
// the first character), with the checks of a player in the world with the front end gone.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/loginservers.h"
#include "datagen/sampleworld.h"
#include "frontend/acctlogingump.h"
#include "frontend/logingump.h"
#include "frontend/mainmenugump.h"
#include "frontendtest.h"
#include "gui/barkgump.h"
#include "gui/inputcontrol.h"
#include "gui/scrollchoicegump.h"
#include "gui/waitinggump.h"
#include "ingame/mapgump.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/netglobals.h"
#include "netfixture.h"
#include "platform/platform.h"
#include "render/drawmanager.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/renderhooks.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace roadtest {

using fetest::FrontEndTest;
using nettest::Bytes;
using nettest::ServerRun;
namespace world = datagen::world;

constexpr int KEY_TAB = 9, KEY_ENTER = 13, KEY_BACKSPACE = 8;
constexpr std::uint32_t RELAY_KEY = 0x1234ABCDu;
// Screen points a little inside the real buttons and fields.
constexpr int MENU_PLAY_X = 253 + 20, MENU_PLAY_Y = 187 + 8;
constexpr int ACCOUNT_X = 219 + 20, ACCOUNT_Y = 138 + 8;
constexpr int PASSWORD_X = 217 + 20, PASSWORD_Y = 173 + 8;
constexpr int FIRST_LINE_X = 205 + 40, FIRST_LINE_Y = 181 + 6;
constexpr int LIST_PLAY_X = 369 + 20, LIST_PLAY_Y = 134 + 8;
constexpr int LIST_DELETE_X = 181 + 20, LIST_DELETE_Y = 287 + 8;
constexpr int LIST_CANCEL_X = 284 + 20, LIST_CANCEL_Y = 117 + 8;

inline std::string Field(const Bytes& packet, std::size_t at, std::size_t width)
{
    const std::string field(packet.begin() + static_cast<long>(at), packet.begin() + static_cast<long>(at + width));
    return field.substr(0, field.find('\0'));
}

inline std::uint32_t Word(const Bytes& packet, std::size_t at)
{
    return std::uint32_t{packet[at]} << 24 | std::uint32_t{packet[at + 1]} << 16 | std::uint32_t{packet[at + 2]} << 8 |
           packet[at + 3];
}

inline void ResetTheWorld()
{
    CObjectManager::ResetAll();
    MapManager::ResetAll();
}

// The text of the login status window, empty when there is none.
inline std::string LoginStatusText()
{
    const auto* box = static_cast<const CWaitingGump*>(CGumpManager::pLoginStatusGump);
    return box != nullptr ? box->text : "";
}

class FrontEndRoad : public FrontEndTest {
protected:
    void SetUp() override
    {
        MapManager::startup();
        DrawManager::startup();
        pPlayerObject = EK_NEW CPlayer(0, 0, 0);
        appHooks.resetAll = ResetTheWorld;
        savedTimeZone = myTimeZone;
        // Veylmarch's time zone: it is listed first.
        myTimeZone = -5;
        RenderHooks::CreateWorldView();
        OpenMainMenu();
    }

    void TearDown() override
    {
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        while (CGumpManager::pNullBarks != nullptr)
            delete CGumpManager::pNullBarks;
        GraphicManager::pMapGump = nullptr;
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        myTimeZone = savedTimeZone;
    }

public:
    static void UseLoginServer(std::uint16_t port)
    {
        AddLoginServer(("127.0.0.1," + std::to_string(port)).c_str(), false);
    }

    // Play, the account and the password typed, Enter.
    static void LogIn(const char* password)
    {
        ClickAt(MENU_PLAY_X, MENU_PLAY_Y);
        ASSERT_NE(CGumpManager::pAcctLoginGump, nullptr);
        ClickAt(ACCOUNT_X, ACCOUNT_Y);
        Type("player");
        Key(KEY_TAB);
        Type(password);
        Key(KEY_ENTER);
    }

    static CScrollChoiceGump* Chooser()
    {
        CGump* modal = CGumpManager::modalGump;
        return modal != nullptr && modal->name == std::string(CScrollChoiceGump::NAME)
                   ? static_cast<CScrollChoiceGump*>(modal)
                   : nullptr;
    }

    // The first line of the game-server chooser clicked, then the character list awaited.
    static void ChooseTheFirstServer()
    {
        ASSERT_TRUE(PlayUntil([] { return Chooser() != nullptr; })) << LoginStatusText();
        CScrollChoiceGump* chooser = Chooser();
        int w = 0, rowHeight = 0, baseline = 0;
        FontManager::CalcInfo(CScrollChoiceGump::ROW_FONT, "Aq", &w, &rowHeight, &baseline);
        ClickAt(chooser->x + chooser->listArea.left + 10, chooser->y + chooser->listArea.top + rowHeight / 2);
    }

    static CLoginGump* List() { return static_cast<CLoginGump*>(CGumpManager::pLoginGump); }

    static void ReachTheCharacterList()
    {
        ChooseTheFirstServer();
        ASSERT_TRUE(PlayUntil([] { return List() != nullptr; })) << LoginStatusText();
    }

    // The character list's first line and Play.
    static void PlayTheFirstCharacter()
    {
        ClickAt(FIRST_LINE_X, FIRST_LINE_Y);
        ClickAt(LIST_PLAY_X, LIST_PLAY_Y);
    }

    static void PlayIntoTheWorld()
    {
        ReachTheCharacterList();
        PlayTheFirstCharacter();
        ASSERT_TRUE(PlayUntil([] { return inGame != 0; })) << LoginStatusText();
    }

    static void ExpectInTheWorldWithTheFrontEndGone()
    {
        EXPECT_EQ(isConnected, 1);
        EXPECT_EQ(inGame, 1);
        ASSERT_NE(pPlayerObject, nullptr);
        EXPECT_EQ(pPlayerObject->serial, 0x100u);
        EXPECT_EQ(pPlayerObject->inVoid, 0);
        EXPECT_EQ(pPlayerObject->locX, world::START_X);
        EXPECT_EQ(pPlayerObject->locY, world::START_Y);
        EXPECT_EQ(pPlayerObject->locZ, world::START_Z);
        EXPECT_EQ(MapManager::mapx, world::START_X);
        EXPECT_EQ(MapManager::mapy, world::START_Y);
        for (CGump* screen : {CGumpManager::pMainMenuGump, CGumpManager::pAcctLoginGump, CGumpManager::pLoginGump,
                              CGumpManager::pLoginStatusGump, CGumpManager::modalGump})
            EXPECT_EQ(screen, nullptr);
        ASSERT_NE(GraphicManager::pMapGump, nullptr);
        EXPECT_EQ(GraphicManager::pMapGump->active, 1);
        // What the world shows (the view, its edges, effects and weather) stays; no screen of the
        // front end, no message box and no chooser does.
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext) {
            EXPECT_FALSE(window->IsWaitingGump()) << window->name;
            for (const char* screen : {CMainMenuGump::NAME, CAcctLoginGump::NAME, CLoginGump::NAME,
                                       CScrollChoiceGump::NAME})
                EXPECT_STRNE(window->name, screen);
        }
    }

    // Lets what the client queued leave, closes its side so that the scenario's last wait-close
    // ends, and checks that the scenario played whole.
    static void EndTheRun(ServerRun& run)
    {
        for (int pass = 0; CApp::pSock != nullptr && pass < 1000 && CApp::pSock->DoSend() != 0; ++pass)
            SleepMilliseconds(1);
        delete CApp::pSock;
        CApp::pSock = nullptr;
        ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    }

    int savedTimeZone = 0;
};

}  // namespace roadtest
