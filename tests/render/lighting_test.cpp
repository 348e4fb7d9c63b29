// Lighting: the darkening of a drawn rectangle by the light level, the light maps of light
// sources, their occlusion, and the 565 conversion of the pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datagen/lightwriter.h"
#include "foundation/filemanager.h"
#include "render/lighttables.h"
#include "render/thelightthingie.h"
#include "support/testsupport.h"
#include "world/dynamicobj.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

// Overlapping rectangles are counted twice, so two sums compare properly when neither list
// overlaps itself.
long Area(const std::vector<RECT>& rects)
{
    long area = 0;
    for (const RECT& r : rects)
        area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

std::vector<RECT> Listed()
{
    // A copy of the entries in use, so later changes to the global list do not reach it.
    return std::vector<RECT>(dirty_rects, dirty_rects + num_dirty_rects);
}

// Cuts a light's rectangle at the edges of the view, for comparison with the dirty list. The
// rectangle has to overlap the view, otherwise the result is turned inside out.
RECT ClampedToView(RECT r)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, screenWidth), std::min(r.bottom, screenHeight)};
}

// Adds up the three 5-bit components, 0 for black to 93 for white. It reads the 15-bit layout, so
// it does not suit 565 pixels.
int Brightness(std::uint16_t p)
{
    return ((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31);
}

class LightLevels : public testing::Test {
protected:
    LightLevels() { UseFrame(frame, 128, 96); }

    std::uint16_t LitPixel(std::uint16_t pixel)
    {
        // One colour over the whole frame lets a single pixel stand for the result, once the check
        // below has shown that the pass treated all of them alike. Callers set darkness and
        // ambientLightLevel first.
        frame.assign(frame.size(), pixel);
        const RECT all{0, 0, 128, 96};
        DoLighting(&all);
        EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [&](std::uint16_t p) { return p == frame[0]; }));
        return frame[0];
    }

    std::vector<std::uint16_t> frame;
    SavedFrameState saved;
};

TEST_F(LightLevels, TheLevelScalesEveryComponent)
{
    darkness = 0;
    EXPECT_EQ(LitPixel(0x5A5A & 0x7FFF), 0x5A5A & 0x7FFF);
    darkness = 31;
    // Even the last level is a product, not a special case: 31 x 1 / 32 rounds down to 0.
    EXPECT_EQ(LitPixel(0x7FFF), 0);
    darkness = 16;
    EXPECT_EQ(LitPixel(0x7FFF), 15 << 10 | 15 << 5 | 15);
    // Each component is 16, and 16 x 16 / 32 = 8.
    EXPECT_EQ(LitPixel(0x4210), 8 << 10 | 8 << 5 | 8);
    darkness = 20;
    ambientLightLevel = 8;  // the player's own light
    EXPECT_EQ(LitPixel(0x7FFF), 19 << 10 | 19 << 5 | 19);  // level 12: 31 x 20 / 32
}

TEST_F(LightLevels, LevelsBeyondTheTableAreClampedToBlack)
{
    darkness = 200;
    EXPECT_EQ(StartingLightLevel(), 31);
    EXPECT_EQ(LitPixel(0x7FFF), 0);
    darkness = 3;
    ambientLightLevel = 10;
    // 3 - 10 is below zero and is raised to level 0, full light.
    EXPECT_EQ(StartingLightLevel(), 0);
}

TEST_F(LightLevels, On565DisplaysThePassConvertsEveryPixel)
{
    use565 = true;
    darkness = 0;
    // Green moves up one bit and its new lowest bit stays 0, so white becomes 0xFFDF and not
    // 0xFFFF.
    EXPECT_EQ(LitPixel(0x7FFF), 0xFFDF);
    EXPECT_EQ(LitPixel(0x001F), 0x001F);
    EXPECT_EQ(LitPixel(0x03E0), 0x07C0);
}

// The pass over a frame holding every 15-bit colour, at every level and on both displays, darkens
// each pixel as the light table does, whichever vector width the processor gave the loops.
TEST(EvenLight, EveryColourAtEveryLevelDarkensAsTheTable)
{
    // Declared before UseFrame is called, so that it is built while the frame globals are still
    // the old ones.
    SavedFrameState saved;
    // 256 x 128 = 32768 pixels, one for each 15-bit colour.
    constexpr int WIDTH = 256, HEIGHT = 128;
    std::vector<std::uint16_t> frame;
    UseFrame(frame, WIDTH, HEIGHT);
    const RECT all{0, 0, WIDTH, HEIGHT};
    for (const bool on565 : {false, true})
        for (int level = 0; level < NUM_LIGHT_LEVELS; ++level) {
            use565 = on565;
            darkness = level;
            ambientLightLevel = 0;
            // The pass overwrites the frame, so each level starts again from pixel p holding
            // colour p.
            for (std::size_t p = 0; p < frame.size(); ++p)
                frame[p] = static_cast<std::uint16_t>(p);
            DoLighting(&all);
            for (std::size_t p = 0; p < frame.size(); ++p) {
                // This table is indexed by level first, then by component.
                const auto& dark = llight[static_cast<std::size_t>(level)];
                const int r = dark[p >> 10 & 31], g = dark[p >> 5 & 31], b = dark[p & 31];
                // Red and green sit one bit higher on 565 displays, blue stays where it is.
                const int expected = on565 ? r << 11 | g << 6 | b : r << 10 | g << 5 | b;
                ASSERT_EQ(frame[p], expected) << "pixel " << p << " level " << level << " 565 " << on565;
            }
        }
}

TEST_F(LightLevels, TheTablesAgree)
{
    for (int c = 0; c < 32; ++c)
        for (int l = 0; l < 32; ++l) {
            // At level 12 a component of 31 becomes 31 x 20 / 32 = 19. The red and green tables
            // hold the same values already shifted into place, and all three are indexed by
            // component first.
            EXPECT_EQ(lightb[c][l], c * (32 - l) / 32);
            EXPECT_EQ(lightr[c][l], lightb[c][l] << 10);
            EXPECT_EQ(lightg[c][l], lightb[c][l] << 5);
        }
}

// The lamp post of the sample world at night.
class LampLight : public WorldFrame {
protected:
    LampLight()
    {
        // Half darkness, so that the lamp has something to brighten.
        darkness = 16;
        EnterAt(sample::LAMP_X + 1, sample::LAMP_Y + 2, 0);
        // The light list is searched after entering, when the world around the player has been
        // loaded.
        lamp = FindLamp();
    }

    static CObj* FindLamp()
    {
        // Walks the linked list of lights and takes the first lamp post; without one the result is
        // null, which the first test checks for.
        for (CObj* light = CObjectManager::masterLightList; light != nullptr; light = light->pNextLight)
            if (light->objectType == sample::item::LAMP_POST)
                return light;
        return nullptr;
    }

    // The brightness of the view over the lamp's light area.
    long LightAreaBrightness()
    {
        LIGHT_AREA area;
        const bool lit = GetLightArea(lamp, area);
        EXPECT_TRUE(lit);
        const Picture view = FullRepaint();
        long sum = 0;
        // The light may reach beyond the view, so the sum stays within the picture.
        for (int y = std::max(area.rect.top, 0); y < std::min(area.rect.bottom, view.height); ++y)
            for (int x = std::max(area.rect.left, 0); x < std::min(area.rect.right, view.width); ++x)
                sum += Brightness(view.pixels[static_cast<std::size_t>(y * view.width + x)]);
        return sum;
    }

    // The same with the lamp giving no light.
    long DarkAreaBrightness()
    {
        LIGHT_AREA area;
        // Asked for before the id is changed, because a lamp without light has no area.
        EXPECT_TRUE(GetLightArea(lamp, area));
        // A light's direction holds its light id, and 100 is above the highest one accepted. The
        // lamp post itself is still drawn, so the two sums differ by its light alone.
        lamp->direction = 100;
        const Picture view = FullRepaint();
        lamp->direction = sample::light::LAMP;
        long sum = 0;
        for (int y = std::max(area.rect.top, 0); y < std::min(area.rect.bottom, view.height); ++y)
            for (int x = std::max(area.rect.left, 0); x < std::min(area.rect.right, view.width); ++x)
                sum += Brightness(view.pixels[static_cast<std::size_t>(y * view.width + x)]);
        return sum;
    }

    // Puts a wall one tile further along both axes than the lamp and the given height above it.
    // The caller releases it.
    CObj* Wall(int above)
    {
        CObj* wall = NewStaticObj(sample::item::WALL_ALONG_X);
        wall->ToWorld(Coords(lamp->locX + 1, lamp->locY + 1, lamp->locZ + above));
        return wall;
    }

    CObj* lamp = nullptr;
};

TEST_F(LampLight, TheLampBrightensItsArea)
{
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->direction, sample::light::LAMP);
    // Asks for a quarter more, so that a few changed pixels are not enough.
    EXPECT_GT(LightAreaBrightness(), DarkAreaBrightness() * 5 / 4);
}

TEST_F(LampLight, AWallInFrontOfTheLampHidesItsLight)
{
    CObj* wall = Wall(5);
    // Equal to the last unit: a hidden lamp adds nothing. Its area can still be asked for, as both
    // helpers do, so the hiding takes place in the painting.
    EXPECT_EQ(LightAreaBrightness(), DarkAreaBrightness());
    CObjectManager::itemTileData[sample::item::WALL_ALONG_X].flags |= 0x4;  // lets light through
    EXPECT_GT(LightAreaBrightness(), DarkAreaBrightness());
    // The tile data is shared by all walls, so the flag is taken back before the next case.
    CObjectManager::itemTileData[sample::item::WALL_ALONG_X].flags &= ~0x4u;
    wall->Release();
    wall = Wall(4);  // not high enough above the lamp to hide it
    EXPECT_GT(LightAreaBrightness(), DarkAreaBrightness());
    wall->Release();
}

TEST_F(LampLight, LightIdsAboveNinetyNineAndRecordsOutsideTheFileGiveNoLight)
{
    LIGHT_AREA area;
    lamp->direction = 100;
    EXPECT_FALSE(GetLightArea(lamp, area));
    // Starts from an empty list, so that the count shows what DirtyLight adds.
    fScreenInvalid = 0;
    num_dirty_rects = 0;
    DirtyLight(lamp);
    EXPECT_EQ(num_dirty_rects, 0);
    lamp->direction = sample::light::LAMP;
    DirtyLight(lamp);
    EXPECT_EQ(num_dirty_rects, 1);
    const std::int32_t size = lightIndexSize;
    // The index now ends 11 bytes into the lamp's record, which is therefore incomplete and not
    // used.
    lightIndexSize = sample::light::LAMP * LIGHT_INDEX_RECORD_BYTES + 11;
    EXPECT_FALSE(GetLightArea(lamp, area));
    // The sizes describe files that stay loaded, so each is put back after use.
    lightIndexSize = size;
    const std::int32_t maps = lightMapsSize;
    lightMapsSize = 10;
    EXPECT_FALSE(GetLightArea(lamp, area));
    // The lamp's map is the first of the file: it fits a file that ends with it, not one a byte
    // shorter.
    static_assert(datagen::LIGHT_SHAPES[0].id == sample::light::LAMP);
    // A map is a square with one byte for each pixel.
    const int mapBytes = datagen::LIGHT_SHAPES[0].size * datagen::LIGHT_SHAPES[0].size;
    lightMapsSize = mapBytes;
    EXPECT_TRUE(GetLightArea(lamp, area));
    lightMapsSize = mapBytes - 1;
    EXPECT_FALSE(GetLightArea(lamp, area));
    lightMapsSize = maps;
}

TEST_F(LampLight, AHeldLightShinesAroundItsHolderWithItsTileDataId)
{
    auto* mobile = EK_NEW CMobile(0x200, sample::body::HUMAN, 0);
    mobile->ToWorld(Coords(pPlayerObject->locX - 2, pPlayerObject->locY, 0));
    CDynamicObj* torch = NewDynamicObj(0x40000010, sample::item::LAMP_POST, 0);
    torch->direction = 77;  // the held light's own byte is not its id
    ASSERT_TRUE(torch->ToEquipped(mobile, 2));
    LIGHT_AREA area;
    ASSERT_TRUE(GetLightArea(torch, area));
    // The centre follows the holder's tile: a step along x moves it 22 pixels to the right, a step
    // along y 22 to the left.
    const int centreX = (mobile->locX + MapManager::mapWidth - mobile->locY) * 22 - theScreenX + 1;
    EXPECT_EQ((area.rect.left + area.rect.right) / 2, centreX);
    torch->Release();
    mobile->Release();
}

TEST_F(LampLight, AMovingPlayerRepaintsTheLightsItWearsAndItsCircle)
{
    CDynamicObj* torch = NewDynamicObj(0x40000011, sample::item::LAMP_POST, 0);
    ASSERT_TRUE(torch->ToEquipped(pPlayerObject, 2));  // a worn light joins the light list
    ASSERT_EQ(torch->inLightList, 1);
    fScreenInvalid = 0;
    num_dirty_rects = 0;
    // With the circle off, the torch's own area is all that should be listed.
    useCircleTrans = false;
    pPlayerObject->DirtyLights();
    LIGHT_AREA area;
    ASSERT_TRUE(GetLightArea(torch, area));
    EXPECT_EQ(Area(Listed()), Area({ClampedToView(area.rect)}));
    num_dirty_rects = 0;
    useCircleTrans = true;
    pPlayerObject->DirtyLights();
    // The circle adds to the torch's area, so the sum has to grow.
    EXPECT_GT(Area(Listed()), Area({ClampedToView(area.rect)}));
    torch->Release();
}

TEST_F(LampLight, AGhostSeesTheWorldAtFullLight)
{
    pPlayerObject->objectType = 402;
    // The world is still at darkness 16; the ghost body alone brings the level to 0.
    EXPECT_EQ(StartingLightLevel(), 0);
    pPlayerObject->objectType = sample::body::HUMAN;
    EXPECT_EQ(StartingLightLevel(), 16);
}

// Either light file missing stops the start, naming the file that is missing.
TEST(LightFilesDeathTest, AMissingLightFileIsFatalAndNamed)
{
    const char* const files[] = {"lightidx.mul", "light.mul"};
    for (const char* missing : files) {
        const ektest::TempDir dir;
        const ektest::ScopedChdir cwd(dir.path());
        for (const char* name : files)
            if (std::string(name) != missing)
                ektest::writeFile(dir.file(name), std::string(12, '\0'));
        // The statement runs in a child process, so the restarted FileManager and the exit do not
        // touch this one. The pattern is matched against what the child writes to standard error.
        EXPECT_EXIT(
            {
                FileManager::shutdown();
                FileManager::startup();
                thelightthingie::startup();
            },
            testing::ExitedWithCode(1), "EKReport::fatal: CApp::get_HDpath: .*'" + std::string(missing) + "' was not found")
            << missing;
    }
}

}  // namespace
