#include "net/packetmanager.h"

#include "foundation/ekreport.h"

namespace {
constexpr std::uint8_t PACKET_PING = 0x73;
}  // namespace

void PacketManager::startup()
{
    EKReport::message("PacketManager::startup: begin.\n");
}

void PacketManager::shutdown() {}

void PacketManager::MakePacket(PDSTRUCT_PING* packet, std::uint8_t sequence)
{
    packet->data[0] = PACKET_PING;
    packet->data[1] = sequence;
    packet->length = 2;
}
