#pragma once
// The packets the scripted server makes, field by field as the protocol lays them out (big-endian),
// and the fields it reads of the client's.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testserver {

using WirePacket = std::vector<std::uint8_t>;

class Writer {
public:
    explicit Writer(std::uint8_t type) : bytes{type} {}
    Writer& U8(std::uint32_t value) { return Put(value, 1); }
    Writer& U16(std::uint32_t value) { return Put(value, 2); }
    Writer& U32(std::uint32_t value) { return Put(value, 4); }
    // A text in a field of `width` bytes, 0-padded (a width of 0: the text and its 0).
    Writer& Text(const char* text, int width = 0)
    {
        const std::size_t length = std::strlen(text);
        const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : length + 1;
        for (std::size_t i = 0; i < field; ++i)
            bytes.push_back(i < length ? static_cast<std::uint8_t>(text[i]) : 0);
        return *this;
    }
    // A UTF-16 text, big-endian, and its 0 unit.
    Writer& Unicode(const std::u16string& text)
    {
        for (const char16_t unit : text)
            U16(unit);
        return U16(0);
    }
    // A text after its length byte, which counts the closing 0.
    Writer& CountedText(const char* text) { return U8(static_cast<std::uint32_t>(std::strlen(text) + 1)).Text(text); }
    // The packet of a fixed-length type.
    WirePacket Fixed() const { return bytes; }
    // The packet of a variable-length type: its total length after the type byte.
    WirePacket Variable() const
    {
        WirePacket packet(bytes.size() + 2);
        packet[0] = bytes[0];
        std::copy(bytes.begin() + 1, bytes.end(), packet.begin() + 3);
        packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
        packet[2] = static_cast<std::uint8_t>(packet.size());
        return packet;
    }

private:
    Writer& Put(std::uint32_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }

    WirePacket bytes;
};

// The big-endian field of `width` bytes at `offset` of a packet; bytes past its end read as 0.
inline std::uint32_t Field(const WirePacket& packet, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | (offset + i < packet.size() ? packet[offset + i] : 0);
    return value;
}

}  // namespace testserver
