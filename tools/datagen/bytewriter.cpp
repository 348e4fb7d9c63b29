#include "datagen/bytewriter.h"

namespace datagen {

void ByteWriter::U16(std::uint32_t value)
{
    U8(value & 0xFF);
    U8((value >> 8) & 0xFF);
}

void ByteWriter::U32(std::uint32_t value)
{
    U16(value & 0xFFFF);
    U16(value >> 16);
}

void ByteWriter::FixedText(std::string_view text, std::size_t width)
{
    const std::size_t used = text.size() < width ? text.size() : width;
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    Zeros(width - used);
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t ReadU16(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t ReadU32(const Bytes& bytes, std::size_t offset)
{
    return ReadU16(bytes, offset) | static_cast<std::uint32_t>(ReadU16(bytes, offset + 2)) << 16;
}

}  // namespace datagen
