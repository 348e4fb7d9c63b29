#pragma once
// Little-endian byte building for the data files. Every multi-byte field of every format the
// generator writes goes through these functions, so no record depends on the host's struct
// layout or byte order.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace datagen {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserve) { bytes.reserve(reserve); }

    void U8(std::uint32_t value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void I8(std::int32_t value) { U8(static_cast<std::uint32_t>(value)); }
    void U16(std::uint32_t value);
    void I16(std::int32_t value) { U16(static_cast<std::uint32_t>(value)); }
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Append(const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    void Zeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }
    // The text cut or 0-padded to exactly `width` bytes (no terminator beyond the padding).
    void FixedText(std::string_view text, std::size_t width);
    // Overwrites 4 bytes already written at `offset`.
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return bytes.size(); }
    const Bytes& Data() const { return bytes; }
    Bytes Take() { return std::move(bytes); }

private:
    Bytes bytes;
};

// Little-endian reads used where the generator reuses bytes it has built (the patch file copies
// groups of other files).
std::uint16_t ReadU16(const Bytes& bytes, std::size_t offset);
std::uint32_t ReadU32(const Bytes& bytes, std::size_t offset);

}  // namespace datagen
