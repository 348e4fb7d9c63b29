// The scripted server's own questions and windows: each word said opens its window after the echo,
// and each answer of the client is acknowledged with a system line saying what it chose.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windowresponder.h"
#include "worldresponder.h"

namespace {

using testserver::WindowResponder;
using testserver::WirePacket;
using testserver::WorldResponder;

// Builds the speech packet the client would send: eight bytes of header, the words and a closing
// zero. The length is filled in last, once the size is known; "menu" gives 8 + 4 + 1 = 13. Only
// the low length byte is set, so the words must stay within 246 characters.
WirePacket Said(const std::string& words)
{
    WirePacket said = {0x03, 0x00, 0x00, 0x00, 0x00, 0x35, 0x00, 0x03};
    said.insert(said.end(), words.begin(), words.end());
    said.push_back(0);
    said[2] = static_cast<std::uint8_t>(said.size());
    return said;
}

// The text of a system line (0x1C from nobody).
std::string LineText(const WirePacket& line)
{
    EXPECT_EQ(line[0], 0x1C);
    EXPECT_EQ(testserver::Field(line, 3, 4), 0xFFFFFFFFu);
    return std::string(line.begin() + 44, line.end() - 1);
}

struct WordCase {
    const char* word;
    std::uint8_t type;
    int firstGraphic;  // menus: whether their first entry has a picture; else -1
};

class SpokenWindows : public testing::TestWithParam<WordCase> {};

TEST_P(SpokenWindows, OpenAfterTheEcho)
{
    WorldResponder server(0x100, false);
    const std::vector<WirePacket> answers = server.Answer(Said(GetParam().word));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][0], 0x1C);
    const WirePacket& window = answers[1];
    EXPECT_EQ(window[0], GetParam().type);
    // The window states its own length in bytes 1 and 2, which must match what was really built.
    EXPECT_EQ(testserver::Field(window, 1, 2), window.size());
    if (GetParam().firstGraphic >= 0) {
        // The question's length is at byte 9 and its text starts at 10. One more byte lies between
        // the text and the first entry's graphic, so a question of 12 characters puts the graphic
        // at 23.
        const std::size_t question = testserver::Field(window, 9, 1);
        EXPECT_EQ(testserver::Field(window, 10 + question + 1, 2) != 0, GetParam().firstGraphic != 0);
    }
}

// The words menu and pick open packets of the same type, 0x7C; only the picture of the first entry
// tells them apart.
INSTANTIATE_TEST_SUITE_P(WindowResponder, SpokenWindows,
                         testing::Values(WordCase{"menu", 0x7C, 1}, WordCase{"pick", 0x7C, 0},
                                         WordCase{"query", 0xAB, -1}, WordCase{"window", 0xB0, -1}));

TEST(WindowResponder, ATradeStartsWithItsContainersAndEndsOnTheWishOrTheCancel)
{
    const std::vector<WirePacket> start = WindowResponder::StartTrade(0x201);
    ASSERT_EQ(start.size(), 4u);
    EXPECT_EQ(start[0][0], 0x25);
    EXPECT_EQ(testserver::Field(start[0], 14, 4), 0x201u);
    EXPECT_EQ(start[3][0], 0x6F);
    EXPECT_EQ(testserver::Field(start[3], 4, 4), 0x201u);
    // Byte 3 is the action, here 2, and bytes 8 to 11 hold the player's wish, 1 for accepting.
    const WirePacket wish = {0x6F, 0x00, 0x11, 0x02, 0x40, 0x00, 0x06, 0x11, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    const std::vector<WirePacket> accepted = WindowResponder::Answer(wish, 0x201);
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0][3], 2);
    // The server agrees at once: the first answer shows both sides as accepting, and the second
    // ends the trade with action 1.
    EXPECT_EQ(testserver::Field(accepted[0], 8, 4), 1u);
    EXPECT_EQ(testserver::Field(accepted[0], 12, 4), 1u);
    EXPECT_EQ(accepted[1][3], 1);
    // A cancel has action 1 and gets a single packet back, with no update of the wishes before it.
    const WirePacket cancel = {0x6F, 0x00, 0x11, 0x01, 0x40, 0x00, 0x06, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(WindowResponder::Answer(cancel, 0x201).size(), 1u);
}

TEST(WindowResponder, AnswersAreAcknowledgedWithWhatTheyChose)
{
    // Bytes 5 and 6 hold the menu, 0x0011 or 17, and the next two the chosen entry, 5.
    const WirePacket picked = {0x7D, 0x40, 0x00, 0x05, 0x01, 0x00, 0x11, 0x00, 0x05, 0x0F, 0x0D, 0x00, 0x00};
    EXPECT_EQ(LineText(WindowResponder::Answer(picked, 0).at(0)), "Menu 17 answered: entry 5.");
    // The text length 3 includes the closing zero, which must not appear in the line.
    const WirePacket query = {0xAC, 0x00, 0x0F, 0x40, 0x00, 0x05, 0x01, 0x00, 0x13, 0x01, 0x00, 0x03, '4', '2', 0};
    EXPECT_EQ(LineText(WindowResponder::Answer(query, 0).at(0)), "Query answered: 42.");
    // After the button come one switch, 0x0A or 10, and one text. The text's length 2 counts
    // characters of two bytes each, high byte first, so four bytes make "Ab".
    const WirePacket reply = {0xB1, 0x00, 0x25, 0x40, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00,
                              0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,
                              0x01, 0x00, 0x1E, 0x00, 0x02, 0x00, 'A', 0x00, 'b', 0x00, 0x00};
    EXPECT_EQ(LineText(WindowResponder::Answer(reply, 0).at(0)),
              "Window answered: button 1, switch 10, text \"Ab\".");
}

}  // namespace
