// The click timing the windows share: a double click, a single click left to expire, a press held
// past the double-click time, and a press moved far enough, each told apart at the release.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "gui/clicktimer.h"
#include "platform/platform.h"

namespace {

std::uint32_t now = 50000;

class ClickTimerTest : public testing::Test {
protected:
    void SetUp() override { SetClockSource({[] { return now; }, nullptr}); }
    void TearDown() override { SetClockSource({nullptr, nullptr}); }
};

// One step of a press cycle: 'p' press, 'w' a wait past the double-click time, 'h' a tick with
// the button held, 't' a tick with it up, 'm' a move of 4 pixels, 'M' a move of 5, 'r' release;
// the last release ends the cycle.
struct CASE {
    const char* steps;
    ClickTimer::Release ended;
    bool draggingBeforeRelease;
};

std::ostream& operator<<(std::ostream& out, const CASE& c)
{
    return out << c.steps;
}

class ClickCycles : public ClickTimerTest, public testing::WithParamInterface<CASE> {};

TEST_P(ClickCycles, EndAsTheyShould)
{
    ClickTimer timer;
    const std::string steps = GetParam().steps;
    bool dragging = false;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const char step = steps[n];
        const bool last = n + 1 == steps.size();
        if (last)
            dragging = timer.dragging != 0;
        switch (step) {
        case 'p': timer.Press(); break;
        case 'w': now += GetDoubleClickTime() + 1; break;
        case 'h': timer.SingleClickDue(true); break;
        case 't': timer.SingleClickDue(false); break;
        case 'm': timer.MovedFar(4, -4, 5); break;
        case 'M': timer.MovedFar(0, -5, 5); break;
        case 'r': {
            const ClickTimer::Release ended = timer.Released();
            if (last) {
                EXPECT_EQ(ended, GetParam().ended);
            }
            break;
        }
        default: FAIL() << "unknown step " << step;
        }
    }
    EXPECT_EQ(dragging, GetParam().draggingBeforeRelease);
    EXPECT_EQ(timer.dragging, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ClickTimer, ClickCycles,
    testing::Values(CASE{"prpr", ClickTimer::Release::DOUBLE_CLICK, false},
                    CASE{"pr", ClickTimer::Release::FIRST_PRESS, false},
                    CASE{"prwtr", ClickTimer::Release::NONE, false},
                    CASE{"prwtpr", ClickTimer::Release::FIRST_PRESS, false},
                    CASE{"pwhr", ClickTimer::Release::DRAG, true},
                    CASE{"pmr", ClickTimer::Release::FIRST_PRESS, false},
                    CASE{"pMr", ClickTimer::Release::DRAG, true},
                    CASE{"prpMr", ClickTimer::Release::DRAG, true},
                    CASE{"prwtMr", ClickTimer::Release::NONE, false}));

TEST_F(ClickTimerTest, TheDoubleClickTimeIsExclusive)
{
    ClickTimer timer;
    timer.Press();
    now += GetDoubleClickTime();
    EXPECT_FALSE(timer.Expired());
    now += 1;
    EXPECT_TRUE(timer.Expired());
    EXPECT_FALSE(timer.Expired());
    EXPECT_EQ(timer.state, ClickTimer::IDLE);
}

TEST_F(ClickTimerTest, AnExpiredClickIsASingleClickOnlyWithTheButtonUp)
{
    ClickTimer up, held;
    up.Press();
    held.Press();
    now += GetDoubleClickTime() + 1;
    EXPECT_TRUE(up.SingleClickDue(false));
    EXPECT_EQ(up.dragging, 0);
    EXPECT_FALSE(held.SingleClickDue(true));
    EXPECT_EQ(held.dragging, 1);
}

TEST_F(ClickTimerTest, TheClockMayWrap)
{
    now = 0xFFFFFFF0u;
    ClickTimer timer;
    timer.Press();
    now += 100;
    EXPECT_FALSE(timer.Expired());
    timer.Press();
    EXPECT_EQ(timer.Released(), ClickTimer::Release::DOUBLE_CLICK);
}

}  // namespace
