/*
 * Writes region files into a temporary directory, loads them through RegionManager and checks the
 * resulting table, which is indexed by region number. The fixture restarts the file manager inside
 * that directory, so a test must write regions.mul before it starts the region manager. Sample
 * files cover the record layouts, and hand-built ones cover duplicates, numbers out of range,
 * short or oversized files and a missing file. The region table and both managers are static
 * state, so the fixture shuts them down after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datagen/bytewriter.h"
#include "datagen/regionswriter.h"
#include "datagen/sampleworld.h"
#include "foundation/filemanager.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "world/regionmanager.h"

namespace {

namespace world = datagen::world;

// The working directory is entered from dir, so dir must be declared before cwd. Destruction runs
// in reverse: the old directory is restored before the temporary one is removed.
class RegionsTest : public testing::Test {
protected:
    RegionsTest() : cwd(dir.path())
    {
        // Any earlier run is ended first, so that the file manager starts up with the temporary
        // directory as the current one.
        FileManager::shutdown();
        FileManager::startup();
    }
    ~RegionsTest() override
    {
        RegionManager::shutdown();
        FileManager::shutdown();
    }

    // The file is complete on disk before startup, since startup is what reads it into the table.
    void Load(const std::string& bytes)
    {
        ektest::writeFile(dir.file("regions.mul"), bytes);
        RegionManager::startup();
    }

    // Counts filled slots, not records read: two records with the same number count once.
    static int Count()
    {
        int count = 0;
        for (const CRegion* region : RegionManager::region)
            count += region != nullptr;
        return count;
    }

    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
};

// A record of the 0xFACE layout (103 bytes), or of the oldest layout (58 bytes).
void Record(datagen::ByteWriter& file, const char* name, std::uint32_t number, bool oldest = false)
{
    file.FixedText(name, 40);
    file.U16(number);
    // The six values come from the number, so a field read from the wrong place can be recognised:
    // region 9 writes 90 to 95.
    for (int field = 0; field < 6; ++field)
        file.I16(static_cast<std::int32_t>(number) * 10 + field);
    file.U32(0xDEADBEEF);
    if (oldest)
        return;
    file.FixedText("music", 40);
    file.U16(1);
    file.U16(2);
    file.U8(3);
}

// The two flags say which fields a layout holds. Fields it lacks are expected to be empty or 0 in
// the loaded region.
struct LayoutCase {
    std::string_view file;
    bool newerFields;
    bool fifthField;
};

class RegionLayouts : public RegionsTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RegionLayouts, EveryRecordOfTheSampleFileIsLoaded)
{
    const LayoutCase layout = GetParam();
    // Whatever the sample file is called, its bytes are stored as regions.mul, so the layout has
    // to be told from the content.
    Load(ektest::readFile(datatest::SharedSample().file(std::string(layout.file))));
    EXPECT_EQ(Count(), static_cast<int>(world::Regions().size()));
    for (const world::Region& expected : world::Regions()) {
        const CRegion* region = RegionManager::region[expected.number];
        ASSERT_NE(region, nullptr) << expected.number;
        EXPECT_EQ(region->name, expected.name);
        EXPECT_EQ(region->x, expected.x);
        EXPECT_EQ(region->y, expected.y);
        EXPECT_EQ(region->width, expected.width);
        EXPECT_EQ(region->height, expected.height);
        EXPECT_EQ(region->zMin, expected.zMin);
        EXPECT_EQ(region->zMax, expected.zMax);
        EXPECT_EQ(region->secondName, layout.newerFields ? expected.secondName : "");
        EXPECT_EQ(region->a, layout.newerFields ? expected.a : 0);
        EXPECT_EQ(region->b, layout.newerFields ? expected.b : 0);
        EXPECT_EQ(region->c, layout.fifthField ? expected.c : 0);
        EXPECT_EQ(region->d, layout.newerFields ? expected.d : 0);
        EXPECT_EQ(region->e, layout.fifthField ? expected.e : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeLayouts, RegionLayouts,
                         testing::Values(LayoutCase{datagen::REGIONS_OLDEST_FILE, false, false},
                                         LayoutCase{datagen::REGIONS_FACE_FILE, true, false},
                                         LayoutCase{datagen::REGIONS_FACF_FILE, true, true},
                                         LayoutCase{datagen::REGIONS_FILE, true, true}));

TEST_F(RegionsTest, ALaterRecordOfTheSameNumberReplacesTheEarlier)
{
    datagen::ByteWriter file;
    file.U16(0xFACE);
    Record(file, "first", 5);
    Record(file, "second", 5);
    Load(datatest::Bytes(file.Data()));
    EXPECT_EQ(Count(), 1);
    ASSERT_NE(RegionManager::region[5], nullptr);
    EXPECT_STREQ(RegionManager::region[5]->name, "second");
    EXPECT_EQ(RegionManager::region[5]->d, 3);
}

TEST_F(RegionsTest, AnOldestFileWhoseNameBeginsLikeTheVersionWordIsTakenForIt)
{
    datagen::ByteWriter file;
    // The literal is split because a hex escape takes every hex digit that follows, and a, b and c
    // are hex digits. In little-endian order the first two bytes read as 0xFACE. The file is 116
    // bytes long: after the version word 114 remain, enough for one 103-byte record but not for a
    // second.
    Record(file, "\xCE\xFA" "abc", 9, true);
    Record(file, "next", 10, true);
    Load(datatest::Bytes(file.Data()));
    // Read as one 0xFACE record from offset 2, whose number is the first record's x (90).
    EXPECT_EQ(Count(), 1);
    EXPECT_NE(RegionManager::region[90], nullptr);
    EXPECT_EQ(RegionManager::region[9], nullptr);
}

TEST_F(RegionsTest, NumbersOf8192OrMoreAreSkippedAndNamesEndInTheirField)
{
    datagen::ByteWriter file;
    file.U16(0xFACE);
    Record(file, "too far", 8192);
    Record(file, "far too far", 0xFFFF);
    // This name has exactly 40 characters, so its field has no terminating zero and the loader
    // must end the string itself without running into the number behind it. 8191 is the last valid
    // slot.
    Record(file, "a name that fills all forty of its bytes", 8191);
    const ektest::LogWatch log;
    Load(datatest::Bytes(file.Data()));
    EXPECT_EQ(Count(), 1);
    ASSERT_NE(RegionManager::region[8191], nullptr);
    EXPECT_EQ(std::string(RegionManager::region[8191]->name), "a name that fills all forty of its bytes");
    EXPECT_EQ(std::string(RegionManager::region[8191]->secondName), "music");
    EXPECT_TRUE(log.contains("region number 8192 of 'too far' is 8192 or more; skipped")) << log.text();
    EXPECT_TRUE(log.contains("region number 65535 of 'far too far'"));
}

TEST_F(RegionsTest, AShortFileKeepsTheRecordsBeforeTheShortField)
{
    datagen::ByteWriter file;
    file.U16(0xFACF);
    for (const int number : {1, 2}) {
        Record(file, "whole", static_cast<std::uint32_t>(number));
        // These two words lengthen the 103-byte record to the newest layout. Its c is two bytes
        // wide, so it takes the 3 written by Record and the low byte of this 4: 3 + 4 * 256 =
        // 1027.
        file.U16(4);
        file.U16(5);
    }
    Record(file, "cut", 3);  // lacks the last u16 of the newest layout
    Load(datatest::Bytes(file.Data()));
    EXPECT_EQ(Count(), 2);
    ASSERT_NE(RegionManager::region[2], nullptr);
    EXPECT_EQ(RegionManager::region[2]->c, 3 | 4 << 8) << "the u8 of the 0xFACE writer is the low byte of c here";
    // A record that ends early is dropped whole, so its slot stays null instead of holding a
    // partly filled region.
    EXPECT_EQ(RegionManager::region[3], nullptr);
}

TEST_F(RegionsTest, AtMost8192RecordsAreRead)
{
    datagen::ByteWriter file;
    for (int number = 0; number < RegionManager::MAX_REGIONS; ++number)
        Record(file, "early", static_cast<std::uint32_t>(number), true);
    // A later record replaces an earlier one of the same number, so slot 100 would read "late" if
    // this one were loaded.
    Record(file, "late", 100, true);
    Load(datatest::Bytes(file.Data()));
    EXPECT_EQ(Count(), RegionManager::MAX_REGIONS);
    EXPECT_STREQ(RegionManager::region[100]->name, "early") << "the records past the 8192nd are not read";
}

TEST_F(RegionsTest, AMissingFileLeavesTheTableEmpty)
{
    const ektest::LogWatch log;
    // Startup without a file is not fatal: it logs a warning and leaves every slot null.
    RegionManager::startup();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(log.contains("EKReport::warning: RegionManager::readRegionsIntoMemory: cannot open file "
                             "'regions.mul'.\n"));
}

// A file of gigabytes is read only as far as a full table can reach: its first records load.
TEST_F(RegionsTest, AHugeFileIsReadOnlyAsFarAsAFullTable)
{
    datagen::ByteWriter file;
    Record(file, "first", 5, true);
    ektest::writeFile(dir.file("regions.mul"), datatest::Bytes(file.Data()));
    // The file grows to 4 GiB, and the added part reads as zeros. A full table of 58-byte records
    // needs just 8192 * 58 = 475,136 bytes. Zero records carry number 0, so they cannot replace
    // region 5. The wide type is needed because the shift would overflow a 32-bit int.
    std::filesystem::resize_file(dir.file("regions.mul"), std::uintmax_t{1} << 32);
    RegionManager::startup();
    ASSERT_NE(RegionManager::region[5], nullptr);
    EXPECT_STREQ(RegionManager::region[5]->name, "first");
}

}  // namespace
