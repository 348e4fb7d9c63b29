// The outline of drawn text: every empty neighbour of a drawn inner pixel takes the outline
// colour, and neither the outline nor the block's border spreads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/outline.h"

namespace {

std::vector<std::uint16_t> Block(const std::vector<std::string>& rows)
{
    std::vector<std::uint16_t> pixels;
    for (const std::string& row : rows)
        for (const char c : row)
            pixels.push_back(c == '#' ? 0x7C00 : (c == 'o' ? 1 : 0));
    return pixels;
}

TEST(Outline, EmptyNeighboursOfInnerDrawnPixelsTakeTheColour)
{
    std::vector<std::uint16_t> pixels = Block({
        "#......",
        ".......",
        "..#....",
        ".......",
        "....o..",
        ".......",
    });
    DoOutline(pixels.data(), 7, 6, 1);
    EXPECT_EQ(pixels, Block({
                          "#......",  // a border pixel does not spread
                          ".ooo...",
                          ".o#o...",
                          ".ooo...",
                          "....o..",  // nor does one of the outline's colour
                          ".......",
                      }));
}

TEST(Outline, TheOutlineWrittenSoFarSpreadsNoFurther)
{
    std::vector<std::uint16_t> pixels = Block({
        ".....",
        ".##..",
        ".....",
        ".....",
    });
    DoOutline(pixels.data(), 5, 4, 1);
    EXPECT_EQ(pixels, Block({
                          "oooo.",
                          "o##o.",
                          "oooo.",
                          ".....",
                      }));
}

}  // namespace
