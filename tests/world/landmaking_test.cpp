// The land a move makes around the player, its map cells read once per block, against the land
// each cell makes alone, reading the map for every corner and neighbour.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datagen/sampleworld.h"
#include "render/drawmanager.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "world/worldview.h"

namespace {

using namespace datatest;
namespace world = datagen::world;

constexpr int RANDOM_COLUMNS = 8;
// Textured tiles, stretched over uneven corners, and untextured ones, always flat.
constexpr std::uint16_t TILES[] = {world::land::GRASS, world::land::SAND, world::land::ROCK, world::land::WATER,
                                   world::land::COBBLE};

// The sample set with a map of random bytes in its first columns of blocks (those past them
// missing, read as tile 0 at height 0), in a directory of its own.
class RandomMapSet {
public:
    explicit RandomMapSet(std::uint32_t seed)
    {
        for (const auto& entry : std::filesystem::directory_iterator(SharedSample().path())) {
            if (entry.path().filename() != "map0.mul") {
                EXPECT_EQ(::symlink(entry.path().c_str(), dir.file(entry.path().filename()).c_str()), 0);
            }
        }
        std::mt19937 random(seed);
        std::vector<std::uint8_t> map;
        for (int block = 0; block < RANDOM_COLUMNS * world::BLOCK_ROWS; ++block) {
            for (int header = 0; header < 4; ++header)
                map.push_back(static_cast<std::uint8_t>(random()));
            for (int cell = 0; cell < 64; ++cell) {
                const std::uint16_t tile = random() % 4 == 0 ? static_cast<std::uint16_t>(random())
                                                             : TILES[random() % std::size(TILES)];
                // Heights near each other, as stretched land has them, and now and then a cliff.
                const auto z = static_cast<std::uint8_t>(random() % 8 == 0 ? random() : random() % 6);
                map.insert(map.end(), {static_cast<std::uint8_t>(tile), static_cast<std::uint8_t>(tile >> 8), z});
            }
        }
        std::ofstream(dir.file("map0.mul"), std::ios::binary)
            .write(reinterpret_cast<const char*>(map.data()), static_cast<std::streamsize>(map.size()));
    }
    const std::string& path() const { return dir.path(); }

private:
    ektest::TempDir dir;
};

const RandomMapSet& RandomMap()
{
    static const RandomMapSet set(20261220);
    return set;
}

// A hard disk that holds only the tile data, read outside the data file cache: the cache
// install reads every file of the cache from the CD path.
const ektest::TempDir& TileDataOnly()
{
    static const ektest::TempDir dir = [] {
        ektest::TempDir made;
        EXPECT_EQ(::symlink(SharedSample().file("tiledata.mul").c_str(), made.file("tiledata.mul").c_str()), 0);
        return made;
    }();
    return dir;
}

struct LandSet {
    const char* what;
    bool randomMap;
    Install install;
};

class MadeLand : public testing::TestWithParam<LandSet> {
protected:
    MadeLand()
        : files(GetParam().randomMap ? RandomMap().path() : SharedSample().path(),
                {.install = GetParam().install, .useVerData = !GetParam().randomMap, .hardDisk = TileDataOnly().path()})
    {
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        MapManager::startup();
        DrawManager::startup();
        pPlayerObject = EK_NEW CPlayer(0x100, 400, 0);
    }

    ~MadeLand() override
    {
        CObjectManager::ResetAll();
        MapManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        CObjectManager::shutdown();
    }

    OpenDataFiles files;
};

// Every field the land's drawing and height questions read.
void ExpectSameLand(const CDrawItem* made, const CDrawItem* alone, int x, int y)
{
    ASSERT_EQ(made->IsTexTerr(), alone->IsTexTerr()) << x << ", " << y;
    EXPECT_EQ(made->locZ, alone->locZ) << x << ", " << y;
    if (!made->IsTexTerr()) {
        EXPECT_EQ(static_cast<const CTerrain*>(made)->tile, static_cast<const CTerrain*>(alone)->tile) << x << ", " << y;
        return;
    }
    const auto* a = static_cast<const CTexTerr*>(made);
    const auto* b = static_cast<const CTexTerr*>(alone);
    EXPECT_EQ(a->tile, b->tile) << x << ", " << y;
    EXPECT_TRUE(std::equal(a->corners, a->corners + CTexTerr::NUM_CORNERS, b->corners)) << x << ", " << y;
    EXPECT_TRUE(std::equal(a->vertexLight, a->vertexLight + CTexTerr::NUM_CORNERS, b->vertexLight)) << x << ", " << y;
    EXPECT_TRUE(std::equal(a->triangleA, a->triangleA + 3, b->triangleA)) << x << ", " << y;
    EXPECT_TRUE(std::equal(a->triangleB, a->triangleB + 3, b->triangleB)) << x << ", " << y;
    EXPECT_EQ(a->topA, b->topA) << x << ", " << y;
    EXPECT_EQ(a->topB, b->topB) << x << ", " << y;
    EXPECT_EQ(a->facesAway, b->facesAway) << x << ", " << y;
}

// The centres: the map's corner (the land west and north of it read over the edges), a block's
// first and last cells, the sample's hill, cliff and pond, and the dungeon area with its edge.
struct Centre {
    int x, y;
};
constexpr Centre CENTRES[] = {
    {0, 0},
    {18, 18},
    {24, 207},
    {31, 64},
    {world::HILL_X, world::HILL_Y},
    {world::PLATEAU_X0, world::REGION_Y + 10},
    {world::POND_X, world::POND_Y},
    {world::CAVE_X0 + 3, world::CAVE_Y0 + 3},
    {MapManager::MAP_WIDTH - 5, 10},
};

TEST_P(MadeLand, IsTheLandEachCellMakesAlone)
{
    int stretched = 0;
    for (const Centre centre : CENTRES) {
        pPlayerObject->ToWorld(Coords(centre.x, centre.y, 0));
        MapManager::point_at(centre.x, centre.y, 0, 0);
        const int range = MapManager::LAND_RANGE;
        const bool surface = centre.x < MapManager::SURFACE_WIDTH;
        for (int y = centre.y - range; y <= centre.y + range; ++y)
            for (int x = centre.x - range; x <= centre.x + range; ++x) {
                const CDrawItem* made = WorldView::LandAt(x, y);
                ASSERT_NE(made, nullptr) << x << ", " << y;
                CDrawItem* alone =
                    surface ? MapManager::NewTerrainItem(x, y) : MapManager::NewDungeonTerrainItem(x, y);
                ExpectSameLand(made, alone, x, y);
                stretched += made->IsTexTerr() ? 1 : 0;
                alone->Release();
            }
        CObjectManager::ResetAll();
        MapManager::ResetAll();
    }
    EXPECT_GT(stretched, 100) << GetParam().what;
}

// The heights a cell's corners, flatness and lighting are read from are those the map gives each
// corner and each neighbour read alone: over the map's edges, where the cells outside it count as
// 0, and in its middle.
TEST_P(MadeLand, HeightsAroundACellAreTheMapsCornersReadOneByOne)
{
    int uneven = 0;
    for (const Centre centre : CENTRES)
        for (int y = centre.y - 3; y <= centre.y + 3; ++y)
            for (int x = centre.x - 3; x <= centre.x + 3; ++x) {
                const LandHeights around = MapManager::GetLandHeights(x, y);
                bool flatSoFar = true, flat = true;
                const int height = MapManager::GetElevationsAt(x, y)[0];
                for (int row = 0; row < LandHeights::SIDE; ++row)
                    for (int column = 0; column < LandHeights::SIDE; ++column) {
                        const int cx = x - 1 + column, cy = y - 1 + row;
                        const bool inside =
                            cx >= 0 && cx < MapManager::MAP_WIDTH && cy >= 0 && cy < MapManager::MAP_HEIGHT;
                        ASSERT_EQ(around.inside[row][column], inside) << cx << ", " << cy;
                        if (flatSoFar && !inside)
                            flatSoFar = false;
                        else if (flatSoFar && MapManager::GetElevationsAt(cx, cy)[0] != height)
                            flatSoFar = flat = false;
                        if (row == LandHeights::SIDE - 1 || column == LandHeights::SIDE - 1)
                            continue;
                        std::int8_t corners[MapManager::NUM_CORNERS];
                        around.CornersOf(column, row, corners);
                        const std::int8_t* alone = MapManager::GetElevationsAt(cx, cy);
                        ASSERT_TRUE(std::equal(corners, corners + MapManager::NUM_CORNERS, alone)) << cx << ", " << cy;
                    }
                EXPECT_EQ(around.FlatAt(height), flat) << x << ", " << y;
                uneven += flat ? 0 : 1;
            }
    EXPECT_GT(uneven, 20) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Maps, MadeLand,
                         testing::Values(LandSet{"the sample map", false, Install::Maximum},
                                         LandSet{"the sample map through the disk cache", false, Install::CacheFromCd},
                                         LandSet{"a random map", true, Install::Maximum},
                                         LandSet{"a random map through the disk cache", true, Install::CacheFromCd}),
                         [](const testing::TestParamInfo<LandSet>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
