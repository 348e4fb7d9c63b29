/*
 * Decodes the land and item records of tiledata.mul and compares them with tables of expected
 * values, then does the same for one item group that verdata.mul replaces. Both sections store
 * records in groups of 32 behind a 4-byte header, so a position is found from the group and the
 * place within it. ItemRecordIn works on a single group cut out of its source, which lets it read
 * the original file and the patch data alike.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct LandRecord {
    std::uint32_t flags, texture;
    std::string name;
};

struct ItemRecord {
    std::uint32_t flags, weight, quality, animation, height;
    std::string name;
};

// Land tile n: group n / 32 of 836 bytes, a 4-byte header, records of 26 bytes.
LandRecord LandRecordAt(const std::string& file, std::size_t tile)
{
    // Tile 33 is record 1 of group 1: 836 + 4 + 26 = 866.
    const std::size_t at = (tile / 32) * 836 + 4 + (tile % 32) * 26;
    return {U32At(file, at), U16At(file, at + 4), TextAt(file, at + 6, 20)};
}

// Item n: from byte 428032, groups of 1188 bytes, a 4-byte header, records of 37 bytes.
ItemRecord ItemRecordIn(const std::string& group, std::size_t index)
{
    // The index counts within the group, from 0 to 31, and is not the graphic itself. The name at
    // 17 takes 20 bytes and so ends the record at 37.
    const std::size_t at = 4 + index * 37;
    return {U32At(group, at), U8At(group, at + 4), U8At(group, at + 5), U16At(group, at + 10), U8At(group, at + 16),
            TextAt(group, at + 17, 20)};
}

ItemRecord ItemRecordAt(std::size_t graphic)
{
    const std::string& file = SampleFile("tiledata.mul");
    // Graphic 33 lies in the group at 428032 + 1188 = 429220, as its record 1.
    return ItemRecordIn(file.substr(428032 + (graphic / 32) * 1188, 1188), graphic % 32);
}

TEST(TileDataWriter, FileHasTheSizeOfBothSections)
{
    // Land takes 512 groups of 836 bytes, which is 428032, and items take 512 groups of 1188
    // bytes, which is 608256.
    EXPECT_EQ(SampleFile("tiledata.mul").size(), 1036288u);
}

TEST(TileDataWriter, LandRecordsCarryTexturesAndFlags)
{
    const std::string& file = SampleFile("tiledata.mul");
    struct Case {
        std::uint16_t tile;
        std::uint32_t flags, texture;
        const char* name;
    };
    // The last row is a tile without a definition, whose record must be all zero with an empty
    // name.
    const Case cases[] = {
        {land::GRASS, 0, texture::GRASS, "grass"},
        {land::ROCK, 0, texture::ROCK, "rock"},
        {land::WATER, flag::IMPASSABLE, 0, "water"},
        {land::COBBLE, 0, 0, "cobblestones"},
        {land::MARKER, 0, 0, "marker"},
        {land::DUNGEON_VOID, flag::IMPASSABLE, 0, "darkness"},
        {7, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Flags are compared as a whole, so a flag too many fails just like a missing one.
        const LandRecord record = LandRecordAt(file, c.tile);
        EXPECT_EQ(record.flags, c.flags) << c.tile;
        EXPECT_EQ(record.texture, c.texture) << c.tile;
        EXPECT_EQ(record.name, c.name) << c.tile;
    }
}

TEST(TileDataWriter, ItemRecordsCarryTheFlagsTheWorldUses)
{
    struct Case {
        std::uint16_t graphic;
        std::uint32_t flags, quality, height;
        const char* name;
    };
    // The quality column holds the light number for light sources and 21 for the wearable
    // backpack. The last row again stands for an undefined graphic.
    const Case cases[] = {
        {item::WALL_ALONG_X, flag::BLOCKING, 0, 20, "stone wall"},
        {item::FLOOR, flag::SURFACE, 0, 0, "wooden floor"},
        {item::ROOF, flag::ROOF, 0, 3, "roof"},
        {item::DOOR, flag::DOOR | flag::BLOCKING | flag::ARTICLE_A, 0, 20, "wooden door"},
        {item::STAIRS, flag::BRIDGE | flag::SURFACE, 0, 5, "stairs"},
        {item::TREE_LEAVES, flag::FOLIAGE, 0, 20, "leaves"},
        {item::LAMP_POST, flag::LIGHT_SOURCE | flag::BLOCKING | flag::ARTICLE_A, light::LAMP, 20, "lamp post"},
        {item::CAMPFIRE, flag::ANIMATED | flag::LIGHT_SOURCE | flag::ARTICLE_A, light::FIRE, 2, "camp fire"},
        {item::CHAIR, flag::ARTICLE_A, 0, 3, "chair"},
        {item::CHEST, flag::CONTAINER | flag::ARTICLE_A, 0, 3, "wooden chest"},
        {item::BACKPACK, flag::CONTAINER | flag::WEARABLE | flag::ARTICLE_A, 21, 3, "backpack"},
        {item::GOLD_COIN, flag::STACKABLE | flag::ARTICLE_A, 0, 0, "gold coin%s%"},
        {item::ARROW, flag::STACKABLE | flag::ARTICLE_AN, 0, 0, "arrow%s%"},
        {item::BREAD, flag::STACKABLE | flag::ARTICLE_A, 0, 1, "loa%ves/f% of bread"},
        {item::ORB, flag::ARTICLE_THE, 0, 2, "orb"},
        {item::MAP_ITEM, flag::MAP | flag::ARTICLE_A, 0, 0, "map"},
        {item::BLINKING_SIGN, flag::ANIMATED | flag::ARTICLE_A, 0, 10, "blinking sign"},
        {5, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const ItemRecord record = ItemRecordAt(c.graphic);
        EXPECT_EQ(record.flags, c.flags) << c.graphic;
        EXPECT_EQ(record.quality, c.quality) << c.graphic;
        EXPECT_EQ(record.height, c.height) << c.graphic;
        EXPECT_EQ(record.name, c.name) << c.graphic;
    }
}

TEST(TileDataWriter, NameOfTwentyCharactersFillsItsFieldWithoutTerminator)
{
    const std::string& file = SampleFile("tiledata.mul");
    // Adds up the section start, the group, the group header, the record and the 17 bytes before
    // the name. The read 20 bytes further on meets the next record only because both signs are in
    // the same group; otherwise a group header would lie between them.
    const std::size_t at = 428032 + (item::PATCHED_SIGN / 32) * 1188 + 4 + (item::PATCHED_SIGN % 32) * 37 + 17;
    EXPECT_EQ(file.substr(at, 20), "sign before patching");
    EXPECT_EQ(U32At(file, at + 20), flag::ARTICLE_A);  // the next record (the hidden sign) follows at once
}

TEST(TileDataWriter, MoveableItemsWeighAtMostNinety)
{
    for (const std::uint16_t graphic : {item::GOLD_COIN, item::ARROW, item::BREAD, item::BACKPACK, item::CHAIR})
        EXPECT_LE(ItemRecordAt(graphic).weight, 90u) << graphic;
    // The wall is the counterexample: without it, a writer that left all weights at zero would
    // pass.
    EXPECT_GT(ItemRecordAt(item::WALL_CORNER).weight, 90u);
}

TEST(TileDataPatch, ItemGroupOfTheSignIsReplacedWithItsNewName)
{
    const std::size_t group = item::PATCHED_SIGN / 32;
    // Patch indexes count land and item groups in one sequence, so item group 0 has index 512.
    const PatchEntry* entry = FindPatch(30, static_cast<std::int32_t>(512 + group));
    ASSERT_NE(entry, nullptr);
    // The length is asserted first because decoding a shorter group could throw.
    ASSERT_EQ(entry->length, 1188);
    EXPECT_EQ(ItemRecordIn(entry->data, item::PATCHED_SIGN % 32).name, PATCHED_SIGN_NAME);
    // A patch replaces the whole group, so the neighbours of the renamed sign must be in it too,
    // unchanged.
    EXPECT_EQ(ItemRecordIn(entry->data, item::HIDDEN_SIGN % 32).name, "hidden sign");
    EXPECT_EQ(ItemRecordIn(entry->data, item::BLINKING_SIGN % 32).flags, ItemRecordAt(item::BLINKING_SIGN).flags);
}

}  // namespace
