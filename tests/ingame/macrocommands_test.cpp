// The macros' commands, the key route of typed characters and spell casting, over a real
// connection to the sample world's server: each command line to the bytes the server receives or
// the window it opens, nothing outside the game but Paste, the Escape order, the keypad's eight
// walking keys, and casting by (target kind, source, target) to the command text or nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/macrofile.h"
#include "app/spelltable.h"
#include "gui/yesnogump.h"
#include "ingame/radargump.h"
#include "ingame/textgump.h"
#include "loopbackworld.h"
#include "net/macrocommands.h"
#include "net/playeractions.h"
#include "net/spellcasting.h"

namespace {

using loopbacktest::Bytes;
using testserver::WorldResponder;

// The command packet as it goes on the wire: type, then the text and its 0.
Bytes Command(std::uint8_t type, const std::string& text)
{
    // Bytes 1 and 2 hold the packet's whole length, high byte first: four bytes before the text,
    // the text, and the closing 0, hence 5 + size. Command(86, "4") is 12 00 06 56 34 00, six
    // bytes. The high byte is fixed at 0, so a text may have at most 250 characters.
    Bytes packet = {0x12, 0, static_cast<std::uint8_t>(5 + text.size()), type};
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
    return packet;
}

// A five-byte request: the type, then the serial with its high byte first, so Serial(0x06, 0x100)
// is 06 00 00 01 00.
Bytes Serial(std::uint8_t type, std::uint32_t serial)
{
    return {type, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
}

// Adds the state the macro commands read to the connected sample world. The base constructor
// connects before this one runs, and each test checks the outcome itself.
class Commands : public loopbacktest::LoopbackWorld {
protected:
    Commands()
    {
        // These are globals that outlive a test, so they are set here and again in the destructor.
        // -1 stands for no spell cast yet, since 0 is a valid spell index; 0 stands for no object
        // used.
        inGame = 1;
        lastSpellCast = -1;
        lastObjUsed = 0;
    }
    ~Commands() override
    {
        inGame = 0;
        lastSpellCast = -1;
        lastObjUsed = 0;
    }
    // Goes the same way as a macro's own line: parsed into an item, then run. The parsed text is
    // an array the caller has to free, and only after the command has read it.
    static void Run(const std::string& line)
    {
        MACRO_ITEM item;
        ParseCommandLine(line.c_str(), &item);
        RunMacroCommand(item);
        delete[] item.text;
    }
    // Takes what the server answers for a while, so that the connection closes with nothing
    // left to send.
    static void Settle()
    {
        // The condition is nothing but the deadline, so PollUntil keeps handling incoming packets
        // for 300 ms, well inside its own limit of 5 s.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        PollUntil([until] { return std::chrono::steady_clock::now() > until; });
    }
    // What the server received of a type after the commands ran.
    std::vector<Bytes> Sent(std::uint8_t type)
    {
        // The order matters: the answers are taken, the connection is closed, and only then is the
        // server's record read. Closing deletes the socket, so a test can call this once; tests
        // that look at several types do the three steps themselves.
        Settle();
        EXPECT_TRUE(Disconnect());
        return Received(type);
    }
};

// One row: the lines run in order, then the packets of the given type are compared whole and in
// order with those expected. An empty list means that no packet of that type may arrive; packets
// of other types are not looked at.
struct SentCase {
    const char* name;
    std::vector<std::string> lines;
    std::uint8_t type;
    std::vector<Bytes> sent;
};

class CommandBytes : public Commands, public testing::WithParamInterface<SentCase> {};

TEST_P(CommandBytes, SendWhatTheCommandsAskFor)
{
    // The fixture's constructor cannot abort a test with an ASSERT, so it only records whether the
    // world entry arrived, and the test stops here if it did not.
    ASSERT_TRUE(connected);
    for (const std::string& line : GetParam().lines)
        Run(line);
    EXPECT_EQ(Sent(GetParam().type), GetParam().sent);
}

// Spells and skills travel as text. Spell numbers in it count from one, so Heal, index 3, goes as
// "4". An unknown skill name still sends a request, with index 0. The paperdoll request is a use
// of the player's own serial with the top bit set: 0x100 becomes 80 00 01 00. The two "before any"
// rows rely on the fixture having cleared the last spell. The row names become test names, which
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Macros, CommandBytes,
    testing::Values(
        SentCase{"OpenDoor", {"OpenDoor "}, 0x12, {Command(88, "")}},
        SentCase{"BowAndSalute", {"Bow ", "Salute "}, 0x12, {Command(199, "bow"), Command(199, "salute")}},
        SentCase{"CastSpellCountsFromOne", {"CastSpell Heal", "CastSpell Clumsy"}, 0x12,
                 {Command(86, "4"), Command(86, "1")}},
        SentCase{"LastSpellBeforeAnyDoesNothing", {"LastSpell "}, 0x12, {}},
        SentCase{"UseSkillByIndex", {"UseSkill Nothing By That Name"}, 0x12, {Command(36, "0 0")}},
        SentCase{"LastSkillBeforeAnyDoesNothing", {"LastSkill "}, 0x12, {}},
        SentCase{"WarPeaceAsksForWarFromPeace", {"War/Peace "}, 0x72, {{0x72, 1, 4, 0, 0}}},
        SentCase{"OpenSpellbookAsksTheServer", {"Open Spellbook"}, 0x12, {Command(67, "")}},
        SentCase{"OpenPaperdollUsesThePlayerWithBit31", {"Open Paperdoll"}, 0x06,
                 {Serial(0x06, loopbacktest::PLAYER | 0x80000000u)}},
        SentCase{"OpenStatusQueriesThePlayer", {"Open Status"}, 0x34,
                 {{0x34, 0xED, 0xED, 0xED, 0xED, 4, 0x00, 0x00, 0x01, 0x00}}},
        SentCase{"OpenSkillsQueriesTheSkills", {"Open Skills"}, 0x34,
                 {{0x34, 0xED, 0xED, 0xED, 0xED, 5, 0x00, 0x00, 0x01, 0x00}}}),
    [](const testing::TestParamInfo<SentCase>& info) { return std::string(info.param.name); });

// The directions of the step requests the server received (world directions, 0 north).
std::vector<int> StepDirections(const std::vector<Bytes>& requests)
{
    // The direction is in the low three bits of byte 1; higher bits are dropped, so 0x82 would
    // read as 2.
    std::vector<int> directions;
    for (const Bytes& request : requests)
        directions.push_back(request[1] & 0x07);
    return directions;
}

TEST_F(Commands, WalkStepsTheWayItsDirectionNames)
{
    ASSERT_TRUE(connected);
    Run("Walk E");
    // Forgets the first step, which the server has not answered yet, so that the second walk does
    // not depend on it.
    MoveManager::ResetAll();
    Run("Walk NW");
    EXPECT_EQ(StepDirections(Sent(0x02)), (std::vector<int>{2, 7}));
}

TEST_F(Commands, LastSpellCastsTheLastSpellAgainAndLastObjectUsesItBySerial)
{
    ASSERT_TRUE(connected);
    // The variable counts from zero and the command text from one, so 5 is expected as "6".
    lastSpellCast = 5;
    Run("LastSpell ");
    lastObjUsed = WorldResponder::CHEST;
    Run("LastObject ");
    // No object in the world has this serial. That a single 0x06 packet is expected below shows
    // that the lookup fails without sending anything.
    lastObjUsed = 0x40009999;  // gone
    Run("LastObject ");
    Settle();
    ASSERT_TRUE(Disconnect());
    EXPECT_EQ(Received(0x12), std::vector<Bytes>{Command(86, "6")});
    EXPECT_EQ(Received(0x06), std::vector<Bytes>{Serial(0x06, WorldResponder::CHEST)});
}

TEST_F(Commands, SpeechCommandsSayInTheirModes)
{
    ASSERT_TRUE(connected);
    for (const char* line : {"Say hello there", "Emote waves", "Whisper psst", "Yell HEY"})
        Run(line);
    Settle();
    ASSERT_TRUE(Disconnect());
    std::vector<std::pair<int, std::string>> said;
    // Byte 3 is the speech mode and the text starts at byte 8; the last byte is the closing 0 and
    // is left out.
    for (const Bytes& speech : Received(0x03))
        said.emplace_back(speech[3], std::string(speech.begin() + 8, speech.end() - 1));
    // The argument is sent without its command word, and an emote gets its asterisks from the
    // client, not from the typed line.
    EXPECT_EQ(said, (std::vector<std::pair<int, std::string>>{
                        {0, "hello there"}, {2, "*waves*"}, {8, "psst"}, {9, "HEY"}}));
}

TEST_F(Commands, AllNamesAsksForEveryMobileInView)
{
    ASSERT_TRUE(connected);
    Run("AllNames ");
    Settle();
    ASSERT_TRUE(Disconnect());
    std::vector<Bytes> looks = Received(0x09);
    // The order in which the client goes through the mobiles does not matter here. Serials are
    // stored high byte first, so sorting the packets puts them in ascending order of serial, as
    // the expected list has them. The player's own serial is not among them.
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(looks, (std::vector<Bytes>{Serial(0x09, WorldResponder::HUMAN), Serial(0x09, WorldResponder::ANIMAL),
                                         Serial(0x09, WorldResponder::MONSTER)}));
}

TEST_F(Commands, WindowCommandsOpenCloseMinimizeAndRestoreTheirKinds)
{
    ASSERT_TRUE(connected);
    InstallLayerHooks();
    Run("Open Journal");
    // GetMacroGump takes the number of a window kind: 3 finds the journal here and 8 the overview.
    CGump* journal = GetMacroGump(3);
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->IsTextGump());
    Run("Minimize Journal");
    EXPECT_EQ(journal->minimized, 1);
    Run("Maximize Journal");
    EXPECT_EQ(journal->minimized, 0);
    Run("Close Journal");
    EXPECT_EQ(GetMacroGump(3), nullptr);
    Run("Open Overview");
    ASSERT_NE(CGumpManager::pRadarGump, nullptr);
    EXPECT_EQ(GetMacroGump(8), CGumpManager::pRadarGump);
    // Opening it again must leave kind 8 leading to the window that pRadarGump holds.
    Run("Open Overview");
    EXPECT_EQ(GetMacroGump(8), CGumpManager::pRadarGump);
    Run("Close Overview");
    EXPECT_EQ(CGumpManager::pRadarGump, nullptr);
    Run("Close Skills");  // none open: nothing
}

TEST_F(Commands, QuitGameAsksOnceWhileNoOtherBoxIsOpen)
{
    ASSERT_TRUE(connected);
    Run("QuitGame ");
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    CGump* const box = CGumpManager::modalGump;
    Run("QuitGame ");
    EXPECT_EQ(CGumpManager::modalGump, box);
    // An unchanged modal pointer would not show a second box placed behind the first, so the
    // top-level windows are counted by name as well.
    int boxes = 0;
    for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
        boxes += std::string(w->name) == CYesNoGump::NAME ? 1 : 0;
    EXPECT_EQ(boxes, 1);
}

TEST_F(Commands, OutsideTheGameOnlyPasteActs)
{
    ASSERT_TRUE(connected);
    // The connection stays up, so only the in-game flag can hold the commands back.
    inGame = 0;
    for (const char* line : {"Say hello", "OpenDoor ", "Open Spellbook", "AllNames ", "Walk N", "Paste "})
        Run(line);
    // Closing flushes whatever is queued, so a request made by mistake would still reach the
    // server. The four types below cover the five other commands, OpenDoor and Open Spellbook
    // sharing 0x12.
    ASSERT_TRUE(Disconnect());
    EXPECT_TRUE(Received(0x03).empty());
    EXPECT_TRUE(Received(0x12).empty());
    EXPECT_TRUE(Received(0x09).empty());
    EXPECT_TRUE(Received(0x02).empty());
}

TEST_F(Commands, TheHelpRequestIsSentEachTimeWithAnEmptyText)
{
    ASSERT_TRUE(connected);
    DoHelpRequest();
    DoHelpRequest();
    ASSERT_TRUE(Disconnect());
    // The packet has a fixed size: the type and 257 zero bytes, even with no text.
    Bytes expected(258, 0);
    expected[0] = 0x9B;
    EXPECT_EQ(Received(0x9B), (std::vector<Bytes>{expected, expected}));
}

TEST(TestServers, AreThoseWhoseNameHoldsTheMarkInItsCase)
{
    // The mark may stand anywhere in the name but must match in case; a null name counts as no
    // match.
    EXPECT_TRUE(CheckTestServer("Veylmarch (test)"));
    EXPECT_TRUE(CheckTestServer("(test) first"));
    EXPECT_FALSE(CheckTestServer("Veylmarch (Test)"));
    EXPECT_FALSE(CheckTestServer("Veylmarch"));
    EXPECT_FALSE(CheckTestServer(nullptr));
}

class KeyRoute : public Commands {};

TEST_F(KeyRoute, TheKeypadsEightKeysWalk)
{
    ASSERT_TRUE(connected);
    // The keypad's keys come in as negative codes, apart from the character codes. Each is
    // followed by a reset, so that no step waits behind an unanswered one and eight keys give
    // eight requests.
    for (int key = -8; key <= -1; ++key) {
        CApp::HandleChar(key);
        MoveManager::ResetAll();
    }
    // -8 east, -7 south-east, -6 south, -5 north-east, -4 south-west, -3 north, -2 north-west,
    // -1 west.
    EXPECT_EQ(StepDirections(Sent(0x02)), (std::vector<int>{2, 3, 4, 1, 5, 0, 7, 6}));
}

TEST_F(KeyRoute, EscapeAnswersThePromptThenCancelsTargetingThenGoesToTheFocusThenClosesWindows)
{
    ASSERT_TRUE(connected);
    auto* focus = guitest::WindowTest::Window(0, 0, 20, 20);
    CGumpManager::EnableKybdCapture(focus);
    // A prompt, a target request and a keyboard focus are all pending at once, so each Escape
    // shows which comes first.
    bTextEntryHack = 1;
    TextEntryObjId = 0x40000005;
    TextEntryId = 9;
    Target();
    targetFunc = TargetCallback;
    CApp::HandleChar(27);
    EXPECT_EQ(bTextEntryHack, 0) << "the prompt first";
    EXPECT_EQ(isTargeting, 1);
    CApp::HandleChar(27);
    EXPECT_EQ(isTargeting, 0) << "targeting next";
    EXPECT_EQ(focus->keys, std::vector<std::string>{});
    CApp::HandleChar(27);
    // The third Escape went to the focus window and closed nothing. Only once the focus is
    // released can the next one reach the closing of windows.
    ASSERT_TRUE(IsLiveGump(focus, __FILE__, __LINE__));
    CGumpManager::ReleaseKybdCapture();
    auto* disposable = guitest::WindowTest::Window(0, 0, 20, 20);
    CApp::HandleChar(27);
    // The window may already be deleted, so its address is only compared with the list and never
    // followed.
    bool left = false;
    for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
        left = left || w == disposable;
    EXPECT_FALSE(left) << "without a focus Escape closes the disposable windows";
    ASSERT_TRUE(Disconnect());
    ASSERT_EQ(Received(0x9A).size(), 1u);
    EXPECT_EQ(Received(0x6C).size(), 1u) << "the cancelled target is answered";
}

// Kind 0 needs no target, 1 takes a place and 2 a mobile. A source of 0 casts by the spell's name,
// any other value is the serial of a scroll.
struct CastCase {
    const char* name;
    int kind;
    std::uint32_t source;
    int target;  // 0 none, 1 the chest (an item), 2 the human (a mobile)
    std::vector<Bytes> sent;
};

class Casting : public Commands, public testing::WithParamInterface<CastCase> {};

TEST_P(Casting, SendsTheTextOfItsKindOrNothing)
{
    ASSERT_TRUE(connected);
    // Indexed by CastCase::target. Both objects came with the server's world entry, which the
    // fixture has waited for.
    CDrawItem* targets[] = {nullptr, CObjectManager::GetDynamicObjById(WorldResponder::CHEST),
                            CObjectManager::GetDynamicObjById(WorldResponder::HUMAN)};
    ASSERT_NE(targets[1], nullptr);
    ASSERT_NE(targets[2], nullptr);
    StartCastingSpell("Heal", GetParam().kind, GetParam().source);
    // Only these kinds wait for a target. CastSpellNow is then called directly in place of a
    // click, and a null target is a cancelled one.
    if (GetParam().kind == 1 || GetParam().kind == 2) {
        EXPECT_EQ(isTargeting, 1);
        CastSpellNow(targets[GetParam().target]);
    }
    // Holds for each row, sent or not: no target cursor and no callback may be left behind.
    EXPECT_EQ(isTargeting, 0);
    EXPECT_EQ(targetFunc, nullptr);
    EXPECT_EQ(Sent(0x12), GetParam().sent);
}

// The chest stands two cells west and two north of the player's start, at height 0.
const std::string CHEST_PLACE = std::to_string(loopbacktest::X - 2) + " " + std::to_string(loopbacktest::Y - 2) + " 0";

// By name the type is 39, from a scroll 47 with the serial in decimal: 0x40000777 is 1073743735.
// The serial is printed as a signed number, so 0x80000001 becomes -2147483647. A place adds the
// target's cell and a mobile adds its serial, 0x201 being 513.
INSTANTIATE_TEST_SUITE_P(
    Spells, Casting,
    testing::Values(CastCase{"NoTargetByName", 0, 0, 0, {Command(39, "Heal")}},
                    CastCase{"NoTargetFromAScroll", 0, 0x40000777, 0, {Command(47, "1073743735")}},
                    CastCase{"AScrollOfBit31GoesSigned", 0, 0x80000001, 0, {Command(47, "-2147483647")}},
                    CastCase{"APlaceCancelledSendsNothing", 1, 0, 0, {}},
                    CastCase{"APlaceByName", 1, 0, 1, {Command(39, "Heal " + CHEST_PLACE)}},
                    CastCase{"APlaceFromAScroll", 1, 0x40000777, 1, {Command(47, "1073743735 " + CHEST_PLACE)}},
                    CastCase{"AMobileAimedAtAnItemSendsNothing", 2, 0, 1, {}},
                    CastCase{"AMobileByName", 2, 0, 2, {Command(39, "Heal 513")}},
                    CastCase{"AMobileFromAScroll", 2, 0x40000777, 2, {Command(47, "1073743735 513")}},
                    CastCase{"AnUnknownKindSendsNothing", 5, 0, 0, {}}),
    [](const testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

}  // namespace
