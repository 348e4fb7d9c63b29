// The orders of the game-server list: the selection sort of the chooser, the time-zone distance,
// the three sorts over the list in CApp and the chooser's lines.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "net/gameservers.h"
#include "platform/platform.h"

namespace {

// Entry i of a list is keys[i] with zones[i], and order names the expected entries by their index,
// so {1, 2, 0} means that entry 1 comes first. Zone 50 stands for a zone that is not known; such
// an entry goes behind the known ones whatever its key.
struct ORDER_CASE {
    const char* what;
    std::vector<std::uint16_t> keys;
    std::vector<std::int8_t> zones;
    std::vector<int> order;
};

const ORDER_CASE ORDER_CASES[] = {
    {"no entry", {}, {}, {}},
    {"one entry", {9}, {0}, {0}},
    {"one entry of an unknown zone", {9}, {50}, {0}},
    {"smallest first", {3, 1, 2}, {0, 0, 0}, {1, 2, 0}},
    {"two equal keys keep their order", {4, 4}, {0, 0}, {0, 1}},
    {"the first of equal smallest keys wins", {2, 1, 1}, {0, 0, 0}, {1, 2, 0}},
    // The exchange moves the first 2 behind the second: equal keys do not keep their order.
    {"an exchange reorders equal keys", {2, 2, 1}, {0, 0, 0}, {2, 1, 0}},
    {"an unknown zone comes last", {1, 5, 3}, {50, 0, 0}, {2, 1, 0}},
    {"all zones unknown keep their order", {3, 2, 1}, {50, 50, 50}, {0, 1, 2}},
    {"keys above a byte", {300, 299, 65535}, {0, 0, 0}, {1, 0, 2}},
};

class SelectionOrderCase : public testing::TestWithParam<ORDER_CASE> {};

TEST_P(SelectionOrderCase, Orders)
{
    // The row's text goes into the failure message, since the generated test names tell the rows
    // apart by number alone.
    const ORDER_CASE& sort = GetParam();
    EXPECT_EQ(SelectionOrder(sort.keys, sort.zones), sort.order) << sort.what;
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionOrderCase, testing::ValuesIn(ORDER_CASES));

// The distance is the smaller of the plain difference and 24 minus it: 9 and -5 are 14 hours apart
// one way and 10 the other, -11 and 11 give 22 and so 2, and 12 and -12 meet at 0.
TEST(TimeZoneDistance, TheShorterWayRoundTheDay)
{
    struct {
        std::int8_t zone;
        int mine;
        std::uint8_t distance;
    } const cases[] = {
        {9, -5, 10}, {-8, -5, 3}, {-5, -5, 0}, {1, -5, 6}, {12, -12, 0}, {-11, 11, 2}, {0, 3, 3},
    };
    // The zone is widened to int for the message because a stream prints an 8-bit integer as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(TimeZoneDistance(c.zone, c.mine), c.distance) << int{c.zone} << " " << c.mine;
}

// The list of four servers in CApp.
class ServerListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ReplaceGameServerList(4);
        // The nullptr name is handed on as an empty text, which leaves the entry without a name.
        // The same entry has zone 50, so it is also the one the sorts put last.
        const char* names[] = {"Veylmarch", nullptr, "Talvor", "A name of twenty chars"};
        const std::uint16_t numbers[] = {0x0085, 0x0105, 3, 4};
        const std::uint8_t full[] = {80, 10, 10, 50};
        const std::int8_t zones[] = {-5, 50, 1, 9};
        const std::uint16_t pings[] = {400, 20, 4000, 100};
        for (int n = 0; n < 4; ++n) {
            SetGameServerName(n, names[n] != nullptr ? names[n] : "");
            CApp::VeylmarchNums[n] = numbers[n];
            CApp::percentFull[n] = full[n];
            CApp::timeZone[n] = zones[n];
            CApp::connection[n] = pings[n];
        }
        // myTimeZone is a global the distances are computed from, so it is set before
        // ComputeTimeZoneDistances and put back in TearDown. At 0 the zones -5, 1 and 9 give the
        // distances 5, 1 and 9.
        saved = myTimeZone;
        myTimeZone = 0;
        ComputeTimeZoneDistances();
    }
    void TearDown() override { myTimeZone = saved; }
    int saved = 0;
};

TEST_F(ServerListTest, NamesAreCutAndTheDistancesComputed)
{
    // Fifteen characters of the name are kept.
    EXPECT_STREQ(CApp::VeylmarchList[3], "A name of twent");
    EXPECT_EQ(CApp::VeylmarchList[1], nullptr);
    EXPECT_EQ(CApp::timeZoneDiffs[0], 5);
    EXPECT_EQ(CApp::timeZoneDiffs[2], 1);
    EXPECT_EQ(CApp::timeZoneDiffs[3], 9);
}

TEST_F(ServerListTest, ThreeSortsAndTheirMarks)
{
    // Entry 1 would lead by fullness (10) and by connection (20), but its zone is unknown and it
    // ends last in the three orders. The rest go upwards: distances 1, 5, 9, fullness 10, 50, 80
    // and connections 100, 400, 4000.
    const struct {
        ServerSortKey key;
        std::vector<int> order;
        int mark;
    } sorts[] = {
        {ServerSortKey::TIME_ZONE, {2, 0, 3, 1}, 3},
        {ServerSortKey::FULLNESS, {2, 3, 0, 1}, 3},
        {ServerSortKey::CONNECTION, {3, 0, 2, 1}, 4},
    };
    for (const auto& sort : sorts) {
        const SERVER_ORDER sorted = SortServers(sort.key);
        EXPECT_EQ(sorted.order, sort.order) << static_cast<int>(sort.key);
        EXPECT_EQ(sorted.mark, sort.mark) << static_cast<int>(sort.key);
    }
}

TEST_F(ServerListTest, EmptyListIsNotMarked)
{
    // The count alone is set to 0 while the arrays keep their four entries; it is put back right
    // after the sort so that it agrees with them again.
    CApp::numVeylmarchs = 0;
    const SERVER_ORDER sorted = SortServers(ServerSortKey::FULLNESS);
    CApp::numVeylmarchs = 4;
    EXPECT_TRUE(sorted.order.empty());
    EXPECT_EQ(sorted.mark, -1);
}

TEST_F(ServerListTest, ChooserLinesOfTheListAndOfTheSorts)
{
    // The low byte of 0x0085, read as a signed byte, is -123, and the line shows 123 in another
    // hue. The low byte of 0x0105 is 5, not negative, so that number stays whole with hue 0.
    const SERVER_CHOICE negated = ListedServerChoice(0);
    EXPECT_EQ(negated.value, 123);
    EXPECT_EQ(negated.hue, 946);
    EXPECT_STREQ(negated.text, "Veylmarch");
    const SERVER_CHOICE unnamed = ListedServerChoice(1);
    EXPECT_EQ(unnamed.value, 0x0105);
    EXPECT_EQ(unnamed.hue, 0);
    EXPECT_STREQ(unnamed.text, "Unknown Server");
    // A line of the sorted list shows the same entry's number as it is, 0x0085, without the change
    // of sign or the hue.
    const SERVER_CHOICE sorted = SortedServerChoice(0);
    EXPECT_EQ(sorted.value, 0x0085);
    EXPECT_EQ(sorted.hue, 0);
    EXPECT_STREQ(SortedServerChoice(1).text, "Unknown Server");
}

TEST_F(ServerListTest, EveryListIsReallocatedToTheNewCount)
{
    // The list grows from the four entries of SetUp to 40, so an array left at its old length
    // would be read past its end by the loop below.
    ReplaceGameServerList(40);
    EXPECT_EQ(CApp::numVeylmarchs, 40);
    // Every array holds the new count and one more, cleared.
    for (int n = 0; n <= 40; ++n) {
        EXPECT_EQ(CApp::VeylmarchList[n], nullptr);
        EXPECT_EQ(CApp::percentFull[n] + CApp::timeZone[n] + CApp::timeZoneDiffs[n] + CApp::connection[n] +
                      CApp::VeylmarchNums[n] + CApp::serverIPs[n],
                  0u);
    }
}

}  // namespace
