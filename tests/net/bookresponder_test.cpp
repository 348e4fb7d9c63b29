// The scripted server's things to read: the four items beside the player, the header and pages
// each book answers its use with, the pages the book to read sends on request, the pages written
// into the other kept, the board's messages opened, summarised and shown, and a post that joins the
// board under the message it answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bookresponder.h"
#include "wirewriter.h"

namespace {

using testserver::BookResponder;
using testserver::Field;
using testserver::WirePacket;
using testserver::Writer;

// Hands one packet to the server and returns what it sends back. The server's own result says only
// whether the packet belongs to it, so a packet can be taken and still give an empty list, which
// several tests below check. The server comes in by reference because what one call writes or
// posts has to be there for the next.
std::vector<WirePacket> Answer(BookResponder& server, const WirePacket& packet)
{
    std::vector<WirePacket> answers;
    EXPECT_TRUE(server.Answer(packet, answers)) << "packet 0x" << std::hex << int{packet[0]};
    return answers;
}

WirePacket Use(std::uint32_t serial)
{
    return Writer(0x06).U32(serial).Fixed();
}

// Fixed() gives a packet without a length, Variable() one with two length bytes after the type, so
// here the command is byte 3, the board bytes 4 to 7 and the message bytes 8 to 11. The tests send
// command 3 for a body, 4 for a summary and 6 for a deletion.
WirePacket BoardRequest(std::uint8_t command, std::uint32_t message)
{
    return Writer(0x71).U8(command).U32(BookResponder::BOARD).U32(message).Variable();
}

// The texts of a packet from `offset` on, each after its length byte.
std::vector<std::string> CountedTexts(const WirePacket& packet, std::size_t offset, int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count && offset < packet.size(); ++i) {
        const std::size_t length = packet[offset];
        // The length counts the closing zero, which is left out of the string. "Orrin" at offset
        // 16 has length 6: its letters are bytes 17 to 21, the zero is byte 22 and the next length
        // byte is at 23.
        texts.emplace_back(packet.begin() + static_cast<long>(offset) + 1,
                           packet.begin() + static_cast<long>(offset + length));
        offset += 1 + length;
    }
    return texts;
}

TEST(BookResponder, FourThingsStandBesideThePlayer)
{
    const std::vector<WirePacket> things = BookResponder().Enter();
    ASSERT_EQ(things.size(), 4u);
    for (const WirePacket& thing : things)
        EXPECT_EQ(thing[0], 0x1A);
    // The serial follows the type and the two length bytes. The order of the things matters here:
    // the book to read comes first and the board last.
    EXPECT_EQ(Field(things[0], 3, 4), BookResponder::READ_BOOK);
    EXPECT_EQ(Field(things[3], 3, 4), BookResponder::BOARD);
}

TEST(BookResponder, TheBookToReadOpensReadOnlyAndSendsThePagesAskedFor)
{
    BookResponder server;
    const std::vector<WirePacket> opened = Answer(server, Use(BookResponder::READ_BOOK));
    ASSERT_EQ(opened.size(), 1u);
    // 98 bytes are the type, the serial (4), the writable flag (1), the page count (2), the title
    // (60) and the author (30), which puts the title at byte 8.
    EXPECT_EQ(opened[0].size(), 98u);
    EXPECT_EQ(opened[0][5], 0) << "read-only";
    EXPECT_EQ(Field(opened[0], 6, 2), 3u);
    // The words after the serial are one page, page 2, and 0xFFFF where a written page has its
    // line count; that value makes this a request. The answer has the same layout, with the page
    // number at 9, the line count at 11 and the text from 13.
    const WirePacket request = Writer(0x66).U32(BookResponder::READ_BOOK).U16(1).U16(2).U16(0xFFFF).Variable();
    const std::vector<WirePacket> page = Answer(server, request);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(Field(page[0], 9, 2), 2u) << "page 2";
    EXPECT_EQ(Field(page[0], 11, 2), 2u) << "of two lines";
    EXPECT_EQ(std::string(page[0].begin() + 13, page[0].begin() + 30), "Keep the river on");
    // Page 4 lies past the book's three pages: the request is still taken as the server's own, but
    // nothing is sent.
    const WirePacket outside = Writer(0x66).U32(BookResponder::READ_BOOK).U16(1).U16(4).U16(0xFFFF).Variable();
    EXPECT_TRUE(Answer(server, outside).empty());
}

TEST(BookResponder, TheBookToWriteInKeepsWhatIsWrittenAndSendsItBack)
{
    BookResponder server;
    // A real line count, here 2, makes the same packet type a write. It has to come before the
    // title change, so that the check of page 2 also shows that a new title leaves the written
    // pages alone.
    Answer(server, Writer(0x66).U32(BookResponder::WRITE_BOOK).U16(1).U16(2).U16(2).Text("one").Text("two").Variable());
    WirePacket header = Writer(0x93).U32(BookResponder::WRITE_BOOK).U8(0).U16(0).Text("Retitled", 60).Text("Me", 30).Fixed();
    EXPECT_TRUE(Answer(server, header).empty());
    EXPECT_EQ(server.WrittenPage(2), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(server.WrittenTitle(), "Retitled");
    const std::vector<WirePacket> opened = Answer(server, Use(BookResponder::WRITE_BOOK));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0][5], 1) << "writable";
    EXPECT_EQ(std::string(opened[0].begin() + 8, opened[0].begin() + 16), "Retitled");
    EXPECT_EQ(Field(opened[1], 7, 2), 5u) << "every page goes with the header";
}

TEST(BookResponder, TheBoardOpensWithItsMessagesAndAnswersSummariesAndBodies)
{
    BookResponder server;
    const std::vector<WirePacket> opened = Answer(server, Use(BookResponder::BOARD));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0][3], 0) << "the board opens";
    EXPECT_EQ(opened[1][0], 0x3C);
    EXPECT_EQ(Field(opened[1], 3, 2), 4u) << "with its four messages";
    // In a summary the message's parent is at byte 12, after the board and the message itself, and
    // the author and subject follow as counted texts from byte 16.
    const std::vector<WirePacket> summary = Answer(server, BoardRequest(4, BookResponder::FIRST_REPLY));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0][3], 1);
    EXPECT_EQ(Field(summary[0], 12, 4), BookResponder::MARKET_THREAD) << "a reply names its thread";
    EXPECT_EQ(CountedTexts(summary[0], 16, 2), (std::vector<std::string>{"Orrin", "RE: Market day"}));
    const std::vector<WirePacket> body = Answer(server, BoardRequest(3, BookResponder::MARKET_THREAD));
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0][3], 2);
}

TEST(BookResponder, APostJoinsTheBoardUnderTheMessageItAnswersAndADeletionTakesItAway)
{
    BookResponder server;
    Writer post(0x71);
    // A post names the board and the message it answers, then gives its subject, the number of
    // lines and each line as a counted text.
    post.U8(5).U32(BookResponder::BOARD).U32(BookResponder::MARKET_THREAD).CountedText("RE: Market day");
    post.U8(1).CountedText("I will bring bread.");
    const std::vector<WirePacket> joined = Answer(server, post.Variable());
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0][0], 0x25);
    // The server chooses the new message's serial, so the test reads it from the answer and uses
    // it for the summary and the deletion. The container is at byte 14 of the same packet.
    const std::uint32_t posted = Field(joined[0], 1, 4);
    EXPECT_EQ(Field(joined[0], 14, 4), BookResponder::BOARD);
    const std::vector<WirePacket> summary = Answer(server, BoardRequest(4, posted));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(Field(summary[0], 12, 4), BookResponder::MARKET_THREAD);
    const std::vector<WirePacket> deleted = Answer(server, BoardRequest(6, posted));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], (WirePacket{0x1D, joined[0][1], joined[0][2], joined[0][3], joined[0][4]}));
    // A deleted message is like a page out of range: the request is accepted and answered with
    // nothing.
    EXPECT_TRUE(Answer(server, BoardRequest(4, posted)).empty());
}

TEST(BookResponder, TheSpellBookOpensWithItsSpellsAndOtherPacketsAreNotItsOwn)
{
    BookResponder server;
    const std::vector<WirePacket> opened = Answer(server, Use(BookResponder::SPELLBOOK));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0][0], 0x3C);
    // The 5 skips the type, length and item count; the 7 skips the first item's serial (4),
    // graphic (2) and one more byte to reach its amount.
    EXPECT_EQ(Field(opened[0], 5 + 7, 2), 4u) << "the first spell, Heal, has amount 4";
    EXPECT_EQ(opened[1], (Writer(0x24).U32(BookResponder::SPELLBOOK).U16(0xFFFF).Fixed()));
    std::vector<WirePacket> answers;
    // Asked directly, since the helper above expects the packet to be taken. A serial that is none
    // of its things and a packet type it does not handle both give false, not an empty answer.
    EXPECT_FALSE(server.Answer(Use(0x40000102), answers));
    EXPECT_FALSE(server.Answer(Writer(0x02).U8(0).U8(0).Fixed(), answers));
}

}  // namespace
