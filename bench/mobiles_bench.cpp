// Mobiles on screen in a 640 x 480 view of the sample world at the crossroads: 30 dressed people,
// riders among them, walking in place so that every frame shows new animation frames, the whole
// view repainted with the lighting on; the same with a crowd of 300 filling the view; and one
// picking query over the scene of 30. Each is reported with its ratio to a plain copy of a
// 640 x 480 frame measured in the same run (frame_copies). In an optimised build the repaint of
// 30 must stay under 3 ms and one query under 20 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "sampleworldscene.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int MOBILES = 30;
constexpr int MOBILES_PER_ROW = 6;
constexpr int CROWD = 300;

// What the people wear: graphic and layer.
struct WORN {
    std::uint16_t graphic;
    int layer;
};
constexpr WORN CLOTHES[] = {{world::item::SHIRT, 5}, {world::item::HAT, 6}, {world::item::SWORD, 1},
                            {world::item::SHIELD, 2}};

struct CELL_OFFSET {
    int dx;
    int dy;
};

// Rows of six on the diagonals around the player, one cell and a half apart on screen.
std::vector<CELL_OFFSET> RowsOfSix()
{
    std::vector<CELL_OFFSET> cells;
    for (int i = 0; i < MOBILES; ++i) {
        const int row = i / MOBILES_PER_ROW - 2, column = i % MOBILES_PER_ROW - 3;
        cells.push_back({column * 2 + row, -column * 2 + row});
    }
    return cells;
}

// One person on each of the `count` cells nearest the player on screen, the player's own left free.
std::vector<CELL_OFFSET> Crowd(int count)
{
    std::vector<CELL_OFFSET> cells;
    for (int dy = -15; dy <= 15; ++dy)
        for (int dx = -15; dx <= 15; ++dx)
            if ((dx != 0 || dy != 0) && std::abs(dx - dy) <= 15 && std::abs(dx + dy) <= 10)
                cells.push_back({dx, dy});
    std::stable_sort(cells.begin(), cells.end(), [](const CELL_OFFSET& a, const CELL_OFFSET& b) {
        return std::abs(a.dx - a.dy) + std::abs(a.dx + a.dy) < std::abs(b.dx - b.dy) + std::abs(b.dx + b.dy);
    });
    cells.resize(static_cast<std::size_t>(count));
    return cells;
}

// The sample world with the player at the crossroads, dressed people around it (every fifth a
// rider), and a 640 x 480 frame drawn into as the ring.
class MobilesScene : public bench::SampleWorldScene {
public:
    explicit MobilesScene(const std::vector<CELL_OFFSET>& cells) : SampleWorldScene(world::START_X, world::START_Y)
    {
        if (!ok)
            return;
        AddPeople(world::START_X, world::START_Y, cells);
        darkness = 6;
        DrawManager::CalcPopAltitude();
    }

    // Every person shows its next walking frame.
    void Animate()
    {
        for (CMobile* person : people) {
            ++person->walkFrame;
            person->AddToDrawList();
        }
    }

    static void RepaintAll()
    {
        RepaintWholeFrame();
        UpdateDirtyRects();
    }

    std::vector<CMobile*> people;

private:
    void AddPeople(int x, int y, const std::vector<CELL_OFFSET>& cells)
    {
        std::uint32_t serial = 0x1000;
        for (std::size_t n = 0; n < cells.size(); ++n) {
            const int i = static_cast<int>(n);
            auto* person = EK_NEW CMobile(serial++, i % 2 == 0 ? world::body::HUMAN : world::body::HUMAN_FEMALE, 0);
            person->direction = static_cast<std::uint8_t>(i % 8);
            person->walkFrame = i;
            person->ToWorld(Coords(x + cells[n].dx, y + cells[n].dy, 0));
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

};

void RepaintAnimated(benchmark::State& state, const std::vector<CELL_OFFSET>& cells)
{
    MobilesScene scene(cells);
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        scene.Animate();
        MobilesScene::RepaintAll();
        benchmark::DoNotOptimize(scene.frame.data());
    }
    copies.Report();
}

void BM_RepaintWithThirtyMobiles(benchmark::State& state)
{
    RepaintAnimated(state, RowsOfSix());
}
BENCHMARK(BM_RepaintWithThirtyMobiles)->Unit(benchmark::kMillisecond);

void BM_RepaintWithThreeHundredMobiles(benchmark::State& state)
{
    RepaintAnimated(state, Crowd(CROWD));
}
BENCHMARK(BM_RepaintWithThreeHundredMobiles)->Unit(benchmark::kMillisecond);

// Points over the whole view, on people, on what they wear and on the land between them.
void BM_PickOnePoint(benchmark::State& state)
{
    MobilesScene scene(RowsOfSix());
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    MobilesScene::RepaintAll();
    std::vector<std::pair<int, int>> points;
    for (int y = 7; y < HEIGHT; y += 23)
        for (int x = 5; x < WIDTH; x += 31)
            points.emplace_back(x, y);
    std::size_t next = 0;
    int mobilesHit = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const auto [x, y] = points[next];
        next = (next + 1) % points.size();
        CDrawItem* item = DrawManager::GetDrawItemAtScreenLoc(x, y, 0);
        mobilesHit += item != nullptr && item->IsMobile() ? 1 : 0;
        benchmark::DoNotOptimize(item);
    }
    copies.Report();
    state.counters["mobiles_hit"] = mobilesHit;
}
BENCHMARK(BM_PickOnePoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
