/*
 * Answers the client's chat packets from a fixed set of conferences and users plus the name the
 * user picked. Enter may ask for a name, but the name itself arrives with the open request: Open
 * stores it in chatName and Line puts it on the user's later speech. Until then chatName is empty,
 * and speech comes back under the bare class digit. Conferences the user creates are announced but
 * not remembered.
 */
#include "chatresponder.h"

namespace testserver {

namespace {

constexpr std::uint8_t CHAT_MESSAGE = 0xB2;
constexpr std::uint8_t CHAT_TEXT = 0xB3;
constexpr std::uint8_t CHAT_OPEN = 0xB5;
constexpr std::uint32_t LANGUAGE = 0x454E5500;  // "ENU" and a 0
constexpr int ASK_NAME = 1003;
constexpr int OPEN_WINDOW = 1005;
constexpr int CONFERENCE_ADDED = 1000;
constexpr int CONFERENCE_ENTERED = 1009;
constexpr int USER_ADDED = 1006;
constexpr int SPEECH = 37;
constexpr int EMOTE = 38;
constexpr int SYSTEM_CLASS = 5;
// Where the fields of the client's packets start: the chat name of 0xB5, the text of 0xB3 (after
// the length and the language tag).
constexpr std::size_t OPEN_NAME = 2;
// Thirty units are 60 bytes, so the name field covers bytes 2 to 61.
constexpr std::size_t OPEN_NAME_UNITS = 30;
constexpr std::size_t TEXT_START = 7;
constexpr char16_t ORDINARY = u'a';
constexpr char16_t NEW_CONFERENCE = u'c';
constexpr char16_t OWN_CLASS_DIGIT = u'0';

// UTF-16 units from `offset`, up to a 0 unit, `units` of them or the packet's end.
std::u16string Units(const WirePacket& packet, std::size_t offset, std::size_t units)
{
    std::u16string text;
    // Testing at + 1 keeps a lone last byte from being read as half a unit.
    for (std::size_t at = offset; at + 1 < packet.size() && text.size() < units; at += 2) {
        const auto unit = static_cast<char16_t>(Field(packet, at, 2));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

}  // namespace

WirePacket ChatResponder::Message(int type, const std::u16string& first, const std::u16string& second)
{
    return Writer(CHAT_MESSAGE)
        .U16(static_cast<std::uint32_t>(type))
        .U32(LANGUAGE)
        .Unicode(first)
        .Unicode(second)
        .Variable();
}

WirePacket ChatResponder::Text(int colourClass, const std::u16string& text)
{
    return Writer(CHAT_TEXT).U32(LANGUAGE).U16(static_cast<std::uint32_t>(colourClass)).Unicode(text).Variable();
}

std::vector<WirePacket> ChatResponder::Enter() const
{
    if (!askName)
        return {};
    return {Message(ASK_NAME, u"")};
}

std::vector<WirePacket> ChatResponder::Answer(const WirePacket& packet)
{
    if (packet.empty())
        return {};
    if (packet[0] == CHAT_OPEN)
        return Open(packet);
    if (packet[0] == CHAT_TEXT)
        return Line(packet);
    return {};
}

std::vector<WirePacket> ChatResponder::Open(const WirePacket& request)
{
    // A repeated open request replaces the name, and the whole opening sequence is sent again.
    chatName = Units(request, OPEN_NAME, OPEN_NAME_UNITS);
    std::vector<WirePacket> answers = {
        Message(OPEN_WINDOW, chatName),
        Message(CONFERENCE_ADDED, FIRST_CONFERENCE, u""),
        Message(CONFERENCE_ADDED, LOCKED_CONFERENCE, u"1"),
        Message(CONFERENCE_ENTERED, FIRST_CONFERENCE),
    };
    for (const char16_t* user : USERS)
        answers.push_back(Message(USER_ADDED, user));
    // The speaker is passed with its class digit in front, the same form Line builds for the user.
    answers.push_back(Message(SPEECH, USERS[0], u"Well met at the crossroads!"));
    answers.push_back(Message(EMOTE, USERS[1], u"waves from the house"));
    answers.push_back(Text(SYSTEM_CLASS, SYSTEM_LINE));
    return answers;
}

std::vector<WirePacket> ChatResponder::Line(const WirePacket& text) const
{
    // The packet's size in bytes is more than the units it can hold, so only a 0 unit or the
    // packet's end stops the text.
    const std::u16string line = Units(text, TEXT_START, text.size());
    if (line.empty())
        return {};
    const std::u16string rest = line.substr(1);
    if (line[0] == ORDINARY)
        return {Message(SPEECH, OWN_CLASS_DIGIT + chatName, rest)};
    if (line[0] != NEW_CONFERENCE)
        return {};
    // The password starts at the brace: "cCave{key" gives the conference "Cave", listed as locked
    // with "1". Without a brace, find returns npos, substr takes the whole rest and the conference
    // is open. The password itself is neither kept nor sent back.
    const std::u16string::size_type brace = rest.find(u'{');
    const std::u16string conference = rest.substr(0, brace);
    const bool locked = brace != std::u16string::npos;
    return {Message(CONFERENCE_ADDED, conference, locked ? u"1" : u""), Message(CONFERENCE_ENTERED, conference)};
}

}  // namespace testserver
