/*
 * Values are split and joined by shifting, low byte first. The writers grow the buffer at its end,
 * while PatchU32 and the two readers work on bytes that must already be there.
 */
#include "datagen/bytewriter.h"

namespace datagen {

void ByteWriter::U16(std::uint32_t value)
{
    const std::size_t at = bytes.size();
    // Higher bits are dropped: 0x12345 is stored as 45 23, and I16(-1) as FF FF.
    bytes.resize(at + 2);
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void ByteWriter::U32(std::uint32_t value)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ByteWriter::FixedText(std::string_view text, std::size_t width)
{
    const std::size_t used = text.size() < width ? text.size() : width;
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    Zeros(width - used);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    // The buffer is not grown here, so offset + 4 may not exceed Size().
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t ReadU16(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t ReadU32(const Bytes& bytes, std::size_t offset)
{
    // The high half is widened before the shift so that 0x8000 and above stay unsigned.
    return ReadU16(bytes, offset) | static_cast<std::uint32_t>(ReadU16(bytes, offset + 2)) << 16;
}

}  // namespace datagen
