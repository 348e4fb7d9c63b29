/*
 * Checks the hue file's size, its colour ramps and names, and the patch that replaces one group of
 * hues. HueOffset turns a hue number into the place of its record, and the tests read the fields
 * from there. The patch data is a whole group with its header, so its offsets start from the group
 * and not from the file.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

// Hue number h: group (h - 1) / 8 of 708 bytes, a 4-byte header, records of 88 bytes.
std::size_t HueOffset(int hue)
{
    // Hue numbers start at 1. Hue 8 is the last record of group 0, at 4 + 7 x 88 = 620; hue 9
    // opens group 1, at 708 + 4 = 712.
    return static_cast<std::size_t>((hue - 1) / 8) * 708 + 4 + static_cast<std::size_t>((hue - 1) % 8) * 88;
}

TEST(HuesWriter, FileHoldsThreeThousandHues)
{
    // 3000 hues make 375 groups, and 375 x 708 = 265500.
    ASSERT_EQ(SampleFile("hues.mul").size(), 265500u);
}

TEST(HuesWriter, GreyHueIsAPlainRamp)
{
    const std::string& hues = SampleFile("hues.mul");
    const std::size_t at = HueOffset(hue::GREY);
    // A record has 32 two-byte colours, then the start colour at 64, the end colour at 66 and a
    // name of 20 bytes at 68.
    for (std::uint32_t r = 1; r < 32; ++r)
        EXPECT_EQ(U16At(hues, at + 2 * r), r << 10 | r << 5 | r) << r;
    EXPECT_EQ(U16At(hues, at + 66), U16At(hues, at + 62));  // end colour = ramp entry 31
    EXPECT_EQ(TextAt(hues, at + 68, 20), "hue 946");
}

TEST(HuesWriter, OrdinaryHuesRampFromDarkToTheirTint)
{
    const std::string& hues = SampleFile("hues.mul");
    for (const int hue : {1, 2, 8, 9, 33, 1000, 2990}) {
        const std::size_t at = HueOffset(hue);
        const std::uint32_t dark = U16At(hues, at), bright = U16At(hues, at + 62);
        EXPECT_NE(bright, 0u) << hue;
        // Brightness is compared as the sum of the three five-bit parts, so a tint may lack one of
        // them.
        EXPECT_LT((dark >> 10 & 31) + (dark >> 5 & 31) + (dark & 31), (bright >> 10 & 31) + (bright >> 5 & 31) + (bright & 31)) << hue;
        EXPECT_EQ(U16At(hues, at + 64), dark) << hue;
        EXPECT_EQ(TextAt(hues, at + 68, 20), "hue " + std::to_string(hue)) << hue;
    }
}

TEST(HuesWriter, LastTenHuesAreEmpty)
{
    const std::string& hues = SampleFile("hues.mul");
    // The whole record must be zero, its name included.
    for (int hue = 2991; hue <= 3000; ++hue)
        EXPECT_EQ(hues.substr(HueOffset(hue), 88), std::string(88, '\0')) << hue;
}

TEST(HuesPatch, OneGroupOfEightHuesIsReplaced)
{
    const PatchEntry* entry = FindPatch(32, hue::PATCHED_GROUP);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->length, 708);
    EXPECT_EQ(TextAt(entry->data, 4 + 68, 20), "patched hue 9");
    EXPECT_EQ(TextAt(entry->data, 4 + 7 * 88 + 68, 20), "patched hue 16");
    // Compares just the 64 bytes of colours, so the changed names alone cannot satisfy it.
    EXPECT_NE(entry->data.substr(4, 64), SampleFile("hues.mul").substr(HueOffset(9), 64));
}

}  // namespace
