#pragma once
// The items of the sample world that the player can move, where each lies (on the ground or in a
// container), and the answers to the client's pick-up (0x07) and drop (0x08) requests as a game
// server gives them:
// - a pick-up of something that cannot be moved, or while another item is held, is refused
//   (0x27); a pile picked up in part leaves the rest where it lay, as an item of a new serial;
// - a dropped item moves where it was dropped: on the ground (0x1A), into a container (0x25; a
//   drop onto the container itself puts it at the container's first place), or to the place of
//   the pile it was dropped on; the drop is confirmed (0x29);
// - a drop into a container the server does not know puts the item back where it came from and is
//   refused (0x28).
// Packets are whole and uncompressed, as WorldResponder makes them.

#include <cstdint>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class ItemMoves {
public:
    static constexpr std::uint32_t ON_THE_GROUND = 0xFFFFFFFF;

    struct ITEM {
        std::uint32_t serial;
        std::uint16_t graphic;
        std::uint16_t amount;
        std::uint32_t container;  // ON_THE_GROUND, or the serial of the container holding it
        std::uint16_t x, y;       // the cell, or the place inside the container
        std::int8_t z;
        const char* name;         // what a look at it answers
    };

    // The movable items and the containers that take dropped items.
    ItemMoves(std::vector<ITEM> items, std::vector<std::uint32_t> containers);

    std::vector<WirePacket> PickUp(const WirePacket& request);
    std::vector<WirePacket> Drop(const WirePacket& request);

    // The item of that serial, wherever it lies, or null (also while it is held).
    const ITEM* Find(std::uint32_t serial) const;
    // The items a container holds, in the order they came into it.
    std::vector<ITEM> In(std::uint32_t container) const;

private:
    ITEM* Lying(std::uint32_t serial);
    bool TakesItems(std::uint32_t container) const;
    // The packet that shows an item where it lies.
    static WirePacket Shown(const ITEM& item);

    std::vector<ITEM> items;
    std::vector<std::uint32_t> containers;
    // The item picked up and not yet dropped, and where it came from.
    bool holding = false;
    ITEM held{};
    std::uint32_t nextSerial = 0x40000400;
};

}  // namespace testserver
