// The options window on the sample data set's section "options": the whole redraw of its busiest
// tab (the help tab: on/off boxes, number sliders, colour swatches and font choices), which every
// move of a slider's drag causes. Reported with the ratio to a plain copy of a 640 x 480 frame
// measured in the same run (frame_copies); the goal is under 1 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "foundation/languagemanager.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "sampleset.h"

namespace {

constexpr int BUSIEST_TAB = 2;

// The sample set opened, the hues, fonts, texts and windows started.
class Windows {
public:
    Windows()
    {
        if (!sample.ok)
            return;
        if (PointerManager == nullptr)
            CreatePointerManager();
        HueManager::startup();
        FontManager::startup();
        LanguageManager::startup();
        MouseManager::startup();
        CGumpManager::startup();
        CGumpManager::fNoBitmap = 0;
        screenWidth = bench::FRAME_WIDTH;
        screenHeight = bench::FRAME_HEIGHT;
        frame.assign(bench::FRAME_PIXELS, 0);
        GraphicManager::pMainBitmap = frame.data();
    }
    ~Windows()
    {
        if (!sample.ok)
            return;
        CGumpManager::shutdown();
        MouseManager::shutdown();
        LanguageManager::shutdown();
        FontManager::shutdown();
        GraphicManager::pMainBitmap = nullptr;
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    bool ok() const { return sample.ok; }

private:
    bench::SampleDataSet sample;
    std::vector<std::uint16_t> frame;
};

void BM_OptionsWindowBusiestTabRedraw(benchmark::State& state)
{
    Windows windows;
    if (!windows.ok()) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    OptionsGump* window = OpenOptionsGump();
    window->PutInGump(nullptr);
    window->SetGroupNum(BUSIEST_TAB);
    const std::size_t rows = window->RowsOf(BUSIEST_TAB).size();
    if (rows == 0) {
        state.SkipWithError("the sample section has no rows on the busiest tab");
        delete window;
        return;
    }
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        window->Redraw();
        benchmark::DoNotOptimize(window->frames[0].pBMP);
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["window_pixels"] = window->width * window->height;
    delete window;
}
BENCHMARK(BM_OptionsWindowBusiestTabRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
