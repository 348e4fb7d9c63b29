/*
 * Tests the conversion of 16-bit pixels in the 555 and 565 layouts to the 32-bit pixels of a
 * display. A converter is built from the source layout and the display's red, green and blue
 * masks, then used for single pixels or for a rectangle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pixelconverter.h"

namespace {

struct ConversionCase {
    bool source565;
    std::uint16_t pixel;
    std::uint32_t expected;
};

// Channels widen by repeating their high bits: 5 bits abcde become abcdeabc, 6 bits abcdef abcdefab.
constexpr ConversionCase CASES[] = {
    {false, 0x0000, 0x000000}, {false, 0x7FFF, 0xFFFFFF}, {false, 0x7C00, 0xFF0000}, {false, 0x03E0, 0x00FF00},
    {false, 0x001F, 0x0000FF}, {false, 0x4210, 0x848484}, {false, 0x0421, 0x080808}, {false, 0x8000, 0x000000},
    {true, 0xFFFF, 0xFFFFFF},  {true, 0xF800, 0xFF0000},  {true, 0x07E0, 0x00FF00},  {true, 0x0020, 0x000400},
    {true, 0x8410, 0x848284},
};

TEST(PixelConverter, WidensEachChannelOfBothLayoutsToEightBits)
{
    const PixelConverter layout555(false, 0xFF0000, 0x00FF00, 0x0000FF);
    const PixelConverter layout565(true, 0xFF0000, 0x00FF00, 0x0000FF);
    // In 555, 0x4210 holds 10000 in each channel, which widens to 10000100, or 0x84. In 565,
    // 0x0020 is green 000001, which widens to 00000100, or 0x04.
    for (const ConversionCase& c : CASES) {
        const PixelConverter& converter = c.source565 ? layout565 : layout555;
        EXPECT_EQ(converter.Convert(c.pixel), c.expected) << std::hex << c.pixel << (c.source565 ? " 565" : " 555");
    }
}

TEST(PixelConverter, FollowsTheDisplaysMasksWhateverTheirOrderAndWidth)
{
    const PixelConverter bgr(false, 0x0000FF, 0x00FF00, 0xFF0000);
    EXPECT_EQ(bgr.Convert(0x7C00), 0x0000FFu);
    const PixelConverter deep(false, 0x3FF00000, 0x000FFC00, 0x000003FF);
    EXPECT_EQ(deep.Convert(0x7FFF), 0x3FFFFFFFu);
    // A ten-bit mask takes the five bits twice: blue 10000 becomes 1000010000, or 0x210.
    EXPECT_EQ(deep.Convert(0x0010), 0x00000210u);
}

TEST(PixelConverter, ConvertsOnlyTheRectangleIntoItsPlace)
{
    const PixelConverter converter(false, 0xFF0000, 0x00FF00, 0x0000FF);
    const std::vector<std::uint16_t> frame(4 * 3, 0x7FFF);
    // Filled with 1, which white never converts to, so a write outside the rectangle shows. The
    // row lengths differ, 4 in the frame and 6 in the picture, so mixing them up shows too.
    std::vector<std::uint32_t> picture(6 * 3, 1);
    converter.ConvertRect(frame.data(), 4, picture.data(), 6, 1, 1, 2, 2);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(picture[y * 6 + x], inside ? 0xFFFFFFu : 1u) << x << "," << y;
        }
    }
}

}  // namespace
