// The bulletin-board packet (0x71): a board opens once and is raised after, only for a container
// without another window; summaries become lines of the open board, their texts read within their
// lengths and the packet and kept to 79 characters; a body opens its message window only when it
// was asked for, with 24 picture pairs and 80 lines kept; and what a hostile server may send (no
// terminators, lengths past the packet, summaries for a board shown as a container) is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gumpmanager.h"
#include "ingame/bbgump.h"
#include "ingame/bblinegump.h"
#include "ingame/bbmsggump.h"
#include "net/netglobals.h"
#include "wirewriter.h"
#include "world/containerobj.h"
#include "worldpackets.h"

namespace {

using namespace nettest;
using testserver::Writer;

constexpr std::uint32_t BOARD = 0x40000C00;
constexpr std::uint32_t MESSAGE = 0x40000C01;
constexpr std::uint32_t REPLY = 0x40000C02;
constexpr std::uint32_t ORB = 0x40000C03;

// Action 0 opens a board. The name fills a field of 30 bytes, so a name of 30 characters leaves no
// room for a terminator.
Bytes Open(std::uint32_t board, const std::string& name)
{
    return Writer(0x71).U8(0).U32(board).Text(name.c_str(), 30).Variable();
}

// Action 1 tells of one message. A parent of 0 makes it the head of a thread, another serial makes
// it a reply to that message; the three texts each follow a length byte.
Bytes Summary(std::uint32_t message, std::uint32_t parent, const std::string& author, const std::string& subject = "S")
{
    return Writer(0x71)
        .U8(1)
        .U32(BOARD)
        .U32(message)
        .U32(parent)
        .CountedText(author.c_str())
        .CountedText(subject.c_str())
        .CountedText("T")
        .Variable();
}

// A body with `pairs` picture pairs and `lines` lines "line 0", "line 1", ...
Bytes Body(std::uint32_t message, int pairs, int lines)
{
    Writer body(0x71);
    body.U8(2).U32(BOARD).U32(message).CountedText("Ann").CountedText("Subject").CountedText("Day 1");
    // The poster's picture comes before the lines: a body number, a second number and the count of
    // pairs, then the pairs. The lines can be found only by stepping over as many pairs as were
    // sent, even those that are not kept.
    body.U16(400).U16(33).U8(pairs);
    for (int i = 0; i < pairs; ++i)
        body.U16(1000 + i).U16(i);
    body.U8(lines);
    for (int i = 0; i < lines; ++i)
        body.CountedText(("line " + std::to_string(i)).c_str());
    return body.Variable();
}

class BoardPackets : public WorldPackets {
protected:
    BoardPackets() : board(EK_NEW CContainerObj(BOARD, datagen::world::item::BULLETIN_BOARD, 0, 1))
    {
        CGumpManager::startup();
        // threadHack is a global that outlives a test, so it is cleared here and in the
        // destructor; a request left over would let the next test's body open a window.
        threadHack = 0;
        board->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
        for (const std::uint32_t serial : {MESSAGE, REPLY})
            NewDynamicObj(serial, datagen::world::item::BOARD_MESSAGE, 0)->ToContainer(board, Coords(0, 0, 0));
        NewDynamicObj(ORB, datagen::world::item::ORB, 0)->ToWorld(Coords(CENTRE_X, CENTRE_Y + 1, 0));
    }
    ~BoardPackets() override
    {
        CGumpManager::shutdown();
        threadHack = 0;
    }

    // pContainerGump may point to a window of another kind, so IsBBGump is asked before the cast.
    CBBGump* BoardWindow() const
    {
        return board->pContainerGump != nullptr && board->pContainerGump->IsBBGump()
                   ? static_cast<CBBGump*>(board->pContainerGump)
                   : nullptr;
    }
    // Walks the manager's window list from its first entry and gives the first message window, or
    // nullptr when there is none.
    static CBBMsgGump* MessageWindow()
    {
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            if (window->IsBBMsgGump())
                return static_cast<CBBMsgGump*>(window);
        return nullptr;
    }

    CContainerObj* board;
};

TEST_F(BoardPackets, ABoardOpensOnceAndIsRaisedAfter)
{
    Dispatch(Open(BOARD, std::string(30, 'N')));
    CBBGump* window = BoardWindow();
    ASSERT_NE(window, nullptr);
    // This window goes to the front of the list, so finding the board first again below shows that
    // the second packet raised it.
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    Dispatch(Open(BOARD, "Again"));
    EXPECT_EQ(BoardWindow(), window);
    EXPECT_EQ(CGumpManager::contains, window);
    int boards = 0;
    for (CGump* gump = CGumpManager::contains; gump != nullptr; gump = gump->pNext)
        boards += gump->IsBBGump() ? 1 : 0;
    EXPECT_EQ(boards, 1);
}

TEST_F(BoardPackets, NoBoardOpensForAnItemAnUnknownSerialOrAContainerShownByAnotherWindow)
{
    // Three refusals: an object that is no board, a serial without an object, and a packet short
    // of its last byte.
    Dispatch(Open(ORB, "Orb"));
    Dispatch(Open(0x40000CFF, "None"));
    Dispatch(CutShort(Open(BOARD, "Cut"), 1));
    EXPECT_EQ(CGumpManager::contains, nullptr);
    // This window is set by hand as the board's window and is not put in the manager's list, so
    // the list stays empty unless a packet opens something. The pointer is cleared at the end,
    // before the local window goes away.
    CGump container(0, 0, nullptr, board, 0, 10, 10);
    board->pContainerGump = &container;
    Dispatch(Open(BOARD, "Board"));
    Dispatch(Summary(MESSAGE, 0, "Ann"));
    EXPECT_EQ(CGumpManager::contains, nullptr) << "a board shown as a container takes nothing";
    board->pContainerGump = nullptr;
}

TEST_F(BoardPackets, SummariesBecomeLinesInTheirThreads)
{
    Dispatch(Open(BOARD, "Board"));
    Dispatch(Summary(MESSAGE, 0, "Ann"));
    Dispatch(Summary(REPLY, MESSAGE, "Orrin"));
    CBBGump* window = BoardWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Lines().size(), 2u);
    EXPECT_EQ(window->FindLine(REPLY)->parentSerial, MESSAGE);
    // A message that has a reply starts with its thread folded.
    EXPECT_EQ(window->FindLine(MESSAGE)->threadState, CBBLineGump::FOLDED);
    EXPECT_STREQ(window->FindLine(REPLY)->poster, "Orrin");
    Dispatch(Summary(MESSAGE, 0, "Again"));
    EXPECT_EQ(window->Lines().size(), 2u) << "a message has one line";
    // The orb lies in the world and not in the board, yet it gets a line: the serial must name an
    // existing object, not one of the board's contents. The serial after it names none and adds
    // nothing.
    Dispatch(Summary(ORB, 0, "Orb"));
    EXPECT_EQ(window->Lines().size(), 3u) << "any object the board is told of";
    Dispatch(Summary(0x40000CFF, 0, "Nobody"));
    EXPECT_EQ(window->Lines().size(), 3u);
}

TEST_F(BoardPackets, ASummaryWithAParentThatIsNoObjectHeadsItsOwnThread)
{
    Dispatch(Open(BOARD, "Board"));
    // The parent serial has no object, so the reply is stored with parent 0 instead of waiting for
    // a head that may not come.
    Dispatch(Summary(REPLY, 0x40000CFF, "Orrin"));
    const CBBLineGump* line = BoardWindow()->FindLine(REPLY);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parentSerial, 0u);
    EXPECT_EQ(line->x, 109);
}

TEST_F(BoardPackets, SummaryTextsAreReadWithinTheirLengthsAndKeptTo79Characters)
{
    Dispatch(Open(BOARD, "Board"));
    // With its terminator the author takes 255 bytes, the most that one length byte can tell.
    Dispatch(Summary(MESSAGE, 0, std::string(254, 'a'), std::string(200, 'b')));
    const CBBLineGump* line = BoardWindow()->FindLine(MESSAGE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line->poster), std::string(79, 'a'));
    EXPECT_EQ(std::string(line->subject), std::string(79, 'b'));
    // A length that runs past the packet: the summary is dropped.
    Bytes past = Writer(0x71).U8(1).U32(BOARD).U32(REPLY).U32(0).U8(200).Text("short").Variable();
    // The author's length says 200 but only the few bytes of "short" follow.
    Dispatch(past);
    EXPECT_EQ(BoardWindow()->FindLine(REPLY), nullptr);
    // Texts without their 0 inside their lengths are taken as their bytes.
    Dispatch(Writer(0x71).U8(1).U32(BOARD).U32(REPLY).U32(0).U8(3).U8('a').U8('b').U8('c').U8(0).U8(0).Variable());
    // The author has three letters and no 0, and the two other texts have length 0; the line is
    // still made.
    ASSERT_NE(BoardWindow()->FindLine(REPLY), nullptr);
    EXPECT_STREQ(BoardWindow()->FindLine(REPLY)->poster, "abc");
}

TEST_F(BoardPackets, ABodyOpensItsWindowOnlyWhenItWasAskedFor)
{
    Dispatch(Open(BOARD, "Board"));
    Dispatch(Body(MESSAGE, 2, 3));
    EXPECT_EQ(MessageWindow(), nullptr);
    // A nonzero threadHack says that a body was asked for, and threadHackId goes into the window
    // as replyTo. The body sets threadHack back to 0, so one request lets one body through.
    threadHack = 1;
    threadHackId = 0x1234;
    Dispatch(Body(MESSAGE, 2, 3));
    CBBMsgGump* window = MessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(threadHack, 0);
    EXPECT_EQ(window->replyTo, 0x1234u);
    EXPECT_EQ(window->pObj, Find(MESSAGE));
    EXPECT_EQ(window->LineCount(), 3);
    EXPECT_EQ(window->Line(2), "line 2");
    EXPECT_STREQ(window->author, "Ann");
    EXPECT_EQ(window->poster.body, 400);
    EXPECT_EQ(window->poster.wornCount, 2);
    EXPECT_EQ(window->editable, 0);
}

TEST_F(BoardPackets, ABodyKeeps24PicturePairsAnd80Lines)
{
    threadHack = 1;
    Dispatch(Body(MESSAGE, 60, 90));
    CBBMsgGump* window = MessageWindow();
    ASSERT_NE(window, nullptr);
    // Of the 60 pairs the first 24 are stored, the last of them with the number 1000 + 23. The
    // other 36 are still read past, or the line count would be taken from the middle of the pairs.
    EXPECT_EQ(window->poster.wornCount, 24);
    EXPECT_EQ(window->poster.worn[23][0], 1023);
    EXPECT_EQ(window->LineCount(), 80) << "the lines are still found after the pairs read past";
    EXPECT_EQ(window->Line(79), "line 79");
}

TEST_F(BoardPackets, ABodyCutShortShowsTheLinesThatAreWholeAndABodyAskedAgainReplacesTheWindow)
{
    threadHack = 1;
    Dispatch(CutShort(Body(MESSAGE, 1, 3), 3));
    CBBMsgGump* window = MessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LineCount(), 2);
    // The first body used up the request, so it is made again before the second.
    threadHack = 1;
    Dispatch(Body(MESSAGE, 1, 1));
    int windows = 0;
    for (CGump* gump = CGumpManager::contains; gump != nullptr; gump = gump->pNext)
        windows += gump->IsBBMsgGump() ? 1 : 0;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(MessageWindow()->LineCount(), 1);
    // The object's slot must name the new window and not the one that was replaced.
    EXPECT_EQ(Find(MESSAGE)->windows[CBBMsgGump::MESSAGE_WINDOW], MessageWindow());
}

TEST_F(BoardPackets, OtherActionsAndAnEmptyPacketDoNothing)
{
    // An action other than 0, 1 and 2, then a packet that ends before its action byte.
    Dispatch(Writer(0x71).U8(7).U32(BOARD).Variable());
    Dispatch(Writer(0x71).Variable());
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

}  // namespace
