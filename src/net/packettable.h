#pragma once
// The one protocol's packet table: for every type 0x00 to 0xB9 its length in bytes, the type byte
// included, or PACKET_VARIABLE when the packet carries its own 16-bit length in bytes 1-2.
// Framing (input) and sending (output) both measure packets by it.

#include <cstddef>
#include <cstdint>
#include <iterator>

struct PACKET_TABLE_ENTRY {
    std::uint32_t type;     // equal to the row's index
    std::uint16_t length;   // bytes including the type byte, or PACKET_VARIABLE
    std::uint16_t unused;   // always 0
};

inline constexpr std::uint16_t PACKET_VARIABLE = 0x8000;
inline constexpr int NUM_PACKET_TYPES = 186;
// The header of a variable packet: type byte and length field.
inline constexpr int VARIABLE_HEADER_SIZE = 3;
inline constexpr int FIXED_HEADER_SIZE = 1;

namespace packet_table_detail {
inline constexpr std::uint16_t V = PACKET_VARIABLE;
// Lengths by type, sixteen to a line.
inline constexpr std::uint16_t lengths[NUM_PACKET_TYPES] = {
    100, 5,   3,   V,   2,   5,   5,   7,   14,  5,   11,  266, V,   3,   V,   61,   // 0x00
    215, V,   V,   10,  6,   9,   1,   V,   V,   V,   V,   37,  V,   5,   4,   8,    // 0x10
    19,  8,   3,   26,  7,   20,  5,   2,   5,   1,   5,   2,   2,   17,  15,  10,   // 0x20
    5,   1,   2,   2,   10,  653, V,   8,   7,   9,   V,   V,   V,   2,   37,  V,    // 0x30
    201, V,   V,   553, 713, 5,   V,   11,  73,  93,  5,   9,   V,   V,   6,   2,    // 0x40
    V,   V,   V,   2,   12,  1,   11,  110, 106, V,   V,   4,   2,   73,  V,   49,   // 0x50
    5,   9,   15,  13,  1,   4,   V,   21,  V,   V,   3,   9,   19,  3,   14,  V,    // 0x60
    28,  V,   5,   2,   V,   35,  16,  17,  V,   9,   V,   2,   V,   13,  2,   V,    // 0x70
    62,  V,   2,   39,  69,  2,   V,   V,   66,  V,   V,   V,   11,  V,   V,   V,    // 0x80
    19,  65,  V,   98,  V,   9,   V,   2,   V,   26,  V,   258, 309, 51,  V,   V,    // 0x90
    3,   9,   9,   9,   149, V,   V,   4,   V,   V,   5,   V,   V,   V,   V,   13,   // 0xA0
    V,   V,   V,   V,   V,   64,  9,   V,   V,   3,                                  // 0xB0
};

constexpr auto makeTable()
{
    struct Table {
        PACKET_TABLE_ENTRY rows[NUM_PACKET_TYPES];
    } table{};
    for (int type = 0; type < NUM_PACKET_TYPES; ++type)
        table.rows[type] = {static_cast<std::uint32_t>(type), lengths[type], 0};
    return table;
}
inline constexpr auto built = makeTable();
}  // namespace packet_table_detail

inline constexpr const PACKET_TABLE_ENTRY (&PacketTable)[NUM_PACKET_TYPES] = packet_table_detail::built.rows;

constexpr bool everyRowHasALength()
{
    for (const PACKET_TABLE_ENTRY& row : packet_table_detail::built.rows)
        if (row.length == 0)
            return false;
    return true;
}

static_assert(std::size(PacketTable) == 186);
static_assert(everyRowHasALength(), "a row of the packet table is missing");
static_assert(std::size(packet_table_detail::lengths) == 186);

// True for a type byte that has a row in the table.
constexpr bool IsKnownPacketType(std::uint8_t type)
{
    return type < NUM_PACKET_TYPES;
}

// True when the type's packets carry their own length. Only for known types.
constexpr bool IsVariablePacket(std::uint8_t type)
{
    return (PacketTable[type].length & PACKET_VARIABLE) != 0;
}

// The fixed length of a type, or 0 for a variable one. Only for known types.
constexpr int FixedPacketLength(std::uint8_t type)
{
    return IsVariablePacket(type) ? 0 : PacketTable[type].length;
}

// Where the fields of a packet of that type begin.
constexpr int PacketHeaderSize(std::uint8_t type)
{
    return IsVariablePacket(type) ? VARIABLE_HEADER_SIZE : FIXED_HEADER_SIZE;
}
