// Mobiles on screen in a 640 x 480 view of the sample world at the crossroads: 30 dressed people,
// riders among them, walking in place so that every frame shows new animation frames, the whole
// view repainted with the lighting on; and one picking query over that scene. Each is reported
// with its ratio to a plain copy of a 640 x 480 frame measured in the same run. In an optimised
// build the repaint must stay under 3 ms and one query under 20 us.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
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
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/verdata.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int MOBILES = 30;
constexpr int MOBILES_PER_ROW = 6;

// What the people wear: graphic and layer.
struct WORN {
    std::uint16_t graphic;
    int layer;
};
constexpr WORN CLOTHES[] = {{world::item::SHIRT, 5}, {world::item::HAT, 6}, {world::item::SWORD, 1},
                            {world::item::SHIELD, 2}};

// The sample world with the player at the crossroads, 30 dressed people around it (every fifth a
// rider), and a 640 x 480 frame drawn into as the ring.
class MobilesScene {
public:
    MobilesScene() : dataSet(MakeDirectory()), previous(std::filesystem::current_path())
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
        const int x = world::START_X, y = world::START_Y;
        pPlayerObject->ToWorld(Coords(x, y, 0));
        MapManager::point_at(x, y, 0, 0);
        theScreenX = (x - y + MapManager::mapWidth) * 22 - WIDTH / 2;
        theScreenY = (x + y) * 22 + 22 - HEIGHT / 2;
        AddPeople(x, y);
        darkness = 6;
        DrawManager::CalcPopAltitude();
    }

    ~MobilesScene()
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

    // Every person shows its next walking frame.
    void Animate()
    {
        for (CMobile* person : people) {
            ++person->walkFrame;
            person->AddToDrawList();
        }
    }

    void RepaintAll()
    {
        fScreenInvalid = 0;
        InvalidateScreen();
        UpdateDirtyRects();
    }

    bool ok = false;
    std::vector<std::uint16_t> frame;
    std::vector<CMobile*> people;

private:
    void AddPeople(int x, int y)
    {
        std::uint32_t serial = 0x1000;
        for (int i = 0; i < MOBILES; ++i) {
            // Rows of six on the diagonals around the player, one cell and a half apart on screen.
            const int row = i / MOBILES_PER_ROW - 2, column = i % MOBILES_PER_ROW - 3;
            auto* person = EK_NEW CMobile(serial++, i % 2 == 0 ? world::body::HUMAN : world::body::HUMAN_FEMALE, 0);
            person->direction = static_cast<std::uint8_t>(i % 8);
            person->walkFrame = i;
            person->ToWorld(Coords(x + column * 2 + row, y - column * 2 + row, 0));
            for (const WORN& worn : CLOTHES)
                Wear(person, serial++, worn.graphic, worn.layer);
            if (i % 5 == 0)
                Wear(person, serial++, world::item::HORSE, 25);
            person->AddToDrawList();
            people.push_back(person);
        }
    }

    static void Wear(CMobile* person, std::uint32_t serial, std::uint16_t graphic, int layer)
    {
        CDynamicObj* worn = NewDynamicObj(0x40000000 | serial, graphic, 0);
        worn->hue = static_cast<std::uint16_t>(20 + serial % 40);
        if (!worn->ToEquipped(person, layer))
            worn->Release();
    }

    static std::string MakeDirectory()
    {
        std::string directory = (std::filesystem::temp_directory_path() / "ekbench-mobiles.XXXXXX").string();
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

void ReportRatio(benchmark::State& state, std::chrono::steady_clock::time_point start, double copySeconds)
{
    const double perRun = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    state.counters["frame_copy_us"] = copySeconds * 1e6;
    state.counters["frame_copies"] = perRun / copySeconds;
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

void BM_RepaintWithThirtyMobiles(benchmark::State& state)
{
    MobilesScene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const double copySeconds = FrameCopySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Animate();
        scene.RepaintAll();
        benchmark::DoNotOptimize(scene.frame.data());
    }
    ReportRatio(state, start, copySeconds);
}
BENCHMARK(BM_RepaintWithThirtyMobiles)->Unit(benchmark::kMillisecond);

// Points over the whole view, on people, on what they wear and on the land between them.
void BM_PickOnePoint(benchmark::State& state)
{
    MobilesScene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    scene.RepaintAll();
    std::vector<std::pair<int, int>> points;
    for (int y = 7; y < HEIGHT; y += 23)
        for (int x = 5; x < WIDTH; x += 31)
            points.emplace_back(x, y);
    const double copySeconds = FrameCopySeconds();
    std::size_t next = 0;
    int mobilesHit = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto [x, y] = points[next];
        next = (next + 1) % points.size();
        CDrawItem* item = DrawManager::GetDrawItemAtScreenLoc(x, y, 0);
        mobilesHit += item != nullptr && item->IsMobile() ? 1 : 0;
        benchmark::DoNotOptimize(item);
    }
    ReportRatio(state, start, copySeconds);
    state.counters["mobiles_hit"] = mobilesHit;
}
BENCHMARK(BM_PickOnePoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
