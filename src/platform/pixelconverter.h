#pragma once
// Turns 16-bit frame pixels (555, or 565) into the 32-bit pixels of a TrueColor display whose
// channels lie under the given masks. Each channel is widened by repeating its high bits, so black
// stays black and full white stays full white.

#include <cstdint>

class PixelConverter {
public:
    PixelConverter(bool source565, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

    std::uint32_t Convert(std::uint16_t pixel) const { return lowByte[pixel & 0xFFu] | highByte[pixel >> 8]; }
    // The frame pixel of a display pixel: each channel keeps its high bits. Undoes Convert.
    std::uint16_t Narrow(std::uint32_t pixel) const;

    // Converts the rectangle (x, y, width, height) of a frame of `sourcePitch` pixels per row into
    // the same place of a picture of `destinationPitch` pixels per row.
    void ConvertRect(const std::uint16_t* source, int sourcePitch, std::uint32_t* destination, int destinationPitch,
                     int x, int y, int width, int height) const;

private:
    // Width and lowest bit of red, green and blue, in the frame and on the display.
    int inBits[3];
    int inShift[3];
    int outBits[3];
    int outShift[3];
    // Every output bit copies one input bit, so a pixel converts as its two bytes converted apart.
    std::uint32_t lowByte[256];
    std::uint32_t highByte[256];
};
