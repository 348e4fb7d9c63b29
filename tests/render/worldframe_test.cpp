// The world frame over the sample world: whole views against stored pictures, and the scrolled
// ring after steps against a repaint of the whole view at the new place.

#include <gtest/gtest.h>

#include "worldframe.h"

namespace {

using namespace rendertest;

struct Place {
    const char* name;
    int x;
    int y;
    int z;
    int darkness;
};

// Views of 10 x 10 cells (440 x 330 pixels). The flat crossroads; sloped grass on the hill; the walled, roofed house with its lamp; inside
// the house under its roof; the lamp at night; the plateau's cliffs and ramp.
const Place PLACES[] = {
    {"crossroads", sample::START_X, sample::START_Y, sample::START_Z, 0},
    {"hill", sample::HILL_X + 6, sample::HILL_Y - 6, 12, 0},
    {"house", sample::HOUSE_X1 + 2, sample::HOUSE_Y0 + 3, 0, 0},
    {"under_roof", sample::HOUSE_X0 + 3, sample::HOUSE_Y0 + 3, 0, 0},
    {"lamp_at_night", sample::LAMP_X + 1, sample::LAMP_Y + 2, 0, 16},
    {"cliffs", sample::PLATEAU_X0 - 2, sample::PLATEAU_Y1 + 3, 0, 0},
};

class WorldPicture : public WorldFrame, public testing::WithParamInterface<Place> {};

TEST_P(WorldPicture, AWholeRepaintMatchesItsStoredPicture)
{
    const Place& place = GetParam();
    darkness = place.darkness;
    EnterAt(place.x, place.y, place.z);
    EXPECT_TRUE(MatchesGolden(View(), place.name));
}

// After every step the ring, unrolled, shows what a repaint of the whole view shows.
TEST_P(WorldPicture, StepsInEveryDirectionScrollTheRingToAWholeRepaint)
{
    const Place& place = GetParam();
    darkness = place.darkness;
    EnterAt(place.x, place.y, place.z);
    constexpr int STEPS[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (const auto& step : STEPS) {
        Step(step[0], step[1]);
        const Picture scrolled = View();
        const Difference d = Compare(scrolled, FullRepaint());
        EXPECT_EQ(d.count, 0) << place.name << " after the step " << step[0] << "," << step[1] << ": box "
                              << d.box.left << "," << d.box.top << " - " << d.box.right << "," << d.box.bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, WorldPicture, testing::ValuesIn(PLACES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldFrame, TheRoofOverThePlayerIsLiftedOff)
{
    EnterAt(sample::HOUSE_X0 + 3, sample::HOUSE_Y0 + 3, 0);
    EXPECT_EQ(DrawManager::popAltitude, sample::ROOF_Z);
    const Picture inside = View();
    Step(0, 10 - 3);  // out through the south wall's row, past the house
    Step(0, 1);
    EXPECT_EQ(DrawManager::popAltitude, DrawManager::NOTHING_ABOVE);
    EXPECT_NE(Compare(inside, View()).count, 0);
}

}  // namespace
