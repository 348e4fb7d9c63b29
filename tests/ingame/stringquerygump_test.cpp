// The server's text query: a number query answers its number as decimal text; a text query
// answers what was typed, cut at its limit; without the cancel flag only OK shows, centred, and
// Escape does nothing; with it Escape answers 0; a query of another style has no field and
// answers an empty text; the query is modal until it closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guitest.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "ingame/stringquerygump.h"
#include "sentpackets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t QUERY = 0x40000702;
// Two different bytes, so a swapped byte order in the answer would be noticed.
constexpr std::uint16_t QUERY_ID = 0x0304;
constexpr int ENTER = 13;
constexpr int ESCAPE = 27;

class TextQuery : public guitest::WindowTest {
protected:
    ~TextQuery() override { CGumpManager::shutdown(); }

    // Flag 1 brings the Cancel button. The limit is the largest number for a number query and the
    // count of characters for a text query.
    static CStringQueryGump* Open(std::uint8_t flags, std::uint8_t style, std::int32_t limit)
    {
        auto* query = EK_NEW CStringQueryGump(QUERY, QUERY_ID, "How many?", flags, style, limit, "Up to the limit");
        query->PutInGump(nullptr);
        return query;
    }
    static void Type(const std::string& text)
    {
        // The capturing window is looked up for every character, so keys go wherever the keyboard
        // is at that moment. The cast keeps characters above 127 from turning negative.
        for (const char c : text)
            CGumpManager::pKybdCaptureGump->HandleChar(static_cast<unsigned char>(c));
    }
    static std::vector<CButtonGump*> Buttons(CGump* window)
    {
        std::vector<CButtonGump*> buttons;
        for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
            if (child->IsButtonGump())
                buttons.push_back(static_cast<CButtonGump*>(child));
        return buttons;
    }
    // The answers' OK flags and texts.
    std::vector<std::pair<int, std::string>> Answers()
    {
        std::vector<std::pair<int, std::string>> answers;
        for (const Bytes& packet : sent.Take()) {
            if (packet[0] != 0xAC)
                continue;
            // Every answer must name the query it belongs to: bytes 3 to 6 hold its serial and 7
            // to 8 its id, high byte first.
            EXPECT_EQ(packet[3] << 24 | packet[4] << 16 | packet[5] << 8 | packet[6], static_cast<int>(QUERY));
            EXPECT_EQ(packet[7] << 8 | packet[8], QUERY_ID);
            // The length counts the closing 0 as well: "42" is sent with length 3 in a packet of
            // 15 bytes. That 0 is left out of the returned text.
            const std::size_t length = static_cast<std::size_t>(packet[10] << 8 | packet[11]);
            EXPECT_EQ(packet.size(), 12 + length);
            answers.emplace_back(packet[9], std::string(packet.begin() + 12, packet.end() - 1));
        }
        return answers;
    }

    nettest::SentPackets sent;
};

TEST_F(TextQuery, ANumberQueryAnswersItsNumberAsDecimalText)
{
    ASSERT_TRUE(sent.Connected());
    CStringQueryGump* query = Open(1, CStringQueryGump::STYLE_NUMBER, 1000);
    // The query makes itself modal and gives its field the keyboard; the test sets neither.
    EXPECT_EQ(CGumpManager::modalGump, query);
    ASSERT_NE(query->field, nullptr);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, query->field);
    Type("42");
    // Enter in the field acts as OK and closes the query, so `query` must not be used after this.
    CGumpManager::pKybdCaptureGump->HandleChar(ENTER);
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
    EXPECT_EQ(Answers(), (std::vector<std::pair<int, std::string>>{{1, "42"}}));
}

TEST_F(TextQuery, ATextQueryAnswersWhatWasTypedUpToItsLimit)
{
    ASSERT_TRUE(sent.Connected());
    CStringQueryGump* query = Open(1, CStringQueryGump::STYLE_TEXT, 5);
    // Six letters against a limit of 5: the last one is dropped and "Tamsi" goes out.
    Type("Tamsin");
    query->String_OK();
    EXPECT_EQ(Answers(), (std::vector<std::pair<int, std::string>>{{1, "Tamsi"}}));
}

TEST_F(TextQuery, AHugeTextLimitIsCutToTheFieldsLongest)
{
    CStringQueryGump* query = Open(1, CStringQueryGump::STYLE_TEXT, 1000000);
    ASSERT_NE(query->field, nullptr);
    // The limit asked for is far above the field's own longest, so it is held down; the 300
    // letters typed next check that the text obeys it too.
    EXPECT_LE(query->field->maximum, CStringQueryGump::MAX_TEXT_LIMIT);
    Type(std::string(300, 'a'));
    EXPECT_LE(std::string(query->field->text).size(), static_cast<std::size_t>(CStringQueryGump::MAX_TEXT_LIMIT));
}

TEST_F(TextQuery, WithoutTheCancelFlagOnlyOKShowsAndEscapeDoesNothing)
{
    ASSERT_TRUE(sent.Connected());
    CStringQueryGump* query = Open(0, CStringQueryGump::STYLE_TEXT, 20);
    const std::vector<CButtonGump*> buttons = Buttons(query);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->x, 161);
    EXPECT_EQ(buttons[0]->y, 190);
    // Escape is tried both ways, through the field that has the keyboard and through the manager;
    // neither may close the query.
    CGumpManager::pKybdCaptureGump->HandleChar(ESCAPE);
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{query});
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TextQuery, WithTheCancelFlagEscapeAnswersZero)
{
    ASSERT_TRUE(sent.Connected());
    CStringQueryGump* query = Open(1, CStringQueryGump::STYLE_TEXT, 20);
    const std::vector<CButtonGump*> buttons = Buttons(query);
    ASSERT_EQ(buttons.size(), 2u);
    Type("no");
    CGumpManager::pKybdCaptureGump->HandleChar(ESCAPE);
    EXPECT_TRUE(TopLevel().empty());
    // The answer to a cancelled query still carries what had been typed, with an OK flag of 0.
    EXPECT_EQ(Answers(), (std::vector<std::pair<int, std::string>>{{0, "no"}}));
}

TEST_F(TextQuery, AQueryOfAnotherStyleHasNoFieldAndAnswersAnEmptyText)
{
    ASSERT_TRUE(sent.Connected());
    // Style 7 is neither the text nor the number style.
    CStringQueryGump* query = Open(1, 7, 20);
    EXPECT_EQ(query->field, nullptr);
    query->String_Cancel();
    // An empty text is still sent with its closing 0, so the length is 1, not 0.
    EXPECT_EQ(Answers(), (std::vector<std::pair<int, std::string>>{{0, ""}}));
}

}  // namespace
