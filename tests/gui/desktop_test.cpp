// The window layout file: the bytes written for a layout (a file written by hand from the record
// layout), the windows and requests of reading it back, and what a file from elsewhere may hold:
// a foreign serial, a record cut short, more waiting records than the queue holds, a main window
// larger than any display, sizes and spells out of range, types without data.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "artset.h"
#include "foundation/filemanager.h"
#include "gui/desktop.h"
#include "gui/helpgump.h"
#include "guitest.h"
#include "net/netglobals.h"
#include "support/testsupport.h"
#include "wirecapture.h"
#include "world/player.h"

namespace {

using namespace guitest;
using Bytes = std::vector<std::uint8_t>;

// The four bytes differ in the places that matter, so a wrong byte order shows: the layout file
// holds this serial as 45 23 01 00, the requests to the server carry it as 00 01 23 45.
constexpr std::uint32_t PLAYER = 0x00012345;
constexpr std::uint32_t OTHER_PLAYER = 0x00054321;

// The windows of the layer above as the layout file meets them.
class LayoutWindow : public RecordingGump {
public:
    // A window answers yes to at most one of the type queries below. PLAIN answers none of them
    // and stands for a window the layout has no interest in.
    enum class Kind { JOURNAL, SPELL_ICON, CONTAINER, STATUS, PAPERDOLL, MAP, SPEECH, EDGE, PLAIN };

    LayoutWindow(Kind theKind, int x, int y, int w, int h) : RecordingGump(x, y, w, h), kind(theKind) {}

    bool IsTextGump() override { return kind == Kind::JOURNAL; }
    bool IsSpellIconGump() override { return kind == Kind::SPELL_ICON; }
    bool IsContainerGump() override { return kind == Kind::CONTAINER; }
    bool IsStatusGump() override { return kind == Kind::STATUS; }
    bool IsPaperdollGump() override { return kind == Kind::PAPERDOLL; }
    bool IsMapGump() override { return kind == Kind::MAP; }
    bool IsInputGump() override { return kind == Kind::SPEECH; }
    bool IsGameAreaEdgeGump() override { return kind == Kind::EDGE; }
    // Takes the size without any limit and notes the call, so a test can tell a size set by the
    // loader from the size a window was opened with.
    void HandleResize(int w, int h, int tag) override
    {
        width = w;
        height = h;
        resizes.push_back({w, h, tag});
    }

    struct Resize {
        int width;
        int height;
        int tag;
        bool operator==(const Resize&) const = default;
    };
    Kind kind;
    // Set by the spell icon opener of the fixture on loading and read back through its spellOfIcon
    // hook on saving.
    int spell = 0;
    std::vector<Resize> resizes;
};

// Little-endian fields, as the tests write files by hand.
void U8(Bytes& bytes, std::uint8_t value)
{
    bytes.push_back(value);
}
void I32(Bytes& bytes, std::int32_t value)
{
    // The cast to unsigned comes before the shift, so a negative value gives its two's complement
    // bytes: -4 becomes FC FF FF FF.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}
// Low byte first: 300 is 0x012C and becomes 2C 01.
void U16(Bytes& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
// The ten bytes that window records begin with. The last byte depends on the type: the spell
// number for a spell icon, the minimized flag for a journal or a paperdoll. Journal and skills
// records go on with a width and a height, which the caller adds with U16.
void Placed(Bytes& bytes, std::uint8_t type, std::int32_t x, std::int32_t y, std::uint8_t flag)
{
    U8(bytes, type);
    I32(bytes, x);
    I32(bytes, y);
    U8(bytes, flag);
}
Bytes Header(std::uint32_t serial = PLAYER)
{
    Bytes bytes;
    I32(bytes, static_cast<std::int32_t>(serial));
    return bytes;
}

class Layout : public WindowTest {
protected:
    static const ArtSet& Set()
    {
        // Built at the first use and shared by the tests of this fixture, as the art takes no part
        // in them.
        static const ArtSet set({});
        return set;
    }

    Layout()
        : WindowTest(Set().path()), savedChar(CApp::currentChar), savedStickX(HelpGump::stickAtX),
          savedStickY(HelpGump::stickAtY)
    {
        // A file left by an earlier run would otherwise be there for a test that expects none.
        std::remove(File().c_str());
        CApp::currentChar = 0;
        player = EK_NEW CPlayer(PLAYER, datagen::world::body::HUMAN, 0);
        pPlayerObject = player;
        // Saving asks this hook first and writes nothing without it, so the fixture has to set it.
        windowHooks.inWorld = [] { return true; };
        windowHooks.sendChatOpen = [] { ++chatOpens; };
        // Opens at 0, 0 with 280 x 300, which differs from the places and heights in the test
        // files. A journal found elsewhere was therefore moved or resized by the loader.
        gumpOpeners.journal = []() -> CGump* { return EK_NEW LayoutWindow(LayoutWindow::Kind::JOURNAL, 0, 0, 280, 300); };
        gumpOpeners.status = [](CDynamicObj* mobile, int) -> CGump* {
            auto* status = EK_NEW LayoutWindow(LayoutWindow::Kind::STATUS, 0, 0, 100, 40);
            status->pObj = mobile;
            return status;
        };
        // The place and the spell arrive after the loader has held them within range, so the
        // window shows exactly what the loader passed on.
        desktopWindows.spellIcon = [](int x, int y, int spell) -> CGump* {
            auto* icon = EK_NEW LayoutWindow(LayoutWindow::Kind::SPELL_ICON, x, y, 44, 44);
            icon->spell = spell;
            return icon;
        };
        desktopWindows.spellOfIcon = [](CGump* icon) { return static_cast<LayoutWindow*>(icon)->spell; };
        chatOpens = 0;
        // With -1 here and zeros in the other chat defaults, a save without a chat window writes
        // FF FF FF FF and 28 zero bytes, as in the golden layout.
        chatDefaultX = -1;
        chatDefaultY = chatDefaultW = chatDefaultH = chatDefaultLR = chatDefaultTB = chatDefaultM = 0;
        CGumpManager::numDesktopItems = 0;
        CGumpManager::fLoadingDesktop = 0;
        skillsRequestHack = 0;
        HelpGump::SetStickyPosition(0, 0);
    }
    ~Layout() override
    {
        // The loop ends because deleting a window takes it out of the list. The windows go before
        // the player, since a status window points to it.
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        pPlayerObject = nullptr;
        delete player;
        desktopWindows = DESKTOP_WINDOWS{};
        std::remove(File().c_str());
        CApp::currentChar = savedChar;
        HelpGump::SetStickyPosition(savedStickX, savedStickY);
        chatDefaultX = -1;
    }

    // Slots count from 0 and file names from 1: slot 0 is desktop.ek1.
    static std::string File(int slot = 0)
    {
        return std::string(FileManager::getHDPath()) + "desktop.ek" + std::to_string(slot + 1);
    }
    static void WriteLayout(const Bytes& bytes)
    {
        // The string is built from a range, so zero bytes inside the layout are kept.
        ektest::writeFile(File(), std::string(bytes.begin(), bytes.end()));
    }
    static Bytes ReadLayout()
    {
        const std::string text = ektest::readFile(File());
        return Bytes(text.begin(), text.end());
    }

    // A null parent makes the window top-level, and each new one lies on top of those opened
    // before. The fixture's destructor deletes what is still open, so a test need not.
    static LayoutWindow* Open(LayoutWindow::Kind kind, int x, int y, int w, int h)
    {
        auto* window = EK_NEW LayoutWindow(kind, x, y, w, h);
        window->PutInGump(nullptr);
        return window;
    }

    // The top-level windows from the topmost down, as kinds and places.
    struct Shown {
        LayoutWindow::Kind kind;
        int x;
        int y;
        bool operator==(const Shown&) const = default;
    };
    static std::vector<Shown> Windows()
    {
        std::vector<Shown> shown;
        for (CGump* window : TopLevel()) {
            // The cast holds only while the top-level windows are all LayoutWindows, which is so
            // for those made by Open and by the fixture's openers.
            auto* layout = static_cast<LayoutWindow*>(window);
            shown.push_back({layout->kind, layout->x, layout->y});
        }
        return shown;
    }

    // Static, so that the hook lambda, which captures nothing, can count in it.
    static inline int chatOpens = 0;
    CPlayer* player;

private:
    int savedChar, savedStickX, savedStickY;
};

// The layout of the save below, byte by byte.
Bytes GoldenLayout()
{
    // Numbers stand low byte first: 2C 01 00 00 is 0x012C, or 300. The records take 4 + 10 + 10 +
    // 14 + 33 + 25 + 9 = 105 bytes.
    return {
        0x45, 0x23, 0x01, 0x00,                          // the player's serial
        0x08, 0x2C, 0x01, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x11,  // spell icon at 300, 20: spell 17
        0x08, 0x54, 0x01, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x03,  // spell icon at 340, 20: spell 3
        0x02, 0x0A, 0x00, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x00, 0x00,  // journal at 10, 250, not minimized,
        0x18, 0x01, 0xDC, 0x00,                                      // 280 x 220
        0x0A,                                                        // chat: no window was found
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x0B,                                                        // the main window: game area at 0, 0,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x80, 0x02, 0x00, 0x00, 0xE0, 0x01, 0x00, 0x00,              // the window at 0, 0, 640 x 480
        0x09, 0x19, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,        // help sticks at 25, 30
    };
}

TEST_F(Layout, SavingWritesEveryWindowRecordInStackingOrderAndTheFixedRecordsAfter)
{
    // The container is opened first and even resized, yet the golden bytes hold no record of it:
    // containers are not part of the layout.
    LayoutWindow* container = Open(LayoutWindow::Kind::CONTAINER, 200, 200, 230, 200);
    container->HandleResize(300, 260, 0);
    LayoutWindow* journal = Open(LayoutWindow::Kind::JOURNAL, 10, 250, 280, 220);
    Open(LayoutWindow::Kind::SPELL_ICON, 340, 20, 44, 44)->spell = 3;
    // Opened last and so topmost, this icon is the first record in the file. The file runs from
    // the top window down.
    Open(LayoutWindow::Kind::SPELL_ICON, 300, 20, 44, 44)->spell = 17;
    ASSERT_EQ(journal->width, 280);
    HelpGump::SetStickyPosition(25, 30);
    CGumpManager::SaveDesktop();
    const Bytes golden = GoldenLayout();
    // Guards the hand-written bytes themselves: the header, two icons, the journal with its size,
    // chat with eight numbers, the main window with six and help with two.
    ASSERT_EQ(golden.size(), 4u + 10 + 10 + 14 + 33 + 25 + 9);
    EXPECT_EQ(ReadLayout(), golden);
}

TEST_F(Layout, TheSmallestLayoutIsTheHeaderAndTheThreeFixedRecords)
{
    CGumpManager::SaveDesktop();
    const Bytes layout = ReadLayout();
    // 4 for the serial, 33 for chat, 25 for the main window and 9 for help. The type bytes checked
    // below therefore lie at 4, 37 and 62.
    ASSERT_EQ(layout.size(), 71u);
    EXPECT_EQ(layout[4], 10);
    EXPECT_EQ(layout[4 + 33], 11);
    EXPECT_EQ(layout[4 + 33 + 25], 9);
}

TEST_F(Layout, LeavingWhileNotInTheWorldWritesNothingAndTheOldFileStays)
{
    // Three bytes cannot be mistaken for a saved layout, which has at least 71.
    WriteLayout({1, 2, 3});
    // A hook that is not set counts as not being in the world.
    windowHooks.inWorld = nullptr;
    CGumpManager::SaveDesktop();
    EXPECT_EQ(ReadLayout(), (Bytes{1, 2, 3}));
    // Nor is anything written for a slot outside 0 to 4.
    windowHooks.inWorld = [] { return true; };
    // The first slot past the end. The hook is back in place here, so the slot alone stops the
    // save.
    CApp::currentChar = 5;
    CGumpManager::SaveDesktop();
    EXPECT_EQ(ReadLayout(), (Bytes{1, 2, 3}));
    // The counter-check: with a valid slot the same call does write, and to that slot's own file.
    CApp::currentChar = 1;
    CGumpManager::SaveDesktop();
    EXPECT_TRUE(ektest::fileExists(File(1)));
    // The destructor removes the file of slot 0 only.
    std::remove(File(1).c_str());
}

TEST_F(Layout, ReadingBackReopensTheWindowsAtTheirPlacesAndAsksForTheRest)
{
    Bytes layout = GoldenLayout();
    // These records follow the three fixed ones, so the reader must go on to the end of the file
    // and not stop at the help record.
    Placed(layout, DSK_PAPERDOLL, 400, 10, 1);
    Placed(layout, DSK_STATUS, 50, 60, 0);
    Placed(layout, DSK_SKILLS, 70, 80, 0);
    U16(layout, 300);
    U16(layout, 350);
    // A second chat record after the golden one. The later values win: the default x ends as 120,
    // not -1.
    U8(layout, DSK_CHAT);
    // The order is x, y, width, height, the two dividers, the mode and last whether chat was open.
    // That closing 1 is what makes the loader send the chat request.
    for (const std::int32_t value : {120, 130, 400, 300, 150, 200, 0, 1})
        I32(layout, value);
    WriteLayout(layout);
    WireCapture wire;
    Open(LayoutWindow::Kind::CONTAINER, 0, 0, 50, 50);
    // Closes the container opened above, which is why it is missing from the windows compared
    // below. Loading by itself closes nothing.
    CGumpManager::ClearDesktop();
    CGumpManager::LoadDesktop();
    // Each window opens on top of the ones before it.
    EXPECT_EQ(Windows(), (std::vector<Shown>{{LayoutWindow::Kind::STATUS, 50, 60},
                                             {LayoutWindow::Kind::JOURNAL, 10, 250},
                                             {LayoutWindow::Kind::SPELL_ICON, 340, 20},
                                             {LayoutWindow::Kind::SPELL_ICON, 300, 20}}));
    auto* journal = static_cast<LayoutWindow*>(TopLevel()[1]);
    // The opener made the journal 280 x 300, so this single resize to the recorded 280 x 220 came
    // from the record.
    EXPECT_EQ(journal->resizes, (std::vector<LayoutWindow::Resize>{{280, 220, 0}}));
    EXPECT_EQ(static_cast<LayoutWindow*>(TopLevel()[2])->spell, 3);
    EXPECT_EQ(TopLevel()[0]->pObj, player);
    EXPECT_EQ(HelpGump::GetStickAtX(), 25);
    EXPECT_EQ(HelpGump::GetStickAtY(), 30);
    EXPECT_EQ(chatDefaultX, 120);
    EXPECT_EQ(chatDefaultW, 400);
    EXPECT_EQ(chatDefaultTB, 200);
    EXPECT_EQ(chatOpens, 1);
    EXPECT_EQ(skillsRequestHack, 1);
    // The requests go out in the order of the records: paperdoll, status, skills. Each ends with
    // the player's serial, high byte first.
    EXPECT_EQ(wire.Packets(), (std::vector<Bytes>{{0x06, 0x00, 0x01, 0x23, 0x45},
                                                  {0x34, 0xED, 0xED, 0xED, 0xED, 0x04, 0x00, 0x01, 0x23, 0x45},
                                                  {0x34, 0xED, 0xED, 0xED, 0xED, 0x05, 0x00, 0x01, 0x23, 0x45}}));
    // The paperdoll and the skills window take their records when the server opens them.
    ASSERT_EQ(CGumpManager::fLoadingDesktop, 1);
    // Only the paperdoll and the skills record wait. The status window was opened during the load,
    // so its record needs no place in the queue.
    ASSERT_EQ(CGumpManager::numDesktopItems, 2);
    DESKTOP_ITEM item;
    // The skills record is taken first although the paperdoll was queued before it: records are
    // found by type, not by position.
    ASSERT_TRUE(CGumpManager::TakeDesktopItem(DSK_SKILLS, &item));
    EXPECT_EQ(item.x, 70);
    EXPECT_EQ(item.width, 300);
    EXPECT_EQ(item.height, 350);
    // Taking a record removes it, so a second window of the type finds none.
    EXPECT_FALSE(CGumpManager::TakeDesktopItem(DSK_SKILLS, &item));
    ASSERT_TRUE(CGumpManager::TakeDesktopItem(DSK_PAPERDOLL, &item));
    EXPECT_EQ(item.x, 400);
    EXPECT_EQ(item.minimized, 1);
    // The loading flag falls when the last waiting record is taken, and not before.
    EXPECT_EQ(CGumpManager::fLoadingDesktop, 0);
    EXPECT_FALSE(CGumpManager::TakeDesktopItem(DSK_PAPERDOLL, &item));
}

TEST_F(Layout, ALayoutOfAnotherCharacterInTheSlotChangesNothing)
{
    Bytes layout = GoldenLayout();
    // Only the lowest byte changes: 0x00012345 becomes 0x00012321. The rest of the file stays
    // valid, so the serial alone turns it away.
    layout[0] = 0x21;  // another serial
    Placed(layout, DSK_PAPERDOLL, 400, 10, 0);
    WriteLayout(layout);
    CGumpManager::LoadDesktop();
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CGumpManager::numDesktopItems, 0);
    EXPECT_EQ(CGumpManager::fLoadingDesktop, 0);
    EXPECT_EQ(HelpGump::GetStickAtX(), 0);
    EXPECT_EQ(chatDefaultX, -1);
}

TEST_F(Layout, ARecordCutShortIsLeftOutAndEndsTheReading)
{
    Bytes layout = Header();
    Placed(layout, DSK_SPELLICON, 30, 40, 5);
    Placed(layout, DSK_STATUS, 50, 60, 0);
    // Leaves 7 of the status record's 10 bytes: the type, x and half of y.
    layout.resize(layout.size() - 3);
    WriteLayout(layout);
    WireCapture wire;
    CGumpManager::LoadDesktop();
    EXPECT_EQ(Windows(), (std::vector<Shown>{{LayoutWindow::Kind::SPELL_ICON, 30, 40}}));
    // The cut record must not even send its request.
    EXPECT_TRUE(wire.Packets().empty());
    // A file shorter than its header is an empty layout.
    WriteLayout({0x45, 0x23});
    CGumpManager::LoadDesktop();
    // The icon from the first load is still there: the second load neither opened nor closed a
    // window.
    EXPECT_EQ(TopLevel().size(), 1u);
}

TEST_F(Layout, TheQueueTakesFiftyRecordsAndTheRestAreDropped)
{
    Bytes layout = Header();
    // The place doubles as a number for the record, so entry 49 with x 49 shows that the first
    // fifty were kept and in their order.
    for (int i = 0; i < 60; ++i)
        Placed(layout, DSK_PAPERDOLL, i, i, 0);
    WriteLayout(layout);
    WireCapture wire;
    CGumpManager::LoadDesktop();
    EXPECT_EQ(CGumpManager::numDesktopItems, MAX_DESKTOP_ITEMS);
    EXPECT_EQ(CGumpManager::desktopItems[49].x, 49);
    // A dropped record sends no request, as its answer would find no record to take.
    EXPECT_EQ(wire.Packets().size(), 50u);
}

TEST_F(Layout, AGhostGetsNoPaperdollRequestButTheRestOfItsLayout)
{
    pPlayerObject->objectType = 402;
    Bytes layout = Header();
    Placed(layout, DSK_PAPERDOLL, 400, 10, 0);
    Placed(layout, DSK_SPELLICON, 30, 40, 5);
    WriteLayout(layout);
    WireCapture wire;
    CGumpManager::LoadDesktop();
    EXPECT_EQ(CGumpManager::numDesktopItems, 0);
    // The skipped record must not be queued. It would wait for a paperdoll nobody asked for and
    // hold the loading flag at 1.
    EXPECT_EQ(CGumpManager::fLoadingDesktop, 0);
    EXPECT_EQ(Windows(), (std::vector<Shown>{{LayoutWindow::Kind::SPELL_ICON, 30, 40}}));
    EXPECT_TRUE(wire.Packets().empty());
}

TEST_F(Layout, TypesWithoutDataAreStepsToTheNextType)
{
    Bytes layout = Header();
    // Three types of one byte each. If the reader took even one data byte for any of them, the
    // icon record after them would be read out of step and its window would be missing or
    // misplaced.
    U8(layout, 3);
    U8(layout, 5);
    U8(layout, 200);
    Placed(layout, DSK_SPELLICON, 30, 40, 5);
    WriteLayout(layout);
    CGumpManager::LoadDesktop();
    EXPECT_EQ(Windows(), (std::vector<Shown>{{LayoutWindow::Kind::SPELL_ICON, 30, 40}}));
}

TEST_F(Layout, ValuesOutOfRangeAreHeldWithinWhatTheirWindowsTake)
{
    Bytes layout = Header();
    // The place is held to 65535 and -65535 and the spell number 200 to 63.
    Placed(layout, DSK_SPELLICON, 2000000000, -2000000000, 200);
    Placed(layout, DSK_TEXT, 10, 200, 0);
    U16(layout, 9999);
    // The width 9999 is ignored for the journal's own 280. The height 9999 becomes 480 - 200 - 20
    // = 260, the room below y 200.
    U16(layout, 9999);
    U8(layout, DSK_CHAT);
    // Width -4 rises to 93 and height 70000 falls to 65535. The first divider, 500, comes down to
    // 93, the width just held. The second rises from -3 to 0 and the mode falls from 7 to 1.
    for (const std::int32_t value : {5, 6, -4, 70000, 500, -3, 7, 0})
        I32(layout, value);
    WriteLayout(layout);
    CGumpManager::LoadDesktop();
    const std::vector<CGump*> windows = TopLevel();
    ASSERT_EQ(windows.size(), 2u);
    // The icon's record came first, so its window lies below the journal and is second in the
    // list.
    auto* icon = static_cast<LayoutWindow*>(windows[1]);
    EXPECT_EQ(icon->spell, 63);
    EXPECT_EQ(icon->x, 65535);
    EXPECT_EQ(icon->y, -65535);
    // The journal keeps its width and fits its height below its place.
    EXPECT_EQ(static_cast<LayoutWindow*>(windows[0])->resizes,
              (std::vector<LayoutWindow::Resize>{{280, 480 - 200 - 20, 0}}));
    EXPECT_EQ(chatDefaultW, 93);
    EXPECT_EQ(chatDefaultH, 65535);
    EXPECT_EQ(chatDefaultLR, 93);
    EXPECT_EQ(chatDefaultTB, 0);
    EXPECT_EQ(chatDefaultM, 1);
    EXPECT_EQ(chatOpens, 0);
}

TEST_F(Layout, AJournalTooShortIsGivenItsSmallestHeight)
{
    Bytes layout = Header();
    Placed(layout, DSK_TEXT, 10, 400, 1);
    U16(layout, 280);
    U16(layout, 10);
    WriteLayout(layout);
    CGumpManager::LoadDesktop();
    ASSERT_EQ(TopLevel().size(), 1u);
    auto* journal = static_cast<LayoutWindow*>(TopLevel()[0]);
    // Below y 400 there is room for 480 - 400 - 20 = 60, and the record asks for 10. Both are
    // under the smallest height, so 220 wins.
    EXPECT_EQ(journal->resizes, (std::vector<LayoutWindow::Resize>{{280, 220, 0}}));
    EXPECT_EQ(journal->minimized, 1);
    EXPECT_EQ(journal->x, 10);
    EXPECT_EQ(journal->y, 400);
}

TEST_F(Layout, AMainWindowLargerThanTheDisplayIsHeldToItWithTheGameAreaInside)
{
    // Without a display the window may keep its present size: 800 x 600.
    UseScreen(800, 600);
    // The 640 x 480 game area must fit in the window. At 800 x 600 the largest place is 160, 120,
    // so 9000 falls to that and -50 rises to 0. A window width of 700 leaves 700 - 640 = 60 for
    // the left side, while top 50 still fits. A size of 100 leaves no room and gives 0, 0.
    for (const auto& [left, top, size, wantLeft, wantTop] :
         {std::tuple{9000, 9000, 10000, 160, 120}, std::tuple{-50, 30, 10000, 0, 30}, std::tuple{100, 50, 700, 60, 50},
          std::tuple{100, 50, 100, 0, 0}}) {
        Bytes layout = Header();
        U8(layout, DSK_SCREEN);
        for (const std::int32_t value : {left, top, 5000, 5000, size, size})
            I32(layout, value);
        WriteLayout(layout);
        CGumpManager::LoadDesktop();
        EXPECT_EQ(screenLeft, wantLeft) << left << ", " << size;
        EXPECT_EQ(screenTop, wantTop) << top << ", " << size;
        EXPECT_EQ(screenWidth, 800);
        EXPECT_EQ(screenHeight, 600);
    }
}

TEST_F(Layout, ClearingTheDesktopKeepsOnlyTheWorldViewTheSpeechDisplayAndTheEdges)
{
    LayoutWindow* edge = Open(LayoutWindow::Kind::EDGE, 0, 0, 10, 10);
    Open(LayoutWindow::Kind::JOURNAL, 0, 0, 10, 10);
    LayoutWindow* speech = Open(LayoutWindow::Kind::SPEECH, 0, 0, 10, 10);
    Open(LayoutWindow::Kind::PLAIN, 0, 0, 10, 10);
    LayoutWindow* map = Open(LayoutWindow::Kind::MAP, 0, 0, 10, 10);
    Open(LayoutWindow::Kind::SPELL_ICON, 0, 0, 10, 10);
    CGumpManager::ClearDesktop();
    // The list runs from the top down, so the map, the last of the three to be opened, comes
    // first. The closed windows lay between them, which shows that the order of the rest survives.
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{map, speech, edge}));
}

}  // namespace
