#pragma once
// When the main loop runs the game's tick. Ticks fall on a fixed grid of one frame interval while
// the loop keeps up: a tick found up to one interval late advances the mark by exactly one
// interval, so the lateness is made up on the next pass. A pass two or more intervals late runs
// one tick (preceded by a tick without drawing when frame skipping is on) and sets the mark to
// now: lost intervals are dropped, never caught up. All times wrap at 32 bits.

#include <cstdint>

class TickSchedule {
public:
    using TimerUpdate = void (*)(int noDraw);

    explicit TickSchedule(std::uint32_t now) : mark(now) {}

    // Runs what is due at `now` through `timerUpdate`; true when a tick ran.
    bool RunDue(std::uint32_t now, std::uint32_t interval, bool frameSkipping, TimerUpdate timerUpdate);

    // Milliseconds from `now` until the next tick is due; 0 when it is due already.
    std::uint32_t MillisecondsToNextTick(std::uint32_t now, std::uint32_t interval) const;

    std::uint32_t Mark() const { return mark; }

private:
    std::uint32_t mark;
};
