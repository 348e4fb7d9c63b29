// The starting places: the city groups and their random order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "net/startingplaces.h"

namespace {

PLACE_ROW Row(std::uint32_t number, const char* city, const char* place)
{
    PLACE_ROW row{number, {}, {}};
    std::strcpy(row.city, city);
    std::strcpy(row.place, place);
    return row;
}

// Draws that the test gives in turn.
std::vector<int> draws;
std::size_t nextDraw = 0;
// Stands in for the random source: a draw must lie below n, and once the list is used up every
// draw is 0.
int Drawn(int n)
{
    const int r = nextDraw < draws.size() ? draws[nextDraw++] : 0;
    EXPECT_LT(r, n);
    return r;
}

std::vector<int> OrderWith(const std::vector<PLACE_ROW>& rows, std::vector<int> drawn)
{
    draws = std::move(drawn);
    nextDraw = 0;
    return CityGroupOrder(rows, Drawn);
}

TEST(CityGroupOrder, ConsecutiveRowsOfOneCityStayTogether)
{
    // X, X, Y, X: three groups, the last X a group of its own.
    const std::vector<PLACE_ROW> rows = {Row(0, "X", "a"), Row(1, "X", "b"), Row(2, "Y", "c"), Row(3, "X", "d")};
    // A drawn group is replaced by the last one left. With groups A = {0, 1}, B = {2}, C = {3},
    // draw 0 takes A and moves C into its place, so the next 0 takes C and B comes last: 0, 1, 3,
    // 2.
    EXPECT_EQ(OrderWith(rows, {0, 0, 0}), (std::vector<int>{0, 1, 3, 2}));
    // Draw 2 takes C and leaves A, B; draw 1 takes B, then A remains.
    EXPECT_EQ(OrderWith(rows, {2, 1, 0}), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(OrderWith(rows, {1, 1, 0}), (std::vector<int>{2, 3, 0, 1}));
}

TEST(CityGroupOrder, MoreThanTwentyGroupsAreAllKept)
{
    std::vector<PLACE_ROW> rows;
    for (int n = 0; n < 30; ++n)
        rows.push_back(Row(static_cast<std::uint32_t>(n), n % 2 == 0 ? "Even" : "Odd", "p"));
    // The cities alternate, so each of the 30 rows is a group of its own. Sorting the order
    // afterwards shows that no row was lost or doubled, whatever the order.
    const std::vector<int> order = OrderWith(rows, {});
    ASSERT_EQ(order.size(), 30u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(sorted[static_cast<std::size_t>(n)], n);
}

TEST(StartingPlaces, StoredAsCityAndPlaceWithTheirNumbers)
{
    const std::vector<PLACE_ROW> rows = {Row(7, "Veylmarch", "The Crossroads"), Row(9, "", "Nowhere"),
                                         Row(11, "Talvor", "The Harbour")};
    // Three groups and only zeros: row 7 goes first, row 11 moves into its place and goes second,
    // and row 9 is last.
    draws = {0, 0, 0};
    nextDraw = 0;
    StoreStartingPlaces(rows, Drawn);
    ASSERT_EQ(CApp::numStartingPlaces, 3);
    EXPECT_STREQ(CApp::PlaceNameList[0], "Veylmarch: The Crossroads");
    // A row without a city keeps an empty text.
    EXPECT_STREQ(CApp::PlaceNameList[2], "");
    EXPECT_STREQ(CApp::PlaceNameList[1], "Talvor: The Harbour");
    // The entry after the last place is null.
    EXPECT_EQ(CApp::PlaceNameList[3], nullptr);
    // The numbers have to follow the same order as the texts, or a chosen text would stand for
    // another place.
    EXPECT_EQ(CApp::PlaceNameNum[0], 7u);
    EXPECT_EQ(CApp::PlaceNameNum[1], 11u);
    EXPECT_EQ(CApp::PlaceNameNum[2], 9u);
}

}  // namespace
