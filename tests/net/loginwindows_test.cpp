// The login road's windows: the waiting and message windows that become the login status window,
// the game-server chooser filled from the road's lines, its sorts over the server list in CApp, its
// choice sent to the login server (0xA0) and its way back without a choice.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "gui/buttongump.h"
#include "gui/guitest.h"
#include "gui/mousemanager.h"
#include "gui/scrollchoicegump.h"
#include "gui/waitinggump.h"
#include "net/clientsock.h"
#include "net/gameservers.h"
#include "net/loginroad.h"
#include "net/loginwindows.h"
#include "net/netglobals.h"
#include "net/pingtest.h"
#include "net/udpsocket.h"

namespace {

using namespace guitest;

class LoginWindows : public WindowTest {
protected:
    LoginWindows() : account(Window(0, 0, 384, 160))
    {
        // The chooser and message windows find their owner through this pointer, so it is set
        // before a test opens one. The socket is needed too, because a choice writes to
        // CApp::pSock.
        CGumpManager::pAcctLoginGump = account;
        CLoginScreens::Install(&windows);
        InstallServerChooserHooks();
        CApp::pSock = EK_NEW CClientSock;
        attemptedLogin = 1;
    }
    ~LoginWindows() override
    {
        // Each deletion has to move contains on, otherwise the loop would not end. The windows go
        // first, while the screens, the hooks and the socket they may use are still in place.
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        CGumpManager::pAcctLoginGump = nullptr;
        CLoginScreens::Install(nullptr);
        serverChooserHooks = SERVER_CHOOSER_HOOKS{};
        delete CApp::pSock;
        CApp::pSock = nullptr;
        attemptedLogin = 0;
        curServerName[0] = '\0';
    }

    // The chooser the road shows for the three servers of the list in CApp: Talvor (number 7,
    // 80 % full, two hours away), Veylmarch (number 3, 10 %, five hours), Mirewood (number 5, 40 %,
    // no time zone).
    CScrollChoiceGump* ShowThreeServers()
    {
        // The list must be filled before ListedServerChoice is called, since the lines are made
        // from these parallel arrays. The server numbers 7, 3 and 5 differ from the indexes 0, 1
        // and 2, so a mix-up of the two shows in the tests.
        ReplaceGameServerList(3);
        const char* names[] = {"Talvor", "Veylmarch", "Mirewood"};
        const std::uint16_t numbers[] = {7, 3, 5};
        const std::uint8_t full[] = {80, 10, 40};
        const std::int8_t zones[] = {2, 5, UNKNOWN_TIME_ZONE};
        for (int n = 0; n < 3; ++n) {
            SetGameServerName(n, names[n]);
            CApp::VeylmarchNums[n] = numbers[n];
            CApp::percentFull[n] = full[n];
            CApp::timeZone[n] = zones[n];
            // Mirewood's unknown zone is stored as a difference of 0, which taken alone would look
            // nearer than Talvor's 2. Only timeZone tells the two meanings of 0 apart.
            CApp::timeZoneDiffs[n] = static_cast<std::uint8_t>(zones[n] == UNKNOWN_TIME_ZONE ? 0 : zones[n]);
        }
        std::vector<SERVER_CHOICE> lines;
        for (int n = 0; n < 3; ++n)
            lines.push_back(ListedServerChoice(n));
        windows.ShowServerChooser(lines.data(), 3, SERVER_CHOOSER_FORM{CScrollChoiceGump::LARGE_ART, "Choose one.", 0});
        // The cast relies on ShowServerChooser having just made the chooser the modal window.
        return static_cast<CScrollChoiceGump*>(CGumpManager::modalGump);
    }

    // Copies the texts into strings, so that comparisons look at the characters and not at
    // pointers.
    static std::vector<std::string> Lines(const CScrollChoiceGump* chooser)
    {
        std::vector<std::string> lines;
        for (int n = 0; n < chooser->count; ++n)
            lines.emplace_back(chooser->texts[n]);
        return lines;
    }

    // Installed by address in the constructor, so the destructor uninstalls it before this member
    // goes away.
    CLoginWindows windows;
    RecordingGump* account;
};

TEST_F(LoginWindows, AWaitingWindowBecomesTheLoginStatusWithoutCancelWhenAsked)
{
    windows.ShowWaiting("Verifying Account... ", LoginWindow::ACCOUNT_LOGIN, false);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(windows.LoginStatusShown());
    EXPECT_STREQ(box->text, "Verifying Account... ");
    EXPECT_EQ(box->loginStyle, 1);
    EXPECT_EQ(box->pOwner, account);
    // The last argument of ShowWaiting decides whether the button can be used: false leaves active
    // at 0 here, true gives 1 below.
    EXPECT_EQ(box->Button()->active, 0);
    // The next one takes its place.
    windows.ShowWaiting("Connecting... ", LoginWindow::NONE, true);
    EXPECT_NE(CGumpManager::pLoginStatusGump, nullptr);
    EXPECT_EQ(static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump)->Button()->active, 1);
    // Two windows are the account window and the second box; a third would mean that the first box
    // had stayed open.
    EXPECT_EQ(TopLevel().size(), 2u);
    windows.CloseLoginStatus();
    EXPECT_FALSE(windows.LoginStatusShown());
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{account}));
}

TEST_F(LoginWindows, AnErrorIsAModalBoxWhoseOKMakesItsOwnerActiveAgain)
{
    // Starts inactive, so that the 1 expected after OK can only come from closing the box.
    account->active = 0;
    windows.ShowError("Password incorrect!", LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, false);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CGumpManager::modalGump, box);
    EXPECT_EQ(box->loginStyle, 1);
    EXPECT_EQ(box->Button()->gumpArt, CWaitingGump::LOGIN_OK);
    // Character 13 is the carriage return of the Enter key and acts as OK. The box is no longer
    // the login status window afterwards, so only the account window and the manager are looked at
    // from here on.
    box->HandleChar(13);
    EXPECT_EQ(account->active, 1);
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
}

TEST_F(LoginWindows, TheServerChooserIsModalWithTheRoadsLinesAndHeading)
{
    CScrollChoiceGump* chooser = ShowThreeServers();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(CGumpManager::contains, chooser);
    EXPECT_EQ(Lines(chooser), (std::vector<std::string>{"Talvor", "Veylmarch", "Mirewood"}));
    EXPECT_STREQ(chooser->header, "Choose one.");
    EXPECT_EQ(chooser->values[0], 7);
}

TEST_F(LoginWindows, TheSortsRefillTheChooserAndMarkTheBest)
{
    CScrollChoiceGump* chooser = ShowThreeServers();
    chooser->SortByFullness();
    // The least full server leads: Veylmarch at 10 %. The other two are expected in list order,
    // Talvor at 80 % before Mirewood at 40 %. The mark holds the server's number, 3, not its line.
    EXPECT_EQ(Lines(chooser), (std::vector<std::string>{"Veylmarch", "Talvor", "Mirewood"}));
    EXPECT_EQ(chooser->marks[SORT_FULLNESS], 3);
    chooser->SortByTimeZone();
    // Talvor is two hours away and Veylmarch five; Mirewood comes last because its zone is
    // unknown, although its stored difference is 0.
    EXPECT_EQ(Lines(chooser), (std::vector<std::string>{"Talvor", "Veylmarch", "Mirewood"}));
    EXPECT_EQ(chooser->marks[SORT_TIME_ZONE], 7);
    EXPECT_EQ(chooser->count, 3);
}

TEST_F(LoginWindows, AChoiceSendsTheServersNumberAndRemembersItsName)
{
    CScrollChoiceGump* chooser = ShowThreeServers();
    // A point just inside the list's top left corner falls on the first line, Talvor, whose number
    // 7 is then expected in CApp::veylmarch.
    chooser->HandleSingleLeftClick(chooser->listArea.left + 2, chooser->listArea.top + 1);
    EXPECT_STREQ(curServerName, "Talvor");
    EXPECT_EQ(CApp::veylmarch, 7);
    EXPECT_EQ(CApp::pSock->OutputCount(), 3);  // 0xA0 and the number, enciphered
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "Connecting... ");
    EXPECT_EQ(attemptedLogin, 1);
}

TEST_F(LoginWindows, ClosingTheChooserAbandonsTheLogin)
{
    CScrollChoiceGump* chooser = ShowThreeServers();
    // Releasing the right button over the window closes it. Unlike a choice, which leaves
    // attemptedLogin at 1, this clears it and closes the connection.
    chooser->HandleRButtonUp(2, 2);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_FALSE(CApp::pSock->IsOpen());
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
}

// The sort by connection blocks the main loop while it pings: the wait cursor shows meanwhile,
// the plain pointer after it.
TEST_F(LoginWindows, ThePingTestShowsTheWaitCursorWhileItBlocks)
{
    CUdpSocket server;
    ASSERT_TRUE(server.Open());
    // Port 0 lets the system pick a free port, which LocalPort reports to TestPings below.
    ASSERT_TRUE(server.Bind(0));
    ReplaceGameServerList(1);
    CApp::serverIPs[0] = 0x7F000001u;
    // Written by the answering thread and read by the test, hence atomic. It stays at -1 if no
    // datagram of the right size arrives.
    std::atomic<int> modeWhileTesting{-1};
    std::thread answering([&] {
        // Only datagrams of the expected size count, so the loop header advances nothing itself.
        // Three seconds without a datagram also end the loop, which keeps the join below from
        // waiting forever.
        for (int answered = 0; answered < PING_PASSES && server.WaitReadable(3000);) {
            std::uint8_t datagram[PING_DATAGRAM_BYTES];
            std::uint32_t ip = 0;
            std::uint16_t port = 0;
            if (server.ReceiveFrom(datagram, sizeof datagram, &ip, &port) != PING_DATAGRAM_BYTES)
                continue;
            // The mode is read before the first reply goes out, while the ping test is still at
            // work.
            if (answered++ == 0)
                modeWhileTesting = MouseManager::GetCurMode();
            server.SendTo(datagram, sizeof datagram, ip, port);
        }
    });
    // The call blocks this thread until the pings are done, so the replies have to come from
    // another one.
    TestPings(0, server.LocalPort());
    answering.join();
    EXPECT_EQ(modeWhileTesting, MOUSE_WAIT);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_POINTER);
    EXPECT_EQ(MouseManager::ctWaitCursor, 0);
}

}  // namespace
