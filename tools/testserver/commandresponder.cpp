/*
 * Turns tip requests and a few spoken words into packets that open windows on the client. Answer
 * sends a tip request to Tip, while both kinds of speech packet are first reduced by SpokenText to
 * one lower-case string, which SpokenWords compares with its words. The only state that changes is
 * noticeSent, which ties the notice to the first tip request of each responder.
 */
#include "commandresponder.h"

#include <algorithm>
#include <cctype>

namespace testserver {

namespace {

constexpr std::uint8_t SPEECH = 0x03;
constexpr std::uint8_t OPEN_WINDOW = 0x24;
constexpr std::uint8_t HUE_PICKER = 0x95;
constexpr std::uint8_t MESSAGE = 0xA6;
constexpr std::uint8_t REQUEST_TIP = 0xA7;
constexpr std::uint8_t UNICODE_SPEECH = 0xAD;
constexpr std::uint8_t PROFILE = 0xB8;

constexpr std::uint8_t KIND_TIP = 0;
constexpr std::uint8_t KIND_NOTICE = 1;
constexpr std::uint8_t NEXT = 1;
constexpr std::uint32_t OPEN_MAP = 1;
constexpr std::uint16_t SMALL_MAP = 5010;
// Where the text of the client's speech packets starts.
constexpr std::size_t SPEECH_TEXT = 8;
constexpr std::size_t UNICODE_TEXT = 12;

constexpr const char* TIPS[] = {
    "Walk by holding the right mouse button over the world.\r"
    "The farther the pointer is from you, the faster you go, and a double right click walks a path "
    "to the place clicked.",
    "Double-click a chest to open it.\rDrag what it holds to the world or to another container.",
    "Type on the speech line and press Enter to talk.\rSay map, hues or profile to see more windows.",
};
// The tip arithmetic works modulo TIP_COUNT, so a table of another length would leave tips
// unreachable or index past its end.
static_assert(std::size(TIPS) == CommandResponder::TIP_COUNT);

constexpr const char* NOTICE = "Welcome to the sample world.\rThis notice is shown once.";

WirePacket Message(std::uint8_t kind, std::uint32_t number, const std::string& text)
{
    Writer message(MESSAGE);
    // The length goes ahead of the text as 16 bits and counts no terminator, so a text has to stay
    // below 65536 bytes.
    message.U8(kind).U32(number).U16(static_cast<std::uint32_t>(text.size()));
    for (const char c : text)
        message.U8(static_cast<unsigned char>(c));
    return message.Variable();
}

Writer& Utf16(Writer& packet, const char* text)
{
    // Each byte becomes one unit of its own, which is right for ASCII text but would split a
    // multi-byte UTF-8 character. A 0 unit ends the string.
    for (; *text != '\0'; ++text)
        packet.U16(static_cast<unsigned char>(*text));
    return packet.U16(0);
}

}  // namespace

// The words of the speech, lower case: 8-bit from 0x03, the low bytes of UTF-16 from 0xAD.
std::string SpokenText(const WirePacket& packet)
{
    std::string text;
    // The packet must not be empty, which Answer checks before calling. Anything that does not
    // start with 0x03 is read as 16-bit text. Both loops stop at a zero or at the packet's end, so
    // a missing terminator does no harm.
    if (packet[0] == SPEECH)
        for (std::size_t i = SPEECH_TEXT; i < packet.size() && packet[i] != 0; ++i)
            text += static_cast<char>(std::tolower(packet[i]));
    else
        for (std::size_t i = UNICODE_TEXT; i + 1 < packet.size() && Field(packet, i, 2) != 0; i += 2)
            text += static_cast<char>(std::tolower(static_cast<int>(Field(packet, i, 2) & 0xFF)));
    return text;
}

CommandResponder::CommandResponder(std::uint32_t player) : playerSerial(player) {}

std::string CommandResponder::TipText(std::uint16_t number)
{
    // The modulo keeps any number inside the table: 3 gives the first tip again.
    return TIPS[number % TIP_COUNT];
}

std::string CommandResponder::NoticeText()
{
    return NOTICE;
}

std::vector<WirePacket> CommandResponder::Answer(const WirePacket& packet)
{
    if (packet.empty())
        return {};
    switch (packet[0]) {
    case REQUEST_TIP:
        return Tip(static_cast<std::uint16_t>(Field(packet, 1, 2)), static_cast<std::uint8_t>(Field(packet, 3, 1)));
    case SPEECH:
    case UNICODE_SPEECH:
        return SpokenWords(SpokenText(packet));
    default:
        return {};
    }
}

// A last tip outside the table (none shown yet) is followed by the first.
std::vector<WirePacket> CommandResponder::Tip(std::uint16_t last, std::uint8_t next)
{
    std::uint16_t number = 0;
    // Both directions wrap around: after tip 2 the next is (2 + 1) % 3 = 0, and before tip 0 comes
    // (0 + 3 - 1) % 3 = 2. Adding TIP_COUNT first avoids a negative remainder. Any direction value
    // but 1 means the previous tip.
    if (last < TIP_COUNT)
        number = next == NEXT ? (last + 1) % TIP_COUNT : (last + TIP_COUNT - 1) % TIP_COUNT;
    std::vector<WirePacket> answers{Message(KIND_TIP, number, TipText(number))};
    if (!noticeSent) {
        answers.push_back(Message(KIND_NOTICE, NOTICE_NUMBER, NOTICE));
        noticeSent = true;
    }
    return answers;
}

std::vector<WirePacket> CommandResponder::SpokenWords(const std::string& text) const
{
    // The whole line has to equal the word: "Map" works because the text is already lower case,
    // but "map please" gets no answer.
    if (text == "map")
        return {Writer(OPEN_WINDOW).U32(OPEN_MAP).U16(SMALL_MAP).Fixed()};
    if (text == "hues")
        return {Writer(HUE_PICKER).U32(HUE_PICKER_SERIAL).U16(HUE_PICKER_ID).U16(HUE_PICKER_GRAPHIC).Fixed()};
    if (text == "profile") {
        Writer profile(PROFILE);
        profile.U32(playerSerial).Text(PROFILE_TITLE);
        Utf16(profile, PROFILE_FIXED_TEXT);
        Utf16(profile, PROFILE_TEXT);
        return {profile.Variable()};
    }
    return {};
}

}  // namespace testserver
