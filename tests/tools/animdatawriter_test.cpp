/*
 * Decodes fixed-size animation records by hand, from the whole data file and from a patch entry
 * that holds a single group, and checks a few items' frame offsets and timing in each.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct Record {
    std::vector<int> offsets;
    std::uint32_t frameCount, interval, startDelay;
};

// Record n of a run of groups: group n / 8 of 548 bytes, a 4-byte header, records of 68 bytes.
Record RecordIn(const std::string& groups, std::size_t n, std::size_t firstGroup = 0)
{
    // For n = 10 in the whole file this is 1 * 548 + 4 + 2 * 68 = 688. In a patch entry,
    // firstGroup is the entry's own group, so the group part becomes 0.
    const std::size_t at = (n / 8 - firstGroup) * 548 + 4 + (n % 8) * 68;
    Record record{{}, U8At(groups, at + 65), U8At(groups, at + 66), U8At(groups, at + 67)};
    for (std::size_t k = 0; k < 64; ++k)
        record.offsets.push_back(I8At(groups, at + k));
    return record;
}

TEST(AnimDataWriter, FileHoldsTheCampfireCycle)
{
    const std::string& file = SampleFile("animdata.mul");
    ASSERT_EQ(file.size(), 2048u * 548);
    const Record fire = RecordIn(file, item::CAMPFIRE);
    EXPECT_EQ(fire.frameCount, 4u);
    EXPECT_EQ(fire.interval, 2u);
    EXPECT_EQ(fire.startDelay, 0u);
    EXPECT_EQ((std::vector<int>{fire.offsets.begin(), fire.offsets.begin() + 5}), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(U8At(file, (item::CAMPFIRE / 8) * 548 + 4 + (item::CAMPFIRE % 8) * 68 + 64), 0u);  // current frame
    EXPECT_EQ(RecordIn(file, item::BLINKING_SIGN).interval, 0u);
    EXPECT_EQ(RecordIn(file, item::WALL_CORNER).frameCount, 0u);
}

TEST(AnimDataPatch, BlinkingSignAnimatesOnlyThroughThePatch)
{
    const std::size_t group = item::BLINKING_SIGN / 8;
    const PatchEntry* entry = FindPatch(31, static_cast<std::int32_t>(group));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->length, 548);
    const Record sign = RecordIn(entry->data, item::BLINKING_SIGN, group);
    EXPECT_EQ(sign.frameCount, 2u);
    EXPECT_EQ(sign.interval, 5u);
    EXPECT_EQ(sign.startDelay, 1u);
    EXPECT_EQ(sign.offsets[1], 1);
    // The entry holds 8 records, so the neighbour can be read only while both numbers share a
    // group; the sign must not be the last of its eight.
    EXPECT_EQ(RecordIn(entry->data, item::BLINKING_SIGN + 1, group).frameCount, 0u);
}

}  // namespace
