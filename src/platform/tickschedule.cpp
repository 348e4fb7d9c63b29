/*
 * Measures unsigned time since the mark against the interval; only a tick that ran moves the mark.
 */
#include "platform/tickschedule.h"

bool TickSchedule::RunDue(std::uint32_t now, std::uint32_t interval, bool frameSkipping, TimerUpdate timerUpdate)
{
    const std::uint32_t elapsed = now - mark;
    if (elapsed < interval)
        return false;
    // Subtracting avoids overflowing 2 * interval: at interval 40, elapsed 79 passes, 80 does not.
    if (elapsed - interval < interval) {
        timerUpdate(0);
        mark += interval;
        return true;
    }
    if (frameSkipping)
        timerUpdate(1);
    timerUpdate(0);
    mark = now;
    return true;
}

std::uint32_t TickSchedule::MillisecondsToNextTick(std::uint32_t now, std::uint32_t interval) const
{
    const std::uint32_t elapsed = now - mark;
    // Unguarded, an overdue tick's difference would wrap to a huge wait.
    return elapsed >= interval ? 0 : interval - elapsed;
}
