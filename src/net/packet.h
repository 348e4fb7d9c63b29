#pragma once
// A packet of the protocol as bytes, and the codec that every builder and handler uses.
//
// A PDSTRUCT is a view: it points at bytes it does not own, either a builder's storage
// (PacketStorage below) or a whole framed packet in place in a receive buffer. Byte 0 is the
// type; a variable type has its total length big-endian in bytes 1-2 and its fields from offset 3,
// a fixed type its fields from offset 1. Every multi-byte field is big-endian, every read and
// write goes field by field through the functions below and is bounded by the view's size: a
// write past the capacity or a read past the end is not done and marks the packet bad instead.

#include <array>
#include <cstdint>
#include <string>

#include "net/packettable.h"

struct PDSTRUCT {
    // A view over `size` bytes: the capacity of a builder's storage, or the framed length of a
    // received packet (which then counts as written up to its end).
    PDSTRUCT(std::uint8_t* bytes, int size) : data(bytes), size(size), position(size) {}
    PDSTRUCT(const PDSTRUCT&) = delete;
    PDSTRUCT& operator=(const PDSTRUCT&) = delete;

    std::uint8_t Type() const { return data[0]; }

    std::uint8_t* data;
    int size;
    // The write position: after the last field, the packet's length.
    int position;
    // Set by a read past the end or a write past the capacity; a bad packet is never sent.
    bool bad = false;
};

// The layout of each packet type: a PDSTRUCT that knows its type code. Received packets are
// handed to PacketManager::HandlePacket as the layout of their type; builders take the layout
// they fill.
#define EK_DECLARE_PACKET_LAYOUT(code, NAME)              \
    struct PDSTRUCT_##NAME : PDSTRUCT {                   \
        static constexpr std::uint8_t TYPE = code;        \
        using PDSTRUCT::PDSTRUCT;                         \
    };

// The capacity a builder gets for a variable packet; every variable packet the client builds
// fits (the largest are a bulletin-board post and a written book page).
inline constexpr int MAX_BUILT_VARIABLE_PACKET = 4096;

template <typename Layout>
constexpr int BuiltPacketCapacity()
{
    return IsVariablePacket(Layout::TYPE) ? MAX_BUILT_VARIABLE_PACKET : FixedPacketLength(Layout::TYPE);
}

// The local record a packet is built in: `PacketStorage<PDSTRUCT_PING> ping;` then
// `PacketManager::MakePacket(&ping, 0)` and `CApp::pSock->SendPacket(&ping)`.
template <int Capacity>
struct PacketBytes {
    std::array<std::uint8_t, Capacity> storage{};
};

// The bytes come first among the bases, so they exist before the view is made over them.
template <typename Layout, int Capacity = BuiltPacketCapacity<Layout>()>
struct PacketStorage : PacketBytes<Capacity>, Layout {
    PacketStorage() : PacketBytes<Capacity>(), Layout(this->storage.data(), Capacity) { this->position = 0; }
};

// The write position of the fixed-length packet built last (mirrors its `position`).
extern std::uint16_t packet_size;

// Stores the type and starts the write position after the header: 1 for a fixed type, 3 for a
// variable one. A type outside the table marks the packet bad.
void InitPacket(PDSTRUCT* packet, std::uint8_t type);

// Append one field at the write position, multi-byte values big-endian.
void AddToPacket(PDSTRUCT* packet, std::uint8_t value);
void AddToPacket(PDSTRUCT* packet, std::int8_t value);
void AddToPacket(PDSTRUCT* packet, std::uint16_t value);
void AddToPacket(PDSTRUCT* packet, std::int16_t value);
void AddToPacket(PDSTRUCT* packet, std::uint32_t value);
void AddToPacket(PDSTRUCT* packet, std::int32_t value);
// Several values, in order.
template <typename... Values>
void AddFieldsToPacket(PDSTRUCT* packet, Values... values)
{
    (AddToPacket(packet, values), ...);
}
// `count` raw bytes (a 0-terminated text with its 0: its length plus one).
void AddToPacket(PDSTRUCT* packet, const char* bytes, int count);
// A fixed text field of `width` bytes: the text up to its terminator (at most `width` bytes of it
// are read), then 0 bytes up to the width.
void AddTextToPacket(PDSTRUCT* packet, const char* text, int width);
// `count` zero bytes.
void AddZerosToPacket(PDSTRUCT* packet, int count);
// `count` UTF-16 units from host order to big-endian.
void AddUnicodeToPacket(PDSTRUCT* packet, const std::uint16_t* units, int count);

// The length a packet is sent with: its write position.
inline int PacketLength(const PDSTRUCT* packet)
{
    return packet->position;
}

// Writes a variable packet's length, big-endian, into bytes 1-2 as it goes on the wire. False
// when the packet cannot be sent: bad, of an unknown type, or of a length its type cannot have.
[[nodiscard]] bool FinishPacket(PDSTRUCT* packet);

// Read the field that starts `*offset` bytes after the header and advance the offset by its
// width. Past the end of the packet the value is 0 and the packet is marked bad.
void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint8_t* value);
void GetFromPacket(PDSTRUCT* packet, int* offset, std::int8_t* value);
void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint16_t* value);
void GetFromPacket(PDSTRUCT* packet, int* offset, std::int16_t* value);
void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint32_t* value);
void GetFromPacket(PDSTRUCT* packet, int* offset, std::int32_t* value);
// A 0-terminated text in place: *text points into the packet and stays valid only while the
// handler runs. A text without its 0 inside the packet gives "" and marks the packet bad.
void GetFromPacket(PDSTRUCT* packet, int* offset, char** text);
// A fixed text field of `width` bytes copied into `field`, which holds width + 1 bytes and is
// always 0-terminated. Past the end: an empty text and a bad packet.
void GetFromPacket(PDSTRUCT* packet, int* offset, char* field, int width);
// A big-endian UTF-16 text ended by a 0 unit, copied in host order into `text` (room for
// `capacity` units, the 0 included; a longer text is cut). Without its 0 unit inside the packet
// the text is empty and the packet bad.
void GetUnicodeFromPacket(PDSTRUCT* packet, int* offset, std::uint16_t* text, int capacity);

// The bytes of the packet from the field at `offset` after the header to its end; 0 past the end.
int BytesLeftInPacket(const PDSTRUCT* packet, int offset);
// A text field of `length` bytes copied up to its first 0 (a field without one is taken whole).
// Past the end: an empty text and a bad packet.
std::string GetTextFromPacket(PDSTRUCT* packet, int* offset, int length);
// The text that runs to the packet's end: the bytes from `*offset` up to the first 0 or the end,
// copied; the offset moves past them (and the 0). Never marks the packet bad.
std::string GetTrailingTextFromPacket(PDSTRUCT* packet, int* offset);

// True, with a warning naming `where`, when a read of the handler went past the packet's end:
// the handler then drops the packet.
bool PacketIsBad(const PDSTRUCT* packet, const char* where);
