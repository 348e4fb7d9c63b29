#pragma once
// How the sample world's responders write what the server sends and read what the client sent:
// big-endian fields written apart from the client's codec, and the item reports they share.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testserver {

using WirePacket = std::vector<std::uint8_t>;

// Big-endian fields, written apart from the client's codec.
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
    // A text after its length byte, which counts the closing 0.
    Writer& CountedText(const char* text) { return U8(static_cast<std::uint32_t>(std::strlen(text) + 1)).Text(text); }
    // The packet of a fixed-length type.
    WirePacket Fixed() const { return bytes; }
    // The packet of a variable-length type: its total length after the type byte.
    WirePacket Variable() const;

private:
    Writer& Put(std::uint32_t value, int width)
    {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }

    WirePacket bytes;
};

// The big-endian field of `width` bytes at `offset` of a client's packet; 0 for bytes past its end.
std::uint32_t Field(const WirePacket& packet, std::size_t offset, int width);

// The height of the sample world's land at a cell.
int LandHeight(int x, int y);

// 0x1A of an item standing at a cell; an amount is sent when it is above 1.
WirePacket ItemReport(std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount, int x, int y);

}  // namespace testserver
