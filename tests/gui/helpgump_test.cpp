// The popup help window: its language-dependent default, its pieces laid out round the text box
// (a golden picture), the help font whatever the chat font, scrolling by the arrows, dragging that
// sets the stick position, and the server's answer shown only for the request that awaits it.

#include <gtest/gtest.h>

#include <vector>

#include "chatart.h"
#include "foundation/languagemanager.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/chattextbox.h"
#include "gui/helpgump.h"
#include "gui/thumbgump.h"
#include "net/packetmanager.h"
#include "gumpreference.h"
#include "render/bitmapbuffer.h"
#include "render/unicodefont.h"
#include "unicodereference.h"
#include "world/dynamicobj.h"

namespace {

using namespace guitest;

constexpr std::uint32_t HOVERED = 0x40000123;
// Serials the send hook has recorded. AskAbout's lambda captures nothing, so they are collected
// here, and the fixture empties them before each test.
std::vector<std::uint32_t> requests;

// Window test fixture on the chat art set. The help window keeps its settings, stick position and
// installed flag in shared state, so the fixture saves the settings and position on construction
// and puts them back at the end, lest one test change the next.
class HelpWindows : public WindowTest {
protected:
    HelpWindows() : WindowTest(ChatArtSet().path()), saved(helpGumpSettings), savedStickX(HelpGump::stickAtX),
             savedStickY(HelpGump::stickAtY)
    {
        requests.clear();
        // With the flag down, the next Install chooses a default again.
        HelpGump::installed = false;
    }
    ~HelpWindows() override
    {
        helpGumpSettings = saved;
        HelpGump::stickAtX = savedStickX;
        HelpGump::stickAtY = savedStickY;
        HelpGump::installed = false;
        LanguageManager::shutdown();
        LanguageManager::setUserLanguageCodeString("enu");
    }

    static void Language(const char* code)
    {
        LanguageManager::shutdown();
        LanguageManager::setUserLanguageCodeString(code);
    }

    // The default size is that of ReferenceHelp, so pictures of the two can be compared directly.
    static HelpGump* Open(int x, int y, const std::u16string& text, int w = 160, int h = 100)
    {
        return EK_NEW HelpGump(x, y, w, h, Units(text).data());
    }

    // Copies the box's current frame, taking its rows to be exactly the box's width apart.
    static rendertest::Picture BoxBitmap(ChatTextBox* box)
    {
        const std::uint16_t* pixels = BitmapPixels(box->CurrentFrame());
        return {box->width, box->height, std::vector<std::uint16_t>(pixels, pixels + box->width * box->height)};
    }

    // Rests the pointer on a hovered object until the help request goes out.
    static void AskAbout(CDynamicObj* object)
    {
        // Static so that the captureless hook can reach it; it is set anew on each call because
        // the hook outlives the call.
        static CDynamicObj* asked = nullptr;
        asked = object;
        windowHooks.objectUnderPoint = [](int, int) -> CDynamicObj* { return asked; };
        windowHooks.sendHelpRequest = [](std::uint32_t serial) { requests.push_back(serial); };
        MouseManager::OnMove(200, 150);
        // Advances the test clock in steps of 100, 13 at most, and stops at the first request. A
        // serial left in the list from before would end the loop at once, so the list must be
        // empty on entry. If nothing is sent it stays empty, which the callers assert against.
        for (int i = 0; i < 13 && requests.empty(); ++i) {
            testNow += 100;
            MouseManager::Update();
        }
    }

    RefUnicodeFont helpFont{ChatArtSet().path(), 1, 8};

private:
    HELP_GUMP_SETTINGS saved;
    int savedStickX, savedStickY;
};

// Before each Install that must choose, enabled is set to the opposite of the expected default, so
// the check cannot pass on a value merely left alone.
TEST_F(HelpWindows, PopupHelpStartsOffForEnglishAndOnForOtherLanguagesUnlessTheConfigurationSaysSo)
{
    Language("deu");
    HelpGump::enabled = false;
    HelpGump::Install();
    EXPECT_TRUE(HelpGump::installed);
    EXPECT_TRUE(HelpGump::enabled);
    // Once only.
    HelpGump::enabled = false;
    HelpGump::Install();
    EXPECT_FALSE(HelpGump::enabled);

    Language("enu");
    HelpGump::installed = false;
    HelpGump::enabled = true;
    HelpGump::Install();
    EXPECT_FALSE(HelpGump::enabled);

    Language("deu");
    HelpGump::installed = false;
    // German would turn the help on, so a value still false after Install shows that the mention
    // kept the configured one.
    HelpGump::ConfigMentionedPopupHelpEnabled();
    HelpGump::enabled = false;
    HelpGump::Install();
    EXPECT_FALSE(HelpGump::enabled);
}

// The window as its pieces lay out, with the text box showing `lines` from its top.
rendertest::Picture ReferenceHelp(const RefUnicodeFont& font, const std::vector<std::u16string>& lines)
{
    constexpr int W = 160, H = 100;
    rendertest::Picture picture{W, H, std::vector<std::uint16_t>(W * H, 0)};
    // No bounds check here: callers must stay inside the 160 x 100 picture.
    const auto put = [&](int x, int y, std::uint16_t p) { picture.pixels[static_cast<std::size_t>(y * W + x)] = p; };
    const auto piece = [&](int art, int px, int py, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(px + x, py + y, PiecePixel(art, x, y));
    };
    // Top and bottom borders fill rows 0 to 4 and 95 to 99 over the full width, corners included.
    // The art repeats every 30 pixels, so x 35 shows column 5.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < 5; ++y) {
            put(x, y, PiecePixel(chatart::HORIZONTAL, x % 30, y));
            put(x, 95 + y, PiecePixel(chatart::HORIZONTAL, x % 30, y));
        }
    // The side borders run only between those two, rows 5 to 94, and repeat every 7 rows.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 6; ++x) {
            put(x, 5 + y, PiecePixel(chatart::VERTICAL, x, y % 7));
            put(154 + x, 5 + y, PiecePixel(chatart::VERTICAL, x, y % 7));
        }
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 12; ++x)
            put(6 + x, 5 + y, PiecePixel(chatart::TRACK, x, y % 9));
    // The arrows and thumb go on after the track because they cover it. The up arrow takes rows 5
    // to 14, the down arrow 84 to 94, and the thumb starts at 15, right below the up arrow, as for
    // a scroll position of 0.
    piece(chatart::UP, 8, 5, 10, 10);
    piece(chatart::DOWN, 8, 5 + 90 - 11, 10, 11);
    piece(chatart::THUMB, 8, 5 + 10, 10, 8);
    // The text box: x 18, 136 wide; its text from x 2, clipped 2 pixels from its sides.
    const RECT clip{18 + 2, 5, 18 + 136 - 2, 95};
    for (std::size_t i = 0; i < lines.size(); ++i)
        font.Draw(picture, 18 + 2, 5 + 18 * static_cast<int>(i), lines[i], 0x3FF, clip);
    return picture;
}

TEST_F(HelpWindows, AHelpWindowLaysItsPiecesRoundTheTextAndMatchesItsGoldenPicture)
{
    HelpGump* help = Open(300, 200, u"Backpack\nA bag");
    EXPECT_EQ(CGumpManager::contains, help);
    EXPECT_EQ(help->topBorder->width, 160);
    EXPECT_EQ(help->bottomBorder->y, 95);
    EXPECT_EQ(help->rightBorder->x, 154);
    EXPECT_EQ(help->leftBorder->height, 90);
    EXPECT_EQ(help->scrollBar->x, 6);
    EXPECT_EQ(help->scrollBar->height, 90);
    // Left border 6 plus scroll bar 12 puts the text at 18; 160 - 18 - 6 leaves it 136 wide.
    EXPECT_EQ(help->textBox->x, 18);
    EXPECT_EQ(help->textBox->width, 136);
    EXPECT_EQ(help->textBox->height, 90);
    EXPECT_EQ(help->textBox->scrollPos, 0);
    EXPECT_FALSE(HelpGump::useHelpTextFontNumber);
    const rendertest::Picture expected = ReferenceHelp(helpFont, {u"Backpack", u"A bag"});
    // The golden is checked against the composed reference; the client's own drawing is compared
    // with that same reference below.
    EXPECT_TRUE(MatchesGolden(expected, "help_window"));
    RECT screen{0, 0, 640, 480};
    CGumpManager::DrawAllGumps(&screen, 1);
    EXPECT_TRUE(Cut(capture.shown, 640, 300, 200, 160, 100) == expected);
}

// The points inside fall on a border, the text box and the scroll bar. Columns run from 0 to 159,
// so 160 is already outside.
TEST_F(HelpWindows, OnlyThePiecesTakeClicks)
{
    HelpGump* help = Open(300, 200, u"Backpack");
    EXPECT_TRUE(help->InThisGump(2, 2));
    EXPECT_TRUE(help->InThisGump(80, 50));
    EXPECT_TRUE(help->InThisGump(10, 50));
    EXPECT_FALSE(help->InThisGump(160, 50));
    EXPECT_FALSE(help->InThisGump(-1, 50));
}

TEST_F(HelpWindows, TheTextIsInTheHelpFontAndStaysInItWhenScrolledByTheArrows)
{
    // With equal font numbers the test could not tell which font was used.
    ASSERT_NE(chatFontNumber, HelpGump::helpTextFontNumber);
    HelpGump* help = Open(100, 100, u"one\ntwo\nthree\nfour\nfive\nsix");
    ChatTextBox* box = help->textBox;
    // Six lines of 18 make 108 pixels, of which 90 show; the remaining 18 are exactly one arrow
    // press.
    ASSERT_EQ(box->scrollRange, 6 * 18 - 90);
    // A press on the down arrow scrolls 18 pixels and moves the thumb to the end of its travel.
    MouseManager::OnMove(100 + 8 + 3, 100 + 5 + 90 - 5);
    // The point is (111, 190), inside the down arrow, which covers x 108 to 117 and y 184 to 194.
    MouseManager::OnLButtonDown(100 + 8 + 3, 100 + 5 + 90 - 5);
    MouseManager::OnLButtonUp(100 + 8 + 3, 100 + 5 + 90 - 5);
    EXPECT_EQ(box->scrollPos, 18);
    EXPECT_EQ(help->scrollBar->thumb->y, help->scrollBar->thumb->travelMaxY);
    rendertest::Picture expected{136, 90, std::vector<std::uint16_t>(136 * 90, 0)};
    const RECT clip{2, 0, 134, 90};
    // Scrolled by 18, the first line lies wholly above the box and the clip drops it; the other
    // five fill the 90 rows.
    int top = -18;
    for (const char16_t* line : {u"one", u"two", u"three", u"four", u"five", u"six"}) {
        helpFont.Draw(expected, 2, top, line, 0x3FF, clip);
        top += 18;
    }
    EXPECT_TRUE(BoxBitmap(box) == expected);
    EXPECT_FALSE(HelpGump::useHelpTextFontNumber);
}

TEST_F(HelpWindows, DraggingTheTextMovesTheWindowAndAStickyOneOpensWhereTheLastWasLeft)
{
    HelpGump* help = Open(100, 100, u"Backpack");
    CGumpManager::helpTextGump = help;
    MouseManager::OnMove(150, 150);
    MouseManager::OnLButtonDown(150, 150);
    // The press lands on the text box, which takes the capture, yet it is the window around it
    // that drags.
    EXPECT_EQ(MouseManager::pCapture, help->textBox);
    EXPECT_TRUE(help->dragging);
    MouseManager::OnMove(190, 120);
    MouseManager::Update();
    // The pointer went 40 right and 30 up, so the window goes from (100, 100) to (140, 70), and
    // the stick position follows.
    EXPECT_EQ(help->x, 140);
    EXPECT_EQ(help->y, 70);
    EXPECT_EQ(HelpGump::GetStickAtX(), 140);
    EXPECT_EQ(HelpGump::GetStickAtY(), 70);
    MouseManager::OnLButtonUp(190, 120);
    EXPECT_FALSE(help->dragging);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // A right release on the window itself does nothing.
    help->HandleRButtonUp(10, 10);
    EXPECT_EQ(help->x, 140);
    delete help;
    // Deleting the window also clears the shared pointer, so it does not dangle.
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);
    HelpGump::SetSticky(true);
    HelpGump* next = Open(400, 400, u"Chest");
    // The (400, 400) passed to Open gives way to the stick position.
    EXPECT_EQ(next->x, 140);
    EXPECT_EQ(next->y, 70);
}

TEST_F(HelpWindows, TheServersAnswerIsShownOnlyForTheAwaitedRequest)
{
    Language("deu");
    CDynamicObj* hovered = NewDynamicObj(HOVERED, datagen::world::item::CHEST, 0);
    EXPECT_EQ(HelpGump::ShowAnswer(HOVERED, Units(u"Chest").data()), nullptr);
    AskAbout(hovered);
    ASSERT_EQ(requests, std::vector<std::uint32_t>{HOVERED});
    // An answer for another serial is refused without using up the request: the right one still
    // gets through next.
    EXPECT_EQ(HelpGump::ShowAnswer(0x40000999, Units(u"Other").data()), nullptr);
    HelpGump* shown = HelpGump::ShowAnswer(HOVERED, Units(u"Chest").data());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CGumpManager::helpTextGump, shown);
    // Centred on the pointer.
    EXPECT_EQ(shown->x, 200 - 80);
    EXPECT_EQ(shown->y, 150 - 50);
    // Answered once.
    EXPECT_EQ(HelpGump::ShowAnswer(HOVERED, Units(u"Chest").data()), nullptr);
    hovered->Release();
}

TEST_F(HelpWindows, APersistentWindowKeepsItsTextAndOneThatIsNotGivesWay)
{
    Language("deu");
    HelpGump::sticky = true;  // the window stays while the pointer rests away from it
    for (const bool persistent : {true, false}) {
        // AskAbout would return at once if the first round's serial were still listed.
        requests.clear();
        CDynamicObj* hovered = NewDynamicObj(HOVERED, datagen::world::item::CHEST, 0);
        HelpGump* open = Open(10, 10, u"Old");
        CGumpManager::helpTextGump = open;
        AskAbout(hovered);
        ASSERT_EQ(requests.size(), 1u);
        HelpGump::persistant = persistent;
        HelpGump* shown = HelpGump::ShowAnswer(HOVERED, Units(u"New").data());
        EXPECT_EQ(shown == nullptr, persistent);
        EXPECT_EQ(CGumpManager::helpTextGump, persistent ? open : shown);
        // One top-level window in both rounds: either the new one was never added or the old one
        // was removed. In the second round `open` must therefore not be used any more.
        EXPECT_EQ(TopLevel().size(), 1u);
        // Deletes whichever window is left, so the next round starts without one.
        delete CGumpManager::helpTextGump;
        hovered->Release();
        // The next rest is on another object, so that it is asked about afresh.
        windowHooks.objectUnderPoint = nullptr;
        testNow += 5000;
        MouseManager::Update();
        MouseManager::Update();
    }
}

}  // namespace

namespace {

// The server's answer packet (0xB7): its big-endian units to the packet's end.
std::vector<std::uint8_t> HelpAnswer(std::uint32_t serial, const std::u16string& text, bool oddByte)
{
    // The command byte, two length bytes filled in at the end, then the serial with its high byte
    // first: 0x40000123 becomes 40 00 01 23.
    std::vector<std::uint8_t> packet{0xB7, 0, 0, static_cast<std::uint8_t>(serial >> 24),
                                     static_cast<std::uint8_t>(serial >> 16), static_cast<std::uint8_t>(serial >> 8),
                                     static_cast<std::uint8_t>(serial)};
    for (const char16_t unit : text) {
        packet.push_back(static_cast<std::uint8_t>(unit >> 8));
        packet.push_back(static_cast<std::uint8_t>(unit));
    }
    // Half a unit, which a reader going by pairs of bytes must leave out.
    if (oddByte)
        packet.push_back('!');
    // The length counts the whole packet, so it can be written only now. "Chest" with the odd byte
    // gives 7 + 10 + 1 = 18, stored as 00 12.
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

// Takes the bytes by value: the packet is built on a pointer into them, and the copy lives until
// Dispatch returns.
void Dispatch(std::vector<std::uint8_t> bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

TEST_F(HelpWindows, TheAnswerPacketShowsItsUnitsAndDropsAnOddLastByte)
{
    Language("deu");
    CDynamicObj* hovered = NewDynamicObj(HOVERED, datagen::world::item::CHEST, 0);
    // No request is awaited yet, so this answer must open no window.
    Dispatch(HelpAnswer(HOVERED, u"Early", false));
    EXPECT_EQ(CGumpManager::helpTextGump, nullptr);
    AskAbout(hovered);
    ASSERT_EQ(requests, std::vector<std::uint32_t>{HOVERED});
    Dispatch(HelpAnswer(HOVERED, u"Chest", true));
    auto* shown = static_cast<HelpGump*>(CGumpManager::helpTextGump);
    ASSERT_NE(shown, nullptr);
    const ChatTextBox::Line* line = shown->textBox->last;
    ASSERT_NE(line, nullptr);
    // The text holds no line break, so the last line is the whole answer; comparing by length
    // shows that the extra '!' did not become a sixth unit.
    EXPECT_EQ(std::u16string(line->text, line->text + line->length), u"Chest");
    hovered->Release();
}

}  // namespace
