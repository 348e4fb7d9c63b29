// The tile data tables loaded from the generated "tiledata.mul", their bounds and item names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "worldfixture.h"

using namespace worldtest;

namespace {

// The base fixture has already loaded the tables by the time a test starts. ClearTables lets a
// test empty them first, so that whatever they hold after a second load came from that load.
class TileData : public WorldTest {
protected:
    static void ClearTables()
    {
        std::fill_n(CObjectManager::itemTileData, NUM_TILE_RECORDS, ITEM_TILE_DATA{});
        std::fill_n(CObjectManager::terrTileData, NUM_TILE_RECORDS, LAND_TILE_DATA{});
    }
};

// Uses the generator's own lists as the expected values. The names are compared as strings, by
// content and not by address.
TEST_F(TileData, EveryRecordOfTheSampleSetIsReadFieldByField)
{
    for (const datagen::world::ItemTile& tile : datagen::world::ItemTiles()) {
        const ITEM_TILE_DATA& record = GetItemTile(tile.graphic);
        EXPECT_EQ(record.flags, tile.flags) << tile.graphic;
        EXPECT_EQ(record.weight, tile.weight) << tile.graphic;
        EXPECT_EQ(record.quality, tile.quality) << tile.graphic;
        EXPECT_EQ(record.animation, tile.animation) << tile.graphic;
        EXPECT_EQ(record.height, tile.height) << tile.graphic;
        EXPECT_EQ(std::string(record.name), std::string(tile.name)) << tile.graphic;
    }
    for (const datagen::world::LandTile& tile : datagen::world::LandTiles()) {
        const LAND_TILE_DATA& record = GetLandTile(tile.tile);
        EXPECT_EQ(record.flags, tile.flags) << tile.tile;
        EXPECT_EQ(record.texture, tile.texture) << tile.tile;
        EXPECT_EQ(std::string(record.name), std::string(tile.name)) << tile.tile;
    }
    EXPECT_TRUE(CObjectManager::IsContainer(item::CHEST));
    EXPECT_TRUE(CObjectManager::IsMap(item::MAP_ITEM));
    EXPECT_FALSE(CObjectManager::IsContainer(item::ORB));
}

TEST_F(TileData, NumbersOutsideTheTableAnswerAnEmptyRecord)
{
    // The table ends at 0x3FFF = 16383, so 16384 is the first number past it and 0x3FFF + 127 =
    // 16510 lies a little further on.
    for (const int number : {-1, -128, 16384, 0x3FFF + 127, 1 << 30}) {
        EXPECT_EQ(GetItemTile(number).flags, 0u) << number;
        EXPECT_EQ(GetItemTile(number).name[0], '\0') << number;
        EXPECT_EQ(GetLandTile(number).texture, 0) << number;
    }
    // Graphic plus increment past either end of the table.
    CDynamicObj* edge = NewDynamicObj(ItemSerial(1), 0x3FFF, 100);
    // Here the sum is 16383 + 100 = 16483. The graphic is valid by itself, so the bound has to be
    // applied after the increment is added.
    EXPECT_EQ(edge->GetFlags(), 0u);
    EXPECT_EQ(edge->GetHeight(), 0);
    // Now the sum is 3 - 100 = -97, below the start of the table.
    edge->objectType = 3;
    edge->increment = -100;
    EXPECT_EQ(edge->GetFlags(), 0u);
    EXPECT_STREQ(edge->GetName(), "");
    edge->Release();
}

TEST_F(TileData, AMissingFileIsLoggedAndLeavesTheTablesEmpty)
{
    ClearTables();
    ASSERT_EQ(std::remove("tiledata.mul"), 0);
    // The file manager is restarted after the file is removed, so that the load works from the
    // directory as it is now.
    FileManager::shutdown();
    FileManager::startup();
    ektest::LogWatch log;
    CObjectManager::LoadTileData();
    EXPECT_TRUE(log.contains("EKReport::error: CObjectManager::SetItemTileData: cannot open 'tiledata.mul'.\n"));
    EXPECT_EQ(GetItemTile(item::CHEST).flags, 0u);
}

TEST_F(TileData, AShortFileKeepsWhatItHolds)
{
    ClearTables();
    const std::string whole = ektest::readFile("tiledata.mul");
    // Cuts the last 20 item groups, 20 * 1188 = 23760 bytes or 640 records, exactly at a group
    // boundary. The groups before the cut must still be read.
    ektest::writeFile("tiledata.mul", whole.substr(0, whole.size() - 20 * 1188));
    FileManager::shutdown();
    FileManager::startup();
    ektest::LogWatch log;
    CObjectManager::LoadTileData();
    EXPECT_TRUE(log.contains("ends early"));
    EXPECT_EQ(GetItemTile(item::CHEST).flags, flag::CONTAINER | flag::ARTICLE_A);
    EXPECT_EQ(GetItemTile(item::HOUSE_SIGN).flags, 0u);  // in one of the missing groups
}

// One graphic, whether its plural is asked for (nonzero) or its singular (0), and the exact text
// expected.
struct NameCase {
    std::uint16_t graphic;
    int plural;
    const char* name;
};

class PluralizedNames : public WorldTest, public testing::WithParamInterface<NameCase> {};

// Runs once for each NameCase in the list below.
TEST_P(PluralizedNames, ResolveArticlesAndPluralSections)
{
    EXPECT_STREQ(GetPluralizedName(GetParam().graphic, GetParam().plural), GetParam().name);
}

// The article goes with the singular only: the orb is "the orb" for 0 and plain "orb" for 1. A
// graphic without an article flag gives its bare name, and one without a name gives an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Names, PluralizedNames,
    testing::Values(NameCase{item::BREAD, 1, "loaves of bread"}, NameCase{item::BREAD, 0, "a loaf of bread"},
                    NameCase{item::GOLD_COIN, 1, "gold coins"}, NameCase{item::GOLD_COIN, 0, "a gold coin"},
                    NameCase{item::ARROW, 0, "an arrow"}, NameCase{item::ARROW, 1, "arrows"},
                    NameCase{item::ORB, 0, "the orb"}, NameCase{item::ORB, 1, "orb"},
                    NameCase{item::GOLD_COIN + 1, 0, "gold coin"}, NameCase{item::RUN_SAMPLE, 0, "run sample"},
                    NameCase{item::HOUSE_SIGN + 1, 0, ""}));

TEST_F(TileData, AnEmptyNameGivesTheArticleAlone)
{
    // Writes to the live table, so the case does not depend on what the sample set holds at 100.
    // The article brings its own trailing space, which remains when no name follows.
    CObjectManager::itemTileData[100].flags = flag::ARTICLE_AN;
    CObjectManager::itemTileData[100].name[0] = '\0';
    EXPECT_STREQ(GetPluralizedName(100, 0), "an ");
    EXPECT_STREQ(GetPluralizedName(100, 1), "");
}

TEST_F(TileData, AnUnclosedSectionRunsToTheEndOfTheName)
{
    // In "pil%es/e" the text before the slash is the plural ending and the text after it the
    // singular one, giving "piles" and "pile". With no second percent sign, the section has to
    // stop at the end of the string.
    std::snprintf(CObjectManager::itemTileData[100].name, sizeof CObjectManager::itemTileData[100].name, "%s",
                  "pil%es/e");
    EXPECT_STREQ(GetPluralizedName(100, 1), "piles");
    EXPECT_STREQ(GetPluralizedName(100, 0), "pile");
}

TEST_F(TileData, AStackablePileNamesItselfInThePlural)
{
    CDynamicObj* coins = NewDynamicObj(ItemSerial(1), item::GOLD_COIN, 0);
    // An amount of 1 still takes the singular with its article, and 2 is the first amount that
    // takes the plural.
    coins->amount = 1;
    EXPECT_STREQ(coins->GetName(), "a gold coin");
    coins->amount = 2;
    EXPECT_STREQ(coins->GetName(), "gold coins");
    coins->Release();
}

TEST(TileRanges, ScrollsBloodAndFleshAreTheirRanges)
{
    // The scrolls form two ranges, 3827 to 3833 and 7981 to 8044. The next loop tests the numbers
    // directly on either side of both.
    for (const int n : {3827, 3833, 7981, 8044})
        EXPECT_TRUE(IsScroll(n)) << n;
    for (const int n : {3826, 3834, 7980, 8045})
        EXPECT_FALSE(IsScroll(n)) << n;
    // 3617 is a hole between 3616 and 3618, so the low blood numbers are not one plain range.
    for (const int n : {3616, 3618, 3619, 4650, 7442, 7570, 7582})
        EXPECT_TRUE(IsBloodType(n)) << n;
    for (const int n : {3617, 3620, 7443, 7583})
        EXPECT_FALSE(IsBloodType(n)) << n;
    // 7583 is flesh and not blood while 7582 is blood, so the two kinds meet there. 7596 is a hole
    // in the flesh numbers between 7583 and 7602.
    for (const int n : {6941, 6942, 7389, 7408, 7583, 7602})
        EXPECT_TRUE(IsFleshType(n)) << n;
    for (const int n : {6940, 6943, 7409, 7596})
        EXPECT_FALSE(IsFleshType(n)) << n;
}

}  // namespace
