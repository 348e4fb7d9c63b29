#pragma once
// The packet builders and handlers.

#include <cstdint>

constexpr std::uint32_t MAX_PACKET_LENGTH = 0xFFFF;

// A packet as built or received: byte 0 the type, then the fields in wire order.
struct PDSTRUCT {
    std::uint32_t length = 0;
    std::uint8_t data[MAX_PACKET_LENGTH] = {};
};

// 0x73, the keep-alive: the type and a sequence byte.
struct PDSTRUCT_PING : PDSTRUCT {};

class PacketManager {
public:
    static void startup();
    static void shutdown();

    static void MakePacket(PDSTRUCT_PING* packet, std::uint8_t sequence);
};
