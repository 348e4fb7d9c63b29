/*
 * Spot-checks three small tables that have no index: the palette, the animation info of bodies and
 * the radar colours. Each entry has a fixed size, so its number times that size is its position.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

TEST(PaletteWriter, HoldsTwoHundredFiftySixColours)
{
    const std::string& palette = SampleFile("palette.mul");
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_EQ(palette.substr(0, 3), std::string(3, '\0'));
    // Colour 255 starts at byte 3 * 255 = 765; its red is 7 * 36 = 252.
    EXPECT_EQ(U8At(palette, 765), 7u * 36);
    EXPECT_EQ(U8At(palette, 767), 255u);
}

TEST(AnimInfoWriter, EveryBodyWalksWithFourFramesButOne)
{
    const std::string& info = SampleFile("animinfo.mul");
    ASSERT_EQ(info.size(), 2000u);
    // Two bytes per body: body 400 starts at byte 800, and body 999 is the last of the 2000 bytes.
    EXPECT_EQ(U8At(info, 2 * 400), 4u);
    EXPECT_EQ(U8At(info, 2 * 400 + 1), 2u);
    EXPECT_EQ(U8At(info, 2 * 200), 6u);
    EXPECT_EQ(U8At(info, 2 * 200 + 1), 3u);
    EXPECT_EQ(U8At(info, 2 * 999 + 1), 2u);
}

// A colour holds five bits per channel, with red on top and blue at the bottom. For example,
// 0x03E0 is green 31 with no red or blue.
std::uint32_t Green(std::uint32_t colour) { return colour >> 5 & 31; }
std::uint32_t Red(std::uint32_t colour) { return colour >> 10 & 31; }
std::uint32_t Blue(std::uint32_t colour) { return colour & 31; }

TEST(RadarColourWriter, LandAndItemsHaveTheColoursOfTheirArt)
{
    const std::string& colours = SampleFile("radarcol.mul");
    ASSERT_EQ(colours.size(), 131072u);
    const std::uint32_t grass = U16At(colours, 2 * land::GRASS);
    EXPECT_GT(Green(grass), Red(grass));
    const std::uint32_t water = U16At(colours, 2 * land::WATER);
    EXPECT_GT(Blue(water), Red(water));
    const std::uint32_t leaves = U16At(colours, 2 * ItemArtNumber(item::TREE_LEAVES));
    EXPECT_GT(Green(leaves), Blue(leaves));
    EXPECT_NE(U16At(colours, 2 * ItemArtNumber(item::WALL_ALONG_X)), 0u);
    // Numbers the sample world does not draw keep a zero colour.
    EXPECT_EQ(U16At(colours, 2 * 7), 0u);
    EXPECT_EQ(U16At(colours, 2 * ItemArtNumber(5)), 0u);
}

}  // namespace
