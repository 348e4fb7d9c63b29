// The bulletin board: the rows of its threads as lines are added, folded and unfolded, scrolled by
// its buttons and its slider, and removed when their messages leave the world (a hidden reply, a
// thread's first message with replies); what it asks of the server (a summary for each message
// that enters it, a body for a double click, one request at a time); the Delete button a reply
// takes away; closing it with its messages; a new post; and its picture with a folded and an
// unfolded thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/thumbgump.h"
#include "guitest.h"
#include "ingame/bbgump.h"
#include "ingame/bblinegump.h"
#include "ingame/bbmsggump.h"
#include "net/netglobals.h"
#include "sentpackets.h"
#include "windowpicture.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace sample = guitest::sample;

constexpr std::uint32_t BOARD = 0x40000900;
constexpr int TOP = CBBGump::LIST_AREA.top;
constexpr int ROW = CBBGump::BBLINE_HEIGHT;

// Builds the 12-byte request the tests expect: the id 0x71, the length 0x000C in two bytes, the
// command, then the board's and the message's serials, high byte first. BOARD, 0x40000900, becomes
// 40 00 09 00, and 4 + 4 + 4 bytes give the 12 in the length.
Bytes BoardRequest(std::uint8_t command, std::uint32_t message)
{
    Bytes packet{0x71, 0x00, 0x0C, command};
    for (const std::uint32_t value : {BOARD, message})
        for (int shift = 24; shift >= 0; shift -= 8)
            packet.push_back(static_cast<std::uint8_t>(value >> shift));
    return packet;
}

// A board object with its open window. Tests put messages into the object and lines into the
// window through Post, then read the list back with Line and Rows, or drive it with mouse calls.
class Board : public guitest::WindowTest {
protected:
    Board() : board(EK_NEW CContainerObj(BOARD, sample::item::BULLETIN_BOARD, 0, 1))
    {
        // threadHack is a global, so a request left pending by one test would block the requests
        // of the next; it is cleared before and after.
        threadHack = 0;
        window = EK_NEW CBBGump(board, "Town board");
        window->PutInGump(nullptr);
    }
    ~Board() override
    {
        // The windows are shut down while the board they point to still exists, and the board is
        // released afterwards.
        CGumpManager::shutdown();
        board->Release();
        threadHack = 0;
    }

    // A message that enters the board and its summary: a reply to `parent` when it is not 0.
    CDynamicObj* Post(std::uint32_t serial, std::uint32_t parent = 0, const char* poster = "Ann")
    {
        CDynamicObj* message = NewDynamicObj(serial, sample::item::BOARD_MESSAGE, 0);
        // Entering the container and adding the line are separate steps: the first makes the board
        // ask for a summary, the second stands for the summary's arrival.
        message->ToContainer(board, Coords(0, 0, 0));
        window->AddMsg(message, parent, poster, "Hi", "1");
        return message;
    }
    // Returns null once the message's line is gone, which the removal tests rely on.
    CBBLineGump* Line(std::uint32_t serial) const { return window->FindLine(serial); }
    // The shown lines, in list order: serial and row.
    struct Shown {
        std::uint32_t serial;
        int y;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> Rows() const
    {
        std::vector<Shown> shown;
        // Lines() also holds folded replies and lines outside the list area; these have active 0
        // and are skipped. Comparing the result therefore checks order, visibility and position at
        // once.
        for (const CBBLineGump* line : window->Lines())
            if (line->active != 0)
                shown.push_back({line->messageSerial, line->y});
        return shown;
    }
    void ClickBox(std::uint32_t serial)
    {
        CBBLineGump* line = Line(serial);
        // The point (2, 2) is relative to the line and falls on the fold box at its left end. The
        // press and the release both have to arrive there to make a click.
        line->HandleLButtonDown(2, 2);
        line->HandleLButtonUp(2, 2);
    }

    nettest::SentPackets sent;
    CContainerObj* board;
    CBBGump* window = nullptr;
};

// Three threads, the second with two replies.
class ThreeThreads : public Board {
protected:
    ThreeThreads()
    {
        Post(A);
        Post(B);
        Post(C);
        // The replies to B arrive after C, so the list has to insert them in the middle: A, B, B1,
        // B2, C.
        Post(B1, B);
        Post(B2, B);
    }
    static constexpr std::uint32_t A = 0x40000901, B = 0x40000902, C = 0x40000903;
    static constexpr std::uint32_t B1 = 0x40000904, B2 = 0x40000905;
};

TEST_F(ThreeThreads, FoldedRepliesTakeNoRowAndUnfoldingMovesTheNextThreadDown)
{
    EXPECT_EQ(Rows(), (std::vector<Shown>{{A, TOP}, {B, TOP + ROW}, {C, TOP + 2 * ROW}}));
    EXPECT_EQ(Line(B)->threadState, CBBLineGump::FOLDED);
    EXPECT_EQ(Line(A)->threadState, CBBLineGump::NO_REPLIES);
    // A reply starts 20 pixels to the right of a thread's first message, 129 against 109.
    EXPECT_EQ(Line(B1)->x, 129) << "replies are indented";
    EXPECT_EQ(Line(A)->x, 109);
    ClickBox(B);
    EXPECT_EQ(Line(B)->threadState, CBBLineGump::UNFOLDED);
    // The two replies take rows 2 and 3, which pushes C from row 2 to row 4.
    EXPECT_EQ(Rows(), (std::vector<Shown>{{A, TOP}, {B, TOP + ROW}, {B1, TOP + 2 * ROW}, {B2, TOP + 3 * ROW},
                                          {C, TOP + 4 * ROW}}));
    ClickBox(B);
    EXPECT_EQ(Rows(), (std::vector<Shown>{{A, TOP}, {B, TOP + ROW}, {C, TOP + 2 * ROW}}));
    ClickBox(A);
    EXPECT_EQ(Line(A)->threadState, CBBLineGump::NO_REPLIES) << "a line without replies has no box";
}

TEST_F(ThreeThreads, AReplyToAFoldedThreadIsAddedHiddenAndTheLinesBelowStay)
{
    Post(0x40000906, B);
    EXPECT_EQ(Rows(), (std::vector<Shown>{{A, TOP}, {B, TOP + ROW}, {C, TOP + 2 * ROW}}));
    ClickBox(B);
    const std::vector<CBBLineGump*>& lines = window->Lines();
    // The order is now A, B, B1, B2, the new reply, C, so the new one has index 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4]->messageSerial, 0x40000906u) << "after the thread's last reply";
    // C stands below A, B and three replies, on row 5.
    EXPECT_EQ(Rows().back(), (Shown{C, TOP + 5 * ROW}));
}

TEST_F(ThreeThreads, ScrollingStopsAtTheLastOpenLineAndTheSliderPicksTheTopLine)
{
    // Two steps lead from A to C; the other three must change nothing. Folded replies do not count
    // as steps.
    for (int i = 0; i < 5; ++i)
        window->ScrollDown();
    EXPECT_EQ(window->topLine, Line(C));
    EXPECT_EQ(Rows(), (std::vector<Shown>{{C, TOP}}));
    window->ScrollUp();
    EXPECT_EQ(Rows(), (std::vector<Shown>{{B, TOP}, {C, TOP + ROW}}));
    // The slider reports its position and its range: 0 of 100 picks the first open line and 100 of
    // 100 the last, with the hidden replies left out of the reckoning.
    window->HandleThumbMove(0, 100, window->slider);
    EXPECT_EQ(window->topLine, Line(A));
    window->HandleThumbMove(100, 100, window->slider);
    EXPECT_EQ(window->topLine, Line(C)) << "the last open line at most";
}

TEST_F(Board, TheSliderDoesNothingWithoutAnOpenLine)
{
    // With an empty list there is no line to pick or to step from, so topLine must stay null
    // through the slider and both scroll calls.
    window->HandleThumbMove(50, 100, window->slider);
    EXPECT_EQ(window->topLine, nullptr);
    window->ScrollDown();
    window->ScrollUp();
    EXPECT_TRUE(window->Lines().empty());
}

TEST_F(Board, LinesPastTheListAreaAreNotDrawnUntilTheListScrolls)
{
    for (std::uint32_t i = 0; i < 12; ++i)
        Post(0x40000910 + i);
    const std::vector<Shown> rows = Rows();
    // Twelve messages are in the list, but rows 0 to 8 fill the area, so the last three lines stay
    // inactive.
    ASSERT_EQ(rows.size(), 9u) << "rows up to 324 - 18";
    EXPECT_EQ(rows.back().y, TOP + 8 * ROW);
    const CBBLineGump* tenth = window->Lines()[9];
    EXPECT_EQ(tenth->active, 0);
    // An inactive line must not take the mouse either, or clicks would reach a line nobody sees.
    // The cast is there because the lookup gave a const pointer.
    EXPECT_FALSE(const_cast<CBBLineGump*>(tenth)->InThisGump(5, 5));
    window->ScrollDown();
    EXPECT_EQ(tenth->active, 1);
    // One step drops the first line, so the tenth moves up into row 8, the last one shown.
    EXPECT_EQ(tenth->y, TOP + 8 * ROW);
}

TEST_F(ThreeThreads, AHiddenReplyLeavesWithoutMovingTheRows)
{
    CDynamicObj* reply = CObjectManager::GetDynamicObjById(B1);
    ASSERT_NE(reply, nullptr);
    // Releasing the object is what takes the message out of the world; the window has to drop its
    // line in response.
    reply->Release();
    EXPECT_EQ(Line(B1), nullptr);
    EXPECT_EQ(Rows(), (std::vector<Shown>{{A, TOP}, {B, TOP + ROW}, {C, TOP + 2 * ROW}}));
    EXPECT_EQ(Line(B)->threadState, CBBLineGump::FOLDED) << "one reply is left";
    CObjectManager::GetDynamicObjById(B2)->Release();
    // Once the last reply has gone the thread loses its box, although it was never unfolded.
    EXPECT_EQ(Line(B)->threadState, CBBLineGump::NO_REPLIES);
}

TEST_F(ThreeThreads, AThreadHeadLeavingTurnsItsRepliesIntoThreadsOfTheirOwn)
{
    // B is unfolded and scrolled to the top so that its removal hits the line topLine points to;
    // that pointer has to move on before the line disappears.
    ClickBox(B);
    window->ScrollDown();
    EXPECT_EQ(window->topLine, Line(B));
    CObjectManager::GetDynamicObjById(B)->Release();
    EXPECT_EQ(Line(B), nullptr);
    EXPECT_EQ(window->topLine, Line(B1)) << "the next open line takes the top";
    EXPECT_EQ(Rows(), (std::vector<Shown>{{B1, TOP}, {B2, TOP + ROW}, {C, TOP + 2 * ROW}}));
    // B1 is now a thread without replies, so this click must not disturb the list. Scrolling up
    // then shows that A is still linked above it.
    ClickBox(B1);
    window->ScrollUp();
    EXPECT_EQ(Rows().front(), (Shown{A, TOP}));
}

TEST_F(Board, AMessageEnteringTheBoardAsksForItsSummary)
{
    ASSERT_TRUE(sent.Connected());
    CDynamicObj* message = NewDynamicObj(0x40000920, sample::item::BOARD_MESSAGE, 0);
    message->ToContainer(board, Coords(0, 0, 0));
    // Command 4 asks for a summary; the double click below uses command 3, which asks for the
    // body.
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{BoardRequest(4, 0x40000920)});
}

TEST_F(ThreeThreads, ADoubleClickAsksForTheBodyOnceUntilItComes)
{
    ASSERT_TRUE(sent.Connected());
    // Discards the summary requests that the fixture's five messages caused.
    sent.Take();
    CBBLineGump* reply = Line(B1);
    // Two presses at the same spot, with no time passing between them, make the double click. At x
    // = 60 they land right of the fold box.
    for (int press = 0; press < 2; ++press) {
        reply->HandleLButtonDown(60, 5);
        reply->HandleLButtonUp(60, 5);
    }
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{BoardRequest(3, B1)});
    EXPECT_EQ(threadHack, 1);
    // The clicked line is the reply B1, yet the id kept for the answer is that of B, its thread's
    // first message.
    EXPECT_EQ(threadHackId, B) << "the body's window answers the thread's first message";
    // The clock moves on a second, so the presses on A count as a new double click and not as a
    // continuation of the earlier ones.
    guitest::testNow += 1000;
    for (int press = 0; press < 2; ++press) {
        Line(A)->HandleLButtonDown(60, 5);
        Line(A)->HandleLButtonUp(60, 5);
    }
    EXPECT_TRUE(sent.Take().empty()) << "one request at a time";
    // The request was never answered, so closing has to clear threadHack; otherwise a board opened
    // later could not ask for any body.
    window->HandleRButtonUp(10, 10);
    EXPECT_EQ(threadHack, 0) << "closing the board lets the request go";
}

TEST_F(ThreeThreads, ClosingTheBoardDeletesItsMessagesWithTheirWindows)
{
    CDynamicObj* first = CObjectManager::GetDynamicObjById(A);
    auto* shown = EK_NEW CBBMsgGump(first, 0, "Ann", "Hi", "1", POSTER_PICTURE{}, 0);
    shown->PutInGump(nullptr);
    // The right click goes to a line and not to the board itself, and must close the whole board
    // all the same.
    Line(C)->HandleRButtonUp(5, 5);
    EXPECT_EQ(board->contents, nullptr);
    EXPECT_EQ(board->pContainerGump, nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(A), nullptr);
    // An empty window list shows that both the board's window and the open message window are
    // gone.
    EXPECT_EQ(CGumpManager::contains, nullptr) << "the message window went with its message";
}

TEST_F(Board, TheFirstReplyTakesTheDeleteButtonOfTheMessagesWindow)
{
    // The poster's name equals the player's, which is what gives the message window its Delete
    // button.
    CDynamicObj* own = Post(0x40000930, 0, CApp::name);
    auto* shown = EK_NEW CBBMsgGump(own, 0, CApp::name, "Hi", "1", POSTER_PICTURE{}, 0);
    shown->PutInGump(nullptr);
    ASSERT_NE(shown->deleteButton, nullptr) << "the player's own message without replies";
    // The reply reaches the board's list, not the open message window, so the board has to find
    // that window and remove the button.
    Post(0x40000931, 0x40000930);
    EXPECT_EQ(Line(0x40000930)->threadState, CBBLineGump::FOLDED);
    EXPECT_EQ(shown->deleteButton, nullptr);
}

TEST_F(Board, ANewPostOpensOnceForTheBoard)
{
    window->PostNewMsg(0, "");
    ASSERT_TRUE(CGumpManager::contains->IsBBMsgGump());
    auto* post = static_cast<CBBMsgGump*>(CGumpManager::contains);
    EXPECT_EQ(post->editable, 1);
    EXPECT_EQ(post->pObj, board);
    EXPECT_STREQ(post->author, CApp::name);
    EXPECT_STREQ(post->time, "Date/Time");
    EXPECT_EQ(post->replyTo, 0u);
    // Brings the board to the front again, so that the next check can tell whether the post was
    // really raised.
    window->MoveToTop(0);
    window->PostNewMsg(0x40000940, "RE: Hi");
    // The second call's serial and subject do not open another window; the post already open comes
    // back to the front.
    EXPECT_EQ(CGumpManager::contains, post) << "the post being written is raised";
    int posts = 0;
    for (CGump* gump = CGumpManager::contains; gump != nullptr; gump = gump->pNext)
        posts += gump->IsBBMsgGump() ? 1 : 0;
    EXPECT_EQ(posts, 1);
}

TEST_F(ThreeThreads, DraggingALineMovesTheBoard)
{
    const int x = window->x, y = window->y;
    CBBLineGump* line = Line(A);
    // The drag goes from (100, 5) to (110, 25), and the difference, 10 and 20, must be passed on
    // to the board.
    line->HandleLButtonDown(100, 5);
    line->HandleCapturedMouseMove(110, 25);
    line->HandleLButtonUp(110, 25);
    EXPECT_EQ(window->x, x + 10);
    EXPECT_EQ(window->y, y + 20);
}

// The board's picture: its art and title, and each shown line's box, icon and text.
windowpicture::Picture ExpectedBoard(const std::vector<const CBBLineGump*>& lines)
{
    using namespace windowpicture;
    const guitest::RefImage art = guitest::SampleGump(CBBGump::ART);
    // Rounds the row length up to a multiple of 8, as the window's bitmap has it: a width of 370
    // would give 377 / 8 = 47, and so 376.
    const int stride = (art.width + 7) / 8 * 8;
    Picture picture = Blank(stride, art.height);
    Art(picture, CBBGump::ART, 0, 0);
    const Text title(2, 902);
    const RECT whole{0, 0, art.width, art.height};
    // The title is centred on (240, 47). Draw takes the y of the baseline, so the text's top is
    // worked out first and its baseline added.
    title.Draw(picture, 240 - title.Width("Town board") / 2,
               47 - title.Height("Town board") / 2 + title.Baseline("Town board"), "Town board", whole);
    const Text text(9, 902);
    for (const CBBLineGump* line : lines) {
        // Each line draws into its own small window, so a long text must end at that window's edge
        // and not run on over the board.
        const RECT clip{line->x, line->y, line->x + line->width, line->y + ROW};
        Art(picture, 5411, line->x + 18, line->y, clip);
        const std::string shown = std::string(line->poster) + " - " + line->subject + " [" + line->time + "]";
        // The height and baseline come from "Aq", not from the text itself, so all lines sit alike
        // whatever letters they hold.
        text.Draw(picture, line->x + 20 + 24, line->y + (ROW - text.Height("Aq")) / 2 + text.Baseline("Aq"), shown, clip);
        if (line->threadState != CBBLineGump::NO_REPLIES)
            Art(picture, line->threadState == CBBLineGump::FOLDED ? 55 : 56, line->x, line->y, clip);
    }
    return picture;
}

// The board as the window manager lays its lines over it.
windowpicture::Picture ShownBoard(const CBBGump* window)
{
    // The lines are windows with bitmaps of their own, so the board's bitmap lacks them; they are
    // laid over it at their positions before comparing.
    windowpicture::Picture picture = windowpicture::FrameOf(window);
    for (const CBBLineGump* line : window->Lines())
        if (line->active != 0)
            windowpicture::Lay(picture, windowpicture::FrameOf(line), line->x, line->y, line->width, ROW);
    return picture;
}

TEST_F(ThreeThreads, TheBoardWithAFoldedAndAnUnfoldedThreadMatchesItsGoldenPicture)
{
    // A reply to A gives the picture a folded thread beside the unfolded B. The shown lines are A,
    // B, B1, B2 and C, hence five.
    Post(0x40000907, A);
    ClickBox(B);
    std::vector<const CBBLineGump*> shown;
    for (const CBBLineGump* line : window->Lines())
        if (line->active != 0)
            shown.push_back(line);
    ASSERT_EQ(shown.size(), 5u);
    const windowpicture::Picture expected = ExpectedBoard(shown);
    EXPECT_TRUE(guitest::MatchesGolden(expected, "board_threads"));
    EXPECT_TRUE(ShownBoard(window) == expected);
}

}  // namespace
