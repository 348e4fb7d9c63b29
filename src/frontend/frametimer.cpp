/*
 * Balances planned against measured frame time: StartTiming, EndTiming and CalcTiming run in that
 * order, then the loop sleeps off a surplus or skips frames for a deficit.
 */
#include "frontend/frametimer.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

constexpr int MILLISECONDS_PER_SECOND = 1000;

}  // namespace

void CFrameTimer::Init()
{
    SetDesiredFrameRate(DEFAULT_FRAME_RATE);
    startTick = endTick = 0;
    balance = 0;
}

void CFrameTimer::SetDesiredFrameRate(int rate)
{
    // The upper limit keeps the interval at 1 or more; at 0, SkipFrames would divide by zero.
    desiredFrameRate = std::clamp(rate, 1, MILLISECONDS_PER_SECOND);
    frameInterval = MILLISECONDS_PER_SECOND / desiredFrameRate;
}

void CFrameTimer::StartTiming()
{
    startTick = GetTickCount();
}

void CFrameTimer::EndTiming()
{
    endTick = GetTickCount();
}

void CFrameTimer::CalcTiming()
{
    balance += frameInterval - TimeDiff(endTick, startTick);
}

int CFrameTimer::SkipFrames()
{
    // At a balance of -70 and an interval of 33 this gives 2 and leaves -4, so the remainder
    // carries over.
    const int frames = -balance / frameInterval;
    balance += frames * frameInterval;
    return frames;
}

int CFrameTimer::GetSleep()
{
    const int sleep = balance;
    balance = 0;
    return sleep;
}

// The clock wraps: the difference is taken on unsigned ticks.
int CFrameTimer::TimeDiff(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b);
}
