// Where a dropped item comes to rest, and the shading of stretched land: both read the heights
// of the sample map.

#include <gtest/gtest.h>

#include "world/datafiles.h"
#include "render/drawmanager.h"
#include "world/mapmanager.h"
#include "world/texterr.h"
#include "world/worldfixture.h"

using namespace worldtest;
namespace sample = datagen::world;

namespace {

class MapHeights : public WorldTest {
protected:
    MapHeights() : data(datatest::SharedSample().path(), {}) {}

    datatest::OpenDataFiles data;
};

TEST_F(MapHeights, ADroppedItemRestsOnTheLandOrOnWhatStandsThere)
{
    const int x = sample::HILL_X + 1, y = sample::HILL_Y;  // a slope of the hill
    const std::int8_t* corners = MapManager::GetElevationsAt(x, y);
    // Corners 1 and 3 are the east and south neighbours, so the expected height is the mean of
    // that diagonal, rounded toward zero, and not the cell's own height.
    const int land = (corners[1] + corners[3]) / 2;
    EXPECT_EQ(CObjectManager::FindDropAltitudeAt(x, y), land);
    NewStaticObj(item::CHEST)->ToWorld(Coords(x, y, land));  // height 3
    EXPECT_EQ(CObjectManager::FindDropAltitudeAt(x, y), land + 3);
    DrawManager::popTerrain = 1;
    NewStaticObj(item::ORB)->ToWorld(Coords(x + 1, y, -20));
    EXPECT_EQ(CObjectManager::FindDropAltitudeAt(x + 1, y), 0);  // the land is hidden, the orb below
    // The flag is global and would stay set for tests that run later in the same process, so it is
    // cleared again.
    DrawManager::popTerrain = 0;
}

TEST_F(MapHeights, FlatLandIsUnlitAndSlopesCatchTheLight)
{
    const std::int8_t flat[4] = {0, 0, 0, 0};
    CTexTerr* plain = NewTexTerrObj(sample::land::GRASS, Coords(sample::START_X + 5, sample::START_Y + 5, 0), flat);
    for (const std::int32_t light : plain->vertexLight)
        EXPECT_EQ(light, 0);
    plain->Release();
    bool lit = false;
    for (int dx = -sample::HILL_RADIUS; dx <= sample::HILL_RADIUS; ++dx) {
        const int x = sample::HILL_X + dx, y = sample::HILL_Y;
        const std::int8_t* corners = MapManager::GetElevationsAt(x, y);
        // The cells run along the hill's middle row from rim to rim, and corner 0 is the height of
        // the cell itself.
        CTexTerr* slope = NewTexTerrObj(sample::land::GRASS, Coords(x, y, corners[0]), corners);
        for (const std::int32_t light : slope->vertexLight) {
            EXPECT_GE(light, 0);
            EXPECT_LE(light, 15);
            // One lit corner anywhere on the row is enough, since level cells stay at 0; the range
            // 0 to 15 must hold for each corner.
            lit = lit || light > 0;
        }
        slope->Release();
    }
    EXPECT_TRUE(lit);
}

}  // namespace
