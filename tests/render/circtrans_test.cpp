// The circle of transparency: its parameters, its blend, the objects drawn through it.

#include <gtest/gtest.h>

#include <vector>

#include "app/settings.h"
#include "render/circtrans.h"
#include "world/dynamicobj.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

// The circle as a test found it, put back afterwards.
class SavedCircle {
public:
    // Copies the whole global object, so radius, centre, rectangle and chosen weight function
    // return together. Declare it before the first change to circTrans.
    SavedCircle() : saved(circTrans) {}
    ~SavedCircle() { circTrans = saved; }
    SavedCircle(const SavedCircle&) = delete;
    SavedCircle& operator=(const SavedCircle&) = delete;

private:
    CircTrans saved;
};

TEST(CircleParameters, RadiusAndCentreAreClamped)
{
    SavedCircle saved;
    circTrans.SetRadius(1);
    EXPECT_EQ(circTrans.radius, 2);
    circTrans.SetRadius(300);
    EXPECT_EQ(circTrans.radius, 256);
    circTrans.SetPosition(-5, 600);
    EXPECT_EQ(circTrans.centreX, 0);
    EXPECT_EQ(circTrans.centreY, 479);
    // The rectangle reaches radius + 1 from the centre on each side: 0 - 257 and 0 + 257 across,
    // 479 - 257 = 222 and 479 + 257 = 736 down. It is not cut to the view.
    EXPECT_EQ(circTrans.rect, (RECT{-257, 222, 257, 736}));
}

// The configured circle is taken when the world view is set up, clamped like the setters.
TEST(CircleParameters, TheConfiguredRadiusAndCentreAreTakenClamped)
{
    SavedCircle saved;
    // SavedCircle covers only circTrans, so the three settings are kept by hand and written back
    // at the end.
    const std::int32_t radiusWas = circTransRadius, xWas = circTransCentreX, yWas = circTransCentreY;
    circTransRadius = 300;
    circTransCentreX = -5;
    circTransCentreY = 100;
    circTrans.TakeSettings();
    EXPECT_EQ(circTrans.radius, 256);
    EXPECT_EQ(circTrans.centreX, 0);
    EXPECT_EQ(circTrans.centreY, 100);
    EXPECT_EQ(circTrans.rect, (RECT{-257, -157, 257, 357}));
    circTransRadius = 32;
    // 32 squared is 1024, a power of two, so taking the settings must also choose the weight
    // function again, not just the radius.
    circTrans.TakeSettings();
    EXPECT_EQ(circTrans.radiusSquared, 1024);
    EXPECT_EQ(circTrans.weight, &CircTrans::TLWeight_Shift);
    circTransRadius = radiusWas;
    circTransCentreX = xWas;
    circTransCentreY = yWas;
}

TEST(CircleParameters, PowerOfTwoSquaresShiftOthersDivide)
{
    SavedCircle saved;
    // A default circle has radius 64, and 64 * 64 = 4096 = 1 << 12, hence the shift of 12.
    const CircTrans fresh;
    EXPECT_EQ(fresh.radius, 64);
    EXPECT_EQ(fresh.shift, 12);
    EXPECT_EQ(fresh.weight, &CircTrans::TLWeight_Shift);
    // 2500 is no power of two, so the shift is 0 and the weight divides. At squared distance 625
    // the weight is 625 / 2500, and 31 * 625 / 2500 = 7.75 is cut to 7 in each component.
    circTrans.SetRadius(50);
    EXPECT_EQ(circTrans.radiusSquared, 2500);
    EXPECT_EQ(circTrans.shift, 0);
    EXPECT_EQ(circTrans.weight, &CircTrans::TLWeight_Divide);
    EXPECT_EQ(circTrans.TLWeight_Divide(0x7FFF, 0, 625), 7 << 10 | 7 << 5 | 7);  // a quarter of 31
}

// A wall drawn through the circle over a black background, in a frame of its own.
class CircleBlend : public testing::Test {
protected:
    // The tests below use the circle as they find it and expect centre (320, 235) and radius 64. A
    // test that leaves circTrans changed would break them.
    CircleBlend() { UseFrame(frame, 640, 480); }

    std::uint16_t Drawn(int x, int y, PixelOp op, std::uint16_t wall)
    {
        // HandleScanLine is given no coordinates, so the pointer's place in the frame is what
        // tells it where the pixel lies in the circle.
        std::uint16_t* dst = frame.data() + y * 640 + x;
        const std::uint16_t src = wall;
        circTrans.HandleScanLine(op, dst, &src, 1);
        return *dst;
    }

    // The members are built before the constructor's body calls UseFrame, so saved sees the state
    // from before it. They are destroyed in reverse order, so frame's memory outlives both saved
    // objects.
    std::vector<std::uint16_t> frame;
    SavedFrameState saved;
    SavedCircle circle;
};

TEST_F(CircleBlend, TheWallVanishesAtTheCentreAndIsWholeAtTheRim)
{
    // At the centre the squared distance is 0 and nothing of the wall remains; 64 pixels to the
    // right it equals the squared radius, 4096, and the wall is whole.
    EXPECT_EQ(Drawn(320, 235, pixcpy, 0x7FFF), 0);
    EXPECT_EQ(Drawn(320 + 64, 235, pixcpy, 0x7FFF), 0x7FFF);
    EXPECT_EQ(Drawn(320, 235 + 32, pixcpy, 0x7C00), 7 << 10);  // d2 = R2 / 4: a quarter of the wall
    EXPECT_EQ(Drawn(320 + 65, 235, pixcpy, 0x7FFF), 0x7FFF);   // outside: drawn plainly
    EXPECT_EQ(Drawn(320, 235 + 100, pixcpy, 0x03E0), 0x03E0);  // a row the circle does not reach
}

TEST_F(CircleBlend, TheOperationsResultIsWhatFades)
{
    // This pixel lies 32 from the centre, where a drawn wall would count for a quarter.
    frame[235 * 640 + 320 + 32] = 0x001F;
    // A transparent pixel leaves the background, whatever the weight.
    EXPECT_EQ(Drawn(320 + 32, 235, tp_pixcpy, 0), 0x001F);
}

class CircleObjects : public WorldFrame {
protected:
    CircleObjects()
    {
        // The circle is moved to the middle of the gameplay window after the world is entered; the
        // circle member puts the old one back.
        EnterAt(sample::START_X, sample::START_Y, 0);
        circTrans.SetPosition(GraphicManager::getGameplayWindowPixelWidth() / 2,
                              GraphicManager::getGameplayWindowPixelHeight() / 2);
    }

    SavedCircle circle;
};

TEST_F(CircleObjects, OnlyHighStaticsOverThePlayerAreSeenThrough)
{
    // The wall is the case that must be seen through. Each later object is refused: one is low,
    // one is another item, one is dynamic instead of static, and one stands 8 cells away on both
    // axes.
    CObj* wall = NewStaticObj(sample::item::WALL_ALONG_X);  // 20 high
    wall->ToWorld(Coords(sample::START_X + 1, sample::START_Y + 1, 0));
    EXPECT_TRUE(IsCircleTransObj(wall));
    CObj* low = NewStaticObj(sample::item::CHAIR);  // 3 high
    low->ToWorld(Coords(sample::START_X + 1, sample::START_Y + 1, 2));
    EXPECT_FALSE(IsCircleTransObj(low));
    CObj* clear = NewStaticObj(6040);
    clear->ToWorld(Coords(sample::START_X + 1, sample::START_Y + 1, 10));
    EXPECT_FALSE(IsCircleTransObj(clear));
    CDynamicObj* item = NewDynamicObj(0x40000003, sample::item::WALL_ALONG_X, 0);
    item->ToWorld(Coords(sample::START_X + 1, sample::START_Y + 1, 0));
    EXPECT_FALSE(IsCircleTransObj(item));
    CObj* far = NewStaticObj(sample::item::WALL_ALONG_X);
    far->ToWorld(Coords(sample::START_X + 8, sample::START_Y - 8, 0));
    EXPECT_FALSE(IsCircleTransObj(far));
    for (CObj* object : {wall, low, clear, far})
        object->Release();
    // Released apart from the others because the list in the loop needs one pointer type, and this
    // one is a CDynamicObj.
    item->Release();
}

TEST_F(CircleObjects, TheCircleShowsWhatLiesBehindAWall)
{
    CObj* wall = NewStaticObj(sample::item::WALL_ALONG_X);
    wall->ToWorld(Coords(sample::START_X + 1, sample::START_Y + 1, 0));
    // The solid picture must be taken before the circle is switched on; the two repaints then
    // differ only by the circle, and every differing pixel has to lie inside its rectangle.
    const Picture solid = FullRepaint();
    useCircleTrans = true;
    const Picture through = FullRepaint();
    const Difference d = Compare(solid, through);
    EXPECT_GT(d.count, 100);
    EXPECT_GE(d.box.left, circTrans.rect.left);
    EXPECT_LE(d.box.right, circTrans.rect.right);
    // A quarter-strength translucent wall is drawn as it is, not through the circle.
    CObjectManager::itemTileData[sample::item::WALL_ALONG_X].flags |= 0x20008;
    const Picture faint = FullRepaint();
    useCircleTrans = false;
    EXPECT_EQ(Compare(faint, FullRepaint()).count, 0);
    // The tile table is shared with other tests, so both bits are cleared again. This restores the
    // entry only because it had neither bit before.
    CObjectManager::itemTileData[sample::item::WALL_ALONG_X].flags &= ~0x20008u;
    wall->Release();
}

}  // namespace
