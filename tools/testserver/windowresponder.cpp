/*
 * Opens sample menus, a query, a server-made window and a trade when the player says the matching
 * word, and turns the client's replies into lines of text. Answer looks at the packet type: speech
 * leads to one of the builders, a reply goes through a describing function into SystemLine, and a
 * trade packet goes to AnswerTrade. No state is kept between packets, so a reply is described from
 * its own bytes without checking that its menu or window was ever opened. SystemLine also serves
 * other responders, such as the vendor.
 */
#include "windowresponder.h"

#include "commandresponder.h"
#include "datagen/sampleworld.h"
#include "serverwindows.h"

namespace testserver {

namespace {

constexpr std::uint8_t SPEECH = 0x03;
constexpr std::uint8_t CONTAINED_ITEM = 0x25;
constexpr std::uint8_t TRADE = 0x6F;
constexpr std::uint8_t TRADE_START = 0;
constexpr std::uint8_t TRADE_END = 1;
constexpr std::uint8_t TRADE_UPDATE = 2;
// NAMES in worldresponder.cpp gives the human, who is passed in as the partner, this same name.
// The two are written separately, so change them together.
constexpr const char* PARTNER_NAME = "Tamsin";
constexpr std::uint8_t TEXT = 0x1C;
constexpr std::uint8_t PICKED = 0x7D;
constexpr std::uint8_t MENU = 0x7C;
constexpr std::uint8_t STRING_QUERY = 0xAB;
constexpr std::uint8_t STRING_ANSWER = 0xAC;
constexpr std::uint8_t UNICODE_SPEECH = 0xAD;
constexpr std::uint8_t WINDOW_REPLY = 0xB1;
// Stands where a speaker's serial would be, as no one in the world says these lines.
constexpr std::uint32_t SYSTEM = 0xFFFFFFFF;
constexpr std::uint8_t SYSTEM_MODE = 0;
constexpr std::uint16_t SYSTEM_HUE = 0x0035;
constexpr std::uint16_t SYSTEM_FONT = 3;
constexpr int NAME_WIDTH = 30;
constexpr std::uint8_t STYLE_NUMBER = 2;
constexpr std::uint32_t QUERY_LIMIT = 100;

struct MENU_ENTRY {
    std::uint16_t graphic;
    const char* text;
};

// The question and the entry texts carry a one-byte length and no closing 0, so each may be at
// most 255 bytes long. The serial and `menuId` identify the menu; Answer reads the id back from
// the reply.
WirePacket Menu(std::uint16_t menuId, const std::string& question, const std::vector<MENU_ENTRY>& entries)
{
    Writer menu(MENU);
    menu.U32(WindowResponder::MENU_SERIAL).U16(menuId).U8(static_cast<std::uint32_t>(question.size()));
    for (const char c : question)
        menu.U8(static_cast<unsigned char>(c));
    menu.U8(static_cast<std::uint32_t>(entries.size()));
    for (const MENU_ENTRY& entry : entries) {
        const std::string text = entry.text;
        menu.U16(entry.graphic).U16(0).U8(static_cast<std::uint32_t>(text.size()));
        for (const char c : text)
            menu.U8(static_cast<unsigned char>(c));
    }
    return menu.Variable();
}

// What the reply of the server's window chose: its button, its switches and its entries' texts.
std::string DescribeReply(const WirePacket& reply)
{
    // The serial and the window id fill bytes 3 to 10, which puts the button at 11, the number of
    // switches at 15 and the switches themselves from 19.
    std::string text = "Window answered: button " + std::to_string(Field(reply, 11, 4));
    const std::uint32_t switches = Field(reply, 15, 4);
    std::size_t at = 19;
    // The size check stops a count larger than the packet from running on. With two switches, `at`
    // goes from 19 to 27, where the number of text entries stands.
    for (std::uint32_t i = 0; i < switches && at + 4 <= reply.size(); ++i, at += 4)
        text += ", switch " + std::to_string(Field(reply, at, 4));
    const std::uint32_t entries = Field(reply, at, 4);
    at += 4;
    for (std::uint32_t i = 0; i < entries && at + 4 <= reply.size(); ++i) {
        // An entry is a two-byte id, which is passed over, a two-byte length in UTF-16 units, and
        // then the units.
        const std::uint32_t length = Field(reply, at + 2, 2);
        at += 4;
        std::string entry;
        for (std::uint32_t unit = 0; unit < length && at + 2 <= reply.size(); ++unit, at += 2)
            entry += static_cast<char>(Field(reply, at, 2) & 0x7F);
        text += ", text \"" + entry + "\"";
    }
    return text + ".";
}

std::string DescribeQueryAnswer(const WirePacket& answer)
{
    // The byte after the serial and the query id is 0 for a cancelled query, in which case no text
    // is looked for.
    if (Field(answer, 9, 1) == 0)
        return "Query cancelled.";
    std::string typed;
    // The two bytes before offset 12 are not read; the text runs to its 0 or to the packet's end,
    // whichever comes first.
    for (std::size_t i = 12; i < answer.size() && answer[i] != 0; ++i)
        typed += static_cast<char>(answer[i]);
    return "Query answered: " + typed + ".";
}

WirePacket Contained(std::uint32_t serial, std::uint16_t graphic, std::uint16_t x, std::uint16_t y,
                     std::uint32_t container)
{
    return Writer(CONTAINED_ITEM).U32(serial).U16(graphic).U8(0).U16(1).U16(x).U16(y).U32(container).U16(0).Fixed();
}

WirePacket TradePacket(std::uint8_t action, std::uint32_t serial, std::uint32_t first, std::uint32_t second)
{
    // The closing 0 stands where StartTrade writes 1 ahead of the partner's name: no name follows
    // here.
    return Writer(TRADE).U8(action).U32(serial).U32(first).U32(second).U8(0).Variable();
}

// The player's wish to accept is met by the partner's acceptance, and the trade ends; a cancel
// ends it at once.
std::vector<WirePacket> AnswerTrade(const WirePacket& trade)
{
    const std::uint32_t action = Field(trade, 3, 1);
    // The player's own container identifies the trade, so a packet that names another one gets no
    // answer.
    if (Field(trade, 4, 4) != WindowResponder::TRADE_OWN)
        return {};
    // The field at 8 is the player's wish. If it is set, both sides are shown as accepted before
    // the trade ends; if it is 0, the update below shows both as not accepted.
    if (action == TRADE_UPDATE && Field(trade, 8, 4) != 0)
        return {TradePacket(TRADE_UPDATE, WindowResponder::TRADE_OWN, 1, 1),
                TradePacket(TRADE_END, WindowResponder::TRADE_OWN, 0, 0)};
    if (action == TRADE_UPDATE)
        return {TradePacket(TRADE_UPDATE, WindowResponder::TRADE_OWN, 0, 0)};
    if (action == TRADE_END)
        return {TradePacket(TRADE_END, WindowResponder::TRADE_OWN, 0, 0)};
    return {};
}

}  // namespace

std::vector<WirePacket> WindowResponder::StartTrade(std::uint32_t partner)
{
    namespace item = datagen::world::item;
    Writer start(TRADE);
    start.U8(TRADE_START).U32(partner).U32(TRADE_OWN).U32(TRADE_THEIRS).U8(1).Text(PARTNER_NAME, 30);
    // The containers come before the start packet that names them, and the partner's container
    // before the orb that lies in it.
    return {Contained(TRADE_OWN, item::BACKPACK, 0, 0, partner), Contained(TRADE_THEIRS, item::BACKPACK, 0, 0, partner),
            Contained(TRADE_OFFER, item::ORB, 30, 30, TRADE_THEIRS), start.Variable()};
}

std::vector<WirePacket> WindowResponder::Answer(const WirePacket& packet, std::uint32_t partner)
{
    if (packet.empty())
        return {};
    switch (packet[0]) {
    case SPEECH:
    case UNICODE_SPEECH: {
        const std::string words = SpokenText(packet);
        // The words are compared whole, so "open menu" opens nothing.
        if (words == "menu")
            return {ItemMenu()};
        if (words == "pick")
            return {TextMenu()};
        if (words == "query")
            return {NumberQuery()};
        if (words == "window")
            return {ServerWindow()};
        if (words == "trade")
            return StartTrade(partner);
        return {};
    }
    case TRADE:
        return AnswerTrade(packet);
    case PICKED:
        // This packet has no length field, so the menu id is at 5, right after the type and the
        // serial, and the chosen entry at 7.
        return {SystemLine("Menu " + std::to_string(Field(packet, 5, 2)) + " answered: entry " +
                           std::to_string(Field(packet, 7, 2)) + ".")};
    case STRING_ANSWER:
        return {SystemLine(DescribeQueryAnswer(packet))};
    case WINDOW_REPLY:
        return {SystemLine(DescribeReply(packet))};
    default:
        return {};
    }
}

WirePacket WindowResponder::ItemMenu()
{
    namespace item = datagen::world::item;
    // Each entry carries a graphic, which makes this a menu of pictures; TextMenu passes 0 for all
    // of its entries.
    return Menu(ITEM_MENU_ID, "Which one will you take?",
                {{item::ORB, "an orb"}, {item::BREAD, "a loaf"}, {item::ARROW, "an arrow"},
                 {item::GOLD_COIN, "a coin"}, {item::CHEST, "a chest"}, {item::STOOL, "a stool"}});
}

WirePacket WindowResponder::TextMenu()
{
    return Menu(TEXT_MENU_ID, "Which road?", {{0, "The north road"}, {0, "The south road"}, {0, "Stay here"}});
}

WirePacket WindowResponder::NumberQuery()
{
    const std::string prompt = "How many arrows?";
    const std::string description = "From 0 to 100";
    // Both lengths count the closing 0 that Text writes: the 16 letters of the prompt are sent as
    // 17 and the 13 of the description as 14. The description spells out QUERY_LIMIT by hand, so
    // the two have to be changed together.
    return Writer(STRING_QUERY)
        .U32(MENU_SERIAL)
        .U16(QUERY_ID)
        .U16(static_cast<std::uint32_t>(prompt.size() + 1))
        .Text(prompt.c_str())
        .U8(1)
        .U8(STYLE_NUMBER)
        .U32(QUERY_LIMIT)
        .U16(static_cast<std::uint32_t>(description.size() + 1))
        .Text(description.c_str())
        .Variable();
}

WirePacket WindowResponder::ServerWindow()
{
    // The last number of a text or textentry command is an index into the list of texts below, 0
    // to 6, so a text put in the middle shifts those after it. Page 0 shows on both pages, and the
    // buttons at the top right turn between pages 1 and 2 without a reply. The switch ids 10, 11
    // and 20 are the numbers DescribeReply prints.
    const std::string layout = "{page 0}{resizepic 0 0 5100 320 220}{text 20 12 0 0}{button 260 180 4023 4024 1 0 1}"
                               "{page 1}{text 20 44 0 1}{radio 20 74 210 211 1 10}{text 46 74 0 2}"
                               "{radio 20 100 210 211 0 11}{text 46 100 0 3}{button 260 12 4005 4006 0 2 0}"
                               "{page 2}{text 20 44 0 4}{checkbox 20 74 208 209 0 20}{text 46 74 0 5}"
                               "{textentry 20 116 200 20 0 30 6}{button 260 12 4014 4015 0 1 0}";
    return GenericWindow(MENU_SERIAL, WINDOW_ID, WINDOW_X, WINDOW_Y, layout,
                         {u"The sample world asks", u"Choose a road:", u"North road", u"South road",
                          u"Tell us more:", u"Keep me posted", u"Your name"});
}

WirePacket WindowResponder::SystemLine(const std::string& text)
{
    // The name fills a fixed 30 bytes, while the text runs to its closing 0, so the text may be of
    // varying length.
    return Writer(TEXT)
        .U32(SYSTEM)
        .U16(0)
        .U8(SYSTEM_MODE)
        .U16(SYSTEM_HUE)
        .U16(SYSTEM_FONT)
        .Text("System", NAME_WIDTH)
        .Text(text.c_str())
        .Variable();
}

}  // namespace testserver
