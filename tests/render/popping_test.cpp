// Popping: what is lifted off so that the player stays in sight under roofs, inside buildings,
// behind trees and in caves.

#include <gtest/gtest.h>

#include "world/terrain.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

constexpr std::uint16_t PLAIN = 5000;  // a graphic whose tile record is all zero
constexpr int X = sample::START_X, Y = sample::START_Y;

class Popping : public WorldFrame {
protected:
    // The caller holds the object and must Release it at the end of its test.
    static CObj* Static(std::uint16_t graphic, int x, int y, int z)
    {
        CObj* object = NewStaticObj(graphic);
        object->ToWorld(Coords(x, y, z));
        return object;
    }
};

TEST_F(Popping, InTheOpenNothingIsPopped)
{
    EnterAt(X, Y, 0);
    EXPECT_EQ(DrawManager::popAltitude, DrawManager::NOTHING_ABOVE);
    EXPECT_EQ(DrawManager::roofPopAltitude, DrawManager::NOTHING_ABOVE);
}

TEST_F(Popping, AnItemOverThePlayersHeadPopsWhatIsAboveIt)
{
    EnterAt(X, Y, 0);
    CObj* over = Static(PLAIN, X, Y, 15);
    // Three tiles away from the player: the altitude found over the player's head applies to the
    // whole scene.
    CObj* higher = Static(PLAIN, X + 3, Y, 16);
    CObj* notCounted = Static(PLAIN, X, Y, 14);
    // Cleared first, so that the 1 expected below comes from the recalculation and not from
    // entering the world.
    fScreenInvalid = 0;
    DrawManager::CalcPopAltitude();
    // The item at 15 counts but sets no altitude of 15, as the result is raised to 0 + 16. That
    // keeps the item itself, below 16, in view and pops the one at exactly 16.
    EXPECT_EQ(DrawManager::popAltitude, 16);  // the player's altitude + 16 at least
    EXPECT_EQ(fScreenInvalid, 1);
    EXPECT_FALSE(over->IsPopped());
    EXPECT_TRUE(higher->IsPopped());
    EXPECT_FALSE(notCounted->IsPopped());
    for (CObj* object : {over, higher, notCounted})
        object->Release();
}

TEST_F(Popping, ARoofJustFourteenAboveDoesNotCount)
{
    EnterAt(X, Y, 0);
    CObj* roof = Static(sample::item::ROOF, X + 1, Y + 1, 14);
    DrawManager::CalcPopAltitude();
    EXPECT_EQ(DrawManager::popAltitude, DrawManager::NOTHING_ABOVE);
    roof->Release();
    roof = Static(sample::item::ROOF, X + 1, Y + 1, 15);
    DrawManager::CalcPopAltitude();
    // The roof's altitude stays at 15 while the general one is raised to 16, so the roof could not
    // pop by its own height alone.
    EXPECT_EQ(DrawManager::roofPopAltitude, 15);
    EXPECT_EQ(DrawManager::popAltitude, 16);
    EXPECT_TRUE(roof->IsPopped());  // every roof goes while something is popped
    roof->Release();
}

TEST_F(Popping, TheRoofFillFollowsStepsOfSixAndStopsAtSeven)
{
    EnterAt(X, Y, 0);
    CObj* a = Static(sample::item::ROOF, X + 10, Y, 30);
    CObj* b = Static(sample::item::ROOF, X + 11, Y, 24);
    CObj* c = Static(sample::item::ROOF, X + 12, Y, 18);
    // Lies 7 below b, its neighbour along an edge, and only 1 below c, which it meets at a corner.
    // The expected 18 therefore shows both that a step of 7 ends the fill and that corners are not
    // followed.
    CObj* d = Static(sample::item::ROOF, X + 11, Y + 1, 17);
    // Cleared before each call, so that the second fill does not start with the marks of the
    // first.
    std::fill(std::begin(checkRoofTable), std::end(checkRoofTable), 0);
    EXPECT_EQ(CheckContiguousRoofs(30, X + 10, Y, 30), 18);
    std::fill(std::begin(checkRoofTable), std::end(checkRoofTable), 0);
    EXPECT_EQ(CheckContiguousRoofs(30, X + 10, Y, 37), 30);  // the first piece is too far below
    for (CObj* object : {a, b, c, d})
        object->Release();
}

TEST_F(Popping, UnderTheHousesRoofTheWholeRoofIsLiftedOff)
{
    // Here both altitudes equal the roof's height, as it is already high enough not to be raised.
    EnterAt(sample::HOUSE_X0 + 3, sample::HOUSE_Y0 + 3, 0);
    EXPECT_EQ(DrawManager::roofPopAltitude, sample::ROOF_Z);
    EXPECT_EQ(DrawManager::popAltitude, sample::ROOF_Z);
}

TEST_F(Popping, AMobileInsideARoofedHouseIsHiddenFromOutside)
{
    EnterAt(sample::HOUSE_X1 + 3, sample::HOUSE_Y1 + 3, 0);
    auto* inside = EK_NEW CMobile(0x200, sample::body::HUMAN, 0);
    inside->ToWorld(Coords(sample::HOUSE_X0 + 2, sample::HOUSE_Y0 + 2, 0));
    EXPECT_TRUE(inside->IsPopped());
    auto* byTheWall = EK_NEW CMobile(0x201, sample::body::HUMAN, 0);
    // The tile two further on along both axes decides. For this mobile it is in column HOUSE_X1,
    // for the one above it is still under the roof.
    byTheWall->ToWorld(Coords(sample::HOUSE_X1 - 2, sample::HOUSE_Y0 + 2, 0));  // (x + 2, y + 2) is open
    EXPECT_FALSE(byTheWall->IsPopped());
    inside->Release();
    byTheWall->Release();
}

TEST_F(Popping, LeavesInFrontOfThePlayerAreSeenThroughButNotBehindIt)
{
    EnterAt(X, Y, 0);
    CObj* front = Static(sample::item::TREE_LEAVES, X + 1, Y + 1, 0);
    CObj* behind = Static(sample::item::TREE_LEAVES, X - 1, Y - 1, 0);
    // Stretches the player's rectangle from the top of the rear leaves to the bottom of the front
    // ones, so that the rear leaves stay solid because of where they stand and not because they
    // miss the player.
    pPlayerObject->rect = RECT{front->rect.left, behind->rect.top, front->rect.right, front->rect.bottom};
    DrawManager::CalcPopAltitude();
    EXPECT_TRUE(front->IsPopped());
    EXPECT_FALSE(behind->IsPopped());
    // Popped leaves are still drawn, see-through.
    const Picture seeThrough = FullRepaint();
    // Both flags are cleared by hand so that the next repaint shows the same scene with solid
    // leaves.
    front->foliagePopped = 0;
    inCalcPopAltitude = 0;
    const Picture solid = FullRepaint();
    EXPECT_GT(Compare(seeThrough, solid).count, 0);
    front->Release();
    behind->Release();
}

TEST_F(Popping, HiddenLandHidesWhatStandsOnIt)
{
    EnterAt(X, Y, 0);
    // At 15 the object is below the altitude of 16 set further down, so it is the land that pops
    // it.
    CObj* onHighLand = Static(PLAIN, X + 2, Y, 15);
    CTerrain* high = NewTerrainObj(sample::land::GRASS, Coords(X + 2, Y, 17));
    high->AddToDrawList();
    CTerrain* edge = NewTerrainObj(sample::land::GRASS, Coords(X + 2, Y, 16));  // before the object
    edge->AddToDrawList();
    // Set directly, without CalcPopAltitude, so that the land rule is tested by itself.
    DrawManager::popTerrain = 1;
    DrawManager::terrPopAltitude = 16;
    EXPECT_TRUE(high->IsPopped());
    EXPECT_FALSE(edge->IsPopped());  // land pops only above the altitude
    EXPECT_TRUE(onHighLand->IsPopped());  // objects pop on land at or above it
    // With the switch off the altitude of 16 no longer counts, and land and object are back in
    // sight.
    DrawManager::popTerrain = 0;
    EXPECT_FALSE(high->IsPopped());
    EXPECT_FALSE(onHighLand->IsPopped());
    onHighLand->Release();
    high->Release();
    edge->Release();
}

}  // namespace
