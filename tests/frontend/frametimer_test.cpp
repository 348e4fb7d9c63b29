// The credits roll's pacer: the balance of each frame against its interval, sleeping what is
// ahead and skipping whole intervals when behind, on a clock the test sets.

#include <gtest/gtest.h>

#include "frontend/frametimer.h"
#include "platform/platform.h"

namespace {

std::uint32_t now = 0;

class Pacer : public testing::Test {
protected:
    Pacer() { SetClockSource({[] { return now; }, nullptr}); }
    ~Pacer() override { SetClockSource({nullptr, nullptr}); }

    // One timed frame of `milliseconds`.
    void Frame(int milliseconds)
    {
        // The clock moves only between start and end, so the frame lasts exactly the given time.
        // CalcTiming comes last because it settles the finished frame against the interval.
        timer.StartTiming();
        now += static_cast<std::uint32_t>(milliseconds);
        timer.EndTiming();
        timer.CalcTiming();
    }

    CFrameTimer timer;
};

TEST_F(Pacer, ThirtyFramesASecondGiveAnIntervalOf33)
{
    EXPECT_EQ(timer.desiredFrameRate, 30);
    EXPECT_EQ(timer.frameInterval, 33);
    // A rate of 0 gives the same interval as one frame a second. For 5000 the whole-number
    // quotient 1000 / 5000 would be 0, yet the interval stays at 1.
    timer.SetDesiredFrameRate(0);
    EXPECT_EQ(timer.frameInterval, 1000);
    timer.SetDesiredFrameRate(5000);
    EXPECT_EQ(timer.frameInterval, 1);
    timer.Init();
    EXPECT_EQ(timer.frameInterval, 33);
    EXPECT_EQ(timer.balance, 0);
}

TEST_F(Pacer, AheadItSleepsTheBalanceBehindItSkipsWholeIntervals)
{
    // The balance is the sum of 33 less each frame's time: {50, 10} gives -17 + 23 = 6. For behind
    // rows the last column is what remains after the skip: 33 - 1000 + 29 * 33 = -10.
    struct Row {
        const char* what;
        std::vector<int> frames;
        bool behind;
        int skipped;
        int sleep;
    } const rows[] = {
        {"on time", {33, 33, 33}, false, 0, 0},
        {"ahead", {10}, false, 0, 23},
        {"ahead twice", {3, 3}, false, 0, 60},
        {"a little behind", {40}, true, 0, -7},
        {"two intervals behind", {100}, true, 2, -1},
        {"behind, then caught up", {50, 10}, false, 0, 6},
        {"far behind", {1000}, true, 29, -10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        timer.Init();
        for (const int ms : row.frames)
            Frame(ms);
        EXPECT_EQ(timer.IsBehind(), row.behind);
        // Sleeping uses the balance up, while skipping leaves the part below one interval for
        // later frames.
        if (row.behind) {
            EXPECT_EQ(timer.SkipFrames(), row.skipped);
            EXPECT_EQ(timer.balance, row.sleep);
        } else {
            EXPECT_EQ(timer.GetSleep(), row.sleep);
            EXPECT_EQ(timer.balance, 0);
        }
    }
}

TEST_F(Pacer, TheClockMayWrapBetweenStartAndEnd)
{
    // 40 on from here wraps to 24, but the unsigned difference is still 40, so the balance is 33 -
    // 40 = -7.
    now = 0xFFFFFFF0u;
    Frame(40);
    EXPECT_EQ(timer.balance, -7);
    EXPECT_EQ(CFrameTimer::TimeDiff(5, 0xFFFFFFFBu), 10);
}

}  // namespace
