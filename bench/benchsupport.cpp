/*
 * Times a plain memory copy of one frame and expresses a benchmark's own loop time in such copies.
 * The copy is measured once per process and the result shared by each FrameCopies, which takes it
 * when constructed, then starts its clock; Report stops the clock and divides.
 */
#include "benchsupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

namespace {

void CopyFrame(const std::vector<std::uint16_t>& from, std::vector<std::uint16_t>& to)
{
    std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint16_t));
    // Nothing reads the copied pixels, so these two calls keep the compiler from dropping the
    // copy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// The best of several batches, so that a moment of other load on the machine does not count.
double MeasureFrameCopy()
{
    std::vector<std::uint16_t> from(FRAME_PIXELS, 0x1234), to(FRAME_PIXELS);
    constexpr int BATCHES = 10;
    constexpr int COPIES = 200;
    // One untimed copy warms the caches before the first batch.
    CopyFrame(from, to);
    double best = 1e9;
    for (int batch = 0; batch < BATCHES; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < COPIES; ++i)
            CopyFrame(from, to);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds / COPIES);
    }
    return best;
}

void BM_PlainFrameCopy(benchmark::State& state)
{
    std::vector<std::uint16_t> from(FRAME_PIXELS, 0x1234), to(FRAME_PIXELS);
    for (auto _ : state)
        CopyFrame(from, to);
    state.SetBytesProcessed(state.iterations() * FRAME_PIXELS * static_cast<std::int64_t>(sizeof(std::uint16_t)));
}
BENCHMARK(BM_PlainFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

double FrameCopySeconds()
{
    static const double seconds = MeasureFrameCopy();
    return seconds;
}

// The members are initialised in the order of their declaration, so the clock starts after the
// yardstick is known and a first measurement is not charged to the loop.
FrameCopies::FrameCopies(benchmark::State& theState)
    : state(theState), copySeconds(FrameCopySeconds()), start(std::chrono::steady_clock::now())
{
}

void FrameCopies::Report()
{
    // Without iterations there is no time per iteration to divide out, so no counters are added.
    if (state.iterations() == 0)
        return;
    const double perIteration = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                                static_cast<double>(state.iterations());
    state.counters["frame_copy_us"] = copySeconds * 1e6;
    state.counters["frame_copies"] = perIteration / copySeconds;
}

}  // namespace bench
