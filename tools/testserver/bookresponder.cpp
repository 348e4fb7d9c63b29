/*
 * Plays the server's part for two books, a bulletin board and a spell book. Enter reports the four
 * objects, and Answer then sorts client packets by their first byte and hands them to the method
 * that builds the replies. What the client writes lives in the responder: the title and pages of
 * the writable book, and the list of board messages, which posts extend and deletions shorten.
 * Later requests are answered from that changed state, so the order of packets matters.
 */
#include "bookresponder.h"

#include <algorithm>

#include "datagen/sampleworld.h"

namespace testserver {

namespace {

namespace world = datagen::world;

constexpr std::uint8_t USE_REQUEST = 0x06;
constexpr std::uint8_t DESTROY = 0x1D;
constexpr std::uint8_t OPEN_WINDOW = 0x24;
constexpr std::uint8_t INTO_CONTAINER = 0x25;
constexpr std::uint8_t CONTENTS = 0x3C;
constexpr std::uint8_t BOOK_PAGE = 0x66;
constexpr std::uint8_t BULLETIN_BOARD = 0x71;
constexpr std::uint8_t BOOK_HEADER = 0x93;

constexpr std::uint16_t SPELL_BOOK_WINDOW = 0xFFFF;
// Stands in the line count field of a page packet and turns it into a request for the page.
constexpr std::uint16_t PAGE_REQUEST = 0xFFFF;
constexpr int TITLE_WIDTH = 60;
constexpr int AUTHOR_WIDTH = 30;
constexpr int BOARD_NAME_WIDTH = 30;

// The board's commands, both ways.
constexpr std::uint8_t OPEN_BOARD = 0;
constexpr std::uint8_t SUMMARY = 1;
constexpr std::uint8_t BODY = 2;
// Commands 3 to 6 are those BoardCommand accepts from the client; 0 to 2 are those the responder
// sends.
constexpr std::uint8_t ASK_BODY = 3;
constexpr std::uint8_t ASK_SUMMARY = 4;
constexpr std::uint8_t POST = 5;
constexpr std::uint8_t DELETE = 6;

// Where the fields of the client's packets start.
constexpr std::size_t USED_SERIAL = 1;
// Bytes 7 and 8, between serial and page number, are not read: BookPage handles the one page that
// starts at byte 9.
constexpr std::size_t PAGE_SERIAL = 3, PAGE_NUMBER = 9, PAGE_LINES = 11, PAGE_TEXT = 13;
// The same layout that Use sends: serial at 1, writable flag at 5, page count at 6, title at 8.
constexpr std::size_t HEADER_SERIAL = 1, HEADER_TITLE = 8;
// BOARD_MESSAGE is the message asked for or deleted, but in a post it is the message being
// answered.
constexpr std::size_t BOARD_COMMAND = 3, BOARD_SERIAL = 4, BOARD_MESSAGE = 8, POST_SUBJECT = 12;

constexpr const char* READ_TITLE = "The Road to Talvor";
constexpr const char* READ_AUTHOR = "Orrin";
// Made when first asked for: nothing of the responder is allocated before the program's heap starts.
const std::vector<std::vector<std::string>>& ReadPages()
{
    static const std::vector<std::vector<std::string>> pages = {
        {"Three days east of", "Veylmarch the road", "turns to the hills."},
        {"Keep the river on", "your left hand."},
        {"At the old tower,", "ask for Tamsin."},
    };
    return pages;
}
constexpr const char* WRITE_TITLE = "My journal";
constexpr const char* WRITE_AUTHOR = "Wanderer";

// The spells the player's book holds.
constexpr int SPELLS[] = {3, 10, 17, 24, 31, 42, 50, 63};
// The spells get serials counting up from here, 0x40000601 to 0x40000608 for the eight above.
constexpr std::uint32_t FIRST_SPELL_ITEM = 0x40000601;
// Lies above the serials of the board's first messages (0x40000501 to 0x40000504), so a post
// cannot take one of theirs.
constexpr std::uint32_t FIRST_POSTED = 0x40000510;

// The poster's picture that every body carries: a body and what it wears.
constexpr std::uint16_t POSTER_HUE = 0x0021;
// Pairs of item graphic and hue, sent in this order by Body.
constexpr std::uint16_t POSTER_WEARS[][2] = {{world::item::SHIRT, 0x0021}, {world::item::HAT, 0}};

std::string TextAt(const WirePacket& packet, std::size_t offset, std::size_t width)
{
    std::string text;
    // Ends at a zero byte, at the full width or at the end of the packet, whichever comes first,
    // so a field cut short gives a shorter text.
    for (std::size_t i = offset; i < packet.size() && i < offset + width && packet[i] != 0; ++i)
        text += static_cast<char>(packet[i]);
    return text;
}

// A text after its length byte in a client's packet; `offset` moves past it.
std::string CountedTextAt(const WirePacket& packet, std::size_t& offset)
{
    const std::size_t length = Field(packet, offset, 1);
    std::string text = TextAt(packet, offset + 1, length);
    // Moves by the stated length even when a zero byte ended the text early, so that the next
    // field is still found. A length of 4 at offset 12 leads to offset 17.
    offset += 1 + length;
    return text;
}

// Pages are numbered upwards from firstPage, and the client's numbering starts at 1: the whole
// writable book is sent with firstPage 1, a single requested page with its own number.
WirePacket PagesPacket(std::uint32_t book, int firstPage, const std::vector<std::vector<std::string>>& pages)
{
    Writer packet(BOOK_PAGE);
    packet.U32(book).U16(static_cast<std::uint32_t>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        packet.U16(static_cast<std::uint32_t>(firstPage + i)).U16(static_cast<std::uint32_t>(pages[i].size()));
        for (const std::string& line : pages[i])
            packet.Text(line.c_str());
    }
    return packet.Variable();
}

}  // namespace

BookResponder::BookResponder()
    : messages{
          {MARKET_THREAD, 0, "Tamsin", "Market day", "Day 3, 10:00",
           {"The market opens at dawn.", "Bring your own baskets."}},
          {FIRST_REPLY, MARKET_THREAD, "Orrin", "RE: Market day", "Day 3, 11:30", {"I will sell apples."}},
          {SECOND_REPLY, MARKET_THREAD, "Wanderer", "RE: Market day", "Day 3, 12:15", {"See you there."}},
          {LOST_DOG, 0, "Wanderer", "Lost dog", "Day 2, 18:40", {"A brown dog answers", "to the name of Pip."}},
      },
      nextMessage(FIRST_POSTED),
      writtenTitle(WRITE_TITLE),
      writtenPages(WRITE_BOOK_PAGES)
{
    // Page 1 is index 0. The other four pages start empty but exist, so every page number from 1
    // to WRITE_BOOK_PAGES can be indexed.
    writtenPages[0] = {"Day one:", "I set out today."};
}

std::vector<WirePacket> BookResponder::Enter() const
{
    const int x = world::START_X, y = world::START_Y;
    return {
        ItemReport(READ_BOOK, world::item::BOOK, 1, x + READ_BOOK_DX, y + BOOKS_DY),
        ItemReport(WRITE_BOOK, world::item::BLANK_BOOK, 1, x + WRITE_BOOK_DX, y + BOOKS_DY),
        ItemReport(SPELLBOOK, world::item::SPELLBOOK, 1, x + SPELLBOOK_DX, y + BOOKS_DY),
        ItemReport(BOARD, world::item::BULLETIN_BOARD, 1, x + BOARD_DX, y + BOARD_DY),
    };
}

// True means the packet was dealt with, even if there is nothing to send back, as after a page was
// written. When the first byte is not one of the four kinds, or the packet is empty, answers keeps
// its former content.
bool BookResponder::Answer(const WirePacket& packet, std::vector<WirePacket>& answers)
{
    if (packet.empty())
        return false;
    switch (packet[0]) {
    case USE_REQUEST:
        answers = Use(Field(packet, USED_SERIAL, 4));
        // Use gives nothing for a serial it does not know, and the packet then counts as not
        // belonging here.
        return !answers.empty();
    case BOOK_PAGE:
        answers = BookPage(packet);
        return true;
    case BOOK_HEADER:
        KeepHeader(packet);
        answers.clear();
        return true;
    case BULLETIN_BOARD:
        answers = BoardCommand(packet);
        return true;
    default:
        return false;
    }
}

std::vector<WirePacket> BookResponder::Use(std::uint32_t serial) const
{
    switch (serial) {
    case READ_BOOK:
        // The 0 marks the book as not writable. Its pages are not sent along; BookPage delivers
        // them one by one on request.
        return {Writer(BOOK_HEADER).U32(READ_BOOK).U8(0).U16(READ_BOOK_PAGES).Text(READ_TITLE, TITLE_WIDTH)
                    .Text(READ_AUTHOR, AUTHOR_WIDTH).Fixed()};
    case WRITE_BOOK:
        // The 1 marks the book as writable. All its pages follow at once, with the title and text
        // as last kept.
        return {Writer(BOOK_HEADER).U32(WRITE_BOOK).U8(1).U16(WRITE_BOOK_PAGES).Text(writtenTitle.c_str(), TITLE_WIDTH)
                    .Text(WRITE_AUTHOR, AUTHOR_WIDTH).Fixed(),
                PagesPacket(WRITE_BOOK, 1, writtenPages)};
    case BOARD:
        return OpenBoard();
    case SPELLBOOK: {
        Writer contents(CONTENTS);
        contents.U16(std::size(SPELLS));
        // The spell number travels in the amount field, counted from 1: the first entry, spell 3,
        // is sent as 4.
        for (std::size_t i = 0; i < std::size(SPELLS); ++i)
            contents.U32(FIRST_SPELL_ITEM + static_cast<std::uint32_t>(i)).U16(world::item::SPELL).U8(0)
                .U16(SPELLS[i] + 1).U16(0).U16(0).U32(SPELLBOOK).U16(0);
        // The contents come before the packet that opens the window.
        return {contents.Variable(), Writer(OPEN_WINDOW).U32(SPELLBOOK).U16(SPELL_BOOK_WINDOW).Fixed()};
    }
    default:
        return {};
    }
}

// A page request of the book to read is answered with that page; a written page of the book to
// write in is kept.
std::vector<WirePacket> BookResponder::BookPage(const WirePacket& packet)
{
    const std::uint32_t book = Field(packet, PAGE_SERIAL, 4);
    const int page = static_cast<int>(Field(packet, PAGE_NUMBER, 2));
    const std::uint32_t lines = Field(packet, PAGE_LINES, 2);
    if (lines == PAGE_REQUEST) {
        // Only the book to read answers requests. The range check also guards the index below, so
        // READ_BOOK_PAGES has to match the number of pages in ReadPages.
        if (book != READ_BOOK || page < 1 || page > READ_BOOK_PAGES)
            return {};
        return {PagesPacket(READ_BOOK, page, {ReadPages()[static_cast<std::size_t>(page - 1)]})};
    }
    if (book != WRITE_BOOK || page < 1 || page > WRITE_BOOK_PAGES)
        return {};
    std::vector<std::string>& kept = writtenPages[static_cast<std::size_t>(page - 1)];
    // A written page replaces the old one completely; a line count of 0 empties it.
    kept.clear();
    std::size_t offset = PAGE_TEXT;
    // The packet's end stops the loop as well, so a line count larger than the text sent adds no
    // further lines.
    for (std::uint32_t line = 0; line < lines && offset < packet.size(); ++line) {
        kept.push_back(TextAt(packet, offset, packet.size() - offset));
        // Steps over the line and its zero byte: "Day one:" at offset 13 has 8 letters, so the
        // next line starts at 22.
        offset += kept.back().size() + 1;
    }
    return {};
}

void BookResponder::KeepHeader(const WirePacket& packet)
{
    // Headers for any other book are dropped, and of this one only the title is kept; the author
    // stays WRITE_AUTHOR.
    if (Field(packet, HEADER_SERIAL, 4) == WRITE_BOOK)
        writtenTitle = TextAt(packet, HEADER_TITLE, TITLE_WIDTH);
}

// Sends the board's name, then its messages as contained items. These carry serials but no text;
// the client asks for summaries and bodies by serial.
std::vector<WirePacket> BookResponder::OpenBoard() const
{
    std::vector<WirePacket> packets = {
        Writer(BULLETIN_BOARD).U8(OPEN_BOARD).U32(BOARD).Text(BOARD_NAME, BOARD_NAME_WIDTH).Variable()};
    Writer contents(CONTENTS);
    contents.U16(static_cast<std::uint32_t>(messages.size()));
    for (const Message& message : messages)
        contents.U32(message.serial).U16(world::item::BOARD_MESSAGE).U8(0).U16(1).U16(0).U16(0).U32(BOARD).U16(0);
    packets.push_back(contents.Variable());
    return packets;
}

std::vector<WirePacket> BookResponder::BoardCommand(const WirePacket& packet)
{
    const std::uint8_t command = static_cast<std::uint8_t>(Field(packet, BOARD_COMMAND, 1));
    if (Field(packet, BOARD_SERIAL, 4) != BOARD)
        return {};
    const std::uint32_t serial = Field(packet, BOARD_MESSAGE, 4);
    // May be null. For a post this is the answered message, if there is one, and Post does not
    // need it.
    const Message* const message = FindMessage(serial);
    switch (command) {
    case ASK_SUMMARY:
        return message != nullptr ? std::vector<WirePacket>{Summary(*message)} : std::vector<WirePacket>{};
    case ASK_BODY:
        return message != nullptr ? std::vector<WirePacket>{Body(*message)} : std::vector<WirePacket>{};
    case POST:
        return Post(packet);
    case DELETE:
        if (message == nullptr)
            return {};
        // The null check above guarantees that the search finds an element. Replies to a deleted
        // message stay on the board and keep its serial as their parent.
        messages.erase(std::find_if(messages.begin(), messages.end(),
                                    [serial](const Message& kept) { return kept.serial == serial; }));
        // Uses the copied serial, since the message pointer is no longer valid after the erase.
        return {Writer(DESTROY).U32(serial).Fixed()};
    default:
        return {};
    }
}

// A post joins the board as a new message, answering the message it names (0 for a new thread).
std::vector<WirePacket> BookResponder::Post(const WirePacket& packet)
{
    // Takes the next serial, so serials are not reused after a deletion. The parent is stored as
    // sent, without looking it up; author and time are fixed.
    Message posted{nextMessage++, Field(packet, BOARD_MESSAGE, 4), "Wanderer", "", "Day 4, 09:00", {}};
    std::size_t offset = POST_SUBJECT;
    // Leaves offset on the byte that counts the body lines, which is why the reads have to stay in
    // this order.
    posted.subject = CountedTextAt(packet, offset);
    const std::size_t lines = Field(packet, offset, 1);
    ++offset;
    for (std::size_t line = 0; line < lines && offset < packet.size(); ++line)
        posted.body.push_back(CountedTextAt(packet, offset));
    // Growing the vector can move its elements, so pointers from FindMessage must not be used
    // after this.
    messages.push_back(posted);
    return {MessageItem(posted)};
}

// The pointer stays valid only until a message is added or removed.
const BookResponder::Message* BookResponder::FindMessage(std::uint32_t serial) const
{
    for (const Message& message : messages)
        if (message.serial == serial)
            return &message;
    return nullptr;
}

// Includes the parent's serial, which Body leaves out; 0 there marks the start of a thread.
WirePacket BookResponder::Summary(const Message& message) const
{
    return Writer(BULLETIN_BOARD)
        .U8(SUMMARY)
        .U32(BOARD)
        .U32(message.serial)
        .U32(message.parent)
        .CountedText(message.author.c_str())
        .CountedText(message.subject.c_str())
        .CountedText(message.time.c_str())
        .Variable();
}

WirePacket BookResponder::Body(const Message& message) const
{
    Writer body(BULLETIN_BOARD);
    body.U8(BODY)
        .U32(BOARD)
        .U32(message.serial)
        .CountedText(message.author.c_str())
        .CountedText(message.subject.c_str())
        .CountedText(message.time.c_str())
        .U16(world::body::HUMAN)
        .U16(POSTER_HUE)
        .U8(std::size(POSTER_WEARS));
    for (const auto& worn : POSTER_WEARS)
        body.U16(worn[0]).U16(worn[1]);
    // Fits in one byte for posted messages, since Post reads their line count from one byte too.
    body.U8(static_cast<std::uint32_t>(message.body.size()));
    for (const std::string& line : message.body)
        body.CountedText(line.c_str());
    return body.Variable();
}

// Announces one new message with the same fields, in the same order, as OpenBoard gives for each
// message in its list; a change to one belongs in both.
WirePacket BookResponder::MessageItem(const Message& message)
{
    return Writer(INTO_CONTAINER)
        .U32(message.serial)
        .U16(world::item::BOARD_MESSAGE)
        .U8(0)
        .U16(1)
        .U16(0)
        .U16(0)
        .U32(BOARD)
        .U16(0)
        .Fixed();
}

}  // namespace testserver
