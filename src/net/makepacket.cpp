// The builders of every packet the client sends, each laying out its fields in wire order.
#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "foundation/languagemanager.h"
#include "foundation/unicode.h"
#include "net/chatprotocol.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"

namespace {

// Widths for AddTextToPacket, which pads a shorter text with zeros and cuts a longer one. A name
// of 30 characters or more fills its field and leaves no terminating 0.
constexpr int NAME_WIDTH = 30;
constexpr int ASSIST_TEXT_WIDTH = 256;
constexpr int BOOK_TITLE_WIDTH = 60;
constexpr int BOOK_AUTHOR_WIDTH = 30;
// The markers some requests carry where a serial would be.
constexpr std::uint32_t NO_SERIAL_MARKER = 0xEDEDEDEDu;
// Sent by the logout request in the place of a serial.
constexpr std::uint32_t ALL_BITS = 0xFFFFFFFFu;
// The course window draws the map art at this offset inside the window.
constexpr int MAP_ART_LEFT = 24;
constexpr int MAP_ART_TOP = 31;

// A text with its terminating 0.
void AddTerminatedText(PDSTRUCT* packet, const char* text)
{
    // The extra byte makes the copy include the 0: "abc" takes four bytes. The text must not be
    // null, as strlen reads it.
    AddToPacket(packet, text, static_cast<int>(std::strlen(text)) + 1);
}

// The first `length` characters of a text, then a 0.
void AddCountedText(PDSTRUCT* packet, const char* text, int length)
{
    // Exactly `length` bytes are read, so the text needs no 0 of its own but must hold that many
    // characters.
    AddToPacket(packet, text, length);
    // The typed 0 picks the one-byte overload; a plain int 0 would pick the four-byte one and
    // shift what follows.
    AddToPacket(packet, std::uint8_t{0});
}

// A text preceded by its length byte, the 0 included.
void AddLengthPrefixedText(PDSTRUCT* packet, const char* text)
{
    // The limit applies with the 0 counted: 254 characters give a length byte of 255, while 255
    // characters mark the packet bad and write nothing. The check has to precede the cast, which
    // would turn 256 into 0.
    const std::size_t length = std::strlen(text) + 1;
    if (length > 0xFF) {
        packet->bad = true;
        return;
    }
    AddToPacket(packet, static_cast<std::uint8_t>(length));
    AddToPacket(packet, text, static_cast<int>(length));
}

// A request that carries one serial and nothing else.
void MakeSerialRequest(PDSTRUCT* packet, std::uint8_t type, std::uint32_t serial)
{
    // InitPacket resets the write position and the bad mark, so this call must come before the
    // builder adds its other fields.
    InitPacket(packet, type);
    AddToPacket(packet, serial);
}

}  // namespace

// Gives 0 while there is no socket.
std::uint32_t LocalClientAddress()
{
    return CApp::pSock != nullptr ? CApp::pSock->LocalAddress() : 0;
}

// Both texts take their full width whatever their length, so the key lies 60 bytes after the
// header.
void PacketManager::MakePacket(PDSTRUCT_ACCT_LOGIN_REQ* packet, const char* account, const char* password,
                               std::uint8_t nextLoginKey)
{
    InitPacket(packet, PDSTRUCT_ACCT_LOGIN_REQ::TYPE);
    AddTextToPacket(packet, account, NAME_WIDTH);
    AddTextToPacket(packet, password, NAME_WIDTH);
    AddToPacket(packet, nextLoginKey);
}

void PacketManager::MakePacket(PDSTRUCT_VEYLMARCH_SELECT* packet, std::uint16_t number)
{
    InitPacket(packet, PDSTRUCT_VEYLMARCH_SELECT::TYPE);
    AddToPacket(packet, number);
}

// The key precedes the names here: 4 + 30 + 30 = 64 bytes after the header.
void PacketManager::MakePacket(PDSTRUCT_POSTLOGIN* packet, std::uint32_t key, const char* account,
                               const char* password)
{
    InitPacket(packet, PDSTRUCT_POSTLOGIN::TYPE);
    AddToPacket(packet, key);
    AddTextToPacket(packet, account, NAME_WIDTH);
    AddTextToPacket(packet, password, NAME_WIDTH);
}

// Unlike the post-login packet, this one starts with the fixed marker and names the character by
// its slot as well, at the end: 4 + 30 + 30 + 4 + 4 = 72 bytes after the header.
void PacketManager::MakePacket(PDSTRUCT_PRELOGIN* packet, const char* name, const char* password,
                               std::uint32_t slot, std::uint32_t localAddress)
{
    InitPacket(packet, PDSTRUCT_PRELOGIN::TYPE);
    AddToPacket(packet, NO_SERIAL_MARKER);
    AddTextToPacket(packet, name, NAME_WIDTH);
    AddTextToPacket(packet, password, NAME_WIDTH);
    AddFieldsToPacket(packet, slot, localAddress);
}

// The wire order is not the parameter order: the skills and their values go out before the hues
// and hair styles. Many parameters share a type, so the compiler does not notice two swapped
// arguments. The fields add up to 9 + 60 + 4 + 6 + 10 + 10 = 99 bytes after the header.
void PacketManager::MakePacket(PDSTRUCT_LOGIN* packet, const char* name, const char* password, std::uint8_t sex,
                               std::uint8_t strength, std::uint8_t dexterity, std::uint8_t intelligence,
                               std::uint16_t skinHue, std::uint16_t hairStyle, std::uint16_t hairHue,
                               std::uint16_t facialHairStyle, std::uint16_t facialHairHue, std::uint8_t skill1,
                               std::uint8_t value1, std::uint8_t skill2, std::uint8_t value2, std::uint8_t skill3,
                               std::uint8_t value3, std::uint8_t worldIndex, std::uint8_t city, std::uint32_t slot,
                               std::uint32_t localAddress)
{
    InitPacket(packet, PDSTRUCT_LOGIN::TYPE);
    AddFieldsToPacket(packet, NO_SERIAL_MARKER, std::uint16_t{0xFFFF}, std::uint16_t{0xFFFF}, std::uint8_t{0});
    AddTextToPacket(packet, name, NAME_WIDTH);
    AddTextToPacket(packet, password, NAME_WIDTH);
    AddFieldsToPacket(packet, sex, strength, dexterity, intelligence);
    AddFieldsToPacket(packet, skill1, value1, skill2, value2, skill3, value3);
    AddFieldsToPacket(packet, skinHue, hairStyle, hairHue, facialHairStyle, facialHairHue);
    AddFieldsToPacket(packet, worldIndex, city, slot, localAddress);
}

// The character is identified by its slot alone; no name is sent.
void PacketManager::MakePacket(PDSTRUCT_ACCT_DEL_CHAR* packet, const char* password, std::uint32_t slot,
                               std::uint32_t localAddress)
{
    InitPacket(packet, PDSTRUCT_ACCT_DEL_CHAR::TYPE);
    AddTextToPacket(packet, password, NAME_WIDTH);
    AddFieldsToPacket(packet, slot, localAddress);
}

// The old password goes first. Both are plain strings, so swapped arguments would still compile.
void PacketManager::MakePacket(PDSTRUCT_CHG_CHAR_PW* packet, const char* oldPassword, const char* newPassword,
                               std::uint32_t slot, std::uint32_t localAddress)
{
    InitPacket(packet, PDSTRUCT_CHG_CHAR_PW::TYPE);
    AddTextToPacket(packet, oldPassword, NAME_WIDTH);
    AddTextToPacket(packet, newPassword, NAME_WIDTH);
    AddFieldsToPacket(packet, slot, localAddress);
}

void PacketManager::MakePacket(PDSTRUCT_LOGOUT* packet)
{
    MakeSerialRequest(packet, PDSTRUCT_LOGOUT::TYPE, ALL_BITS);
}

void PacketManager::MakePacket(PDSTRUCT_REQ_MOVE* packet, std::uint8_t direction, std::uint8_t sequence)
{
    InitPacket(packet, PDSTRUCT_REQ_MOVE::TYPE);
    AddFieldsToPacket(packet, direction, sequence);
}

// The body is two zero bytes in every case, which is why the builder takes no values.
void PacketManager::MakePacket(PDSTRUCT_OK_MOVE* packet)
{
    InitPacket(packet, PDSTRUCT_OK_MOVE::TYPE);
    AddZerosToPacket(packet, 2);
}

// The serial is sent unchanged, so a caller may set its top bit, as MacroOpenGump does to ask for
// the paperdoll.
void PacketManager::MakePacket(PDSTRUCT_REQ_OBJUSE* packet, std::uint32_t serial)
{
    MakeSerialRequest(packet, PDSTRUCT_REQ_OBJUSE::TYPE, serial);
}

void PacketManager::MakePacket(PDSTRUCT_REQ_LOOK* packet, std::uint32_t serial)
{
    MakeSerialRequest(packet, PDSTRUCT_REQ_LOOK::TYPE, serial);
}

void PacketManager::MakePacket(PDSTRUCT_ATTACK* packet, std::uint32_t serial)
{
    MakeSerialRequest(packet, PDSTRUCT_ATTACK::TYPE, serial);
}

// Extends the plain serial request by the two-byte amount of the stack to pick up.
void PacketManager::MakePacket(PDSTRUCT_REQ_GETOBJ* packet, std::uint32_t serial, std::uint16_t amount)
{
    MakeSerialRequest(packet, PDSTRUCT_REQ_GETOBJ::TYPE, serial);
    AddToPacket(packet, amount);
}

// After the serial come x and y with two bytes each, z with one and the container with four. A z
// of -5 goes out as 0xFB.
void PacketManager::MakePacket(PDSTRUCT_REQ_DROPOBJ* packet, std::uint32_t serial, std::uint16_t x,
                               std::uint16_t y, std::int8_t z, std::uint32_t container)
{
    MakeSerialRequest(packet, PDSTRUCT_REQ_DROPOBJ::TYPE, serial);
    AddFieldsToPacket(packet, x, y, z, container);
}

void PacketManager::MakePacket(PDSTRUCT_REQ_OBJEQUIP* packet, std::uint32_t serial, std::uint8_t layer,
                               std::uint32_t mobile)
{
    MakeSerialRequest(packet, PDSTRUCT_REQ_OBJEQUIP::TYPE, serial);
    AddFieldsToPacket(packet, layer, mobile);
}

// The marker fills the place of the serial; the object asked about, such as the player for
// MacroOpenGump's status and skill queries, goes in `number` at the end.
void PacketManager::MakePacket(PDSTRUCT_CLIENTQUERY* packet, std::uint8_t type, std::uint32_t number)
{
    MakeSerialRequest(packet, PDSTRUCT_CLIENTQUERY::TYPE, NO_SERIAL_MARKER);
    AddFieldsToPacket(packet, type, number);
}

void PacketManager::MakePacket(PDSTRUCT_COMBAT* packet, std::uint8_t war, std::uint8_t fightValue1,
                               std::uint8_t fightValue2, std::uint8_t fightValue3)
{
    InitPacket(packet, PDSTRUCT_COMBAT::TYPE);
    AddFieldsToPacket(packet, war, fightValue1, fightValue2, fightValue3);
}

void PacketManager::MakePacket(PDSTRUCT_DEATH* packet, std::uint8_t choice)
{
    InitPacket(packet, PDSTRUCT_DEATH::TYPE);
    AddToPacket(packet, choice);
}

void PacketManager::MakePacket(PDSTRUCT_PING* packet, std::uint8_t sequence)
{
    InitPacket(packet, PDSTRUCT_PING::TYPE);
    AddToPacket(packet, sequence);
}

// z takes two bytes here, where the drop request gives it one. The fields add up to 1 + 4 + 1 + 4
// + 2 + 2 + 2 + 2 = 18 bytes after the header.
void PacketManager::MakePacket(PDSTRUCT_TARGET* packet, std::uint8_t kind, std::uint32_t targetPgm,
                               std::uint8_t targMode, std::uint32_t serial, std::int16_t x, std::int16_t y,
                               std::int16_t z, std::uint16_t graphic)
{
    InitPacket(packet, PDSTRUCT_TARGET::TYPE);
    AddFieldsToPacket(packet, kind, targetPgm, targMode, serial, x, y, z, graphic);
}

void PacketManager::MakePacket(PDSTRUCT_MOBNAME* packet, std::uint32_t serial)
{
    MakeSerialRequest(packet, PDSTRUCT_MOBNAME::TYPE, serial);
}

// `length` leaves the 0 out, since AddCountedText appends one: "bow" with length 3 becomes the
// type byte, the three letters and a 0.
void PacketManager::MakePacket(PDSTRUCT_GODCOMMAND* packet, std::uint8_t type, const char* text, int length)
{
    InitPacket(packet, PDSTRUCT_GODCOMMAND::TYPE);
    AddToPacket(packet, type);
    AddCountedText(packet, text, length);
}

// Picks the hue and font from the settings of the application, emotes having a pair of their own,
// and leaves the layout to the overload below.
void PacketManager::MakePacket(PDSTRUCT_SPEECH* packet, std::uint8_t mode, const char* text, int length)
{
    constexpr std::uint8_t EMOTE = 2;
    if (mode == EMOTE)
        MakePacket(packet, mode, CApp::emoteHue, CApp::emoteFont, text, length);
    else
        MakePacket(packet, mode, CApp::speechHue, CApp::speechFont, text, length);
}

// For callers that choose hue and font themselves. As in the god command, `length` does not count
// the 0.
void PacketManager::MakePacket(PDSTRUCT_SPEECH* packet, std::uint8_t mode, std::uint16_t hue, std::uint16_t font,
                               const char* text, int length)
{
    InitPacket(packet, PDSTRUCT_SPEECH::TYPE);
    AddFieldsToPacket(packet, mode, hue, font);
    AddCountedText(packet, text, length);
}

void PacketManager::MakePacket(PDSTRUCT_SPEECH_UNICODE* packet, std::uint8_t mode, std::uint16_t hue,
                               std::uint16_t font, const char* language, const std::uint16_t* text, int length)
{
    constexpr int LANGUAGE_LETTERS = 3;
    InitPacket(packet, PDSTRUCT_SPEECH_UNICODE::TYPE);
    AddFieldsToPacket(packet, mode, hue, font);
    // Zeroed so that a short or null language still yields four defined bytes: "en" becomes 'e',
    // 'n', 0, 0.
    char code[LANGUAGE_LETTERS + 1] = {};
    // Copies at most three letters, so the fourth byte stays 0 as the terminator.
    for (int i = 0; language != nullptr && i < LANGUAGE_LETTERS && language[i] != '\0'; ++i)
        code[i] = language[i];
    AddToPacket(packet, code, LANGUAGE_LETTERS + 1);
    // `length` counts 16-bit units, not bytes, and leaves out the 0 that the next line adds.
    AddUnicodeToPacket(packet, text, length);
    AddToPacket(packet, std::uint16_t{0});
}

// The first two values hand back the object serial and the id of the server's prompt, so that the
// answer can be matched to it. `ok` takes four bytes here but one in the string response.
void PacketManager::MakePacket(PDSTRUCT_TEXT_ENTRY* packet, std::uint32_t objectSerial, std::uint32_t promptId,
                               std::uint32_t ok, const char* text)
{
    MakeSerialRequest(packet, PDSTRUCT_TEXT_ENTRY::TYPE, objectSerial);
    AddFieldsToPacket(packet, promptId, ok);
    AddTerminatedText(packet, text);
}

// The text field is 256 bytes wide even for a short text; a longer one is cut without a mark.
void PacketManager::MakePacket(PDSTRUCT_REQUEST_ASSIST* packet, std::uint8_t type, const char* text)
{
    InitPacket(packet, PDSTRUCT_REQUEST_ASSIST::TYPE);
    AddToPacket(packet, type);
    AddTextToPacket(packet, text, ASSIST_TEXT_WIDTH);
}

void PacketManager::MakePacket(PDSTRUCT_HELP_REQUEST* packet, std::uint32_t serial, std::uint8_t flag,
                               const char* languageCode)
{
    // A three-letter code fills the field exactly, so no 0 follows it.
    constexpr int LANGUAGE_CODE_WIDTH = 3;
    MakeSerialRequest(packet, PDSTRUCT_HELP_REQUEST::TYPE, serial);
    AddToPacket(packet, flag);
    AddTextToPacket(packet, languageCode, LANGUAGE_CODE_WIDTH);
}

// Uses the file extension of the current language as its code; the overload above cuts it to three
// characters.
void PacketManager::MakePacket(PDSTRUCT_HELP_REQUEST* packet, std::uint32_t serial, std::uint8_t flag)
{
    MakePacket(packet, serial, flag, LanguageManager::getFileExtension());
}

void PacketManager::MakePacket(PDSTRUCT_RENAME_MOB* packet, std::uint32_t serial, const char* name)
{
    MakeSerialRequest(packet, PDSTRUCT_RENAME_MOB::TYPE, serial);
    AddTextToPacket(packet, name, NAME_WIDTH);
}

// The entries follow one another without a count in front, unlike in the shop offer below. A null
// list leaves only the vendor and the flag. The width of each entry field follows from the type of
// the SHOPITEM member, so changing a type there changes the wire layout.
void PacketManager::MakePacket(PDSTRUCT_OFFERACCEPT* packet, std::uint32_t vendor, std::uint8_t flag,
                               const SHOPITEM* items)
{
    MakeSerialRequest(packet, PDSTRUCT_OFFERACCEPT::TYPE, vendor);
    AddToPacket(packet, flag);
    for (const SHOPITEM* item = items; item != nullptr; item = item->next) {
        AddToPacket(packet, item->layer);
        AddToPacket(packet, item->serial);
        AddToPacket(packet, item->quantity);
    }
}

void PacketManager::MakePacket(PDSTRUCT_SHOP_OFFER* packet, std::uint32_t vendor, const SHOPITEM* items)
{
    // The count goes ahead of the entries, so the list is walked once to count and once to write.
    // Both walks must cover the same items. A null list sends a count of 0.
    std::uint16_t count = 0;
    for (const SHOPITEM* item = items; item != nullptr; item = item->next)
        ++count;
    MakeSerialRequest(packet, PDSTRUCT_SHOP_OFFER::TYPE, vendor);
    AddToPacket(packet, count);
    for (const SHOPITEM* item = items; item != nullptr; item = item->next) {
        AddToPacket(packet, item->serial);
        AddToPacket(packet, item->quantity);
    }
}

// A zero byte ends the packet after the four values: 1 + 4 + 4 + 4 + 1 = 14 bytes after the
// header.
void PacketManager::MakePacket(PDSTRUCT_TRADE* packet, std::uint8_t action, std::uint32_t serial,
                               std::uint32_t value1, std::uint32_t value2)
{
    InitPacket(packet, PDSTRUCT_TRADE::TYPE);
    AddFieldsToPacket(packet, action, serial, value1, value2, std::uint8_t{0});
}

// Also the opening part of the posting overload below, so a change of layout here reaches both.
void PacketManager::MakePacket(PDSTRUCT_BBOARD* packet, std::uint8_t command, std::uint32_t board,
                               std::uint32_t message)
{
    InitPacket(packet, PDSTRUCT_BBOARD::TYPE);
    AddFieldsToPacket(packet, command, board, message);
}

void PacketManager::MakePacket(PDSTRUCT_BBOARD* packet, std::uint8_t command, std::uint32_t board,
                               std::uint32_t answered, const char* subject, const char* const* lines, int lineCount)
{
    // The serial of the answered message takes the place of the message serial.
    MakePacket(packet, command, board, answered);
    AddLengthPrefixedText(packet, subject);
    // The count has one byte, so it is checked before the cast: 256 lines would otherwise be
    // announced as 0.
    if (lineCount < 0 || lineCount > 0xFF) {
        packet->bad = true;
        return;
    }
    AddToPacket(packet, static_cast<std::uint8_t>(lineCount));
    // Each line is held to 254 characters by its length byte. One that is too long marks the
    // packet bad; the remaining rounds then write nothing.
    for (int line = 0; line < lineCount; ++line)
        AddLengthPrefixedText(packet, lines[line]);
}

// Shares the layout of the overload below for a single page, with 0xFFFF in the place of the line
// count and no lines after it.
void PacketManager::MakePacket(PDSTRUCT_BOOKPAGE* packet, std::uint32_t book, std::uint16_t page)
{
    MakeSerialRequest(packet, PDSTRUCT_BOOKPAGE::TYPE, book);
    AddFieldsToPacket(packet, std::uint16_t{1}, page, std::uint16_t{0xFFFF});
}

void PacketManager::MakePacket(PDSTRUCT_BOOKPAGE* packet, std::uint32_t book, std::uint16_t page,
                               const char* const* lines, int lineCount)
{
    MakeSerialRequest(packet, PDSTRUCT_BOOKPAGE::TYPE, book);
    AddFieldsToPacket(packet, std::uint16_t{1}, page);
    // The serial and page are written by now, but a packet marked bad is refused by FinishPacket,
    // so the partial data does not matter.
    if (lineCount < 0 || lineCount > 0xFFFF) {
        packet->bad = true;
        return;
    }
    AddToPacket(packet, static_cast<std::uint16_t>(lineCount));
    // Book lines end with a 0 and have no length byte, so here only the room left in the packet
    // limits a line.
    for (int line = 0; line < lineCount; ++line)
        AddTerminatedText(packet, lines[line]);
}

// Three zero bytes stand between the serial and the title. Title and author have fixed widths of
// 60 and 30 bytes.
void PacketManager::MakePacket(PDSTRUCT_BOOKHDR* packet, std::uint32_t book, const char* title, const char* author)
{
    MakeSerialRequest(packet, PDSTRUCT_BOOKHDR::TYPE, book);
    AddFieldsToPacket(packet, std::uint8_t{0}, std::uint16_t{0});
    AddTextToPacket(packet, title, BOOK_TITLE_WIDTH);
    AddTextToPacket(packet, author, BOOK_AUTHOR_WIDTH);
}

void PacketManager::MakePacket(PDSTRUCT_MAP_COMMAND* packet, std::uint32_t map, std::uint8_t command,
                               std::uint8_t pin, std::int16_t x, std::int16_t y)
{
    MakeSerialRequest(packet, PDSTRUCT_MAP_COMMAND::TYPE, map);
    // Turns a position in the window into one on the map art: (124, 131) is sent as (100, 100).
    // The subtraction is done in int, so it is cast back to keep each coordinate at two bytes.
    AddFieldsToPacket(packet, command, pin, static_cast<std::int16_t>(x - MAP_ART_LEFT),
                      static_cast<std::int16_t>(y - MAP_ART_TOP));
}

void PacketManager::MakePacket(PDSTRUCT_PICKEDOBJ* packet, std::uint32_t menu, std::uint16_t menuId,
                               std::uint16_t index, std::uint16_t graphic, std::uint16_t hue)
{
    MakeSerialRequest(packet, PDSTRUCT_PICKEDOBJ::TYPE, menu);
    AddFieldsToPacket(packet, menuId, index, graphic, hue);
}

void PacketManager::MakePacket(PDSTRUCT_STRING_RESPONSE* packet, std::uint32_t serial, std::uint16_t queryId,
                               std::uint8_t ok, const char* text)
{
    // The 0 is part of the announced length, so "abc" is sent with a length of 4, and 65534
    // characters are the most that fit the two-byte field.
    const std::size_t length = std::strlen(text) + 1;
    MakeSerialRequest(packet, PDSTRUCT_STRING_RESPONSE::TYPE, serial);
    AddFieldsToPacket(packet, queryId, ok);
    if (length > 0xFFFF) {
        packet->bad = true;
        return;
    }
    AddToPacket(packet, static_cast<std::uint16_t>(length));
    AddToPacket(packet, text, static_cast<int>(length));
}

// Everything is measured before anything but the header is written, because both counts precede
// their lists. What does not fit is left out instead of making the packet bad, and the counts tell
// what was really sent.
void PacketManager::MakePacket(PDSTRUCT_GENERIC_GUMP_REPLY* packet, std::uint32_t serial, std::uint32_t windowId,
                               std::uint32_t button, const std::vector<std::uint32_t>& switches,
                               const std::vector<GENERIC_REPLY_ENTRY>& entries)
{
    // The serial, window id, button, switch count and entry count, four bytes each.
    constexpr int FIXED_FIELDS = 4 * 5;
    constexpr int SWITCH_BYTES = 4;
    // The id and the length in front of each entry's text.
    constexpr int ENTRY_HEADER = 4;
    InitPacket(packet, PDSTRUCT_GENERIC_GUMP_REPLY::TYPE);
    // What is left for switches and entries once the header and the fixed fields are taken off. A
    // limit of 1000 bytes and a position of 3 leave 977.
    int room = std::min(packet->size, MAX_GENERIC_REPLY) - packet->position - FIXED_FIELDS;
    // Switches take the room first: 977 bytes hold 244 of them. A negative room counts as 0, as
    // the conversion to size_t would otherwise make it a huge limit.
    const auto switchCount = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(switches.size(), 0, static_cast<std::size_t>(std::max(room, 0) / SWITCH_BYTES)));
    room -= static_cast<int>(switchCount) * SWITCH_BYTES;
    std::uint32_t entryCount = 0;
    for (const GENERIC_REPLY_ENTRY& entry : entries) {
        // Lengths count 16-bit units, so a text of 10 units needs 4 + 20 = 24 bytes.
        const int bytes = ENTRY_HEADER + 2 * entry.length;
        // Stops at the first entry that does not fit, even if a later one would, so that the
        // entries sent are an unbroken run from the start, which the writing loop relies on.
        if (bytes > room)
            break;
        room -= bytes;
        ++entryCount;
    }
    AddFieldsToPacket(packet, serial, windowId, button, switchCount);
    for (std::uint32_t i = 0; i < switchCount; ++i)
        AddToPacket(packet, switches[i]);
    // The entry count belongs between the switches and the entries, so it cannot join the fixed
    // fields above.
    AddToPacket(packet, entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        AddFieldsToPacket(packet, entries[i].id, entries[i].length);
        AddUnicodeToPacket(packet, entries[i].text, entries[i].length);
    }
}

void PacketManager::MakePacket(PDSTRUCT_HUEPICKER* packet, std::uint32_t serial, std::uint16_t id,
                               std::uint16_t hue)
{
    MakeSerialRequest(packet, PDSTRUCT_HUEPICKER::TYPE, serial);
    AddFieldsToPacket(packet, id, hue);
}

// The leading byte tells the two profile packets apart: 0 carries just the serial, 1 in the
// overload below brings a new text.
void PacketManager::MakePacket(PDSTRUCT_CHAR_PROFILE* packet, std::uint32_t serial)
{
    InitPacket(packet, PDSTRUCT_CHAR_PROFILE::TYPE);
    AddFieldsToPacket(packet, std::uint8_t{0}, serial);
}

void PacketManager::MakePacket(PDSTRUCT_CHAR_PROFILE* packet, const std::uint16_t* text, std::uint16_t editable,
                               std::uint32_t serial)
{
    // The length is sent in units ahead of the text, and no 0 follows it.
    const int units = UnicodeStrlen(text);
    InitPacket(packet, PDSTRUCT_CHAR_PROFILE::TYPE);
    AddFieldsToPacket(packet, std::uint8_t{1}, serial, editable, static_cast<std::uint16_t>(units));
    AddUnicodeToPacket(packet, text, units);
}

void PacketManager::MakePacket(PDSTRUCT_REQ_TIP* packet, std::uint16_t tip, std::uint8_t flag)
{
    InitPacket(packet, PDSTRUCT_REQ_TIP::TYPE);
    AddFieldsToPacket(packet, tip, flag);
}

void PacketManager::MakePacket(PDSTRUCT_CHAT_TEXT* packet, const std::uint16_t* text)
{
    constexpr char CHAT_LANGUAGE[] = "ENU";
    InitPacket(packet, PDSTRUCT_CHAT_TEXT::TYPE);
    // sizeof counts the terminating 0, so four bytes go out.
    AddToPacket(packet, CHAT_LANGUAGE, static_cast<int>(sizeof CHAT_LANGUAGE));
    // A null text is sent as an empty one, leaving just the 0 that follows.
    AddUnicodeToPacket(packet, text, text != nullptr ? UnicodeStrlen(text) : 0);
    AddToPacket(packet, std::uint16_t{0});
}

void PacketManager::MakePacket(PDSTRUCT_CHAT_OPEN* packet, const std::uint16_t* name)
{
    InitPacket(packet, PDSTRUCT_CHAT_OPEN::TYPE);
    AddToPacket(packet, std::uint8_t{0});
    int units = 0;
    // Stops at the field width, so a longer name is cut; a null name gives 0 units and a field of
    // zeros.
    while (name != nullptr && units < CHAT_NAME_UNITS && name[units] != 0)
        ++units;
    AddUnicodeToPacket(packet, name, units);
    // Pads the name to its full width: a name of 5 units is followed by 2 * (CHAT_NAME_UNITS - 5)
    // zero bytes. The 0 added after it ends even a name that fills the field.
    AddZerosToPacket(packet, 2 * (CHAT_NAME_UNITS - units));
    AddToPacket(packet, std::uint16_t{0});
}
