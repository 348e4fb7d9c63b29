// The chat protocol's pieces: the lines built from a "chat" text and two parameters, the command
// letter of a typed line, the texts of the section, and the senders, which send only while chat
// can reach a game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/languagetestsupport.h"
#include "net/chatprotocol.h"
#include "net/netglobals.h"

namespace {

using texttest::text16;
using texttest::Units;

// A "chat" section of 89 texts: every text its number, but the command words of the table.
std::vector<std::string> ChatSection()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 89; ++i)
        texts.push_back(std::to_string(i));
    texts[61] = "/conf ";
    texts[64] = "/msg ";
    texts[65] = "/m ";     // "/m" matches after "/msg" was tried
    texts[66] = "x";       // one unit: nothing left to compare, never matches
    texts[67] = "";        // empty: never matches
    texts[76] = "/users$";
    texts[86] = "/ADMIN ";
    return texts;
}

class ChatProtocol : public testing::Test {
protected:
    ChatProtocol()
    {
        scene.writeSection("language/chat.enu", "enu", ChatSection());
        texttest::LanguageScene::start("enu");
    }

    texttest::LanguageScene scene;
};

struct LineCase {
    const char16_t* format;
    const char16_t* first;
    const char16_t* second;
    const char16_t* line;
    int rangeFirst;
    int rangeLast;
};

TEST(ChatLine, PercentOneInsertsTheFirstParameterAndAnyOtherPairTheSecond)
{
    const LineCase cases[] = {
        {u"%1: %2", u"Ann", u"hello", u"Ann: hello", 0, 2},
        {u"* %1 %2", u"Bo", u"waves", u"* Bo waves", 2, 3},
        {u"%2 before %1", u"Ann", u"x", u"x before Ann", 9, 11},
        {u"100%% %1", u"Ann", u"!", u"100! Ann", 5, 7},
        {u"ends in %", u"Ann", u"two", u"ends in two", -1, -1},
        {u"%1%1", u"Ab", u"", u"AbAb", 0, 1},
        {u"%1 has left", u"", u"", u" has left", -1, -1},
        {u"no parameter", u"Ann", u"x", u"no parameter", -1, -1},
    };
    for (const LineCase& c : cases) {
        std::uint16_t line[CHAT_LINE_UNITS];
        const CHAT_LINE_RANGE range = BuildChatLine(Units(c.format), Units(c.first), Units(c.second), line);
        EXPECT_EQ(text16(line), std::u16string(c.line)) << std::string(c.format, c.format + 3);
        EXPECT_EQ(range.first, c.rangeFirst) << text16(line).size();
        EXPECT_EQ(range.last, c.rangeLast);
    }
}

TEST(ChatLine, AMissingTextOrParameterInsertsNothing)
{
    std::uint16_t line[CHAT_LINE_UNITS];
    BuildChatLine(nullptr, Units(u"Ann"), Units(u"x"), line);
    EXPECT_EQ(text16(line), u"");
    BuildChatLine(Units(u"[%1|%2]"), nullptr, nullptr, line);
    EXPECT_EQ(text16(line), u"[|]");
}

TEST(ChatLine, ALineStopsAt2047Units)
{
    const std::u16string parameter(1500, u'p');
    std::uint16_t line[CHAT_LINE_UNITS + 8];
    std::fill(std::begin(line), std::end(line), std::uint16_t{0xBEEF});
    const CHAT_LINE_RANGE range = BuildChatLine(Units(u"%1 and %2 and more"), Units(parameter), Units(parameter), line);
    EXPECT_EQ(text16(line).size(), static_cast<std::size_t>(CHAT_LINE_UNITS - 1));
    EXPECT_EQ(line[CHAT_LINE_UNITS - 1], 0);
    EXPECT_EQ(line[CHAT_LINE_UNITS], 0xBEEF);
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.last, 1499);
}

TEST_F(ChatProtocol, TheTextsOfTheSectionByNumberAndNullForAMissingOne)
{
    EXPECT_EQ(text16(GetTranslatedString(61)), u"/conf ");
    EXPECT_EQ(text16(GetTranslatedString(0)), u"0");
    EXPECT_EQ(GetTranslatedString(89), nullptr);
    EXPECT_EQ(GetTranslatedString(-1), nullptr);
}

TEST_F(ChatProtocol, ATypedLineTakesTheLetterOfTheFirstCommandWordItBeginsWith)
{
    struct Case {
        const char16_t* typed;
        char16_t letter;
        const char16_t* sent;
    } const cases[] = {
        {u"hello there", u'a', u"hello there"},
        {u"/msg Bob hi", u'e', u"Bob hi"},
        {u"/MSG  Bob", u'e', u" Bob"},        // one space taken, the second kept
        {u"/msgBob", u'e', u"Bob"},
        {u"/mood", u'f', u"ood"},              // "/m": a word matches its units, nothing more
        {u"/users", u'q', u""},
        {u"/conf \"Lobby\"", u'b', u"\"Lobby\""},
        {u"/admin kick", u'A', u"kick"},       // the last row, case ignored
        {u"/co", u'a', u"/co"},                // shorter than the word
        {u"xylophone", u'a', u"xylophone"},    // a word of one unit never matches
        {u"", u'a', u""},
    };
    for (const Case& c : cases) {
        const Units typed(c.typed);
        const CHAT_COMMAND command = MatchChatCommand(typed);
        const std::u16string line = text16(typed);
        EXPECT_EQ(command.letter, c.letter) << std::string(line.begin(), line.end());
        EXPECT_EQ(line.substr(static_cast<std::size_t>(command.textStart)), std::u16string(c.sent));
    }
}

TEST(ChatProtocolWithoutTexts, WithoutTheSectionEveryLineIsOrdinary)
{
    texttest::LanguageScene scene;
    texttest::LanguageScene::start("enu");
    EXPECT_EQ(GetTranslatedString(61), nullptr);
    const CHAT_COMMAND command = MatchChatCommand(Units(u"/msg Bob"));
    EXPECT_EQ(command.letter, u'a');
    EXPECT_EQ(command.textStart, 0);
}

TEST(ChatSenders, NothingIsSentOutsideTheWorld)
{
    const int saved = isConnected;
    isConnected = 0;
    EXPECT_FALSE(ChatConnected());
    // Without a connection nothing can be sent; the calls do nothing.
    SendChatText('a', Units(u"hello"));
    SendChatOpen(nullptr);
    isConnected = 1;
    EXPECT_FALSE(ChatConnected());
    isConnected = saved;
}

}  // namespace
