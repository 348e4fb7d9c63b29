// The profile window and 0xB8: the received layout with hostile texts (no terminators, odd byte
// counts, 5,000 units, an overlong title), a second profile of an open character dropped, another
// character's profile read-only, the edits as a table, the caret kept in view, the picture
// against a golden one composed from the art and the reference text, the two sent layouts, and
// over a real connection the player's own profile opened by a spoken word, edited and sent back
// once changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/unicode.h"
#include "framereference.h"
#include "gui/gumpmanager.h"
#include "guitest.h"
#include "ingame/profgump.h"
#include "loopbackworld.h"
#include "worldpackets.h"

namespace {

using rendertest::Picture;

// CApp::UserID is set to OWN for each test here, so a profile under that serial is the player's.
// OTHER only has to differ from it.
constexpr std::uint32_t OWN = 0x100, OTHER = 0x201;

// Stops at the first zero unit and does not copy it. The text must be non-null and terminated, or
// the loop runs off its end.
std::u16string Units(const std::uint16_t* text)
{
    std::u16string units;
    for (; *text != 0; ++text)
        units.push_back(static_cast<char16_t>(*text));
    return units;
}

// A received profile: the serial, then the bytes as given.
nettest::Bytes Profile(std::uint32_t serial, const nettest::Bytes& body)
{
    // The two bytes after the id are placeholders for the length, which is known only once the
    // body has been appended. The serial follows, highest byte first.
    nettest::Bytes packet = {0xB8, 0, 0, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
                             static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
    packet.insert(packet.end(), body.begin(), body.end());
    // The length counts the whole packet with its seven leading bytes. An empty body gives 00 07;
    // the case with 5,000 units gives 7 + 2 + 10002 + 12 = 10023, sent as 27 27.
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

// Without the zero byte the text runs straight into whatever follows it, or to the end of the
// packet when it is the last part.
nettest::Bytes Text8(const std::string& text, bool terminated = true)
{
    nettest::Bytes bytes(text.begin(), text.end());
    if (terminated)
        bytes.push_back(0);
    return bytes;
}

// Units go out highest byte first, so u"ab" becomes 00 61 00 62 and, when terminated, 00 00.
nettest::Bytes Text16(const std::u16string& text, bool terminated = true)
{
    nettest::Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        bytes.push_back(static_cast<std::uint8_t>(unit));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Nothing is put between the parts, so a part of a single byte such as {0x41} shifts the packet to
// an odd length.
nettest::Bytes Concat(std::initializer_list<nettest::Bytes> parts)
{
    nettest::Bytes all;
    for (const nettest::Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class Profiles : public guitest::WindowTest {
protected:
    // The id must be in place before a profile is dispatched: the same packet gives an editable
    // window or a read-only one depending on it.
    Profiles() { CApp::UserID = OWN; }
    ~Profiles() override
    {
        // The tests leave their windows open, so the manager is shut down while UserID still holds
        // the id the windows were made under.
        CGumpManager::shutdown();
        CApp::UserID = 0;
    }
    // The windows come in the order of TopLevel, the newest first. The cast is sound only because
    // IsProfileGump has been asked before it.
    static std::vector<ProfGump*> Shown()
    {
        std::vector<ProfGump*> shown;
        for (CGump* window : TopLevel())
            if (window->IsProfileGump())
                shown.push_back(static_cast<ProfGump*>(window));
        return shown;
    }
    // The profile text comes first here, but the constructor takes the fixed text first. The
    // joined strings are temporaries that live until the constructor has returned, so a pointer
    // kept into them would dangle afterwards.
    static ProfGump* Own(const std::u16string& text, const std::u16string& fixed = u"")
    {
        return EK_NEW ProfGump("Me", reinterpret_cast<const std::uint16_t*>((fixed + u'\0').c_str()),
                               reinterpret_cast<const std::uint16_t*>((text + u'\0').c_str()), true, OWN);
    }
    static void ClickOn(ProfGump* window)
    {
        // The point lies in the body of the window, below the title. The test clock then moves on
        // by a second before Update, so that anything the mouse manager holds back after a click
        // is due.
        Click(window->x + 100, window->y + 150);
        guitest::testNow += 1000;
        MouseManager::Update();
    }
};

// Three packets leave two windows. The second packet for OWN neither opens a window nor replaces
// the texts of the first, which is why "Wanderer the Sample", "Fixed" and "Mine" are still
// expected.
TEST_F(Profiles, TheReceivedProfileOpensOnceAndIsEditableWhenItIsThePlayers)
{
    nettest::Dispatch(Profile(OWN, Concat({Text8("Wanderer the Sample"), Text16(u"Fixed"), Text16(u"Mine")})));
    nettest::Dispatch(Profile(OWN, Concat({Text8("Other title"), Text16(u"Else"), Text16(u"Else")})));
    nettest::Dispatch(Profile(OTHER, Concat({Text8("Tamsin"), Text16(u""), Text16(u"Hers")})));
    const std::vector<ProfGump*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    // The window opened last stands first in the list, so the other character's profile is at 0
    // and the player's own at 1.
    const ProfGump* other = shown[0];
    const ProfGump* own = shown[1];
    EXPECT_EQ(Units(own->title), u"Wanderer the Sample");
    EXPECT_EQ(Units(own->fixedText), u"Fixed");
    EXPECT_EQ(Units(own->profileText), u"Mine");
    EXPECT_TRUE(own->editable);
    // The caret starts behind the last unit, and "Mine" has four.
    EXPECT_EQ(own->caret, 4);
    EXPECT_FALSE(other->editable);
    // A read-only profile has no edit buffer at all; code that touches editedText has to allow for
    // null.
    EXPECT_EQ(other->editedText, nullptr);
    EXPECT_EQ(own->x, ProfGump::X);
    EXPECT_EQ(own->y, ProfGump::Y);
}

// The body is what follows the serial in the packet. The three strings are what the window must
// hold after reading it, not what was sent.
struct HostileCase {
    const char* name;
    nettest::Bytes body;
    std::u16string title, fixed, profile;
};

std::u16string Repeat(char16_t unit, std::size_t count)
{
    return std::u16string(count, unit);
}

class Hostile : public Profiles, public testing::WithParamInterface<HostileCase> {};

// However broken the body, one window must open, with all three texts terminated; Units would
// otherwise run past their ends.
TEST_P(Hostile, TheTextsEndWithThePacketAndAreCut)
{
    nettest::Dispatch(Profile(OTHER, GetParam().body));
    ASSERT_EQ(Shown().size(), 1u);
    const ProfGump* shown = Shown()[0];
    EXPECT_EQ(Units(shown->title), GetParam().title);
    EXPECT_EQ(Units(shown->fixedText), GetParam().fixed);
    EXPECT_EQ(Units(shown->profileText), GetParam().profile);
}

// A missing terminator ends a text at the end of the packet and leaves the later ones empty. The
// lone byte 0x41 after "cd" is half a unit and is dropped. Of 5,000 units 1,023 are kept, but
// reading goes on behind the real terminator: "after" is still found as the profile text, where a
// reader that stopped at the cut would deliver more x units.
INSTANTIATE_TEST_SUITE_P(
    Received, Hostile,
    testing::Values(HostileCase{"NoTerminators", Text8("Title without end", false), u"Title without end", u"", u""},
                    HostileCase{"ATextWithoutItsZeroUnit", Concat({Text8("T"), Text16(u"Fix", false)}), u"T", u"Fix",
                                u""},
                    HostileCase{"AnOddByteCount", Concat({Text8("T"), Text16(u"ab"), Text16(u"cd", false), {0x41}}),
                                u"T", u"ab", u"cd"},
                    HostileCase{"FiveThousandUnits", Concat({Text8("T"), Text16(Repeat(u'x', 5000)), Text16(u"after")}),
                                u"T", Repeat(u'x', 1023), u"after"},
                    HostileCase{"ALongTitle", Concat({Text8(std::string(2000, 'n')), Text16(u"f"), Text16(u"p")}),
                                Repeat(u'n', 1023), u"f", u"p"},
                    HostileCase{"NothingAfterTheSerial", {}, u"", u"", u""}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(Profiles, AProfileCutBeforeItsSerialOpensNothing)
{
    // The length field says 5 and matches the bytes given, but only two of the four serial bytes
    // are there. Unlike a packet that ends right after its serial, this one opens no window.
    nettest::Dispatch(nettest::Bytes{0xB8, 0, 5, 0, 1});
    EXPECT_TRUE(Shown().empty());
}

// The window is made directly with its editable flag off, so the refusal is tested apart from the
// comparison of serials.
TEST_F(Profiles, AnotherCharactersProfileNeverStartsEditing)
{
    auto* other = EK_NEW ProfGump("Tamsin", reinterpret_cast<const std::uint16_t*>(u""),
                                  reinterpret_cast<const std::uint16_t*>(u"Hers"), false, OTHER);
    ClickOn(other);
    EXPECT_FALSE(other->editing);
    EXPECT_NE(CGumpManager::pKybdCaptureGump, other);
    // The key is handed to the window itself, past the keyboard capture it never got, so
    // HandleChar has to refuse it on its own.
    other->HandleChar('x');
    EXPECT_EQ(Units(other->profileText), u"Hers");
}

// The keys are sent one after another to a window that holds "abc"; text and caret are the state
// after the last of them.
struct EditCase {
    const char* name;
    std::vector<int> keys;
    std::u16string text;
    int caret;
};

// The low byte of the 0xE0xx values is the Windows virtual key code. The prefix keeps them apart
// from typed characters: 0x24 alone is '$', while 0xE024 is Home.
constexpr int HOME = 0xE024, END = 0xE023, LEFT = 0xE025, RIGHT = 0xE027, UP = 0xE026, DOWN = 0xE028,
              DEL = 0xE02E, BACKSPACE = 8, TAB = 9, ENTER = 13;

class Edits : public Profiles, public testing::WithParamInterface<EditCase> {};

// Every case relies on the click leaving the caret at 3, behind "abc". The two assertions come
// before the keys because a window that is not editing would make the cases expecting no change
// pass for the wrong reason.
TEST_P(Edits, KeysChangeTheTextAtTheCaret)
{
    ProfGump* own = Own(u"abc");
    ClickOn(own);
    ASSERT_TRUE(own->editing);
    ASSERT_EQ(CGumpManager::pKybdCaptureGump, own);
    for (const int key : GetParam().keys)
        own->HandleChar(key);
    EXPECT_EQ(Units(own->profileText), GetParam().text);
    EXPECT_EQ(own->caret, GetParam().caret);
}

// In LeftAndRight the caret goes from 3 to 1, 'x' makes "axbc" with the caret at 2, Right moves it
// to 3, and 'y' makes "axbyc" with the caret at 4. Enter is stored as the single unit '\r', so
// "abc" with Enter and 'd' is five units long.
INSTANTIATE_TEST_SUITE_P(
    Profile, Edits,
    testing::Values(EditCase{"TypingAppends", {'d', 'e'}, u"abcde", 5},
                    EditCase{"HomeThenTyping", {HOME, 'x'}, u"xabc", 1},
                    EditCase{"UpIsHomeAndDownIsEnd", {UP, 'x', DOWN, 'y'}, u"xabcy", 5},
                    EditCase{"LeftAndRight", {LEFT, LEFT, 'x', RIGHT, 'y'}, u"axbyc", 4},
                    EditCase{"LeftStopsAtTheStart", {HOME, LEFT, 'x'}, u"xabc", 1},
                    EditCase{"RightStopsAtTheEnd", {RIGHT, 'x'}, u"abcx", 4},
                    EditCase{"BackspaceDeletesBefore", {BACKSPACE}, u"ab", 2},
                    EditCase{"BackspaceAtTheStartDoesNothing", {HOME, BACKSPACE}, u"abc", 0},
                    EditCase{"DeleteDeletesAt", {HOME, DEL}, u"bc", 0},
                    EditCase{"DeleteAtTheEndDoesNothing", {END, DEL}, u"abc", 3},
                    EditCase{"EnterIsInserted", {ENTER, 'd'}, u"abc\rd", 5},
                    EditCase{"TabIsIgnored", {TAB}, u"abc", 3}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// From 509 units the first two 'y' fit and the other three are dropped without a trace, which
// leaves 511. Escape gives the keyboard capture back, so no window holds it afterwards.
TEST_F(Profiles, EscapeEndsEditingAndTheTextStopsAt511Units)
{
    ProfGump* own = Own(Repeat(u'z', 509));
    ClickOn(own);
    for (int i = 0; i < 5; ++i)
        own->HandleChar('y');
    EXPECT_EQ(UnicodeStrlen(own->profileText), 511);
    own->HandleChar(27);
    EXPECT_FALSE(own->editing);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    own->HandleChar('q');
    EXPECT_EQ(UnicodeStrlen(own->profileText), 511);
}

// Twenty line breaks push the caret's line well below the text area, and no scroll call is made
// here: typing alone has to move scrollOffset, without passing scrollMax.
TEST_F(Profiles, TypingAtTheBottomScrollsSoThatTheCaretShows)
{
    ProfGump* own = Own(u"top");
    ClickOn(own);
    for (int i = 0; i < 20; ++i)
        own->HandleChar(ENTER);
    own->HandleChar('x');
    EXPECT_GT(own->scrollOffset, 0);
    EXPECT_LE(own->scrollOffset, own->scrollMax);
    // The caret's line ends inside the text area: it is drawn there in the profile's colour.
    const std::uint16_t* pixels = BitmapPixels(own->frames[0].pBMP);
    int inked = 0;
    // The band is the last 18 rows above the lower edge of the text area, at height - 70. Rows lie
    // rowStride pixels apart, which need not equal the width, so the index must not use the width.
    for (int y = own->height - 70 - 18; y < own->height - 70; ++y)
        for (int x = 40; x < own->width - 50; ++x)
            inked += pixels[y * own->rowStride + x] == 0x0860 ? 1 : 0;
    EXPECT_GT(inked, 0);
}

TEST_F(Profiles, TheThumbScrollsWithinTheMaximum)
{
    ProfGump* own = Own(Repeat(u'w', 500), u"fixed");
    // With nothing to scroll both comparisons below would hold as 0 == 0, so the text has to be
    // long enough to overflow the area.
    ASSERT_GT(own->scrollMax, 0);
    // The thumb's position is given as a part of its range: 50 of 100 gives half of scrollMax,
    // rounded down, and 100 of 100 gives exactly scrollMax.
    own->HandleThumbMove(50, 100, own->thumb);
    EXPECT_EQ(own->scrollOffset, own->scrollMax * 50 / 100);
    own->HandleThumbMove(100, 100, own->thumb);
    EXPECT_EQ(own->scrollOffset, own->scrollMax);
}

// The profile window's face as the tests compose it: the frame, the title, the first rule, the
// profile text, and with a fixed text the second rule and that text.
Picture ReferenceProfile(const std::u16string& titleText, const std::u16string& profile, const std::u16string& fixed)
{
    // These must equal the size a new ProfGump has, as the test compares whole pictures. The
    // rectangles below are left, top, right, bottom, and cut off whatever falls outside rows 60 to
    // 230.
    constexpr int W = 300, H = 300;
    Picture picture = framereference::StretchedFrame(W, H);
    const reftext::RefUnicode font{ektest::readFile(datatest::SharedSample().file("unifont1.mul")), false, 8};
    font.Draw(picture, 90, 30 + 26, titleText, 0x0860, 0x0860, -1, -1, RECT{90, 60, W - 70, H - 70});
    const RECT ruleClip{40, 60, W, H - 70};
    // A rule is a left piece at x 40, middle pieces every 16 pixels from 56 to 232, and a right
    // piece at 239. The right piece is pasted last because the last middle step reaches past 239.
    // The drop moves only the middle pieces down: 0 for the first rule, 9 for the second.
    const auto rule = [&](int first, int y, int drop) {
        framereference::Paste(picture, first, 40, y, ruleClip);
        for (int x = 56; x < W - 45 - 16; x += 16)
            framereference::Paste(picture, first + 1, x, y + drop, ruleClip);
        framereference::Paste(picture, first + 2, W - 45 - 16, y, ruleClip);
    };
    rule(92, 30 + 18, 0);
    // The offsets add up to row 48 for the first rule, 92 for the profile text, 110 for the second
    // rule and 136 for the fixed text. They are constants, so the picture holds only for a profile
    // text of one line.
    font.Draw(picture, 40, 30 + 18 + 44, profile, 0x0860, 0x0860, -1, -1, RECT{40, 60, W - 50, H - 70});
    if (!fixed.empty()) {
        rule(95, 30 + 18 + 44 + 18, 9);
        font.Draw(picture, 40, 30 + 18 + 44 + 18 + 26, fixed, 0x0860, 0x0860, -1, -1, RECT{40, 60, W - 50, H - 70});
    }
    return picture;
}

// Copies width pixels of each row and leaves out any padding up to rowStride, so that the result
// can be compared with a composed picture.
Picture FrameOf(const ProfGump* window)
{
    Picture picture{window->width, window->height, {}};
    const std::uint16_t* pixels = BitmapPixels(window->frames[0].pBMP);
    for (int y = 0; y < window->height; ++y)
        for (int x = 0; x < window->width; ++x)
            picture.pixels.push_back(pixels[y * window->rowStride + x]);
    return picture;
}

TEST_F(Profiles, AProfileLooksAsComposed)
{
    auto* window = EK_NEW ProfGump("Wanderer", reinterpret_cast<const std::uint16_t*>(u"A traveller."),
                                   reinterpret_cast<const std::uint16_t*>(u"I walk the roads."), false, OTHER);
    // The constructor above takes the fixed text before the profile text; the reference takes them
    // the other way round.
    const Picture expected = ReferenceProfile(u"Wanderer", u"I walk the roads.", u"A traveller.");
    // The composed picture is held against the golden one first. If only the second check fails,
    // the window has changed; if the first one fails, the reference, the art or the font has.
    EXPECT_TRUE(guitest::MatchesGolden(expected, "profile"));
    EXPECT_TRUE(FrameOf(window) == expected);
}

TEST_F(Profiles, AnEmptyFixedTextLeavesOutTheSecondRuleAndText)
{
    // The fixed text is empty but not null. The second rule belongs to that text and must go with
    // it.
    auto* window = EK_NEW ProfGump("Wanderer", reinterpret_cast<const std::uint16_t*>(u""),
                                   reinterpret_cast<const std::uint16_t*>(u"I walk the roads."), false, OTHER);
    EXPECT_TRUE(FrameOf(window) == ReferenceProfile(u"Wanderer", u"I walk the roads.", u""));
}

// A frame just made is painted without a clear; a redraw of the same frame and a resize that makes
// it anew over pixels left behind still give the composed picture.
TEST_F(Profiles, ARedrawAndAResizeOverScribbledPixelsLookAsComposed)
{
    auto* window = EK_NEW ProfGump("Wanderer", reinterpret_cast<const std::uint16_t*>(u"A traveller."),
                                   reinterpret_cast<const std::uint16_t*>(u"I walk the roads."), false, OTHER);
    const Picture expected = ReferenceProfile(u"Wanderer", u"I walk the roads.", u"A traveller.");
    // The bitmap is looked up on every call, since a resize may have put another one in its place.
    // The fill covers the padding of each row as well.
    const auto scribble = [&] {
        std::uint16_t* pixels = BitmapPixels(window->frames[0].pBMP);
        std::fill(pixels, pixels + window->rowStride * window->height, std::uint16_t{0x7C1F});
    };
    scribble();
    window->Redraw();
    EXPECT_TRUE(FrameOf(window) == expected);
    // This second redraw starts from a finished picture instead of scribbled pixels, so anything
    // that adds up when drawn over itself would show.
    window->Redraw();
    EXPECT_TRUE(FrameOf(window) == expected);
    scribble();
    // The size stays the same, so the picture expected is still the one composed above.
    window->HandleResize(window->width, window->height, 0);
    EXPECT_TRUE(FrameOf(window) == expected);
}

TEST(ProfilePackets, TheRequestAndTheUpdateAreLaidOutByTheirForms)
{
    PacketStorage<PDSTRUCT_CHAR_PROFILE> request;
    // The arguments choose the form. A serial alone makes the request: eight bytes with a zero
    // after the length, then the serial.
    PacketManager::MakePacket(&request, 0x01020304u);
    ASSERT_TRUE(FinishPacket(&request));
    EXPECT_EQ(nettest::Bytes(request.data, request.data + PacketLength(&request)),
              (nettest::Bytes{0xB8, 0x00, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04}));
    PacketStorage<PDSTRUCT_CHAR_PROFILE> update;
    // With a text the byte after the length is 1, then come the serial, the value 1 in two bytes,
    // the count of units and the units, highest byte first and without a terminator. For three
    // units that is 12 + 6 = 18 bytes, the 0x12 in the length.
    PacketManager::MakePacket(&update, reinterpret_cast<const std::uint16_t*>(u"Hi\x263A"), 1, 0x100u);
    ASSERT_TRUE(FinishPacket(&update));
    EXPECT_EQ(nettest::Bytes(update.data, update.data + PacketLength(&update)),
              (nettest::Bytes{0xB8, 0x00, 0x12, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 'H', 0x00,
                              'i', 0x26, 0x3A}));
}

class ProfileLoopback : public loopbacktest::LoopbackWorld {};

TEST_F(ProfileLoopback, TheOwnProfileIsSentBackOnlyWhenChanged)
{
    ASSERT_TRUE(connected);
    // Both returns need the same type for the lambda to compile, hence the cast of the null
    // pointer.
    const auto shown = [] {
        for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
            if (w->IsProfileGump())
                return static_cast<ProfGump*>(w);
        return static_cast<ProfGump*>(nullptr);
    };
    // The first round opens the profile, clicks into it and closes it without typing, which must
    // send nothing. The second round adds " Far." and must send one update.
    for (const std::string& typed : {std::string(), std::string(" Far.")}) {
        Type("profile");
        CApp::HandleChar(loopbacktest::ENTER);
        ASSERT_TRUE(PollUntil([&] { return shown() != nullptr; }));
        ProfGump* window = shown();
        EXPECT_TRUE(window->editable);
        Click({window->x + 100, window->y + 150});
        Tick(1000);
        Type(typed);
        // Closing the window is what sends a changed text, so this has to happen while the
        // connection is up. It also takes the window off the list, so the next round waits for a
        // new one.
        delete window;
    }
    ASSERT_TRUE(Disconnect());
    const std::vector<nettest::Bytes> updates = Received(0xB8);
    // A single 0xB8 over both rounds also shows that opening the profile by the spoken word sends
    // no request of its own.
    ASSERT_EQ(updates.size(), 1u);
    nettest::Bytes expected = {0xB8, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00};
    const std::string text = std::string(testserver::CommandResponder::PROFILE_TEXT) + " Far.";
    // Only the low bytes of the count and of the length are filled in. The length, 12 + 2 * n,
    // stays below 256 only for texts of up to 121 characters.
    expected[11] = static_cast<std::uint8_t>(text.size());
    for (const char c : text)
        expected.insert(expected.end(), {0x00, static_cast<std::uint8_t>(c)});
    expected[2] = static_cast<std::uint8_t>(expected.size());
    EXPECT_EQ(updates[0], expected);
}

}  // namespace
