// The tips window and the tip/notice packet (0xA6): the text cut into lines (carriage returns,
// an overlong word, more than a hundred lines, a length past the packet), a notice shown once
// per number and the numbers saved, the pictures of a tip and a notice against golden ones
// composed from the art and the reference text, the "Don't show again" box written back as
// ShowTips, the scroll track and thumb, the resize, and Previous and Next over a real connection
// to the sample world's server, whose answer opens the next tip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "app/settings.h"
#include "framereference.h"
#include "gui/buttongump.h"
#include "gui/thumbgump.h"
#include "gui/togglecontrol.h"
#include "guitest.h"
#include "ingame/tipsgump.h"
#include "loopbackworld.h"
#include "support/testsupport.h"
#include "worldpackets.h"

namespace {

using guitest::MatchesGolden;
using rendertest::Picture;

// The kind byte at the head of the packet's fields. A tip opens a window each time it arrives, a
// notice only when its number is above glb_CurrentVer.
constexpr std::uint8_t TIP = 0, NOTICE = 1;

// A tip/notice packet whose length field says `declared` bytes of text.
nettest::Bytes Message(std::uint8_t kind, std::uint32_t number, const std::string& text, int declared = -1)
{
    PacketStorage<PDSTRUCT_MESSAGE> packet;
    InitPacket(&packet, PDSTRUCT_MESSAGE::TYPE);
    // The declared length is written apart from the text, so a test can claim more than it sends:
    // 500 declared for the ten bytes of "Short text". Any negative value means the true length.
    AddFieldsToPacket(&packet, kind, number, static_cast<std::uint16_t>(declared < 0 ? text.size() : declared));
    // size() leaves out the terminating zero, so the text goes out unterminated and its end must
    // come from the length field or the end of the packet.
    AddToPacket(&packet, text.data(), static_cast<int>(text.size()));
    EXPECT_TRUE(FinishPacket(&packet));
    return nettest::Bytes(packet.data, packet.data + PacketLength(&packet));
}

// Reads the value of a key back from ek.cfg, so the tests check what was really saved and not only
// the globals. It returns "(none)" when the key is absent, which differs from a key with an empty
// value.
std::string Setting(const std::string& key)
{
    const std::string cfg = ektest::readFile("ek.cfg");
    const std::size_t at = cfg.find(key + "=");
    if (at == std::string::npos)
        return "(none)";
    // For "ShowTips=no" with a line end after it, at is 0 and end is 11, so 11 - 0 - 8 - 1 = 2
    // characters are taken from position 9. On a last line without a line end, end is npos; the
    // count is then huge and substr stops at the end of the file.
    const std::size_t end = cfg.find_first_of("\r\n", at);
    return cfg.substr(at + key.size() + 1, end - at - key.size() - 1);
}

class Tips : public guitest::WindowTest {
protected:
    Tips()
    {
        // The file and the three globals outlive a test, so each test starts from the same state:
        // no saved settings, tips on, and -1 as both numbers, below any number a packet here
        // carries.
        std::remove("ek.cfg");
        glb_fShowTips = true;
        glb_LastTip = -1;
        glb_CurrentVer = -1;
    }
    // Runs before the base fixture's destructor, so the windows are shut down while the fixture
    // they were made under still stands.
    ~Tips() override { CGumpManager::shutdown(); }

    // The tips windows on the screen, topmost first.
    static std::vector<CTipsGump*> Shown()
    {
        // The name is compared before the cast, because the screen may hold windows of other
        // classes and only a tips window may be read as CTipsGump.
        std::vector<CTipsGump*> shown;
        for (CGump* window : TopLevel())
            if (std::string(window->name) == CTipsGump::NAME)
                shown.push_back(static_cast<CTipsGump*>(window));
        return shown;
    }
    static std::vector<std::string> LinesOf(const CTipsGump* tips)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < tips->lineCount; ++i)
            lines.emplace_back(tips->lines[i]);
        return lines;
    }
    // Builds a window straight from finished lines, without the packet or its cutting. The
    // returned pointer is not an owner: the window goes when a test closes or deletes it, or when
    // the fixture shuts the manager down.
    static CTipsGump* Make(const std::vector<std::string>& text, bool isTip)
    {
        // The extra row keeps the array from being empty when there are no lines, as in Make({},
        // true). make_unique zeroes the rows.
        const auto lines = std::make_unique<char[][CTipsGump::LINE_BYTES]>(text.size() + 1);
        // snprintf cuts a longer text to LINE_BYTES - 1 characters and terminates it, so a row is
        // never overrun.
        for (std::size_t i = 0; i < text.size(); ++i)
            std::snprintf(lines[i], CTipsGump::LINE_BYTES, "%s", text[i].c_str());
        // The array is freed when Make returns, while the lines are read and drawn later, so this
        // relies on the constructor taking copies.
        auto* tips = EK_NEW CTipsGump(0, 0, static_cast<int>(text.size()), lines.get(), isTip);
        tips->PutInGump(nullptr);
        return tips;
    }
};

struct CutCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, as googletest demands.
    const char* name;
    std::string text;
    int declared;  // -1: the text's length
    std::vector<std::string> lines;
};

std::vector<std::string> Repeated(const std::string& line, int count)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// Puts a carriage return after each line, the last one included, so count lines give exactly count
// returns and no unfinished line at the end.
std::string Joined(const std::string& line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\r";
    return text;
}

class Cutting : public Tips, public testing::WithParamInterface<CutCase> {};

TEST_P(Cutting, TheTextBecomesTheseLines)
{
    nettest::Dispatch(Message(TIP, 4, GetParam().text, GetParam().declared));
    // Stops here when no window opened, since Shown()[0] would then read past an empty vector. It
    // also holds for the text "x": the window opens even though it has no lines.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(LinesOf(Shown()[0]), GetParam().lines);
}

// The hundred-line case sends 150 lines and expects the first 100, with the rest dropped. The
// length case declares 500 bytes but carries ten, and the line must end with the packet.
INSTANTIATE_TEST_SUITE_P(
    TipText, Cutting,
    testing::Values(CutCase{"ACarriageReturnEndsALine", "First line\rSecond line", -1, {"First line", "Second line"}},
                    CutCase{"TwoReturnsMakeAnEmptyLine", "One\r\rThree", -1, {"One", "", "Three"}},
                    CutCase{"AHundredLinesAreKept", Joined("line", 150), -1, Repeated("line", 100)},
                    CutCase{"ALengthPastThePacketEndsWithThePacket", "Short text", 500, {"Short text"}},
                    CutCase{"OneCharacterShowsNoLine", "x", -1, {}}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// The lines of a text cut at 214 pixels of font 6.
struct Cut {
    std::vector<std::string> lines;
    int widest = 0;
};
// Sends the text as a tip and gathers the lines and the greatest width, measured in font 6. It
// collects from every tips window on the list, so a test calls it once; a second call would mix in
// the first window's lines.
Cut CutLines(const std::string& text)
{
    nettest::Dispatch(Message(TIP, 1, text));
    Cut cut;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (std::string(window->name) == CTipsGump::NAME) {
            const auto* tips = static_cast<const CTipsGump*>(window);
            for (int i = 0; i < tips->lineCount; ++i) {
                cut.lines.emplace_back(tips->lines[i]);
                cut.widest = std::max(cut.widest, FontManager::GetStringWidth(6, 1000, tips->lines[i]));
            }
        }
    return cut;
}

TEST_F(Tips, WordsAreCutAtSpacesWhichAreDropped)
{
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away from here";
    const Cut cut = CutLines(text);
    ASSERT_GE(cut.lines.size(), 2u);
    EXPECT_LE(cut.widest, 214);
    // One space is put back at each cut. The result equals the text only if each cut dropped
    // exactly one space and nothing else.
    std::string joined;
    for (const std::string& line : cut.lines) {
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(Tips, AnOverlongWordIsCutWithoutLosingALetter)
{
    // The letters run through the alphabet and start again, ending with l at the ninetieth, so a
    // lost, doubled or swapped letter at a cut shows in the comparison. With no space in the word,
    // the lines are joined with nothing between them.
    std::string word;
    for (int i = 0; i < 90; ++i)
        word += static_cast<char>('a' + i % 26);
    const Cut cut = CutLines(word);
    ASSERT_GE(cut.lines.size(), 2u);
    EXPECT_LE(cut.widest, 214);
    std::string joined;
    for (const std::string& line : cut.lines)
        joined += line;
    EXPECT_EQ(joined, word);
}

TEST_F(Tips, EveryLineFitsItsSlotWhateverTheFontSays)
{
    // Narrow characters: far more than 79 of them fit the width of the cut.
    nettest::Dispatch(Message(TIP, 1, std::string(200, '.')));
    ASSERT_EQ(Shown().size(), 1u);
    std::string all;
    // The limit here is the row's size and not the pixel width: 200 dots at no more than 79 to a
    // line need at least three lines, and together they must still give all 200.
    for (const std::string& line : LinesOf(Shown()[0])) {
        EXPECT_LE(line.size(), 79u);
        all += line;
    }
    EXPECT_EQ(all, std::string(200, '.'));
}

TEST_F(Tips, ANoticeIsShownOncePerNumberAndATipAlways)
{
    nettest::Dispatch(Message(NOTICE, 3, "News"));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(glb_CurrentVer, 3);
    EXPECT_EQ(Setting("CurrentVer"), "3");
    // Number 3 again and the older 2 are both ignored: no window opens and the saved number
    // doesn't fall back to 2.
    nettest::Dispatch(Message(NOTICE, 3, "News"));
    nettest::Dispatch(Message(NOTICE, 2, "Older news"));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Setting("CurrentVer"), "3");
    nettest::Dispatch(Message(NOTICE, 4, "Newer news"));
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Setting("CurrentVer"), "4");
    // The same tip number twice opens two windows, which with the two notices makes four. Tips are
    // recorded under LastTip and leave CurrentVer at 4.
    for (int i = 0; i < 2; ++i)
        nettest::Dispatch(Message(TIP, 7, "A tip"));
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(glb_LastTip, 7);
    EXPECT_EQ(Setting("LastTip"), "7");
    EXPECT_EQ(Setting("CurrentVer"), "4");
}

TEST_F(Tips, ANoticeHasNoTipButtonsNorBoxAndLeavesShowTips)
{
    CTipsGump* notice = Make({"Notice"}, false);
    EXPECT_EQ(notice->dontShow, nullptr);
    EXPECT_EQ(notice->x, CTipsGump::NOTICE_X);
    EXPECT_EQ(notice->y, CTipsGump::NOTICE_Y);
    for (CGump* child = notice->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump()) {
            const auto action = static_cast<CButtonGump*>(child)->action;
            EXPECT_NE(action, &CGump::NextTip);
            EXPECT_NE(action, &CGump::PrevTip);
        }
    // The setting is looked up only after the window is gone, because a tip writes ShowTips when
    // it closes. A notice has no box to read, so the key must stay absent.
    delete notice;
    EXPECT_EQ(Setting("ShowTips"), "(none)");
    EXPECT_TRUE(glb_fShowTips);
}

TEST_F(Tips, TheBoxTickedAndTheTipClosedWritesShowTipsNo)
{
    CTipsGump* tip = Make({"Tip"}, true);
    ASSERT_NE(tip->dontShow, nullptr);
    // The box is the opposite of the setting: tips are on, so it starts unticked.
    EXPECT_FALSE(tip->dontShow->state);
    int sx = 0, sy = 0;
    // Turns the box's own origin (0, 0) into screen coordinates; the click then lands two pixels
    // inside it.
    tip->dontShow->GumpToScreenCoords(&sx, &sy);
    Click(sx + 2, sy + 2);
    EXPECT_TRUE(tip->dontShow->state);
    // A right click on the body of the window closes and deletes it. The old pointer must not be
    // used after this, so the test asks Shown() and then assigns tip anew.
    MouseManager::OnRButtonDown(tip->x + 20, tip->y + 150);
    MouseManager::OnRButtonUp(tip->x + 20, tip->y + 150);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(glb_fShowTips);
    EXPECT_EQ(Setting("ShowTips"), "no");
    // Shown again with the setting off, the box starts ticked; untouched, closing writes it back.
    tip = Make({"Tip"}, true);
    EXPECT_TRUE(tip->dontShow->state);
    // Sets the state directly in place of a click. Deleting the window writes the box back just as
    // the right click did: unticked gives "yes".
    tip->dontShow->state = false;
    delete tip;
    EXPECT_TRUE(glb_fShowTips);
    EXPECT_EQ(Setting("ShowTips"), "yes");
}

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("Line " + std::to_string(i));
    return lines;
}

TEST_F(Tips, TheThumbShowsALineOfTheCount)
{
    CTipsGump* tip = Make(Numbered(40), true);
    for (const auto& [pos, range, top] : std::vector<std::tuple<int, int, int>>{
             {0, 100, 0}, {1, 100, 0}, {100, 100, 39}, {50, 100, 20}, {25, 100, 10}})
    {
        tip->HandleThumbMove(pos, range, tip->thumb);
        EXPECT_EQ(tip->topLine, top) << pos << " of " << range;
    }
}

TEST_F(Tips, AHeldPressOnTheTrackScrollsTenLinesTowardsIt)
{
    CTipsGump* tip = Make(Numbered(40), true);
    const int trackX = tip->width - 30;
    tip->HandleSingleLeftClick(trackX, tip->textRect.bottom);
    EXPECT_EQ(tip->topLine, 10);
    tip->HandleSingleLeftClick(trackX, tip->textRect.bottom);
    EXPECT_EQ(tip->topLine, 20);
    tip->HandleSingleLeftClick(trackX, tip->textRect.top);
    EXPECT_LT(tip->topLine, 20);
    // Outside the track nothing moves.
    const int top = tip->topLine;
    tip->HandleSingleLeftClick(tip->textRect.left, tip->textRect.bottom);
    EXPECT_EQ(tip->topLine, top);
    // Without lines the track does nothing.
    CTipsGump* empty = Make({}, true);
    empty->HandleSingleLeftClick(trackX, empty->textRect.bottom);
    EXPECT_EQ(empty->topLine, 0);
}

TEST_F(Tips, AResizeKeepsTheButtonsAtTheBottomAndTheThumbAtTheRight)
{
    CTipsGump* tip = Make(Numbered(5), true);
    // Taken before the resize, as the checks below compare against the old places. The window
    // grows from 300 to 400 in height at the same width, so what hangs from the bottom moves by
    // 100 and the thumb's x stays.
    const int boxY = tip->dontShow->y, travelEnd = tip->thumb->travelMaxY, thumbX = tip->thumb->x;
    tip->HandleResize(tip->width, 400, 0);
    EXPECT_EQ(tip->height, 400);
    EXPECT_EQ(tip->dontShow->y, boxY + 100);
    EXPECT_EQ(tip->thumb->travelMaxY, travelEnd + 100);
    EXPECT_EQ(tip->thumb->x, thumbX);
    EXPECT_EQ(tip->textRect.bottom, 400 - 78);
}

// The tips window as the tests compose it: the frame, the heading, the rules, the lines 14
// pixels apart, and the children where the window places them.
Picture ReferenceTips(const std::vector<std::string>& lines, bool isTip)
{
    constexpr int W = 304, H = 300;
    Picture picture = framereference::StretchedFrame(W, H);
    // The other pieces are placed from the heights of these two, as in the window, so the
    // reference follows the art's real sizes.
    const int h2093 = guitest::SampleGump(2093).height, h2094 = guitest::SampleGump(2094).height;
    if (isTip)
        framereference::Paste(picture, 2506, 127, h2093 + 9);
    else
        framereference::Paste(picture, 2514, 112, h2093 + 11);
    framereference::Paste(picture, 2091, 30, h2093 + 34);
    framereference::Paste(picture, 2091, 31, H - h2094 - 48);
    const reftext::RefText8 text = framereference::SampleText(6, 0);
    // Line i is drawn at y 68 + 14 * i, so the third line is at 96. An empty line draws nothing
    // but still takes up its 14 pixels.
    for (std::size_t i = 0; i < lines.size(); ++i)
        framereference::Line(picture, text, 38, 68 + 14 * static_cast<int>(i), lines[i]);
    struct Child {
        int art, x, y;
    };
    // Pasted after the rules and the text, because children are drawn over their window.
    std::vector<Child> children = {{31, 256, 72}, {2093, 137, 0}, {2094, 137, H - h2094 - 3}, {2084, 249, 56},
                                   {2085, 249, H - h2094 - 52}};
    if (isTip)
        children.insert(children.end(), {{2509, 251, H - h2094 - 24}, {2508, 35, H - h2094 - 24}, {2510, 96, H - h2094 - 27}});
    for (const Child& child : children)
        framereference::Paste(picture, child.art, child.x, child.y);
    if (isTip) {
        const reftext::RefText8 label = framereference::SampleText(9, 648);
        const auto [ascent, descent] = label.Extent(CTipsGump::DONT_SHOW_LABEL);
        const guitest::RefImage box = guitest::SampleGump(2510);
        // The label starts four pixels right of the box and is centred on its height. For a box 20
        // high with ascent 10 and descent 4, the offset from the box's top is 3 + 10 - 1 + 2 = 14.
        label.Draw(picture, 96 + box.width + 4, H - h2094 - 27 + (box.height - ascent - descent) / 2 + ascent - 1 + 2,
                   CTipsGump::DONT_SHOW_LABEL);
    }
    return picture;
}

// Checks in two steps: the composed reference against the stored golden picture, then the window's
// real drawing against the reference. A failure of the first points at the reference or the art,
// one of the second at the window.
void ExpectPicture(CTipsGump* tips, const Picture& expected, const char* golden, guitest::CapturingFrameBuf& capture)
{
    EXPECT_TRUE(MatchesGolden(expected, golden));
    RECT screen{0, 0, 640, 480};
    CGumpManager::DrawAllGumps(&screen, 1);
    // Without a blit there is no drawn picture to cut the window from, so the comparison below is
    // skipped.
    ASSERT_GE(capture.blits, 1);
    EXPECT_TRUE(guitest::Cut(capture.shown, 640, tips->x, tips->y, tips->width, tips->height) == expected);
}

TEST_F(Tips, ATipLooksAsComposed)
{
    const std::vector<std::string> lines = {"Walk with the right button.", "", "Double-click to use."};
    CTipsGump* tip = Make(lines, true);
    ExpectPicture(tip, ReferenceTips(lines, true), "tip", capture);
}

TEST_F(Tips, ANoticeLooksAsComposed)
{
    const std::vector<std::string> lines = {"Welcome to the sample world.", "Shown once."};
    CTipsGump* notice = Make(lines, false);
    ExpectPicture(notice, ReferenceTips(lines, false), "notice", capture);
}

class TipsLoopback : public loopbacktest::LoopbackWorld {};

TEST_F(TipsLoopback, NextAndPreviousAskForTheTipsAroundTheLastAndClose)
{
    ASSERT_TRUE(connected);
    // Tip 1 has a neighbour on both sides, so Next must bring 2 and Previous 0.
    glb_LastTip = 1;
    // The flag is the last byte of the request: 1 asks for the next tip, 0 for the previous one.
    for (const std::uint8_t flag : {1, 0}) {
        const char lines[1][CTipsGump::LINE_BYTES] = {"A tip"};
        auto* tip = EK_NEW CTipsGump(0, 0, 1, lines, true);
        tip->PutInGump(nullptr);
        const int h2094 = guitest::SampleGump(2094).height;
        // The places of the two buttons as in ReferenceTips, 251 for Next and 35 for Previous; the
        // click goes four pixels inside.
        const int buttonX = flag == 1 ? 251 : 35;
        Click({tip->x + buttonX + 4, tip->y + tip->height - h2094 - 24 + 4});
        int shown = 0;
        // A window alone proves nothing, since the one clicked might still be counted. The changed
        // glb_LastTip shows that the server's answer has been handled.
        EXPECT_TRUE(PollUntil([&] {
            shown = 0;
            for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
                shown += std::string(w->name) == CTipsGump::NAME ? 1 : 0;
            return shown >= 1 && glb_LastTip != 1;
        }));
        EXPECT_EQ(glb_LastTip, flag == 1 ? 2 : 0);
        // Clears the answer's window and sets the last tip back to 1, so the second round starts
        // like the first and both requests carry the same number.
        CGumpManager::shutdown();
        glb_LastTip = 1;
    }
    ASSERT_TRUE(Disconnect());
    const std::vector<nettest::Bytes> requests = Received(0xA7);
    ASSERT_EQ(requests.size(), 2u);
    // The packet id, the last tip as two bytes with the high one first, and the flag.
    EXPECT_EQ(requests[0], (nettest::Bytes{0xA7, 0x00, 0x01, 0x01}));
    EXPECT_EQ(requests[1], (nettest::Bytes{0xA7, 0x00, 0x01, 0x00}));
}

}  // namespace
