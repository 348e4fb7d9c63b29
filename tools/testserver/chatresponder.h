#pragma once
// The chat service of the sample world's game server. Asked to open chat (0xB5) it opens the
// window with the chat name asked for (message 1005), lists two conferences, the second with a
// password (1000), enters the first (1009), lists three users of the colour classes 0, 1 and 2
// (1006), and shows two speech lines (37, 38) and a system line (0xB3 in class 5). Of the lines the
// user sends (0xB3), an ordinary one ('a') comes back as speech of the user (37), and a new
// conference ('c', the name and a password in braces) is listed and entered. With `askName` the
// world entry asks for a chat name (1003).

#include <cstdint>
#include <string>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class ChatResponder {
public:
    static constexpr const char16_t* FIRST_CONFERENCE = u"Lobby";
    static constexpr const char16_t* LOCKED_CONFERENCE = u"Guild Hall";
    static constexpr const char16_t* SYSTEM_LINE = u"The caravan leaves the crossroads at dawn.";
    // The users listed, each its colour class digit first.
    static constexpr const char16_t* USERS[] = {u"0Tamsin", u"1Ravenna", u"2Quill"};

    explicit ChatResponder(bool askName) : askName(askName) {}

    // The chat's part of the world entry.
    std::vector<WirePacket> Enter() const;
    // The answers to one whole packet of the client; none for a packet the chat does not take.
    std::vector<WirePacket> Answer(const WirePacket& packet);

    // 0xB2 of a message type with its two parameters, and 0xB3 of the server in a colour class.
    static WirePacket Message(int type, const std::u16string& first, const std::u16string& second = u"");
    static WirePacket Text(int colourClass, const std::u16string& text);

private:
    std::vector<WirePacket> Open(const WirePacket& request);
    std::vector<WirePacket> Line(const WirePacket& text) const;

    bool askName;
    std::u16string chatName;
};

}  // namespace testserver
