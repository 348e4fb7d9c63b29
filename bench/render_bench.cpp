// Drawing speed of the pixel operations through the run-length carrier into a 640 x 480 frame,
// and of a full-screen gump copy. The plain transparent copy of a whole 640 x 480 picture must
// take under 0.3 ms (about 1 Gpixel/s) in an optimised build.
//
// Run-length rows address their runs with 16-bit offsets, so one record cannot hold 480 distinct
// rows of 640 pixels: the picture is eight records of 60 rows drawn one under the other, every row
// of it different, so that the source is a whole frame of pixels (about 600 KB, more than a
// core's second-level cache holds together with the frame it is drawn into).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"

namespace {

constexpr int WIDTH = bench::FRAME_WIDTH;
constexpr int HEIGHT = bench::FRAME_HEIGHT;
constexpr int BAND_ROWS = 60;
constexpr int BANDS = HEIGHT / BAND_ROWS;
static_assert(BANDS * BAND_ROWS == HEIGHT);

std::uint16_t Colour(int x, int y)
{
    return static_cast<std::uint16_t>(((x + y) & 31) << 10 | (x & 31) << 5 | (y & 31) | 1);
}

// The record of rows `firstRow` to `firstRow + BAND_ROWS - 1` of the picture; with `gaps`, each
// row is runs of 24 pixels after 8 transparent ones.
std::vector<std::uint16_t> Band(int firstRow, bool gaps)
{
    std::vector<std::uint16_t> runs;
    std::vector<std::uint16_t> offsets;
    for (int y = firstRow; y < firstRow + BAND_ROWS; ++y) {
        offsets.push_back(static_cast<std::uint16_t>(runs.size()));
        const int skip = gaps ? 8 : 0, count = gaps ? 24 : WIDTH;
        for (int x = 0; x < WIDTH; x += skip + count) {
            runs.push_back(static_cast<std::uint16_t>(skip));
            runs.push_back(static_cast<std::uint16_t>(count));
            for (int i = 0; i < count; ++i)
                runs.push_back(Colour(x + skip + i, y));
        }
        runs.push_back(0);
        runs.push_back(0);
    }
    std::vector<std::uint16_t> record = {0, 0, WIDTH, BAND_ROWS};
    record.insert(record.end(), offsets.begin(), offsets.end());
    record.insert(record.end(), runs.begin(), runs.end());
    return record;
}

void DrawArt(benchmark::State& state, PixelOp op, bool gaps)
{
    std::vector<std::vector<std::uint16_t>> bands;
    for (int band = 0; band < BANDS; ++band) {
        bands.push_back(Band(band * BAND_ROWS, gaps));
        if (!IsValidArtRecord(bands.back().data(), bands.back().size() * 2)) {
            state.SkipWithError("the picture is not a valid record");
            return;
        }
    }
    std::vector<std::uint16_t> frame(WIDTH * HEIGHT, 0x1234);
    for (int i = 0; i < HueManager::MAX_HUES; ++i)
        for (int c = 0; c < HUE_RAMP_SIZE; ++c)
            HueManager::HueTables[i].colours[c] = static_cast<std::uint16_t>(c << 10 | c << 5 | 1);
    drawSkipParam = 100;
    SetSkipDest(frame.data(), WIDTH);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (int band = 0; band < BANDS; ++band)
            DoDrawSkip_NoClip(op, bands[static_cast<std::size_t>(band)].data(), 0, band * BAND_ROWS);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}

void BM_TransparentCopy(benchmark::State& state)
{
    DrawArt(state, tp_pixcpy, false);
}
BENCHMARK(BM_TransparentCopy)->Unit(benchmark::kMicrosecond);

void BM_TransparentCopyWithGaps(benchmark::State& state)
{
    DrawArt(state, tp_pixcpy, true);
}
BENCHMARK(BM_TransparentCopyWithGaps)->Unit(benchmark::kMicrosecond);

void BM_HuedCopy(benchmark::State& state)
{
    DrawArt(state, tp_pixcpy_hue, false);
}
BENCHMARK(BM_HuedCopy)->Unit(benchmark::kMicrosecond);

void BM_PartlyHuedCopy(benchmark::State& state)
{
    DrawArt(state, pixcpy_phue, false);
}
BENCHMARK(BM_PartlyHuedCopy)->Unit(benchmark::kMicrosecond);

void BM_TranslucentBlend(benchmark::State& state)
{
    DrawArt(state, pixcpy_tl, false);
}
BENCHMARK(BM_TranslucentBlend)->Unit(benchmark::kMicrosecond);

void BM_HalfBlend(benchmark::State& state)
{
    DrawArt(state, tp_pixcpy_tl2, false);
}
BENCHMARK(BM_HalfBlend)->Unit(benchmark::kMicrosecond);

// A 640 x 480 gump image of runs of 16 pixels, every fourth one transparent.
std::vector<std::uint8_t> GumpPicture()
{
    std::vector<std::uint32_t> words(HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        words[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(words.size());
        for (int x = 0; x < WIDTH; x += 16)
            words.push_back(16u << 16 | (x % 64 == 48 ? 0 : Colour(x, y)));
    }
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    return bytes;
}

void BM_GumpCopyFullScreen(benchmark::State& state)
{
    const std::vector<std::uint8_t> record = GumpPicture();
    GumpImage image;
    if (!MakeGumpImage(record.data(), record.size(), static_cast<std::uint32_t>(WIDTH) << 16 | HEIGHT, image)) {
        state.SkipWithError("the gump picture is refused");
        return;
    }
    std::vector<std::uint16_t> buffer(WIDTH * HEIGHT, 0x1234);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        CopyGumpImageToBuf(tp_pixcpy, image, 0, 0, buffer.data(), WIDTH, HEIGHT);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_GumpCopyFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
