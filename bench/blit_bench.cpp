// The frame's way to the window: one whole 640 x 480 blit through shared memory (needs an X
// display with MIT-SHM, for example under xvfb-run), and the conversion of one frame of 555 pixels
// to the 32-bit pixels of a 24-bit display, which must stay under 1 ms on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "benchsupport.h"
#include "client/clientinputtargets.h"
#include "platform/framebuf.h"
#include "platform/pixelconverter.h"
#include "platform/xframebuf.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr std::size_t PIXELS = static_cast<std::size_t>(WIDTH) * HEIGHT;

void fillFrame(std::uint16_t* frame)
{
    for (std::size_t i = 0; i < PIXELS; ++i)
        frame[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 17);
}

void BM_ConvertFrameTo32Bit(benchmark::State& state)
{
    const PixelConverter converter(false, 0xFF0000, 0x00FF00, 0x0000FF);
    std::vector<std::uint16_t> frame(PIXELS);
    fillFrame(frame.data());
    std::vector<std::uint32_t> picture(PIXELS);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        converter.ConvertRect(frame.data(), WIDTH, picture.data(), WIDTH, 0, 0, WIDTH, HEIGHT);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * PIXELS));
}
BENCHMARK(BM_ConvertFrameTo32Bit)->Unit(benchmark::kMicrosecond);

void BM_SharedMemoryBlit(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display with MIT-SHM (run under xvfb-run)");
        return;
    }
    X_FrameBuf frame(ProgramInputTargets());
    if (OpenAtEitherDepth(frame, WIDTH, HEIGHT) == 0 || !frame.UsesSharedMemory()) {
        state.SkipWithError("the display opens no shared-memory frame");
        return;
    }
    fillFrame(frame.GetFramePtr());
    bench::FrameCopies copies(state);
    for (auto _ : state)
        frame.BlitFrame4(0, 0);
    copies.Report();
    state.counters["converted"] = frame.ConvertsPixels() ? 1 : 0;
    state.counters["sharedPixmap"] = frame.UsesSharedPixmap() ? 1 : 0;
}
BENCHMARK(BM_SharedMemoryBlit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
