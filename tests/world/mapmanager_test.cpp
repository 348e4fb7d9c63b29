#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "datagen/sampleworld.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"

namespace {

using namespace datatest;
namespace world = datagen::world;

class MapQueries : public testing::Test {
protected:
    MapQueries() : files(SharedSample().path(), {}) { MapManager::startup(); }

    OpenDataFiles files;
};

std::array<int, 4> Corners(int x, int y)
{
    const std::int8_t* heights = MapManager::GetElevationsAt(x, y);
    return {heights[0], heights[1], heights[2], heights[3]};
}

int MarkerZ(int column, int row)
{
    for (const world::MarkerBlock& block : world::MARKER_BLOCKS)
        if (block.column == column && block.row == row)
            return block.z;
    ADD_FAILURE() << "no marker block at " << column << ", " << row;
    return 0;
}

TEST_F(MapQueries, TilesAndHeightsAreThoseOfTheMapWithItsPatches)
{
    const int patchedColumn = world::PATCHED_BLOCK_X / 8;
    const int patchedRow = world::PATCHED_BLOCK_Y / 8;
    for (int y = world::REGION_Y - 2; y < world::REGION_Y + world::REGION_SIZE + 2; y += 3)
        for (int x = world::REGION_X - 2; x < world::REGION_X + world::REGION_SIZE + 2; x += 2) {
            const bool patched = x / 8 == patchedColumn && y / 8 == patchedRow;
            const world::LandCell cell = patched ? world::PatchedLandAt(x, y) : world::LandAt(x, y);
            ASSERT_EQ(MapManager::GetTileAt(x, y), cell.tile) << x << ", " << y;
            ASSERT_EQ(MapManager::GetElevationsAt(x, y)[0], cell.z) << x << ", " << y;
        }
    EXPECT_EQ(MapManager::GetTileAt(world::CAVE_X0, world::CAVE_Y0), world::land::CAVE_FLOOR);
}

TEST_F(MapQueries, CornersAreTheCellAndItsEastSouthEastAndSouthNeighbours)
{
    // The west cliff of the plateau: rock at PLATEAU_Z east of grass at 0.
    const int x = world::PLATEAU_X0 - 1;
    const int y = world::REGION_Y + 10;
    EXPECT_EQ(Corners(x, y), (std::array<int, 4>{0, world::PLATEAU_Z, world::PLATEAU_Z, 0}));
    // Down the ramp, 4 lower per row going south.
    const int rampX = world::RAMP_X0 + 2;
    const int rampY = world::RAMP_Y0 + 1;
    const int top = world::PLATEAU_Z - world::RAMP_STEP * (rampY - world::PLATEAU_Y1);
    EXPECT_EQ(Corners(rampX, rampY), (std::array<int, 4>{top, top, top - world::RAMP_STEP, top - world::RAMP_STEP}));
}

TEST_F(MapQueries, CornersWrapAroundTheWholeMap)
{
    const int lastX = world::MAP_WIDTH - 1;
    const int lastY = world::MAP_HEIGHT - 1;
    EXPECT_EQ(Corners(lastX, lastY),
              (std::array<int, 4>{MarkerZ(767, 511), MarkerZ(0, 511), MarkerZ(0, 0), MarkerZ(767, 0)}));
    // The east corner of the surface's last column lies in the dungeon area: corners wrap at 6144.
    EXPECT_EQ(Corners(world::SURFACE_WIDTH - 1, 0),
              (std::array<int, 4>{MarkerZ(639, 0), MarkerZ(640, 0), MarkerZ(640, 0), MarkerZ(639, 0)}));
}

TEST_F(MapQueries, PositionsOutsideTheMapAnswerTheOutsideTileAndNoHeights)
{
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {world::MAP_WIDTH, 0}, {0, world::MAP_HEIGHT}, {-100000, 7}}) {
        EXPECT_EQ(MapManager::GetTileAt(x, y), MapManager::OUT_OF_MAP_TILE) << x << ", " << y;
        EXPECT_EQ(Corners(x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << ", " << y;
    }
    EXPECT_EQ(MapManager::GetTileAt(0, 0), world::land::MARKER);
    EXPECT_EQ(MapManager::GetTileAt(world::MAP_WIDTH - 1, world::MAP_HEIGHT - 1), world::land::MARKER);
}

// The block last read stays found while another file is mapped again, and gives way to the
// record that replaced it when the map is, at the same place: in either install.
class MapReopen : public testing::TestWithParam<Install> {};

TEST_P(MapReopen, ReadsTheBlockOfTheMapAsReplaced)
{
    const SampleSet set;
    const OpenDataFiles files(set.path(), {.install = GetParam(), .useVerData = false});
    MapManager::startup();
    ASSERT_EQ(MapManager::GetTileAt(1, 0), world::land::MARKER);
    constexpr FileNumber others[] = {ART_MUL, STATICS0_MUL};
    CDHDCache::Reopen(others);
    EXPECT_EQ(MapManager::GetTileAt(1, 0), world::land::MARKER);
    // Cell (1, 0) is the second of block 0, after the block's 4-byte header.
    std::string map = ektest::readFile(set.file("map0.mul"));
    map[4 + 3] = static_cast<char>(world::land::CAVE_FLOOR & 0xFF);
    map[4 + 3 + 1] = static_cast<char>(world::land::CAVE_FLOOR >> 8);
    ektest::writeFile(set.file("map0.mul"), map);
    constexpr FileNumber replaced[] = {MAP0_MUL};
    CDHDCache::Reopen(replaced);
    EXPECT_EQ(MapManager::GetTileAt(1, 0), world::land::CAVE_FLOOR);
    EXPECT_EQ(MapManager::GetTileAt(0, 0), world::land::MARKER);
}

INSTANTIATE_TEST_SUITE_P(BothInstalls, MapReopen, testing::Values(Install::Maximum, Install::CacheFromCd));

TEST(MapDistance, TheSurfaceWrapsAndTheDungeonAreaIsApart)
{
    struct Case {
        Coords a;
        int x;
        int y;
        int distance;
    };
    const Case cases[] = {
        {{10, 100, 0}, 5110, 100, 20},    // across x 5120, the short way
        {{5110, 100, 0}, 10, 100, 20},
        {{100, 10, 0}, 100, 4090, 16},    // across y 4096
        {{100, 100, 0}, 103, 95, 5},
        {{100, 100, 5}, 100, 100, 0},
        {{2000, 0, 0}, 4600, 0, 2520},    // farther than half way round: the other way
        {{5100, 100, 0}, 5200, 100, 9999},  // surface and dungeon
        {{5200, 100, 0}, 5100, 100, 9999},
        {{5200, 100, 0}, 6100, 4000, 3900},  // the dungeon area does not wrap
        {{5119, 0, 0}, 5120, 0, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DistBetween(c.a, c.x, c.y), c.distance) << c.a.x << "," << c.a.y << " to " << c.x << "," << c.y;
        EXPECT_EQ(MapManager::DistBetween(c.a, Coords(c.x, c.y, 0)), c.distance);
    }
}

}  // namespace
