// The bulletin-board message window. Its editor over a body font of known metrics (every glyph 6
// x 14: 35 characters fit the 213-pixel wrap, 7 rows the text area) as a table of cases: the wrap
// at the last blank and the caret following the moved word, the limit of 79 lines, joins with
// Backspace, the empty position after the last line, the cursor keys and their scrolling. Then a
// narrow font at the 80-character limit of a line, the caret placed by the mouse after scrolling,
// the post and the deletion as the server receives them, a reply to a reply addressed to the
// thread's first message, resizing, and the golden picture of a received message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/thumbgump.h"
#include "edittest.h"
#include "guitest.h"
#include "ingame/bbgump.h"
#include "ingame/bblinegump.h"
#include "ingame/bbmsggump.h"
#include "render/fontmanager.h"
#include "sentpackets.h"
#include "windowpicture.h"
#include "world/containerobj.h"
#include "world/player.h"

namespace {

using namespace edittest;
using Bytes = std::vector<std::uint8_t>;
using Body = std::vector<std::string>;
namespace sample = guitest::sample;

constexpr std::uint32_t BOARD = 0x40000A00;
constexpr std::uint32_t HEAD = 0x40000A01;
constexpr std::uint32_t REPLY = 0x40000A02;

// Copies the body through the window's own accessors, so that a whole body can be compared in one
// check. A caret on the empty position after the last line does not add an entry.
Body Lines(const CBBMsgGump* window)
{
    Body lines;
    for (int line = 0; line < window->LineCount(); ++line)
        lines.push_back(window->Line(line));
    return lines;
}

// A board with its window open, on which tests either write a post with Write or receive messages
// with Enter. The board's window is put up first, so message windows come to stand in front of it.
class Message : public guitest::WindowTest {
protected:
    Message() : board(EK_NEW CContainerObj(BOARD, sample::item::BULLETIN_BOARD, 0, 1))
    {
        boardWindow = EK_NEW CBBGump(board, "Town board");
        boardWindow->PutInGump(nullptr);
    }
    ~Message() override
    {
        // The windows close before the board is released, because they hold pointers to it.
        CGumpManager::shutdown();
        board->Release();
    }

    // A post being written on the board, holding the keyboard, with `body` typed in already.
    CBBMsgGump* Write(const Body& body = {})
    {
        // The final 1 makes the window an editable post; received messages pass 0.
        window = EK_NEW CBBMsgGump(board, 0, "Wanderer", "", "Date/Time", POSTER_PICTURE{}, 1);
        window->PutInGump(nullptr);
        // Gives the window the keyboard, as it would have while a player types.
        CGumpManager::EnableKybdCapture(window);
        // The body is typed through HandleChar and not set directly, so the window wraps it as
        // usual. ENTER goes between lines: three lines need two, and one after the last would add
        // an empty line. The caret ends up behind the last character.
        for (std::size_t line = 0; line < body.size(); ++line) {
            if (line > 0)
                window->HandleChar(ENTER);
            for (const int key : Keys(body[line]))
                window->HandleChar(key);
        }
        return window;
    }
    CDynamicObj* Enter(std::uint32_t serial, std::uint32_t parent)
    {
        CDynamicObj* message = NewDynamicObj(serial, sample::item::BOARD_MESSAGE, 0);
        // Puts the object into the board first and then gives the board its line, as Post does in
        // the board's own tests. With a parent of 0 the message starts a thread.
        message->ToContainer(board, Coords(0, 0, 0));
        boardWindow->AddMsg(message, parent, "Ann", "Market", "Day 3");
        return message;
    }

    nettest::SentPackets sent;
    CContainerObj* board;
    CBBGump* boardWindow;
    CBBMsgGump* window = nullptr;
};

class BlockFontMessage : public Message {
protected:
    // The font is swapped before any message window exists, so the windows measure with it from
    // the start. 35 characters take 210 of the 213 pixels and a 36th would need 216; the text area
    // from 120 to 230 has room for seven whole rows of 14.
    BlockFontMessage() { UseBlockFont(CBBMsgGump::FONT, 6, 14); }
};

// One editing case: the body and caret to start from, the keys, and the body and caret expected.
// Lines and columns count from 0, and a caret line equal to the number of lines means the empty
// position after the last one.
struct EditCase {
    const char* name;
    Body body;
    int caretLine, caretColumn, topLine;
    std::vector<int> keys;
    Body expected;
    int endLine, endColumn, endTop;
};

class MessageEditing : public BlockFontMessage, public testing::WithParamInterface<EditCase> {};

TEST_P(MessageEditing, ChangesTheBodyAndMovesTheCaret)
{
    const EditCase& c = GetParam();
    Write(c.body);
    // Makes sure that typing gave exactly the wanted start; a body line too wide for the window
    // would already have been wrapped here.
    ASSERT_EQ(Lines(window), c.body);
    // The caret and the top line are set directly, so a case does not depend on the cursor keys to
    // reach its start.
    window->caretLine = c.caretLine;
    window->caretColumn = c.caretColumn;
    window->topLine = c.topLine;
    for (const int key : c.keys)
        window->HandleChar(key);
    EXPECT_EQ(Lines(window), c.expected);
    EXPECT_EQ(window->caretLine, c.endLine);
    EXPECT_EQ(window->caretColumn, c.endColumn);
    EXPECT_EQ(window->topLine, c.endTop);
}

// Seven words and six blanks make 34 characters. One more blank still fits, and the next letter is
// the 36th and forces a wrap.
const std::string SEVEN_WORDS = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
// Three lines more than the window can show, so moving the caret past an edge has to scroll.
const Body TEN_LINES = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Gives count - 1 lines of "x" and then `last`. The count must be at least 1, as a negative size
// would turn into a huge one.
Body LinesOf(int count, const std::string& last)
{
    Body body(static_cast<std::size_t>(count - 1), "x");
    body.push_back(last);
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageEditing,
    testing::Values(
        EditCase{"TypingWrapsAtTheLastBlankThatFitsAndTheCaretFollows", {}, 0, 0, 0, Keys(SEVEN_WORDS + " bbbb"),
                 {SEVEN_WORDS, "bbbb"}, 1, 4, 0},
        EditCase{"TypingInsideALineWrapsItsEndOntoTheNextLine", {SEVEN_WORDS, "end"}, 0, 0, 0, Keys("xy "),
                 {"xy aaaa aaaa aaaa aaaa aaaa aaaa", "aaaaend"}, 0, 3, 0},
        EditCase{"EnterSplitsTheLine", {"hello world"}, 0, 5, 0, {ENTER}, {"hello", " world"}, 1, 0, 0},
        EditCase{"EnterOnTheEmptyPositionAddsALine", {"a"}, 1, 0, 0, {ENTER}, {"a", ""}, 2, 0, 0},
        EditCase{"EnterIsRefusedAt79Lines", LinesOf(79, "x"), 78, 1, 72, {ENTER}, LinesOf(79, "x"), 78, 1, 72},
        EditCase{"ACharacterNeedingAnEightiethLineIsCutOff", LinesOf(79, std::string(35, 'a')), 78, 35, 72, Keys("b"),
                 LinesOf(79, std::string(35, 'a')), 78, 35, 72},
        EditCase{"BackspaceDeletesBeforeTheCaret", {"abc"}, 0, 2, 0, {BACKSPACE}, {"ac"}, 0, 1, 0},
        EditCase{"BackspaceJoinsAndTheLineGoesWhenItFits", {"ab", "cd", "ef"}, 1, 0, 0, {BACKSPACE}, {"abcd", "ef"},
                 0, 2, 0},
        EditCase{"BackspaceJoinLeavesWhatDoesNotFitBelow", {SEVEN_WORDS, "bbb ccc"}, 1, 0, 0, {BACKSPACE},
                 {"aaaa aaaa aaaa aaaa aaaa aaaa", "aaaabbb ccc"}, 1, 4, 0},
        EditCase{"BackspaceOnTheEmptyPositionGoesToTheLastLinesEnd", {"ab"}, 1, 0, 0, {BACKSPACE}, {"ab"}, 0, 2, 0},
        EditCase{"ABodyOfOneEmptyLineHasNoLines", {"a"}, 0, 1, 0, {BACKSPACE}, {}, 0, 0, 0},
        EditCase{"RightAtTheEndOfTheLastLineGoesToTheEmptyPositionAndTypingStartsALine", {"ab"}, 0, 2, 0,
                 {RIGHT, 'c'}, {"ab", "c"}, 1, 1, 0},
        EditCase{"LeftAtColumnZeroGoesToTheLineAbovesEnd", {"ab", "cd"}, 1, 0, 0, {LEFT}, {"ab", "cd"}, 0, 2, 0},
        EditCase{"DownPastTheLastRowScrolls", TEN_LINES, 6, 0, 0, {DOWN}, TEN_LINES, 7, 0, 1},
        EditCase{"DownStopsAtTheEmptyPosition", {"a", "b"}, 1, 0, 0, {DOWN, DOWN}, {"a", "b"}, 2, 0, 0},
        EditCase{"UpPastTheTopScrolls", TEN_LINES, 3, 0, 3, {UP}, TEN_LINES, 2, 0, 2},
        EditCase{"PageUpAndPageDown", {"abc", "de", "f"}, 1, 2, 0, {PAGE_DOWN, PAGE_UP}, {"abc", "de", "f"}, 0, 1, 0}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(BlockFontMessage, ClickingTheThirdRowAfterScrollingTwoLinesPutsTheCaretOnLineFour)
{
    Write(TEN_LINES);
    // Typing ten lines has scrolled the view to follow the caret, so it is put back to the top
    // before the scrolling is measured.
    window->topLine = 0;
    window->ScrollBy(2);
    EXPECT_EQ(window->topLine, 2);
    window->HandleLButtonDown(31, 120 + 2 * 14 + 3);
    EXPECT_EQ(window->caretLine, 4);
    EXPECT_EQ(window->caretColumn, 0);
    // The click has to leave the keyboard with this window, or typing would not follow the caret.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, window);
    window->HandleLButtonUp(31, 151);
    window->HandleLButtonDown(31, 120 + 6 * 14 + 3);
    EXPECT_EQ(window->caretLine, 8);
    window->ScrollBy(20);
    // Scrolling stops when the last line, index 9, is at the top, and not when the last row is
    // filled.
    EXPECT_EQ(window->topLine, 9) << "the last line at most";
}

TEST_F(Message, ALineKeepsEightyCharactersWhateverTheFont)
{
    // At one pixel a character the width would allow 213, so it is the 80-character limit that
    // decides here.
    UseBlockFont(CBBMsgGump::FONT, 1, 8);
    Write();
    // There is no blank to break at, so the line is cut at the limit and the remaining 20
    // characters go to the next one.
    for (const int key : Keys(std::string(100, 'a')))
        window->HandleChar(key);
    EXPECT_EQ(Lines(window), (Body{std::string(80, 'a'), std::string(20, 'a')}));
    EXPECT_EQ(window->caretLine, 1);
    EXPECT_EQ(window->caretColumn, 20);
    window->caretLine = 1;
    // From the start of the second line Backspace joins 80 and 20 characters. The result is too
    // long and has to be split again, which gives back the same two lines.
    window->caretColumn = 0;
    window->HandleChar(BACKSPACE);
    EXPECT_EQ(Lines(window), (Body{std::string(80, 'a'), std::string(20, 'a')})) << "the join is cut at 80 again";
    // Adds a blank to the full lines, so that the word wrap and the hard limit meet; the check is
    // just that no line grows past 80.
    for (const int key : Keys("b c"))
        window->HandleChar(key);
    for (const std::string& line : Lines(window))
        EXPECT_LE(line.size(), 80u);
}

// Splits a serial into four bytes, the high one first, which is the order the packets use.
std::vector<std::uint8_t> Serial(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

TEST_F(Message, PostSendsTheSubjectAndTheBodyAndCloses)
{
    ASSERT_TRUE(sent.Connected());
    // Clears whatever was sent while the windows opened, so that the later check sees the post
    // alone.
    sent.Take();
    Write({"line one", "line two"});
    window->subjectField->SetText("Hello");
    window->replyTo = HEAD;
    // The same button serves for posting and for replying, and its action depends on whether the
    // window is editable.
    EXPECT_TRUE(window->postOrReply->action == &CGump::PostMsg) << "an editable window posts";
    window->Post();
    // The length 40 is made up of 4 bytes of header, 8 of serials, 7 for the subject and its
    // length, 1 for the line count, and two lines of 10.
    Bytes post{0x71, 0x00, 40, 5};
    for (const std::uint32_t value : {BOARD, HEAD}) {
        const Bytes field = Serial(value);
        post.insert(post.end(), field.begin(), field.end());
    }
    // The length byte counts the closing zero, so "Hello" gives 6. The final 2 is the number of
    // body lines.
    post.insert(post.end(), {6, 'H', 'e', 'l', 'l', 'o', 0, 2});
    for (const std::string line : {"line one", "line two"}) {
        // Body lines follow the subject's scheme: 8 characters and the zero give 9.
        post.push_back(static_cast<std::uint8_t>(line.size() + 1));
        post.insert(post.end(), line.begin(), line.end());
        post.push_back(0);
    }
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{post});
    // The board must forget the closed post; a pointer left in this slot would refer to a deleted
    // window.
    EXPECT_EQ(board->windows[CBBMsgGump::MESSAGE_WINDOW], nullptr);
    EXPECT_EQ(CGumpManager::contains, boardWindow);
}

TEST_F(Message, AReplyToAReplyAnswersTheThreadsFirstMessage)
{
    Enter(HEAD, 0);
    CDynamicObj* reply = Enter(REPLY, HEAD);
    // The second argument is the message's parent, which the reply window needs to address its
    // answer to HEAD and not to REPLY.
    auto* shown = EK_NEW CBBMsgGump(reply, HEAD, "Ann", "Market", "Day 3", POSTER_PICTURE{}, 0);
    shown->PutInGump(nullptr);
    EXPECT_EQ(shown->subjectField, nullptr);
    EXPECT_EQ(shown->deleteButton, nullptr) << "not the player's message";
    shown->Reply();
    ASSERT_TRUE(CGumpManager::contains->IsBBMsgGump());
    auto* post = static_cast<CBBMsgGump*>(CGumpManager::contains);
    EXPECT_EQ(post->editable, 1);
    EXPECT_EQ(post->replyTo, HEAD);
    EXPECT_STREQ(post->subjectField->text, "RE: Market");
    // The first post has to go before the next Reply. Its replyTo is HEAD as well, so if it were
    // still in front the last check would pass without proving anything.
    delete post;
    CDynamicObj* head = CObjectManager::GetDynamicObjById(HEAD);
    // A parent of 0 means the message is itself the first of its thread, so the answer must carry
    // its own serial.
    auto* first = EK_NEW CBBMsgGump(head, 0, "Ann", "Market", "Day 3", POSTER_PICTURE{}, 0);
    first->PutInGump(nullptr);
    first->Reply();
    EXPECT_EQ(static_cast<CBBMsgGump*>(CGumpManager::contains)->replyTo, HEAD) << "a reply to the first message";
}

TEST_F(Message, DeleteAsksTheServerAndTheWindowStays)
{
    ASSERT_TRUE(sent.Connected());
    CDynamicObj* own = NewDynamicObj(HEAD, sample::item::BOARD_MESSAGE, 0);
    own->ToContainer(board, Coords(0, 0, 0));
    boardWindow->AddMsg(own, 0, CApp::name, "Mine", "Day 1");
    // Drops the summary request that entering the board has caused.
    sent.Take();
    auto* shown = EK_NEW CBBMsgGump(own, 0, CApp::name, "Mine", "Day 1", POSTER_PICTURE{}, 0);
    shown->PutInGump(nullptr);
    ASSERT_NE(shown->deleteButton, nullptr);
    shown->Delete();
    // The same 12-byte form as the board's other requests, with 6 as the command that deletes.
    Bytes request{0x71, 0x00, 0x0C, 6};
    for (const std::uint32_t value : {BOARD, HEAD}) {
        const Bytes field = Serial(value);
        request.insert(request.end(), field.begin(), field.end());
    }
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{request});
    // Delete sends the request and leaves the window in front; nothing is removed on the client's
    // side yet.
    EXPECT_EQ(CGumpManager::contains, shown);
}

TEST_F(Message, AResizeMovesWhatIsBelowAndTheSlidersEnd)
{
    Write({"a"});
    // The positions are noted before the resize, so that the checks measure the shift and not
    // fixed places.
    const int buttonY = window->postOrReply->y, sliderEnd = window->slider->travelMaxY;
    const int subjectY = window->subjectField->y;
    // The window opens 300 high, so a height of 400 must move everything tied to the lower edge by
    // 100.
    window->HandleResize(window->width, 400, 0);
    EXPECT_EQ(window->height, 400);
    // This gives 330, by the same sum that ExpectedMessage uses for its text area.
    EXPECT_EQ(window->textArea.bottom, 400 - 20 - 50);
    EXPECT_EQ(window->postOrReply->y, buttonY + 100);
    EXPECT_EQ(window->slider->travelMaxY, sliderEnd + 100);
    EXPECT_EQ(window->subjectField->y, subjectY) << "what lies in the upper half stays";
    EXPECT_EQ(Lines(window), Body{"a"});
    // The window's bitmap has to be made anew at the new height, or the added rows would have no
    // pixels.
    EXPECT_EQ(windowpicture::FrameOf(window).height, 400);
}

TEST_F(Message, ANewPostCarriesThePlayersPictureWithWhatItWearsInThePaperdollsOrder)
{
    auto* player = EK_NEW CPlayer(0x100, sample::body::HUMAN, 0);
    player->hue = 0x0021;
    // The new post takes its picture from the player this global points to, so it must be set
    // before PostNewMsg.
    pPlayerObject = player;
    struct Worn {
        std::uint16_t graphic;
        int layer;
        std::uint16_t hue;
    };
    // Layer 20 comes first in the doll's order, and the picture leaves it out.
    for (const Worn& worn : {Worn{sample::item::SWORD, 1, 0}, Worn{sample::item::SHIRT, 5, 0x22},
                             Worn{sample::item::HAT, 6, 0}, Worn{sample::item::BACKPACK, 21, 0},
                             Worn{sample::item::ORB, 20, 0}}) {
        // The serial is built from the layer to keep the items apart: layer 21 gives 0x40000A25.
        CDynamicObj* item = NewDynamicObj(0x40000A10 + static_cast<std::uint32_t>(worn.layer), worn.graphic, 0);
        item->hue = worn.hue;
        ASSERT_TRUE(item->ToEquipped(player, worn.layer));
    }
    boardWindow->PostNewMsg(0, "");
    ASSERT_TRUE(CGumpManager::contains->IsBBMsgGump());
    const POSTER_PICTURE& picture = static_cast<CBBMsgGump*>(CGumpManager::contains)->poster;
    EXPECT_EQ(picture.body, sample::body::HUMAN);
    EXPECT_EQ(picture.hue, 0x0021);
    // Five items are worn; the one on layer 20 is left out, which leaves four.
    ASSERT_EQ(picture.wornCount, 4);
    // Pairs of graphic and hue. The sword was put on first but comes third, so the order must come
    // from the paperdoll and not from the order of equipping.
    const std::uint16_t expected[4][2] = {{sample::item::SHIRT, 0x22}, {sample::item::HAT, 0},
                                          {sample::item::SWORD, 0}, {sample::item::BACKPACK, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picture.worn[i][0], expected[i][0]) << i;
        EXPECT_EQ(picture.worn[i][1], expected[i][1]) << i;
    }
    // The global is cleared before the player is deleted, so that nothing run afterwards follows
    // it to a dead object.
    pPlayerObject = nullptr;
    delete player;
}

// A received message as its window draws it: the stretched background, the marks and labels, the
// author, time and subject, the bar and the body.
windowpicture::Picture ExpectedMessage(const Body& body)
{
    using namespace windowpicture;
    const int width = guitest::SampleGump(CBBMsgGump::ART).width, height = CBBMsgGump::START_HEIGHT;
    // The frame's rows are the window's width rounded up to a multiple of 8.
    Picture picture = Blank((width + 7) / 8 * 8, height);
    const int top = guitest::SampleGump(2080).height, bottom = guitest::SampleGump(2083).height;
    const int middle = guitest::SampleGump(2081).height, resize = guitest::SampleGump(2094).height;
    // Marks where the middle pieces stop. They alternate between arts 2081 and 2082: the first, at
    // top - 1, gives 0 for the remainder, the next gives 1, then 0 again.
    const int bottomY = height - bottom - resize;
    const RECT whole{0, 0, width, height};
    Art(picture, 2080, 0, 0);
    // The middle pieces begin on the top piece's last row; the one that crosses the bottom piece's
    // place is cut there.
    for (int y = top - 1; y < bottomY; y += middle)
        Art(picture, 2081 + ((y - top + 1) / middle) % 2, 0, y, y + middle > bottomY ? RECT{0, top, width, bottomY + 1} : whole);
    // Drawn after the middle pieces and one row higher than bottomY, so it covers the last row
    // they may reach.
    Art(picture, 2083, 0, bottomY - 1);
    Art(picture, 2091, 30, 34);
    Art(picture, 2091, 30, height - resize - 48);
    const Text label(6, 0), value(9, 902);
    const char* const labels[] = {"Author:", "Time:", "Subject:"};
    const char* const values[] = {"Ann", "Day 3", "Market"};
    for (int i = 0; i < 3; ++i) {
        // Labels and values use different fonts, so each adds its own baseline. The labels' tops
        // are at 40, 56 and 72, the values' 6 pixels lower, and a value starts 4 pixels after its
        // label ends.
        label.Draw(picture, 30, label.Baseline(labels[i]) + 40 + 16 * i, labels[i], whole);
        value.Draw(picture, 34 + label.Width(labels[i]), value.Baseline(values[i]) + 46 + 16 * i, values[i], whole);
    }
    // Body text is cut at this rectangle, whose lower edge depends on the height of the resize
    // piece.
    const RECT area{30, 120, 245, height - resize - 50};
    Bar(picture, 2101, 30, 110, RECT{30, 0, 245, height});
    // Rows are spaced by the height of "Aq", so the spacing does not change with the letters in a
    // line.
    for (std::size_t row = 0; row < body.size(); ++row)
        value.Draw(picture, 30, 120 + static_cast<int>(row) * value.Height("Aq") + value.Baseline("Aq"), body[row],
                   area);
    return picture;
}

TEST_F(Message, AReceivedMessageMatchesItsGoldenPicture)
{
    CDynamicObj* message = Enter(HEAD, 0);
    auto* shown = EK_NEW CBBMsgGump(message, 0, "Ann", "Market", "Day 3", POSTER_PICTURE{}, 0);
    for (const char* line : {"The market opens", "at dawn."})
        shown->AddLine(line);
    // The lines were added after the window was made, so its frame is drawn again before the
    // picture is compared.
    shown->RedrawFrame();
    shown->PutInGump(nullptr);
    const windowpicture::Picture expected = ExpectedMessage({"The market opens", "at dawn."});
    // The composed picture is checked against the stored one and then the window against the
    // composed one, so the two failures point to different causes.
    EXPECT_TRUE(guitest::MatchesGolden(expected, "board_message"));
    EXPECT_TRUE(windowpicture::FrameOf(shown) == expected);
}

}  // namespace
