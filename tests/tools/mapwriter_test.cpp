/*
 * Checks the terrain file and the statics with their index against the sample world's description.
 * Both are divided into blocks of 8 x 8 cells, numbered down the columns, so a lookup first finds
 * the block and then the cell inside it. CellAt computes a terrain cell's place directly, while
 * HasStatic searches the list that StaticsOfBlock decodes. Untouched parts of the map and the
 * index are holes that read as zeros, which the tests tell apart from entries written as empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

// The height is signed, since ground such as the pond lies below 0.
struct Land {
    std::uint32_t tile;
    std::int32_t z;
};

// A cell of "map0.mul" decoded by hand: block (x / 8) x 512 + (y / 8) of 196 bytes, cell at
// 4 + 24 x (y mod 8) + 3 x (x mod 8).
Land CellAt(int x, int y)
{
    const std::string& map = SampleFile("map0.mul");
    const std::size_t block = static_cast<std::size_t>((x / 8) * 512 + y / 8);
    // For cell (5120, 1030) the block is 640 x 512 + 128 = 327808 and the cell starts at 4 + 24 x
    // 6 + 0 = 148 inside it. A block is 4 + 64 x 3 = 196 bytes.
    const std::size_t at = block * 196 + 4 + 24 * static_cast<std::size_t>(y % 8) + 3 * static_cast<std::size_t>(x % 8);
    return {U16At(map, at), I8At(map, at + 2)};
}

TEST(MapWriter, MapHasItsFullSizeButTakesLittleDisk)
{
    struct stat info {};
    ASSERT_EQ(::stat((SampleDir() + "/map0.mul").c_str(), &info), 0);
    // 768 x 512 blocks cover 6144 x 4096 cells, about 77 million bytes.
    EXPECT_EQ(info.st_size, 393216 * 196);
    // st_blocks counts units of 512 bytes that are really allocated. The limit of 4 MiB holds only
    // if the unpainted blocks are left as holes, on a file system that supports them.
    EXPECT_LT(static_cast<long long>(info.st_blocks) * 512, 4 * 1024 * 1024);
}

TEST(MapWriter, PaintedCellsHoldTheirTilesAndHeights)
{
    struct Case {
        const char* what;
        int x, y;
        std::uint32_t tile;
        std::int32_t z;
    };
    // The expected values are written out here and do not come from LandAt, so an error shared by
    // the world's description and the writer still shows. The markers at 5119 and 5120 lie in
    // neighbouring cells but in different blocks.
    const Case cases[] = {
        {"crossroads at the start", START_X, START_Y, land::DIRT, 0},
        {"meadow", REGION_X + 5, REGION_Y + 40, land::GRASS, 0},
        {"foot of the west cliff", PLATEAU_X0 - 1, REGION_Y + 10, land::GRASS, 0},
        {"top of the west cliff", PLATEAU_X0, REGION_Y + 10, land::ROCK, 40},
        {"top of the ramp", RAMP_X0, RAMP_Y0, land::DIRT, 36},
        {"foot of the ramp", RAMP_X1, RAMP_Y1, land::DIRT, 0},
        {"hill top", HILL_X, HILL_Y, land::GRASS, 24},
        {"hill slope", HILL_X + 3, HILL_Y - 1, land::GRASS, 18},
        {"pond", POND_X, POND_Y, land::WATER, -5},
        {"pond shore", POND_X + 8, POND_Y, land::SAND, 0},
        {"house yard", YARD_X0, YARD_Y1, land::COBBLE, 0},
        {"cave", CAVE_X0 + 3, CAVE_Y0 + 4, land::CAVE_FLOOR, 0},
        {"marker at the map's first cell", 0, 0, land::MARKER, 1},
        {"marker west of x 5120", 5119, 1030, land::MARKER, 6},
        {"marker east of x 5120", 5120, 1030, land::MARKER, 7},
        {"marker at the map's last cell", 6143, 4095, land::MARKER, 12},
        {"hole", 3000, 2000, land::VOID, 0},
        {"patched block as the file holds it", PATCHED_BLOCK_X + 1, PATCHED_BLOCK_Y, land::GRASS, 0},
    };
    for (const Case& c : cases) {
        const Land cell = CellAt(c.x, c.y);
        EXPECT_EQ(cell.tile, c.tile) << c.what;
        EXPECT_EQ(cell.z, c.z) << c.what;
        // Ties the file to the world's description as well; only the tile is compared.
        EXPECT_EQ(cell.tile, LandAt(c.x, c.y).tile) << c.what;
    }
}

TEST(MapWriter, BlockHeadersAreZero)
{
    const std::string& map = SampleFile("map0.mul");
    const std::size_t block = static_cast<std::size_t>(BlockNumber(START_X, START_Y));
    EXPECT_EQ(U32At(map, block * 196), 0u);
}

TEST(StaticsWriter, IndexHasOneEntryPerMapBlockAndPointsInsideTheData)
{
    const std::string& index = SampleFile("staidx0.mul");
    const std::string& data = SampleFile("statics0.mul");
    ASSERT_EQ(index.size(), 393216u * 12);
    std::size_t total = 0;
    std::set<std::int32_t> offsets;
    for (std::size_t block = 0; block < 393216; ++block) {
        const IndexEntry entry = EntryAt(index, block);
        // Skips entries written as empty and holes, which would otherwise all share the offset 0.
        if (entry.offset < 0 || entry.length == 0)
            continue;
        ASSERT_EQ(entry.length % 7, 0) << block;
        ASSERT_LE(static_cast<std::size_t>(entry.offset) + static_cast<std::size_t>(entry.length), data.size()) << block;
        // Separate offsets, together with the sum of lengths checked after the loop, show that the
        // data belongs to the blocks without sharing or leftovers.
        EXPECT_TRUE(offsets.insert(entry.offset).second) << "two blocks share data at " << entry.offset;
        total += static_cast<std::size_t>(entry.length);
    }
    EXPECT_EQ(total, data.size());
    // A static takes 7 bytes, so this finds records that were lost or written twice.
    EXPECT_EQ(total / 7, Statics().size());
}

TEST(StaticsWriter, BlocksWithoutStaticsHaveEmptyEntries)
{
    const std::string& index = SampleFile("staidx0.mul");
    // Written as empty (offset -1) next to the painted blocks; a hole elsewhere reads as length 0.
    EXPECT_EQ(EntryAt(index, static_cast<std::size_t>(BlockNumber(START_X, START_Y))).offset, -1);
    // A hole has the offset 0, which looks valid, so a reader has to test the length too.
    const IndexEntry hole = EntryAt(index, static_cast<std::size_t>(BlockNumber(3000, 2000)));
    EXPECT_EQ(hole.length, 0);
}

struct DecodedStatic {
    std::uint32_t graphic;
    // x and y are places inside the block, 0 to 7, not map coordinates.
    int x, y, z;
    std::uint32_t hue;
};

std::vector<DecodedStatic> StaticsOfBlock(int x, int y)
{
    const std::string block = ItemOf(SampleFile("staidx0.mul"), SampleFile("statics0.mul"),
                                     static_cast<std::size_t>(BlockNumber(x, y)));
    std::vector<DecodedStatic> found;
    // A record is a 16-bit graphic, one byte each for x, y and z, and a 16-bit hue.
    for (std::size_t at = 0; at + 7 <= block.size(); at += 7)
        found.push_back({U16At(block, at), I8At(block, at + 2), I8At(block, at + 3), I8At(block, at + 4),
                         U16At(block, at + 5)});
    return found;
}

bool HasStatic(int x, int y, std::uint32_t graphic, int z, std::uint32_t hue = 0)
{
    for (const DecodedStatic& s : StaticsOfBlock(x, y))
        if (s.graphic == graphic && s.x == x % 8 && s.y == y % 8 && s.z == z && s.hue == hue)
            return true;
    return false;
}

TEST(StaticsWriter, TheHouseAndItsSurroundingsStandWhereTheWorldSays)
{
    EXPECT_TRUE(HasStatic(HOUSE_X0, HOUSE_Y0, item::WALL_CORNER, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X0 + 3, HOUSE_Y0, item::WALL_ALONG_X, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X0, HOUSE_Y0 + 3, item::WALL_ALONG_Y, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X1, HOUSE_Y1 - 1, item::WALL_ALONG_Y, 0));
    EXPECT_TRUE(HasStatic(DOOR_X, DOOR_Y, item::DOOR, 0));
    // The door takes the place of the wall piece in its cell; finding both would mean that the
    // wall was not left open.
    EXPECT_FALSE(HasStatic(DOOR_X, DOOR_Y, item::WALL_ALONG_X, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X1, HOUSE_Y1, item::WALL_POST, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X0 + 1, HOUSE_Y0 + 1, item::FLOOR, 0));
    EXPECT_FALSE(HasStatic(HOUSE_X1, HOUSE_Y0, item::WALL_ALONG_X, 0));
    EXPECT_TRUE(HasStatic(HOUSE_X0, HOUSE_Y0, item::ROOF, ROOF_Z));
    EXPECT_TRUE(HasStatic(HOUSE_X1 - 1, HOUSE_Y1 - 1, item::ROOF, ROOF_Z));
    // The roof ends one cell before HOUSE_X1, as the check before this one and this one show
    // together.
    EXPECT_FALSE(HasStatic(HOUSE_X1, HOUSE_Y1 - 1, item::ROOF, ROOF_Z));
    EXPECT_TRUE(HasStatic(CHAIR_X, CHAIR_Y, item::CHAIR, 0));
    EXPECT_TRUE(HasStatic(LAMP_X, LAMP_Y, item::LAMP_POST, 0));
    EXPECT_TRUE(HasStatic(CAMPFIRE_X, CAMPFIRE_Y, item::CAMPFIRE, 0));
    EXPECT_TRUE(HasStatic(TREES[0].x, TREES[0].y, item::TREE_TRUNK, 0));
    // The one check here with a hue: without the last argument it would look for leaves of hue 0.
    EXPECT_TRUE(HasStatic(TREES[HUED_TREE].x, TREES[HUED_TREE].y, item::TREE_LEAVES, 0, hue::SAMPLE_STATIC));
}

TEST(StaticsWriter, StaticsLieOnSeveralBlocks)
{
    // A set, because many statics share a block and it must be counted once.
    std::set<int> blocks;
    for (const Static& s : Statics())
        blocks.insert(BlockNumber(s.x, s.y));
    EXPECT_GE(blocks.size(), 8u);
    // The house alone covers four blocks.
    EXPECT_NE(BlockNumber(HOUSE_X0, HOUSE_Y0), BlockNumber(HOUSE_X1, HOUSE_Y1));
    EXPECT_NE(BlockNumber(HOUSE_X0, HOUSE_Y1), BlockNumber(HOUSE_X1, HOUSE_Y0));
}

}  // namespace
