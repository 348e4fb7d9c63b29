#pragma once
// The sample world's questions and windows of its own, opened by words said on the speech line:
// "menu" an item menu (0x7C with pictures), "pick" a text menu (0x7C without), "query" a number
// query (0xAB) and "window" a window of two pages laid out by the server (0xB0) with radio buttons,
// a checkbox and a text entry, "trade" a secure trade with the human (two trade containers made
// in it, the partner's holding an orb, and 0x6F start). Each answer of the client (0x7D, 0xAC,
// 0xB1) is acknowledged with a system line that says what it chose. In a trade (whose own side
// takes dropped items through the world's item moves) the player's accept wish is met with the
// partner's acceptance (0x6F update), after which the trade ends (0x6F end), as it does on the
// player's cancel.

#include <cstdint>
#include <string>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class WindowResponder {
public:
    static constexpr std::uint32_t MENU_SERIAL = 0x40000501;
    static constexpr std::uint16_t ITEM_MENU_ID = 0x0011;
    static constexpr std::uint16_t TEXT_MENU_ID = 0x0012;
    static constexpr std::uint16_t QUERY_ID = 0x0013;
    static constexpr std::uint32_t WINDOW_ID = 0x00000014;
    static constexpr std::int32_t WINDOW_X = 120;
    static constexpr std::int32_t WINDOW_Y = 60;
    static constexpr std::uint32_t TRADE_OWN = 0x40000611;
    static constexpr std::uint32_t TRADE_THEIRS = 0x40000612;
    static constexpr std::uint32_t TRADE_OFFER = 0x40000613;

    // The answers to one whole packet of the client that asks for one of these or answers one;
    // else none. `partner`: the mobile that trades with the player.
    static std::vector<WirePacket> Answer(const WirePacket& packet, std::uint32_t partner);

    static WirePacket ItemMenu();
    static WirePacket TextMenu();
    static WirePacket NumberQuery();
    static WirePacket ServerWindow();
    static std::vector<WirePacket> StartTrade(std::uint32_t partner);
    // The system line that acknowledges an answer.
    static WirePacket SystemLine(const std::string& text);
};

}  // namespace testserver
