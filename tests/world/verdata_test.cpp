/*
 * Writes small patch files to a temporary directory, loads them with LoadVersionFile and checks
 * where each entry ends up. Entries for single records are chained in verLookup and found again
 * through FindPatch, while group and font entries are handed to the functions in verDataReceivers.
 * The tests put recording functions there, which note each block as an offset from verData, so
 * that deliveries can be compared with the places the file itself states. Bad entries must be
 * skipped with a log line that gives their position, without stopping the ones after them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "datagen/animdatawriter.h"
#include "datagen/bytewriter.h"
#include "datagen/hueswriter.h"
#include "datagen/sampleworld.h"
#include "datagen/tiledatawriter.h"
#include "datagen/verdatawriter.h"
#include "foundation/filemanager.h"
#include "platform/mmf.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "world/verdata.h"

namespace {

namespace world = datagen::world;

// One entry of a patch file as the tests lay it out, with its data or with a stated offset and
// length of their own.
struct RawEntry {
    std::int32_t fileId;
    std::int32_t index;
    datagen::Bytes data;
    std::int32_t extra = 0;
    // When set, offset and length go into the file as they are and data is not written, which lets
    // a test point an entry at a place that does not exist.
    bool statedPlace = false;
    std::int32_t offset = 0;
    std::int32_t length = 0;
};

// A patch file: the count (the number of entries unless given), the entries, then the data of
// each entry without a stated place, in order.
std::string PatchFile(const std::vector<RawEntry>& entries, std::int64_t count = -1)
{
    datagen::ByteWriter file;
    // Any count from 0 up is written as given, even if it does not match the entries. Only a
    // negative one is replaced by their number.
    file.U32(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int64_t>(entries.size())));
    // The data starts after the 4-byte count and the 20-byte entries, so at 4 + 20 * 2 = 44 for
    // two of them.
    std::int32_t dataOffset = static_cast<std::int32_t>(4 + 20 * entries.size());
    for (const RawEntry& entry : entries) {
        file.I32(entry.fileId);
        file.I32(entry.index);
        file.I32(entry.statedPlace ? entry.offset : dataOffset);
        file.I32(entry.statedPlace ? entry.length : static_cast<std::int32_t>(entry.data.size()));
        file.I32(entry.extra);
        // An entry with a stated place adds no data, so it must not move the offsets of those
        // after it.
        if (!entry.statedPlace)
            dataOffset += static_cast<std::int32_t>(entry.data.size());
    }
    // Has to go through the entries in the same order and with the same condition as the loop
    // above, or the offsets already written would point at the wrong data.
    for (const RawEntry& entry : entries)
        if (!entry.statedPlace)
            file.Append(entry.data);
    return datatest::Bytes(file.Data());
}

datagen::Bytes Filled(std::size_t size, std::uint8_t value)
{
    return datagen::Bytes(size, value);
}

// What the receivers were handed: the number, where the block lies in the patch file and its
// length, per kind of group patch.
struct Delivery {
    int number;
    // Counted from the start of verData. An offset can still be compared after the call has
    // returned, and it also shows that the receiver was given the block in place and not a copy.
    std::ptrdiff_t offset;
    std::size_t length;
    // Lets whole vectors of deliveries be compared with EXPECT_EQ.
    bool operator==(const Delivery&) const = default;
};
// Indexed by Kind. The receivers are plain functions with no object to keep state in, so this and
// refuse are globals that the fixture resets before each test.
std::vector<Delivery> received[4];
bool refuse = false;

// The template argument makes a separate function for each kind, all with the signature the
// receivers need, so a delivery to the wrong table lands in the wrong list.
template <int kind>
bool Receive(int number, const std::uint8_t* data, std::size_t length)
{
    received[kind].push_back({number, data - verData, length});
    return !refuse;
}

// The order matches the initializer of verDataReceivers in the fixture, and the values index
// received.
enum Kind { TILES, ANIMS, HUES, FONTS };

// Gives each test an empty directory as its working directory, the patch setting switched on and
// recording receivers, and restores the globals afterwards.
class PatchFileTest : public testing::Test {
protected:
    PatchFileTest() : cwd(dir.path()), savedUseVerData(bUseVerData)
    {
        // Restarted once the working directory has changed, so that the file manager starts up in
        // the test's own directory.
        FileManager::shutdown();
        FileManager::startup();
        bUseVerData = true;
        for (std::vector<Delivery>& deliveries : received)
            deliveries.clear();
        refuse = false;
        verDataReceivers = {Receive<TILES>, Receive<ANIMS>, Receive<HUES>, Receive<FONTS>};
    }

    ~PatchFileTest() override
    {
        // The loaded file is released while the fixture is still whole, before the file manager
        // stops and the members that hold the directory are destroyed.
        FreeVersionFile();
        verDataReceivers = {};
        bUseVerData = savedUseVerData;
        FileManager::shutdown();
    }

    void Load(const std::string& patchFile)
    {
        // The file has to be in place before the load, and each call overwrites the one before it.
        ektest::writeFile(dir.file("verdata.mul"), patchFile);
        LoadVersionFile();
    }

    // Gives "(none)" where there is no patch, so that a missing patch differs from one of length
    // 0, which gives an empty string.
    static std::string PatchedBytes(FileNumber file, int index)
    {
        const PATCH_ENTRY* patch = FindPatch(file, index);
        return patch != nullptr ? std::string(reinterpret_cast<const char*>(verData + patch->offset),
                                              static_cast<std::size_t>(patch->length))
                                : std::string("(none)");
    }

    // Members are built in this order and destroyed in reverse: the directory exists before cwd
    // enters it, and cwd leaves it before dir goes.
    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
    bool savedUseVerData;
};

TEST_F(PatchFileTest, TheLaterOfTwoEntriesForARecordIsFound)
{
    // The numbers 100 and 100 + VERDATA_BUCKETS share a chain, so the lookup has to compare the
    // record number too. Of the two entries for 100, the later one with extra 33 must win.
    Load(PatchFile({{ART_MUL, 100, Filled(8, 1), 11},
                    {ART_MUL, 100 + VERDATA_BUCKETS, Filled(8, 2)},  // the same chain
                    {ART_MUL, 100, Filled(8, 3), 33},
                    {MAP0_MUL, 100, Filled(196, 4)}}));
    // Counts every entry in the file, including the one for record 100 that a later entry
    // replaces.
    EXPECT_EQ(numVerItems, 4);
    EXPECT_EQ(PatchedBytes(ART_MUL, 100), std::string(8, '\3'));
    EXPECT_EQ(FindPatch(ART_MUL, 100)->extra, 33);
    EXPECT_EQ(PatchedBytes(ART_MUL, 100 + VERDATA_BUCKETS), std::string(8, '\2'));
    EXPECT_EQ(PatchedBytes(MAP0_MUL, 100), std::string(196, '\4'));
    EXPECT_EQ(FindPatch(ARTIDX_MUL, 100), nullptr) << "art patches are kept under the data file";
    EXPECT_EQ(FindPatch(ART_MUL, 101), nullptr);
}

TEST_F(PatchFileTest, EntriesOfOtherFileIdsChangeNothing)
{
    const ektest::LogWatch log;
    // None of these ids belongs to a record file or a table that takes patches. They are counted
    // but passed over without a warning, unlike the bad entries of known files.
    Load(PatchFile({{17, 0, Filled(64, 1)}, {29, 0, Filled(64, 1)}, {34, 0, Filled(64, 1)}, {-1, 0, Filled(64, 1)}}));
    EXPECT_EQ(numVerItems, 4);
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        for (const PATCH_ENTRY* chain : verLookup[file])
            EXPECT_EQ(chain, nullptr);
    for (const std::vector<Delivery>& deliveries : received)
        EXPECT_TRUE(deliveries.empty());
    EXPECT_FALSE(log.contains("EKReport::warning")) << log.text();
}

// Builds a font block in which each glyph is 3 bytes, starting with its width and height, followed
// by two bytes for each pixel. A 3 by 2 glyph takes 3 + 12 = 15 bytes.
datagen::Bytes Font(int glyphs, int width, int height)
{
    datagen::ByteWriter font;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        font.U8(static_cast<std::uint32_t>(width));
        font.U8(static_cast<std::uint32_t>(height));
        font.U8(static_cast<std::uint32_t>(glyph % 5));
        for (int pixel = 0; pixel < width * height; ++pixel)
            font.U16(static_cast<std::uint32_t>(glyph));
    }
    return font.Take();
}

// The block of entry `entry` of the loaded file, as a delivery of group or font `number`.
Delivery BlockOf(int entry, int number)
{
    // Skips the count, the entries before this one, and this entry's file id and index. For entry
    // 1 that is 4 + 20 + 8 = 32.
    const std::uint8_t* field = verData + 4 + 20 * entry + 8;
    // Puts the little-endian bytes together by hand, so the expected place comes from the file's
    // bytes and not from the loader's own reading of them.
    const std::int32_t offset = field[0] | field[1] << 8 | field[2] << 16 | field[3] << 24;
    const std::int32_t length = field[4] | field[5] << 8 | field[6] << 16 | field[7] << 24;
    return {number, offset, static_cast<std::size_t>(length)};
}

TEST_F(PatchFileTest, GroupPatchesReachTheirTablesWithTheirNumbersAndBlocks)
{
    Load(PatchFile({{VERDATA_TILEDATA, 511, Filled(LAND_TILE_GROUP_BYTES, 1)},
                    {VERDATA_TILEDATA, 512, datagen::ItemTileGroupBytes(0)},
                    {VERDATA_ANIMDATA, 2047, datagen::AnimDataGroupBytes(2047)},
                    {VERDATA_HUES, 374, datagen::HueGroupBytes(374)},
                    {VERDATA_HUES, 0, Filled(HUE_GROUP_BYTES + 10, 2)},
                    {VERDATA_FONT, 24, Font(FONT_GLYPHS, 3, 2)}}));
    // Both the order of the deliveries and their blocks are compared. Land group 511 and item
    // group 512 go to the same receiver with their numbers unchanged.
    EXPECT_EQ(received[TILES], (std::vector<Delivery>{BlockOf(0, 511), BlockOf(1, 512)}));
    EXPECT_EQ(received[TILES][1].length, ITEM_TILE_GROUP_BYTES);
    EXPECT_EQ(received[ANIMS], (std::vector<Delivery>{BlockOf(2, 2047)}));
    EXPECT_EQ(received[HUES], (std::vector<Delivery>{BlockOf(3, 374), BlockOf(4, 0)}));
    EXPECT_EQ(received[HUES][1].length, HUE_GROUP_BYTES + 10) << "a longer block is handed on whole";
    EXPECT_EQ(received[FONTS], (std::vector<Delivery>{BlockOf(5, 24)}));
}

TEST_F(PatchFileTest, APatchItsTableRefusesIsLogged)
{
    refuse = true;
    const ektest::LogWatch log;
    Load(PatchFile({{VERDATA_HUES, 3, datagen::HueGroupBytes(3)}}));
    // The block was offered once, so the warning comes from the receiver's answer and not from a
    // check made before the call.
    EXPECT_EQ(received[HUES].size(), 1u);
    EXPECT_TRUE(log.contains("entry 0 (file id 32, number 3) was refused by its table; skipped")) << log.text();
}


TEST_F(PatchFileTest, AFontPatchNeedsEveryGlyphInsideItsBlock)
{
    datagen::Bytes cut = Font(FONT_GLYPHS, 2, 2);
    // Takes away half of the last pixel, so only the final glyph runs past its block.
    cut.pop_back();
    // Glyphs of no size are still valid: each is just its 3 bytes, and the font is delivered.
    datagen::Bytes empty = Font(FONT_GLYPHS, 0, 0);
    Load(PatchFile({{VERDATA_FONT, 1, cut}, {VERDATA_FONT, 2, empty}, {VERDATA_FONT, 3, Font(FONT_GLYPHS, 255, 1)}}));
    // Font 1 was the cut one. Entries 1 and 2 arrive as fonts 2 and 3.
    EXPECT_EQ(received[FONTS], (std::vector<Delivery>{BlockOf(1, 2), BlockOf(2, 3)}));
}

TEST_F(PatchFileTest, BadEntriesAreSkippedWithALogLineAndTheRestApplied)
{
    struct Case {
        RawEntry entry;
        const char* why;
    };
    // Several cases miss a limit by one: 195 bytes for a map record of 196, 707 for a hue group of
    // 708, group 1024 of 1024. With offset 40 and length INT32_MAX the end would not fit in 32
    // bits, so the range check must not rely on a plain 32-bit sum.
    const std::vector<Case> cases = {
        {{ART_MUL, 1, {}, 0, true, 1 << 20, 10}, "lies outside the patch file"},
        {{ART_MUL, 2, {}, 0, true, 4, -1}, "lies outside the patch file"},
        {{ART_MUL, 3, {}, 0, true, -8, 4}, "lies outside the patch file"},
        {{ART_MUL, 4, {}, 0, true, 40, INT32_MAX}, "lies outside the patch file"},
        {{ART_MUL, -4, Filled(4, 1)}, "names no record"},
        {{MAP0_MUL, 5, Filled(195, 1)}, "is shorter than a record of its file"},
        {{VERDATA_TILEDATA, 1024, Filled(1188, 0)}, "has a group number outside its table"},
        {{VERDATA_TILEDATA, -1, Filled(1188, 0)}, "has a group number outside its table"},
        {{VERDATA_TILEDATA, 512, Filled(ITEM_TILE_GROUP_BYTES - 1, 0)}, "is shorter than its group"},
        {{VERDATA_TILEDATA, 0, Filled(LAND_TILE_GROUP_BYTES - 1, 0)}, "is shorter than its group"},
        {{VERDATA_ANIMDATA, 0, Filled(ANIMDATA_GROUP_BYTES - 1, 0)}, "is shorter than its group"},
        {{VERDATA_ANIMDATA, 2048, Filled(548, 0)}, "has a group number outside its table"},
        {{VERDATA_HUES, 375, Filled(708, 0)}, "has a group number outside its table"},
        {{VERDATA_HUES, 0, Filled(707, 0)}, "is shorter than its group"},
        {{VERDATA_FONT, 25, Font(FONT_GLYPHS, 1, 1)}, "has a font number outside the fonts"},
        {{VERDATA_FONT, 3, Font(FONT_GLYPHS - 1, 4, 4)}, "has glyphs that run past its data"},
    };
    // Entries go in case by case, so the index of a case is also the entry number its log line
    // must show.
    std::vector<RawEntry> entries;
    for (const Case& c : cases)
        entries.push_back(c.entry);
    // A good entry at the very end shows that the loader kept going after all the bad ones.
    entries.push_back({ART_MUL, 99, Filled(6, 9)});
    const ektest::LogWatch log;
    Load(PatchFile(entries));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string line = "LoadVersionFile(): entry " + std::to_string(i) + " (file id " +
                                 std::to_string(cases[i].entry.fileId) + ", number " +
                                 std::to_string(cases[i].entry.index) + ") ";
        EXPECT_TRUE(log.contains("EKReport::warning: " + line + cases[i].why)) << line << "\n" << log.text();
    }
    // The map record and the receivers are checked as well, since an entry that is logged must not
    // also be applied.
    for (const int index : {1, 2, 3, 4, -4})
        EXPECT_EQ(FindPatch(ART_MUL, index), nullptr) << index;
    EXPECT_EQ(FindPatch(MAP0_MUL, 5), nullptr);
    for (const std::vector<Delivery>& deliveries : received)
        EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(PatchedBytes(ART_MUL, 99), std::string(6, '\x09'));
}

TEST_F(PatchFileTest, ACountBeyondTheFileReadsTheEntriesThere)
{
    const ektest::LogWatch log;
    // The file is 4 + 40 + 6 = 50 bytes long. After the count there is room for two whole entries,
    // and the 6 data bytes left over must not be read as a third.
    Load(PatchFile({{ART_MUL, 7, Filled(3, 1)}, {ART_MUL, 8, Filled(3, 2)}}, 1'000'000));
    EXPECT_TRUE(log.contains("names 1000000 entries but holds")) << log.text();
    EXPECT_EQ(PatchedBytes(ART_MUL, 7), std::string(3, '\1'));
    EXPECT_EQ(PatchedBytes(ART_MUL, 8), std::string(3, '\2'));
}

TEST_F(PatchFileTest, AZeroLengthEntryHidesItsRecord)
{
    Load(PatchFile({{STATICS0_MUL, 12, {}}, {ART_MUL, 12, Filled(5, 5)}}));
    // The entry is found with length 0, where null would mean that the record has no patch. A
    // caller has to tell the two apart, since null sends it to the unpatched record.
    const PATCH_ENTRY* hidden = FindPatch(STATICS0_MUL, 12);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->length, 0);
}

TEST_F(PatchFileTest, WithUseVerDataOffOrNoFileNothingIsLoaded)
{
    bUseVerData = false;
    // The file is there and well formed, so only the setting can keep it from being loaded.
    Load(PatchFile({{ART_MUL, 7, Filled(3, 1)}}));
    EXPECT_EQ(verData, nullptr);
    EXPECT_EQ(FindPatch(ART_MUL, 7), nullptr);
    bUseVerData = true;
    // Now the setting is on and the file is gone, which has to give the same empty state.
    ASSERT_EQ(std::remove(dir.file("verdata.mul").c_str()), 0);
    LoadVersionFile();
    EXPECT_EQ(verData, nullptr);
    EXPECT_EQ(numVerItems, 0);
}

TEST_F(PatchFileTest, TheSampleSetsPatchesReachTheirTables)
{
    ektest::writeFile(dir.file("verdata.mul"), ektest::readFile(datatest::SharedSample().file("verdata.mul")));
    const ektest::LogWatch log;
    LoadVersionFile();
    EXPECT_FALSE(log.contains("EKReport::warning")) << log.text();
    ASSERT_EQ(received[TILES].size(), 1u);
    // Item groups are numbered after the land groups, so the sign's group within the items is
    // moved up by LAND_TILE_GROUPS.
    EXPECT_EQ(received[TILES][0].number, LAND_TILE_GROUPS + world::item::PATCHED_SIGN / 32);
    const datagen::Bytes patchedGroup = datagen::ItemTileGroupBytes(world::item::PATCHED_SIGN / 32, true);
    // Compares the delivered bytes with the generator's patched group, so the content is checked
    // as well as the number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(verData + received[TILES][0].offset), received[TILES][0].length),
              datatest::Bytes(patchedGroup));
    ASSERT_EQ(received[ANIMS].size(), 1u);
    EXPECT_EQ(received[ANIMS][0].number, world::item::BLINKING_SIGN / 8);
    ASSERT_EQ(received[HUES].size(), 1u);
    EXPECT_EQ(received[HUES][0].number, world::hue::PATCHED_GROUP);
}

}  // namespace
