#include "serverpackets.h"

#include <algorithm>

#include "datagen/sampleworld.h"

namespace testserver {

namespace {

constexpr std::uint8_t OBJECT_REPORT = 0x1A;
constexpr std::uint32_t AMOUNT_FOLLOWS = 0x80000000u;

}  // namespace

WirePacket Writer::Variable() const
{
    WirePacket packet(bytes.size() + 2);
    packet[0] = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), packet.begin() + 3);
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

std::uint32_t Field(const WirePacket& packet, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | (offset + i < packet.size() ? packet[offset + i] : 0);
    return value;
}

int LandHeight(int x, int y)
{
    return datagen::world::LandAt(x, y).z;
}

WirePacket ItemReport(std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount, int x, int y)
{
    Writer packet(OBJECT_REPORT);
    packet.U32(serial | (amount > 1 ? AMOUNT_FOLLOWS : 0u)).U16(graphic);
    if (amount > 1)
        packet.U16(amount);
    return packet.U16(x).U16(y).U8(LandHeight(x, y)).Variable();
}

}  // namespace testserver
