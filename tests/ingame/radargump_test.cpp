// The minimap: its picture against one the test computes from the files themselves (the map
// blocks, the statics index and records, the colour table and the art), near the centre of the
// sample world and at its west edge, where the land wraps; the light level and a ghost's full
// light; the blinking mark; the rebuilds a mark and the clock ask for; a data set whose map is
// smaller than the wrap, whose statics are damaged and whose colour table is short, and one
// without colours; the drag's limits; the single minimap; and over a real connection the minimap
// the server opens, with the house's parts in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "datagen/dataset.h"
#include "datagen/mapwriter.h"
#include "datagen/outputdir.h"
#include "framereference.h"
#include "gui/gumpmanager.h"
#include "guitest.h"
#include "ingame/ingamewindows.h"
#include "ingame/radargump.h"
#include "loopbackworld.h"
#include "render/lighttables.h"
#include "support/testsupport.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;
using rendertest::Picture;

// The files the minimap reads, as bytes.
struct RadarFiles {
    // Each string holds a whole file as bytes and not as text; zero bytes in them are data.
    std::string map, index, statics, colours;
    bool patched = true;  // the sample's patch file replaces one map block and hides one statics block

    static RadarFiles Of(const std::string& dir, bool patched)
    {
        const auto read = [&](const char* name) { return ektest::readFile(dir + "/" + name); };
        return {read("map0.mul"), read("staidx0.mul"), read("statics0.mul"), read("radarcol.mul"), patched};
    }
};

// Builds the value from its highest byte down, so the bytes 21 04 give 0x0421. Bytes past the end
// count as zero, which is how entries beyond a short or missing colour table come out as 0.
std::uint32_t Le(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    return value;
}

// The minimap's picture as the test computes it: the sample of the land and the statics around
// (cx, cy), lit at `level`, laid turned into the map area of the art, the centre marked white.
class ReferenceRadar {
public:
    // Keeps a reference to the files, which must outlive this object; the art is held by value.
    // The level is used as an index into the light table, so the caller has to keep it within 0 to
    // 31.
    ReferenceRadar(const RadarFiles& theFiles, int art, int level) : files(theFiles), face(guitest::SampleGump(art))
    {
        // Level 0 leaves a channel as it is, and each level takes away a thirty-second of it,
        // rounded down. At level 12 a channel of 31 becomes 31 * 20 / 32 = 19; at level 31 every
        // channel becomes 0.
        for (int l = 0; l < 32; ++l)
            for (int v = 0; v < 32; ++v)
                light[l][v] = v * (32 - l) / 32;
        this->level = level;
    }

    Picture Draw(int cx, int cy)
    {
        // One cell of the sample is one map tile, and the sample has half the art's width and
        // height. Starting a quarter of the art before (cx, cy) puts that tile in the middle of
        // it.
        const int sw = face.width / 2, sh = face.height / 2, left = cx - face.width / 4, top = cy - face.height / 4;
        sample.assign(static_cast<std::size_t>(sw * sh), 0);
        heights.assign(static_cast<std::size_t>(sw * sh), 0);
        for (int r = 0; r < sh; ++r)
            for (int c = 0; c < sw; ++c) {
                // The remainder is taken twice because % keeps the sign in C++: -3 % 5120 is -3,
                // and adding 5120 makes it 5117, the column that lies west of the edge.
                const int x = ((left + c) % 5120 + 5120) % 5120, y = ((top + r) % 4096 + 4096) % 4096;
                const auto [tile, z] = Land(x, y);
                // Tile 2 and everything above 0x3FFF, the value 0x8001 for void land among them,
                // get a fixed colour and never reach the table, whose entries from 0x4000 on
                // belong to statics.
                const std::uint16_t colour = tile > 0x3FFF || tile == 2 ? 0x0421 : Colour(tile);
                sample[static_cast<std::size_t>(r * sw + c)] = Lit(colour);
                // Adding 128 turns the signed height into 0 to 255, the scale on which statics are
                // compared with the land.
                heights[static_cast<std::size_t>(r * sw + c)] = z + 128;
            }
        // Division truncates towards zero, so one is taken off for negative values before the
        // limit at 0. Statics therefore do not wrap as the land does: beyond the west and north
        // edges only land is drawn.
        const int bx0 = std::max(0, left / 8 - (left < 0 ? 1 : 0)), by0 = std::max(0, top / 8 - (top < 0 ? 1 : 0));
        // The end is inclusive because a sample that starts inside a block reaches into one block
        // more than sw / 8. The test on bx * 8 stops the columns at 639, though the loop's own
        // limit is 767.
        for (int bx = bx0; bx <= std::min(767, bx0 + sw / 8); ++bx)
            for (int by = by0; by <= std::min(511, by0 + sh / 8); ++by)
                if (bx * 8 < 5120)
                    Statics(bx, by, left, top, sw, sh);
        Picture picture{face.width, face.height, face.pixels};
        for (int r = 0; r < sh; ++r)
            for (int c = 1; c < sw; ++c)
                for (const int dy : {r + c, r + 1 + c}) {
                    // A step in c goes one pixel right and down, a step in r one pixel left and
                    // down, and each cell fills two pixels one above the other. For a given pixel,
                    // parity decides which of the two rows applies, so no two cells meet in it.
                    // Only pixels of colour 0x0421 are replaced; the rest of the art stays. There
                    // is no check for a negative dx, which holds while sh is not larger than sw.
                    const int dx = sw - 1 - r + c;
                    if (dx < face.width && dy < face.height &&
                        picture.pixels[static_cast<std::size_t>(dy * face.width + dx)] == 0x0421)
                        picture.pixels[static_cast<std::size_t>(dy * face.width + dx)] =
                            sample[static_cast<std::size_t>(r * sw + c)];
                }
        // Drawn after the cells and without lighting, so the mark keeps its full white at any
        // level.
        picture.pixels[static_cast<std::size_t>(face.height / 2 * face.width + face.width / 2)] = 0x7FFF;
        return picture;
    }

private:
    std::pair<int, int> Land(int x, int y) const
    {
        // Blocks are numbered down the columns, 512 to a column, while the cells inside a block
        // run along the rows. For (20, 10) that is block 2 * 512 + 1 = 1025 and cell 2 * 8 + 4 =
        // 20.
        const int block = x / 8 * 512 + y / 8;
        const int cell = (y % 8) * 8 + x % 8;
        if (files.patched && block == world::BlockNumber(world::PATCHED_BLOCK_X, world::PATCHED_BLOCK_Y)) {
            // The patched block is asked from the generator, as the map file read here still holds
            // the block it replaces.
            const datagen::Bytes patched = datagen::MapBlockBytes(x / 8, y / 8, true);
            return {patched[4 + cell * 3] | patched[5 + cell * 3] << 8, static_cast<std::int8_t>(patched[6 + cell * 3])};
        }
        // A block is 196 bytes: 4 that are skipped, then 64 cells of a two-byte tile and a signed
        // height.
        const std::size_t at = static_cast<std::size_t>(block) * 196 + 4 + static_cast<std::size_t>(cell) * 3;
        // The whole block has to be in the file. One that is cut off counts as missing, even for
        // cells whose bytes are there.
        if (static_cast<std::size_t>(block + 1) * 196 > files.map.size())
            return {0x8001, 0};
        return {static_cast<int>(Le(files.map, at, 2)), static_cast<std::int8_t>(Le(files.map, at + 2, 1))};
    }

    std::uint16_t Colour(int entry) const
    {
        const auto colour = static_cast<std::uint16_t>(Le(files.colours, static_cast<std::size_t>(entry) * 2, 2));
        // Full white is lowered by one step in each channel, which leaves 0x7FFF to the mark at
        // the centre.
        return colour == 0x7FFF ? std::uint16_t{0x7BDE} : colour;
    }

    std::uint16_t Lit(std::uint16_t colour) const
    {
        const int r = light[level][(colour >> 10) & 31], g = light[level][(colour >> 5) & 31], b = light[level][colour & 31];
        // The lowest bit is always set, so no lit cell is 0: black becomes 1, and 0x7BDE at level
        // 0 becomes 0x7BDF.
        return static_cast<std::uint16_t>(r << 10 | g << 5 | b | 1);
    }

    void Statics(int bx, int by, int left, int top, int sw, int sh)
    {
        const int block = bx * 512 + by;
        if (files.patched && block == world::BlockNumber(world::HIDDEN_STATICS_X, world::HIDDEN_STATICS_Y))
            return;
        // Index entries are 12 bytes, of which the offset and the length are read. An entry beyond
        // the end of the file means a block without statics.
        const std::size_t entry = static_cast<std::size_t>(block) * 12;
        if (entry + 12 > files.index.size())
            return;
        const std::uint32_t offset = Le(files.index, entry, 4), length = Le(files.index, entry + 4, 4);
        // The offset is compared with the size first; the values are unsigned, and the subtraction
        // would wrap round if the offset were larger.
        if (offset == 0xFFFFFFFFu || offset > files.statics.size() || length > files.statics.size() - offset)
            return;
        // Records are 7 bytes, and a rest too short for one is left alone: 31 bytes give four
        // records and three ignored bytes.
        for (std::uint32_t at = offset; at + 7 <= offset + length; at += 7) {
            const int art = static_cast<int>(Le(files.statics, at, 2));
            const int x = static_cast<int>(Le(files.statics, at + 2, 1)), y = static_cast<int>(Le(files.statics, at + 3, 1));
            const int z = static_cast<std::int8_t>(Le(files.statics, at + 4, 1));
            const int hue = static_cast<int>(Le(files.statics, at + 5, 2));
            const int c = bx * 8 + x - left, r = by * 8 + y - top;
            // Positions outside the 8 by 8 block are dropped instead of spilling into a neighbour.
            // Art from 0xC000 on would give a colour entry of 0x10000 or more.
            if (x >= 8 || y >= 8 || art >= 0xC000 || c < 0 || r < 0 || c >= sw || r >= sh)
                continue;
            const std::size_t cell = static_cast<std::size_t>(r * sw + c);
            // Only something lower than what the cell already shows is skipped. At equal height
            // the later record wins, so the order of the records counts.
            if (z + 128 < heights[cell])
                continue;
            std::uint16_t colour = Colour(0x4000 + art);
            // A hue replaces the colour by the entry of its ramp that the red channel selects. The
            // ramp may give full white again, hence the second reduction below.
            if (hue > 0 && hue <= 1024)
                colour = Ramp(hue)[(colour >> 10) & 31];
            sample[cell] = Lit(colour == 0x7FFF ? std::uint16_t{0x7BDE} : colour);
            heights[cell] = z + 128;
        }
    }

    static const std::vector<std::uint16_t>& Ramp(int hue)
    {
        // Ramps are read on first use and kept for all later pictures, with the hue itself as the
        // index. They come from the shared sample, whichever data set is being tested.
        static std::vector<std::vector<std::uint16_t>> ramps(3001);
        static const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
        if (ramps[static_cast<std::size_t>(hue)].empty())
            ramps[static_cast<std::size_t>(hue)] = reftext::ReadRamp(hues, hue);
        return ramps[static_cast<std::size_t>(hue)];
    }

    const RadarFiles& files;
    guitest::RefImage face;
    int light[32][32] = {};
    int level = 0;
    std::vector<std::uint16_t> sample;
    std::vector<int> heights;
};

// Takes the bitmap as one run of width * height pixels, so it relies on rows without padding.
Picture Shown(const CRadarGump* radar)
{
    const std::uint16_t* pixels = BitmapPixels(radar->frames[0].pBMP);
    return Picture{radar->width, radar->height,
                   std::vector<std::uint16_t>(pixels, pixels + radar->width * radar->height)};
}

int Differences(const Picture& a, const Picture& b)
{
    int wrong = 0;
    // Compares only the pixels both pictures have. A difference in size adds one, so a result of 0
    // means equal in size and content.
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        wrong += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return wrong + static_cast<int>(a.pixels.size() != b.pixels.size());
}

class Minimap : public guitest::WindowTest {
protected:
    explicit Minimap(const std::string& dataSet = datatest::SharedSample().path()) : guitest::WindowTest(dataSet)
    {
        // The windows must be installed before OpenGump can make a minimap from an art number.
        // Light and position are globals, set here so that no test depends on the one before it.
        InstallInGameWindows();
        darkness = ambientLightLevel = 0;
        At(world::START_X, world::START_Y);
    }
    ~Minimap() override
    {
        CGumpManager::shutdown();
        darkness = ambientLightLevel = 0;
    }
    static void At(int x, int y)
    {
        MapManager::mapx = x;
        MapManager::mapy = y;
    }
    // Returns the minimap the manager holds, which is the older one if a minimap was already open.
    static CRadarGump* Open(int art = 5010)
    {
        CGumpManager::OpenGump(nullptr, art, nullptr, 0);
        return static_cast<CRadarGump*>(CGumpManager::pRadarGump);
    }
};

struct PlaceCase {
    const char* name;
    int art;
    int x, y;
    int level;
};

class Places : public Minimap, public testing::WithParamInterface<PlaceCase> {};

// Light and position have to be set before Open, because the picture is built as the window is
// made and nothing here asks for another build.
TEST_P(Places, ThePictureIsTheMapAroundTheCentreTurned)
{
    darkness = GetParam().level;
    At(GetParam().x, GetParam().y);
    CRadarGump* radar = Open(GetParam().art);
    ASSERT_NE(radar, nullptr);
    const RadarFiles files = RadarFiles::Of(datatest::SharedSample().path(), true);
    // Levels past the tables' darkest are held at it.
    const Picture expected =
        ReferenceRadar(files, GetParam().art, std::min(GetParam().level, 31)).Draw(GetParam().x, GetParam().y);
    EXPECT_EQ(Differences(Shown(radar), expected), 0);
    if (std::string(GetParam().name) == "TheStart") {
        EXPECT_TRUE(guitest::MatchesGolden(expected, "minimap"));
    }
}

// At level 90 the reference uses 31, where every channel is 0, so each cell is expected as 0x0001
// and only the art and the mark keep their colours.
INSTANTIATE_TEST_SUITE_P(
    Sample, Places,
    testing::Values(PlaceCase{"TheStart", 5010, world::START_X, world::START_Y, 0},
                    PlaceCase{"TheLargeFormAtTheHouse", 5011, world::START_X + 10, world::START_Y - 8, 0},
                    PlaceCase{"TheWestEdgeWraps", 5010, 20, world::START_Y, 0},
                    PlaceCase{"TheNorthEdgeWraps", 5010, world::START_X, 10, 0},
                    PlaceCase{"Dimmed", 5010, world::START_X, world::START_Y, 12},
                    PlaceCase{"DarkBeyondTheTables", 5010, world::START_X, world::START_Y, 90}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(Minimap, AGhostSeesTheMinimapInFullLight)
{
    darkness = 20;
    CPlayer ghost(0x100, 402, 0);
    pPlayerObject = &ghost;
    CRadarGump* radar = Open();
    // The player is a local object, so the global must let go of it before the test ends. The
    // picture has been built by then and is compared with one at level 0, in spite of the darkness
    // of 20.
    pPlayerObject = nullptr;
    const RadarFiles files = RadarFiles::Of(datatest::SharedSample().path(), true);
    EXPECT_EQ(Differences(Shown(radar), ReferenceRadar(files, 5010, 0).Draw(world::START_X, world::START_Y)), 0);
}

TEST_F(Minimap, TheMarkShowsAfterEveryRebuildAndBlinksEveryFifthTick)
{
    CRadarGump* radar = Open();
    const auto centre = [&] { return BitmapPixels(radar->frames[0].pBMP)[radar->height / 2 * radar->width + radar->width / 2]; };
    EXPECT_EQ(centre(), 0x7FFF);
    // The colour below the mark is kept when the mark is drawn, and blinking puts it back. Four
    // ticks change nothing, the fifth hides the mark, and five more show it again.
    const std::uint16_t under = radar->savedCentre;
    for (int tick = 0; tick < 4; ++tick)
        radar->Blink();
    EXPECT_EQ(centre(), 0x7FFF);
    radar->Blink();
    EXPECT_EQ(centre(), under);
    for (int tick = 0; tick < 5; ++tick)
        radar->Blink();
    EXPECT_EQ(centre(), 0x7FFF);
    radar->RedrawFrame();
    EXPECT_EQ(centre(), 0x7FFF);
}

TEST_F(Minimap, WorldChangesAreMarkedAndRebuiltOnceBeforeTheNextFrame)
{
    CRadarGump* radar = Open();
    const std::uint32_t built = radar->lastRedraw;
    guitest::testNow += 100;
    // Fifty changes only set a flag. The one rebuild comes with the next Update, stamped 100 ms
    // after the first build.
    for (int change = 0; change < 50; ++change)
        ObjectWindows::RedrawRadar();
    EXPECT_EQ(radar->lastRedraw, built) << "marked only";
    EXPECT_TRUE(radar->rebuildWanted);
    CGumpManager::Update();
    EXPECT_EQ(radar->lastRedraw, built + 100);
    EXPECT_FALSE(radar->rebuildWanted);
    // With no mark set, the clock alone asks for a rebuild, 500 ms after the last one. That one
    // was at built + 100, so nothing happens at built + 599 and the next build is at built + 600.
    guitest::testNow += 499;
    CGumpManager::Update();
    EXPECT_EQ(radar->lastRedraw, built + 100) << "499 ms are not enough";
    guitest::testNow += 1;
    CGumpManager::Update();
    EXPECT_EQ(radar->lastRedraw, built + 600);
}

TEST_F(Minimap, ThereIsOneMinimapAndAskingAgainRaisesIt)
{
    CRadarGump* radar = Open(5010);
    // This window covers the minimap in the order of windows; without it the minimap would be
    // first anyway and raising it would show nothing.
    Window(0, 0, 50, 50);
    EXPECT_EQ(Open(5011), radar);
    EXPECT_EQ(CGumpManager::contains, radar);
    EXPECT_EQ(radar->gumpArt, 5010);
    // A minimap that is not the one held leaves the held one alone when it goes.
    auto* stray = EK_NEW CRadarGump(0, 0, 5010);
    // Set by hand, so that the stray is not the one held, whatever its construction did to the
    // pointer.
    CGumpManager::pRadarGump = radar;
    delete stray;
    EXPECT_EQ(CGumpManager::pRadarGump, radar);
    delete radar;
    EXPECT_EQ(CGumpManager::pRadarGump, nullptr);
}

TEST_F(Minimap, ADragKeeps160PixelsOnTheScreen)
{
    CRadarGump* radar = Open();
    // The minimap is grabbed at its middle and dragged far beyond each corner. On a screen of 640
    // by 480 it must stop at (480, 320), and on the other side where just 160 pixels of its width
    // and height are left.
    const int grabX = radar->x + radar->width / 2, grabY = radar->y + radar->height / 2;
    MouseManager::OnMove(grabX, grabY);
    MouseManager::OnLButtonDown(grabX, grabY);
    MouseManager::OnMove(grabX + 2000, grabY + 2000);
    MouseManager::Update();
    EXPECT_EQ(radar->x, 640 - 160);
    EXPECT_EQ(radar->y, 480 - 160);
    MouseManager::OnMove(grabX - 4000, grabY - 4000);
    MouseManager::Update();
    EXPECT_EQ(radar->x, 160 - radar->width);
    EXPECT_EQ(radar->y, 160 - radar->height);
    // Ends the drag; the mouse manager is shared by the tests and would otherwise still hold the
    // button as pressed.
    MouseManager::OnLButtonUp(grabX - 4000, grabY - 4000);
}

// The sample set with a map of 100 blocks (x 0 to 7, y 0 to 799), statics whose block by the start
// holds damaged records and ends in a part of one, and a colour table of 1,000 bytes.
class DamagedSet {
public:
    DamagedSet()
    {
        std::string error;
        EXPECT_TRUE(datagen::WriteDataSet(dir.path(), {}, error)) << error;
        datagen::OutputDir out(dir.path());
        const std::string map = ektest::readFile(dir.file("map0.mul"));
        // Blocks are numbered down the first column, so the first 100 blocks, 19,600 bytes, are
        // all at x 0 to 7.
        out.Write("map0.mul", datagen::Bytes(map.begin(), map.begin() + 100 * 196));
        const std::string colours = ektest::readFile(dir.file("radarcol.mul"));
        // 1,000 bytes are 500 entries. All statics, whose entries start at 0x4000, therefore read
        // as colour 0 here.
        out.Write("radarcol.mul", datagen::Bytes(colours.begin(), colours.begin() + 1000));
        std::string index = ektest::readFile(dir.file("staidx0.mul"));
        std::string statics = ektest::readFile(dir.file("statics0.mul"));
        // The block's index entry is pointed at new records put at the end of the statics file;
        // the old records stay where they are but are no longer reached.
        const std::size_t entry = static_cast<std::size_t>(world::BlockNumber(world::START_X, world::START_Y)) * 12;
        const auto put32 = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                index[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        };
        // Has to be taken before anything is appended, as it becomes the block's offset. The
        // length is what was added after it: 4 * 7 + 3 = 31 bytes.
        const std::size_t start = statics.size();
        // Art 10 at x 9; art 0xC000; art 0xFFFF; a good one at (3, 3) high up; then 3 stray bytes.
        for (const std::array<std::uint8_t, 7>& record :
             {std::array<std::uint8_t, 7>{10, 0, 9, 2, 0, 0, 0}, {0x00, 0xC0, 1, 1, 0, 0, 0},
              {0xFF, 0xFF, 2, 2, 0, 0, 0}, {0x52, 0x0C, 3, 3, 100, 0x21, 0x00}})
            statics.append(reinterpret_cast<const char*>(record.data()), record.size());
        statics.append("\x01\x02\x03", 3);
        put32(entry, static_cast<std::uint32_t>(start));
        put32(entry + 4, static_cast<std::uint32_t>(statics.size() - start));
        out.Write("staidx0.mul", datagen::Bytes(index.begin(), index.end()));
        out.Write("statics0.mul", datagen::Bytes(statics.begin(), statics.end()));
        EXPECT_TRUE(out.Ok()) << out.Error();
    }
    const std::string& path() const { return dir.path(); }

private:
    ektest::TempDir dir;
};

// Built on first use and shared by the tests of this set; the directory must last as long as they
// do, which the static object ensures.
const DamagedSet& Damaged()
{
    static const DamagedSet set;
    return set;
}

class DamagedMinimap : public Minimap {
protected:
    DamagedMinimap() : Minimap(Damaged().path()) {}
};

TEST_F(DamagedMinimap, ASmallMapDamagedStaticsAndAShortColourTableDrawWhatTheyHold)
{
    // South of the patched map block: the land is void beyond the small map, the statics show.
    At(world::START_X, world::START_Y + 60);
    CRadarGump* radar = Open(5010);
    ASSERT_NE(radar, nullptr);
    const RadarFiles files = RadarFiles::Of(Damaged().path(), true);
    EXPECT_EQ(Differences(Shown(radar), ReferenceRadar(files, 5010, 0).Draw(world::START_X, world::START_Y + 60)), 0);
    // Near the origin the wrap reaches blocks the small map does not have: they are void.
    At(4, 4);
    // Moving the centre draws nothing by itself. The rebuild is called directly, so neither a mark
    // nor the clock is needed.
    radar->RedrawFrame();
    EXPECT_EQ(Differences(Shown(radar), ReferenceRadar(files, 5010, 0).Draw(4, 4)), 0);
}

TEST_F(Minimap, WithoutTheColourFileTheWarningNamesItAndTheCellsAreLitBlack)
{
    const std::string path = datatest::SharedSample().file("radarcol.mul");
    const std::string saved = ektest::readFile(path);
    std::rename(path.c_str(), (path + ".away").c_str());
    const ektest::LogWatch watch;
    CRadarGump* radar = Open();
    // The file is back before the first check, so a failing one cannot leave the shared sample
    // without it. RadarFiles::Of below reads it too.
    std::rename((path + ".away").c_str(), path.c_str());
    EXPECT_TRUE(watch.contains("CRadarGump::CRadarGump: cannot open file 'radarcol.mul'."));
    RadarFiles files = RadarFiles::Of(datatest::SharedSample().path(), true);
    // An empty table makes Colour return 0 for every entry, and lighting turns that into 1. Tile 2
    // and void land keep their fixed colour, as they do not use the table.
    files.colours.clear();
    EXPECT_EQ(Differences(Shown(radar), ReferenceRadar(files, 5010, 0).Draw(world::START_X, world::START_Y)), 0);
}

class MinimapLoopback : public loopbacktest::LoopbackWorld {};

TEST_F(MinimapLoopback, TheServersMinimapShowsTheHouseParts)
{
    ASSERT_TRUE(connected);
    Type("map");
    CApp::HandleChar(loopbacktest::ENTER);
    ASSERT_TRUE(PollUntil([] { return CGumpManager::pRadarGump != nullptr; }));
    auto* radar = static_cast<CRadarGump*>(CGumpManager::pRadarGump);
    EXPECT_EQ(radar->gumpArt, 5010);
    int parts = 0, shown = 0;
    // The same corner the reference uses: a quarter of the window before the player's position,
    // from which a part's cell is counted.
    const int left = MapManager::mapx - radar->width / 4, top = MapManager::mapy - radar->height / 4;
    for (CObj* part = CObjectManager::masterMultiCompList; part != nullptr; part = part->pNextMultiComp) {
        const int c = part->locX - left, r = part->locY - top;
        if (c < 0 || r < 0 || c >= radar->sampleWidth || r >= radar->sampleHeight)
            continue;
        ++parts;
        const std::uint16_t colour = radar->colours[static_cast<std::size_t>(0x4000 + part->objectType)];
        // In full light the lighting only sets the lowest bit, so that is all the comparison adds.
        // A cell holds one colour, and a part may lie under something higher, so one visible part
        // is enough while all are counted.
        shown += radar->sample[static_cast<std::size_t>(r * radar->sampleWidth + c)] == (colour | 1) ? 1 : 0;
    }
    EXPECT_GT(parts, 0);
    EXPECT_GT(shown, 0);
    ASSERT_TRUE(Disconnect());
}

}  // namespace
