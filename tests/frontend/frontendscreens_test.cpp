// The login road through the real windows against the scripted server over loopback: presses and
// keys go in through the window framework's mouse entry points and the client's key routing, from
// Play on the main menu to the player in the sample world, with the variants of the road as a
// table (a wrong password, a full server, a refused character, a delete, a cancel, a relay to the
// client's own address, a first login server that refuses) and the lost link's new login.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/loginservers.h"
#include "datagen/sampleworld.h"
#include "frontend/acctlogingump.h"
#include "frontend/logingump.h"
#include "frontend/mainmenugump.h"
#include "frontendroad.h"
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
#include "render/drawmanager.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/renderhooks.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace {

using namespace roadtest;
using nettest::Bytes;
using nettest::ServerRun;
namespace world = datagen::world;


// The connector of the login road for the life of a test.
class ConnectorInUse {
public:
    // Swaps the global connector and remembers the one before, which the destructor puts back even
    // when a failed ASSERT leaves the test early. Copying is ruled out because a second destructor
    // would restore the connector again at another time.
    explicit ConnectorInUse(LoginConnector connector) : saved(loginConnector) { loginConnector = connector; }
    ~ConnectorInUse() { loginConnector = saved; }
    ConnectorInUse(const ConnectorInUse&) = delete;
    ConnectorInUse& operator=(const ConnectorInUse&) = delete;

private:
    LoginConnector saved;
};

TEST_F(FrontEndRoad, FromPlayToThePlayerInTheWorld)
{
    // The game server elsewhere, so that the relay makes a connection of its own.
    ServerRun run(nettest::RelayedElsewhere(nettest::ScenarioFile("sample.txt")), 15000);
    // Set before the login, so that every connection the road makes from here on, the relay's
    // included, goes through the loopback connector.
    const ConnectorInUse connector(nettest::ConnectToLoopbackOnly);
    UseLoginServer(run.Port());
    LogIn("sample");
    // The login server answers while the screen waits behind the account check.
    EXPECT_EQ(LoginStatusText(), "Verifying Account... ");
    // The account screen still exists but takes no part while the status window waits for the
    // answer.
    EXPECT_EQ(CGumpManager::pAcctLoginGump->active, 0);
    ReachTheCharacterList();
    EXPECT_EQ(List()->usedLines, 2);
    EXPECT_STREQ(List()->lines[0]->text, "Wanderer");
    EXPECT_STREQ(List()->lines[1]->text, "Scribe");
    PlayTheFirstCharacter();
    EXPECT_EQ(LoginStatusText(), "Entering Veylmarch... ");
    ASSERT_TRUE(PlayUntil([] { return inGame != 0; }));
    ExpectInTheWorldWithTheFrontEndGone();
    EXPECT_STREQ(CApp::name, "Wanderer");
    EXPECT_STREQ(curServerName, "Veylmarch");
    EndTheRun(run);

    // One seed for each connection: the login server gets the client's own address, the game
    // server the key that the relay handed over. The second seed is what ties the new connection
    // to the first login.
    const auto& seeds = run.Server().Seeds();
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0], CClientSock().LocalAddress());
    EXPECT_EQ(seeds[1], RELAY_KEY);
    const auto& packets = run.Server().Packets();
    ASSERT_GE(packets.size(), 4u);
    EXPECT_EQ(packets[0].connection, 1);
    ASSERT_EQ(packets[0].bytes[0], 0x80);
    // Text fields have a fixed width of 30 bytes: the account fills bytes 1 to 30 after the
    // packet's number, so the password starts at 31.
    EXPECT_EQ(Field(packets[0].bytes, 1, 30), "player");
    EXPECT_EQ(Field(packets[0].bytes, 31, 30), "sample");
    // The click on the chooser's first line leaves as the two-byte value 1.
    EXPECT_EQ(packets[1].bytes, (Bytes{0xA0, 0x00, 0x01}));
    EXPECT_EQ(packets[2].connection, 2);
    ASSERT_EQ(packets[2].bytes[0], 0x91);
    // The relay key comes again inside the login packet, in bytes 1 to 4 with the highest byte
    // first, which moves the account on to byte 5.
    EXPECT_EQ(Word(packets[2].bytes, 1), RELAY_KEY);
    EXPECT_EQ(Field(packets[2].bytes, 5, 30), "player");
    EXPECT_EQ(packets[3].connection, 2);
    ASSERT_EQ(packets[3].bytes[0], 0x5D);
    EXPECT_EQ(Field(packets[3].bytes, 5, 30), "Wanderer");
    // The word at 65 is 0 for the character on the list's first line.
    EXPECT_EQ(Word(packets[3].bytes, 65), 0u);
}

// The start entry that the random start of the login servers draws for a clock value.
std::uint32_t ClockThatStartsAt(int entry, int count)
{
    // Tries seeds from 1 upwards until the first draw is the wanted entry. The entry must lie
    // within what random(count) can give, or the search has no end. The result holds only as long
    // as the login code seeds with the clock and takes its start from the first draw.
    for (std::uint32_t clock = 1;; ++clock) {
        std::srand(clock);
        if (random(count) == entry)
            return clock;
    }
}

// A port of 127.0.0.1 where nothing listens: every connection to it is refused.
std::uint16_t RefusingPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so that bind picks a free one and getsockname reads back which. The
    // socket never listens and is closed before the port is used.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000001u);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // sin_port is in network byte order, while the list of login servers takes the number in the
    // host's.
    return ntohs(address.sin_port);
}

// One road as data: the server's script, the steps the player takes, and what must hold
// afterwards. The steps and checks are plain function pointers, so the lambdas in the table can
// capture nothing and reach the fixture through its public static methods.
struct VARIANT {
    const char* name;
    const char* scenario;
    void (*drive)(ServerRun& run);
    void (*check)(const ServerRun& run);
};

class FrontEndRoadVariant : public FrontEndRoad, public testing::WithParamInterface<VARIANT> {};

// Drives the road, ends the run and only then checks, so the server's record of packets is whole
// by the time it is read. Ending the run deletes CApp::pSock and sets it to null, so anything
// asked of the socket itself has to be asked in the drive step.
TEST_P(FrontEndRoadVariant, PlaysAsTheServerAnswers)
{
    const VARIANT& variant = GetParam();
    ServerRun run(nettest::ScenarioFile(variant.scenario), 15000);
    variant.drive(run);
    // A failed ASSERT in the drive step returns only from that lambda. Without this test the run
    // would go on from a half-played road and report failures that follow from the first.
    if (HasFatalFailure())
        return;
    EndTheRun(run);
    if (HasFatalFailure())
        return;
    variant.check(run);
}

const VARIANT VARIANTS[] = {
    {"WrongPasswordThenTheRightOne", "sample.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("wrong");
         // rfind with position 0 looks only at the start of the text, so this waits for a message
         // that begins with the word. The whole text is compared afterwards, which shows the
         // difference when the wording is wrong.
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return LoginStatusText().rfind("Either", 0) == 0; }));
         EXPECT_EQ(LoginStatusText(),
                   "Either the Account Name or Password you provided were incorrect.  If this is a new account your "
                   "account may not be active yet, please try again shortly.");
         CGump* screen = CGumpManager::pAcctLoginGump;
         ASSERT_NE(screen, nullptr);
         // The screen was kept and is only inactive beneath the message, so the same object is
         // expected to become active again after Enter.
         EXPECT_EQ(screen->active, 0);
         // The message's OK brings the screen back; the password is typed again.
         FrontEndRoad::Key(KEY_ENTER);
         EXPECT_EQ(screen->active, 1);
         // The old password is still in the field: End puts the caret behind it, and ten
         // backspaces are more than the five letters of "wrong" need, so the field is empty before
         // the right one is typed.
         FrontEndRoad::ClickAt(PASSWORD_X, PASSWORD_Y);
         FrontEndRoad::Key(CInputControl::KEY_END);
         for (int n = 0; n < 10; ++n)
             FrontEndRoad::Key(KEY_BACKSPACE);
         FrontEndRoad::Type("sample");
         FrontEndRoad::Key(KEY_ENTER);
         FrontEndRoad::PlayIntoTheWorld();
     },
     [](const ServerRun& run) {
         FrontEndRoad::ExpectInTheWorldWithTheFrontEndGone();
         const auto& packets = run.Server().Packets();
         ASSERT_GE(packets.size(), 2u);
         // Both attempts reached the server as logins of their own, in the order typed.
         EXPECT_EQ(Field(packets[0].bytes, 31, 30), "wrong");
         EXPECT_EQ(Field(packets[1].bytes, 31, 30), "sample");
     }},
    {"ServerFull", "server-full.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("sample");
         FrontEndRoad::ChooseTheFirstServer();
         // Waits for the client to close its socket after the refusal. This has to happen here, as
         // the socket object is gone when the check runs.
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return !CApp::pSock->IsOpen(); }));
     },
     [](const ServerRun&) {
         EXPECT_EQ(LoginStatusText(), "The server you have selected is full, sorry for the inconvenience.  Please "
                                      "use another server or try again later.");
         const auto* box = static_cast<const CWaitingGump*>(CGumpManager::pLoginStatusGump);
         ASSERT_NE(box, nullptr);
         // The message belongs to the main menu, and both flags of the attempt are cleared, so a
         // new login can start from there.
         EXPECT_EQ(box->pOwner, CGumpManager::pMainMenuGump);
         EXPECT_EQ(attemptedLogin, 0);
         EXPECT_EQ(gotUserServer, 0);
     }},
    {"CharacterRefused", "login-reject.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("sample");
         FrontEndRoad::ReachTheCharacterList();
         FrontEndRoad::PlayTheFirstCharacter();
         // Here too the start of the message is enough to end the wait; the check compares the
         // rest.
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return LoginStatusText().rfind("Another", 0) == 0; }));
     },
     [](const ServerRun&) {
         EXPECT_EQ(LoginStatusText(), "Another character from this account is currently online in this world.  You "
                                      "must either log in as that character or wait for it to time out.");
         ASSERT_NE(FrontEndRoad::List(), nullptr);
         // Unlike the full server, a refused character leaves the list in place and makes it the
         // message's owner, so the player can choose again without a new login.
         EXPECT_EQ(static_cast<const CWaitingGump*>(CGumpManager::pLoginStatusGump)->pOwner, FrontEndRoad::List());
         EXPECT_EQ(isConnected, 0);
         EXPECT_EQ(inGame, 0);
     }},
    {"DeleteACharacter", "delete-character.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("sample");
         FrontEndRoad::ReachTheCharacterList();
         // The line must be selected before Delete is pressed. Enter then answers with the
         // keyboard, and the wait ends once the list has shrunk to one line.
         FrontEndRoad::ClickAt(FIRST_LINE_X, FIRST_LINE_Y);
         FrontEndRoad::ClickAt(LIST_DELETE_X, LIST_DELETE_Y);
         FrontEndRoad::Key(KEY_ENTER);
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return FrontEndRoad::List()->usedLines == 1; }));
     },
     [](const ServerRun& run) {
         CLoginGump* list = FrontEndRoad::List();
         // The remaining character has moved up to the first line, and its entry in slots is 0 to
         // match. The list is active again with no status window over it.
         EXPECT_STREQ(list->lines[0]->text, "Scribe");
         EXPECT_EQ(list->slots[0], 0);
         EXPECT_EQ(list->active, 1);
         EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
         const auto& packets = run.Server().Packets();
         // Account login, server choice and game login come first, so the delete is the fourth
         // packet. Its word at 31 is 0 for the first character.
         ASSERT_EQ(packets.size(), 4u);
         EXPECT_EQ(packets[3].bytes[0], 0x83);
         EXPECT_EQ(Word(packets[3].bytes, 31), 0u);
     }},
    {"CancelTheCharacterList", "cancel.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("sample");
         FrontEndRoad::ReachTheCharacterList();
         FrontEndRoad::ClickAt(LIST_CANCEL_X, LIST_CANCEL_Y);
     },
     [](const ServerRun& run) {
         // Cancel removes the list and brings the main menu back active, with the attempt cleared.
         EXPECT_EQ(CGumpManager::pLoginGump, nullptr);
         ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
         EXPECT_EQ(CGumpManager::pMainMenuGump->active, 1);
         EXPECT_EQ(attemptedLogin, 0);
         const auto& packets = run.Server().Packets();
         ASSERT_EQ(packets.size(), 4u);
         // The last packet is the same logout that leaving the game sends.
         EXPECT_EQ(packets[3].bytes, (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
     }},
    {"RelayToTheOwnAddress", "own-address.txt",
     [](ServerRun& run) {
         FrontEndRoad::UseLoginServer(run.Port());
         FrontEndRoad::LogIn("sample");
         // Kept to compare after the relay: an address that is the client's own must not lead to a
         // second connection, so the socket object has to stay the same one.
         const CClientSock* loginConnection = CApp::pSock;
         FrontEndRoad::ReachTheCharacterList();
         EXPECT_EQ(CApp::pSock, loginConnection);
         FrontEndRoad::PlayTheFirstCharacter();
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return inGame != 0; }));
     },
     [](const ServerRun& run) {
         FrontEndRoad::ExpectInTheWorldWithTheFrontEndGone();
         // A single seed and connection number 1 on every packet show the same from the server's
         // side.
         EXPECT_EQ(run.Server().Seeds().size(), 1u);
         for (const testserver::ReceivedPacket& packet : run.Server().Packets())
             EXPECT_EQ(packet.connection, 1);
     }},
    {"FirstLoginServerRefuses", "first-server-down.txt",
     [](ServerRun& run) {
         // The order matters: the refusing server becomes entry 0 and the scripted one entry 1,
         // which the clock value below relies on.
         FrontEndRoad::UseLoginServer(RefusingPort());
         FrontEndRoad::UseLoginServer(run.Port());
         // The steps of LogIn are written out here because the clock has to be set between the
         // typing and the Enter that starts the login.
         FrontEndRoad::ClickAt(MENU_PLAY_X, MENU_PLAY_Y);
         FrontEndRoad::ClickAt(ACCOUNT_X, ACCOUNT_Y);
         FrontEndRoad::Type("player");
         FrontEndRoad::Key(KEY_TAB);
         FrontEndRoad::Type("sample");
         // The random start falls on the refusing server.
         guitest::testNow = ClockThatStartsAt(0, 2);
         FrontEndRoad::Key(KEY_ENTER);
         ASSERT_TRUE(FrontEndRoad::PlayUntil([] { return FrontEndRoad::Chooser() != nullptr; }));
         // The road has moved on from the refusing entry to the second server by itself, without
         // another key from the player.
         EXPECT_EQ(serverPort, run.Port());
     },
     [](const ServerRun& run) {
         // No line of the chooser is clicked in this variant, so the account login is all that the
         // server receives.
         ASSERT_EQ(run.Server().Packets().size(), 1u);
         EXPECT_EQ(run.Server().Packets()[0].bytes[0], 0x80);
     }},
};

// The name given to each variant becomes part of its test's name, so it must be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Scenarios, FrontEndRoadVariant, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<VARIANT>& info) { return std::string(info.param.name); });

TEST_F(FrontEndRoad, TheServerChooserClosedWithoutAChoiceBringsBackAMainMenu)
{
    ServerRun run(nettest::ScenarioFile("first-server-down.txt"));
    UseLoginServer(run.Port());
    LogIn("sample");
    ASSERT_TRUE(PlayUntil([] { return Chooser() != nullptr; }));
    // Even when the menu went meanwhile, one comes back.
    delete CGumpManager::pMainMenuGump;
    CScrollChoiceGump* chooser = Chooser();
    // A right click inside the chooser, button down and up at the same point, closes it without a
    // choice.
    MouseManager::OnRButtonDown(chooser->x + 20, chooser->y + 20);
    MouseManager::OnRButtonUp(chooser->x + 20, chooser->y + 20);
    EXPECT_EQ(Chooser(), nullptr);
    // The menu was deleted above, so this one must have been made anew by the chooser's closing.
    ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
    EXPECT_EQ(CGumpManager::pMainMenuGump->active, 1);
    // The connection is closed but its object stays, so pSock can still be asked.
    EXPECT_FALSE(CApp::pSock->IsOpen());
    EXPECT_EQ(attemptedLogin, 0);
    EndTheRun(run);
}

TEST_F(FrontEndRoad, InTheGameALostLinksOKLeavesForAFreshMainMenu)
{
    ServerRun run(nettest::ScenarioFile("sample.txt"), 15000);
    UseLoginServer(run.Port());
    LogIn("sample");
    PlayIntoTheWorld();
    ASSERT_EQ(inGame, 1);
    const CClientSock* gameConnection = CApp::pSock;
    // Marks a login attempt by hand, so that the loss is handled with the flag set and the test
    // shows that being in the game is enough to hold back a reconnection.
    attemptedLogin = 1;
    CApp::pSock->Handle_Link_Loss(nullptr);
    EXPECT_EQ(LoginStatusText(), "Connection lost");
    // No reconnection in the game: the same connection object until the player answers.
    EXPECT_EQ(CApp::pSock, gameConnection);
    Key(KEY_ENTER);
    EXPECT_EQ(inGame, 0);
    EXPECT_EQ(isConnected, 0);
    // Leaving the game puts a new, unopened connection object in the old one's place, ready for
    // the next login.
    EXPECT_NE(CApp::pSock, gameConnection);
    EXPECT_FALSE(CApp::pSock->IsOpen());
    ASSERT_NE(CGumpManager::pMainMenuGump, nullptr);
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
    // The map window outlives the game but is switched off.
    EXPECT_EQ(GraphicManager::pMapGump->active, 0);
    // The world's windows went with the world, the weather's drops included.
    EXPECT_EQ(CGumpManager::contains, CGumpManager::pMainMenuGump);
    // Behind the menu at the head of the list only the map window and the edges of the game area
    // may remain.
    for (CGump* window = CGumpManager::contains->pNext; window != nullptr; window = window->pNext)
        EXPECT_TRUE(window->IsMapGump() || window->IsGameAreaEdgeGump()) << window->name;
    EndTheRun(run);
    // The logout left before the connection went.
    EXPECT_EQ(run.Server().Packets().back().bytes, (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FrontEndRoad, ALostLinkOnTheRoadShowsItAndLogsInAgain)
{
    // The script takes the login twice: it closes the first connection after the account packet
    // and holds the second open until the client closes. "Verifying Account... " is shown on the
    // first attempt as well, so the wait below also asks for waitedTicks to stand at
    // RECONNECT_PASSES.
    ServerRun run("listen login 0\naccept login\nseed\nexpect 80\nclose\naccept login\nseed\nexpect 80\nwait-close\n");
    UseLoginServer(run.Port());
    LogIn("sample");
    // The server closes the first connection: "Connection lost", then a new connection and login.
    ASSERT_TRUE(PlayUntil([] { return CApp::pSock->IsOpen() && LoginStatusText() == "Verifying Account... " &&
                                          waitedTicks == CClientSock::RECONNECT_PASSES; }));
    EndTheRun(run);
    const auto& packets = run.Server().Packets();
    // Two logins and nothing more. The second came over a new connection with the account and
    // password typed once, so the client kept them for the repeat.
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1].connection, 2);
    EXPECT_EQ(Field(packets[1].bytes, 1, 30), "player");
    EXPECT_EQ(Field(packets[1].bytes, 31, 30), "sample");
}

}  // namespace
