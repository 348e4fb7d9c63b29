// The options window on the sample data set's section "options": the whole redraw of its busiest
// tab (the help tab: on/off boxes, number sliders, colour swatches and font choices), which every
// move of a slider's drag causes. Reported with the ratio to a plain copy of a 640 x 480 frame
// measured in the same run (frame_copies); the goal is under 1 ms.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "benchsupport.h"
#include "foundation/languagemanager.h"
#include "gui/gumpmanager.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"
#include "samplewindows.h"

namespace {

constexpr int BUSIEST_TAB = 2;

// The window framework over the sample set and the texts started.
class Windows {
public:
    Windows()
    {
        if (ok())
            LanguageManager::startup();
    }
    ~Windows()
    {
        if (!ok())
            return;
        CGumpManager::DeleteAllGumps();
        LanguageManager::shutdown();
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    bool ok() const { return framework.ok(); }

private:
    bench::SampleWindows framework;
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
