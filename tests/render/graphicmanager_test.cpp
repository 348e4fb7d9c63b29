/*
 * Checks the tables that graphics start-up fills, the colour conversions, the repaint of the whole
 * frame and the lookup of land tiles. The file-based tests put small data files into a directory
 * of their own, run the start-up or a single loader and then read the global tables. Those tables
 * outlive a test, so a test must not count on finding them empty. The tile tests work on a
 * prepared set of art files and compare addresses instead of pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/appfixture.h"
#include "datagen/outputdir.h"
#include "datagen/tablewriters.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"
#include "renderdata.h"
#include "worldframe.h"

namespace {

class GraphicManagerTest : public InDirectoryTest {
protected:
    // The palette is global and would otherwise keep the sample's bytes for later tests.
    ~GraphicManagerTest() override { std::memset(GraphicManager::pal256, 0, sizeof(GraphicManager::pal256)); }
};

TEST_F(GraphicManagerTest, WithoutItsFilesEveryBodyWalksInFourFramesAndRunsInTwo)
{
    // Values that are no defaults show that start-up writes the defaults itself and does not keep
    // what an earlier load left.
    AnimInfo[400] = {9, 9};
    const ektest::LogWatch log;
    GraphicManager::startup();
    EXPECT_TRUE(log.contains("EKReport::message: GraphicManager::startup: begin.\n"));
    for (const int body : {0, 200, 400, 999}) {
        EXPECT_EQ(AnimInfo[body].walkFrames, 4) << body;
        EXPECT_EQ(AnimInfo[body].runFrames, 2) << body;
    }
    EXPECT_EQ(GraphicManager::pMapGump, nullptr);
}

TEST_F(GraphicManagerTest, ReadsTheSampleAnimationInfoAndPalette)
{
    datagen::OutputDir out(dir.path());
    datagen::WriteAnimInfo(out);
    datagen::WritePalette(out);
    ASSERT_TRUE(out.Ok()) << out.Error();
    GraphicManager::startup();
    EXPECT_EQ(AnimInfo[datagen::ANIMINFO_SPECIAL_BODY].walkFrames, datagen::SPECIAL_WALK_FRAMES);
    EXPECT_EQ(AnimInfo[datagen::ANIMINFO_SPECIAL_BODY].runFrames, datagen::SPECIAL_RUN_FRAMES);
    EXPECT_EQ(AnimInfo[datagen::ANIMINFO_SPECIAL_BODY + 1].walkFrames, datagen::WALK_FRAMES);
    EXPECT_EQ(AnimInfo[999].runFrames, datagen::RUN_FRAMES);
    const std::string palette = read("palette.mul");
    // The size is asserted first, since comparing zero bytes of an empty file would succeed.
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_EQ(std::memcmp(GraphicManager::pal256, palette.data(), palette.size()), 0);
}

TEST_F(GraphicManagerTest, AShortAnimationFileKeepsTheDefaultsOfTheBodiesItLacks)
{
    // Two bytes per body, walk then run: bodies 0 and 1 are whole and the fifth byte is half of
    // body 2. The length is given explicitly so that the string holds exactly these bytes.
    write("animinfo.mul", std::string("\x07\x05\xFF\x01\x03", 5));
    LoadAnimInfoFile();
    EXPECT_EQ(AnimInfo[0].walkFrames, 7);
    EXPECT_EQ(AnimInfo[0].runFrames, 5);
    EXPECT_EQ(AnimInfo[1].walkFrames, -1);  // the entries are signed
    EXPECT_EQ(AnimInfo[1].runFrames, 1);
    EXPECT_EQ(AnimInfo[2].walkFrames, 4);   // half an entry is not taken
    EXPECT_EQ(AnimInfo[2].runFrames, 2);
}

TEST(GrayPal, MapsEveryColourToItsGrey)
{
    GraphicManager::startup();
    EXPECT_EQ(GraphicManager::GrayPal[0], 0);
    EXPECT_EQ(GraphicManager::GrayPal[0x7FFF], 0x7FFF);
    EXPECT_EQ(GraphicManager::GrayPal[0x7C00], 0x5294);  // red: grey 20
    EXPECT_EQ(GraphicManager::GrayPal[0x03E0], 0x1084);  // green: grey 4
    EXPECT_EQ(GraphicManager::GrayPal[0x001F], 0x18C6);  // blue: 160 x 31 / 100 = 49, >> 3 = 6
    // Samples the table in steps of 97; a grey has the same value in all three components.
    for (int c = 1; c < NUM_555_COLOURS; c += 97) {
        const std::uint16_t grey = GraphicManager::GrayPal[c];
        EXPECT_EQ(grey >> 10, grey & 31) << c;
        EXPECT_EQ((grey >> 5) & 31, grey & 31) << c;
    }
}

TEST(RgbConversion, ScalesComponentsBetweenFiveAndEightBits)
{
    // A component of 31 becomes 31 x 8 = 248, and red lands in the low byte. The top bit of a
    // 16-bit colour is ignored. On the way back 8 gives 1 and 7 gives 0, since the low three bits
    // are dropped.
    EXPECT_EQ(GraphicManager::ToRGB(0x7FFF), 0xF8F8F8u);
    EXPECT_EQ(GraphicManager::ToRGB(0x7C00), 0x0000F8u);
    EXPECT_EQ(GraphicManager::ToRGB(0x001F), 0xF80000u);
    EXPECT_EQ(GraphicManager::ToRGB(0x8000), 0u);
    EXPECT_EQ(GraphicManager::FromRGB(255, 0, 0), 0x7C00);
    EXPECT_EQ(GraphicManager::FromRGB(8, 8, 8), 0x0421);
    EXPECT_EQ(GraphicManager::FromRGB(7, 255, 255), 0x03FF);
}

TEST(GameplayWindow, AWholeRepaintCoversTheGameAreaOfALargerWindow)
{
    const rendertest::SavedFrameState saved;
    screenWidth = 800;
    screenHeight = 600;
    // The fill is not zero, so the count at the end proves that the repaint cleared all 800 x 600
    // pixels, although the dirty rectangle covers only 640 x 480.
    std::vector<std::uint16_t> frame(800 * 600, 0x1234);
    // The global points into a local vector and must not be used once this test has returned.
    GraphicManager::pMainBitmap = frame.data();
    drawOffset = 5;
    RepaintWholeFrame();
    ASSERT_EQ(num_dirty_rects, 1);
    EXPECT_EQ((std::vector<int>{dirty_rects[0].left, dirty_rects[0].top, dirty_rects[0].right, dirty_rects[0].bottom}),
              (std::vector<int>{0, 0, 640, 480}));
    EXPECT_EQ(drawOffset, 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 800 * 600);
}

}  // namespace

namespace {

namespace testart = rendertest::art;

class GetTerrTileAddr : public rendertest::PictureFilesTest {};

TEST_F(GetTerrTileAddr, AnswersTheTileOfTheLow15BitsOrTileZero)
{
    const std::uint16_t* zero = SkipDrawHandler::GetArtAddress(testart::LAND_ZERO);
    const std::uint16_t* patched = SkipDrawHandler::GetArtAddress(testart::LAND_PATCHED);
    // Without these checks two null addresses would compare equal and the test would prove
    // nothing.
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(patched, nullptr);
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(testart::LAND_PATCHED), patched);
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(0x8000 | testart::LAND_PATCHED), patched);
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(testart::LAND_MISSING), zero);
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(testart::LAND_SHORT), zero);
    // An id that names item art gets no shorter record than a tile's pixels.
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(testart::SAMPLE), zero);
}

TEST_F(GetTerrTileAddr, IsNullWhenNeitherTileExists)
{
    // With the files closed, the requested tile and the fallback, tile 0, are both gone, so
    // callers have to expect null.
    files.Close();
    EXPECT_EQ(GraphicManager::GetTerrTileAddr(testart::LAND_MISSING), nullptr);
}

}  // namespace
