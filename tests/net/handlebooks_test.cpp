// The book packets: the header (0x93) opens a book once and renames it after, whatever the
// terminators of its fixed texts; the pages (0x66) fill the open book's records, a page kept to 20
// lines of 79 characters, pages outside the book or a read-only book's spread dropped, a line
// running past the packet ending the reading, and nothing stored without a window or in a spell
// book.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "ingame/bookgump.h"
#include "ingame/spellbookgump.h"
#include "wirewriter.h"
#include "world/containerobj.h"
#include "worldpackets.h"

namespace {

using namespace nettest;
using testserver::Writer;

constexpr std::uint32_t BOOK = 0x40000B00;
constexpr std::uint32_t SPELLBOOK = 0x40000B01;

// The title and author fill fields of 60 and 30 bytes whatever their length, so the packet has one
// size and carries no length of its own.
Bytes Header(std::uint32_t serial, int writable, int pages, const std::string& title, const std::string& author)
{
    return Writer(0x93).U32(serial).U8(writable).U16(pages).Text(title.c_str(), 60).Text(author.c_str(), 30).Fixed();
}

// A page packet of pages {number, lines}.
Bytes PagesPacket(std::uint32_t serial, const std::vector<std::pair<int, std::vector<std::string>>>& pages)
{
    // The count of pages comes first, then for each page its number, its count of lines and the
    // lines, each ended by a 0.
    Writer packet(0x66);
    packet.U32(serial).U16(static_cast<std::uint32_t>(pages.size()));
    for (const auto& [number, lines] : pages) {
        packet.U16(number).U16(static_cast<std::uint32_t>(lines.size()));
        for (const std::string& line : lines)
            packet.Text(line.c_str());
    }
    return packet.Variable();
}

// A page without a record gives an empty list, just as an empty page does. A test that must tell
// the two apart compares PageRecord with nullptr.
std::vector<std::string> Lines(const BOOK_PAGE* record)
{
    std::vector<std::string> lines;
    for (int line = 0; record != nullptr && line < record->lineCount; ++line)
        lines.emplace_back(record->lines[line]);
    return lines;
}

class BookPackets : public WorldPackets {
protected:
    BookPackets()
    {
        CGumpManager::startup();
        NewDynamicObj(BOOK, datagen::world::item::BOOK, 0)->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
    }
    ~BookPackets() override { CGumpManager::shutdown(); }

    // Spell book windows are passed over, so the result is nullptr when a spell book is the only
    // window open.
    static CBookGump* OpenBook()
    {
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            if (window->IsBookGump() && !window->IsSpellBookGump())
                return static_cast<CBookGump*>(window);
        return nullptr;
    }
    static int Windows()
    {
        int count = 0;
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            ++count;
        return count;
    }
};

TEST_F(BookPackets, AHeaderOpensTheBookOnceAndRenamesItAfter)
{
    Dispatch(Header(BOOK, 1, 5, "Tales", "Orrin"));
    CBookGump* book = OpenBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pObj, Find(BOOK));
    EXPECT_EQ(book->pageCount, 5);
    EXPECT_EQ(book->writable, 1);
    EXPECT_STREQ(book->title, "Tales");
    // The second header differs in every field after the serial, but the open window takes just
    // the title and the author. The text field that shows the title must follow too, or the window
    // would go on showing the old one.
    Dispatch(Header(BOOK, 0, 9, "Other tales", "Tamsin"));
    EXPECT_EQ(Windows(), 1);
    EXPECT_STREQ(book->title, "Other tales");
    EXPECT_STREQ(book->author, "Tamsin");
    EXPECT_STREQ(book->titleField->text, "Other tales");
    EXPECT_EQ(book->pageCount, 5) << "a later header renames only";
}

TEST_F(BookPackets, FixedTextsWithoutTerminatorsAreCutToTheirFields)
{
    // Both texts fill their fields to the last byte with no terminator; one place is kept for it,
    // which leaves 59 and 29 characters.
    Dispatch(Header(BOOK, 0, 1, std::string(60, 'x'), std::string(30, 'y')));
    CBookGump* book = OpenBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(std::string(book->title), std::string(59, 'x'));
    EXPECT_EQ(std::string(book->author), std::string(29, 'y'));
}

TEST_F(BookPackets, NothingOpensForAnUnknownSerialACutHeaderOrAnObjectShownElsewhere)
{
    Dispatch(Header(0x40000BFF, 0, 1, "T", "A"));
    Bytes cut = Header(BOOK, 0, 1, "T", "A");
    cut.pop_back();
    Dispatch(cut);
    EXPECT_EQ(Windows(), 0);
    CGump other(0, 0, nullptr, Find(BOOK), 0, 10, 10);
    // The book's first window slot is filled by hand, so the header finds the object already
    // shown. The slot is emptied again before the local window goes away.
    Find(BOOK)->windows[0] = &other;
    Dispatch(Header(BOOK, 0, 1, "T", "A"));
    EXPECT_EQ(Windows(), 0);
    Find(BOOK)->windows[0] = nullptr;
}

TEST_F(BookPackets, PagesFillAWritableBookKeptToTwentyLinesOfSeventyNineCharacters)
{
    Dispatch(Header(BOOK, 1, 3, "T", "A"));
    CBookGump* book = OpenBook();
    ASSERT_NE(book, nullptr);
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back("line " + std::to_string(i));
    // The book has pages 1 to 3, so pages 0 and 4 are dropped without ending the reading. Page 3
    // brings 40 lines and keeps 0 to 19, and the long line of page 1 is cut to 79 characters.
    Dispatch(PagesPacket(BOOK, {{1, {"first", std::string(200, 'w')}}, {3, forty}, {0, {"zero"}}, {4, {"four"}}}));
    EXPECT_EQ(Lines(book->PageRecord(1)), (std::vector<std::string>{"first", std::string(79, 'w')}));
    const std::vector<std::string> third = Lines(book->PageRecord(3));
    ASSERT_EQ(third.size(), 20u);
    EXPECT_EQ(third.back(), "line 19");
    EXPECT_TRUE(Lines(book->PageRecord(2)).empty());
    // Page 1 had two lines and now gets one. The record is replaced, not added to, and the old
    // second line is emptied as well as left out of the count.
    Dispatch(PagesPacket(BOOK, {{1, {"again"}}}));
    EXPECT_EQ(Lines(book->PageRecord(1)), std::vector<std::string>{"again"}) << "lines past the count are emptied";
    EXPECT_EQ(book->PageRecord(1)->lines[1][0], '\0');
}

TEST_F(BookPackets, AReadOnlyBookTakesOnlyThePagesInView)
{
    Dispatch(Header(BOOK, 0, 3, "T", "A"));
    CBookGump* book = OpenBook();
    ASSERT_NE(book, nullptr);
    // A new book shows page 1, so page 2 is dropped though it comes first in the packet, and the
    // reading goes on to page 1.
    Dispatch(PagesPacket(BOOK, {{2, {"two"}}, {1, {"one"}}}));
    EXPECT_EQ(Lines(book->PageRecord(1)), std::vector<std::string>{"one"});
    book->NextPage();
    EXPECT_TRUE(Lines(book->PageRecord(2)).empty()) << "page 2 came before it was in view";
    // After the turn page 3 is in view and page 1 is not: the first is stored, the second has no
    // record any more.
    Dispatch(PagesPacket(BOOK, {{3, {"three"}}, {1, {"late"}}}));
    EXPECT_EQ(Lines(book->PageRecord(3)), std::vector<std::string>{"three"});
    EXPECT_EQ(book->PageRecord(1), nullptr);
}

TEST_F(BookPackets, ALineRunningPastThePacketEndsTheReadingAfterTheWholePages)
{
    Dispatch(Header(BOOK, 1, 3, "T", "A"));
    CBookGump* book = OpenBook();
    ASSERT_NE(book, nullptr);
    Bytes packet = PagesPacket(BOOK, {{1, {"whole"}}, {2, {"kept", "cut"}}});
    // The last byte is the terminator of "cut", so that line runs to the end of the packet.
    packet.pop_back();
    // The length in bytes 1 and 2 must agree with the shortened packet. It is 31 now, so writing
    // the low byte is enough.
    packet[2] = static_cast<std::uint8_t>(packet.size());
    Dispatch(packet);
    EXPECT_EQ(Lines(book->PageRecord(1)), std::vector<std::string>{"whole"});
    EXPECT_TRUE(Lines(book->PageRecord(2)).empty()) << "a page cut short is not taken";
    // The count claims 65535 pages and one follows; that page is stored before the reading ends.
    Dispatch(Writer(0x66).U32(BOOK).U16(0xFFFF).U16(1).U16(1).Text("a").Variable());
    EXPECT_EQ(Lines(book->PageRecord(1)), std::vector<std::string>{"a"}) << "a count past the packet reads what is there";
}

TEST_F(BookPackets, NothingIsStoredWithoutAWindowOrInASpellBook)
{
    Dispatch(PagesPacket(BOOK, {{1, {"lost"}}}));
    EXPECT_EQ(Windows(), 0);
    // The spell book needs an open window here; without one the pages would be dropped for the
    // same reason as the book's above and the spell book case would go untested.
    auto* spellbook = EK_NEW CContainerObj(SPELLBOOK, datagen::world::item::SPELLBOOK, 0, 1);
    spellbook->ToWorld(Coords(CENTRE_X, CENTRE_Y + 1, 0));
    auto* window = EK_NEW CSpellBookGump(-1, -1, spellbook);
    window->PutInGump(nullptr);
    Dispatch(PagesPacket(SPELLBOOK, {{1, {"spell"}}, {9, {"page"}}}));
    Dispatch(Header(SPELLBOOK, 1, 3, "T", "A"));
    // The one window is the spell book's own: the header opened no second one.
    EXPECT_EQ(Windows(), 1) << "a spell book takes no header";
    EXPECT_EQ(OpenBook(), nullptr);
}

}  // namespace
