// The status, war-mode and paperdoll packets through the real dispatch over the sample world:
// the vital values reach the first status window of a mobile and the full status every one, war
// mode changes only when the server answers, the current target and a death are taken, and dolls
// open for mobiles only. Hostile full status packets are refused or cut.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/windowhooks.h"
#include "ingame/ingamewindows.h"
#include "ingame/paperdollgump.h"
#include "ingame/skillgump.h"
#include "ingame/statusgump.h"
#include "net/combatmode.h"
#include "net/netglobals.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/gumpart.h"
#include "support/testsupport.h"
#include "gui/wirecapture.h"
#include "world/combatmanager.h"
#include "world/expectedcorpse.h"
#include "world/skillgroups.h"
#include "worldpackets.h"

using namespace nettest;

namespace {

constexpr std::uint32_t ANIMAL = 0x00001000;
constexpr std::uint32_t ROBE = 0x40001001;

// The packet builders take a field's width from its argument's type, so a plain int would go out
// with the wrong number of bytes.
std::uint16_t u16(int value)
{
    return static_cast<std::uint16_t>(value);
}

// 0x11 as a server lays it out; `length` cuts it (with its length field fitted), and a name of 30
// characters or more fills its field without a terminator.
struct FullStatus {
    std::uint32_t serial = ANIMAL;
    std::string name = "Rex";
    std::uint16_t hits = 37, maxHits = 50;
    std::uint8_t renamable = 0;
    std::uint8_t extended = 1;
    // The fixed part up to and including the extended flag takes 43 bytes and the extended fields
    // 23, which makes 66.
    int length = 66;
};

// Builds the whole packet first and then cuts it from the end, so the fields that remain are the
// same for every length.
Bytes FullStatusPacket(const FullStatus& s)
{
    PacketStorage<PDSTRUCT_MOBILESTAT> packet;
    InitPacket(&packet, PDSTRUCT_MOBILESTAT::TYPE);
    AddToPacket(&packet, s.serial);
    for (int i = 0; i < MOBILE_STATUS::NAME_BYTES; ++i)
        AddToPacket(&packet, static_cast<std::uint8_t>(i < static_cast<int>(s.name.size()) ? s.name[i] : 0));
    AddFieldsToPacket(&packet, s.hits, s.maxHits, s.renamable, s.extended);
    // Sex, strength, dexterity, intelligence, stamina and its maximum, mana and its maximum, gold,
    // armour, weight.
    AddFieldsToPacket(&packet, std::uint8_t{1}, u16(45), u16(35), u16(20), u16(30), u16(35), u16(12), u16(20),
                      std::uint32_t{1234}, u16(8), u16(96));
    EXPECT_TRUE(FinishPacket(&packet));
    // CutShort takes the number of bytes to remove: a length of 43 removes 23 and leaves the flag
    // as the last byte.
    return CutShort(Bytes(packet.data, packet.data + PacketLength(&packet)), PacketLength(&packet) - s.length);
}

// Each pair is passed with its maximum first, in the order of the packet: 50, 37 means 37 of 50
// hit points.
Bytes Health(std::uint32_t serial, int maxHits, int hits, int maxMana, int mana, int maxStamina, int stamina)
{
    return Build<PDSTRUCT_HEALTH>(serial, u16(maxHits), u16(hits), u16(maxMana), u16(mana), u16(maxStamina),
                                  u16(stamina));
}

class StatusPackets : public WorldPackets {
protected:
    // Sets up windows and their hooks, no pending war request (-1), a running game, because
    // ToggleCombat sends nothing outside it, and one animal beside the centre.
    StatusPackets()
    {
        CGumpManager::startup();
        InstallInGameWindows();
        combatRequestPending = -1;
        inGame = 1;
        animal = EK_NEW CMobile(ANIMAL, datagen::world::body::ANIMAL, 0);
        animal->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
    }
    ~StatusPackets() override
    {
        // The windows are closed while the hooks are still installed; the hooks and the combat
        // globals go back to their defaults after that. The fight values 4, 0, 0 are the ones the
        // tests expect in a war request.
        CGumpManager::shutdown();
        gumpOpeners = GUMP_OPENERS{};
        dragTargets = DRAG_TARGETS{};
        desktopWindows = DESKTOP_WINDOWS{};
        combatRequestPending = -1;
        combatTarget = 0;
        inGame = 0;
        CApp::fightVal1 = 4;
        CApp::fightVal2 = CApp::fightVal3 = 0;
    }

    // Puts a new bar among the top-level windows, in front of those opened before. The window list
    // holds it until shutdown, unless a test deletes it first.
    static CStatusGump* OpenBar(CDynamicObj* mobile, int minimized = 1)
    {
        auto* bar = EK_NEW CStatusGump(mobile, minimized);
        bar->PutInGump(nullptr);
        return bar;
    }

    CMobile* animal = nullptr;
};

TEST_F(StatusPackets, VitalsReachTheFirstWindowOfTheMobileAndTheFullStatusEveryOne)
{
    CStatusGump* lower = OpenBar(animal);
    CStatusGump* upper = OpenBar(animal);
    // Building the frames clears needsRebuild, so a 1 seen later can come only from the packet.
    upper->AssembleFrames();
    lower->AssembleFrames();
    Dispatch(Health(ANIMAL, 50, 37, 20, 10, 30, 15));
    // The bar opened last is first in the list and alone receives the vitals; the other one keeps
    // its zeros.
    EXPECT_EQ(upper->needsRebuild, 1);
    EXPECT_EQ(lower->needsRebuild, 0);
    EXPECT_EQ(upper->status.hitPoints, 37);
    EXPECT_EQ(upper->status.maxHitPoints, 50);
    EXPECT_EQ(upper->status.mana, 10);
    EXPECT_EQ(upper->status.stamina, 15);
    EXPECT_EQ(lower->status.hitPoints, 0);
    // Each of these three carries one maximum and its current value, and they must reach the same
    // first window as the combined packet.
    Dispatch(Build<PDSTRUCT_HP_HEALTH>(ANIMAL, u16(60), u16(59)));
    Dispatch(Build<PDSTRUCT_MANA_HEALTH>(ANIMAL, u16(21), u16(11)));
    Dispatch(Build<PDSTRUCT_FAT_HEALTH>(ANIMAL, u16(31), u16(16)));
    EXPECT_EQ(upper->status.hitPoints, 59);
    EXPECT_EQ(upper->status.maxMana, 21);
    EXPECT_EQ(upper->status.maxStamina, 31);
    EXPECT_EQ(lower->status.maxHitPoints, 0);

    Dispatch(FullStatusPacket({}));
    // The full status replaces the 59 hit points of the upper bar with 37 and fills the lower one
    // for the first time.
    for (CStatusGump* bar : {upper, lower}) {
        EXPECT_STREQ(bar->status.name, "Rex");
        EXPECT_EQ(bar->status.hitPoints, 37);
        EXPECT_EQ(bar->status.gold, 1234u);
        EXPECT_EQ(bar->status.weight, 96);
    }
}

TEST_F(StatusPackets, ThePlayerKeepsItsVitalsAndAnUnknownMobileChangesNothing)
{
    Dispatch(Health(worldtest::PLAYER_SERIAL, 60, 52, 20, 12, 35, 30));
    EXPECT_EQ(pPlayerObject->hitPoints, 52);
    EXPECT_EQ(pPlayerObject->maxMana, 20);
    EXPECT_EQ(pPlayerObject->stamina, 30);
    Dispatch(Build<PDSTRUCT_MANA_HEALTH>(worldtest::PLAYER_SERIAL, u16(25), u16(24)));
    EXPECT_EQ(pPlayerObject->mana, 24);
    // This serial is not in the world. The packet after it names the player but lacks its last
    // byte, so the 52 and 60 from the start must survive both.
    Dispatch(Health(0x00001999, 1, 1, 1, 1, 1, 1));
    Bytes cut = Health(worldtest::PLAYER_SERIAL, 9, 9, 9, 9, 9, 9);
    cut.pop_back();
    Dispatch(cut);
    EXPECT_EQ(pPlayerObject->hitPoints, 52);
    EXPECT_EQ(pPlayerObject->maxHitPoints, 60);
}

// One length and flag with what should come of it: taken means that the basic part is stored,
// extendedRead that the fields after the flag are stored as well.
struct ShortStatusCase {
    const char* name;
    int length;
    std::uint8_t extended;
    bool taken;
    bool extendedRead;
};

// Below 43 bytes the status is dropped; below 66 its extended flag is not believed.
TEST_F(StatusPackets, AShortStatusIsDroppedOrReadWithoutItsExtendedPart)
{
    // The flag is the 43rd byte, so 42 bytes end just before it. At 43 and 50 the flag says 1 but
    // its fields are incomplete, and the basic part alone counts. At 66 with the flag 0 the fields
    // are there and still not read.
    const ShortStatusCase cases[] = {
        {"TenBytes", 10, 1, false, false},          {"JustBeforeTheFlag", 42, 1, false, false},
        {"FlagWithoutFields", 43, 1, true, false},  {"ExtendedCutAt50", 50, 1, true, false},
        {"NotExtended", 66, 0, true, false},        {"Whole", 66, 1, true, true},
    };
    for (const ShortStatusCase& c : cases) {
        // Each case starts from an empty stored status and a new bar, so values from the case
        // before cannot pass for its own.
        CGumpManager::newmobileStat = MOBILE_STATUS{};
        CStatusGump* bar = OpenBar(animal);
        FullStatus s;
        s.length = c.length;
        s.extended = c.extended;
        const ektest::LogWatch log;
        Dispatch(FullStatusPacket(s));
        EXPECT_EQ(CGumpManager::newmobileStat.maxHitPoints, c.taken ? 50 : 0) << c.name;
        EXPECT_EQ(bar->status.maxHitPoints, c.taken ? 50 : 0) << c.name;
        EXPECT_EQ(bar->status.strength, c.extendedRead ? 45 : 0) << c.name;
        EXPECT_EQ(bar->status.gold, c.extendedRead ? 1234u : 0u) << c.name;
        EXPECT_EQ(bar->status.sex, c.extendedRead ? 1 : 0) << c.name;
        // A dropped status must leave a log line, and the watch is made anew in each round so that
        // it sees only this case.
        if (!c.taken) {
            EXPECT_TRUE(log.contains("PDSTRUCT_MOBILESTAT*): a status of")) << c.name;
        }
        delete bar;
    }
}

TEST_F(StatusPackets, ANameThatFillsItsFieldIsCutToTwentyNine)
{
    CStatusGump* bar = OpenBar(animal);
    FullStatus s;
    s.name = std::string(40, 'n');
    Dispatch(FullStatusPacket(s));
    // The packet carries 30 letters without a 0; the last place of the stored name is kept for the
    // terminator.
    EXPECT_EQ(std::strlen(bar->status.name), 29u);
    EXPECT_EQ(std::strlen(CGumpManager::newmobileStat.name), 29u);
}

TEST_F(StatusPackets, ARenamableStatusPutsTheNameIntoAFieldOfTheBar)
{
    CStatusGump* bar = OpenBar(animal);
    FullStatus s;
    s.renamable = 1;
    Dispatch(FullStatusPacket(s));
    ASSERT_NE(bar->nameField, nullptr);
    EXPECT_STREQ(bar->nameField->text, "Rex");
    // The name moves into the editable field, and the bar's own copy stays empty.
    EXPECT_STREQ(bar->status.name, "");
    // Sent again to show that a repeated status reuses the field.
    Dispatch(FullStatusPacket(s));
    EXPECT_EQ(bar->pChild, bar->nameField) << "one field only";
}

TEST_F(StatusPackets, TheStatusOfAMobileNotInTheWorldIsKeptForTheNextWindow)
{
    FullStatus s;
    s.serial = 0x00001777;
    Dispatch(FullStatusPacket(s));
    EXPECT_STREQ(CGumpManager::newmobileStat.name, "Rex");
    // The armour comes from the extended part, so the whole status is kept although no mobile and
    // no window took it.
    EXPECT_EQ(CGumpManager::newmobileStat.armor, 8);
}

// The request and the server's answer share this layout, so the tests use it both as the expected
// bytes and as the packet to dispatch.
Bytes Combat(int war, int v1, int v2, int v3)
{
    return Build<PDSTRUCT_COMBAT>(static_cast<std::uint8_t>(war), static_cast<std::uint8_t>(v1),
                                  static_cast<std::uint8_t>(v2), static_cast<std::uint8_t>(v3));
}

TEST_F(StatusPackets, WarModeChangesOnlyWithTheServersAnswer)
{
    auto* doll = EK_NEW CPaperdollGump(0, 0, nullptr, pPlayerObject, "", 0);
    doll->PutInGump(nullptr);
    CStatusGump* status = OpenBar(pPlayerObject);
    ASSERT_NE(doll->warButton, nullptr);
    EXPECT_EQ(doll->warButton->gumpArt, CPaperdollGump::PEACE_UP);
    std::vector<Bytes> sent;
    {
        guitest::WireCapture wire;
        // -1 asks for the opposite of the present mode. The mode has not changed by the second
        // call, so both requests ask for war and are equal.
        ToggleCombat(-1);
        ToggleCombat(-1);
        EXPECT_EQ(pPlayerObject->warMode, 0) << "no answer yet";
        EXPECT_EQ(combatRequestPending, 1);
        sent = wire.Packets();
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(sent[0], Combat(1, 4, 0, 0));
    {
        // A capture of its own, so the two requests above do not count here.
        guitest::WireCapture wire;
        inGame = 0;
        ToggleCombat(1);
        EXPECT_TRUE(wire.Packets().empty()) << "outside the game there is no war to ask for";
        inGame = 1;
    }

    // Clears needsRebuild again before the answer arrives.
    status->AssembleFrames();
    Dispatch(Combat(1, 1, 70, 20));
    EXPECT_EQ(status->needsRebuild, 1) << "the player's bar is drawn again";
    status->AssembleFrames();
    EXPECT_EQ(pPlayerObject->warMode, 1);
    // The answer matches the state asked for, so the request is settled; the three fight values
    // are taken from the same packet.
    EXPECT_EQ(combatRequestPending, -1);
    EXPECT_EQ(CApp::fightVal1, 1);
    EXPECT_EQ(CApp::fightVal2, 70);
    EXPECT_EQ(CApp::fightVal3, 20);
    EXPECT_EQ(doll->warButton->gumpArt, CPaperdollGump::WAR_UP);
    EXPECT_EQ(doll->warButton->downArt, CPaperdollGump::WAR_DOWN);
    EXPECT_EQ(doll->warButton->hoverArt, CPaperdollGump::WAR_HOVER);
    // The player's bar takes its war picture.
    const std::uint16_t* bar = status->frames[1].pBMP;
    // The first pixel after the bitmap's header words must be the top left pixel of the war
    // picture.
    EXPECT_EQ(bar[BITMAP_HEADER_WORDS], GetGumpPixelAt(CStatusGump::WAR_BAR_ART, 0, 0));

    // A request for war is waiting while the server says peace: the mode and the button follow the
    // server, and the request stays open.
    combatRequestPending = 1;
    Dispatch(Combat(0, 1, 70, 20));
    EXPECT_EQ(pPlayerObject->warMode, 0);
    EXPECT_EQ(combatRequestPending, 1) << "an answer for the other state leaves the request";
    EXPECT_EQ(doll->warButton->gumpArt, CPaperdollGump::PEACE_UP);
}

TEST_F(StatusPackets, DeathInWarModeAsksForPeaceAndAGhostSaysItPlaysOn)
{
    // Set directly, without a packet, so the only traffic captured is what the death and the
    // toggle cause.
    pPlayerObject->warMode = 1;
    std::vector<Bytes> sent;
    {
        guitest::WireCapture wire;
        Dispatch(Build<PDSTRUCT_DEATH>(std::uint8_t{0}));
        // Changed between the two calls, so that ToggleCombat meets the player as a ghost.
        pPlayerObject->objectType = 402;
        ToggleCombat(1);
        sent = wire.Packets();
    }
    // The death starts the fade, a global that this fixture does not reset. It is cleared before
    // the ASSERT, which would leave the test early on a failure.
    fadingScreen = 0;
    ASSERT_EQ(sent.size(), 3u);
    // The order counts: peace is asked for on death, and the ghost's death packet has to come
    // before its request for war.
    EXPECT_EQ(sent[0], Combat(0, 4, 0, 0));
    EXPECT_EQ(sent[1], Build<PDSTRUCT_DEATH>(std::uint8_t{0}));
    EXPECT_EQ(sent[2], Combat(1, 4, 0, 0));
}

TEST_F(StatusPackets, TheCurrentTargetAndADeathAreTaken)
{
    Dispatch(Build<PDSTRUCT_CURRENT_TARGET>(ANIMAL));
    EXPECT_EQ(combatTarget, ANIMAL);
    // The serial is stored as it comes, even when no such mobile is in the world.
    Dispatch(Build<PDSTRUCT_CURRENT_TARGET>(std::uint32_t{0x00001999}));
    EXPECT_EQ(combatTarget, 0x00001999u);
    Dispatch(Build<PDSTRUCT_DEATH_ANIM>(ANIMAL, std::uint32_t{0x40001500}, std::uint32_t{0}));
    EXPECT_TRUE(CorpseIsExpected(0x40001500, 0));
    // The dying mobile gets this bit in its serial, which keeps it apart from a live one of the
    // same number.
    EXPECT_NE(animal->serial & CDynamicObj::DEAD_SERIAL_BIT, 0u);
}

// The title fills a field of fixed size, padded with zeros. One that is longer than the field
// leaves no terminator in the packet.
Bytes OpenDoll(std::uint32_t serial, const std::string& title, std::uint8_t flags = 0)
{
    PacketStorage<PDSTRUCT_OPEN_PAPERDOLL> packet;
    InitPacket(&packet, PDSTRUCT_OPEN_PAPERDOLL::TYPE);
    AddToPacket(&packet, serial);
    for (int i = 0; i < CPaperdollGump::TITLE_BYTES; ++i)
        AddToPacket(&packet, static_cast<std::uint8_t>(i < static_cast<int>(title.size()) ? title[i] : 0));
    AddToPacket(&packet, flags);
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// Counts dolls among the top-level windows only, minimized ones included.
int Dolls()
{
    int count = 0;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        count += AsPaperdollWindow(window) != nullptr ? 1 : 0;
    return count;
}

TEST_F(StatusPackets, ADollOpensAtTheTopRightForAMobileOnceAndIsRaisedAfter)
{
    Dispatch(OpenDoll(worldtest::PLAYER_SERIAL, std::string(70, 't'), 1));
    ASSERT_EQ(Dolls(), 1);
    auto* doll = AsPaperdollWindow(CGumpManager::contains);
    EXPECT_EQ(doll->x, screenWidth - GumpArtSize(CPaperdollGump::OWN_WINDOW_ART).width);
    EXPECT_EQ(doll->y, 0);
    // The 70 letters overrun the field, and the window keeps 59 and a terminator.
    EXPECT_EQ(std::strlen(doll->title), 59u);
    // The flag 1 in the packet makes the button start in its war picture.
    EXPECT_EQ(doll->warButton->gumpArt, CPaperdollGump::WAR_UP);
    EXPECT_EQ(pPlayerObject->pContainerGump, doll);
    Dispatch(OpenDoll(ANIMAL, "a dog"));
    ASSERT_EQ(Dolls(), 2);
    // Only the player's own doll has a war button.
    EXPECT_EQ(AsPaperdollWindow(CGumpManager::contains)->warButton, nullptr);
    // Minimized and no longer in front: opening it again must restore and raise this same window
    // and not add a third.
    doll->MinimizeParentGump();
    Dispatch(OpenDoll(worldtest::PLAYER_SERIAL, "again"));
    EXPECT_EQ(Dolls(), 2);
    EXPECT_EQ(CGumpManager::contains, doll);
    EXPECT_EQ(doll->minimized, 0);
}

// A mobile may be shown by its doll and by a container window at once (a server may open either
// on it, in either order); when it leaves the world no window is left showing it.
TEST_F(StatusPackets, AMobileShownByItsDollAndAContainerWindowClosesBoth)
{
    // Both orders are tried, since the second window must not make the mobile lose track of the
    // first.
    for (const bool dollFirst : {true, false}) {
        SCOPED_TRACE(dollFirst ? "doll first" : "container window first");
        // Made anew in each round, because the destroy packet ends the one before.
        CMobile* const shown = EK_NEW CMobile(ANIMAL + 1, datagen::world::body::ANIMAL, 0);
        shown->ToWorld(Coords(CENTRE_X - 1, CENTRE_Y, 0));
        const Bytes doll = OpenDoll(ANIMAL + 1, "a cat");
        const Bytes container = Build<PDSTRUCT_OPEN_GUMP>(ANIMAL + 1, u16(9));
        Dispatch(dollFirst ? doll : container);
        Dispatch(dollFirst ? container : doll);
        int showing = 0;
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            showing += window->pObj == shown ? 1 : 0;
        // Makes sure that both windows really show the mobile; otherwise the check after the
        // removal would prove nothing.
        ASSERT_EQ(showing, 2);
        Dispatch(Build<PDSTRUCT_DESTROY_OBJECT>(ANIMAL + 1));
        // Compares the pointer without reading through it, because the mobile may already be
        // deleted here.
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            EXPECT_NE(window->pObj, shown);
        EXPECT_EQ(Dolls(), 0);
    }
}

TEST_F(StatusPackets, NoDollOpensForAnItemOrAnUnknownSerial)
{
    // The robe is in the world, so it is refused for being an item and not for being unknown.
    NewDynamicObj(ROBE, datagen::world::item::ROBE, 0)->ToWorld(Coords(CENTRE_X, CENTRE_Y + 1, 0));
    Dispatch(OpenDoll(ROBE, "robe"));
    Dispatch(OpenDoll(0x00001999, "nobody"));
    const ektest::LogWatch log;
    // The open-container packet with this art is a second way to a paperdoll. An item is refused
    // with a log line, while the animal below gets its doll.
    Dispatch(Build<PDSTRUCT_OPEN_GUMP>(ROBE, u16(CPaperdollGump::OWN_WINDOW_ART)));
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_TRUE(log.contains("only a mobile has a paperdoll; nothing is opened."));
    Dispatch(Build<PDSTRUCT_OPEN_GUMP>(ANIMAL, u16(CPaperdollGump::OWN_WINDOW_ART)));
    EXPECT_EQ(Dolls(), 1);
}

// 0x3A of a form: its fields (u16 each) as given.
Bytes Skills(std::uint8_t form, std::initializer_list<int> fields)
{
    // Writes the form byte and then the fields with no closing 0 of its own; a list that should
    // have one must pass it.
    PacketStorage<PDSTRUCT_SKILLS> packet;
    InitPacket(&packet, PDSTRUCT_SKILLS::TYPE);
    AddToPacket(&packet, form);
    for (const int field : fields)
        AddToPacket(&packet, u16(field));
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// The two lists hold pairs of id and value, with ids from 1 and a 0 at the end. ONE holds a single
// index counted from 0 and its value. TABLE holds the names, which Table() builds.
constexpr std::uint8_t LIST = 0x00, OTHER_LIST = 0x01, TABLE = 0xFE, ONE = 0xFF;

class SkillPackets : public StatusPackets {
protected:
    // Sets up the skill data again for each test, since the table tests replace the names and
    // their number. Values and the request flag start at zero.
    SkillPackets()
    {
        skillsRequestHack = 0;
        SetupSkillData();
        std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
    }
    ~SkillPackets() override
    {
        skillsRequestHack = 0;
        std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
    }
    static int SkillWindows()
    {
        int count = 0;
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            count += AsSkillWindow(window) != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(SkillPackets, TheListReplacesEveryValueAndOpensTheWindowOnlyWhenAskedFor)
{
    // A value from before that the list below does not mention, there to show that it is cleared.
    mySkills[10] = 77;
    // Id 1 goes to mySkills[0] and id 4 to mySkills[3]; the last 0 ends the list.
    Dispatch(Skills(LIST, {1, 505, 4, 1000, 0}));
    EXPECT_EQ(mySkills[0], 505);
    EXPECT_EQ(mySkills[3], 1000);
    EXPECT_EQ(mySkills[10], 0) << "skills missing from the list become 0";
    EXPECT_EQ(SkillWindows(), 0) << "nobody asked for the window";

    skillsRequestHack = 1;
    Dispatch(Skills(LIST, {2, 20, 0}));
    ASSERT_EQ(SkillWindows(), 1);
    auto* window = AsSkillWindow(CGumpManager::pSkillGump);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 100);
    EXPECT_EQ(skillsRequestHack, 0);
    EXPECT_EQ(mySkills[1], 20);

    // Minimized and then covered by another window, so the next list has to restore and raise it.
    window->MinimizeParentGump();
    (EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10))->PutInGump(nullptr);
    skillsRequestHack = 1;
    Dispatch(Skills(LIST, {2, 30, 0}));
    EXPECT_EQ(SkillWindows(), 1);
    EXPECT_EQ(CGumpManager::contains, window);
    EXPECT_EQ(window->minimized, 0);
    EXPECT_EQ(skillsRequestHack, 1) << "the flag clears only when it opened the window";
}

TEST_F(SkillPackets, AnotherMobilesListOpensAWindowOfItsOwnEveryTime)
{
    Dispatch(Skills(OTHER_LIST, {3, 333, 0}));
    Dispatch(Skills(OTHER_LIST, {5, 555, 0}));
    ASSERT_EQ(SkillWindows(), 2);
    auto* newest = AsSkillWindow(CGumpManager::contains);
    EXPECT_EQ(newest->useOwnValues, 1);
    // Id 5 is shown at index 4. Index 2 reads 0, so the first list's 333 has not leaked into this
    // window.
    EXPECT_EQ(newest->ShownValue(4), 555);
    EXPECT_EQ(newest->ShownValue(2), 0);
    // The player's own window and values stay untouched by another mobile's list.
    EXPECT_EQ(CGumpManager::pSkillGump, nullptr);
    EXPECT_EQ(mySkills[4], 0);
}

TEST_F(SkillPackets, OneSkillByIndexFromZeroIsTheListsIdOne)
{
    Dispatch(Skills(ONE, {0, 123}));
    EXPECT_EQ(mySkills[0], 123);
    Dispatch(Skills(LIST, {1, 456, 0}));
    EXPECT_EQ(mySkills[0], 456);
    // 49 is the last valid index of the 50 skills.
    Dispatch(Skills(ONE, {49, 9}));
    EXPECT_EQ(mySkills[49], 9);
}

// The table's entries: a flag byte, a name length and the name.
Bytes Table(int count, const std::vector<std::string>& names, int cut = 0)
{
    // The count is given apart from the names, so it can claim more than follow, and cut takes
    // bytes off the end. A name's length includes its 0: "Zoology" is sent as 8.
    PacketStorage<PDSTRUCT_SKILLS> packet;
    InitPacket(&packet, PDSTRUCT_SKILLS::TYPE);
    AddFieldsToPacket(&packet, TABLE, u16(count));
    for (const std::string& name : names) {
        AddToPacket(&packet, std::uint8_t{1});
        AddToPacket(&packet, static_cast<std::uint8_t>(name.size() + 1));
        AddToPacket(&packet, name.c_str(), static_cast<int>(name.size()) + 1);
    }
    EXPECT_TRUE(FinishPacket(&packet));
    return CutShort(Bytes(packet.data, packet.data + PacketLength(&packet)), cut);
}

TEST_F(SkillPackets, TheTableReplacesTheSkillNames)
{
    Dispatch(Table(3, {"Zoology", "Brewing", std::string(100, 'x')}));
    EXPECT_EQ(numSkills, 3);
    EXPECT_STREQ(skillNames[0], "Zoology");
    EXPECT_EQ(skillFlags[1], 1);
    // The name of 100 letters is cut to 79 and a terminator.
    EXPECT_EQ(std::strlen(skillNames[2]), 79u);
    // Entries past the new table are emptied, so no old name is left behind.
    EXPECT_STREQ(skillNames[3], "");
    // sortedSkills holds indices in order of name, and Brewing has index 1.
    EXPECT_EQ(sortedSkills[0], 1) << "Brewing sorts first";
}

TEST_F(SkillPackets, HostileSkillPacketsAreCutOrRefused)
{
    std::vector<std::string> many(60, "Skill");
    const ektest::LogWatch log;
    Dispatch(Table(200, many));
    // The packet claims 200 names and brings 60, so the limit of 50 is reached before the data
    // runs out.
    EXPECT_EQ(numSkills, MAX_SKILLS);
    Dispatch(Table(5, {"One", "Two", "Three"}));
    EXPECT_EQ(numSkills, 3) << "the table ends with the packet";
    // Removing three bytes leaves "Seco" where the length says 7, so only "One" is complete.
    Dispatch(Table(2, {"One", "Second"}, 3));
    EXPECT_EQ(numSkills, 1) << "a name cut by the packet's end is not kept";
    EXPECT_TRUE(log.contains("PDSTRUCT_SKILLS*): a table of 200 skills keeps the 50 that fit."));

    // Must become 0 through the list below, even though that list begins with an id that is passed
    // over.
    mySkills[20] = 5;
    Dispatch(Skills(ONE, {70, 1}));
    EXPECT_TRUE(log.contains("skill index 70 is past the 50 skills; dropped."));
    // The value 1 after id 99 is skipped along with it, so the next pair is still read as 2 and
    // 222. There is no closing 0.
    Dispatch(Skills(LIST, {99, 1, 2, 222}));
    EXPECT_EQ(mySkills[1], 222) << "an id past the skills is passed over; the list ends with the packet";
    EXPECT_EQ(mySkills[20], 0);
    EXPECT_TRUE(log.contains("skill id 99 is past the 50 skills; passed over."));
    std::vector<int> entries;
    for (int id = 1; id <= 51; ++id) {
        // Ids 1 to 50 get the value 7; a 51st pair names id 1 again with 9. If it were read,
        // mySkills[0] would be 9.
        entries.push_back(id <= 50 ? id : 1);
        entries.push_back(id <= 50 ? 7 : 9);
    }
    // Built by hand, because Skills() takes an initializer list and these fields are put together
    // at run time.
    PacketStorage<PDSTRUCT_SKILLS> packet;
    InitPacket(&packet, PDSTRUCT_SKILLS::TYPE);
    AddToPacket(&packet, LIST);
    for (const int field : entries)
        AddToPacket(&packet, u16(field));
    ASSERT_TRUE(FinishPacket(&packet));
    Dispatch(Bytes(packet.data, packet.data + PacketLength(&packet)));
    EXPECT_EQ(mySkills[0], 7) << "a list ends after 50 entries";
    Dispatch(Skills(0x05, {1, 1}));
    EXPECT_TRUE(log.contains("skills form 0x05 is not known; dropped."));
}

}  // namespace
