// The login road over loopback against the scripted server, from the account login to the player
// in the world, driven through the login road's own steps as the screens will call them, with the
// screens recorded (nettest::RecordedScreens). The world is the sample data set's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/loginservers.h"
#include "app/settings.h"
#include "datagen/sampleworld.h"
#include "platform/platform.h"
#include "support/testsupport.h"
#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "gui/weathermanager.h"
#include "net/loginroad.h"
#include "netfixture.h"
#include "render/fontmanager.h"
#include "render/drawmanager.h"
#include "netfixture.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"
#include "worldresponder.h"

namespace {

using nettest::Bytes;
using nettest::Screens;
using nettest::ServerRun;
namespace world = datagen::world;

// Must equal the key in the relay packet of the scenarios, since the seed and the game login are
// compared with it.
constexpr std::uint32_t RELAY_KEY = 0x1234ABCDu;

// A data set of the road tests alone: the road writes its settings into the data set's "ek.cfg".
const datatest::SampleSet& RoadSample()
{
    // Built at the first call and shared by the tests of this process, so what one test writes
    // into its settings file is there for the next.
    static const datatest::SampleSet sample;
    return sample;
}

// Installed as the application's reset hook during the tests, so that a reset asked for on the
// road clears the objects and the map.
void ResetTheWorld()
{
    CObjectManager::ResetAll();
    MapManager::ResetAll();
}

// The effect windows, and those of them that fly.
int EffectWindows(bool flightsOnly = false)
{
    // Walks the window list from its head. The cast to CMissileGump is made only after
    // IsMissileGump has said yes, so keep the two checks in this order.
    int n = 0;
    for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
        if (g->IsMissileGump() && (!flightsOnly || static_cast<CMissileGump*>(g)->stationary == 0))
            ++n;
    return n;
}

// Reads a fixed field up to its first zero. Without a zero, `find` gives npos and the whole width
// is kept. The packet must reach to `at + width`.
std::string Field(const Bytes& packet, std::size_t at, std::size_t width)
{
    const std::string field(packet.begin() + static_cast<long>(at), packet.begin() + static_cast<long>(at + width));
    return field.substr(0, field.find('\0'));
}

// Four bytes, highest first. They are widened to 32 unsigned bits before the shift, because a byte
// would be promoted to a signed int, which a shift by 24 can overflow.
std::uint32_t Word(const Bytes& packet, std::size_t at)
{
    return std::uint32_t{packet[at]} << 24 | std::uint32_t{packet[at + 1]} << 16 | std::uint32_t{packet[at + 2]} << 8 |
           packet[at + 3];
}

// Sets up a world with a player but no map position, and offers the road's steps as public static
// functions: the variant table holds plain function pointers, which cannot carry a test object
// with them.
class LoginRoad : public nettest::NetTest {
protected:
    void SetUp() override
    {
        nettest::NetTest::SetUp();
        // Opened before the managers start and released in TearDown after they have shut down, so
        // the data files outlast their users.
        files = std::make_unique<datatest::OpenDataFiles>(RoadSample().path(), datatest::Settings{});
        // Made once and left in place by TearDown, so later tests find it there.
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        MapManager::startup();
        DrawManager::startup();
        // The welcome message is shown only in a font that is loaded.
        FontManager::startup();
        // Starts without a serial, so the 0x100 checked at the end must have come from the login.
        pPlayerObject = EK_NEW CPlayer(0, 0, 0);
        savedHooks = appHooks;
        savedTimeZone = myTimeZone;
        // Veylmarch's time zone: it is listed first.
        myTimeZone = -5;
        // Put in place after the old hooks were saved, or TearDown would restore this one.
        appHooks.resetAll = ResetTheWorld;
        std::strcpy(CApp::acctFirstName, "player");
        std::strcpy(CApp::acctPassword, "sample");
        CApp::acctLastName[0] = '\0';
        CApp::pSock = EK_NEW CClientSock;
    }

    // The connection goes first, then the windows and effects, then the objects and the player,
    // and the managers and data files last, so that nothing is taken away while something that
    // came from it remains.
    void TearDown() override
    {
        delete CApp::pSock;
        CApp::pSock = nullptr;
        CGumpManager::ResetMissiles();
        WeatherManager::StopAllWeather();
        darkness = 0;
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        // Ends only because a bark that is deleted takes itself off the head of this list.
        while (CGumpManager::pNullBarks != nullptr)
            delete CGumpManager::pNullBarks;
        appHooks = savedHooks;
        myTimeZone = savedTimeZone;
        FontManager::shutdown();
        CObjectManager::shutdown();
        files.reset();
        nettest::NetTest::TearDown();
    }

public:
    // The steps of the road, also used by the variant table.
    // Polls whatever connection CApp::pSock holds, as the main loop does, until `done`.
    static bool PlayUntil(const std::function<bool()>& done, int milliseconds = 8000)
    {
        // `done` is tested before the clock, so a condition that already holds returns true
        // without a poll, even with no time left. The steady clock keeps changes of the system
        // time out of the limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Read anew in each round: a relay may replace the connection object while this loop
            // runs.
            CApp::pSock->SelectPoll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void UseLoginServer(std::uint16_t port, bool backup = false)
    {
        AddLoginServer(("127.0.0.1," + std::to_string(port)).c_str(), backup);
    }

    // The account login screen's OK: the connection, then the request.
    static void LogIn(const char* password)
    {
        // The global copy is what gets sent here, so it has to be set first. A failed assertion
        // below leaves this function only, and the calling test goes on.
        std::strcpy(CApp::acctPassword, password);
        ASSERT_EQ(ConnectLoginServer(), 1);
        Do_AcctLogin(CApp::acctFirstName, CApp::acctPassword, CApp::nextLoginKey);
    }

    // From the account login to the character list: the first server of the chooser is chosen.
    static void ReachTheCharacterList()
    {
        // The chooser must be filled before its first entry can be read. Which server that is
        // depends on the player's time zone.
        ASSERT_TRUE(PlayUntil([] { return !Screens().chooser.empty(); }));
        SelectGameServer(Screens().chooser[0].value, Screens().chooser[0].text.c_str());
        ASSERT_TRUE(PlayUntil([] { return Screens().Called("ShowCharacterList"); }));
    }

    // The character list's Play on its first line.
    static void PlayTheFirstCharacter()
    {
        ASSERT_FALSE(Screens().characters.empty());
        // A copy, so that the name and slot stay valid if the login changes the recorded list.
        const nettest::RecordedScreens::CHARACTER first = Screens().characters.front();
        std::strcpy(CApp::name, first.name.c_str());
        CApp::currentChar = first.slot;
        Do_PreLogin(CApp::name, "", first.slot);
    }

    static void ExpectInTheWorldAtTheStart()
    {
        EXPECT_EQ(isConnected, 1);
        EXPECT_EQ(inGame, 1);
        EXPECT_EQ(CApp::UserID, 0x100u);
        // Stops here if the player is missing, as the checks below read through the pointer.
        ASSERT_NE(pPlayerObject, nullptr);
        EXPECT_EQ(pPlayerObject->inVoid, 0);
        EXPECT_EQ(pPlayerObject->serial, 0x100u);
        EXPECT_EQ(pPlayerObject->objectType, 400);
        EXPECT_EQ(pPlayerObject->locX, world::START_X);
        EXPECT_EQ(pPlayerObject->locY, world::START_Y);
        EXPECT_EQ(pPlayerObject->locZ, world::START_Z);
        // The map's own position has to follow the player, not just the player's fields.
        EXPECT_EQ(MapManager::mapx, world::START_X);
        EXPECT_EQ(MapManager::mapy, world::START_Y);
        EXPECT_EQ(MapManager::boundW, world::MAP_WIDTH);
        EXPECT_EQ(MapManager::boundH, world::MAP_HEIGHT);
        EXPECT_TRUE(Screens().Called("CloseFrontEnd"));
        EXPECT_TRUE(Screens().Called("ActivateWorldView"));
        // The welcome among the system texts: the sample world's rain may already have begun.
        bool welcomed = false;
        for (const CBarkGump* bark = CGumpManager::pNullBarks; bark != nullptr; bark = bark->pNextBark)
            welcomed = welcomed || std::strcmp(bark->text.chars(), "Welcome to Solvan Online!") == 0;
        EXPECT_TRUE(welcomed);
    }

    // Closes the client's side so that the scenario's last wait-close ends, and checks it played;
    // only then may the test read what the server received.
    static void EndTheRun(ServerRun& run)
    {
        delete CApp::pSock;
        // TearDown deletes this pointer again, which does nothing on null.
        CApp::pSock = nullptr;
        ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    }

protected:
    std::unique_ptr<datatest::OpenDataFiles> files;
    APP_HOOKS savedHooks;
    int savedTimeZone = 0;
};

// Follows the whole road across two connections and then compares what the server received, byte
// by byte. The client's state is checked while the connection lives, the server's records only
// after EndTheRun.
TEST_F(LoginRoad, SampleRoadEndsWithThePlayerInTheWorld)
{
    // The game server elsewhere, so that the relay makes a connection of its own.
    ServerRun run(nettest::RelayedElsewhere(nettest::ScenarioFile("sample.txt")), 15000);
    // The tip asked for at the world's entry is the last one shown before; the server's answer may
    // show the next one before the run ends.
    const std::int32_t tipAsked = glb_LastTip;
    // The single entry, so the start drawn for the login cannot matter.
    UseLoginServer(run.Port());
    LogIn("sample");
    EXPECT_TRUE(Screens().Called("ShowWaiting Verifying Account... "));
    ReachTheCharacterList();
    PlayTheFirstCharacter();
    EXPECT_TRUE(Screens().Called("ShowWaiting Entering Veylmarch... "));
    ASSERT_TRUE(PlayUntil([] { return inGame != 0; }));
    ExpectInTheWorldAtTheStart();
    // Then the sample world's weather and effects: rain, a dimmer light, an explosion and, after a
    // pause, the fireball in flight.
    ASSERT_TRUE(PlayUntil([] { return EffectWindows(true) == 1; }));
    // These checks rely on the wait above: the flight comes last, so the weather, the light and
    // the explosion are already there when it appears.
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::RAIN);
    EXPECT_EQ(WeatherManager::NumParticles(), 40);
    EXPECT_EQ(darkness, 4);
    // The explosion, which stands still, and the fireball.
    EXPECT_EQ(EffectWindows(), 2);
    EXPECT_EQ(connectedToUserserv, 1);
    EXPECT_EQ(gotUserServer, 1);
    EXPECT_STREQ(curServerName, "Veylmarch");
    EXPECT_EQ(connectionSeed, RELAY_KEY);
    EXPECT_EQ(CApp::nextLoginKey, 7);
    // The sample world's game server then populates the world around the player.
    ASSERT_TRUE(PlayUntil([] { return CObjectManager::mobileCount == 4; }));
    for (const std::uint32_t serial : {testserver::WorldResponder::COINS, testserver::WorldResponder::CHEST,
                                       testserver::WorldResponder::HOUSE, testserver::WorldResponder::HUMAN,
                                       testserver::WorldResponder::ANIMAL, testserver::WorldResponder::MONSTER})
        EXPECT_NE(CObjectManager::GetDynamicObjById(serial), nullptr) << serial;
    // Populating the world must not have moved the player.
    EXPECT_EQ(pPlayerObject->locX, world::START_X);
    EXPECT_EQ(pPlayerObject->locY, world::START_Y);
    EndTheRun(run);

    // One seed for each connection: the first is the client's own address, the second the key
    // handed over by the relay.
    const auto& seeds = run.Server().Seeds();
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0], CClientSock().LocalAddress());
    EXPECT_EQ(seeds[1], RELAY_KEY);
    const auto& packets = run.Server().Packets();
    // The account login, the server choice, the game login, the play request and, with ShowTips
    // on, the request for the next tip.
    ASSERT_EQ(packets.size(), 5u);
    const Bytes& account = packets[0].bytes;
    EXPECT_EQ(packets[0].connection, 1);
    ASSERT_EQ(account[0], 0x80);
    EXPECT_EQ(Field(account, 1, 30), "player");
    EXPECT_EQ(Field(account, 31, 30), "sample");
    // The number of the chosen server, 1, in two bytes with the high one first.
    EXPECT_EQ(packets[1].bytes, (Bytes{0xA0, 0x00, 0x01}));
    const Bytes& gameLogin = packets[2].bytes;
    EXPECT_EQ(packets[2].connection, 2);
    ASSERT_EQ(gameLogin[0], 0x91);
    // The key comes back inside the packet as well as in the seed, ahead of the account name at 5
    // and the password at 35.
    EXPECT_EQ(Word(gameLogin, 1), RELAY_KEY);
    EXPECT_EQ(Field(gameLogin, 5, 30), "player");
    EXPECT_EQ(Field(gameLogin, 35, 30), "sample");
    const Bytes& play = packets[3].bytes;
    EXPECT_EQ(packets[3].connection, 2);
    ASSERT_EQ(play[0], 0x5D);
    EXPECT_EQ(Field(play, 5, 30), "Wanderer");
    // The slot of the first character, in the four bytes from 65.
    EXPECT_EQ(Word(play, 65), 0u);
    EXPECT_EQ(packets[4].bytes, (Bytes{0xA7, static_cast<std::uint8_t>(tipAsked >> 8),
                                       static_cast<std::uint8_t>(tipAsked), 0x01}));
}

// Overrides the zone -5 from SetUp, which would put Veylmarch first. From zone 1 the distances are
// 0 for Talvor and 6 for Veylmarch, so the chooser turns the order round and ReachTheCharacterList
// picks Talvor.
TEST_F(LoginRoad, ServerListIsOrderedByTimeZoneAndCharactersAndPlacesAreStored)
{
    myTimeZone = 1;
    ServerRun run(nettest::ScenarioFile("sample.txt"), 15000);
    UseLoginServer(run.Port());
    LogIn("sample");
    ReachTheCharacterList();
    // Talvor shares the player's time zone, Veylmarch is 6 hours away.
    ASSERT_EQ(Screens().chooser.size(), 2u);
    EXPECT_EQ(Screens().chooser[0], (nettest::RecordedScreens::CHOICE{2, "Talvor", 0}));
    EXPECT_EQ(Screens().chooser[1], (nettest::RecordedScreens::CHOICE{1, "Veylmarch", 0}));
    EXPECT_EQ(Screens().chooserForm.art, 1228);
    EXPECT_EQ(Screens().characters,
              (std::vector<nettest::RecordedScreens::CHARACTER>{{"Wanderer", 0}, {"Scribe", 1}}));
    EXPECT_EQ(CApp::numCharacters, 2);
    EXPECT_STREQ(CApp::characterNames[1], "Scribe");
    ASSERT_EQ(CApp::numStartingPlaces, 2);
    EXPECT_STREQ(CApp::PlaceNameList[0], "Veylmarch: The Crossroads");
    EXPECT_STREQ(CApp::PlaceNameList[1], "Veylmarch: The Old House");
    EXPECT_EQ(CApp::PlaceNameNum[1], 1u);
    PlayTheFirstCharacter();
    ASSERT_TRUE(PlayUntil([] { return inGame != 0; }));
    EndTheRun(run);
}

// The variants of the road, each a scenario of its own, driven as far as it goes.
struct VARIANT {
    const char* scenario;
    // Plays the client's side while the server runs. A lambda given here must capture nothing to
    // fit the plain pointer.
    void (*drive)();
    // Called after the run has ended, when CApp::pSock is null, so it may read the screens, the
    // world and the server's records but not the connection.
    void (*check)(const ServerRun& run);
};

// Looks at the latest message alone, so it has to be called before another one is shown.
void ExpectMessage(const char* text, LoginWindow owner, bool toMainMenu)
{
    const nettest::RecordedScreens::MESSAGE message = Screens().LastMessage();
    EXPECT_EQ(message.text, text);
    EXPECT_EQ(message.owner, owner);
    EXPECT_EQ(message.toMainMenu, toMainMenu);
}

class LoginRoadVariant : public LoginRoad, public testing::WithParamInterface<VARIANT> {};

// One test body for all variants: start the scenario, drive the client, end the run, then check.
TEST_P(LoginRoadVariant, PlaysAsTheServerAnswers)
{
    const VARIANT& variant = GetParam();
    ServerRun run(nettest::ScenarioFile(variant.scenario), 15000);
    UseLoginServer(run.Port());
    variant.drive();
    // An ASSERT inside `drive` returns from that lambda only. Without this test the run would be
    // ended and checked although the client stopped halfway.
    if (HasFatalFailure())
        return;
    EndTheRun(run);
    variant.check(run);
}

const VARIANT VARIANTS[] = {
    {"sample.txt",
     [] {
         // A wrong password first: refused, then typed again.
         LoginRoad::LogIn("wrong");
         // The waiting window, then the refusal.
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return Screens().messages.size() >= 2; }));
         // Waiting for two messages matters: after the first, the latest would still be the
         // waiting text and not the refusal.
         ExpectMessage("Either the Account Name or Password you provided were incorrect.  If this is a new account "
                       "your account may not be active yet, please try again shortly.",
                       LoginWindow::ACCOUNT_LOGIN, false);
         EXPECT_TRUE(Screens().Called("CloseLoginStatus"));
         LoginRoad::LogIn("sample");
         LoginRoad::ReachTheCharacterList();
         LoginRoad::PlayTheFirstCharacter();
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return inGame != 0; }));
     },
     [](const ServerRun& run) {
         // Holds after the connection is gone, since it reads the world and the recorded screens.
         LoginRoad::ExpectInTheWorldAtTheStart();
         const auto& packets = run.Server().Packets();
         ASSERT_GE(packets.size(), 2u);
         EXPECT_EQ(Field(packets[0].bytes, 31, 30), "wrong");
         EXPECT_EQ(Field(packets[1].bytes, 31, 30), "sample");
     }},
    {"server-full.txt",
     [] {
         LoginRoad::LogIn("sample");
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return !Screens().chooser.empty(); }));
         // Chosen by hand instead of through ReachTheCharacterList, which would wait for a
         // character list that a full server never sends. The closed socket marks the end here.
         SelectGameServer(Screens().chooser[0].value, Screens().chooser[0].text.c_str());
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return !CApp::pSock->IsOpen(); }));
     },
     [](const ServerRun&) {
         EXPECT_TRUE(Screens().Called("ShowWaiting The server you have selected is full, sorry for the "
                                      "inconvenience.  Please use another server or try again later. (cancellable)"));
         EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::MAIN_MENU);
         EXPECT_EQ(attemptedLogin, 0);
         EXPECT_EQ(gotUserServer, 0);
         // No relay took place, so no key may have been taken over.
         EXPECT_EQ(connectionSeed, 0u);
     }},
    {"login-reject.txt",
     [] {
         LoginRoad::LogIn("sample");
         LoginRoad::ReachTheCharacterList();
         LoginRoad::PlayTheFirstCharacter();
         // The hint window closing is the sign that the refusal has been handled.
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return Screens().Called("CloseHintWindow"); }));
     },
     [](const ServerRun&) {
         ExpectMessage("Another character from this account is currently online in this world.  You must either "
                       "log in as that character or wait for it to time out.",
                       LoginWindow::CHARACTER_LIST, false);
         EXPECT_TRUE(Screens().Called("CloseHintWindow"));
         EXPECT_EQ(isConnected, 0);
         EXPECT_EQ(inGame, 0);
         // The player object exists from SetUp, but a refused login must leave it outside the
         // world.
         EXPECT_NE(pPlayerObject->inVoid, 0);
     }},
    {"delete-character.txt",
     [] {
         LoginRoad::LogIn("sample");
         LoginRoad::ReachTheCharacterList();
         // The delete dialog's OK: the request with the typed password and the line's slot.
         PacketStorage<PDSTRUCT_ACCT_DEL_CHAR> remove;
         // An empty password and slot 0, which the check finds again in the packet as the word at
         // 31.
         PacketManager::MakePacket(&remove, "", std::uint32_t{0});
         CApp::pSock->SendPacket(&remove);
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return Screens().Called("ActivateCharacterList"); }));
     },
     [](const ServerRun& run) {
         // Scribe was in slot 1 before and now stands in slot 0: the list comes from the server's
         // new answer, not from the old one with a line removed.
         EXPECT_EQ(Screens().characters, (std::vector<nettest::RecordedScreens::CHARACTER>{{"Scribe", 0}}));
         // Each slot must have been cleared before the refill, not just the deleted one, or old
         // lines would remain beside the new.
         for (int slot = 0; slot < CApp::NUM_CHARACTER_SLOTS; ++slot)
             EXPECT_TRUE(Screens().Called("RemoveChar " + std::to_string(slot))) << slot;
         EXPECT_EQ(CApp::numCharacters, 1);
         EXPECT_STREQ(CApp::characterNames[0], "Scribe");
         EXPECT_STREQ(CApp::characterNames[1], "");
         const auto& packets = run.Server().Packets();
         ASSERT_EQ(packets.size(), 4u);
         EXPECT_EQ(packets[3].bytes[0], 0x83);
         EXPECT_EQ(Word(packets[3].bytes, 31), 0u);
     }},
    {"cancel.txt",
     [] {
         LoginRoad::LogIn("sample");
         LoginRoad::ReachTheCharacterList();
         // The character list's Cancel: the logout leaves before the connection closes.
         SendLogout();
         CApp::pSock->Close();
     },
     [](const ServerRun& run) {
         EXPECT_EQ(attemptedLogin, 0);
         const auto& packets = run.Server().Packets();
         ASSERT_EQ(packets.size(), 4u);
         // The type byte followed by four bytes of 0xFF, received as the fourth and last packet:
         // the close did not overtake it.
         EXPECT_EQ(packets[3].bytes, (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
     }},
    {"own-address.txt",
     [] {
         LoginRoad::LogIn("sample");
         // Kept to compare after the relay. The same pointer shows that no new connection object
         // was made.
         const CClientSock* loginConnection = CApp::pSock;
         LoginRoad::ReachTheCharacterList();
         EXPECT_EQ(CApp::pSock, loginConnection);
         LoginRoad::PlayTheFirstCharacter();
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return inGame != 0; }));
     },
     [](const ServerRun& run) {
         LoginRoad::ExpectInTheWorldAtTheStart();
         // One seed and connection 1 for each packet show the same from the server's side: the
         // game login went over the login connection.
         EXPECT_EQ(run.Server().Seeds().size(), 1u);
         for (const testserver::ReceivedPacket& packet : run.Server().Packets())
             EXPECT_EQ(packet.connection, 1);
     }},
    // The relay names the client's own address at another port: the connection stays all the same.
    {"own-address-other-port.txt",
     [] {
         LoginRoad::LogIn("sample");
         const CClientSock* loginConnection = CApp::pSock;
         LoginRoad::ReachTheCharacterList();
         EXPECT_EQ(CApp::pSock, loginConnection);
         LoginRoad::PlayTheFirstCharacter();
         ASSERT_TRUE(LoginRoad::PlayUntil([] { return inGame != 0; }));
     },
     [](const ServerRun& run) {
         LoginRoad::ExpectInTheWorldAtTheStart();
         EXPECT_EQ(run.Server().Seeds().size(), 1u);
         for (const testserver::ReceivedPacket& packet : run.Server().Packets())
             EXPECT_EQ(packet.connection, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LoginRoadVariant, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<VARIANT>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name to be unique. The ending is cut, the index added
                             // and each dash replaced: "own-address.txt" at index 5 becomes
                             // "own_address_5".
                             std::string name = info.param.scenario;
                             name = name.substr(0, name.find('.')) + "_" + std::to_string(info.index);
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

// The start entry that the random start of ConnectLoginServer draws for a clock value.
std::uint32_t ClockThatStartsAt(int entry, int count)
{
    // Tries the clock values from 1 upwards until the first draw after seeding falls on `entry`.
    // It ends only for an entry from 0 to `count` - 1, and fits only while ConnectLoginServer
    // seeds and draws in this same way.
    for (std::uint32_t clock = 1;; ++clock) {
        std::srand(clock);
        if (std::rand() % count == entry)
            return clock;
    }
}

// At namespace scope so that the clock lambdas can read it without capturing anything.
std::uint32_t fixedClock = 0;

// A port of 127.0.0.1 where nothing listens: every connection to it is refused.
std::uint16_t RefusingPort()
{
    // Binding to port 0 lets the system pick a free port, and `getsockname` then tells which. The
    // socket never listens and is closed again, so a connection to that port is refused.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x7F000001u);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    // The socket address holds the port in network order.
    return ntohs(address.sin_port);
}

TEST_F(LoginRoad, RefusingFirstLoginServerIsPassedForTheNext)
{
    ServerRun run(nettest::ScenarioFile("first-server-down.txt"));
    UseLoginServer(RefusingPort());
    UseLoginServer(run.Port("login"));
    // Fixes the start on entry 0 of the two, the refusing one. With a free draw the login could
    // begin at the good server and pass without trying the other.
    fixedClock = ClockThatStartsAt(0, 2);
    SetClockSource({[] { return fixedClock; }, nullptr});
    LogIn("sample");
    // Put back before the assertions that can leave the test, so that later tests do not run on
    // the fixed clock.
    SetClockSource({nullptr, nullptr});
    EXPECT_EQ(serverPort, run.Port("login"));
    ASSERT_TRUE(PlayUntil([] { return !Screens().chooser.empty(); }));
    EndTheRun(run);
}

// No clock is fixed here: both login servers refuse, so every start leads to the backup. The index
// 0 is the backup's place in its own list.
TEST_F(LoginRoad, BackupServerIsTriedWhenEveryLoginServerRefuses)
{
    ServerRun run(nettest::ScenarioFile("first-server-down.txt"));
    UseLoginServer(RefusingPort());
    UseLoginServer(RefusingPort());
    UseLoginServer(run.Port("login"), true);
    LogIn("sample");
    EXPECT_EQ(serverPort, run.Port("login"));
    EXPECT_EQ(currentBackupLoginServ, 0);
    ASSERT_TRUE(PlayUntil([] { return !Screens().chooser.empty(); }));
    EndTheRun(run);
}

// With the login server and the backup both refusing, the attempt must end by itself: result 0,
// the attempt flag cleared and the socket closed.
TEST_F(LoginRoad, NoServerToReachEndsTheAttempt)
{
    UseLoginServer(RefusingPort());
    UseLoginServer(RefusingPort(), true);
    EXPECT_EQ(ConnectLoginServer(), 0);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_FALSE(CApp::pSock->IsOpen());
}

// No entry is added at all, which must be told apart in the log from servers that refuse.
TEST_F(LoginRoad, NoLoginServerConfiguredIsReported)
{
    ektest::LogWatch log;
    EXPECT_EQ(ConnectLoginServer(), 0);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_TRUE(log.contains("EKReport::error: ConnectLoginServer: no login server is configured.\n"));
}

TEST_F(LoginRoad, UnresolvedEntryIsSkippedForTheNext)
{
    ServerRun run(nettest::ScenarioFile("first-server-down.txt"));
    // An entry with a port but no host, placed first; the clock below makes the login start with
    // it.
    AddLoginServer(",2593", false);
    UseLoginServer(run.Port("login"));
    fixedClock = ClockThatStartsAt(0, 2);
    SetClockSource({[] { return fixedClock; }, nullptr});
    ektest::LogWatch log;
    LogIn("sample");
    SetClockSource({nullptr, nullptr});
    EXPECT_TRUE(log.contains("has no address; skipped.\n"));
    ASSERT_TRUE(PlayUntil([] { return !Screens().chooser.empty(); }));
    EndTheRun(run);
}

TEST_F(LoginRoad, ConnectedSocketIsKeptAndTheRequestSentAtOnce)
{
    // The scenario accepts one connection and reads one seed but two account logins (0x80), so it
    // can finish only if the second login uses the first connection.
    ServerRun run("listen login\naccept login\nseed\nexpect 80\nexpect 80\nwait-close\n");
    UseLoginServer(run.Port());
    LogIn("sample");
    const CClientSock* first = CApp::pSock;
    LogIn("sample");
    EXPECT_EQ(CApp::pSock, first);
    // Nothing polls the socket in this test, so what is still waiting must be sent before
    // EndTheRun deletes the connection.
    CApp::pSock->ForceAllSend();
    EndTheRun(run);
}

}  // namespace
