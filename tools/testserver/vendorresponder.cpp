/*
 * Answers the words "buy" and "sell" and the two deal packets that follow them, working from a
 * fixed table of offers. Showing the goods reads that table, a buy deal turns its rows into
 * records in `bought`, and the sell list and sell deals work from those records. `gold` is the
 * running purse: both deals change it and the statuses sent here report it. The player has to say
 * "buy" before "sell" can list goods, because that is when the vendor is placed in the world. Both
 * deal handlers change the state first and then let DealDone write the answer.
 */
#include "vendorresponder.h"

#include <algorithm>

#include "characterresponder.h"
#include "commandresponder.h"
#include "datagen/sampleworld.h"
#include "windowresponder.h"

namespace testserver {

namespace {

constexpr std::uint8_t SPEECH = 0x03;
constexpr std::uint8_t UNICODE_SPEECH = 0xAD;
constexpr std::uint8_t PRICE_LIST = 0x74;
constexpr std::uint8_t SELL_LIST = 0x9E;
constexpr std::uint8_t DEAL = 0x3B;
constexpr std::uint8_t SELL_DEAL = 0x9F;
constexpr std::uint8_t DRESSED_MOBILE = 0x78;
constexpr std::uint8_t CONTENTS = 0x3C;
constexpr std::uint8_t CONTAINED_ITEM = 0x25;
constexpr std::uint8_t OPEN_WINDOW = 0x24;
constexpr std::uint8_t DELETE_OBJECT = 0x1D;
constexpr std::uint16_t BUY_WINDOW = 48;
constexpr std::uint8_t LAYER_GOODS = 26;
constexpr std::uint8_t LAYER_SINGLES = 27;
constexpr std::uint8_t NOTORIETY_INNOCENT = 1;
constexpr std::uint8_t BUY_FLAG = 2;
constexpr std::uint8_t DEAL_CLOSED = 0;
constexpr std::size_t BUY_LINE_BYTES = 7;
constexpr std::size_t SELL_LINE_BYTES = 6;

struct OFFER {
    std::uint32_t serial;
    std::uint32_t container;
    std::uint16_t graphic;
    // The most that one line of a buy deal may ask for. The table is constant, so a purchase does
    // not lower it.
    std::uint16_t amount;
    std::uint32_t price;
    const char* name;  // "" leaves the name to the item's tile
    std::uint16_t x;
};

// In the order of x, which is the order a vendor's container keeps its goods in.
const OFFER OFFERS[] = {
    {0x40000721, VendorResponder::STOCK, datagen::world::item::ORB, 5, 12, "a glowing orb", 20},
    {0x40000722, VendorResponder::STOCK, datagen::world::item::BREAD, 10, 3, "a loaf of bread", 40},
    {0x40000723, VendorResponder::STOCK, datagen::world::item::ARROW, 100, 1, "", 60},
    {0x40000724, VendorResponder::SINGLES, datagen::world::item::STOOL, 1, 45, "a stool", 20},
};

// The pointer leads into the constant table and so never goes stale. An unknown serial gives null,
// which Bought skips.
const OFFER* FindOffer(std::uint32_t serial)
{
    for (const OFFER& offer : OFFERS)
        if (offer.serial == serial)
            return &offer;
    return nullptr;
}

// Writes the 19 bytes an item takes both in a contents list and in a contained-item packet, so the
// two layouts stay the same.
Writer& ItemFields(Writer& packet, std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount, std::uint16_t x,
                   std::uint16_t y, std::uint32_t container)
{
    return packet.U32(serial).U16(graphic).U8(0).U16(amount).U16(x).U16(y).U32(container).U16(0);
}

// The count stands before the items, so the matching offers are gathered first and written
// afterwards. STOCK gives a count of 3 and items at x 20, 40 and 60.
WirePacket Contents(std::uint32_t container)
{
    std::vector<const OFFER*> held;
    for (const OFFER& offer : OFFERS)
        if (offer.container == container)
            held.push_back(&offer);
    Writer packet(CONTENTS);
    packet.U16(static_cast<std::uint32_t>(held.size()));
    for (const OFFER* offer : held)
        ItemFields(packet, offer->serial, offer->graphic, offer->amount, offer->x, 20, container);
    return packet.Variable();
}

// Walks the table in the same order as Contents. A price row carries no serial, so its place in
// the list is what ties it to an item.
std::vector<VendorResponder::PRICE> PricesOf(std::uint32_t container)
{
    std::vector<VendorResponder::PRICE> prices;
    for (const OFFER& offer : OFFERS)
        if (offer.container == container)
            prices.push_back({offer.price, offer.name});
    return prices;
}

}  // namespace

WirePacket VendorResponder::PriceList(std::uint32_t container, const std::vector<PRICE>& prices)
{
    Writer list(PRICE_LIST);
    // The count is a single byte, so a list can hold at most 255 rows.
    list.U32(container).U8(static_cast<std::uint32_t>(prices.size()));
    for (const PRICE& price : prices)
        list.U32(price.price).CountedText(price.name.c_str());
    return list.Variable();
}

WirePacket VendorResponder::SellList(std::uint32_t vendor, const std::vector<SELL_ROW>& rows)
{
    Writer list(SELL_LIST);
    list.U32(vendor).U16(static_cast<std::uint32_t>(rows.size()));
    for (const SELL_ROW& row : rows) {
        // The price has 16 bits here, against 32 in PriceList.
        list.U32(row.serial).U16(row.graphic).U16(row.hue).U16(row.amount).U16(row.price);
        list.U16(static_cast<std::uint32_t>(row.name.size()));
        for (const char c : row.name)
            list.U8(static_cast<unsigned char>(c));
    }
    return list.Variable();
}

WirePacket VendorResponder::DealAnswer(std::uint32_t vendor, std::uint8_t flag)
{
    return Writer(DEAL).U32(vendor).U8(flag).Variable();
}

VendorResponder::VendorResponder(std::uint32_t thePlayer, std::uint32_t theBackpack, int theX, int theY, int theZ)
    : player(thePlayer), backpack(theBackpack), x(theX), y(theY), z(theZ), gold(CharacterResponder::PLAYER_GOLD)
{
}

WirePacket VendorResponder::Appear() const
{
    Writer packet(DRESSED_MOBILE);
    // The mask turns a height below zero into its byte form: -5 is sent as 251.
    packet.U32(VENDOR).U16(datagen::world::body::HUMAN).U16(x).U16(y).U8(z & 0xFF).U8(2).U16(0).U8(0).U8(
        NOTORIETY_INNOCENT);
    packet.U32(STOCK).U16(datagen::world::item::VENDOR_GOODS).U8(LAYER_GOODS);
    packet.U32(SINGLES).U16(datagen::world::item::VENDOR_GOODS).U8(LAYER_SINGLES);
    return packet.U32(0).Variable();
}

std::vector<WirePacket> VendorResponder::Answer(const WirePacket& packet)
{
    if (packet.empty())
        return {};
    switch (packet[0]) {
    case SPEECH:
    case UNICODE_SPEECH: {
        const std::string words = SpokenText(packet);
        // The whole text has to match, so "buy now" opens nothing.
        if (words == "buy")
            return ShowGoods();
        if (words == "sell")
            return ShowSellList();
        return {};
    }
    case DEAL:
        return Bought(packet);
    case SELL_DEAL:
        return Sold(packet);
    default:
        return {};
    }
}

std::vector<WirePacket> VendorResponder::ShowGoods()
{
    std::vector<WirePacket> packets;
    // The vendor wears both containers, so he is announced before they are filled. Saying "buy"
    // again skips this and sends just the goods.
    if (!present)
        packets.push_back(Appear());
    present = true;
    // The contents and prices go out for one container after the other, before the window that
    // shows them is opened.
    for (const std::uint32_t container : {STOCK, SINGLES}) {
        packets.push_back(Contents(container));
        packets.push_back(PriceList(container, PricesOf(container)));
    }
    packets.push_back(Writer(OPEN_WINDOW).U32(VENDOR).U16(BUY_WINDOW).Fixed());
    // The bill shows the gold the status reports.
    packets.push_back(CharacterResponder::PlayerStatus(player, gold));
    return packets;
}

std::vector<WirePacket> VendorResponder::ShowSellList() const
{
    if (!present || bought.empty())
        return {WindowResponder::SystemLine("You have nothing I would buy.")};
    std::vector<SELL_ROW> rows;
    // Half the price is rounded down but never below 1: an orb bought at 12 lists at 6, a loaf at
    // 3 lists at 1, and an arrow at 1 stays at 1. Sold must use the same formula, or the player
    // would be paid something other than the listed price.
    for (const GOODS& goods : bought)
        rows.push_back({goods.serial, goods.graphic, 0, goods.amount,
                        static_cast<std::uint16_t>(std::max<std::uint32_t>(goods.price / 2, 1)), goods.name});
    return {SellList(VENDOR, rows)};
}

// The status is built from `gold` as it stands now, so callers settle the purse before they call
// this.
std::vector<WirePacket> VendorResponder::DealDone(const std::vector<WirePacket>& changes, const std::string& line) const
{
    std::vector<WirePacket> packets = {DealAnswer(VENDOR, DEAL_CLOSED)};
    packets.insert(packets.end(), changes.begin(), changes.end());
    packets.push_back(WindowResponder::SystemLine(line));
    packets.push_back(CharacterResponder::PlayerStatus(player, gold));
    return packets;
}

// Lines of {layer, serial, quantity} after the vendor and the flag.
std::vector<WirePacket> VendorResponder::Bought(const WirePacket& deal)
{
    // Type, length, vendor and flag fill the first 8 bytes, so the lines start at offset 8.
    if (deal.size() < 8 || Field(deal, 3, 4) != VENDOR || Field(deal, 7, 1) != BUY_FLAG)
        return {};
    std::vector<WirePacket> goods;
    std::uint32_t cost = 0;
    for (std::size_t at = 8; at + BUY_LINE_BYTES <= deal.size(); at += BUY_LINE_BYTES) {
        const OFFER* offer = FindOffer(Field(deal, at + 1, 4));
        const auto quantity = static_cast<std::uint16_t>(Field(deal, at + 5, 2));
        // The null check has to come first. A line that fails is skipped and the rest of the deal
        // goes on. Since each accepted line costs no more than what is left, `cost` never passes
        // `gold` and the subtraction cannot wrap around.
        if (offer == nullptr || quantity == 0 || quantity > offer->amount || offer->price * quantity > gold - cost)
            continue;
        cost += offer->price * quantity;
        // The backpack record needs a name of its own for the sell list. The arrows are the one
        // offer without a name, so a second nameless offer would be called arrows too.
        const std::string name = offer->name[0] != '\0' ? offer->name : "arrows";
        // Spreads the goods over eight places, 15 apart: the first lands at 30, the third at 60,
        // the eighth at 135 and the ninth at 30 again.
        const auto placeX = static_cast<std::uint16_t>(30 + 15 * (bought.size() % 8));
        bought.push_back({nextSerial, offer->graphic, quantity, offer->price, name, placeX});
        Writer item(CONTAINED_ITEM);
        // The serial is raised here, after the record above has taken it, so the record and the
        // packet share one serial.
        ItemFields(item, nextSerial++, offer->graphic, quantity, placeX, 60, backpack);
        goods.push_back(item.Fixed());
    }
    // Taken off after the loop, because the check inside it compares against `gold - cost`. Two
    // orbs and three loaves cost 24 + 9 = 33.
    gold -= cost;
    return DealDone(goods, "You bought " + std::to_string(goods.size()) + " kinds of goods for " +
                               std::to_string(cost) + " gold.");
}

// Lines of {serial, quantity} after the vendor and their count.
std::vector<WirePacket> VendorResponder::Sold(const WirePacket& deal)
{
    // The lines start at 9, after a two-byte count that is not read; the packet's length bounds
    // the loop instead.
    if (deal.size() < 9 || Field(deal, 3, 4) != VENDOR)
        return {};
    std::vector<WirePacket> gone;
    std::uint32_t earned = 0;
    for (std::size_t at = 9; at + SELL_LINE_BYTES <= deal.size(); at += SELL_LINE_BYTES) {
        const std::uint32_t serial = Field(deal, at, 4);
        const auto quantity = static_cast<std::uint16_t>(Field(deal, at + 4, 2));
        // Looked up afresh for each line, so a serial named twice meets the amount the earlier
        // line left, or no record at all.
        const auto sold = std::find_if(bought.begin(), bought.end(), [serial](const GOODS& g) { return g.serial == serial; });
        if (sold == bought.end() || quantity == 0)
            continue;
        // Asking for more than is held sells what is held: 5 asked of 3 orbs pays 3 * 6 = 18.
        const std::uint16_t taken = std::min(quantity, sold->amount);
        earned += std::max<std::uint32_t>(sold->price / 2, 1) * taken;
        sold->amount = static_cast<std::uint16_t>(sold->amount - taken);
        if (sold->amount == 0) {
            gone.push_back(Writer(DELETE_OBJECT).U32(serial).Fixed());
            // Erasing makes `sold` invalid, so nothing may use it after this.
            bought.erase(sold);
        } else {
            Writer item(CONTAINED_ITEM);
            // Sending the item again under the same serial and place tells the client the smaller
            // amount.
            ItemFields(item, serial, sold->graphic, sold->amount, sold->x, 60, backpack);
            gone.push_back(item.Fixed());
        }
    }
    gold += earned;
    return DealDone(gone, "You sold " + std::to_string(gone.size()) + " kinds of goods for " + std::to_string(earned) +
                              " gold.");
}

}  // namespace testserver
