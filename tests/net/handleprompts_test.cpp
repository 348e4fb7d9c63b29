// The server's questions through the dispatch: the text prompt's ids for the speech line; the pick
// menu as an item menu or, by its first graphic, a modal text menu, with what each window took;
// an empty menu answered at once with nothing chosen; the query with its flags, style, limit and
// texts; hostile forms (counts and lengths past the end, a huge limit, texts without their 0)
// refused or cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/guitest.h"
#include "gui/inputcontrol.h"
#include "ingame/objpickergump.h"
#include "ingame/stringpickergump.h"
#include "ingame/stringquerygump.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "sentpackets.h"
#include "wirewriter.h"

namespace {

using testserver::Writer;
using Bytes = std::vector<std::uint8_t>;
namespace item = datagen::world::item;

// The four bytes 40 00 07 30 turn up again in the answer that the empty menu test expects.
constexpr std::uint32_t SERIAL = 0x40000730;

// Takes the bytes by value, so bytes.data() is writable and the caller's own packet keeps its
// content.
void Dispatch(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

struct ENTRY {
    std::uint16_t graphic;
    std::uint16_t hue;
    std::string text;
};

// Returns the open Writer and not finished bytes, so a test can append an entry of its own before
// Variable() closes the packet. A count of -1 stands for the real number of entries; another value
// lets the packet claim entries that do not follow.
Writer Menu(const std::string& question, const std::vector<ENTRY>& entries, int count = -1)
{
    Writer menu(0x7C);
    menu.U32(SERIAL).U16(0x0042).U8(static_cast<std::uint32_t>(question.size()));
    for (const char c : question)
        menu.U8(static_cast<unsigned char>(c));
    menu.U8(count >= 0 ? static_cast<std::uint32_t>(count) : static_cast<std::uint32_t>(entries.size()));
    for (const ENTRY& entry : entries) {
        // The one-byte length covers just the characters: no 0 follows, so "an orb" goes out as 6
        // and six bytes.
        menu.U16(entry.graphic).U16(entry.hue).U8(static_cast<std::uint32_t>(entry.text.size()));
        for (const char c : entry.text)
            menu.U8(static_cast<unsigned char>(c));
    }
    return menu;
}

// promptLength replaces the length field alone; the prompt's own bytes are still written in full.
// At -1 the length counts the terminating 0, so "Cut" gives 4.
Bytes Query(std::uint8_t flags, std::uint8_t style, std::uint32_t limit, const std::string& prompt,
            const std::string& description, int promptLength = -1)
{
    Writer query(0xAB);
    query.U32(SERIAL).U16(0x0007).U16(promptLength >= 0 ? promptLength : static_cast<int>(prompt.size()) + 1);
    query.Text(prompt.c_str()).U8(flags).U8(style).U32(limit).U16(static_cast<std::uint32_t>(description.size()) + 1);
    // The description is written without a 0 although its length counts one, so every query built
    // here ends exactly where its text does.
    for (const char c : description)
        query.U8(static_cast<unsigned char>(c));
    return query.Variable();
}

class QuestionPackets : public guitest::WindowTest {
protected:
    ~QuestionPackets() override
    {
        // The windows go first, then the prompt's globals, which would otherwise carry into the
        // next test.
        CGumpManager::shutdown();
        bTextEntryHack = 0;
        TextEntryObjId = TextEntryId = 0;
    }
    template <typename Window>
    static Window* Only(const char* name)
    {
        // Null unless there is exactly one top-level window and it has this name. The cast rests
        // on the name alone, so pass the NAME of the same class as Window.
        const std::vector<CGump*> windows = TopLevel();
        if (windows.size() != 1 || std::string(windows[0]->name) != name)
            return nullptr;
        return static_cast<Window*>(windows[0]);
    }
    std::vector<Bytes> Sent(std::uint8_t type)
    {
        // Filters by the first byte, so packets of another type sent by the same dispatch do not
        // disturb a comparison.
        std::vector<Bytes> found;
        for (const Bytes& packet : sent.Take())
            if (packet[0] == type)
                found.push_back(packet);
        return found;
    }

    // Destroyed after the destructor's body, so it is still in place while the windows shut down.
    nettest::SentPackets sent;
};

TEST_F(QuestionPackets, ATextPromptWaitsForTheSpeechLineWithItsIds)
{
    Dispatch(Writer(0x9A).U32(SERIAL).U32(0x01020304).U32(0).Text("Name it").Variable());
    EXPECT_EQ(bTextEntryHack, 1);
    EXPECT_EQ(TextEntryObjId, SERIAL);
    EXPECT_EQ(TextEntryId, 0x01020304u);
    EXPECT_TRUE(TopLevel().empty());
    bTextEntryHack = 0;
    // With two bytes in place of the four before the text, this packet is 13 bytes long and ends
    // inside its fixed fields. The flag was cleared just above, so a prompt taken by mistake would
    // show.
    Dispatch(Writer(0x9A).U32(SERIAL).U32(7).U16(0).Variable());
    EXPECT_EQ(bTextEntryHack, 0);
}

TEST_F(QuestionPackets, AMenuWhoseFirstEntryHasAPictureIsAnItemMenu)
{
    // The middle entry has no graphic, yet it keeps its place in all three lists; only the first
    // entry decides the kind of menu.
    Dispatch(Menu("Pick one", {{item::ORB, 3, "an orb"}, {0, 0, ""}, {item::BREAD, 0, "bread"}}).Variable());
    auto* menu = Only<CObjPickerGump>(CObjPickerGump::NAME);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->serial, SERIAL);
    EXPECT_EQ(menu->menuId, 0x0042);
    EXPECT_EQ(menu->count, 3);
    EXPECT_EQ(menu->graphics, (std::vector<std::uint16_t>{item::ORB, 0, item::BREAD}));
    EXPECT_EQ(menu->hues, (std::vector<std::uint16_t>{3, 0, 0}));
    EXPECT_EQ(menu->names[0], "an orb");
    EXPECT_EQ(menu->names[2], "bread");
    EXPECT_EQ(std::string(menu->question), "Pick one");
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
}

TEST_F(QuestionPackets, AMenuWhoseFirstEntryHasNoPictureIsAModalTextMenu)
{
    // The second entry has a picture but the first has none, so this is still a text menu, and
    // values keeps each entry's graphic.
    Dispatch(Menu("Where?", {{0, 0, "North"}, {item::ORB, 0, "South"}}).Variable());
    auto* menu = Only<CStringPickerGump>(CStringPickerGump::NAME);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CGumpManager::modalGump, menu);
    EXPECT_EQ(menu->boxes.size(), 2u);
    EXPECT_EQ(menu->values, (std::vector<std::uint16_t>{0, item::ORB}));
}

TEST_F(QuestionPackets, AnEmptyMenuOpensNothingAndIsAnsweredWithNothingChosen)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(Menu("Nothing", {}).Variable());
    EXPECT_TRUE(TopLevel().empty());
    // The type, the serial, the menu id 0x0042, then six zero bytes for no choice.
    EXPECT_EQ(Sent(0x7D), (std::vector<Bytes>{{0x7D, 0x40, 0x00, 0x07, 0x30, 0x00, 0x42, 0, 0, 0, 0, 0, 0}}));
}

TEST_F(QuestionPackets, MenusWhoseCountsOrTextsRunPastTheEndAreDropped)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(Menu("Two", {{item::ORB, 0, "one"}}, 2).Variable());
    // Starts with a count of 0, because the entry is appended by hand: it claims 200 characters
    // and brings one.
    Writer longText = Menu("Text", {});
    longText.U16(item::ORB).U16(0).U8(200).U8('a');
    Bytes counted = longText.Variable();
    // Three bytes of header, four of serial, two of menu id, one of question length and the four
    // of "Text" put the count at offset 14.
    counted[3 + 4 + 2 + 1 + 4] = 1;  // the count after the question
    Dispatch(counted);
    Writer longQuestion(0x7C);
    longQuestion.U32(SERIAL).U16(1).U8(250).U8('q');
    Dispatch(longQuestion.Variable());
    EXPECT_TRUE(TopLevel().empty());
    // A dropped menu is not answered either, unlike an empty one.
    EXPECT_TRUE(Sent(0x7D).empty());
}

TEST_F(QuestionPackets, AQueryOpensWithItsFlagsStyleLimitAndTexts)
{
    Dispatch(Query(1, 2, 500, "How many?", "0 to 500"));
    auto* query = Only<CStringQueryGump>(CStringQueryGump::NAME);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->serial, SERIAL);
    EXPECT_EQ(query->queryId, 7);
    EXPECT_EQ(query->flags, 1);
    EXPECT_EQ(query->style, 2);
    ASSERT_NE(query->field, nullptr);
    // Style 2 makes the field numeric, and the limit then becomes its largest value.
    EXPECT_EQ(query->field->mode, CInputControl::NUMBER);
    EXPECT_EQ(query->field->maximum, 500);
    EXPECT_EQ(CGumpManager::modalGump, query);
}

TEST_F(QuestionPackets, HostileQueriesAreCutOrDropped)
{
    Dispatch(Query(0, 1, 1000000, "Name?", "no end"));
    auto* query = Only<CStringQueryGump>(CStringQueryGump::NAME);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->field->maximum, CStringQueryGump::MAX_TEXT_LIMIT);
    // Only() accepts a single window, so each query must be gone before the next one opens.
    delete query;
    Dispatch(Query(0, 2, 0xFFFFFFFFu, "Big?", "x"));
    query = Only<CStringQueryGump>(CStringQueryGump::NAME);
    ASSERT_NE(query, nullptr);
    // Read as a signed int this limit would be -1; the field must still get a positive maximum.
    EXPECT_GT(query->field->maximum, 0);
    delete query;
    Dispatch(Query(0, 1, 10, "Long", "x", 9000));
    Bytes cut = Query(0, 1, 10, "Cut", "x");
    // The whole query is 24 bytes; the 18 left end after the first of the limit's four bytes. The
    // new size fits the low length byte, so setting cut[2] is enough.
    cut.resize(cut.size() - 6);
    cut[2] = static_cast<std::uint8_t>(cut.size());
    Dispatch(cut);
    EXPECT_TRUE(TopLevel().empty());
}

}  // namespace
