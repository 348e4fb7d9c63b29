// The world frame over the sample world in a 640 x 480 view: a whole repaint with land on every
// cell, three statics on every cell and the lighting on (darkness with the lamp's light in view),
// and the repaint of the dirty rectangles of one item moving a cell each frame. Each is reported
// with its ratio to a plain copy of a 640 x 480 frame measured in the same run. In an optimised
// build the whole repaint must stay under 2 ms and the moving item under 0.1 ms.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "datagen/dataset.h"
#include "datagen/sampleworld.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "world/dhdcache.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/verdata.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr std::uint16_t STATICS_PER_CELL[] = {world::item::WALL_POST, world::item::CHAIR, world::item::CHEST};

// The sample world with the player at the house's lamp, three more statics on every cell around,
// and a 640 x 480 frame drawn into as the ring.
class SampleWorldFrame {
public:
    SampleWorldFrame() : dataSet(MakeDirectory()), previous(std::filesystem::current_path())
    {
        std::string error;
        ok = !dataSet.empty() && datagen::WriteDataSet(dataSet, {}, error);
        if (!ok)
            return;
        std::filesystem::current_path(dataSet);
        FileManager::shutdown();
        FileManager::startup();
        CApp::hdConfig = 1;
        CDHDCache::startup();
        CDHDCache::Init();
        LoadVersionFile();
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        HueManager::startup();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        frame.assign(WIDTH * HEIGHT, 0);
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        GraphicManager::pMainBitmap = frame.data();
        pPlayerObject = EK_NEW CPlayer(0x100, world::body::HUMAN, 0);
        const int x = world::LAMP_X + 2, y = world::LAMP_Y + 3;
        pPlayerObject->ToWorld(Coords(x, y, 0));
        MapManager::point_at(x, y, 0, 0);
        theScreenX = (x - y + MapManager::mapWidth) * 22 - WIDTH / 2;
        theScreenY = (x + y) * 22 + 22 - HEIGHT / 2;
        FillWithStatics(x, y);
        darkness = 10;
        DrawManager::CalcPopAltitude();
    }

    ~SampleWorldFrame()
    {
        if (!ok)
            return;
        delete pPlayerObject;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
        CDHDCache::shutdown();
        FileManager::shutdown();
        GraphicManager::pMainBitmap = nullptr;
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(dataSet, ignored);
    }

    bool ok = false;
    std::vector<std::uint16_t> frame;

private:
    static void FillWithStatics(int x, int y)
    {
        for (int cy = y - MapManager::LAND_RANGE; cy <= y + MapManager::LAND_RANGE; ++cy)
            for (int cx = x - MapManager::LAND_RANGE; cx <= x + MapManager::LAND_RANGE; ++cx)
                for (const std::uint16_t graphic : STATICS_PER_CELL) {
                    CObj* object = NewStaticObj(graphic);
                    object->ToWorld(Coords(cx, cy, 0));
                }
    }

    static std::string MakeDirectory()
    {
        std::string directory = (std::filesystem::temp_directory_path() / "ekbench-frame.XXXXXX").string();
        return ::mkdtemp(directory.data()) != nullptr ? directory : std::string();
    }

    std::string dataSet;
    std::filesystem::path previous;
};

// Seconds per copy of a whole 640 x 480 frame, the yardstick of both figures.
double FrameCopySeconds()
{
    std::vector<std::uint16_t> from(WIDTH * HEIGHT, 0x1234), to(WIDTH * HEIGHT);
    constexpr int ROUNDS = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / ROUNDS;
}

// The time per frame next to the yardstick: the copy's time and how many copies a frame costs.
void ReportRatio(benchmark::State& state, std::chrono::steady_clock::time_point start, double copySeconds)
{
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(state.iterations());
    state.counters["frame_copy_us"] = copySeconds * 1e6;
    state.counters["frame_copies"] = perFrame / copySeconds;
}

void BM_FrameCopy(benchmark::State& state)
{
    std::vector<std::uint16_t> from(WIDTH * HEIGHT, 0x1234), to(WIDTH * HEIGHT);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

void BM_WholeRepaint(benchmark::State& state)
{
    SampleWorldFrame world;
    if (!world.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const double copySeconds = FrameCopySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        fScreenInvalid = 0;
        InvalidateScreen();
        UpdateDirtyRects();
        benchmark::DoNotOptimize(world.frame.data());
    }
    ReportRatio(state, start, copySeconds);
}
BENCHMARK(BM_WholeRepaint)->Unit(benchmark::kMillisecond);

void BM_OneMovingItem(benchmark::State& state)
{
    SampleWorldFrame world;
    if (!world.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    fScreenInvalid = 0;
    InvalidateScreen();
    UpdateDirtyRects();
    CDynamicObj* chest = NewDynamicObj(0x40000001, world::item::CHEST, 0);
    chest->ToWorld(Coords(pPlayerObject->locX + 2, pPlayerObject->locY, 0));
    UpdateDirtyRects();
    const double copySeconds = FrameCopySeconds();
    int step = 1;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        chest->RemoveFromDrawList();
        chest->locX = static_cast<std::int16_t>(chest->locX + step);
        step = -step;
        chest->AddToDrawList();
        UpdateDirtyRects();
        benchmark::DoNotOptimize(world.frame.data());
    }
    ReportRatio(state, start, copySeconds);
    chest->Release();
}
BENCHMARK(BM_OneMovingItem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
