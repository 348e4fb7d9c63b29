#pragma once
// The yardstick that every benchmark program reports beside its figures: a plain copy of one
// 640 x 480 frame of 16-bit pixels, measured in the same run. Each program shows it as the row
// BM_PlainFrameCopy, and a benchmark that keeps a FrameCopies for its timed loop also reports
// its time per iteration in frame copies, so that figures of different machines compare.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

constexpr int FRAME_WIDTH = 640;
constexpr int FRAME_HEIGHT = 480;
constexpr int FRAME_PIXELS = FRAME_WIDTH * FRAME_HEIGHT;

// Seconds per plain copy of a whole frame, measured once per process on the first call.
double FrameCopySeconds();

// Made right before a timed loop; its Report after the loop adds the counters "frame_copy_us"
// (the yardstick) and "frame_copies" (the time of one iteration in frame copies).
class FrameCopies {
public:
    explicit FrameCopies(benchmark::State& state);
    void Report();

private:
    benchmark::State& state;
    double copySeconds;
    std::chrono::steady_clock::time_point start;
};

}  // namespace bench
