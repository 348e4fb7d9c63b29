// The chat-style windows: a chat line arriving in a full message box (the oldest line gives way,
// the new one is measured word-wrapped in the chat font and the box repaints its bitmap), and one
// drawing pass of the help window over the 640 x 480 world frame of the sample set. A tick that
// brings nothing new costs the box nothing: it repaints only on a change. Each is reported with
// its ratio to a plain copy of a 640 x 480 frame measured in the same run (frame_copies).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/chatcontrol.h"
#include "gui/chattextbox.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "sampleworldscene.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int MESSAGE_LINES = 200;

// A chat-style window holding a message box of the chat window's usual size.
class ChatWindow : public ChatControl {
public:
    ChatWindow() : ChatControl(100, 100, 320, 200)
    {
        box = EK_NEW ChatTextBox(this, 1, 1, MESSAGE_LINES, 0, 0);
        box->SetDimensions(10, 10, 300, 180);
    }
    ChatTextBox* box;
};

std::vector<std::uint16_t> Units(const std::string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

// The sample world around the player drawn into a 640 x 480 ring, with the window manager over it.
class Scene : public bench::SampleWorldScene {
public:
    Scene() : SampleWorldScene(world::START_X, world::START_Y, Windows::FRAMEWORK)
    {
        if (!ok)
            return;
        DrawManager::CalcPopAltitude();
        RepaintWholeFrame();
        UpdateDirtyRects();
    }
};

void BM_ChatLineIntoAFullMessageBox(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    auto* window = EK_NEW ChatWindow;
    window->PutInGump(nullptr);
    const std::vector<std::uint16_t> line =
        Units("Ann: the caravan leaves the crossroads at dawn, bring water and a spare horse if you have one");
    for (int i = 0; i < MESSAGE_LINES; ++i)
        window->box->AddLine(line.data(), 0x7FFF, 0x03E0, 0, 3, nullptr);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        window->box->AddLine(line.data(), 0x7FFF, 0x03E0, 0, 3, nullptr);
        benchmark::DoNotOptimize(window->box->CurrentFrame());
    }
    copies.Report();
    state.counters["lines"] = window->box->lineCount;
}
BENCHMARK(BM_ChatLineIntoAFullMessageBox)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTheHelpWindow(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const std::vector<std::uint16_t> text =
        Units("A wooden chest. It can hold many things, and it can be locked with a key of its own.");
    (void)EK_NEW HelpGump(200, 150, HelpGump::ANSWER_WIDTH, HelpGump::ANSWER_HEIGHT, text.data());
    RECT screen{0, 0, WIDTH, HEIGHT};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        UpdateDirtyRects();
        CGumpManager::DrawAllGumps(&screen, 1);
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
}
BENCHMARK(BM_FrameWithTheHelpWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
