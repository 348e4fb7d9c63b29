/*
 * Checks the light index and the two light maps it leads to by reading single brightness values. A
 * map is a square of one signed byte per pixel, found through a 12-byte index entry.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

TEST(LightWriter, LampAndFireHaveRoundLightMaps)
{
    const std::string& index = SampleFile("lightidx.mul");
    const std::string& maps = SampleFile("light.mul");
    // 100 entries of 12 bytes.
    ASSERT_EQ(index.size(), 1200u);
    struct Expect {
        int id;
        std::uint32_t size;
    };
    for (const Expect& light : {Expect{light::LAMP, 64}, Expect{light::FIRE, 96}}) {
        const std::size_t at = static_cast<std::size_t>(light.id) * 12;
        const std::uint32_t offset = U32At(index, at);
        EXPECT_EQ(U16At(index, at + 8), light.size);
        EXPECT_EQ(U16At(index, at + 10), light.size);
        // Asserted before any value is read, so that the reads below stay inside the file.
        ASSERT_LE(offset + light.size * light.size, maps.size());
        const auto value = [&](std::uint32_t x, std::uint32_t y) { return I8At(maps, offset + y * light.size + x); };
        EXPECT_GT(value(light.size / 2, light.size / 2), 15);
        EXPECT_EQ(value(0, 0), 0);
        // The light must fall off: the point halfway to the left edge is darker than the centre.
        EXPECT_GT(value(light.size / 2, light.size / 2), value(light.size / 4, light.size / 2));
    }
    EXPECT_EQ(index.substr(0, 12), std::string(12, '\0'));
    EXPECT_EQ(index.substr(99 * 12, 12), std::string(12, '\0'));
    // 4096 + 9216 bytes: the file holds the two maps and nothing else.
    EXPECT_EQ(maps.size(), 64u * 64 + 96u * 96);
}

}  // namespace
