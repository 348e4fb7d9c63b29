// The grid of minimized windows' places: taking, freeing and growing.

#include <gtest/gtest.h>

#include <vector>

#include "gui/minimizegrid.h"
#include "platform/platform.h"

namespace {

// Takes places from the shared minimize grid, frees them and takes them again, resetting the slots
// on both sides of a test because they are global.
class Grid : public testing::Test {
protected:
    Grid() { ResetMinimizeSlots(); }
    ~Grid() override { ResetMinimizeSlots(); }
};

TEST_F(Grid, AFreedCellIsTheFirstTakenAgainAndTheOthersKeepTheirOrder)
{
    int x = 0, y = 0;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(GetMinimizeSlot(&x, &y));
        cells.emplace_back(x, y);
    }
    // Places run down a column first, so the seventh opens the column at x 112.
    EXPECT_EQ(cells[6], std::make_pair(112, 16));
    EXPECT_EQ(sizMin, 16);  // grown twice by eight
    FreeMinimizeSlot(16, 80);
    FreeMinimizeSlot(16, 80);  // not listed any more: no change
    FreeMinimizeSlot(999, 999);
    EXPECT_EQ(numMin, 9);
    // The later entry has moved down into the freed index, which keeps the list's order.
    EXPECT_EQ(minPosY[1], 144);
    ASSERT_TRUE(GetMinimizeSlot(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(16, 80));
}

TEST_F(Grid, AScreenWithoutRoomHasNoCells)
{
    const int width = screenWidth;
    screenWidth = 100;
    int x = -1, y = -1;
    EXPECT_FALSE(GetMinimizeSlot(&x, &y));
    // On failure the output is left untouched.
    EXPECT_EQ(x, -1);
    EXPECT_EQ(numMin, 0);
    screenWidth = width;
}

}  // namespace
