#pragma once
// The sample world's things to read beside the player, as its game server keeps them: a book of
// three pages to read (its pages sent when the client asks for them), a book of five pages to
// write in (what the client writes is kept), a bulletin board with two threads, the first with
// replies (summaries and bodies sent as the client asks; posts and deletions change the board),
// and the player's spell book, which opens with its spells. The responder only makes packets.

#include <cstdint>
#include <string>
#include <vector>

#include "serverpackets.h"

namespace testserver {

class BookResponder {
public:
    static constexpr std::uint32_t READ_BOOK = 0x40000121;
    static constexpr std::uint32_t WRITE_BOOK = 0x40000122;
    static constexpr std::uint32_t BOARD = 0x40000123;
    static constexpr std::uint32_t SPELLBOOK = 0x40000124;
    static constexpr int READ_BOOK_PAGES = 3;
    static constexpr int WRITE_BOOK_PAGES = 5;
    // The first messages of the board: a thread with two replies and a thread of one message.
    static constexpr std::uint32_t MARKET_THREAD = 0x40000501;
    static constexpr std::uint32_t FIRST_REPLY = 0x40000502;
    static constexpr std::uint32_t SECOND_REPLY = 0x40000503;
    static constexpr std::uint32_t LOST_DOG = 0x40000504;
    static constexpr const char* BOARD_NAME = "Town board";
    // Where the things stand, from the player's start.
    static constexpr int READ_BOOK_DX = -1, WRITE_BOOK_DX = 0, SPELLBOOK_DX = 1, BOOKS_DY = 2;
    static constexpr int BOARD_DX = 0, BOARD_DY = -2;

    BookResponder();

    // The books, the board and the spell book standing around the player's start.
    std::vector<WirePacket> Enter() const;
    // The answers to a packet about them; false when the packet is not theirs.
    bool Answer(const WirePacket& packet, std::vector<WirePacket>& answers);

    // What the client wrote into the book to write in: its title and the lines of each page.
    const std::string& WrittenTitle() const { return writtenTitle; }
    const std::vector<std::string>& WrittenPage(int page) const { return writtenPages.at(page - 1); }

private:
    struct Message {
        std::uint32_t serial;
        std::uint32_t parent;
        std::string author;
        std::string subject;
        std::string time;
        std::vector<std::string> body;
    };

    std::vector<WirePacket> Use(std::uint32_t serial) const;
    std::vector<WirePacket> OpenBoard() const;
    std::vector<WirePacket> BoardCommand(const WirePacket& packet);
    std::vector<WirePacket> Post(const WirePacket& packet);
    std::vector<WirePacket> BookPage(const WirePacket& packet);
    void KeepHeader(const WirePacket& packet);
    const Message* FindMessage(std::uint32_t serial) const;
    WirePacket Summary(const Message& message) const;
    WirePacket Body(const Message& message) const;
    static WirePacket MessageItem(const Message& message);

    std::vector<Message> messages;
    std::uint32_t nextMessage;
    std::string writtenTitle;
    std::vector<std::vector<std::string>> writtenPages;
};

}  // namespace testserver
