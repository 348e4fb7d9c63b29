#pragma once
// A bounded reader of little-endian file bytes. Every read checks the bytes left; a read past the
// end yields 0, reads nothing and leaves the cursor failed for good, so a reader takes a whole
// record field by field and then asks Ok() once.

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteCursor {
public:
    ByteCursor(const std::uint8_t* bytes, std::size_t size) : data(bytes), left(bytes != nullptr ? size : 0) {}

    // False once any read or skip ran past the end.
    bool Ok() const { return !failed; }
    std::size_t Remaining() const { return left; }
    // The next unread byte.
    const std::uint8_t* Position() const { return data; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return Little(4); }
    std::int8_t I8() { return static_cast<std::int8_t>(U8()); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Copies `count` bytes into `out` (zeros when they are not all there).
    void Copy(void* out, std::size_t count)
    {
        const std::uint8_t* from = Take(count);
        if (from != nullptr)
            std::memcpy(out, from, count);
        else
            std::memset(out, 0, count);
    }

    // The next `count` bytes, read in place, or null when fewer are left.
    const std::uint8_t* Take(std::size_t count)
    {
        if (failed || count > left) {
            failed = true;
            left = 0;
            return nullptr;
        }
        const std::uint8_t* from = data;
        data += count;
        left -= count;
        return from;
    }

    void Skip(std::size_t count) { (void)Take(count); }

private:
    std::uint32_t Little(std::size_t width)
    {
        const std::uint8_t* from = Take(width);
        if (from == nullptr)
            return 0;
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = value << 8 | from[i];
        return value;
    }

    const std::uint8_t* data;
    std::size_t left;
    bool failed = false;
};
