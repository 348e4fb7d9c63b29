/*
 * Checks how hue records travel from hues.mul, or from a patch group, into HueManager::HueTables,
 * and how hue numbers and highlight colours are then looked up there. Several tests build a file
 * image in memory with RecordBytes and PutRecord, write it to the test directory, run
 * HueManager::startup and compare table entries; others fill the table directly. The table, the
 * highlight arrays and the patch receiver are global, so what a test puts there has to be cleared
 * again: the fixture's destructor does this for its tests, and the HuePatch tests do it at their
 * end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/appfixture.h"
#include "datagen/hueswriter.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "render/huemanager.h"
#include "world/datafiles.h"
#include "world/verdata.h"

namespace {

// 32 colours of 2 bytes, a 2-byte start and end colour and a 20-byte name: 64 + 4 + 20 = 88.
constexpr std::size_t RECORD_BYTES = 88;
// A group is a 4-byte header and eight records: 4 + 8 x 88 = 708 bytes.
constexpr std::size_t GROUP_BYTES = 4 + 8 * RECORD_BYTES;
// 375 groups of 8 records make 3000 hues, numbered 1 to 3000 and stored at index 0 to 2999.
constexpr std::size_t FILE_BYTES = 375 * GROUP_BYTES;

// A hue record's bytes: the 32 colours, start and end colour, the 20-byte name.
std::string RecordBytes(const std::vector<std::uint16_t>& colours, std::uint16_t start, std::uint16_t end,
                        const std::string& name)
{
    std::string bytes;
    // Low byte first, whatever the byte order of the machine that runs the test.
    const auto u16 = [&](std::uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    for (std::size_t i = 0; i < 32; ++i)
        u16(i < colours.size() ? colours[i] : 0);
    u16(start);
    u16(end);
    // A longer name is cut at 20 bytes and a shorter one filled up with zeros: "ninth" gets 15 of
    // them, a 20-character name gets none and so has no terminator.
    bytes += name.substr(0, 20);
    bytes.resize(bytes.size() + 20 - std::min<std::size_t>(name.size(), 20), '\0');
    return bytes;
}

// Overwrites record `index` (hue number index + 1) of a file image.
void PutRecord(std::string& file, int index, const std::string& record)
{
    // Index 9 is the second record of group 1: 1 x 708 + 4 + 1 x 88 = byte 800.
    const std::size_t at = static_cast<std::size_t>(index / 8) * GROUP_BYTES + 4 + static_cast<std::size_t>(index % 8) * RECORD_BYTES;
    // The record must be exactly RECORD_BYTES long, or everything behind it would shift.
    file.replace(at, RECORD_BYTES, record);
}

// Restores the hue table and the highlight settings after each test.
class HueManagerTest : public InDirectoryTest {
protected:
    HueManagerTest()
    {
        // ResolveHighlightColours overwrites this array, so its values are kept for the destructor
        // to put back.
        std::memcpy(savedHighlights, HighlightColorArray, sizeof(savedHighlights));
    }
    ~HueManagerTest() override
    {
        std::memcpy(HighlightColorArray, savedHighlights, sizeof(savedHighlights));
        std::memset(HighlightColorFixup, 0, sizeof(std::int32_t) * NUM_HIGHLIGHT_COLORS);
        std::memset(HueManager::HueTables, 0, sizeof(HueManager::HueTables));
    }

    std::int32_t savedHighlights[NUM_HIGHLIGHT_COLORS];
};

TEST_F(HueManagerTest, LoadsEveryHueOfTheSampleFile)
{
    datagen::OutputDir out(dir.path());
    datagen::WriteHues(out);
    ASSERT_TRUE(out.Ok()) << out.Error();
    HueManager::startup();
    // Hues 8 and 9 lie on either side of a group header, and 1 and 3000 are the ends of the table,
    // so a wrong header skip or count shows here.
    for (const int hue : {1, 8, 9, 946, 2990, 3000}) {
        const HUE_RECORD& record = HueManager::HueTables[hue - 1];
        for (int entry = 0; entry < 32; ++entry) {
            // Loading turns a file colour of 0 into 1, so the expectation does too; the end colour
            // below is compared as the file has it.
            const std::uint16_t file = datagen::HueColour(hue, entry);
            EXPECT_EQ(record.colours[entry], file == 0 ? 1 : file) << hue << " " << entry;
        }
        EXPECT_EQ(record.tableEnd, datagen::HueColour(hue, 31)) << hue;
    }
    EXPECT_EQ(std::string(HueManager::HueTables[945].name, 7), "hue 946");
}

TEST_F(HueManagerTest, ColoursThatWouldDrawTransparentOrOutOfLayoutBecomeOne)
{
    std::string file(FILE_BYTES, '\0');
    // 0x0000 would draw transparent, and 0x8001 and 0xFFFF have bit 15 set, outside the 15-bit
    // layout. 0x7FFF is the highest colour that stays.
    PutRecord(file, 0, RecordBytes({0x0000, 0x8001, 0xFFFF, 0x7FFF, 0x0001}, 0x10, 0x20, "first"));
    PutRecord(file, 9, RecordBytes({0x1234}, 0, 0x1234, "group one"));  // behind a group header
    write("hues.mul", file);
    HueManager::startup();
    const HUE_RECORD& first = HueManager::HueTables[0];
    EXPECT_EQ(first.colours[0], 1);
    EXPECT_EQ(first.colours[1], 1);
    EXPECT_EQ(first.colours[2], 1);
    EXPECT_EQ(first.colours[3], 0x7FFF);
    EXPECT_EQ(first.colours[4], 0x0001);
    EXPECT_EQ(first.tableStart, 0x10);
    EXPECT_EQ(first.tableEnd, 0x20);
    EXPECT_EQ(HueManager::HueTables[9].colours[0], 0x1234);
    EXPECT_EQ(std::string(HueManager::HueTables[9].name), "group one");
    // A record all of 0 in the file draws every pixel in colour 1.
    for (const std::uint16_t colour : HueManager::HueTables[2999].colours)
        EXPECT_EQ(colour, 1);
}

TEST_F(HueManagerTest, AShortFileGivesTheRecordsItHoldsInFull)
{
    // One whole group, the next header, record 8 in full and 10 bytes of record 9: 708 + 4 + 88 +
    // 10 = 810 bytes.
    std::string file(GROUP_BYTES + 4 + RECORD_BYTES + 10, '\0');
    PutRecord(file, 8, RecordBytes({0x2222}, 0, 0x2222, "ninth"));
    write("hues.mul", file);
    HueManager::startup();
    EXPECT_EQ(HueManager::HueTables[8].colours[0], 0x2222);
    // The cut record is not taken, yet its colours are 1 and not 0: the correction also covers
    // entries the file did not fill.
    EXPECT_EQ(HueManager::HueTables[9].colours[0], 1);
    EXPECT_EQ(HueManager::HueTables[9].tableEnd, 0);
}

TEST_F(HueManagerTest, AMissingFileIsLoggedAndEveryHueDrawsInColourOne)
{
    // A value left in the table beforehand must not survive a start without the file.
    HueManager::HueTables[5].colours[3] = 0x4444;
    const ektest::LogWatch log;
    HueManager::startup();
    EXPECT_TRUE(log.contains("EKReport::message: HueManager::startup: begin."));
    EXPECT_TRUE(log.contains("EKReport::error: File:"));
    EXPECT_TRUE(log.contains(", Function:HueManager::CHueManager(): cannot open file ''. in-game colours may no be "
                             "correct.\n"));
    for (const HUE_RECORD& record : HueManager::HueTables)
        for (const std::uint16_t colour : record.colours)
            ASSERT_EQ(colour, 1);
}

TEST_F(HueManagerTest, FindBestHueTakesTheNearestEndColourAndTheLowerOfEqualOnes)
{
    // The table is filled without startup, so the test counts on the other entries being 0, as the
    // destructor leaves them.
    HueManager::HueTables[3].tableEnd = 0x7C00;  // hue 4: pure red
    HueManager::HueTables[4].tableEnd = 0x0010;  // hue 5 and hue 6: both 2 away from blue 18
    HueManager::HueTables[5].tableEnd = 0x0014;
    HueManager::HueTables[6].tableStart = 0x0012;  // hue 7: end colour black, but not empty
    // 0x7800 is red 30, one step from the red 31 of hue 4.
    EXPECT_EQ(HueManager::FindBestHue(0x7800), 4);
    EXPECT_EQ(HueManager::FindBestHue(0x0012), 5);
    EXPECT_EQ(HueManager::FindBestHue(0x0000), 7);
    // An empty record (start and end 0) never qualifies.
    HueManager::HueTables[6].tableStart = 0;
    // With hue 7 empty, hue 5 (blue 16) is nearer to black than hue 6 (blue 20).
    EXPECT_EQ(HueManager::FindBestHue(0x0000), 5);
    std::memset(HueManager::HueTables, 0, sizeof(HueManager::HueTables));
    // No candidate at all gives 0, which is not a hue number.
    EXPECT_EQ(HueManager::FindBestHue(0x1234), 0);
}

// The settings are read after the hues are loaded: the program resolves them once more then.
TEST_F(HueManagerTest, HighlightSettingsBecomeHuesWhenResolved)
{
    std::string file(FILE_BYTES, '\0');
    // This is the one record with a start or end colour, so it is the one candidate for a
    // nearest-hue search.
    PutRecord(file, 99, RecordBytes({}, 0x0001, 0x03E0, "green"));  // hue 100
    write("hues.mul", file);
    HueManager::startup();
    // A negative setting is a hue number with its sign turned; a positive one is a colour to be
    // matched.
    HighlightColorFixup[4] = -33;                       // criminal: hue 33
    HighlightColorFixup[5] = -946;                      // enemy: hue 946, an even number
    HighlightColorFixup[1] = 0x03E0 | 1;                // innocent: a colour, the nearest hue
    HueManager::ResolveHighlightColours();
    EXPECT_EQ(HighlightColorArray[4], 33);
    EXPECT_EQ(HighlightColorArray[5], 946);
    EXPECT_EQ(HighlightColorArray[1], 100);
    EXPECT_EQ(HighlightColorArray[2], 63);  // not configured: unchanged
    EXPECT_EQ(HighlightColorArray[6], 34);
    // Resolving clears each setting, and a setting of 0 changes nothing, so resolving again keeps
    // the results.
    for (const std::int32_t fixup : HighlightColorFixup)
        EXPECT_EQ(fixup, 0);
}

TEST(HueIndex, MasksTheFlagsAndAnswersOnlyForTheTable)
{
    // The low 14 bits hold the hue number: 0x8005 and 0x10005 both leave 5, index 4. 0xC000 leaves
    // 0, and -1 leaves 0x3FFF, beyond 3000, so both give -1.
    const std::pair<int, int> cases[] = {{0, -1},         {1, 0},      {3000, 2999}, {3001, -1},     {0x8005, 4},
                                         {0x4005, 4},     {0xC000, -1}, {0x3FFF, -1}, {-1, -1},      {0x10005, 4}};
    for (const auto& [hue, index] : cases)
        EXPECT_EQ(HueManager::HueIndex(hue), index) << hue;
    // Ramp takes a table index, not a hue number, so 3000 is already one too far.
    EXPECT_EQ(HueManager::Ramp(-1), nullptr);
    EXPECT_EQ(HueManager::Ramp(3000), nullptr);
    EXPECT_EQ(HueManager::Ramp(2999), HueManager::HueTables[2999].colours);
}

TEST(HuePatch, ReplacesAGroupAsItComes)
{
    std::string group(4, '\0');
    // Each record carries its own number in its first colour and end colour, so a misplaced one
    // can be recognised.
    for (int i = 0; i < 8; ++i)
        group += RecordBytes({static_cast<std::uint16_t>(i)}, 0, static_cast<std::uint16_t>(0x100 + i),
                             "a name of twenty chs");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(group.data());
    ASSERT_TRUE(HueManager::PatchGroup(1, bytes, group.size()));
    EXPECT_EQ(HueManager::HueTables[8].colours[0], 0);  // not corrected: taken as it comes
    EXPECT_EQ(HueManager::HueTables[15].colours[0], 7);
    EXPECT_EQ(HueManager::HueTables[15].tableEnd, 0x107);
    EXPECT_EQ(std::string(HueManager::HueTables[8].name), "a name of twenty ch");  // terminated
    // Groups run from 0 to 374, and a group that is one byte short is refused as a whole, leaving
    // the table as it was.
    EXPECT_FALSE(HueManager::PatchGroup(375, bytes, group.size()));
    EXPECT_FALSE(HueManager::PatchGroup(-1, bytes, group.size()));
    EXPECT_FALSE(HueManager::PatchGroup(2, bytes, group.size() - 1));
    EXPECT_EQ(HueManager::HueTables[16].tableEnd, 0);
    std::memset(HueManager::HueTables, 0, sizeof(HueManager::HueTables));
}

}  // namespace

namespace {

// The sample data set's patch file replaces hue group 1 (hues 9-16) once the hue table has been
// loaded and has installed its receiver.
TEST(HuePatch, ThePatchFileReplacesItsGroupAfterStartUp)
{
    const std::string& dataSet = datatest::SharedSample().path();
    {
        const ektest::ScopedChdir cwd(dataSet);
        // Restarted inside the sample directory, so that the files are looked up there.
        FileManager::shutdown();
        FileManager::startup();
        // Has to come before the data files are opened below, because it installs the receiver
        // that the patch is handed to.
        HueManager::startup();
        FileManager::shutdown();
    }
    ASSERT_EQ(verDataReceivers.hues, &HueManager::PatchGroup);
    {
        const datatest::OpenDataFiles files(dataSet, {});
        const datagen::Bytes patched = datagen::HueGroupBytes(datagen::world::hue::PATCHED_GROUP, true);
        for (int i = 0; i < 8; ++i) {
            const HUE_RECORD& record = HueManager::HueTables[8 + i];
            // Colour c of record i lies at 4 + 88 x i + 2 x c; for hue 10, colour 3, that is byte
            // 98.
            for (int c = 0; c < HUE_RAMP_SIZE; ++c)
                EXPECT_EQ(record.colours[c], datagen::ReadU16(patched, 4 + 88 * static_cast<std::size_t>(i) + 2 * c))
                    << "hue " << 9 + i << " colour " << c;
        }
        EXPECT_EQ(HueManager::HueTables[16].colours[31], datagen::HueColour(17, 31));  // the next group stays
    }
    // The receiver is global; left set, it would let data files opened by a later test write into
    // the hue table.
    verDataReceivers.hues = nullptr;
    std::memset(HueManager::HueTables, 0, sizeof(HueManager::HueTables));
}

}  // namespace
