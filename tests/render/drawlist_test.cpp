// The draw list: sorted cell lists, the ring that follows the player, and clearing its cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "render/drawmapthingie.h"
#include "render/objectdrawing.h"
#include "world/corpse.h"
#include "support/testsupport.h"
#include "world/bigmobcomponent.h"
#include "world/terrain.h"
#include "world/texterr.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

constexpr std::uint16_t PLAIN = 5000;  // a graphic whose tile record is all zero
constexpr std::uint16_t TALL = sample::item::WALL_ALONG_X;
constexpr int X = sample::START_X, Y = sample::START_Y;

// The items of the ring cell of a map cell, bottom first.
std::vector<const CDrawItem*> CellItems(int x, int y)
{
    std::vector<const CDrawItem*> items;
    for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next)
        items.push_back(item);
    return items;
}

// Every list of the ring is linked both ways, and every item lies in the cell it recorded.
testing::AssertionResult RingConsistent()
{
    for (int y = 0; y < DrawMapThingie::RING_SIZE; ++y)
        for (int x = 0; x < DrawMapThingie::RING_SIZE; ++x) {
            const CDrawItem* previous = nullptr;
            for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next) {
                if (item->prev != previous || item->inList == 0 || item->cellX != x || item->cellY != y)
                    return testing::AssertionFailure() << "ring cell " << x << "," << y;
                previous = item;
            }
        }
    return testing::AssertionSuccess();
}

// An effect's picture: listed like any item, owned by its effect.
class EffectItem : public CDrawItem {
public:
    bool IsMissile() const override { return true; }
};

class DrawList : public WorldFrame {
protected:
    // An empty stretch of the map around the player, so that a test's own items are alone.
    DrawList() { pPlayerObject->ToWorld(Coords(X, Y, 0)); }

    static CObj* Static(std::uint16_t graphic, int x, int y, int z)
    {
        CObj* object = NewStaticObj(graphic);
        object->ToWorld(Coords(x, y, z));
        return object;
    }

    static CTerrain* Land(int x, int y, int z)
    {
        CTerrain* land = NewTerrainObj(sample::land::GRASS, Coords(x, y, z));
        land->AddToDrawList();
        return land;
    }
};

TEST_F(DrawList, LandGoesBeforeObjectsOfItsKeyInEitherOrder)
{
    CObj* first = Static(PLAIN, X + 2, Y, 0);  // key 0
    CTerrain* land = Land(X + 2, Y, 1);        // key 0 too
    EXPECT_EQ(CellItems(X + 2, Y), (std::vector<const CDrawItem*>{land, first}));
    CTerrain* otherLand = Land(X + 3, Y, 1);
    CObj* other = Static(PLAIN, X + 3, Y, 0);
    EXPECT_EQ(CellItems(X + 3, Y), (std::vector<const CDrawItem*>{otherLand, other}));
    EXPECT_TRUE(RingConsistent());
}

TEST_F(DrawList, EqualKeysKeepTheirOrderAndFlagsMoveTheKey)
{
    CObj* a = Static(PLAIN, X + 2, Y, 5);
    CObj* b = Static(PLAIN, X + 2, Y, 5);
    CObj* tall = Static(TALL, X + 2, Y, 5);  // a height sorts one higher
    CObjectManager::itemTileData[PLAIN + 1].flags |= 0x1;
    CObj* low = Static(PLAIN + 1, X + 2, Y, 5);  // flag bit 0 sorts one lower
    CObjectManager::itemTileData[PLAIN + 1].flags &= ~0x1u;
    EXPECT_EQ(low->sortKey, 4);
    EXPECT_EQ(tall->sortKey, 6);
    EXPECT_EQ(CellItems(X + 2, Y), (std::vector<const CDrawItem*>{low, a, b, tall}));
    EXPECT_EQ(a->screenRow, X + 2 + Y);
    EXPECT_EQ(a->screenColumn, X + 2 + MapManager::mapWidth - Y);
}

// Items of mixed heights, land among them, enter and leave one cell in a shuffled order: the cell
// holds them exactly where a walk from its head to the first greater key would have put each.
TEST_F(DrawList, ACellKeepsTheOrderOfItsKeysThroughInsertionsAndRemovals)
{
    std::vector<CDrawItem*> model;
    const auto insertIntoModel = [&model](CDrawItem* item) {
        const bool land = item->IsTerrain();
        auto at = std::find_if(model.begin(), model.end(), [&](const CDrawItem* other) {
            return other->sortKey > item->sortKey || (other->sortKey == item->sortKey && land && !other->IsTerrain());
        });
        model.insert(at, item);
    };
    const auto removeFromBoth = [&model](std::size_t at) {
        model[at]->RemoveFromDrawList();
        model.erase(model.begin() + static_cast<long>(at));
    };
    for (int n = 0; n < 80; ++n) {
        const int z = (n * 7) % 5;
        CDrawItem* item = n % 6 == 0 ? static_cast<CDrawItem*>(Land(X + 2, Y, z + 1))
                                     : static_cast<CDrawItem*>(Static(n % 3 == 0 ? TALL : PLAIN, X + 2, Y, z));
        insertIntoModel(item);
        if (n % 9 == 8)
            removeFromBoth(model.size() - 1);  // the cell's last item
        if (n % 13 == 12)
            removeFromBoth(model.size() / 2);
        ASSERT_EQ(CellItems(X + 2, Y), std::vector<const CDrawItem*>(model.begin(), model.end())) << n;
    }
    EXPECT_TRUE(RingConsistent());
}

TEST_F(DrawList, ThePlayersStepListsItAheadAndRemovalFindsItThere)
{
    pPlayerObject->direction = 2;  // east
    MoveManager::MoveOffset = 11;
    pPlayerObject->AddToDrawList();
    EXPECT_EQ(pPlayerObject->cellX, (X + 1) & 63);
    EXPECT_EQ(pPlayerObject->cellY, Y & 63);
    MoveManager::MoveOffset = 0;
    pPlayerObject->RemoveFromDrawList();
    EXPECT_EQ(pPlayerObject->inList, 0);
    EXPECT_TRUE(CellItems(X + 1, Y).empty());
    EXPECT_TRUE(RingConsistent());
}

// The cell an item went into is the one it leaves, whatever its position has become since.
TEST_F(DrawList, RemovalUsesTheCellOfTheInsertion)
{
    CObj* object = Static(PLAIN, X + 4, Y, 0);
    object->locX = static_cast<std::int16_t>(X + 9);
    object->RemoveFromDrawList();
    EXPECT_TRUE(CellItems(X + 4, Y).empty());
    EXPECT_TRUE(RingConsistent());
}

// A cell head that is another item, although the item has no predecessor, is reported and
// survived: the item leaves the list, the cell keeps its head.
TEST_F(DrawList, AHeadMismatchIsReportedAndSurvived)
{
    CObj* head = Static(PLAIN, X + 4, Y, 0);
    CObj* lost = Static(PLAIN, X + 4, Y, 0);
    lost->prev = nullptr;  // as a damaged list would leave it
    head->next = nullptr;
    const ektest::LogWatch log;
    lost->RemoveFromDrawList();
    EXPECT_TRUE(log.contains("EKReport::warning: CDrawItem::RemoveFromDrawList(): code would have asserted because "
                             "'DrawMapThingie::table[locY][locX] == this' evaluates to 0."));
    EXPECT_EQ(lost->inList, 0);
    EXPECT_EQ(CellItems(X + 4, Y), (std::vector<const CDrawItem*>{head}));
    EXPECT_TRUE(RingConsistent());
    head->Release();
    lost->Release();
}

TEST_F(DrawList, ABandListReadFromFreedMemoryIsDroppedWithAWarning)
{
    auto* mobile = EK_NEW CMobile(0x201, sample::body::HUMAN, 0);
    mobile->ToWorld(Coords(X + 6, Y, 0));
    mobile->bigMobComponents = reinterpret_cast<CBigMobComponent*>(MemoryManager::FREED_PATTERN_PTR);
    const ektest::LogWatch log;
    mobile->RemoveFromDrawList();
    EXPECT_TRUE(log.contains("EKReport::warning: CMobile::RemoveFromDrawList: bigMobComponents == "
                             "reinterpret_cast<CBigMobComponent*>(0xdddddddd). code would have crashed. "
                             "continuing...\n"));
    EXPECT_EQ(mobile->bigMobComponents, nullptr);
    EXPECT_EQ(mobile->inList, 0);
    mobile->Release();
}

TEST_F(DrawList, AMobileLeavingACellIsListedInItUntilItsStepEnds)
{
    auto* mobile = EK_NEW CMobile(0x200, sample::body::HUMAN, 0);
    mobile->direction = 6;  // west: it comes from the east
    mobile->framesLeft = 3;
    mobile->ToWorld(Coords(X + 5, Y, 0));
    EXPECT_EQ(mobile->cellX, (X + 6) & 63);
    mobile->framesLeft = 0;
    mobile->AddToDrawList();
    EXPECT_EQ(mobile->cellX, (X + 5) & 63);
    EXPECT_EQ(mobile->bigMobComponents, nullptr);  // bodies of 400 and up have no bands
    mobile->Release();
    EXPECT_TRUE(RingConsistent());
}

// Of the two cells a step joins, the player (still at the step's start) and a mobile (already at
// its end) are both listed in the one drawn later: on each axis, the larger coordinate.
TEST(StepCells, TheMobileAndThePlayerAreListedInTheLaterCellOfTheirStep)
{
    constexpr int STEPS[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int direction = 0; direction < 8; ++direction) {
        const int startX = 10, startY = 20;
        const int endX = startX + STEPS[direction][0], endY = startY + STEPS[direction][1];
        int playerX = startX, playerY = startY;
        PlayerAdjustLoc(direction, playerX, playerY);
        EXPECT_EQ(playerX, std::max(startX, endX)) << direction;
        EXPECT_EQ(playerY, std::max(startY, endY)) << direction;
        int mobileX = endX, mobileY = endY;
        MobAdjustLoc(direction, mobileX, mobileY);
        EXPECT_EQ(mobileX, std::max(startX, endX)) << direction;
        EXPECT_EQ(mobileY, std::max(startY, endY)) << direction;
    }
}

TEST_F(DrawList, TheDiagonalOrderHoldsTheBandAroundThePlayer)
{
    EXPECT_EQ(muchevilsize, 1977);
    int previousDiagonal = -1, previousColumn = -1;
    bool player = false;
    for (int i = 0; i < muchevilsize; ++i) {
        const int row = muchevil[i] >> 6, column = muchevil[i] & 63;
        EXPECT_GE(row + column, 31);
        EXPECT_LE(row + column, 97);
        EXPECT_LE(std::abs(column - row), 29);
        const bool sameDiagonal = row + column == previousDiagonal;
        EXPECT_TRUE(row + column > previousDiagonal || (sameDiagonal && column > previousColumn)) << i;
        previousDiagonal = row + column;
        previousColumn = column;
        player = player || (row == 32 && column == 32);
    }
    EXPECT_TRUE(player);
}

// A copy of the sample data set whose animation entry `entry` has frame `frameNumber` moved so
// that its bottom lies `below` rows under its anchor (a negative centre y).
class SampleWithLowFrame {
public:
    SampleWithLowFrame(int entry, int frameNumber, int below)
    {
        std::filesystem::copy(datatest::SharedSample().path(), dir.path(),
                              std::filesystem::copy_options::recursive);
        std::string index = ektest::readFile(dir.file("anim.idx"));
        std::string data = ektest::readFile(dir.file("anim.mul"));
        const std::size_t at = static_cast<std::size_t>(entry) * INDEX_ENTRY_BYTES;
        if (at + INDEX_ENTRY_BYTES > index.size() || U32(index, at) + U32(index, at + 4) > data.size()) {
            ADD_FAILURE() << "no animation entry " << entry;
            return;
        }
        std::string record = data.substr(U32(index, at), U32(index, at + 4));
        const std::uint32_t frame = PALETTE_BYTES + U32(record, PALETTE_BYTES + 4 + 4 * static_cast<std::size_t>(frameNumber));
        const auto centreY = static_cast<std::uint16_t>(-below);
        record[frame + 2] = static_cast<char>(centreY & 0xFF);
        record[frame + 3] = static_cast<char>(centreY >> 8);
        PutU32(index, at, static_cast<std::uint32_t>(data.size()));
        data += record;
        ektest::writeFile(dir.file("anim.idx"), index);
        ektest::writeFile(dir.file("anim.mul"), data);
    }

    const std::string& path() const { return dir.path(); }

private:
    static constexpr std::size_t INDEX_ENTRY_BYTES = 12;
    static constexpr std::size_t PALETTE_BYTES = 512;

    static std::uint32_t U32(const std::string& bytes, std::size_t at)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    }
    static void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
    {
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    }

    ektest::TempDir dir;
};

// A band as the test reads it: its ring cell, its rows and whether it sorts as its owner.
struct Band {
    int x;
    int y;
    int top;
    int bottom;
    bool operator==(const Band&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Band& band)
{
    return out << "cell " << band.x << "," << band.y << " rows " << band.top << "-" << band.bottom;
}

TEST_F(DrawList, ACorpseReachingBelowItsAnchorIsCutIntoBandsDownTheDiagonal)
{
    // The human's last death picture is 100 x 64 with its centre at x 50: moved 60 rows down, it
    // ends 60 rows below the anchor and reaches 50 pixels right of it.
    constexpr int BELOW = 60;
    int unused = 0, frameNumber = 0;
    const int entry = GetCorpseAnimFrame(sample::body::HUMAN, 3, &unused, &frameNumber);
    const SampleWithLowFrame data(entry, frameNumber, BELOW);
    files.Close();
    const datatest::OpenDataFiles lowFrame(data.path(), {});

    auto* corpse = EK_NEW CCorpse(0x40000005, CORPSE_OBJ);
    corpse->amount = sample::body::HUMAN;
    corpse->direction = 3;
    corpse->ToWorld(Coords(X, Y, 0));
    const int anchorY = corpse->screenRow * 22 + 20;
    const int anchorX = corpse->screenColumn * 22 + 1;
    EXPECT_EQ(corpse->bandStart, anchorY);
    EXPECT_EQ(corpse->rect.bottom, anchorY + BELOW);
    EXPECT_EQ(corpse->rect.top, anchorY + BELOW - 64);
    EXPECT_EQ(corpse->rect.right, anchorX + 50);
    // 50 + 22 = 72 pixels reach past one cell width of 44: the corpse is listed one cell east.
    EXPECT_EQ(corpse->cellShift, 1);
    EXPECT_EQ(CellItems(X + 1, Y - 1), (std::vector<const CDrawItem*>{corpse}));

    std::vector<Band> bands;
    std::vector<const CBigMobComponent*> components;
    for (const CBigMobComponent* band = corpse->bigMobComponents; band != nullptr; band = band->nextMobComp) {
        bands.push_back({band->cellX, band->cellY, band->top, band->bottom});
        components.push_back(band);
        EXPECT_EQ(band->owner, corpse);
        EXPECT_EQ(band->sortKey, corpse->sortKey);
        EXPECT_EQ(band->rect.left, corpse->rect.left);
        EXPECT_EQ(band->rect.right, corpse->rect.right);
    }
    // 44 rows in the cell one step down the diagonal from the shifted one, the last 16 rows in
    // the next; the newest band is the first of the list.
    const std::vector<Band> expected = {{X + 3, Y + 1, anchorY + 44, anchorY + BELOW},
                                        {X + 2, Y, anchorY, anchorY + 44}};
    EXPECT_EQ(bands, expected);
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(CellItems(X + 2, Y), (std::vector<const CDrawItem*>{components[1]}));
    EXPECT_EQ(CellItems(X + 3, Y + 1), (std::vector<const CDrawItem*>{components[0]}));
    EXPECT_TRUE(RingConsistent());

    corpse->RemoveFromDrawList();
    EXPECT_EQ(corpse->bigMobComponents, nullptr);
    EXPECT_TRUE(CellItems(X + 2, Y).empty());
    EXPECT_TRUE(CellItems(X + 3, Y + 1).empty());
    corpse->Release();
    EXPECT_TRUE(RingConsistent());
}

class Ring : public WorldFrame {};

TEST_F(Ring, OneStepClearsOneColumnAndAJumpClearsTheRing)
{
    MapManager::mapx = 1000;
    MapManager::mapy = 1000;
    DrawMapThingie::MoveCorner();
    EXPECT_EQ(DrawMapThingie::mapXCorner, 968);
    const int before = numTerrain;
    NewTerrainObj(1, Coords(968, 1000, 0))->AddToDrawList();   // the column that leaves
    NewTerrainObj(1, Coords(969, 1000, 0))->AddToDrawList();   // stays
    NewTerrainObj(1, Coords(1000, 969, 0))->AddToDrawList();   // stays
    CObj* statics = NewStaticObj(PLAIN);
    statics->ToWorld(Coords(968, 1001, 0));                  // a static stays listed
    MapManager::mapx = 1001;
    DrawMapThingie::MoveCorner();
    EXPECT_EQ(numTerrain, before + 2);
    EXPECT_TRUE(CellItems(968, 1000).empty());
    EXPECT_EQ(CellItems(968, 1001).size(), 1u);
    EXPECT_EQ(DrawMapThingie::xCorner, 969 & 63);
    MapManager::mapx = 1001 + 64;
    DrawMapThingie::MoveCorner();
    EXPECT_EQ(numTerrain, before);
    EXPECT_EQ(CellItems(968, 1001).size(), 1u);
    statics->Release();
}

TEST_F(Ring, CrossingTheSurfacesEastEdgeWrapsWithoutClearingTheRing)
{
    MapManager::mapx = 5119;
    MapManager::mapy = 1000;
    DrawMapThingie::MoveCorner();
    const int before = numTerrain;
    NewTerrainObj(1, Coords(5119, 1000, 0))->AddToDrawList();
    NewTerrainObj(1, Coords(5087, 1000, 0))->AddToDrawList();  // the column that leaves
    MapManager::mapx = 0;  // one step east over the edge: the centre wraps to the west end
    DrawMapThingie::MoveCorner();
    EXPECT_EQ(DrawMapThingie::mapXCorner, -32);
    EXPECT_EQ(DrawMapThingie::xCorner, -32 & 63);
    EXPECT_EQ(numTerrain, before + 1);
    EXPECT_TRUE(CellItems(5087, 1000).empty());
}

TEST_F(Ring, ClearingThePlayersCellRepaintsAndKeepsThePlayerListed)
{
    pPlayerObject->ToWorld(Coords(X, Y, 0));
    fScreenInvalid = 0;
    DrawMapThingie::ClearLoc(X & 63, Y & 63);
    EXPECT_EQ(fScreenInvalid, 1);
    EXPECT_EQ(pPlayerObject->inList, 1);
    EXPECT_EQ(DrawMapThingie::Cell(X, Y), pPlayerObject);
}

TEST_F(Ring, ClearingACellLeavesAnEffectsPictureToItsEffect)
{
    EffectItem effect;
    effect.locX = static_cast<std::int16_t>(X + 1);
    effect.locY = static_cast<std::int16_t>(Y);
    effect.AddToDrawList();
    DrawMapThingie::ClearLoc((X + 1) & 63, Y & 63);
    EXPECT_EQ(effect.inList, 0);
    EXPECT_EQ(effect.validWord, MemoryManager::VALID_OBJECT_BIT_PATTERN);
    EXPECT_TRUE(CellItems(X + 1, Y).empty());
}

// Land leaves with the ring's columns, so a long walk keeps the land pools' live counts within
// the ring, and the world stays consistent.
TEST_F(Ring, AWalkKeepsTheLiveLandBounded)
{
    EnterAt(sample::START_X, sample::START_Y, 0);
    const int ringCells = DrawMapThingie::RING_SIZE * DrawMapThingie::RING_SIZE;
    for (int step = 0; step < 150; ++step) {
        Step(1, 0);
        EXPECT_LE(numTerrain + numTexTerr, ringCells);
    }
    for (int step = 0; step < 150; ++step)
        Step(-1, 1);
    EXPECT_LE(numTerrain + numTexTerr, ringCells);
    EXPECT_TRUE(RingConsistent());
}

}  // namespace
