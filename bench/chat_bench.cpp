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
#include "foundation/pointermanager.h"
#include "gui/chatcontrol.h"
#include "gui/chattextbox.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "sampleset.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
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
class Scene {
public:
    Scene()
    {
        ok = sample.ok;
        if (!ok)
            return;
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        HueManager::startup();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        MouseManager::startup();
        CGumpManager::startup();
        CGumpManager::fNoBitmap = 0;
        frame.assign(WIDTH * HEIGHT, 0);
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        GraphicManager::pMainBitmap = frame.data();
        pPlayerObject = EK_NEW CPlayer(0x100, world::body::HUMAN, 0);
        pPlayerObject->ToWorld(Coords(world::START_X, world::START_Y, 0));
        MapManager::point_at(world::START_X, world::START_Y, 0, 0);
        theScreenX = (world::START_X - world::START_Y + MapManager::mapWidth) * 22 - WIDTH / 2;
        theScreenY = (world::START_X + world::START_Y) * 22 + 22 - HEIGHT / 2;
        DrawManager::CalcPopAltitude();
        RepaintWholeFrame();
        UpdateDirtyRects();
    }
    ~Scene()
    {
        if (!ok)
            return;
        CGumpManager::shutdown();
        MouseManager::shutdown();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
        GraphicManager::pMainBitmap = nullptr;
    }

    bool ok = false;
    std::vector<std::uint16_t> frame;

private:
    bench::SampleDataSet sample;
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
