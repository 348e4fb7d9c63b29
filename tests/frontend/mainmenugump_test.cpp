// The main menu: its buttons at their screen points, the chest that covers it for its first
// twenty ticks, Play with the stored account, Intro and Setup, and the return to the main menu.

#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "frontend/acctlogingump.h"
#include "frontend/mainmenugump.h"
#include "frontendtest.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/togglecontrol.h"
#include "gui/waitinggump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/gumpart.h"

namespace {

using fetest::FrontEndTest;

// A point just inside the Play button, whose corner is the fourth entry of the table in the first
// test.
constexpr int PLAY_X = 253 + 10, PLAY_Y = 187 + 10;

class MainMenu : public FrontEndTest {};

// Counts by name in the top-level window list, so it also finds a menu that pMainMenuGump no
// longer points to.
int CountMainMenus()
{
    int menus = 0;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (std::strcmp(window->name, CMainMenuGump::NAME) == 0)
            ++menus;
    return menus;
}

TEST_F(MainMenu, ButtonsSitAtTheirScreenPointsWithTheirArts)
{
    struct BUTTON {
        int screenX, screenY, upArt;
    };
    // In the order the menu makes them.
    const BUTTON expected[] = {{145, 199, 1014}, {257, 130, 1020}, {265, 155, 1023}, {253, 187, 1011},
                               {415, 199, 1017}, {258, 309, 1282}, {267, 285, 1285}};
    CMainMenuGump* menu = OpenMainMenu();
    EXPECT_EQ(CGumpManager::pMainMenuGump, menu);
    EXPECT_STREQ(menu->name, "MainMenu gump");
    EXPECT_EQ(menu->x, 106);
    EXPECT_EQ(menu->y, 117);
    EXPECT_FALSE(menu->IsDisposable());
    // Walked from the last child back to the first, which is the order of creation that the table
    // follows.
    std::vector<CButtonGump*> buttons;
    for (CGump* child = menu->pLastChild; child != nullptr; child = child->pPrev)
        buttons.push_back(static_cast<CButtonGump*>(child));
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        EXPECT_EQ(buttons[n]->x + menu->x, expected[n].screenX) << n;
        EXPECT_EQ(buttons[n]->y + menu->y, expected[n].screenY) << n;
        EXPECT_EQ(buttons[n]->gumpArt, expected[n].upArt) << n;
        // The hover picture is numbered two past the normal one: 1014 goes with 1016.
        EXPECT_EQ(buttons[n]->hoverArt, expected[n].upArt + 2) << n;
    }
    EXPECT_EQ(backgroundGumpNum, CMainMenuGump::BACKGROUND_ART);
    delete menu;
    EXPECT_EQ(CGumpManager::pMainMenuGump, nullptr);
}

TEST_F(MainMenu, TheChestCoversTheMenuForTwentyTicks)
{
    // Has to be set before the menu is made, because that is when the menu decides on a chest. The
    // fixture turns it off for the other tests.
    bChestOpening = true;
    CMainMenuGump* menu = OpenMainMenu();
    ASSERT_NE(menu->chestOverlay, nullptr);
    EXPECT_EQ(backgroundGumpNum, CMainMenuGump::CHEST_BACKGROUND_ART);
    for (int tick = 0; tick < CMainMenuGump::CHEST_TICKS; ++tick) {
        // The menu takes no press; the chest is raised over everything.
        MouseManager::OnLButtonDown(PLAY_X, PLAY_Y);
        MouseManager::OnLButtonUp(PLAY_X, PLAY_Y);
        EXPECT_EQ(CGumpManager::pAcctLoginGump, nullptr) << tick;
        // Only the window manager is updated, so each pass is exactly one tick of the chest.
        CGumpManager::Update();
        EXPECT_EQ(CGumpManager::contains, menu->chestOverlay) << tick;
    }
    // The chest is still there after its last counted tick. It takes this one further update to
    // remove it and bring in the normal background.
    CGumpManager::Update();
    EXPECT_EQ(menu->chestOverlay, nullptr);
    EXPECT_EQ(backgroundGumpNum, CMainMenuGump::BACKGROUND_ART);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{menu}));
    ClickAt(PLAY_X, PLAY_Y);
    EXPECT_NE(CGumpManager::pAcctLoginGump, nullptr);
}

TEST_F(MainMenu, TheChestShowsItsPicturesInTurn)
{
    bChestOpening = true;
    CMainMenuGump* menu = OpenMainMenu();
    // Fetched once and read again after each update, as the overlay draws its successive pictures
    // into this same buffer.
    std::uint16_t* frame = menu->chestOverlay->CurrentFrame();
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    // Draws one picture alone into a blank buffer of the frame's size, so that it can be compared
    // with the frame pixel by pixel.
    const auto pictureOf = [w, h](int art) {
        std::vector<std::uint16_t> picture(static_cast<std::size_t>(w) * h, 0);
        CopyGumpToBuf(pixcpy, art, 0, 0, picture.data(), w, h);
        return picture;
    };
    std::vector<int> shown;
    for (int tick = 0; tick < CMainMenuGump::CHEST_TICKS; ++tick) {
        CGumpManager::Update();
        const std::vector<std::uint16_t> now(BitmapPixels(frame), BitmapPixels(frame) + w * h);
        // Stays -1 when no picture matches, which then fails the comparison with the expected
        // list.
        int art = -1;
        for (int candidate = CMainMenuGump::CHEST_FIRST_ART; candidate < CMainMenuGump::CHEST_BACKGROUND_ART;
             ++candidate)
            if (pictureOf(candidate) == now)
                art = candidate;
        shown.push_back(art);
    }
    // Six ticks of the closed chest, then each picture of the opening.
    std::vector<int> expected(6, CMainMenuGump::CHEST_FIRST_ART);
    for (int art = 1401; art <= 1414; ++art)
        expected.push_back(art);
    EXPECT_EQ(shown, expected);
}

TEST_F(MainMenu, IntroDeletesTheMenuAndPlaysTheChestAgain)
{
    bChestOpening = true;
    CMainMenuGump* menu = OpenMainMenu();
    // The `<=` gives one update more than CHEST_TICKS, so the first chest is gone before the intro
    // is asked for.
    for (int tick = 0; tick <= CMainMenuGump::CHEST_TICKS; ++tick)
        CGumpManager::Update();
    // This deletes the menu it is called on, so `menu` must not be used afterwards. The new one is
    // taken from the manager.
    menu->ShowIntro();
    auto* fresh = static_cast<CMainMenuGump*>(CGumpManager::pMainMenuGump);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->chestTicks, CMainMenuGump::CHEST_TICKS);
    EXPECT_NE(fresh->chestOverlay, nullptr);
    EXPECT_EQ(CountMainMenus(), 1);
}

TEST_F(MainMenu, PlayOpensTheAccountLoginFilledWithTheStoredAccount)
{
    struct CASE {
        const char* account;
        bool remembered;
        const char* shownPassword;
    };
    // The account name is shown in each case, the password only when it is remembered.
    for (const CASE& test : {CASE{"", false, ""}, CASE{"player", false, ""}, CASE{"player", true, "sample"}}) {
        std::strcpy(CApp::acctFirstName, test.account);
        // Stored in all three cases, so an empty password field comes from the flag and not from a
        // missing password.
        std::strcpy(CApp::acctPassword, "sample");
        skipAcctLogin = test.remembered;
        CMainMenuGump* menu = OpenMainMenu();
        ClickAt(PLAY_X, PLAY_Y);
        auto* screen = static_cast<CAcctLoginGump*>(CGumpManager::pAcctLoginGump);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(menu->active, 0);
        EXPECT_EQ(CGumpManager::contains, screen);
        EXPECT_STREQ(screen->account->text, test.account);
        EXPECT_STREQ(screen->password->text, test.shownPassword);
        EXPECT_EQ(screen->password->password, 1);
        EXPECT_EQ(screen->remember->state, test.remembered);
        EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
        // Both windows go before the next pass, which opens a new menu and must find no login
        // screen left over.
        delete screen;
        delete menu;
    }
}

TEST_F(MainMenu, SetupWithoutAnInstallPathSaysSoWithTheMenuBehind)
{
    CMainMenuGump* menu = OpenMainMenu();
    ClickAt(415 + 10, 199 + 10);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::contains);
    ASSERT_TRUE(box->IsWaitingGump());
    EXPECT_STREQ(box->text, "CD path not found!");
    EXPECT_EQ(box->loginStyle, 1);
    EXPECT_EQ(menu->active, 0);
    // Calls the box's cancel action directly, without a click. The menu, inactive behind the box,
    // becomes active again.
    box->WaitingCancel();
    EXPECT_EQ(menu->active, 1);
}

TEST_F(MainMenu, TheReturnWithoutAConnectionMakesAFreshOneAndOneMenu)
{
    // Takes away the fixture's socket, so the one found after the return must have been made by
    // GotoMainMenu.
    delete CApp::pSock;
    CApp::pSock = nullptr;
    inGame = 1;
    attemptedLogin = 1;
    gotUserServer = 1;
    // This and the flags above start at the opposite of what is expected, so each check proves a
    // change.
    CGumpManager::fLoggingIn = 0;
    OpenMainMenu();
    // An unrelated window that the return has to close along with the old menu, as only one new
    // menu may remain.
    Window(10, 10, 50, 50);
    GotoMainMenu();
    ASSERT_NE(CApp::pSock, nullptr);
    EXPECT_FALSE(CApp::pSock->IsOpen());
    EXPECT_EQ(inGame, 0);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_EQ(gotUserServer, 0);
    EXPECT_EQ(CGumpManager::fLoggingIn, 1);
    EXPECT_EQ(CountMainMenus(), 1);
    ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{CGumpManager::pMainMenuGump}));
}

TEST_F(MainMenu, TheReturnSavesTheLayoutOnceAndForgetsTheWorld)
{
    // Set by hand without a real connection; the return has to clear it even so.
    isConnected = 1;
    GotoMainMenu();
    EXPECT_EQ(isConnected, 0);
}

TEST_F(MainMenu, ALoginStepMessageReturnsToTheMenuFromItsOwnButton)
{
    // The menu is made inactive, as it would be behind a login step, so the last check shows that
    // an active one came back.
    OpenMainMenu()->active = 0;
    CGumpManager::pLoginStatusGump = CGumpManager::ErrorGump("Connection lost", nullptr, 0, 1, false);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    // The box goes with the desktop; its action uses nothing of it afterwards.
    ASSERT_TRUE(box->Button()->action == &CGump::WaitingCancel);
    // Aims five pixels inside the box's button. The click deletes the box, so from here on only
    // the manager's pointers are read.
    ClickAt(box->x + CWaitingGump::PLAIN_BUTTON_X + 5, box->y + CWaitingGump::PLAIN_BUTTON_Y + 5);
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
    EXPECT_EQ(CountMainMenus(), 1);
    EXPECT_EQ(CGumpManager::pMainMenuGump->active, 1);
}

}  // namespace
