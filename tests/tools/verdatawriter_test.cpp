#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct PatchEntry {
    std::int32_t fileId, index, offset, length;
    std::uint32_t extra;
};

std::vector<PatchEntry> Entries()
{
    const std::string& file = SampleFile("verdata.mul");
    std::vector<PatchEntry> entries;
    const std::uint32_t count = U32At(file, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + 20 * i;
        entries.push_back({I32At(file, at), I32At(file, at + 4), I32At(file, at + 8), I32At(file, at + 12),
                           U32At(file, at + 16)});
    }
    return entries;
}

const PatchEntry* Find(std::int32_t fileId, std::int32_t index)
{
    static const std::vector<PatchEntry> entries = Entries();
    const PatchEntry* last = nullptr;
    for (const PatchEntry& entry : entries)
        if (entry.fileId == fileId && entry.index == index)
            last = &entry;
    return last;
}

TEST(PatchFile, EveryEntryPointsInsideTheFile)
{
    const std::string& file = SampleFile("verdata.mul");
    const std::vector<PatchEntry> entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    const std::size_t dataStart = 4 + 20 * entries.size();
    for (const PatchEntry& entry : entries) {
        EXPECT_GE(entry.offset, static_cast<std::int32_t>(dataStart));
        EXPECT_GE(entry.length, 0);
        EXPECT_LE(static_cast<std::size_t>(entry.offset) + static_cast<std::size_t>(entry.length), file.size());
    }
}

TEST(PatchFile, MapBlockRecordIsReplacedByTheChecker)
{
    const PatchEntry* entry = Find(0, BlockNumber(PATCHED_BLOCK_X, PATCHED_BLOCK_Y));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->length, 196);
    const std::string block = SampleFile("verdata.mul").substr(static_cast<std::size_t>(entry->offset), 196);
    // Cell (1, 0) and cell (0, 0) of the block differ: the checker.
    EXPECT_EQ(U16At(block, 4 + 3), land::MARKER);
    EXPECT_EQ(U16At(block, 4), land::COBBLE);
    EXPECT_EQ(U16At(block, 4 + 24), land::MARKER);
}

TEST(PatchFile, StaticsOfOneBlockAreHiddenAlthoughTheFileHoldsThem)
{
    const int block = BlockNumber(HIDDEN_STATICS_X, HIDDEN_STATICS_Y);
    const PatchEntry* entry = Find(2, block);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->length, 0);
    const IndexEntry inFile = EntryAt(SampleFile("staidx0.mul"), static_cast<std::size_t>(block));
    EXPECT_GE(inFile.offset, 0);
    EXPECT_EQ(inFile.length, 14);  // the tree's trunk and leaves
}

}  // namespace
