// Animation data of items on the generated "animdata.mul", and the frames of animated items.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "worldfixture.h"

using namespace worldtest;

namespace {

// The tests drive the animation by hand, one Update per tick, and read the frame offset from the
// object's increment.
class ItemAnimation : public WorldTest {
protected:
    static std::vector<int> IncrementsOverTicks(const CObj* object, int ticks)
    {
        std::vector<int> increments;
        for (int i = 0; i < ticks; ++i) {
            // The value is recorded after the update, so element 0 belongs to tick 1.
            animCrap::Update();
            increments.push_back(object->increment);
        }
        return increments;
    }
};

TEST_F(ItemAnimation, TheCampfireRecordIsReadFromTheFile)
{
    ExpectAnimRecord(animCrap::animData[item::CAMPFIRE], datagen::world::CampfireAnimation());
    // A graphic the file leaves empty keeps no frames and does not animate.
    EXPECT_EQ(animCrap::animData[item::ORB].frameCount, 0);
    // An empty record that was read from the file has interval 0, unlike a record without a file,
    // which gets the default interval.
    EXPECT_EQ(animCrap::animData[item::ORB].interval, 0);
}

TEST_F(ItemAnimation, AnAnimatedItemInTheWorldCyclesItsFrames)
{
    CDynamicObj* fire = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    fire->ToWorld(Coords(10, 10, 0));
    // Interval 2, no start delay: a new frame on every even tick, four frames at offsets 0-3.
    EXPECT_EQ(IncrementsOverTicks(fire, 10), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));
    EXPECT_EQ(fire->inList, 1);
    fire->Release();
}

TEST_F(ItemAnimation, AStartDelayShiftsTheTicksOfTheInterval)
{
    // This is a reference into the shared table, so the changes act on every campfire. The values
    // are set before the item enters the world and ticks begin.
    ANIMDATA& record = animCrap::animData[item::CAMPFIRE];
    record.interval = 3;
    record.startDelay = 1;
    record.curFrame = 0;
    CDynamicObj* fire = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    fire->ToWorld(Coords(10, 10, 0));
    const std::vector<int> increments = IncrementsOverTicks(fire, 9);
    // Ticks 2, 5 and 8 advance.
    EXPECT_EQ(increments, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3, 3}));
    fire->Release();
}

TEST_F(ItemAnimation, ItemsOfOneGraphicShareTheirFrame)
{
    CDynamicObj* first = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    CDynamicObj* second = NewDynamicObj(ItemSerial(2), item::CAMPFIRE, 0);
    first->ToWorld(Coords(10, 10, 0));
    second->ToWorld(Coords(12, 10, 0));
    // With interval 2 the frame advances on ticks 2, 4 and 6. Had each of the two items advanced
    // it, six steps over four frames would end at 2 instead of 3.
    for (int tick = 0; tick < 6; ++tick) {
        animCrap::Update();
        EXPECT_EQ(first->increment, second->increment) << tick;
    }
    EXPECT_EQ(first->increment, 3);  // advanced once per tick, not once per item
    first->Release();
    second->Release();
}

TEST_F(ItemAnimation, WithoutTheFileNoItemAnimates)
{
    // The name is relative, so the file is deleted from the current directory. The assertion stops
    // the test if there was nothing to delete.
    ASSERT_EQ(std::remove("animdata.mul"), 0);
    // The file manager has to start again to notice that the file is gone, and only then can the
    // animation table be loaded anew.
    FileManager::shutdown();
    FileManager::startup();
    animCrap::startup();
    EXPECT_EQ(animCrap::animData[item::CAMPFIRE].frameCount, 0);
    EXPECT_EQ(animCrap::animData[item::CAMPFIRE].interval, animCrap::DEFAULT_INTERVAL);
    CDynamicObj* fire = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    fire->ToWorld(Coords(10, 10, 0));
    // Twenty ticks would move a campfire with its normal record many times, so a constant 0 shows
    // that no frames means no animation.
    for (const int increment : IncrementsOverTicks(fire, 20))
        EXPECT_EQ(increment, 0);
    fire->Release();
}

TEST_F(ItemAnimation, RecordsAreHeldToSixtyFourFrames)
{
    std::uint8_t bytes[animCrap::RECORD_BYTES] = {};
    for (int k = 0; k < 64; ++k)
        bytes[k] = static_cast<std::uint8_t>(k);
    // Both values lie outside what a record can hold: there are 64 frame offsets, so a count of 80
    // would read past them, and frame 200 is beyond either count.
    bytes[64] = 200;  // current frame
    bytes[65] = 80;   // frame count
    bytes[66] = 1;
    const ANIMDATA record = ReadAnimRecord(bytes);
    EXPECT_EQ(record.frameCount, 64);
    // Asks only that the current frame is below the corrected count, not which frame it becomes.
    EXPECT_LT(record.curFrame, record.frameCount);
    EXPECT_EQ(record.frameOffsets[63], 63);
}

TEST_F(ItemAnimation, AnItemLeavingTheWorldStopsAnimating)
{
    CDynamicObj* fire = NewDynamicObj(ItemSerial(1), item::CAMPFIRE, 0);
    fire->ToWorld(Coords(10, 10, 0));
    animCrap::Update();
    animCrap::Update();
    fire->ToVoid();
    // Taken after ToVoid, so the comparison covers only the ticks that follow. Those four would
    // hold two advances if the item were still in the world.
    const int frozen = fire->increment;
    for (int i = 0; i < 4; ++i)
        animCrap::Update();
    EXPECT_EQ(fire->increment, frozen);
    fire->Release();
}

}  // namespace
