// The windows of talking and using things on the sample data set: the whole redraw of the chest's
// window holding the sample chest's four items (the bread drawn twice as a pile), which a
// contents packet causes, and one journal line added with an open journal window, which measures,
// positions and redraws the window's text. Reported with the ratio to a plain copy of a 640 x 480
// frame measured in the same run (frame_copies).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "ingame/containergump.h"
#include "ingame/textgump.h"
#include "ingame/textmanager.h"
#include "render/gumpart.h"
#include "samplewindows.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"

namespace {

namespace world = datagen::world;

constexpr int CHEST_ART = 9;
constexpr int JOURNAL_LINES = 100;

struct Held {
    std::uint16_t graphic;
    std::uint16_t amount;
    std::int16_t x;
    std::int16_t y;
};
constexpr Held CHEST_HOLDS[] = {
    {world::item::ORB, 1, 40, 50},
    {world::item::BREAD, 3, 70, 60},
    {world::item::ARROW, 20, 90, 80},
    {world::item::GOLD_COIN, 250, 60, 120},
};

// The window framework over the sample set, the objects and texts started, the journal full.
class Windows {
public:
    Windows()
    {
        if (!ok())
            return;
        CObjectManager::startup();
        TextManager::startup();
        for (int i = 0; i < JOURNAL_LINES; ++i)
            TextManager::AddText("Tamsin: the north gate closes at the ninth bell, mind the guards", 946, 1);
    }
    ~Windows()
    {
        if (!ok())
            return;
        // The windows go before the texts and objects they show.
        CGumpManager::DeleteAllGumps();
        TextManager::shutdown();
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    bool ok() const { return framework.ok(); }

private:
    bench::SampleWindows framework;
};

void BM_ChestWindowWholeRedraw(benchmark::State& state)
{
    Windows windows;
    if (!windows.ok()) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    auto* chest = EK_NEW CContainerObj(0x40000102, world::item::CHEST, 0, 1);
    std::uint32_t serial = 0x40000301;
    for (const Held& held : CHEST_HOLDS) {
        CDynamicObj* item = NewDynamicObj(serial++, held.graphic, 0);
        item->amount = held.amount;
        item->ToContainer(chest, Coords(held.x, held.y, 0));
    }
    int w = 0, h = 0;
    GetGumpDimensions(CHEST_ART, &w, &h);
    auto* window = EK_NEW CContainerGump(100, 100, nullptr, chest, 1, w, h, CHEST_ART);
    window->PutInGump(nullptr);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        window->RedrawWhole();
        benchmark::DoNotOptimize(window->frames[0].pBMP);
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["window_pixels"] = w * h;
    delete window;
    chest->Release();
}
BENCHMARK(BM_ChestWindowWholeRedraw)->Unit(benchmark::kMicrosecond);

void BM_JournalLineWithAnOpenJournalWindow(benchmark::State& state)
{
    Windows windows;
    if (!windows.ok()) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    auto* journal = EK_NEW CTextGump(0, 0);
    journal->PutInGump(nullptr);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        TextManager::AddText("Wanderer: hello there, is the smith still open at this hour?", 946, 1);
        benchmark::DoNotOptimize(journal->topLine);
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["journal_lines"] = TextManager::numLines;
}
BENCHMARK(BM_JournalLineWithAnOpenJournalWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
