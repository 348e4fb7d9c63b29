// The account login screen: its fields, checkbox and buttons at their screen points, the keyboard
// between the fields, OK with and without a connection (what the login server receives, the
// message when none answers), the settings it leaves in "ek.cfg", and Cancel.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/loginservers.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "frontend/acctlogingump.h"
#include "frontend/mainmenugump.h"
#include "frontendtest.h"
#include "gui/inputcontrol.h"
#include "gui/togglecontrol.h"
#include "gui/waitinggump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "netfixture.h"
#include "platform/platform.h"

namespace {

using fetest::FrontEndTest;
using fetest::SettingLine;

constexpr int KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27;
constexpr std::uint32_t LOOPBACK = 0x7F000001u;
constexpr int ACCOUNT_X = 219 + 20, ACCOUNT_Y = 138 + 8;
constexpr int PASSWORD_X = 217 + 20, PASSWORD_Y = 173 + 8;
constexpr int OK_X = 371 + 20, OK_Y = 222 + 8;
constexpr int CANCEL_X = 161 + 20, CANCEL_Y = 222 + 8;
constexpr int CHECKBOX_X = 261 + 8, CHECKBOX_Y = 212 + 8;

// A login server that takes one account login request and waits for the client to go.
constexpr const char* ONE_REQUEST = "listen login 0\naccept login\nseed\nexpect 80\nwait-close\n";

std::string Field(const nettest::Bytes& packet, std::size_t at, std::size_t width)
{
    const std::string field(packet.begin() + static_cast<long>(at), packet.begin() + static_cast<long>(at + width));
    return field.substr(0, field.find('\0'));
}

class AccountLogin : public FrontEndTest {
protected:
    AccountLogin()
    {
        menu = OpenMainMenu();
        menu->PlayGame();
        screen = static_cast<CAcctLoginGump*>(CGumpManager::pAcctLoginGump);
    }

    void TypeAccount(const char* account, const char* password)
    {
        ClickAt(ACCOUNT_X, ACCOUNT_Y);
        Type(account);
        Key(KEY_TAB);
        Type(password);
    }

    // OK against ONE_REQUEST: the 0x80 the server received.
    nettest::Bytes LogInOnce(bool alreadyConnected)
    {
        nettest::ServerRun run(ONE_REQUEST);
        if (alreadyConnected)
            EXPECT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port()), 1);
        else
            AddLoginServer(("127.0.0.1," + std::to_string(run.Port())).c_str(), false);
        ClickAt(OK_X, OK_Y);
        // What the screen queued leaves before the connection goes.
        for (int pass = 0; pass < 1000 && CApp::pSock->DoSend() != 0; ++pass)
            SleepMilliseconds(1);
        delete CApp::pSock;
        CApp::pSock = nullptr;
        EXPECT_TRUE(run.Finish()) << run.Server().Failure();
        const auto& packets = run.Server().Packets();
        return packets.empty() ? nettest::Bytes{} : packets.front().bytes;
    }

    CMainMenuGump* menu = nullptr;
    CAcctLoginGump* screen = nullptr;
};

TEST_F(AccountLogin, ChildrenSitAtTheirScreenPoints)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->name, "AcctLogin gump");
    EXPECT_EQ(screen->x, 128);
    EXPECT_EQ(screen->y, 108);
    EXPECT_EQ(screen->account->x + screen->x, 219);
    EXPECT_EQ(screen->account->y + screen->y, 138);
    EXPECT_EQ(screen->account->gumpArt, 1055);
    EXPECT_EQ(screen->account->emptyArt, 1041);
    EXPECT_EQ(screen->account->highlightArt, 1056);
    EXPECT_EQ(screen->account->maximum, 30);
    EXPECT_EQ(screen->password->x + screen->x, 217);
    EXPECT_EQ(screen->password->y + screen->y, 173);
    EXPECT_EQ(screen->password->password, 1);
    EXPECT_EQ(screen->account->password, 0);
    EXPECT_EQ(screen->remember->x + screen->x, 261);
    EXPECT_EQ(screen->remember->y + screen->y, 212);
    EXPECT_EQ(screen->remember->hoverOffArt, 1052);
    EXPECT_EQ(screen->remember->hoverOnArt, 1054);
    EXPECT_EQ(screen->account->highlight, 0);
    EXPECT_EQ(screen->password->highlight, 0);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
}

TEST_F(AccountLogin, TabMovesTheKeyboardBetweenTheFields)
{
    // Without a field holding the keyboard nothing happens.
    screen->HandleTab();
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    ClickAt(ACCOUNT_X, ACCOUNT_Y);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, screen->account);
    EXPECT_EQ(screen->account->highlight, 1);
    Key(KEY_TAB);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, screen->password);
    EXPECT_EQ(screen->password->highlight, 1);
    EXPECT_EQ(screen->account->highlight, 0);
    Key(KEY_TAB);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, screen->account);
    EXPECT_EQ(screen->account->highlight, 1);
    EXPECT_EQ(screen->password->highlight, 0);
}

TEST_F(AccountLogin, AClickSelectsThePressedField)
{
    ClickAt(PASSWORD_X, PASSWORD_Y);
    EXPECT_EQ(screen->password->highlight, 1);
    EXPECT_EQ(screen->account->highlight, 0);
    ClickAt(ACCOUNT_X, ACCOUNT_Y);
    EXPECT_EQ(screen->account->highlight, 1);
    EXPECT_EQ(screen->password->highlight, 0);
}

TEST_F(AccountLogin, OKConnectsAndSendsTheTypedAccount)
{
    TypeAccount("player", "sample");
    const nettest::Bytes request = LogInOnce(false);
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(request[0], 0x80);
    EXPECT_EQ(Field(request, 1, 30), "player");
    EXPECT_EQ(Field(request, 31, 30), "sample");
    EXPECT_STREQ(CApp::acctFirstName, "player");
    EXPECT_STREQ(CApp::acctPassword, "sample");
    EXPECT_EQ(screen->active, 0);
    // The connecting box went; the login status is the account check.
    auto* status = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(status->text, "Verifying Account... ");
}

TEST_F(AccountLogin, OKWithAConnectionSendsAtOnce)
{
    TypeAccount("player", "sample");
    ektest::LogWatch log;
    const nettest::Bytes request = LogInOnce(true);
    ASSERT_FALSE(request.empty());
    EXPECT_EQ(request[0], 0x80);
    EXPECT_FALSE(log.contains("Connecting... "));
}

TEST_F(AccountLogin, NoLoginServerShowsTheMessageAndWritesNothing)
{
    const std::string before = SettingLine("AcctID");
    TypeAccount("nobody", "secret");
    ClickAt(OK_X, OK_Y);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "Couldn't connect to Solvan Online.  Please try again in a few moments.");
    EXPECT_EQ(box->pOwner, screen);
    EXPECT_EQ(screen->active, 0);
    EXPECT_EQ(SettingLine("AcctID"), before);
    // Its OK brings the screen back.
    Key(KEY_ENTER);
    EXPECT_EQ(screen->active, 1);
}

TEST_F(AccountLogin, TheSettingsKeepThePasswordOnlyScrambledAndOnlyWhileRemembering)
{
    struct CASE {
        bool remember;
        const char* password;
        const char* rememberLine;
    };
    for (const CASE& test : {CASE{true, "sample", "RememberAcctPW=yes"}, CASE{false, "sample", "RememberAcctPW=no"},
                             CASE{true, "", "RememberAcctPW=yes"}}) {
        SCOPED_TRACE(test.rememberLine + std::string(" ") + test.password);
        screen->account->SetText("player");
        screen->password->SetText(test.password);
        screen->remember->state = test.remember;
        screen->active = 1;
        delete CGumpManager::pLoginStatusGump;
        CApp::pSock = EK_NEW CClientSock;
        LogInOnce(false);
        ClearLoginServers();
        EXPECT_EQ(SettingLine("AcctID"), "AcctID=player");
        EXPECT_EQ(SettingLine("RememberAcctPW"), test.rememberLine);
        EXPECT_EQ(skipAcctLogin, test.remember);
        struct stat info {};
        ASSERT_EQ(::stat("ek.cfg", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        const std::string stored = SettingLine("AcctPassword");
        ASSERT_EQ(stored.rfind("AcctPassword=", 0), 0u);
        std::string value = stored.substr(std::strlen("AcctPassword="));
        if (!test.remember) {
            EXPECT_EQ(value, "");
            continue;
        }
        if (test.password[0] != '\0') {
            EXPECT_NE(value, test.password);
        }
        UnEncryptROT13(value.data());
        EXPECT_EQ(value, test.password);
    }
}

TEST_F(AccountLogin, TheCheckboxIsTheRememberSwitch)
{
    ClickAt(CHECKBOX_X, CHECKBOX_Y);
    EXPECT_TRUE(screen->remember->state);
    ClickAt(CHECKBOX_X, CHECKBOX_Y);
    EXPECT_FALSE(screen->remember->state);
}

TEST_F(AccountLogin, CancelGoesBackToTheMenuWithoutALogout)
{
    nettest::ServerRun run("listen login 0\naccept login\nseed\nwait-close\n");
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, run.Port()), 1);
    attemptedLogin = 1;
    gotUserServer = 1;
    ClickAt(CANCEL_X, CANCEL_Y);
    EXPECT_EQ(CGumpManager::pAcctLoginGump, nullptr);
    EXPECT_EQ(CGumpManager::pMainMenuGump, menu);
    EXPECT_EQ(menu->active, 1);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_EQ(gotUserServer, 0);
    EXPECT_FALSE(CApp::pSock->IsOpen());
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    EXPECT_TRUE(run.Server().Packets().empty());
}

TEST_F(AccountLogin, EscapeInAFieldCancelsWithNoMainMenuLeft)
{
    delete menu;
    ClickAt(ACCOUNT_X, ACCOUNT_Y);
    Key(KEY_ESCAPE);
    EXPECT_EQ(CGumpManager::pAcctLoginGump, nullptr);
    ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
    EXPECT_EQ(CGumpManager::pMainMenuGump->active, 1);
}

}  // namespace
