// The drawn height of walking mobiles: up and down a stair by the stage of the step and the
// stair's orientation, through a fall, and the view position that follows the player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "world/mapmanager.h"
#include "world/movemanager.h"
#include "world/terrain.h"
#include "world/worldfixture.h"
#include "world/worldview.h"

using namespace worldtest;

namespace {

namespace land = datagen::world::land;

// The player stands at (X, Y); the stair lies north of it, at height 0 (its top is 2).
constexpr int X = 300, Y = 300;
constexpr int NORTH = 0, SOUTH = 4;

class DrawnHeight : public WorldTest {
protected:
    DrawnHeight() : savedFlags(CObjectManager::itemTileData[item::STAIRS].flags)
    {
        LoadAnimInfoFile();
        MoveManager::ResetAll();
        for (int y = Y - 2; y <= Y + 1; ++y)
            NewTerrainObj(land::COBBLE, Coords(X, y, 0))->AddToDrawList();
        NewStaticObj(item::STAIRS)->ToWorld(Coords(X, Y - 1, 0));
    }

    ~DrawnHeight() override
    {
        CObjectManager::itemTileData[item::STAIRS].flags = savedFlags;
        MoveManager::ResetAll();
        DrawMapThingie::ClearTable();
        theScreenX = theScreenY = 0;
    }

    // The player's step from `cell` in `direction` onto height `targetZ`, `frame` frames done.
    static int PlayerDrawnAt(Coords cell, int direction, int targetZ, int frame)
    {
        pPlayerObject->locX = cell.x;
        pPlayerObject->locY = cell.y;
        pPlayerObject->locZ = cell.z;
        pPlayerObject->direction = static_cast<std::uint8_t>(direction);
        MoveManager::MoveQueue[0] = MOVE_QUEUE_ENTRY{};
        MoveManager::MoveQueue[0].direction = static_cast<std::uint8_t>(direction);
        MoveManager::MoveQueue[0].facingBefore = static_cast<std::uint8_t>(direction);
        MoveManager::MoveQueue[0].targetZ = static_cast<std::int8_t>(targetZ);
        MoveManager::MoveQueueSize = 1;
        MoveManager::MoveQueuePos = 0;
        MoveManager::MoveOffset = frame;
        NUMFRAMES = 4;
        pPlayerObject->FixDrawVals();
        return pPlayerObject->drawZ;
    }

    static std::vector<int> UpTheStair()
    {
        std::vector<int> heights;
        for (int frame = 1; frame <= 3; ++frame)
            heights.push_back(PlayerDrawnAt(Coords(X, Y, 0), NORTH, 2, frame));
        heights.push_back(PlayerDrawnAt(Coords(X, Y - 1, 2), NORTH, 2, 0));
        return heights;
    }

private:
    std::uint32_t savedFlags;
};

// Frames 1 and 2 are drawn from the cell left, frame 3 from the stair (the facing turned round,
// so as on the way down, a quarter up), and standing on it half way up.
TEST_F(DrawnHeight, UpAStairTheHeightRisesWithTheStep)
{
    EXPECT_EQ(UpTheStair(), (std::vector<int>{0, 0, 1, 2}));
}

TEST_F(DrawnHeight, DownAStairTheHeightSinksWithTheStep)
{
    std::vector<int> heights;
    for (int frame = 1; frame <= 3; ++frame)
        heights.push_back(PlayerDrawnAt(Coords(X, Y - 1, 2), SOUTH, 0, frame));
    heights.push_back(PlayerDrawnAt(Coords(X, Y, 0), SOUTH, 0, 0));
    // On the stair facing south: stage 1 a quarter up, stage 2 at its bottom; then on the land.
    EXPECT_EQ(heights, (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(DrawnHeight, TheStairsOrientationTurnsTheFacing)
{
    struct Case {
        std::uint32_t orientation;
        std::vector<int> heights;
    };
    // Turned by 6 and by 2 the stair lies sideways (half way up all along); turned by 4 the third
    // frame reads as climbing it.
    const Case cases[] = {
        {1, {0, 0, 2, 2}},
        {2, {0, 0, 2, 2}},
        {3, {0, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        CObjectManager::itemTileData[item::STAIRS].flags = (CObjectManager::itemTileData[item::STAIRS].flags & 0x3FFFFFFF) |
                                                          c.orientation << 30;
        EXPECT_EQ(UpTheStair(), c.heights) << c.orientation;
    }
}

TEST_F(DrawnHeight, TheViewKeepsThePlayerInItsMiddle)
{
    PlayerDrawnAt(Coords(X, Y - 1, 2), NORTH, 2, 0);
    WorldView::SetStepOffset(0, 0);
    pPlayerObject->FixDrawVals();
    const int width = WorldView::ViewWidth(), height = WorldView::ViewHeight();
    EXPECT_EQ(theScreenX, 22 * (X + MapManager::mapWidth - (Y - 1)) - (width / 2 - 1));
    EXPECT_EQ(theScreenY, 22 * (X + Y - 1) - (height / 2 - 23) - 4 * 2);
    WorldView::SetStepOffset(11, -11);
    const int before = theScreenX;
    pPlayerObject->FixDrawVals();
    EXPECT_EQ(theScreenX, before + 11);
}

class MobileDrawnHeight : public DrawnHeight {
protected:
    MobileDrawnHeight() : mobile(EK_NEW CMobile(0x200, HUMAN_BODY, 0)) { mobile->ToWorld(Coords(X, Y - 1, 2)); }

    int DrawnWithFramesLeft(int left)
    {
        mobile->framesLeft = left;
        mobile->FixDrawVals();
        return mobile->drawZ;
    }

    CMobile* mobile;
};

// Another mobile stepping north onto the stair, frames left counting down from 3.
TEST_F(MobileDrawnHeight, AMobileOnAStairRisesWithItsStep)
{
    mobile->prevX = X;
    mobile->prevY = Y;
    mobile->prevZ = 0;
    mobile->direction = NORTH;
    std::vector<int> heights;
    for (int left = 3; left >= 0; --left)
        heights.push_back(DrawnWithFramesLeft(left));
    EXPECT_EQ(heights, (std::vector<int>{0, 0, 1, 2}));
}

// A drop of 30: 4 + 2 x 2 frames; the height stays for two frames, then sinks evenly.
TEST_F(MobileDrawnHeight, AFallingMobileSinksOverItsFrames)
{
    mobile->RemoveFromDrawList();
    mobile->locX = X + 5;
    mobile->locZ = 0;
    mobile->prevX = X + 4;
    mobile->prevZ = 30;
    mobile->direction = 2;
    mobile->falling = 1;
    mobile->fallHeight = 30;
    mobile->AddToDrawList();
    ASSERT_EQ(mobile->MovesPerTile(), 8);
    std::vector<int> heights;
    for (int left = 7; left >= 0; --left)
        heights.push_back(DrawnWithFramesLeft(left));
    EXPECT_EQ(heights, (std::vector<int>{30, 30, 25, 20, 15, 10, 5, 0}));
}

TEST_F(MobileDrawnHeight, FramesPerCellHaveTheirFloors)
{
    EXPECT_EQ(mobile->MovesPerTile(), 4);
    mobile->running = 1;
    EXPECT_EQ(mobile->MovesPerTile(), 2);
    mobile->objectType = 1200;  // past the animation info: the default frames
    EXPECT_EQ(mobile->MovesPerTile(), 2);
    mobile->objectType = HUMAN_BODY;
    const ANIM_INFO saved = AnimInfo[HUMAN_BODY];
    AnimInfo[HUMAN_BODY] = {0, -1};
    EXPECT_EQ(mobile->MovesPerTile(), 1);
    mobile->falling = 1;
    mobile->fallHeight = 5;
    EXPECT_EQ(mobile->MovesPerTile(), 3);
    AnimInfo[HUMAN_BODY] = saved;
}

}  // namespace
