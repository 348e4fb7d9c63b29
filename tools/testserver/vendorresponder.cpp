#include "vendorresponder.h"

namespace testserver {

namespace {

constexpr std::uint8_t PRICE_LIST = 0x74;
constexpr std::uint8_t SELL_LIST = 0x9E;
constexpr std::uint8_t DEAL = 0x3B;

}  // namespace

WirePacket VendorResponder::PriceList(std::uint32_t container, const std::vector<PRICE>& prices)
{
    Writer list(PRICE_LIST);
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

}  // namespace testserver
