/*
 * Checks that each written sound has a 40-byte header, which starts with its name, and then 16-bit
 * signed samples that begin silent and grow loud.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

TEST(SoundWriter, WrittenSoundsAreTonesAfterAFortyByteHeader)
{
    const std::string& index = SampleFile("soundidx.mul");
    ASSERT_EQ(index.size(), static_cast<std::size_t>(sound::COUNT) * 12);
    for (const int number : sound::WRITTEN) {
        const std::string record = ItemOf(index, SampleFile("sound.mul"), static_cast<std::size_t>(number));
        ASSERT_GT(record.size(), 40u) << number;
        EXPECT_EQ(TextAt(record, 0, 32), "tone " + std::to_string(number));
        std::int32_t loudest = 0;
        // Steps by one sample of two bytes; an odd last byte is left out.
        for (std::size_t at = 40; at + 2 <= record.size(); at += 2)
            loudest = std::max(loudest, std::abs(I16At(record, at)));
        EXPECT_GT(loudest, 4000) << number;
        EXPECT_EQ(I16At(record, 40), 0) << "a tone fades in";
    }
    // Numbers without a sound keep a negative offset in the index.
    EXPECT_LT(EntryAt(index, 0).offset, 0);
    EXPECT_LT(EntryAt(index, 653).offset, 0);
}

}  // namespace
