#pragma once
// The server's packets as the scripted server writes them: big-endian fields, written apart from
// the client's codec so that the two check each other.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testserver {

class PacketWriter {
public:
    explicit PacketWriter(std::uint8_t type) : bytes{type} {}
    PacketWriter& U8(std::uint32_t value) { return Put(value, 1); }
    PacketWriter& U16(std::uint32_t value) { return Put(value, 2); }
    PacketWriter& U32(std::uint32_t value) { return Put(value, 4); }
    // A text in a field of `width` bytes, 0-padded (a width of 0: the text and its 0).
    PacketWriter& Text(const char* text, int width = 0)
    {
        const std::size_t length = std::strlen(text);
        const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : length + 1;
        for (std::size_t i = 0; i < field; ++i)
            bytes.push_back(i < length ? static_cast<std::uint8_t>(text[i]) : 0);
        return *this;
    }
    // The packet of a fixed-length type.
    std::vector<std::uint8_t> Fixed() const { return bytes; }
    // The packet of a variable-length type: its total length after the type byte.
    std::vector<std::uint8_t> Variable() const
    {
        std::vector<std::uint8_t> packet(bytes.size() + 2);
        packet[0] = bytes[0];
        std::copy(bytes.begin() + 1, bytes.end(), packet.begin() + 3);
        packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
        packet[2] = static_cast<std::uint8_t>(packet.size());
        return packet;
    }

private:
    PacketWriter& Put(std::uint32_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

}  // namespace testserver
