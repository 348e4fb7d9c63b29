/*
 * Checks the patch table of verdata.mul, first that its entries point at data within the file,
 * then two patches by their effect: a map block that is replaced and a block of statics that is
 * emptied. FindPatch picks the last entry for a file id and block number, and the original index
 * file serves as the contrast.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

TEST(PatchFile, EveryEntryPointsInsideTheFile)
{
    const std::string& file = SampleFile("verdata.mul");
    const std::vector<PatchEntry>& entries = PatchEntries();
    ASSERT_GE(entries.size(), 2u);
    // Data may begin only after the count and the 20-byte entries; with two entries that is byte
    // 44.
    const std::size_t dataStart = 4 + 20 * entries.size();
    for (const PatchEntry& entry : entries) {
        EXPECT_GE(entry.offset, static_cast<std::int32_t>(dataStart));
        EXPECT_GE(entry.length, 0);
        EXPECT_LE(static_cast<std::size_t>(entry.offset) + static_cast<std::size_t>(entry.length), file.size());
    }
}

TEST(PatchFile, MapBlockRecordIsReplacedByTheChecker)
{
    const PatchEntry* entry = FindPatch(0, BlockNumber(PATCHED_BLOCK_X, PATCHED_BLOCK_Y));
    ASSERT_NE(entry, nullptr);
    // A 4-byte header and 64 cells of 3 bytes make 196.
    ASSERT_EQ(entry->length, 196);
    const std::string& block = entry->data;
    // Cell (1, 0) and cell (0, 0) of the block differ: the checker.
    EXPECT_EQ(U16At(block, 4 + 3), land::MARKER);
    EXPECT_EQ(U16At(block, 4), land::COBBLE);
    // Cells run row by row, eight to a row, so byte 24 is cell 8, the first of the second row.
    EXPECT_EQ(U16At(block, 4 + 24), land::MARKER);
}

TEST(PatchFile, StaticsOfOneBlockAreHiddenAlthoughTheFileHoldsThem)
{
    const int block = BlockNumber(HIDDEN_STATICS_X, HIDDEN_STATICS_Y);
    const PatchEntry* entry = FindPatch(2, block);
    ASSERT_NE(entry, nullptr);
    // An entry of length 0 still counts as a patch: it is found, but it brings no data.
    EXPECT_EQ(entry->length, 0);
    const IndexEntry inFile = EntryAt(SampleFile("staidx0.mul"), static_cast<std::size_t>(block));
    EXPECT_GE(inFile.offset, 0);
    EXPECT_EQ(inFile.length, 14);  // the tree's trunk and leaves
}

}  // namespace
