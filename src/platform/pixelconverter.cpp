/*
 * Converts 16-bit pixels, 565 or 555, to the display's 32-bit layout and back. The constructor
 * takes each display channel's width and position from its mask and fills two tables, one for each
 * byte of a source pixel. ConvertRect converts a rectangle pixel by pixel, while Narrow computes
 * the way back from the stored widths and shifts.
 */
#include "platform/pixelconverter.h"

#include <bit>

namespace {

// A colour channel: its width in bits and its lowest bit.
struct Channel {
    int bits;
    int shift;
};

// A channel of the display: the run of set bits of its mask.
Channel outputChannel(std::uint32_t mask)
{
    // An empty mask would give a shift of 32, which is undefined for a 32-bit value.
    if (mask == 0)
        return {0, 0};
    const int shift = std::countr_zero(mask);
    return {std::countr_one(mask >> shift), shift};
}

// The value of `bits` bits widened (or narrowed) to `outBits` by repeating its high bits.
std::uint32_t widen(std::uint32_t value, int bits, int outBits)
{
    // From 5 to 8 bits, 16 becomes 16 << 3 | 16 >> 2 = 132, and 31 becomes 255, so full brightness
    // stays full. From 8 to 5, 132 >> 3 gives 16 again. `bits` must be above 0 or the loop would
    // not advance.
    std::uint32_t result = 0;
    for (int filled = 0; filled < outBits; filled += bits) {
        const int shift = outBits - filled - bits;
        result |= shift >= 0 ? value << shift : value >> -shift;
    }
    return result;
}

std::uint32_t convertChannel(std::uint32_t pixel, Channel in, Channel out)
{
    const std::uint32_t value = (pixel >> in.shift) & ((1u << in.bits) - 1u);
    return widen(value, in.bits, out.bits) << out.shift;
}

}  // namespace

PixelConverter::PixelConverter(bool source565, std::uint32_t redMask, std::uint32_t greenMask,
                               std::uint32_t blueMask)
{
    const Channel red = source565 ? Channel{5, 11} : Channel{5, 10};
    const Channel green = source565 ? Channel{6, 5} : Channel{5, 5};
    const Channel blue{5, 0};
    const Channel outRed = outputChannel(redMask);
    const Channel outGreen = outputChannel(greenMask);
    const Channel outBlue = outputChannel(blueMask);
    const Channel ins[3] = {red, green, blue}, outs[3] = {outRed, outGreen, outBlue};
    for (int i = 0; i < 3; ++i) {
        inBits[i] = ins[i].bits;
        inShift[i] = ins[i].shift;
        outBits[i] = outs[i].bits;
        outShift[i] = outs[i].shift;
    }
    auto convert = [&](std::uint32_t pixel) {
        return convertChannel(pixel, red, outRed) | convertChannel(pixel, green, outGreen) |
               convertChannel(pixel, blue, outBlue);
    };
    // Conversion only masks, shifts and ORs, so the entries of a pixel's two bytes can be ORed
    // even where green spans both. For 565 green 0x07E0, the low byte gives 28 and the high byte
    // 227, together 255.
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        lowByte[byte] = convert(byte);
        highByte[byte] = convert(byte << 8);
    }
}

void PixelConverter::ConvertRect(const std::uint16_t* source, int sourcePitch, std::uint32_t* destination,
                                 int destinationPitch, int x, int y, int width, int height) const
{
    // Both pitches count pixels, not bytes, and the rectangle lies at the same x and y in both
    // images. Nothing is clipped here.
    for (int row = y; row < y + height; ++row) {
        const std::uint16_t* in = source + static_cast<std::ptrdiff_t>(row) * sourcePitch + x;
        std::uint32_t* out = destination + static_cast<std::ptrdiff_t>(row) * destinationPitch + x;
        for (int column = 0; column < width; ++column)
            out[column] = Convert(in[column]);
    }
}

std::uint16_t PixelConverter::Narrow(std::uint32_t pixel) const
{
    std::uint32_t result = 0;
    for (int i = 0; i < 3; ++i) {
        // A channel without mask bits stays 0; widen would never end with a width of 0.
        if (outBits[i] == 0)
            continue;
        const std::uint32_t value = (pixel >> outShift[i]) & ((1u << outBits[i]) - 1u);
        result |= widen(value, outBits[i], inBits[i]) << inShift[i];
    }
    return static_cast<std::uint16_t>(result);
}
