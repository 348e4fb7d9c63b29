// The speech line as the player types: each keystroke redraws the whole line (its mode prefix, the
// text of 40 characters in the speech font and hue, the caret) into its display window, which is
// measured, cleared and drawn anew. Typing and rubbing out alternate, so that the line keeps its
// length. Reported with the ratio to a plain copy of a 640 x 480 frame measured in the same run
// (frame_copies); in an optimised build a keystroke must take under 50 us.

#include <benchmark/benchmark.h>

#include "app/app.h"
#include "benchsupport.h"
#include "foundation/memorymanager.h"
#include "gui/inputgump.h"
#include "gui/inputwindow.h"
#include "gui/windowhooks.h"
#include "samplewindows.h"

namespace {

constexpr const char* TYPED = ": waves at the guards by the north gate";

// The window framework over the sample set, a game in progress and a speech line holding an emote
// of 40 characters.
class TypingPlayer {
public:
    TypingPlayer() : framework(0x1234)
    {
        if (!ok())
            return;
        windowHooks.inGame = [] { return true; };
        CApp::pInputWindow = EK_NEW CInputWindow();
        for (const char* c = TYPED; *c != '\0'; ++c)
            CApp::pInputWindow->HandleChar(*c);
    }
    ~TypingPlayer()
    {
        if (!ok())
            return;
        delete CApp::pInputWindow;
        CApp::pInputWindow = nullptr;
        windowHooks = WINDOW_HOOKS{};
    }
    TypingPlayer(const TypingPlayer&) = delete;
    TypingPlayer& operator=(const TypingPlayer&) = delete;

    bool ok() const { return framework.ok(); }

private:
    bench::SampleWindows framework;
};

void BM_SpeechLineRedrawPerKeystroke(benchmark::State& state)
{
    TypingPlayer player;
    if (!player.ok()) {
        state.SkipWithError("the sample data set could not be written");
        return;
    }
    CInputWindow* line = CApp::pInputWindow;
    int keystroke = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        line->HandleChar((keystroke++ & 1) == 0 ? 'x' : 8);
        benchmark::DoNotOptimize(CInputGump::pixelFrameMemory);
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["characters"] = line->length;
    state.counters["line_width"] = line->display->width;
}
BENCHMARK(BM_SpeechLineRedrawPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
