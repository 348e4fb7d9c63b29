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
    bool statedPlace = false;
    std::int32_t offset = 0;
    std::int32_t length = 0;
};

// A patch file: the count (the number of entries unless given), the entries, then the data of
// each entry without a stated place, in order.
std::string PatchFile(const std::vector<RawEntry>& entries, std::int64_t count = -1)
{
    datagen::ByteWriter file;
    file.U32(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int64_t>(entries.size())));
    std::int32_t dataOffset = static_cast<std::int32_t>(4 + 20 * entries.size());
    for (const RawEntry& entry : entries) {
        file.I32(entry.fileId);
        file.I32(entry.index);
        file.I32(entry.statedPlace ? entry.offset : dataOffset);
        file.I32(entry.statedPlace ? entry.length : static_cast<std::int32_t>(entry.data.size()));
        file.I32(entry.extra);
        if (!entry.statedPlace)
            dataOffset += static_cast<std::int32_t>(entry.data.size());
    }
    for (const RawEntry& entry : entries)
        if (!entry.statedPlace)
            file.Append(entry.data);
    return datatest::Bytes(file.Data());
}

datagen::Bytes Filled(std::size_t size, std::uint8_t value)
{
    return datagen::Bytes(size, value);
}

// What the receivers were handed.
struct Received {
    std::vector<std::pair<int, std::vector<LAND_TILE_PATCH>>> land;
    std::vector<std::pair<int, std::vector<ITEM_TILE_PATCH>>> items;
    std::vector<std::pair<int, std::vector<ANIMDATA_PATCH>>> anims;
    std::vector<std::pair<int, std::vector<HUE_PATCH>>> hues;
    std::vector<std::pair<int, std::vector<FONT_GLYPH_PATCH>>> fonts;
};
Received received;

template <typename Record, std::size_t N>
std::vector<Record> Copied(std::span<const Record, N> records)
{
    return std::vector<Record>(records.begin(), records.end());
}

class PatchFileTest : public testing::Test {
protected:
    PatchFileTest() : cwd(dir.path()), savedUseVerData(bUseVerData)
    {
        FileManager::shutdown();
        FileManager::startup();
        bUseVerData = true;
        received = {};
        verDataReceivers = {
            [](int first, auto records) { received.land.emplace_back(first, Copied(records)); },
            [](int first, auto records) { received.items.emplace_back(first, Copied(records)); },
            [](int first, auto records) { received.anims.emplace_back(first, Copied(records)); },
            [](int first, auto records) { received.hues.emplace_back(first, Copied(records)); },
            [](int font, auto glyphs) { received.fonts.emplace_back(font, Copied(glyphs)); },
        };
    }

    ~PatchFileTest() override
    {
        FreeVersionFile();
        verDataReceivers = {};
        bUseVerData = savedUseVerData;
        FileManager::shutdown();
    }

    void Load(const std::string& patchFile)
    {
        ektest::writeFile(dir.file("verdata.mul"), patchFile);
        LoadVersionFile();
    }

    static std::string PatchedBytes(FileNumber file, int index)
    {
        const PATCH_ENTRY* patch = FindPatch(file, index);
        return patch != nullptr ? std::string(reinterpret_cast<const char*>(verData + patch->offset),
                                              static_cast<std::size_t>(patch->length))
                                : std::string("(none)");
    }

    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
    bool savedUseVerData;
};

TEST_F(PatchFileTest, TheLaterOfTwoEntriesForARecordIsFound)
{
    Load(PatchFile({{ART_MUL, 100, Filled(8, 1), 11},
                    {ART_MUL, 100 + VERDATA_BUCKETS, Filled(8, 2)},  // the same chain
                    {ART_MUL, 100, Filled(8, 3), 33},
                    {MAP0_MUL, 100, Filled(196, 4)}}));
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
    Load(PatchFile({{17, 0, Filled(64, 1)}, {29, 0, Filled(64, 1)}, {34, 0, Filled(64, 1)}, {-1, 0, Filled(64, 1)}}));
    EXPECT_EQ(numVerItems, 4);
    for (int file = 0; file < NUM_DATA_FILES; ++file)
        for (const PATCH_ENTRY* chain : verLookup[file])
            EXPECT_EQ(chain, nullptr);
    EXPECT_TRUE(received.land.empty() && received.items.empty() && received.anims.empty() && received.hues.empty() &&
                received.fonts.empty());
    EXPECT_FALSE(log.contains("EKReport::warning")) << log.text();
}

TEST_F(PatchFileTest, TileDataGroupsGoToTheLandOrTheItemTable)
{
    datagen::ByteWriter land;
    land.U32(0);
    for (int record = 0; record < 32; ++record) {
        land.U32(0x100u + static_cast<std::uint32_t>(record));
        land.U16(static_cast<std::uint32_t>(record + 1));
        land.FixedText("a land name of twenty!", 20);
    }
    Load(PatchFile({{VERDATA_TILEDATA, 511, land.Take()},
                    {VERDATA_TILEDATA, 512, datagen::ItemTileGroupBytes(0)},
                    {VERDATA_TILEDATA, 512 + world::item::PATCHED_SIGN / 32,
                     datagen::ItemTileGroupBytes(world::item::PATCHED_SIGN / 32, true)}}));
    ASSERT_EQ(received.land.size(), 1u);
    EXPECT_EQ(received.land[0].first, 16352);
    EXPECT_EQ(received.land[0].second[31].flags, 0x11Fu);
    EXPECT_EQ(received.land[0].second[31].texture, 32);
    EXPECT_STREQ(received.land[0].second[31].name, "a land name of twent");

    ASSERT_EQ(received.items.size(), 2u);
    EXPECT_EQ(received.items[0].first, 0);
    const ITEM_TILE_PATCH& sign = received.items[1].second[world::item::PATCHED_SIGN % 32];
    EXPECT_EQ(received.items[1].first, world::item::PATCHED_SIGN / 32 * 32);
    EXPECT_EQ(sign.name, world::PATCHED_SIGN_NAME);
}

TEST_F(PatchFileTest, ItemTileFieldsAreReadInTheirOrder)
{
    datagen::ByteWriter group;
    group.U32(0);
    group.U32(0x12345678);  // flags
    group.U8(9);            // weight
    group.U8(21);           // quality
    group.U32(0x00050007);  // the word whose low half is a static's amount
    group.U16(987);         // animation
    group.U16(33);          // the static's hue
    group.U16(4321);        // value
    group.U8(15);           // height
    group.FixedText("chair", 20);
    group.Zeros(31 * 37);
    Load(PatchFile({{VERDATA_TILEDATA, 600, group.Take()}}));
    ASSERT_EQ(received.items.size(), 1u);
    EXPECT_EQ(received.items[0].first, (600 - 512) * 32);
    const ITEM_TILE_PATCH& record = received.items[0].second[0];
    EXPECT_EQ(record.flags, 0x12345678u);
    EXPECT_EQ(record.weight, 9);
    EXPECT_EQ(record.quality, 21);
    EXPECT_EQ(record.amountWord, 0x00050007u);
    EXPECT_EQ(record.animation, 987);
    EXPECT_EQ(record.hueWord, 33);
    EXPECT_EQ(record.value, 4321);
    EXPECT_EQ(record.height, 15);
    EXPECT_STREQ(record.name, "chair");
}

TEST_F(PatchFileTest, AnAnimationFrameCountAbove64IsStoredAs64)
{
    datagen::ByteWriter group;
    group.U32(0);
    for (int record = 0; record < 8; ++record) {
        for (int frame = 0; frame < 64; ++frame)
            group.I8(frame - 32);
        group.U8(3);                           // current frame
        group.U8(record == 0 ? 80 : record == 1 ? 255 : 64);  // frame count
        group.U8(7);                           // interval
        group.U8(2);                           // start delay
    }
    Load(PatchFile({{VERDATA_ANIMDATA, 2047, group.Take()}}));
    ASSERT_EQ(received.anims.size(), 1u);
    EXPECT_EQ(received.anims[0].first, 2047 * 8);
    const std::vector<ANIMDATA_PATCH>& records = received.anims[0].second;
    EXPECT_EQ(records[0].frameCount, 64);
    EXPECT_EQ(records[1].frameCount, 64);
    EXPECT_EQ(records[2].frameCount, 64);
    EXPECT_EQ(records[0].frames[0], -32);
    EXPECT_EQ(records[0].frames[63], 31);
    EXPECT_EQ(records[7].currentFrame, 3);
    EXPECT_EQ(records[7].interval, 7);
    EXPECT_EQ(records[7].startDelay, 2);
}

TEST_F(PatchFileTest, HuesKeepTheirColoursAndEndTheirNames)
{
    Load(PatchFile({{VERDATA_HUES, world::hue::PATCHED_GROUP, datagen::HueGroupBytes(world::hue::PATCHED_GROUP, true)},
                    {VERDATA_HUES, 374, [] {
                         datagen::ByteWriter group;
                         group.U32(0);
                         for (int hue = 0; hue < 8; ++hue) {
                             for (int color = 0; color < 32; ++color)
                                 group.U16(static_cast<std::uint32_t>(hue * 100 + color));
                             group.U16(5);
                             group.U16(6);
                             group.FixedText("twenty characters!!!", 20);
                         }
                         return group.Take();
                     }()}}));
    ASSERT_EQ(received.hues.size(), 2u);
    EXPECT_EQ(received.hues[0].first, world::hue::PATCHED_GROUP * 8);
    const datagen::Bytes original = datagen::HueGroupBytes(world::hue::PATCHED_GROUP, true);
    EXPECT_EQ(received.hues[0].second[0].colors[31], datagen::ReadU16(original, 4 + 62));
    EXPECT_EQ(received.hues[1].first, 2992);
    const HUE_PATCH& last = received.hues[1].second[7];
    EXPECT_EQ(last.colors[0], 700);
    EXPECT_EQ(last.colors[31], 731);
    EXPECT_EQ(last.tableStart, 5);
    EXPECT_EQ(last.tableEnd, 6);
    EXPECT_EQ(std::string(last.name), "twenty characters!!");
}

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

TEST_F(PatchFileTest, AFontPatchGivesEveryGlyphInsideItsData)
{
    Load(PatchFile({{VERDATA_FONT, 24, Font(FONT_GLYPHS, 3, 2)}}));
    ASSERT_EQ(received.fonts.size(), 1u);
    EXPECT_EQ(received.fonts[0].first, 24);
    const FONT_GLYPH_PATCH& last = received.fonts[0].second[FONT_GLYPHS - 1];
    EXPECT_EQ(last.width, 3);
    EXPECT_EQ(last.height, 2);
    EXPECT_EQ(last.yOffset, (FONT_GLYPHS - 1) % 5);
    ASSERT_NE(last.pixels, nullptr);
    EXPECT_EQ(last.pixels[0] | last.pixels[1] << 8, FONT_GLYPHS - 1);
    EXPECT_EQ(last.pixels + 12, verData + versionFile->GetSize()) << "the last glyph ends the file";
}

TEST_F(PatchFileTest, BadEntriesAreSkippedWithALogLineAndTheRestApplied)
{
    struct Case {
        RawEntry entry;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{ART_MUL, 1, {}, 0, true, 1 << 20, 10}, "lies outside the patch file"},
        {{ART_MUL, 2, {}, 0, true, 4, -1}, "lies outside the patch file"},
        {{ART_MUL, 3, {}, 0, true, -8, 4}, "lies outside the patch file"},
        {{ART_MUL, 4, {}, 0, true, 40, INT32_MAX}, "lies outside the patch file"},
        {{ART_MUL, -4, Filled(4, 1)}, "names no record"},
        {{MAP0_MUL, 5, Filled(195, 1)}, "is shorter than a record of its file"},
        {{VERDATA_TILEDATA, 1024, Filled(1188, 0)}, "has a group number outside its table"},
        {{VERDATA_TILEDATA, -1, Filled(1188, 0)}, "has a group number outside its table"},
        {{VERDATA_TILEDATA, 512, Filled(1187, 0)}, "is shorter than its group"},
        {{VERDATA_ANIMDATA, 2048, Filled(548, 0)}, "has a group number outside its table"},
        {{VERDATA_HUES, 375, Filled(708, 0)}, "has a group number outside its table"},
        {{VERDATA_HUES, 0, Filled(707, 0)}, "is shorter than its group"},
        {{VERDATA_FONT, 25, Font(FONT_GLYPHS, 1, 1)}, "has a font number outside the fonts"},
        {{VERDATA_FONT, 3, Font(FONT_GLYPHS - 1, 4, 4)}, "has glyphs that run past its data"},
    };
    std::vector<RawEntry> entries;
    for (const Case& c : cases)
        entries.push_back(c.entry);
    entries.push_back({ART_MUL, 99, Filled(6, 9)});
    const ektest::LogWatch log;
    Load(PatchFile(entries));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string line = "LoadVersionFile(): entry " + std::to_string(i) + " (file id " +
                                 std::to_string(cases[i].entry.fileId) + ", number " +
                                 std::to_string(cases[i].entry.index) + ") ";
        EXPECT_TRUE(log.contains("EKReport::warning: " + line + cases[i].why)) << line << "\n" << log.text();
    }
    for (const int index : {1, 2, 3, 4, -4})
        EXPECT_EQ(FindPatch(ART_MUL, index), nullptr) << index;
    EXPECT_EQ(FindPatch(MAP0_MUL, 5), nullptr);
    EXPECT_TRUE(received.items.empty() && received.hues.empty() && received.anims.empty() && received.fonts.empty());
    EXPECT_EQ(PatchedBytes(ART_MUL, 99), std::string(6, '\x09'));
}

TEST_F(PatchFileTest, ACountBeyondTheFileReadsTheEntriesThere)
{
    const ektest::LogWatch log;
    Load(PatchFile({{ART_MUL, 7, Filled(3, 1)}, {ART_MUL, 8, Filled(3, 2)}}, 1'000'000));
    EXPECT_TRUE(log.contains("names 1000000 entries but holds")) << log.text();
    EXPECT_EQ(PatchedBytes(ART_MUL, 7), std::string(3, '\1'));
    EXPECT_EQ(PatchedBytes(ART_MUL, 8), std::string(3, '\2'));
}

TEST_F(PatchFileTest, AZeroLengthEntryHidesItsRecord)
{
    Load(PatchFile({{STATICS0_MUL, 12, {}}, {ART_MUL, 12, Filled(5, 5)}}));
    const PATCH_ENTRY* hidden = FindPatch(STATICS0_MUL, 12);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->length, 0);
}

TEST_F(PatchFileTest, WithUseVerDataOffOrNoFileNothingIsLoaded)
{
    bUseVerData = false;
    Load(PatchFile({{ART_MUL, 7, Filled(3, 1)}}));
    EXPECT_EQ(verData, nullptr);
    EXPECT_EQ(FindPatch(ART_MUL, 7), nullptr);
    bUseVerData = true;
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
    ASSERT_EQ(received.items.size(), 1u);
    EXPECT_EQ(received.items[0].second[world::item::PATCHED_SIGN % 32].name, world::PATCHED_SIGN_NAME);
    ASSERT_EQ(received.anims.size(), 1u);
    EXPECT_EQ(received.anims[0].first, world::item::BLINKING_SIGN / 8 * 8);
    EXPECT_EQ(received.anims[0].second[world::item::BLINKING_SIGN % 8].frameCount,
              world::BlinkingSignAnimation().frameCount);
    ASSERT_EQ(received.hues.size(), 1u);
    EXPECT_EQ(received.hues[0].first, world::hue::PATCHED_GROUP * 8);
}

}  // namespace
