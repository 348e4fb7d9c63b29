/*
 * Checks that the data file cache serves exactly the bytes of the data files, whether they are
 * mapped from the hard disk or read from the CD path through a cache file. Expected bytes come
 * from reading the files directly, from the generator or from a second install. Most tests open an
 * OpenDataFiles over a sample set, which starts the process-wide cache and shuts it down at the
 * end of its scope, so two of them must not be open at once. The tests of the cache file also walk
 * its block lists through DiskCacheLayout, and the last ones follow what Reopen empties, keeps and
 * marks as changed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "datagen/artpictures.h"
#include "datagen/artwriter.h"
#include "datagen/bytewriter.h"
#include "datagen/mapwriter.h"
#include "datagen/sampleworld.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "world/dhdcache.h"
#include "world/regionmanager.h"

namespace {

using namespace datatest;
namespace world = datagen::world;

// The index half of each index/data pair. DataFileOf finds the other half by adding one, so a pair
// can only be listed here if its data file directly follows its index file in FileNumber.
constexpr FileNumber INDEX_FILES[] = {STAIDX0_MUL, ARTIDX_MUL, ANIM_IDX, SOUNDIDX_MUL, TEXIDX_MUL,
                                      GUMPIDX_MUL, MULTI_IDX, SKILLS_IDX};
constexpr int MAP_BLOCKS = world::BLOCK_COLUMNS * world::BLOCK_ROWS;

// A 64-bit FNV-1a hash with the length mixed in at the end, so that long lists of records can be
// compared without keeping their bytes. The cast keeps bytes above 127 from being sign-extended.
// An empty item and a missing one both arrive as an empty string and share a digest.
std::uint64_t Digest(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    return hash ^ bytes.size();
}

// Relies on the order of FileNumber, where the data file of a pair comes right after its index.
FileNumber DataFileOf(FileNumber indexFile)
{
    return static_cast<FileNumber>(indexFile + 1);
}

// Counts from the file's size and not through the cache, so the count does not depend on the code
// under test. The division drops a last entry that is cut short.
int EntriesOf(const std::string& dataSet, FileNumber indexFile)
{
    return static_cast<int>(ektest::readFile(dataSet + "/" + cacheInfo[indexFile].name).size() / INDEX_ENTRY_BYTES);
}

// Every record and item of the data set, in a fixed order, as digests.
std::vector<std::uint64_t> EveryRecordAndItem(const std::string& dataSet)
{
    std::vector<std::uint64_t> digests;
    for (int block = 0; block < MAP_BLOCKS; ++block)
        digests.push_back(Digest(Record(MAP0_MUL, block)));
    for (const FileNumber indexFile : INDEX_FILES) {
        const int entries = EntriesOf(dataSet, indexFile);
        for (int index = 0; index < entries; ++index) {
            // Three values per entry: the index record itself, the item it leads to and the item's
            // extra number. A difference therefore shows which of the three lookups went wrong.
            digests.push_back(Digest(Record(indexFile, index)));
            // Set anew for each entry, so that a value left by the entry before cannot slip into
            // the digests.
            std::int32_t extra = 0;
            digests.push_back(Digest(Item(indexFile, DataFileOf(indexFile), index, &extra)));
            digests.push_back(static_cast<std::uint32_t>(extra));
        }
    }
    return digests;
}

// The data item of an index entry as the files hold it, read without the client's code.
struct FileItem {
    FileNumber indexFile;
    int index;
    std::string bytes;
};

// Follows the index entries by hand: the offset is the first four bytes of an entry and the length
// the next four. An offset beyond the data file would make substr throw, so this is meant for
// whole sample sets and not for damaged ones.
std::vector<FileItem> NonEmptyItems(const std::string& dataSet)
{
    std::vector<FileItem> items;
    for (const FileNumber indexFile : INDEX_FILES) {
        const std::string index = ektest::readFile(dataSet + "/" + cacheInfo[indexFile].name);
        const std::string data = ektest::readFile(dataSet + "/" + cacheInfo[DataFileOf(indexFile)].name);
        for (std::size_t entry = 0; entry + INDEX_ENTRY_BYTES <= index.size(); entry += INDEX_ENTRY_BYTES) {
            std::int32_t offset = 0;
            std::int32_t length = 0;
            std::memcpy(&offset, index.data() + entry, 4);
            std::memcpy(&length, index.data() + entry + 4, 4);
            // Entries with a negative offset or without length hold no item and are left out, so
            // each item returned has at least one byte.
            if (offset >= 0 && length > 0)
                items.push_back({indexFile, static_cast<int>(entry / INDEX_ENTRY_BYTES),
                                 data.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length))});
        }
    }
    return items;
}

// Walks the cache file's three lists: every header on exactly one, links consistent both ways,
// the free list ordered by offset with no two free blocks touching (they would have merged), and
// the used and free blocks tiling the data space.
testing::AssertionResult CacheListsAreSound()
{
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    const CacheFileHeader& header = *cache.header;
    const CacheBlockHeader* blocks = cache.blocks;
    const int count = cache.numBlockHeaders;
    // Counts the visits to each header over the three lists together, so a header on two lists is
    // found just like one met twice on the same list.
    std::vector<int> seen(static_cast<std::size_t>(count), 0);
    struct Span {
        std::int32_t offset;
        std::int32_t size;
    };
    // Blocks of the used and free lists, which between them must cover the data space without
    // gaps.
    std::vector<Span> tiles;
    std::vector<Span> freeBlocks;
    const struct {
        std::int32_t head;
        std::int32_t tail;
        const char* name;
    } lists[] = {{header.mostRecent, header.leastRecent, "used"},
                 {header.firstFree, header.lastFree, "free"},
                 {header.firstSpare, header.lastSpare, "spare"}};
    for (const auto& list : lists) {
        int previous = NO_BLOCK;
        // The next link is followed only after the body has checked the block's range, and a
        // second visit ends the walk, so a damaged list can neither lead outside the array nor
        // loop for ever.
        for (int block = list.head; block != NO_BLOCK; block = blocks[block].next) {
            // The range test has to come first, since the number is then used as an index into
            // seen.
            if (block < 0 || block >= count || seen[block]++ != 0)
                return testing::AssertionFailure() << "header " << block << " on the " << list.name << " list twice";
            if (blocks[block].prev != previous)
                return testing::AssertionFailure() << "header " << block << " has a wrong back link";
            // Spare headers own no part of the data space and stay out of the tiling. The test
            // looks at the first letter of the list's name, so renaming a list changes what is
            // checked.
            if (list.name[0] != 's')
                tiles.push_back({blocks[block].offset, blocks[block].size});
            if (list.name[0] == 'f')
                freeBlocks.push_back({blocks[block].offset, blocks[block].size});
            previous = block;
        }
        // For an empty list the walk leaves NO_BLOCK in previous, so its tail must be NO_BLOCK as
        // well.
        if (list.tail != previous)
            return testing::AssertionFailure() << "the " << list.name << " list ends at the wrong header";
    }
    // Second visits were refused above, so a header that is not counted once here was not met at
    // all.
    if (std::count(seen.begin(), seen.end(), 1) != count)
        return testing::AssertionFailure() << "a header is on no list";
    // Equality fails too: a free block at 100 of size 50 followed by one at 150 should have been
    // merged into a single block. The list is taken in its own order, without sorting, because
    // that order is part of the check.
    for (std::size_t i = 1; i < freeBlocks.size(); ++i)
        if (freeBlocks[i - 1].offset + freeBlocks[i - 1].size >= freeBlocks[i].offset)
            return testing::AssertionFailure() << "free blocks out of order or touching at " << freeBlocks[i].offset;
    // The used list is in order of use, so the blocks must be sorted by offset before they can be
    // laid end to end.
    std::sort(tiles.begin(), tiles.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
    std::int32_t end = cache.dataStart;
    for (const Span& tile : tiles) {
        // Each block has to begin where the one before ended. A smaller offset is an overlap, a
        // larger one a gap.
        if (tile.offset != end || tile.size <= 0)
            return testing::AssertionFailure() << "gap or overlap at offset " << tile.offset;
        end += tile.size;
    }
    if (end != cache.dataStart + cache.dataSpaceSize)
        return testing::AssertionFailure() << "blocks end at " << end;
    return testing::AssertionSuccess();
}

// Counts along the list of used blocks, from the most recent on. It needs a cache file: in a
// maximum install the layout's header is null.
int UsedBlocks()
{
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    int used = 0;
    for (int block = cache.header->mostRecent; block != NO_BLOCK; block = cache.blocks[block].next)
        ++used;
    return used;
}

TEST(DataFileCache, TheSampleSetOpensWithoutAWarningAndMakesNoCacheFile)
{
    // Watching starts before the files are opened, so warnings given during startup count too.
    const ektest::LogWatch log;
    const OpenDataFiles files(SharedSample().path(), {});
    RegionManager::startup();
    RegionManager::shutdown();
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        EXPECT_TRUE(CDHDCache::IsHardDiskFile(static_cast<FileNumber>(file))) << cacheInfo[file].name;
    EXPECT_FALSE(ektest::fileExists(SharedSample().file("cache0.ek")));
    // A null header is how the layout says that no cache file is in use.
    EXPECT_EQ(CDHDCache::DiskCacheLayout().header, nullptr);
    EXPECT_EQ(log.text().find("EKReport::warning"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("EKReport::error"), std::string::npos) << log.text();
}

TEST(DataFileCache, RecordsAndItemsAreTheFilesBytes)
{
    // Patches are switched off, since a patched record would differ from the bytes in the file.
    const OpenDataFiles files(SharedSample().path(), {.useVerData = false});
    const int block = world::BlockNumber(world::START_X, world::START_Y);
    // Compared with two sources, the file on disk and the generator's own block. Map blocks are
    // 196 bytes each, so block n begins at n * 196; the number itself is the block's column times
    // BLOCK_ROWS plus its row.
    EXPECT_EQ(Record(MAP0_MUL, block),
              FileBytes(SharedSample().file("map0.mul"), std::int64_t{block} * 196, 196));
    EXPECT_EQ(Record(MAP0_MUL, block), Bytes(datagen::MapBlockBytes(block / world::BLOCK_ROWS, block % world::BLOCK_ROWS)));
    const std::vector<FileItem> items = NonEmptyItems(SharedSample().path());
    // Guards the loop below, which would pass without comparing anything if the list came out
    // empty.
    ASSERT_GT(items.size(), 100u);
    for (const FileItem& item : items)
        ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes)
            << cacheInfo[item.indexFile].name << " entry " << item.index;
}

TEST(DataFileCache, CacheFromCdAnswersTheSameBytesAsTheMaximumInstall)
{
    // The digests are all that leaves the inner scope. Its cache must be shut down before the
    // second one is opened over the same process-wide state.
    std::vector<std::uint64_t> fromMaximum;
    {
        const OpenDataFiles files(SharedSample().path(), {});
        fromMaximum = EveryRecordAndItem(SharedSample().path());
    }
    // The patch file lies on the hard disk, the data files on the CD.
    const ektest::TempDir hardDisk;
    ASSERT_EQ(::symlink(SharedSample().file("verdata.mul").c_str(), hardDisk.file("verdata.mul").c_str()), 0);
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .hardDisk = hardDisk.path()});
    // Both installs must have the patches loaded, or the patched records would differ for a reason
    // that has nothing to do with the cache.
    ASSERT_NE(verData, nullptr);
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        EXPECT_FALSE(CDHDCache::IsHardDiskFile(static_cast<FileNumber>(file))) << cacheInfo[file].name;
    const std::vector<std::uint64_t> fromCache = EveryRecordAndItem(SharedSample().path());
    ASSERT_EQ(fromCache.size(), fromMaximum.size());
    for (std::size_t i = 0; i < fromCache.size(); ++i)
        ASSERT_EQ(fromCache[i], fromMaximum[i]) << "record or item number " << i;
    // Reading the whole set has passed through the cache file by now, so its lists are checked in
    // a well-used state.
    EXPECT_TRUE(CacheListsAreSound());
}

TEST(DataFileCache, FilesMissingFromTheHardDiskComeFromTheCd)
{
    const ektest::TempDir hardDisk;
    // Both halves of the art pair are linked, so a whole item can be read from the hard disk,
    // while the other pairs have to come from the CD path.
    for (const char* name : {"map0.mul", "art.mul", "artidx.mul"})
        ASSERT_EQ(::symlink(SharedSample().file(name).c_str(), hardDisk.file(name).c_str()), 0);
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .hardDisk = hardDisk.path()});
    for (int file = 0; file < NUM_DATA_FILES; ++file) {
        // The decision is made file by file: the three linked ones count as hard disk files, the
        // rest do not.
        const bool onHardDisk = file == MAP0_MUL || file == ART_MUL || file == ARTIDX_MUL;
        EXPECT_EQ(CDHDCache::IsHardDiskFile(static_cast<FileNumber>(file)), onHardDisk) << cacheInfo[file].name;
    }
    // An art item read from the hard disk, a gump item through the cache.
    const std::vector<FileItem> items = NonEmptyItems(SharedSample().path());
    for (const FileItem& item : items)
        if (item.indexFile == ARTIDX_MUL || item.indexFile == GUMPIDX_MUL) {
            ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes);
        }
}

TEST(DataFileCache, PatchesComeFirstAndAZeroLengthPatchHides)
{
    const OpenDataFiles files(SharedSample().path(), {});
    const int patchedSign = static_cast<int>(world::ItemArtNumber(world::item::PATCHED_SIGN));
    const int hiddenSign = static_cast<int>(world::ItemArtNumber(world::item::HIDDEN_SIGN));
    // The item must be the picture of the latest patch and not the one stored in art.mul.
    EXPECT_EQ(Item(ARTIDX_MUL, ART_MUL, patchedSign),
              Bytes(datagen::EncodeItemArt(datagen::PatchedSignPicture(datagen::SignArt::LatestPatch))));
    // Starts at -1 so that the 0 expected below shows that the lookup has written it, even though
    // it answers null.
    std::int32_t length = -1;
    EXPECT_EQ(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, hiddenSign, &length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    // The art patches are kept under the data file: the index record itself is the file's.
    EXPECT_EQ(Record(ARTIDX_MUL, hiddenSign),
              FileBytes(SharedSample().file("artidx.mul"), std::int64_t{hiddenSign} * 12, 12));

    const int patchedBlock = world::BlockNumber(world::PATCHED_BLOCK_X, world::PATCHED_BLOCK_Y);
    // The last argument asks the generator for the patched form of the block; the test without
    // patches leaves it out and expects the original.
    EXPECT_EQ(Record(MAP0_MUL, patchedBlock),
              Bytes(datagen::MapBlockBytes(patchedBlock / world::BLOCK_ROWS, patchedBlock % world::BLOCK_ROWS, true)));
    // The same hiding for a statics block: a null item with length 0, although the lookup itself
    // is in range.
    const int hiddenStatics = world::BlockNumber(world::HIDDEN_STATICS_X, world::HIDDEN_STATICS_Y);
    EXPECT_EQ(CDHDCache::GetCacheItem(STAIDX0_MUL, STATICS0_MUL, hiddenStatics, &length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(DataFileCache, WithoutUseVerDataTheFilesOwnRecordsAreServed)
{
    const OpenDataFiles files(SharedSample().path(), {.useVerData = false});
    // With the setting off no patch table is loaded at all, so the lookups below can only reach
    // the files.
    EXPECT_EQ(verData, nullptr);
    const int hiddenSign = static_cast<int>(world::ItemArtNumber(world::item::HIDDEN_SIGN));
    // This sign is hidden by a patch of zero length in the test above; here its own art shows
    // again.
    EXPECT_FALSE(Item(ARTIDX_MUL, ART_MUL, hiddenSign).empty());
    const int patchedBlock = world::BlockNumber(world::PATCHED_BLOCK_X, world::PATCHED_BLOCK_Y);
    EXPECT_EQ(Record(MAP0_MUL, patchedBlock),
              Bytes(datagen::MapBlockBytes(patchedBlock / world::BLOCK_ROWS, patchedBlock % world::BLOCK_ROWS)));
}

// An art index whose entries point past the data file, or are cut short by the end of the index.
class DamagedIndex : public testing::TestWithParam<Install> {
protected:
    // Overwrites the art index of a sample set that belongs to this fixture alone, never the
    // shared one. It runs before the test opens the cache, so the damaged index is what gets
    // opened.
    DamagedIndex()
    {
        // The real size of the data file, needed to place entries exactly on and one byte past its
        // end: artSize - 10 + 11 = artSize + 1.
        const std::int32_t artSize = static_cast<std::int32_t>(ektest::readFile(sample.file("art.mul")).size());
        datagen::ByteWriter index;
        const std::int32_t entries[][3] = {
            {artSize, 1, 0},          // 0: starts at the end of the file
            {0, -5, 0},               // 1: a negative length
            {artSize - 10, 11, 0},    // 2: one byte past the end
            {INT32_MAX - 4, 100, 0},  // 3: an offset whose end does not fit 32 bits
            {-1, 0, 0},               // 4: an empty entry
            {0, 0, 0},                // 5: a hole of a sparse index
            {4, 10, 77},              // 6: a good entry
        };
        // Writes the three fields of an entry, offset, length and extra, as 32-bit numbers, 12
        // bytes in all.
        for (const auto& entry : entries)
            for (const std::int32_t field : entry)
                index.I32(field);
        // Seven of the twelve bytes of an entry, so the index holds seven whole entries, 0 to 6,
        // and a fragment.
        index.Zeros(7);  // entry 7 is cut short
        ektest::writeFile(sample.file("artidx.mul"), Bytes(index.Data()));
    }

    SampleSet sample;
};

TEST_P(DamagedIndex, OutOfRangeRequestsAnswerNullWithAWarning)
{
    const OpenDataFiles files(sample.path(), {.install = GetParam(), .useVerData = false});
    // The entries with bad ranges, the fragment 7, the first number past it, and numbers far
    // outside the index at both ends of int. Each gets its own log watch, so one warning cannot
    // stand in for another.
    for (const int index : {0, 1, 2, 3, 7, 8, -1, INT_MIN, INT_MAX}) {
        const ektest::LogWatch log;
        std::int32_t length = -1;
        EXPECT_EQ(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, index, &length, nullptr), nullptr) << index;
        EXPECT_EQ(length, 0) << index;
        EXPECT_TRUE(log.contains("EKReport::warning: CDHDCache::GetCacheItem")) << index << log.text();
    }
    // Both forms of an empty entry, offset -1 and length 0 at offset 0, answer null in the same
    // way but without a warning, since real indexes contain them.
    for (const int index : {4, 5}) {
        const ektest::LogWatch log;
        std::int32_t length = -1;
        EXPECT_EQ(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, index, &length, nullptr), nullptr) << index;
        EXPECT_EQ(length, 0) << index;
        EXPECT_FALSE(log.contains("EKReport::warning")) << "an empty entry is no oddity: " << log.text();
    }
    // The entry after all the bad ones is still served: ten bytes from offset 4, with its extra
    // value of 77.
    std::int32_t extra = 0;
    EXPECT_EQ(Item(ARTIDX_MUL, ART_MUL, 6, &extra), FileBytes(sample.file("art.mul"), 4, 10));
    EXPECT_EQ(extra, 77);

    // Fixed-size records have their own range check. MAP_BLOCKS is the first number past the end,
    // as the last valid block is MAP_BLOCKS - 1.
    for (const int block : {-1, MAP_BLOCKS, INT_MAX, INT_MIN}) {
        const ektest::LogWatch log;
        EXPECT_EQ(CDHDCache::GetCacheItem(MAP0_MUL, block), nullptr) << block;
        EXPECT_TRUE(log.contains("lies outside 'map0.mul'")) << block;
    }
    EXPECT_EQ(CDHDCache::GetCacheItem(ART_MUL, 0), nullptr) << "an item file has no fixed records";
    EXPECT_EQ(CDHDCache::GetCacheItem(static_cast<FileNumber>(NUM_DATA_FILES), 0), nullptr);
    std::int32_t length = -1;
    // A data file given as the index has to be refused, not read as if it held entries.
    EXPECT_EQ(CDHDCache::GetCacheItem(ART_MUL, ARTIDX_MUL, 6, &length, nullptr), nullptr) << "files swapped";
    EXPECT_EQ(length, 0);
}

// The answers and warnings must be the same whether the range is checked on a mapping or on the
// way through the disk cache.
INSTANTIATE_TEST_SUITE_P(BothInstalls, DamagedIndex, testing::Values(Install::Maximum, Install::CacheFromCd));

TEST(DiskCache, BlocksTileTheDataSpaceThroughALongRandomSequence)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    const std::vector<FileItem> items = NonEmptyItems(SharedSample().path());
    // A fixed seed, so that a failure can be repeated with the same sequence.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<std::size_t> pickItem(0, items.size() - 1);
    std::uniform_int_distribution<int> pickBlock(world::BlockNumber(world::REGION_X, world::REGION_Y),
                                                 world::BlockNumber(world::REGION_X + 95, world::REGION_Y + 95));
    std::int64_t bytesFetched = 0;
    for (int fetch = 1; fetch <= 30000; ++fetch) {
        // One fetch in four is a small map block of fixed size, the others are items of varying
        // length, so blocks of different sizes are taken and given back side by side.
        if (fetch % 4 == 0) {
            const int block = pickBlock(random);
            // The bytes are compared on each fetch, so a block that is overwritten while still
            // listed as used shows up when it is next asked for.
            ASSERT_EQ(Record(MAP0_MUL, block), FileBytes(SharedSample().file("map0.mul"), std::int64_t{block} * 196, 196));
            bytesFetched += 196;
        } else {
            const FileItem& item = items[pickItem(random)];
            ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes);
            bytesFetched += static_cast<std::int64_t>(item.bytes.size());
        }
        // Walking all headers is slow, so the lists are checked 30 times over the run and not
        // after each fetch.
        if (fetch % 1000 == 0) {
            ASSERT_TRUE(CacheListsAreSound()) << "after " << fetch << " fetches";
        }
    }
    // A condition on the test itself: if the sample set shrank or the cache grew, the sequence
    // could fit without evictions and would prove little.
    EXPECT_GT(bytesFetched, 10 * std::int64_t{CDHDCache::DiskCacheLayout().dataSpaceSize}) << "the sequence must evict";
}

// dataStart is an offset in bytes from the cache header, hence the cast before it is added.
bool DataSpaceIsZero()
{
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    const auto* data = reinterpret_cast<const std::uint8_t*>(cache.header) + cache.dataStart;
    return std::all_of(data, data + cache.dataSpaceSize, [](std::uint8_t b) { return b == 0; });
}

// Emptying the disk cache clears only what blocks taken since its layout may have written: after
// a sequence that evicts again and again the whole data space is zero, and so it is after a few
// fetches more.
TEST(DiskCache, EmptyingLeavesTheWholeDataSpaceZeroAfterEvictions)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    const std::vector<FileItem> items = NonEmptyItems(SharedSample().path());
    std::mt19937 random(20240602);
    std::uniform_int_distribution<std::size_t> pickItem(0, items.size() - 1);
    std::int64_t bytesFetched = 0;
    for (int fetch = 0; fetch < 10000; ++fetch) {
        const FileItem& item = items[pickItem(random)];
        ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes);
        bytesFetched += static_cast<std::int64_t>(item.bytes.size());
    }
    ASSERT_GT(bytesFetched, 2 * std::int64_t{CDHDCache::DiskCacheLayout().dataSpaceSize}) << "the sequence must evict";
    // No file is named, so the mappings stay and only the disk cache is emptied.
    CDHDCache::Reopen({});
    EXPECT_EQ(UsedBlocks(), 0);
    EXPECT_TRUE(DataSpaceIsZero());
    // A short second round: few blocks are taken this time, so clearing only what was used has to
    // get its bounds right again after the first emptying.
    for (int fetch = 0; fetch < 20; ++fetch) {
        const FileItem& item = items[pickItem(random)];
        ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes);
    }
    CDHDCache::Reopen({});
    EXPECT_EQ(UsedBlocks(), 0);
    EXPECT_TRUE(CacheListsAreSound());
    EXPECT_TRUE(DataSpaceIsZero());
}

TEST(DiskCache, NeighbouringIndexEntriesShareOnePage)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    // Entries 0 to 4095 form one page, so the first and last of these requests fall into the same
    // block.
    ASSERT_NE(CDHDCache::GetCacheItem(ARTIDX_MUL, 100), nullptr);
    ASSERT_NE(CDHDCache::GetCacheItem(ARTIDX_MUL, 101), nullptr);
    ASSERT_NE(CDHDCache::GetCacheItem(ARTIDX_MUL, 4095), nullptr);
    EXPECT_EQ(UsedBlocks(), 1);
    // The layout holds pointers into the live cache, so the same copy can be used below to see the
    // block taken later.
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    const CacheBlockHeader& page = cache.blocks[cache.header->mostRecent];
    // 4096 entries of 12 bytes make a page of 49152 bytes. Its key is the number of its first
    // entry, so this page has key 0 and the one begun by entry 4096 has key 4096.
    EXPECT_EQ(page.size, 4096 * 12);
    EXPECT_EQ(page.key, 0);
    ASSERT_NE(CDHDCache::GetCacheItem(ARTIDX_MUL, 4096), nullptr);
    EXPECT_EQ(UsedBlocks(), 2);
    EXPECT_EQ(cache.blocks[cache.header->mostRecent].key, 4096);
}

TEST(DiskCache, TheLastPageOfAnIndexStopsAtItsEnd)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    const int entries = EntriesOf(SharedSample().path(), SKILLS_IDX);
    // A precondition: the index must be shorter than a full page, or the page would not have to be
    // cut at the end of the file.
    ASSERT_LT(entries, 256) << "the skills index is one short page";
    // The last entry is still served in full, and the next number answers null instead of bytes
    // from behind the file's end.
    EXPECT_EQ(Record(SKILLS_IDX, entries - 1),
              FileBytes(SharedSample().file("skills.idx"), std::int64_t{entries - 1} * 12, 12));
    EXPECT_EQ(CDHDCache::GetCacheItem(SKILLS_IDX, entries), nullptr);
}

TEST(DiskCache, AFullCacheEvictsTheLeastRecentlyUsedBlocksFirst)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    // Looks through the used list without asking the cache for the block, because a lookup would
    // load it or make it the youngest and so change what is being tested.
    auto cached = [](int block) {
        const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
        for (int b = cache.header->mostRecent; b != NO_BLOCK; b = cache.blocks[b].next)
            if (cache.blocks[b].file == MAP0_MUL && cache.blocks[b].key == block)
                return true;
        return false;
    };
    // Map blocks are cached one by one. The order of use, oldest first; the first block is used
    // again after a thousand others, so that it is younger than they are.
    std::vector<int> useOrder;
    // Fetches a block and keeps useOrder in step with the cache: the number is moved to the end,
    // as the cache should move the block to the front of its list.
    auto use = [&](int block) {
        ASSERT_NE(CDHDCache::GetCacheItem(MAP0_MUL, block), nullptr);
        std::erase(useOrder, block);
        useOrder.push_back(block);
    };
    const int first = world::BlockNumber(world::START_X, world::START_Y);
    for (int block = first; block < first + 1000; ++block)
        use(block);
    // The order is now first + 1 to first + 999 and then first, so evicting by age of loading
    // instead of age of use would drop the wrong block.
    use(first);
    // Goes on until the cache holds fewer blocks than were used, which is the moment when
    // something has been evicted.
    for (int block = first + 1000; UsedBlocks() == static_cast<int>(useOrder.size()); ++block)
        use(block);
    // At least half of the block headers must have been in use by then, so an eviction while there
    // is still plenty of room fails here.
    EXPECT_GT(useOrder.size(), static_cast<std::size_t>(CDHDCache::DiskCacheLayout().numBlockHeaders / 2))
        << "nothing is evicted before the cache is full";
    // The oldest block still present divides the order: at least one block before it must be gone,
    // and each one after it must remain. A gap among the younger ones would mean that a newer
    // block went before an older one.
    const auto firstKept = std::find_if(useOrder.begin(), useOrder.end(), cached);
    EXPECT_GT(firstKept - useOrder.begin(), 0);
    EXPECT_TRUE(std::all_of(firstKept, useOrder.end(), cached)) << "only the oldest blocks are evicted";
    // This block was loaded first but used again later, so it outlives the blocks evicted by now.
    EXPECT_TRUE(cached(first));
    EXPECT_TRUE(CacheListsAreSound());
}

TEST(DiskCache, CacheFileIsPrivateAndGoneAfterShutDown)
{
    OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .cacheMegabytes = 2});
    const std::string cacheFile = files.workingDirectory() + "/cache0.ek";
    struct stat status {};
    // Uses lstat so that a symbolic link would show up as a link and not as the file it points to.
    ASSERT_EQ(::lstat(cacheFile.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // Read and write for the owner only, with no rights for the group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A megabyte is 1,000,000 bytes here, not 1,048,576.
    EXPECT_EQ(status.st_size, 2'000'000);
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    EXPECT_EQ(cache.totalSize, 2'000'000);
    EXPECT_EQ(cache.numBlockHeaders, 8000);
    // The file header takes 24 bytes and each of the 8000 block headers another 24, so the data
    // begins at byte 192,024.
    EXPECT_EQ(cache.dataStart, 24 + 24 * 8000);
    const ektest::LogWatch log;
    // Closed by hand so that the test can look at the directory afterwards; the destructor then
    // finds the cache already closed and does nothing more to it.
    files.Close();
    EXPECT_FALSE(ektest::fileExists(cacheFile));
    EXPECT_TRUE(log.contains("CDHDCache::shutdown: removing cache file './cache0.ek'\n"));
}

TEST(DiskCache, ALinkInThePlaceOfTheCacheFileIsNotFollowed)
{
    const ektest::TempDir hardDisk;
    ektest::writeFile(hardDisk.file("precious"), "keep me");
    // The target is relative, so the link points to the file beside it. Opening the link for
    // writing would overwrite that file.
    ASSERT_EQ(::symlink("precious", hardDisk.file("cache0.ek").c_str()), 0);
    OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .hardDisk = hardDisk.path()});
    struct stat status {};
    ASSERT_EQ(::lstat(hardDisk.file("cache0.ek").c_str(), &status), 0);
    // A regular file has taken the place of the link itself.
    EXPECT_TRUE(S_ISREG(status.st_mode));
    files.Close();
    // Read after closing, so that it covers both the making and the removal of the cache file.
    EXPECT_EQ(ektest::readFile(hardDisk.file("precious")), "keep me");
    EXPECT_FALSE(ektest::fileExists(hardDisk.file("cache0.ek")));
}

TEST(DiskCache, OnlyTheFileThisRunMadeIsRemoved)
{
    const ektest::TempDir hardDisk;
    OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .hardDisk = hardDisk.path()});
    // Moves the cache file away while it is in use and puts another file under its name, so that
    // the name alone no longer tells whose file it is.
    ASSERT_EQ(::rename(hardDisk.file("cache0.ek").c_str(), hardDisk.file("moved").c_str()), 0);
    ektest::writeFile(hardDisk.file("cache0.ek"), "another program's file");
    const ektest::LogWatch log;
    files.Close();
    // The shutdown has to compare the file found under the name with the one it made, leave a
    // stranger in place and say so in the log.
    EXPECT_EQ(ektest::readFile(hardDisk.file("cache0.ek")), "another program's file");
    EXPECT_TRUE(log.contains("no longer the file this run made")) << log.text();
}

TEST(DiskCache, ACacheSizeOutsideItsRangeIsBroughtInside)
{
    struct Case {
        std::int32_t setting;
        std::int32_t megabytes;
        bool warned;
    };
    // The upper limit follows from 32-bit sizes: 2147 * 1,000,000 = 2,147,000,000 still fits below
    // 2,147,483,647, while 2148 * 1,000,000 does not. Values on the limits themselves are kept
    // without a warning.
    for (const Case& c : {Case{0, 1, true}, Case{-3, 1, true}, Case{1, 1, false}, Case{64, 64, false},
                          Case{2147, 2147, false}, Case{2148, 2147, true}, Case{INT32_MAX, 2147, true}}) {
        const ektest::LogWatch log;
        EXPECT_EQ(CDHDCache::CacheMegabytes(c.setting), c.megabytes) << c.setting;
        EXPECT_EQ(log.contains("EKReport::warning: CDHDCache::Init(): CacheSize"), c.warned) << c.setting;
    }
    // The same correction seen through a real start: a setting of 0 gives a cache file of one
    // megabyte.
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .cacheMegabytes = 0});
    EXPECT_EQ(CDHDCache::DiskCacheLayout().totalSize, 1'000'000);
}

TEST(DataFileCache, LookupsAfterShutDownAnswerNothing)
{
    OpenDataFiles files(SharedSample().path(), {});
    files.Close();
    // Begun after closing, so the error found below comes from the lookup and not from the
    // shutdown.
    const ektest::LogWatch log;
    std::int32_t length = -1;
    EXPECT_EQ(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, 16384 + world::item::CHAIR, &length, nullptr), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(log.contains("EKReport::error: CDHDCache::GetCacheItem: 'shutdownSequenceStarted'"));
    // The lookup of fixed-size records has to notice the shutdown as well, since the mappings it
    // would read from are gone.
    EXPECT_EQ(CDHDCache::GetCacheItem(MAP0_MUL, 0), nullptr);
}

TEST(DataFileCacheDeathTest, AFileMissingFromAMaximumInstallIsFatalAndNamed)
{
    // A sample set of its own, because the test deletes a file from it and the shared one must
    // stay whole.
    const SampleSet sample;
    ASSERT_EQ(::unlink(sample.file("gumpart.mul").c_str()), 0);
    // EXPECT_EXIT runs the opening in a child process, so the exit does not end the other tests.
    // The text is a regular expression, hence the escaped dot.
    EXPECT_EXIT(OpenDataFiles(sample.path(), {}), testing::ExitedWithCode(1),
                "Failed to open 'gumpart\\.mul' from HD using a maximum install");
}

TEST(DataFileCacheDeathTest, AFileOnNeitherPathIsFatalAndNamed)
{
    const SampleSet sample;
    ASSERT_EQ(::unlink(sample.file("multi.idx").c_str()), 0);
    // Without a hard-disk path given, the working directory is an empty one, so neither place has
    // the file and the message names both.
    EXPECT_EXIT(OpenDataFiles(sample.path(), {.install = Install::CacheFromCd}), testing::ExitedWithCode(1),
                "cannot open file 'multi\\.idx' from either HD or CD");
}

// A FIFO in the place of a data file stops the start with the missing file's text at once,
// instead of waiting for a writer that never comes.
TEST(DataFileCacheDeathTest, AFifoInThePlaceOfADataFileIsFatalAndNamed)
{
    const SampleSet sample;
    ASSERT_EQ(::unlink(sample.file("art.mul").c_str()), 0);
    ASSERT_EQ(::mkfifo(sample.file("art.mul").c_str(), 0600), 0);
    EXPECT_EXIT(OpenDataFiles(sample.path(), {}), testing::ExitedWithCode(1),
                "Failed to open 'art\\.mul' from HD using a maximum install");
}

// The records and items of a few pairs, the replaced ones among them, as digests.
std::vector<std::uint64_t> RecordsAndItemsOf(const std::string& dataSet)
{
    std::vector<std::uint64_t> digests;
    for (const FileNumber indexFile : {TEXIDX_MUL, MULTI_IDX, GUMPIDX_MUL}) {
        // The count is taken from the files as they are now, so after an index has been rewritten
        // the list covers the new entries only.
        const int entries = EntriesOf(dataSet, indexFile);
        for (int index = 0; index < entries; ++index) {
            digests.push_back(Digest(Record(indexFile, index)));
            digests.push_back(Digest(Item(indexFile, DataFileOf(indexFile), index)));
        }
    }
    return digests;
}

// Files written again while the cache is open, then mapped again: their records and items are
// then what a cache opened afresh over the new files answers, and the disk cache holds nothing of
// the old files (no used block, a zero data space), in either install.
class ReopenedFiles : public testing::TestWithParam<Install> {};

TEST_P(ReopenedFiles, AnswerWhatACacheOpenedAfreshAnswers)
{
    // Works on a copy of the shared set, because the files are rewritten below.
    const ektest::TempDir dataSet;
    std::filesystem::copy(SharedSample().path(), dataSet.path(), std::filesystem::copy_options::recursive);
    const Settings settings{.install = GetParam()};
    std::vector<std::uint64_t> reopened;
    {
        const OpenDataFiles files(dataSet.path(), settings);
        (void)RecordsAndItemsOf(dataSet.path());
        // One texture of 8 bytes, and a multi index that names a single empty entry.
        ektest::writeFile(dataSet.file("texidx.mul"), std::string("\0\0\0\0\x08\0\0\0\0\0\0\0", INDEX_ENTRY_BYTES));
        // Eight bytes, matching the single texture entry written above: offset 0, length 8, extra
        // 0.
        ektest::writeFile(dataSet.file("texmaps.mul"), "abcdefgh");
        // Bytes of FF make the offset and the length -1, which marks an empty entry.
        ektest::writeFile(dataSet.file("multi.idx"), std::string(INDEX_ENTRY_BYTES, '\xFF'));
        // The three files rewritten above must all be named, since Reopen maps again only what it
        // is told. The data file of the multi pair was not touched and is left out.
        constexpr FileNumber replaced[] = {TEXIDX_MUL, TEXMAPS_MUL, MULTI_IDX};
        CDHDCache::Reopen(replaced);
        // Only the install from the CD has a disk cache whose emptiness can be looked at.
        if (GetParam() == Install::CacheFromCd) {
            const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
            EXPECT_EQ(UsedBlocks(), 0);
            EXPECT_TRUE(CacheListsAreSound());
            const auto* data = reinterpret_cast<const std::uint8_t*>(cache.header) + cache.dataStart;
            EXPECT_TRUE(std::all_of(data, data + cache.dataSpaceSize, [](std::uint8_t b) { return b == 0; }));
        }
        // The old texture had been served before, so this shows that neither the old index entry
        // nor the old bytes are still in use.
        EXPECT_EQ(Item(TEXIDX_MUL, TEXMAPS_MUL, 0), "abcdefgh");
        EXPECT_EQ(CDHDCache::RecordCount(MULTI_IDX), 1);
        // Taken inside the scope, since the second cache can be opened only when the first one is
        // closed.
        reopened = RecordsAndItemsOf(dataSet.path());
    }
    const OpenDataFiles files(dataSet.path(), settings);
    EXPECT_EQ(reopened, RecordsAndItemsOf(dataSet.path()));
}

// A reopen changes the generations of the files mapped again and, through the disk cache, of every
// file read through it, whose records the emptied cache moves; those of the files read straight
// from their mappings stay. A hard disk holding the animation files gives the install from the CD
// files of both kinds.
TEST_P(ReopenedFiles, ChangeTheGenerationsOfTheFilesWhoseRecordsMove)
{
    // In a maximum install this directory is not used: OpenDataFiles then works in the data set's
    // own directory.
    const ektest::TempDir hardDisk;
    for (const char* name : {"anim.idx", "anim.mul"})
        std::filesystem::copy_file(SharedSample().file(name), hardDisk.file(name));
    const OpenDataFiles files(SharedSample().path(), {.install = GetParam(), .hardDisk = hardDisk.path()});
    // These two lines check the setup: the animation files are read from the hard disk in both
    // installs, the textures only in the maximum one.
    ASSERT_TRUE(CDHDCache::IsHardDiskFile(ANIM_MUL));
    ASSERT_EQ(CDHDCache::IsHardDiskFile(TEXMAPS_MUL), GetParam() == Install::Maximum);
    (void)RecordsAndItemsOf(SharedSample().path());
    std::uint32_t before[NUM_DATA_FILES];
    for (const CACHE_INFO& info : cacheInfo)
        before[info.file] = CDHDCache::Generation(info.file);
    const std::uint32_t animBefore = CDHDCache::Generation(ANIM_IDX, ANIM_MUL);
    const std::uint32_t texturesBefore = CDHDCache::Generation(TEXIDX_MUL, TEXMAPS_MUL);
    // Only the data half of the texture pair is mapped again, so the pair checks below show
    // whether a change of one half is enough.
    constexpr FileNumber replaced[] = {TEXMAPS_MUL};
    CDHDCache::Reopen(replaced);
    for (const CACHE_INFO& info : cacheInfo) {
        // In a maximum install only the textures' data file moves. In the install from the CD the
        // files read through the emptied cache move as well, which leaves just the two animation
        // files unchanged.
        const bool moved = info.file == TEXMAPS_MUL || !CDHDCache::IsHardDiskFile(info.file);
        EXPECT_EQ(CDHDCache::Generation(info.file) != before[info.file], moved) << info.name;
    }
    // A generation can be asked for a pair. It stays while both files stay and changes when either
    // does, whichever of the two is named first.
    EXPECT_EQ(CDHDCache::Generation(ANIM_IDX, ANIM_MUL), animBefore);
    EXPECT_NE(CDHDCache::Generation(TEXIDX_MUL, TEXMAPS_MUL), texturesBefore);
    EXPECT_NE(CDHDCache::Generation(TEXMAPS_MUL, TEXIDX_MUL), texturesBefore);
}

// The patches taken in or dropped change what any file serves: every generation changes.
TEST_P(ReopenedFiles, APatchChangeChangesEveryGeneration)
{
    const OpenDataFiles files(SharedSample().path(), {.install = GetParam()});
    std::uint32_t before[NUM_DATA_FILES];
    for (const CACHE_INFO& info : cacheInfo)
        before[info.file] = CDHDCache::Generation(info.file);
    // Drops the patches without mapping any file again, so the change of generations cannot come
    // from a reopen.
    FreeVersionFile();
    for (const CACHE_INFO& info : cacheInfo)
        EXPECT_NE(CDHDCache::Generation(info.file), before[info.file]) << info.name;
}

INSTANTIATE_TEST_SUITE_P(BothInstalls, ReopenedFiles, testing::Values(Install::Maximum, Install::CacheFromCd));

// A reopen that names no file keeps every mapping, yet empties the disk cache as Init made it and
// changes the generations of the files read through it, so that what was learnt of the records
// served before is forgotten.
// The header and every block header as a cache just made lays them out: one free block over the
// whole data space, every other header spare in order.
testing::AssertionResult LaidOutAsNew()
{
    const DISK_CACHE_LAYOUT cache = CDHDCache::DiskCacheLayout();
    // Header 0 is the free block, which leaves headers 1 to last for the spare list.
    const int last = cache.numBlockHeaders - 1;
    const CacheFileHeader& header = *cache.header;
    if (header.mostRecent != NO_BLOCK || header.leastRecent != NO_BLOCK || header.firstFree != 0 ||
        header.lastFree != 0 || header.firstSpare != 1 || header.lastSpare != last)
        return testing::AssertionFailure() << "the cache header differs";
    for (int block = 0; block <= last; ++block) {
        const CacheBlockHeader& b = cache.blocks[block];
        // The spare headers form a chain in rising order: header 1 has nothing before it, the last
        // has nothing after it, and their sizes and offsets are zero. Header 0 stands alone, with
        // the whole data space as its size.
        const CacheBlockHeader laidOut = block == 0 ? CacheBlockHeader{cache.dataSpaceSize, 0, cache.dataStart,
                                                                       NO_BLOCK, NO_BLOCK, 0}
                                                    : CacheBlockHeader{0, 0, 0, block < last ? block + 1 : NO_BLOCK,
                                                                       block > 1 ? block - 1 : NO_BLOCK, 0};
        // Compared field by field, so a stale key or file number left in a header is found even
        // when its links are right again.
        if (b.size != laidOut.size || b.file != laidOut.file || b.offset != laidOut.offset ||
            b.next != laidOut.next || b.prev != laidOut.prev || b.key != laidOut.key)
            return testing::AssertionFailure() << "block header " << block << " differs";
    }
    return testing::AssertionSuccess();
}

// Emptying the disk cache lays out again only the headers and lookup entries taken since its
// layout: after sequences that take a few blocks, and that evict again and again, every header is
// as in a new cache, and the cache then serves the files' bytes as a new one does.
TEST(DiskCache, EmptyingLaysTheHeadersOutAsNew)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd, .useVerData = false});
    const std::vector<FileItem> items = NonEmptyItems(SharedSample().path());
    std::mt19937 random(20261220);
    std::uniform_int_distribution<std::size_t> pickItem(0, items.size() - 1);
    // Emptying is tried with nothing taken, with a few blocks, and after long runs. The 40 fetches
    // come after 5000, so headers left over from the long run would show once the short one is
    // emptied. The generator is not seeded again, so each round goes on with new picks.
    for (const int fetches : {0, 3, 5000, 40, 8000}) {
        for (int fetch = 0; fetch < fetches; ++fetch) {
            const FileItem& item = items[pickItem(random)];
            ASSERT_EQ(Item(item.indexFile, DataFileOf(item.indexFile), item.index), item.bytes);
        }
        // Checked before the emptying, as the state it starts from has to be sound for the result
        // to mean anything.
        ASSERT_TRUE(CacheListsAreSound()) << "after " << fetches << " fetches";
        CDHDCache::Reopen({});
        EXPECT_TRUE(LaidOutAsNew()) << "after " << fetches << " fetches";
    }
}

TEST(DataFileCache, AReopenOfNoFileEmptiesTheDiskCacheAndKeepsTheRecords)
{
    const OpenDataFiles files(SharedSample().path(), {.install = Install::CacheFromCd});
    const std::vector<std::uint64_t> before = RecordsAndItemsOf(SharedSample().path());
    // Shows that the cache held something, or the empty list expected later would prove nothing.
    ASSERT_GT(UsedBlocks(), 0);
    std::uint32_t generations[NUM_DATA_FILES];
    for (const CACHE_INFO& info : cacheInfo)
        generations[info.file] = CDHDCache::Generation(info.file);
    CDHDCache::Reopen({});
    EXPECT_EQ(UsedBlocks(), 0);
    EXPECT_TRUE(CacheListsAreSound());
    // No file lies on the hard disk in this setup, so each one is read through the emptied cache
    // and has to change its generation.
    for (const CACHE_INFO& info : cacheInfo)
        EXPECT_NE(CDHDCache::Generation(info.file), generations[info.file]) << info.name;
    // The records are fetched anew through the emptied cache and must be the same as before,
    // patches included.
    EXPECT_EQ(RecordsAndItemsOf(SharedSample().path()), before);
}

}  // namespace
