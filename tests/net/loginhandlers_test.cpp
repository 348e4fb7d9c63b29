// The login handlers on packets given whole: what they show and store, and hostile packets
// (counts larger than the packet, texts without their terminator, a place index past the list,
// a map number that does not exist) refused or cut with a log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "net/loginroad.h"
#include "netfixture.h"
#include "platform/platform.h"
#include "support/testsupport.h"
#include "world/mapmanager.h"

namespace {

using nettest::Bytes;
using nettest::Screens;

// Writes the low `width` bytes of `value`, highest first: Put(bytes, 1, 368, 2) stores 0x01 and
// 0x70. The vector must already hold `at + width` bytes, since nothing grows here.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int n = 0; n < width; ++n)
        bytes[at + static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - n)));
}

// Copies the characters alone, without a terminator. A text shorter than its field ends at the
// zeros Variable filled in; one that fills the field runs straight into the next field, which the
// cutting tests rely on.
void PutText(Bytes& bytes, std::size_t at, const std::string& text)
{
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// A zeroed packet that carries its whole length, type byte included, in bytes 1 and 2. `length`
// must be at least 3 for that header to fit.
Bytes Variable(std::uint8_t type, std::size_t length)
{
    Bytes bytes(length, 0);
    bytes[0] = type;
    Put(bytes, 1, static_cast<std::uint32_t>(length), 2);
    return bytes;
}

// Takes the packet by value, so the handler works on a copy that lives until Dispatch returns and
// the caller's bytes stay as built. No connection is read: the handler runs before this returns.
void Handle(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

// A server list: key 7 and the servers given, each 40 bytes.
struct SERVER {
    std::uint16_t number;
    // At most 32 characters: the field lies between the number and the `full` byte at offset 34.
    std::string name;
    std::uint8_t full;
    // Signed hours, sent as one byte: -5 travels as 0xFB.
    std::int8_t zone;
};
// `claimed` is written as the count whatever `servers` holds, so a test can make the count lie
// while the length in the header stays true. Three servers give 6 + 40 * 3 = 126 bytes.
Bytes ServerList(const std::vector<SERVER>& servers, std::size_t claimed)
{
    Bytes bytes = Variable(0xA8, 6 + 40 * servers.size());
    bytes[3] = 7;
    Put(bytes, 4, static_cast<std::uint32_t>(claimed), 2);
    for (std::size_t n = 0; n < servers.size(); ++n) {
        const std::size_t at = 6 + 40 * n;
        Put(bytes, at, servers[n].number, 2);
        PutText(bytes, at + 2, servers[n].name);
        bytes[at + 34] = servers[n].full;
        bytes[at + 35] = static_cast<std::uint8_t>(servers[n].zone);
        Put(bytes, at + 36, 0x7F000001u, 4);
    }
    return bytes;
}

// Gives each test a socket object that is not connected and a player's time zone of 0, so that the
// order of a server list depends on the zones in the packet alone.
class LoginHandlers : public nettest::NetTest {
protected:
    void SetUp() override
    {
        nettest::NetTest::SetUp();
        CApp::pSock = EK_NEW CClientSock;
        // The time zone is a global that outlives the test, so its value is kept here for
        // TearDown.
        saved = myTimeZone;
        myTimeZone = 0;
    }
    void TearDown() override
    {
        myTimeZone = saved;
        nettest::NetTest::TearDown();
    }
    int saved = 0;
};

// With the player in zone 0 the servers lie 5, 1 and 50 hours away, so the chooser shows the
// second, the first and then the third. The stored list keeps the packet's order, which is why the
// name cut to 15 characters is found at index 1.
TEST_F(LoginHandlers, ServerListIsStoredOrderedAndShown)
{
    Handle(ServerList({{1, "Veylmarch", 20, -5}, {0x85, "Talvor of the twenty", 30, 1}, {3, "", 40, 50}}, 3));
    EXPECT_EQ(CApp::nextLoginKey, 7);
    ASSERT_EQ(CApp::numVeylmarchs, 3);
    EXPECT_STREQ(CApp::VeylmarchList[1], "Talvor of the t");
    // An empty name is stored as a null entry, while the chooser shows a text of its own for it.
    EXPECT_EQ(CApp::VeylmarchList[2], nullptr);
    ASSERT_EQ(Screens().chooser.size(), 3u);
    EXPECT_EQ(Screens().chooser[0], (nettest::RecordedScreens::CHOICE{123, "Talvor of the t", 946}));
    EXPECT_EQ(Screens().chooser[1], (nettest::RecordedScreens::CHOICE{1, "Veylmarch", 0}));
    EXPECT_EQ(Screens().chooser[2], (nettest::RecordedScreens::CHOICE{3, "Unknown Server", 0}));
    EXPECT_TRUE(Screens().Called("CloseCharacterList"));
    EXPECT_TRUE(Screens().Called("DeactivateAccountLogin"));
    // The key must also reach the settings file, not just the variable.
    EXPECT_NE(ektest::readFile("ek.cfg").find("NextLoginKey=7"), std::string::npos);
}

TEST_F(LoginHandlers, EmptyServerListEndsTheLogin)
{
    // Set beforehand, so that the 0 expected below shows that the handler cleared it.
    attemptedLogin = 1;
    Handle(ServerList({}, 0));
    EXPECT_EQ(Screens().LastMessage().text,
              "The Solvan Online servers are currently down, please try again in a few moments.");
    EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::ACCOUNT_LOGIN);
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_TRUE(Screens().chooser.empty());
}

// One server makes 46 bytes, while a count of 2 needs 86. The refusal has to come before anything
// is stored or shown, so both the old count and the empty call record are checked.
TEST_F(LoginHandlers, ServerCountPastTheEndIsRefused)
{
    const int before = CApp::numVeylmarchs;
    Handle(ServerList({{1, "Veylmarch", 20, -5}}, 2));
    Handle(ServerList({{1, "Veylmarch", 20, -5}}, 0xFFFF));
    EXPECT_EQ(CApp::numVeylmarchs, before);
    EXPECT_TRUE(Screens().calls.empty());
    ektest::LogWatch log;
    // The smallest case: a header with no server behind it that still claims one.
    Handle(ServerList({}, 1));
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(VEYLMARCH_LIST): packet 0xA8 of 6 bytes refused: its "
                             "server count runs past its end.\n"))
        << log.text();
}

TEST_F(LoginHandlers, NamesWithoutTerminatorsAreCutToTheirFields)
{
    // 32 letters fill the name field to its end, and the next byte is the nonzero 20 of `full`, so
    // a reader looking for a terminator would run on. The stored name stops at 15 characters.
    Handle(ServerList({{1, std::string(32, 'N'), 20, 0}}, 1));
    EXPECT_STREQ(CApp::VeylmarchList[0], std::string(15, 'N').c_str());
    // 305 bytes are the 4 byte head, five slots of 60 and the place count. The 60 letters below
    // fill both the name and the password of the first slot.
    Bytes characters = Variable(0xA9, 305);
    characters[3] = 1;
    PutText(characters, 4, std::string(60, 'C'));
    Handle(characters);
    // Compared over exactly 30 characters, so this check does not itself depend on a terminator.
    EXPECT_EQ(std::string(CApp::characterNames[0], 30), std::string(30, 'C'));
    EXPECT_EQ(std::string(CApp::characterPasswords[0], 30), std::string(30, 'C'));
    ASSERT_EQ(Screens().characters.size(), 1u);
    EXPECT_EQ(Screens().characters[0].name, std::string(30, 'C'));
}

// The old account answer: count and key, the slots, S servers of 17 bytes, P places of 63.
Bytes OldAnswer(const std::vector<std::string>& servers, const std::vector<std::uint8_t>& placeIndexes,
                std::size_t cut = 0)
{
    // 307 is the 5 bytes up to the key, 300 of slots and the two count bytes. Two servers and no
    // places give 341 bytes.
    Bytes bytes = Variable(0x81, 307 + 17 * servers.size() + 63 * placeIndexes.size());
    bytes[4] = 9;
    bytes[305] = static_cast<std::uint8_t>(servers.size());
    for (std::size_t n = 0; n < servers.size(); ++n) {
        bytes[306 + 17 * n] = static_cast<std::uint8_t>(n + 1);
        PutText(bytes, 307 + 17 * n, servers[n]);
    }
    // The place count sits directly behind the last server row, so its position moves with the
    // number of servers: 323 for one server.
    const std::size_t placesAt = 306 + 17 * servers.size();
    bytes[placesAt] = static_cast<std::uint8_t>(placeIndexes.size());
    for (std::size_t n = 0; n < placeIndexes.size(); ++n) {
        // The position in the stored list that the row is meant for, which need not be the row's
        // own order.
        bytes[placesAt + 1 + 63 * n] = placeIndexes[n];
        PutText(bytes, placesAt + 2 + 63 * n, "City");
        PutText(bytes, placesAt + 33 + 63 * n, "Place " + std::to_string(n));
    }
    // A packet cut short still gives its own length truly: only its counts claim more.
    bytes.resize(bytes.size() - cut);
    // Written again because `resize` has made the length from Variable stale. Without this a cut
    // packet would differ from its own header as well as from its counts.
    Put(bytes, 1, static_cast<std::uint32_t>(bytes.size()), 2);
    return bytes;
}

// The number behind the space becomes the zone. From zone 0, West is 2 hours away and East 3, so
// West comes first in the chooser although East comes first in the packet. The place rows carry
// the indexes 1 and 0, so the second row, "Place 1", lands at position 0.
TEST_F(LoginHandlers, OldAnswerTakesTheTimeZonesFromTheNames)
{
    Handle(OldAnswer({"East 3", "West -2", "Nameless"}, {1, 0}));
    EXPECT_EQ(CApp::nextLoginKey, 9);
    ASSERT_EQ(CApp::numVeylmarchs, 3);
    EXPECT_STREQ(CApp::VeylmarchList[0], "East");
    EXPECT_EQ(CApp::timeZone[1], -2);
    // A name without a space keeps its name and an unknown zone: listed last.
    EXPECT_STREQ(CApp::VeylmarchList[2], "Nameless");
    EXPECT_EQ(CApp::timeZone[2], 50);
    ASSERT_EQ(Screens().chooser.size(), 3u);
    EXPECT_EQ(Screens().chooser[0].text, "West");
    EXPECT_EQ(Screens().chooser[1].text, "East");
    EXPECT_EQ(Screens().chooser[2].text, "Nameless");
    EXPECT_EQ(Screens().chooserForm.art, 1226);
    EXPECT_EQ(Screens().chooserForm.listBottom, 205);
    ASSERT_EQ(CApp::numStartingPlaces, 2);
    EXPECT_STREQ(CApp::PlaceNameList[0], "City: Place 1");
    EXPECT_EQ(CApp::PlaceNameNum[0], 0u);
}

// Each packet breaks one rule. The first is 341 - 20 = 321 bytes, but two servers reach to 340.
// The second is 450 - 40 = 410 bytes, which leaves 86 for two rows of 63. In the third, two places
// allow the indexes 0 and 1, not 2.
TEST_F(LoginHandlers, HostileOldAnswersAreRefused)
{
    const struct {
        const char* what;
        Bytes packet;
        const char* why;
    } cases[] = {
        {"servers past the end", OldAnswer({"A 1", "B 2"}, {}, 20), "its server count runs past its end"},
        {"places past the end", OldAnswer({"A 1"}, {0, 1}, 40), "its place count runs past its end"},
        {"a place index past the list", OldAnswer({"A 1"}, {0, 2}), "a place index lies past its list"},
        {"shorter than its slots", Variable(0x81, 200), "it is shorter than its character slots"},
    };
    const int before = CApp::numVeylmarchs;
    for (const auto& c : cases) {
        // A new watch for each case, so the line of an earlier refusal cannot satisfy a later one.
        ektest::LogWatch log;
        Handle(c.packet);
        EXPECT_TRUE(log.contains(std::string("refused: ") + c.why + ".\n")) << c.what << ": " << log.text();
    }
    EXPECT_EQ(CApp::numVeylmarchs, before);
    EXPECT_TRUE(Screens().calls.empty());
}

TEST_F(LoginHandlers, OldAnswerAfterARelayFillsTheCharacterList)
{
    // Marks the answer as coming after a relay: the same packet type then leads to the character
    // list and not to the server chooser.
    gotUserServer = 1;
    Bytes answer = OldAnswer({"A 1"}, {});
    answer[3] = 1;
    // Slot 1, as the slots start at byte 5 and take 60 bytes each. Slot 0 stays blank, and the
    // list must still give "Second" its slot number 1, not its position 0.
    PutText(answer, 5 + 60, "Second");
    Handle(answer);
    EXPECT_EQ(CApp::numCharacters, 1);
    EXPECT_EQ(Screens().characters, (std::vector<nettest::RecordedScreens::CHARACTER>{{"Second", 1}}));
    EXPECT_TRUE(Screens().Called("ShowCharacterList"));
    EXPECT_FALSE(Screens().Called("ShowServerChooser"));
}

TEST_F(LoginHandlers, AccountRefusalsShowTheirMessages)
{
    const struct {
        std::uint8_t code;
        const char* text;
        bool toMainMenu;
    } cases[] = {
        {0, "Either the Account Name or Password you provided were incorrect.  If this is a new account your "
            "account may not be active yet, please try again shortly.",
         false},
        {1, "Someone is already using this account.", false},
        {2, "Your account has been blocked. Please visit accounts.solvan.example for information on reactivating "
            "your account.",
         false},
        {3, "Your account credentials are invalid. Check your user ID and password and try again.", false},
        {9, "There is some problem communicating with Talvor. Please restart Solvan Online and try again.", true},
    };
    for (const auto& c : cases) {
        Handle({0x82, c.code});
        EXPECT_EQ(Screens().LastMessage().text, c.text);
        EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::ACCOUNT_LOGIN);
        EXPECT_EQ(Screens().LastMessage().toMainMenu, c.toMainMenu) << int{c.code};
    }
    // The earlier messages stay recorded, so comparing the count is what shows that code 254 adds
    // none and goes straight to the main menu.
    const std::size_t shown = Screens().messages.size();
    Handle({0x82, 254});
    EXPECT_EQ(Screens().messages.size(), shown);
    EXPECT_TRUE(Screens().Called("GotoMainMenu"));
}

// The first packet has room for one place row but claims two. The second lacks the 305 bytes that
// the slots and the place count take, and the third is too short for its handler. One watch serves
// all three, because each line names its type and length.
TEST_F(LoginHandlers, HostileCharacterPacketsAreRefused)
{
    Bytes places = Variable(0xA9, 305 + 63);
    places[304] = 2;
    ektest::LogWatch log;
    Handle(places);
    Handle(Variable(0xA9, 300));
    Handle(Variable(0x86, 200));
    EXPECT_TRUE(log.contains("(CITIES_AND_CHARS): packet 0xA9 of 368 bytes refused: its place count runs past its "
                             "end.\n"));
    EXPECT_TRUE(log.contains("(CITIES_AND_CHARS): packet 0xA9 of 300 bytes refused"));
    EXPECT_TRUE(log.contains("(ALL_CHARACTERS): packet 0x86 of 200 bytes refused"));
    EXPECT_TRUE(Screens().calls.empty());
}

// The row starts at byte 305 with its index, the city follows at 306 and the place's name at 337.
// Only the name is filled, and the row is still counted, with its index 4 kept.
TEST_F(LoginHandlers, PlaceRowWithoutACityKeepsAnEmptyText)
{
    Bytes places = Variable(0xA9, 305 + 63);
    places[304] = 1;
    places[305] = 4;
    PutText(places, 305 + 32, "Somewhere");
    Handle(places);
    ASSERT_EQ(CApp::numStartingPlaces, 1);
    EXPECT_STREQ(CApp::PlaceNameList[0], "");
    EXPECT_EQ(CApp::PlaceNameNum[0], 4u);
}

// Code 1 removes the current character and steps the selection back, from 3 to 2 but never below
// 0. Once the character list is gone, a refusal is shown without an owner and leads to the main
// menu.
TEST_F(LoginHandlers, GameLoginRefusalsDependOnTheCharacterList)
{
    CApp::currentChar = 0;
    Handle({0x53, 1});
    EXPECT_EQ(Screens().LastMessage().text, "This character does not exist anymore.  You will have to recreate it.");
    EXPECT_TRUE(Screens().Called("RemoveChar 0"));
    EXPECT_EQ(CApp::currentChar, 0);
    CApp::currentChar = 3;
    Handle({0x53, 1});
    EXPECT_EQ(CApp::currentChar, 2);
    Handle({0x53, 4});
    EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::CHARACTER_LIST);
    Screens().characterList = false;
    Handle({0x53, 0});
    EXPECT_EQ(Screens().LastMessage().text, "You entered an incorrect password.  Closing...");
    EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::NONE);
    EXPECT_TRUE(Screens().LastMessage().toMainMenu);
    Handle({0x53, 8});
    EXPECT_EQ(Screens().LastMessage().text, "The client could not attach to the game server. It must have been taken "
                                            "down, please wait a few minutes and try again.");
    EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::ACCOUNT_LOGIN);
}

TEST_F(LoginHandlers, MissingCharacterWithoutAListEndsTheProgram)
{
    // Set before the death test, so that the child, which runs this body again from its start, has
    // it too.
    Screens().characterList = false;
    // The child runs this test alone in a process of its own: its exit must not take along what
    // the other tests of this process made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Handle({0x53, 1}), testing::ExitedWithCode(0), "Access Denied!: Character does not exist.\n Closing");
}

// A known code and an unknown one each give a message while the list is there; without the list
// the packet shows nothing, so the message count must stand still.
TEST_F(LoginHandlers, CharacterResultNeedsTheList)
{
    Handle({0x85, 3});
    EXPECT_EQ(Screens().LastMessage().text,
              "That character is not old enough to delete. The character must be 7 days old before it can be deleted.");
    Handle({0x85, 77});
    EXPECT_EQ(Screens().LastMessage().text, "Couldn't carry out your request.");
    Screens().characterList = false;
    const std::size_t shown = Screens().messages.size();
    Handle({0x85, 0});
    EXPECT_EQ(Screens().messages.size(), shown);
}

// The map number 200 falls back to map 0. The bounds start at x 6000 and ask for 1000 by 0xFFFF,
// and both sizes are cut at the map's edges: the width to what remains right of 6000, the height
// to the full map.
TEST_F(LoginHandlers, WorldEntryKeepsToTheMapThatExists)
{
    Bytes confirm(37, 0);
    confirm[0] = 0x1B;
    Put(confirm, 1, 0x100, 4);
    Put(confirm, 11, 1072, 2);
    Put(confirm, 13, 1072, 2);
    confirm[18] = 200;
    Put(confirm, 23, 6000, 2);
    Put(confirm, 25, 0, 2);
    Put(confirm, 27, 1000, 2);
    Put(confirm, 29, 0xFFFF, 2);
    ektest::LogWatch log;
    Handle(confirm);
    EXPECT_TRUE(log.contains("PacketManager::HandlePacket(LOGIN_CONFIRM): map 200 does not exist; map 0 is used.\n"));
    EXPECT_EQ(MapManager::mapArea, 0);
    EXPECT_EQ(MapManager::boundX, 6000);
    EXPECT_EQ(MapManager::boundW, MapManager::mapWidth - 6000);
    EXPECT_EQ(MapManager::boundY, 0);
    EXPECT_EQ(MapManager::boundH, MapManager::mapHeight);
    EXPECT_EQ(isConnected, 1);
    EXPECT_EQ(CApp::UserID, 0x100u);
}

TEST_F(LoginHandlers, RelayToAnAddressFarAwayIsNeverContacted)
{
    // The tests reach 127.0.0.1 only: three refused attempts end the road as an unreachable game
    // server does.
    attemptedLogin = 1;
    CClientSock* before = CApp::pSock;
    Handle({0x8C, 10, 1, 2, 3, 0x0A, 0x21, 0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(connectionSeed, 0x12345678u);
    EXPECT_NE(CApp::pSock, before);
    EXPECT_FALSE(CApp::pSock->IsOpen());
    EXPECT_EQ(attemptedLogin, 0);
    EXPECT_EQ(gotUserServer, 0);
    EXPECT_TRUE(Screens().Called("SetLoggingIn 1"));
    EXPECT_EQ(Screens().LastMessage().text, "The client could not attach to the game server. It must have been taken "
                                            "down, please wait a few minutes and try again.");
    EXPECT_TRUE(Screens().LastMessage().toMainMenu);
}

// While the hint window is open the packet must not start the game. It is handed over a second
// time after the window has closed, and that one does.
TEST_F(LoginHandlers, GameStartWaitsForTheHintWindow)
{
    Screens().hintWindow = true;
    Handle({0x55});
    EXPECT_EQ(inGame, 0);
    Screens().hintWindow = false;
    Handle({0x55});
    EXPECT_EQ(inGame, 1);
    EXPECT_TRUE(Screens().Called("LoadDesktop"));
}

}  // namespace
