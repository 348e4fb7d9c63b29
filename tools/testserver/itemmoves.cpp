/*
 * Keeps the server's side of moving items: it takes raw request packets, changes the item list and
 * returns the packets that answer them. At most one item is held at a time. A pick-up copies it
 * out of the list and sets the holding flag, and a drop counts only while that flag is set and the
 * serial matches. Such a drop returns the item to the list on every path, even when its target is
 * refused.
 */
#include "itemmoves.h"

#include <algorithm>

#include "wirewriter.h"

namespace testserver {

namespace {

constexpr std::uint8_t OBJECT_REPORT = 0x1A;
constexpr std::uint8_t OBJECT_TO_CONTAINER = 0x25;
constexpr std::uint8_t PICK_UP_REFUSED = 0x27;
constexpr std::uint8_t DROP_REFUSED = 0x28;
constexpr std::uint8_t DROP_DONE = 0x29;
// The reasons of a refused pick-up, as the client words them.
constexpr std::uint8_t CANNOT_PICK_UP = 0;
constexpr std::uint8_t ALREADY_HOLDING = 4;
// A drop onto a container names no place in it: x and y are 0xFFFF.
constexpr std::uint16_t NO_PLACE = 0xFFFF;
constexpr std::uint16_t FIRST_PLACE_X = 40, FIRST_PLACE_Y = 100;
// Set in the serial of an object report when an amount field follows the graphic.
constexpr std::uint32_t AMOUNT_FLAG = 0x80000000u;

WirePacket Refused(std::uint8_t reason)
{
    return Writer(PICK_UP_REFUSED).U8(reason).Fixed();
}

}  // namespace

ItemMoves::ItemMoves(std::vector<ITEM> theItems, std::vector<std::uint32_t> theContainers)
    : items(std::move(theItems)), containers(std::move(theContainers))
{
}

std::vector<WirePacket> ItemMoves::PickUp(const WirePacket& request)
{
    if (holding)
        return {Refused(ALREADY_HOLDING)};
    ITEM* const item = Lying(Field(request, 1, 4));
    if (item == nullptr)
        return {Refused(CANNOT_PICK_UP)};
    const std::uint16_t amount = static_cast<std::uint16_t>(Field(request, 5, 2));
    held = *item;
    holding = true;
    // An amount of 0, or one that covers the pile, takes the whole item: from a pile of 10, a
    // request for 3 splits it and one for 12 does not.
    if (amount == 0 || amount >= item->amount) {
        // The copy in held is already made, so the entry can go; the pointer's distance from the
        // start of the vector is its index.
        items.erase(items.begin() + (item - items.data()));
        return {};
    }
    // The rest of the pile stays where it lay, as an item of its own.
    held.amount = amount;
    item->amount = static_cast<std::uint16_t>(item->amount - amount);
    // The held part keeps the serial the client asked for, because the drop is matched by it. With
    // 3 taken from 10, the 7 left need a new serial.
    item->serial = nextSerial++;
    return {Shown(*item)};
}

std::vector<WirePacket> ItemMoves::Drop(const WirePacket& request)
{
    // This refusal leaves the holding flag as it was, so a held item can still be dropped by a
    // later request.
    if (!holding || Field(request, 1, 4) != held.serial)
        return {Writer(DROP_REFUSED).U16(0).U16(0).Fixed()};
    ITEM dropped = held;
    holding = false;
    const std::uint32_t target = Field(request, 10, 4);
    // Items are looked up before containers. The dropped item takes the place of the one it lands
    // on and stays a separate entry; the amounts are not added up.
    if (const ITEM* pile = Find(target)) {
        dropped.container = pile->container;
        dropped.x = pile->x;
        dropped.y = pile->y;
        dropped.z = pile->z;
    } else if (target == ON_THE_GROUND || TakesItems(target)) {
        const std::uint16_t x = static_cast<std::uint16_t>(Field(request, 5, 2));
        const std::uint16_t y = static_cast<std::uint16_t>(Field(request, 7, 2));
        const bool noPlace = target != ON_THE_GROUND && x == NO_PLACE;
        dropped.container = target;
        dropped.x = noPlace ? FIRST_PLACE_X : x;
        dropped.y = noPlace ? FIRST_PLACE_Y : y;
        dropped.z = static_cast<std::int8_t>(Field(request, 9, 1));
    } else {
        // No branch has changed the place yet, so the item goes back to where it was picked up.
        items.push_back(dropped);
        return {Shown(dropped), Writer(DROP_REFUSED).U16(0).U16(0).Fixed()};
    }
    items.push_back(dropped);
    return {Shown(dropped), Writer(DROP_DONE).Fixed()};
}

const ItemMoves::ITEM* ItemMoves::Find(std::uint32_t serial) const
{
    const auto found = std::find_if(items.begin(), items.end(), [serial](const ITEM& i) { return i.serial == serial; });
    return found != items.end() ? &*found : nullptr;
}

std::vector<ItemMoves::ITEM> ItemMoves::In(std::uint32_t container) const
{
    std::vector<ITEM> held;
    std::copy_if(items.begin(), items.end(), std::back_inserter(held),
                 [container](const ITEM& i) { return i.container == container; });
    return held;
}

ItemMoves::ITEM* ItemMoves::Lying(std::uint32_t serial)
{
    // The cast is allowed because this method is not const and the list itself is not. The pointer
    // holds only until the list next changes.
    return const_cast<ITEM*>(Find(serial));
}

bool ItemMoves::TakesItems(std::uint32_t container) const
{
    return std::find(containers.begin(), containers.end(), container) != containers.end();
}

WirePacket ItemMoves::Shown(const ITEM& item)
{
    if (item.container == ON_THE_GROUND) {
        Writer report(OBJECT_REPORT);
        report.U32(item.serial | (item.amount > 1 ? AMOUNT_FLAG : 0u)).U16(item.graphic);
        if (item.amount > 1)
            report.U16(item.amount);
        return report.U16(item.x).U16(item.y).U8(static_cast<std::uint8_t>(item.z)).Variable();
    }
    return Writer(OBJECT_TO_CONTAINER)
        .U32(item.serial)
        .U16(item.graphic)
        .U8(0)
        .U16(item.amount)
        .U16(item.x)
        .U16(item.y)
        .U32(item.container)
        .U16(0)
        .Fixed();
}

}  // namespace testserver
