/*
 * Checks when a tick schedule runs its update callback and where it moves its mark, the time from
 * which the next interval counts. Times are passed in as plain numbers, so nothing waits on a real
 * clock. The callback appends its argument to a shared list, which a test must clear before it
 * runs ticks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/tickschedule.h"

namespace {

std::vector<int> calls;

// The argument is 1 for a run without drawing and 0 for a normal one.
void recordTimerUpdate(int noDraw)
{
    calls.push_back(noDraw);
}

constexpr std::uint32_t INTERVAL = 50;

// The passes come at 1060, 1120, 1180 and 1240, but the mark moves by exactly 50, so the 10 ms of
// lateness per pass are not lost. The last pass is 1240 - 1150 = 90 late, still under two
// intervals.
TEST(TickSchedule, PassesEverySixtyMillisecondsKeepTheTicksOnTheGrid)
{
    calls.clear();
    TickSchedule schedule(1000);
    const std::uint32_t expectedMarks[] = {1050, 1100, 1150, 1200};
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_TRUE(schedule.RunDue(1000 + 60 * (pass + 1), INTERVAL, false, recordTimerUpdate));
        EXPECT_EQ(schedule.Mark(), expectedMarks[pass]);
    }
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 0, 0}));
}

TEST(TickSchedule, NothingRunsBeforeOneInterval)
{
    calls.clear();
    TickSchedule schedule(1000);
    EXPECT_FALSE(schedule.RunDue(1049, INTERVAL, true, recordTimerUpdate));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(schedule.Mark(), 1000u);
}

// One pass that comes `elapsed` ms after the mark; `markIsNow` tells whether the mark jumps to the
// current time or moves by one interval.
struct LatePass {
    std::uint32_t elapsed;
    bool frameSkipping;
    std::vector<int> expectedCalls;
    bool markIsNow;
    friend void PrintTo(const LatePass& pass, std::ostream* out)
    {
        *out << pass.elapsed << " ms late" << (pass.frameSkipping ? ", frame skipping" : "");
    }
};

class LateTick : public testing::TestWithParam<LatePass> {};

// A tick two or more intervals late drops the lost intervals; with frame skipping it first runs
// once without drawing.
TEST_P(LateTick, RunsTheRightCallsAndMovesTheMark)
{
    const LatePass& pass = GetParam();
    calls.clear();
    TickSchedule schedule(5000);
    EXPECT_TRUE(schedule.RunDue(5000 + pass.elapsed, INTERVAL, pass.frameSkipping, recordTimerUpdate));
    EXPECT_EQ(calls, pass.expectedCalls);
    EXPECT_EQ(schedule.Mark(), pass.markIsNow ? 5000 + pass.elapsed : 5000 + INTERVAL);
}

// 99 and 100 sit on either side of two intervals: at 99 the mark moves to 5050, at 100 it jumps to
// 5100.
INSTANTIATE_TEST_SUITE_P(Passes, LateTick,
                         testing::Values(LatePass{99, true, {0}, false}, LatePass{100, false, {0}, true},
                                         LatePass{130, true, {1, 0}, true}, LatePass{130, false, {0}, true},
                                         LatePass{1000, true, {1, 0}, true}));

// Unsigned subtraction carries over the wrap: 0x22 - 0xFFFFFFF0 is 50, a full interval. At 0x30
// only 14 ms have passed, and at 0x54 again 50.
TEST(TickSchedule, TheClockWrappingThroughZeroDoesNotStopTheTicks)
{
    calls.clear();
    TickSchedule schedule(0xFFFFFFF0u);
    EXPECT_TRUE(schedule.RunDue(0x00000022u, INTERVAL, false, recordTimerUpdate));
    EXPECT_EQ(schedule.Mark(), 0x00000022u);  // 50 after 0xFFFFFFF0, wrapped
    EXPECT_FALSE(schedule.RunDue(0x00000030u, INTERVAL, false, recordTimerUpdate));
    EXPECT_TRUE(schedule.RunDue(0x00000054u, INTERVAL, false, recordTimerUpdate));
    EXPECT_EQ(calls.size(), 2u);
}

// A late pass must give 0 and not a wrapped huge sleep. Across the wrap, 0x10 - 0xFFFFFFF0 is 32,
// which leaves 18.
TEST(TickSchedule, TheIdleLoopSleepsUntilTheNextTickIsDue)
{
    struct Case {
        std::uint32_t mark;
        std::uint32_t now;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {1000, 1000, 50},
        {1000, 1001, 49},
        {1000, 1049, 1},
        {1000, 1050, 0},
        {1000, 1170, 0},
        {0xFFFFFFF0u, 0x00000010u, 18},
        {0xFFFFFFF0u, 0x00000022u, 0},
    };
    for (const Case& c : cases) {
        const TickSchedule schedule(c.mark);
        EXPECT_EQ(schedule.MillisecondsToNextTick(c.now, INTERVAL), c.expected) << c.mark << " " << c.now;
    }
}

}  // namespace
