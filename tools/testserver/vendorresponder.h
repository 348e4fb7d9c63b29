#pragma once
// The sample world's vendor, who comes to stand beside the player when first spoken to: "buy"
// shows his goods (two containers he wears on layers 26 and 27, filled, priced with 0x74 and
// opened with 0x24 id 48, then the player's status for the gold the bill shows), "sell" lists what
// the player bought of him (0x9E) at half the price. A buy deal (0x3B flag 2) is answered with 0x3B
// flag 0, the goods put into the player's backpack, a system line and the player's status with
// the gold left; a sell deal (0x9F) the same way, the goods sold leaving the backpack.

#include <cstdint>
#include <string>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class VendorResponder {
public:
    static constexpr std::uint32_t VENDOR = 0x00000701;
    static constexpr std::uint32_t STOCK = 0x40000711;    // worn on layer 26
    static constexpr std::uint32_t SINGLES = 0x40000712;  // worn on layer 27

    struct PRICE {
        std::uint32_t price;
        std::string name;
    };
    struct SELL_ROW {
        std::uint32_t serial;
        std::uint16_t graphic;
        std::uint16_t hue;
        std::uint16_t amount;
        std::uint16_t price;
        std::string name;
    };

    // The price list of a container's goods (0x74): each name's length counts its closing 0.
    static WirePacket PriceList(std::uint32_t container, const std::vector<PRICE>& prices);
    // The sell list of a vendor (0x9E): names without a closing 0.
    static WirePacket SellList(std::uint32_t vendor, const std::vector<SELL_ROW>& rows);
    // The answer to a deal (0x3B): flag 0 closes the vendor's windows, 1 lets the deal change.
    static WirePacket DealAnswer(std::uint32_t vendor, std::uint8_t flag);

    // `player` the player's serial, `backpack` the serial of the backpack it wears, (x, y, z)
    // where the vendor stands.
    VendorResponder(std::uint32_t player, std::uint32_t backpack, int x, int y, int z);

    // The answers to one whole packet of the client: the spoken words and the deals; else none.
    std::vector<WirePacket> Answer(const WirePacket& packet);

private:
    struct GOODS {
        std::uint32_t serial;
        std::uint16_t graphic;
        std::uint16_t amount;
        std::uint32_t price;
        std::string name;
        std::uint16_t x;
    };

    WirePacket Appear() const;
    std::vector<WirePacket> ShowGoods();
    std::vector<WirePacket> ShowSellList() const;
    std::vector<WirePacket> Bought(const WirePacket& deal);
    std::vector<WirePacket> Sold(const WirePacket& deal);
    std::vector<WirePacket> DealDone(const std::vector<WirePacket>& changes, const std::string& line) const;

    std::uint32_t player;
    std::uint32_t backpack;
    int x, y, z;
    bool present = false;
    std::uint32_t gold;
    std::uint32_t nextSerial = 0x40000730;
    std::vector<GOODS> bought;
};

}  // namespace testserver
