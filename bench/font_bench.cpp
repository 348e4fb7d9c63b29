// Text drawing over the sample fonts: a 60-character line in the hued, outlined 8-bit speech
// font, the same line in the first Unicode font, and 2 KB of text wrapped into a 300-pixel column
// in the plain 8-bit font. Each is reported with its ratio to a plain copy of the pixels it
// writes (the text's box, row by row) measured in the same run, and beside a 640 x 480 frame copy.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datagen/dataset.h"
#include "foundation/filemanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"

namespace {

constexpr int FRAME_WIDTH = 640;
constexpr int FRAME_HEIGHT = 480;
constexpr int SPEECH_FONT = 3;
constexpr int SPEECH_HUE = 946;
constexpr int PLAIN_FONT = 1;
constexpr int LINE_CHARACTERS = 60;
constexpr int COLUMN_WIDTH = 300;
constexpr std::size_t WRAPPED_BYTES = 2048;
constexpr int COPY_ROUNDS = 2000;
constexpr const char* CANVAS_TAG = "bench canvas";

const char* const SENTENCE = "Greetings, traveller! The road north to Veylmarch is long; rest by the fire. ";

// Appends whole sentences until the text is long enough, then cuts it to the exact length, even
// inside a word. The sentence has 77 characters, so 60 takes one cut short, and 2048 takes 27
// (2079 characters) and drops the last 31.
std::string Repeated(std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += SENTENCE;
    text.resize(length);
    return text;
}

// The sample data set written into a directory of its own, the fonts and hues started over it.
class SampleFonts {
public:
    SampleFonts() : previous(std::filesystem::current_path())
    {
        std::string directory = (std::filesystem::temp_directory_path() / "ekbench-font.XXXXXX").string();
        // mkdtemp writes the name it chose over the X's of the string itself, so the string is the
        // real path afterwards.
        if (::mkdtemp(directory.data()) == nullptr)
            return;
        // Set only once the directory exists, so that the destructor removes nothing when none was
        // made, yet still cleans up when writing the data set fails.
        dataSet = directory;
        std::string error;
        if (!datagen::WriteDataSet(dataSet, {}, error))
            return;
        // The managers are given no path, so the working directory has to change before they
        // start. FileManager is shut down first so that it starts anew from here.
        std::filesystem::current_path(dataSet);
        FileManager::shutdown();
        FileManager::startup();
        HueManager::startup();
        FontManager::startup();
        // Set last: the destructor shuts managers down only after a complete start, and a
        // benchmark must check it before using the fonts.
        ok = true;
    }
    ~SampleFonts()
    {
        if (ok) {
            FontManager::shutdown();
            FileManager::shutdown();
        }
        // The process leaves the data set's directory before that directory is deleted.
        std::filesystem::current_path(previous);
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        if (!dataSet.empty())
            std::filesystem::remove_all(dataSet, ignored);
    }
    // A copy would shut the managers down and delete the directory a second time.
    SampleFonts(const SampleFonts&) = delete;
    SampleFonts& operator=(const SampleFonts&) = delete;

    bool ok = false;

private:
    std::filesystem::path previous;
    std::string dataSet;
};

// Owns one bitmap buffer from construction to destruction, creating and releasing it under the
// same tag. Its width is also the row pitch that the drawing calls and the box copy are given.
class Canvas {
public:
    Canvas(int width, int height) : buffer(CreateBitmapBuffer(width, height, CANVAS_TAG)), width(width) {}
    ~Canvas() { ReleaseBitmapBuffer(buffer, CANVAS_TAG); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Const, yet the pixels stay writable, so the benchmarks can draw into a const Canvas.
    std::uint16_t* Pixels() const { return BitmapPixels(buffer); }
    int Width() const { return width; }

private:
    std::uint16_t* buffer;
    int width;
};

// Seconds per copy of a w x h box, row by row, inside rows of `pitch` pixels.
double BoxCopySeconds(int w, int h, int pitch)
{
    // w must not exceed pitch, or the copy of the last row would run past the buffers. A box 200
    // wide at a pitch of 640 copies 200 pixels of each row and steps over the other 440, as drawn
    // text does.
    std::vector<std::uint16_t> from(static_cast<std::size_t>(pitch * h), 0x1234), to(from.size());
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < COPY_ROUNDS; ++round) {
        for (int y = 0; y < h; ++y)
            std::memcpy(to.data() + y * pitch, from.data() + y * pitch, static_cast<std::size_t>(w) * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    // This is the mean over all rounds, not the best of several batches.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / COPY_ROUNDS;
}

// Call it straight after the timed loop, with the start taken right before it. A loop of 20 us per
// iteration against a box copy of 5 us gives box_copies 4.
void ReportRatios(benchmark::State& state, std::chrono::steady_clock::time_point start, double boxSeconds)
{
    // The clock is read before the frame copy below is measured, since those 2000 copies would
    // otherwise count as drawing time.
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    const double frameSeconds = BoxCopySeconds(FRAME_WIDTH, FRAME_HEIGHT, FRAME_WIDTH);
    state.counters["box_copy_us"] = boxSeconds * 1e6;
    state.counters["box_copies"] = each / boxSeconds;
    state.counters["frame_copy_us"] = frameSeconds * 1e6;
    state.counters["frame_copies"] = each / frameSeconds;
}

void BM_FrameCopy(benchmark::State& state)
{
    std::vector<std::uint16_t> from(FRAME_WIDTH * FRAME_HEIGHT, 0x1234), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

void BM_EightBitLine(benchmark::State& state)
{
    // Declared before the canvas and so destroyed after it: the buffer is released before the
    // managers shut down.
    const SampleFonts fonts;
    if (!fonts.ok) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    const std::string line = Repeated(LINE_CHARACTERS);
    int width = 0, height = 0, baseline = 0;
    FontManager::CalcInfo(SPEECH_FONT, line.c_str(), &width, &height, &baseline);
    // The text is drawn at the measured baseline, and twice the measured height leaves spare rows
    // below the box.
    const Canvas canvas(FRAME_WIDTH, 2 * height);
    // Measured before the clock starts, so that the copies stay out of the loop's time.
    const double boxSeconds = BoxCopySeconds(width, height, canvas.Width());
    const auto start = std::chrono::steady_clock::now();
    // The canvas is not cleared between iterations; each one draws the same text over the same
    // pixels.
    for (auto _ : state) {
        FontManager::DrawStringBuf(0, baseline, SPEECH_FONT, SPEECH_HUE, line.c_str(), canvas.Pixels(), canvas.Width(),
                                   nullptr);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
    }
    ReportRatios(state, start, boxSeconds);
}
BENCHMARK(BM_EightBitLine)->Unit(benchmark::kMicrosecond);

void BM_UnicodeLine(benchmark::State& state)
{
    const SampleFonts fonts;
    if (!fonts.ok) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    const std::string ascii = Repeated(LINE_CHARACTERS);
    std::vector<std::uint16_t> line(ascii.begin(), ascii.end());
    // The calls take only a pointer, so the line needs a closing zero to mark its end.
    line.push_back(0);
    int width = 0;
    UnicodeCalcInfo(line.data(), &width, nullptr, nullptr);
    const Canvas canvas(FRAME_WIDTH, UNICODE_LINE_HEIGHT);
    const double boxSeconds = BoxCopySeconds(width, UNICODE_LINE_HEIGHT, canvas.Width());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        UnicodeDrawText(canvas.Pixels(), canvas.Width(), line.data(), 0, 0, 0x7FFF, nullptr);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
    }
    ReportRatios(state, start, boxSeconds);
}
BENCHMARK(BM_UnicodeLine)->Unit(benchmark::kMicrosecond);

void BM_WrapTwoKilobytes(benchmark::State& state)
{
    const SampleFonts fonts;
    if (!fonts.ok) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    const std::string text = Repeated(WRAPPED_BYTES);
    int width = 0, height = 0;
    // Measuring first gives the height of the wrapped text, which sizes the canvas. The measured
    // width is not used further: the box counts as the full column.
    FontManager::CalcInfoWrap(PLAIN_FONT, text.c_str(), COLUMN_WIDTH, &width, &height, nullptr, 0);
    const Canvas canvas(COLUMN_WIDTH, height);
    // Box and pitch are both 300 pixels here, so the rows copied lie end to end without gaps.
    const double boxSeconds = BoxCopySeconds(COLUMN_WIDTH, height, canvas.Width());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontManager::DrawStringBufWrap(0, 0, PLAIN_FONT, 0, text.c_str(), COLUMN_WIDTH,
                                                                canvas.Pixels(), canvas.Width(), nullptr, 0, 0));
        benchmark::ClobberMemory();
    }
    ReportRatios(state, start, boxSeconds);
}
BENCHMARK(BM_WrapTwoKilobytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
