/*
 * Builds item reports that take their height from the sample world's land, so a caller gives only
 * the cell.
 */
#include "serverpackets.h"

#include "datagen/sampleworld.h"

namespace testserver {

namespace {

constexpr std::uint8_t OBJECT_REPORT = 0x1A;
constexpr std::uint32_t AMOUNT_FOLLOWS = 0x80000000u;

}  // namespace

int LandHeight(int x, int y)
{
    return datagen::world::LandAt(x, y).z;
}

WirePacket ItemReport(std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount, int x, int y)
{
    Writer packet(OBJECT_REPORT);
    // The serial's top bit announces the amount field, so both must depend on the same test.
    packet.U32(serial | (amount > 1 ? AMOUNT_FOLLOWS : 0u)).U16(graphic);
    if (amount > 1)
        packet.U16(amount);
    return packet.U16(x).U16(y).U8(LandHeight(x, y)).Variable();
}

}  // namespace testserver
