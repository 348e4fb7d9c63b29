/*
 * Moves the map's centre about the sample world and checks which blocks of statics get loaded, how
 * the centre wraps at the surface's edges, what land cells the map makes, when land is hidden and
 * what blocks a line of sight. A test puts the player into the world first and then points the map
 * at a cell. Expected statics and block numbers are worked out from the sample world's tables and
 * compared with the global object list and the map's loaded chunks. As that state is global, the
 * fixture resets the objects after each test. The last test uses statics blocks that end inside a
 * record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/texterr.h"

namespace {

using namespace datatest;
namespace world = datagen::world;

constexpr int BLOCK_ROWS = world::BLOCK_ROWS;

// The sample world with the map started and the player made, in the void until a test puts it
// into the world.
class MapWindow : public SampleWorldTest {
protected:
    // The data set is a parameter so that a derived fixture can run the same setup over its own
    // files; the base class gets it before the map is started.
    explicit MapWindow(const std::string& dataSet = SharedSample().path()) : SampleWorldTest(dataSet)
    {
        MapManager::startup();
        DrawManager::startup();
        pPlayerObject = EK_NEW CPlayer(0x100, 400, 0);
    }

    ~MapWindow() override
    {
        // The objects are reset while the player still exists, and the pointer is cleared after
        // the delete so that nothing later finds a deleted player through it.
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
    }

    static void EnterWorldAt(int x, int y, int z)
    {
        // The player has to be in the world before the map is pointed: with the player in the
        // void, point_at sets the centre but loads no blocks.
        pPlayerObject->ToWorld(Coords(x, y, z));
        MapManager::point_at(x, y, z, 0);
    }
};

using StaticKey = std::tuple<int, int, int, int, int>;  // graphic, x, y, z, hue

// The static objects in the world.
std::multiset<StaticKey> StaticsInWorld()
{
    // A multiset keeps equal statics on one cell apart, so a block loaded twice shows up as a
    // difference that a set would swallow.
    std::multiset<StaticKey> statics;
    for (const CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj)
        if (!object->IsDynamic())
            statics.insert({object->objectType, object->locX, object->locY, object->locZ, object->hue});
    return statics;
}

// The statics of the sample world in the 6 x 6 blocks from a first column and row, without the
// block whose statics the patch file hides.
std::multiset<StaticKey> SampleStaticsInWindow(int firstColumn, int firstRow)
{
    // The patched block is left out by its block number, because the sample's table still lists
    // the statics that the patch hides.
    const int hiddenBlock = world::BlockNumber(world::HIDDEN_STATICS_X, world::HIDDEN_STATICS_Y);
    std::multiset<StaticKey> statics;
    for (const world::Static& s : world::Statics()) {
        const int column = s.x / 8;
        const int row = s.y / 8;
        if (column >= firstColumn && column < firstColumn + 6 && row >= firstRow && row < firstRow + 6 &&
            world::BlockNumber(s.x, s.y) != hiddenBlock)
            statics.insert({s.graphic, s.x, s.y, s.z, s.hue});
    }
    return statics;
}

std::vector<int> LoadedBlocks()
{
    std::vector<int> blocks;
    for (const int block : MapManager::loadedChunks)
        if (block != MapManager::NO_CHUNK)
            blocks.push_back(block);
    // Sorting makes the comparison independent of which slot of loadedChunks holds which block.
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

std::vector<int> WindowBlocks(int firstColumn, int firstRow)
{
    std::vector<int> blocks;
    // The window is clipped to the map, and blocks are numbered down each column. A first column
    // and row of -2 leave columns 0 to 3 and rows 0 to 3, which makes 16 blocks.
    for (int column = std::max(firstColumn, 0); column < std::min(firstColumn + 6, world::BLOCK_COLUMNS); ++column)
        for (int row = std::max(firstRow, 0); row < std::min(firstRow + 6, BLOCK_ROWS); ++row)
            blocks.push_back(column * BLOCK_ROWS + row);
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

TEST_F(MapWindow, PointingAtACellLoadsTheStaticsOfTheSixBySixBlocksAroundIt)
{
    const int x = world::HOUSE_X0 + 4;
    const int y = world::HOUSE_Y0 + 4;
    EnterWorldAt(x, y, 0);
    // The window starts at the block holding the cell 18 west and 18 north of the centre. The
    // shift rounds down for negative values too, where a division by 8 would round toward zero.
    const int firstColumn = (x - 18) >> 3;
    const int firstRow = (y - 18) >> 3;
    EXPECT_EQ(MapManager::lastChunkX, firstColumn);
    EXPECT_EQ(MapManager::lastChunkY, firstRow);
    EXPECT_EQ(LoadedBlocks(), WindowBlocks(firstColumn, firstRow));
    const std::multiset<StaticKey> expected = SampleStaticsInWindow(firstColumn, firstRow);
    // Without this check, two empty sets would compare equal and the test would pass with nothing
    // loaded.
    ASSERT_GT(expected.size(), 50u) << "the house and the yard are in the window";
    EXPECT_EQ(StaticsInWorld(), expected);
}

TEST_F(MapWindow, AStaticLightSourceCarriesItsLightIdAndAStaticItsHue)
{
    EnterWorldAt(world::LAMP_X, world::LAMP_Y, 0);
    const CObj* lamp = nullptr;
    const CObj* huedLeaves = nullptr;
    for (const CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj) {
        if (object->objectType == world::item::LAMP_POST)
            lamp = object;
        if (object->objectType == world::item::TREE_LEAVES && object->hue == world::hue::SAMPLE_STATIC)
            huedLeaves = object;
    }
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->direction, world::light::LAMP);
    const world::Cell tree = world::TREES[world::HUED_TREE];
    // The map is pointed at the tree so that its block is surely in the window, and the search
    // below then asks for the leaves on that very cell.
    MapManager::point_at(tree.x, tree.y, 0, 0);
    for (const CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj)
        if (object->objectType == world::item::TREE_LEAVES && object->locX == tree.x && object->locY == tree.y)
            huedLeaves = object;
    ASSERT_NE(huedLeaves, nullptr);
    EXPECT_EQ(huedLeaves->hue, world::hue::SAMPLE_STATIC);
}

TEST_F(MapWindow, MovingEightCellsSwapsOneColumnOfBlocksAndMovingInsideABlockLoadsNothing)
{
    // A centre on the first cell of a block column: the window starts three columns west.
    const int x = world::REGION_X + 24 + 2;
    const int y = world::REGION_Y + 40;
    EnterWorldAt(x, y, 0);
    const int firstColumn = (x - 18) >> 3;
    const int firstRow = (y - 18) >> 3;
    const std::size_t before = StaticsInWorld().size();
    // Here x - 18 is REGION_X + 8, so five steps keep the first column only while REGION_X leaves
    // a remainder of at most 2 when divided by 8.
    for (int step = 0; step < 5; ++step)
        MapManager::move(1, 0, 0);
    EXPECT_EQ(MapManager::lastChunkX, firstColumn) << "five steps stay inside the block column";
    EXPECT_EQ(StaticsInWorld().size(), before);
    // These make eight steps in all, which move the window by exactly one block column from any
    // starting cell.
    for (int step = 0; step < 3; ++step)
        MapManager::move(1, 0, 0);
    EXPECT_EQ(MapManager::mapx, x + 8);
    EXPECT_EQ(MapManager::lastChunkX, firstColumn + 1);
    EXPECT_EQ(LoadedBlocks(), WindowBlocks(firstColumn + 1, firstRow));
    // Comparing the full set checks both sides of the swap: the statics of the column left behind
    // are gone and those of the new one are there once.
    EXPECT_EQ(StaticsInWorld(), SampleStaticsInWindow(firstColumn + 1, firstRow));
}

TEST_F(MapWindow, TheHiddenBlockIsLoadedWithoutStatics)
{
    EnterWorldAt(world::HIDDEN_STATICS_X, world::HIDDEN_STATICS_Y, 0);
    const int hiddenBlock = world::BlockNumber(world::HIDDEN_STATICS_X, world::HIDDEN_STATICS_Y);
    const std::vector<int> loaded = LoadedBlocks();
    // The block counts as loaded although it brings no statics, so its absence from the window
    // cannot be what makes the loop below pass.
    EXPECT_TRUE(std::binary_search(loaded.begin(), loaded.end(), hiddenBlock));
    for (const StaticKey& s : StaticsInWorld())
        EXPECT_NE(world::BlockNumber(std::get<1>(s), std::get<2>(s)), hiddenBlock);
}

TEST_F(MapWindow, NearTheMapsCornerOnlyBlocksInsideTheMapAreLoaded)
{
    EnterWorldAt(3, 3, 0);
    // 3 - 18 is -15, and shifted right by 3 that gives -2; dividing by 8 would give -1.
    EXPECT_EQ(MapManager::lastChunkX, -2);
    EXPECT_EQ(LoadedBlocks(), WindowBlocks(-2, -2));
    EXPECT_EQ(LoadedBlocks().size(), 16u);
}

TEST_F(MapWindow, ResetForgetsTheBlocksSoThatTheNextPointAtReloadsThem)
{
    EnterWorldAt(world::CHAIR_X, world::CHAIR_Y, 0);
    const std::multiset<StaticKey> loaded = StaticsInWorld();
    // Two resets are needed: this one clears the objects, the next one the map's record of its
    // window and loaded blocks.
    CObjectManager::ResetAll();
    MapManager::ResetAll();
    EXPECT_TRUE(LoadedBlocks().empty());
    EXPECT_EQ(MapManager::lastChunkX, MapManager::NO_WINDOW);
    EXPECT_EQ(MapManager::mapArea, -1);
    pPlayerObject->ToWorld(Coords(world::CHAIR_X, world::CHAIR_Y, 0));
    MapManager::point_at(world::CHAIR_X, world::CHAIR_Y, 0, 1);
    EXPECT_EQ(StaticsInWorld(), loaded);
    EXPECT_EQ(MapManager::mapArea, 1);
}

TEST_F(MapWindow, PointAtWithoutAPositionOrWithThePlayerInTheVoidLoadsNothing)
{
    MapManager::point_at(world::CHAIR_X, world::CHAIR_Y, 7, 2);
    EXPECT_EQ(MapManager::mapx, world::CHAIR_X);
    EXPECT_EQ(MapManager::mapz, 7);
    EXPECT_EQ(MapManager::mapArea, 2);
    EXPECT_TRUE(LoadedBlocks().empty()) << "the player is in the void";
    pPlayerObject->ToWorld(Coords(world::CHAIR_X, world::CHAIR_Y, 0));
    // The player is in the world by now, so it is the x of -1 alone that keeps blocks from
    // loading; the area number is still taken over.
    MapManager::point_at(-1, 0, 0, 3);
    EXPECT_EQ(MapManager::mapx, world::CHAIR_X) << "x -1 keeps the centre";
    EXPECT_EQ(MapManager::mapArea, 3);
    EXPECT_TRUE(LoadedBlocks().empty());
}

TEST_F(MapWindow, StepsOverTheSurfacesEdgesWrapTheCentreAndTheDungeonAreaDoesNot)
{
    struct Case {
        int x, y, dx, dy;
        int wrappedX, wrappedY;
    };
    // The surface is 5120 by 4096 cells and wraps on both axes. From x 5120 on nothing wraps, so
    // the centre may reach 6144 or y -1, and a step west from 5120 simply lands on 5119.
    const Case cases[] = {
        {5119, 100, 1, 0, 0, 100},
        {0, 100, -1, 0, 5119, 100},
        {100, 4095, 0, 1, 100, 0},
        {100, 0, 0, -1, 100, 4095},
        {5119, 4095, 1, 1, 0, 0},
        {6143, 100, 1, 0, 6144, 100},
        {5120, 0, 0, -1, 5120, -1},
        {5120, 100, -1, 0, 5119, 100},
    };
    for (const Case& c : cases) {
        // The centre is written directly, so each case starts on its exact edge cell whatever the
        // case before it left behind.
        MapManager::mapx = c.x;
        MapManager::mapy = c.y;
        MapManager::move(c.dx, c.dy, 5);
        EXPECT_EQ(MapManager::mapx, c.wrappedX) << c.x << "," << c.y;
        EXPECT_EQ(MapManager::mapy, c.wrappedY) << c.x << "," << c.y;
        EXPECT_EQ(MapManager::mapz, 5);
    }
}

TEST_F(MapWindow, AWrapMovesEveryDrawItemByTheSurfaceWidth)
{
    CTerrain* land = NewTerrainObj(world::land::GRASS, Coords(5119, 100, 0));
    land->AddToDrawList();
    ASSERT_EQ(DrawMapThingie::Cell(5119, 100), land);
    MapManager::mapx = 5119;
    MapManager::mapy = 100;
    MapManager::move(1, 0, 0);
    // The centre went from 5119 to 0, so the land under it has to become -1 to lie one cell west
    // of the new centre.
    EXPECT_EQ(land->locX, 5119 - 5120);
    EXPECT_EQ(land->locY, 100);
    EXPECT_EQ(land->inList, 1) << "listed again";
    MapManager::mapy = 0;
    MapManager::move(0, -1, 0);
    // The step north takes the centre from y 0 to 4095. The land moves from 100 to 4196, which is
    // 101 cells south of it, one more than before the step.
    EXPECT_EQ(land->locY, 100 + 4096);
    land->Release();
}

// Land cells made by the map, by kind and height.
struct LandCase {
    const char* what;
    int x, y;
    bool stretched;
    // The expected locZ: the average of the four corners for a stretched cell, the cell's own
    // height for a flat one.
    int z;
};

// Only the parameter interface is added, because MapWindow already brings the test base class and
// TestWithParam would bring a second one.
class LandCells : public MapWindow, public testing::WithParamInterface<LandCase> {};

TEST_P(LandCells, AreFlatOrStretchedByTheirTextureAndTheHeightsAround)
{
    const LandCase c = GetParam();
    CDrawItem* land = MapManager::NewTerrainItem(c.x, c.y);
    ASSERT_NE(land, nullptr);
    EXPECT_TRUE(land->IsTerrain());
    EXPECT_EQ(land->IsTexTerr(), c.stretched) << c.what;
    EXPECT_EQ(land->locX, c.x);
    EXPECT_EQ(land->locY, c.y);
    EXPECT_EQ(land->locZ, c.z) << c.what;
    EXPECT_EQ(land->inList, 1);
    if (c.stretched) {
        const CTexTerr* cell = static_cast<const CTexTerr*>(land);
        const std::int8_t* corners = MapManager::GetElevationsAt(c.x, c.y);
        EXPECT_TRUE(std::equal(corners, corners + 4, cell->corners)) << c.what;
    }
    land->Release();
}

// Outside the hill, whose outermost ring is at height 0 too; the ring inside that is higher.
constexpr int HILL_EDGE_X = world::HILL_X - world::HILL_RADIUS - 1;

// Level corners are not enough for a textured cell to stay flat, as the second case shows: the
// heights around it count too. The slope has two corners at the peak less 6 and two at the peak
// less 4, so its average is the peak less 5. At the cliff two corners are 0 and two PLATEAU_Z,
// which gives half of it.
INSTANTIATE_TEST_SUITE_P(
    SampleWorld, LandCells,
    testing::Values(
        LandCase{"grass all around at 0", world::REGION_X + 5, world::REGION_Y + 5, false, 0},
        LandCase{"equal corners, a different height two cells east", HILL_EDGE_X, world::HILL_Y, true, 0},
        LandCase{"a slope of the hill", world::HILL_X - 3, world::HILL_Y, true,
                 (2 * (world::HILL_PEAK_Z - 6) + 2 * (world::HILL_PEAK_Z - 4)) / 4},
        LandCase{"the foot of the west cliff", world::PLATEAU_X0 - 1, world::REGION_Y + 10, true,
                 world::PLATEAU_Z / 2},
        LandCase{"untextured water beside sand stays flat", world::POND_X - 6, world::POND_Y, false, world::WATER_Z},
        LandCase{"the rock plateau", world::PLATEAU_X0 + 5, world::REGION_Y + 5, false, world::PLATEAU_Z}));

TEST_F(MapWindow, AStretchedCellWithANegativeSumTakesTheFloorOfItsAverage)
{
    // A sand cell of the pond's ring with one corner in the water (-5): (0 + 0 + 0 - 5) / 4 is
    // -1.25, whose floor is -2.
    for (int y = world::POND_Y - 9; y <= world::POND_Y + 9; ++y)
        for (int x = world::POND_X - 9; x <= world::POND_X + 9; ++x) {
            if (world::LandAt(x, y).tile != world::land::SAND)
                continue;
            const std::int8_t* corners = MapManager::GetElevationsAt(x, y);
            if (corners[0] + corners[1] + corners[2] + corners[3] != world::WATER_Z)
                continue;
            CDrawItem* land = MapManager::NewTerrainItem(x, y);
            EXPECT_TRUE(land->IsTexTerr());
            // Integer division of -5 by 4 would give -1, so this tells rounding down from rounding
            // toward zero.
            EXPECT_EQ(land->locZ, -2);
            land->Release();
            // The first matching cell settles the test; the failure below is reached only when the
            // search finds none, so the test cannot pass without having checked a cell.
            return;
        }
    FAIL() << "no sand cell with one corner in the water";
}

TEST_F(MapWindow, SurfaceLandIsReadWhereItsPositionWrapsAndDungeonLandIsNot)
{
    CDrawItem* west = MapManager::NewTerrainItem(-1, 0);
    EXPECT_EQ(west->locX, -1);
    EXPECT_EQ(static_cast<CTerrain*>(west)->tile, world::land::MARKER) << "read at 5119, 0";
    EXPECT_EQ(west->locZ, 2);
    west->Release();
    CDrawItem* north = MapManager::NewTerrainItem(0, -1);
    EXPECT_EQ(north->locY, -1);
    EXPECT_EQ(north->locZ, 9) << "read at 0, 4095";
    north->Release();

    // x 5119 is the surface's last column, one cell west of the dungeon area. Dungeon land does
    // not read the surface there but takes the edge tile.
    CDrawItem* outside = MapManager::NewDungeonTerrainItem(5119, 1030);
    EXPECT_EQ(static_cast<CTerrain*>(outside)->tile, MapManager::DUNGEON_EDGE_TILE);
    outside->Release();
    CDrawItem* cave = MapManager::NewDungeonTerrainItem(world::CAVE_X0 + 3, world::CAVE_Y0 + 3);
    EXPECT_EQ(static_cast<CTerrain*>(cave)->tile, world::land::CAVE_FLOOR);
    cave->Release();
}

TEST_F(MapWindow, LandRisingOverThePlayersHeadIsHidden)
{
    // The centre's land cell, listed in its ring cell.
    const int x = world::PLATEAU_X0 + 4;
    const int y = world::REGION_Y + 4;
    CDrawItem* rock = MapManager::NewTerrainItem(x, y);
    ASSERT_EQ(DrawMapThingie::Cell(x, y), rock);
    EnterWorldAt(x, y, 10);
    EXPECT_EQ(DrawManager::popTerrain, 1) << "rock at 40 over a player at 10";
    // The limit is the player's height plus 16: 10 + 16 is 26, and the rock at 40 rises above it.
    EXPECT_EQ(DrawManager::terrPopAltitude, 26);
    MapManager::point_at(x, y, 12, 0);
    EXPECT_EQ(DrawManager::popTerrain, 1);
    EXPECT_EQ(DrawManager::terrPopAltitude, 28);
    // This is the boundary itself: the player stands at 24, the limit is 40, and land at exactly
    // 40 does not count as above it.
    MapManager::point_at(x, y, world::PLATEAU_Z - 16, 0);
    EXPECT_EQ(DrawManager::popTerrain, 0) << "land up to 16 above the player stays";
    rock->Release();
}

TEST_F(MapWindow, LineOfSightIsBlockedByAWallAndClearOverOpenLand)
{
    const int y = world::HOUSE_Y0 + 3;
    // Entering the world here loads the statics of the house, without which there would be no wall
    // to block the sight.
    EnterWorldAt(world::HOUSE_X0 - 4, y, 0);
    constexpr int BLOCKING = world::flag::BLOCKING;
    struct Case {
        Coords from, to;
        int clear;
    };
    const Case cases[] = {
        {{world::HOUSE_X0 - 3, y, 5}, {world::HOUSE_X0 + 2, y, 5}, 0},   // through the west wall
        {{world::HOUSE_X0 + 2, y, 5}, {world::HOUSE_X0 - 3, y, 5}, 0},   // and back
        {{world::HOUSE_X0 - 3, y, 30}, {world::HOUSE_X0 + 2, y, 30}, 1}, // above the wall's top
        {{world::HOUSE_X0 - 1, y, 5}, {world::HOUSE_X0, y, 5}, 1},       // neighbours: no point between
        {{world::HOUSE_X0 - 5, y - 8, 5}, {world::HOUSE_X0 - 5, y + 8, 5}, 1},  // along the open yard
        {{world::HOUSE_X0 - 1, y, 5}, {world::HOUSE_X0 - 1, y, 5}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapManager::LineOfSight(c.from, c.to, BLOCKING), c.clear)
            << c.from.x << "," << c.from.y << "," << c.from.z << " to " << c.to.x << "," << c.to.y;
    EXPECT_EQ(MapManager::LineOfSight(cases[0].from, cases[0].to, world::flag::FOLIAGE), 1)
        << "only the flags asked for block";
}

// Statics blocks cut short anywhere, in the blocks of the map's corner (block k of the table in
// column k / 6, row k % 6): the part of a record at the end is never read, so a block of fewer
// than 7 bytes loads nothing and every block loads as many statics as it holds whole records.
constexpr std::size_t SHORT_BLOCK_LENGTHS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 20, 21, 22, 27, 28};

datagen::Bytes StaticRecords(std::size_t block, std::size_t length)
{
    datagen::ByteWriter records;
    // A record takes 7 bytes: graphic 2, x and y inside the block 1 each, height 1, hue 2. For a
    // length of 15 the loop writes three records, 21 bytes, and the resize leaves two whole ones
    // and a single byte of the third.
    for (int j = 0; records.Size() < length; ++j) {
        records.U16(world::item::CHEST);
        records.I8(j);
        // The row inside the block depends on the block and the hue on the record, so a record
        // read from the wrong place gives a different key.
        records.I8(static_cast<std::int32_t>(block % 8));
        records.I8(0);
        records.U16(static_cast<std::uint32_t>(j + 1));
    }
    datagen::Bytes bytes = records.Take();
    bytes.resize(length);
    return bytes;
}

int ShortBlockNumber(std::size_t k)
{
    // Block 7 of the table lies in column 1, row 1, and so has the number BLOCK_ROWS + 1.
    return static_cast<int>(k / 6) * BLOCK_ROWS + static_cast<int>(k % 6);
}

// The sample set whose statics files hold only the short blocks.
const SampleSet& ShortStaticsSet()
{
    static const SampleSet set;
    // The initialiser of a function's static runs once, so the files are written on the first call
    // and later calls only return the set.
    static const bool written = [] {
        // The index reaches up to column 5, row 5, the last block of the window that starts at 0,
        // 0; the blocks without a length of their own stay unset.
        datagen::IndexedFile statics(static_cast<std::size_t>(5 * BLOCK_ROWS + 6));
        for (std::size_t k = 0; k < std::size(SHORT_BLOCK_LENGTHS); ++k)
            statics.Set(static_cast<std::size_t>(ShortBlockNumber(k)), StaticRecords(k, SHORT_BLOCK_LENGTHS[k]));
        datagen::OutputDir out(set.path());
        out.Write("staidx0.mul", statics.IndexBytes());
        out.Write("statics0.mul", statics.DataBytes());
        EXPECT_TRUE(out.Ok()) << out.Error();
        return true;
    }();
    (void)written;
    return set;
}

class ShortStaticsBlocks : public MapWindow {
protected:
    // The argument is evaluated before the base constructor runs, so the short files are on disk
    // before the data set is opened.
    ShortStaticsBlocks() : MapWindow(ShortStaticsSet().path()) {}
};

TEST_F(ShortStaticsBlocks, ABlockLoadsItsWholeRecordsAndNothingOfARecordCutShort)
{
    std::multiset<StaticKey> expected;
    for (std::size_t k = 0; k < std::size(SHORT_BLOCK_LENGTHS); ++k) {
        const int x = ShortBlockNumber(k) / BLOCK_ROWS * 8, y = ShortBlockNumber(k) % BLOCK_ROWS * 8;
        // The division drops the cut record: 20 bytes hold two whole records, 6 bytes none.
        for (int j = 0; j < static_cast<int>(SHORT_BLOCK_LENGTHS[k] / world::STATIC_RECORD_BYTES); ++j)
            expected.insert({world::item::CHEST, x + j, y + static_cast<int>(k % 8), 0, j + 1});
    }
    // With the centre at 18, 18 the window starts at block column 0 and row 0, so its six columns
    // and rows take in each of the short blocks.
    EnterWorldAt(18, 18, 0);
    EXPECT_EQ(LoadedBlocks(), WindowBlocks(0, 0));
    EXPECT_EQ(StaticsInWorld(), expected);
}

}  // namespace
