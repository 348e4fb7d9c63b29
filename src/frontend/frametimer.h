#pragma once
// CFrameTimer: the pacer of a loop that must keep a frame rate. Each frame is timed between
// StartTiming and EndTiming on the wall clock (GetTickCount); CalcTiming adds what was left of the
// frame's interval to a balance, positive while the loop is ahead (and may sleep), negative while
// it is behind (and should skip frames).

#include <cstdint>

class CFrameTimer {
public:
    static constexpr int DEFAULT_FRAME_RATE = 30;

    CFrameTimer() { Init(); }

    // The rate of DEFAULT_FRAME_RATE, the ticks and the balance 0.
    void Init();
    // The interval becomes 1000 / rate milliseconds (the rate held within 1 and 1000).
    void SetDesiredFrameRate(int rate);
    void StartTiming();
    void EndTiming();
    // balance += interval - (end - start).
    void CalcTiming();
    bool IsBehind() const { return balance < 0; }
    // The whole intervals the loop is behind; the balance takes them back.
    int SkipFrames();
    // The balance (milliseconds the loop may sleep), which becomes 0.
    int GetSleep();
    static int TimeDiff(std::uint32_t a, std::uint32_t b);

    std::int32_t desiredFrameRate = DEFAULT_FRAME_RATE;
    std::int32_t frameInterval = 0;
    std::uint32_t startTick = 0;
    std::uint32_t endTick = 0;
    std::int32_t balance = 0;
};
