// The chat, the credits roll and the course window: one frame of the credits roll with twenty
// lines on screen (the roll keeps thirty frames a second, so well inside 33 ms), a thousand chat
// text packets (0xB3) handled into the chat window with the frame drawn after them, and a course
// window's repaint of its world picture from a picture file of 1,000 x 800 pixels into its map area.
// Each is reported with its ratio to a plain copy of a 640 x 480 frame measured in the same run
// (frame_copies).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "frontend/coursegump.h"
#include "frontend/credithandler.h"
#include "gui/gumpmanager.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "options/chatgump.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/fontmanager.h"
#include "sampleworldscene.h"
#include "world/mapobj.h"

namespace {

namespace world = datagen::world;

constexpr int CHAT_LINES = 1000;
constexpr int CREDIT_LINES = 20;
constexpr int PICTURE_WIDTH = 1000;
constexpr int PICTURE_HEIGHT = 800;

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

void BM_CreditsFrameOfTwentyLines(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    CreditHandler roll;
    std::string file;
    for (int i = 0; i < CREDIT_LINES; ++i)
        file += (i % 3 == 0 ? "! font 2\n" : "") + std::string("The credits of line ") + std::to_string(i) + "\n";
    if (!roll.Setup() || !roll.data.Parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size())) {
        state.SkipWithError("no credits to roll");
        return;
    }
    roll.data.Measure();
    // The first line at the top: all twenty on screen.
    roll.scrollPos = 480;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        roll.DrawFrame();
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
}
BENCHMARK(BM_CreditsFrameOfTwentyLines)->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> ChatText(int n)
{
    const std::string text = "Tamsin: the caravan leaves the crossroads at dawn, line " + std::to_string(n);
    std::vector<std::uint8_t> packet = {0xB3, 0, 0, 'E', 'N', 'U', 0, 0, 0};
    for (const char c : text) {
        packet.push_back(0);
        packet.push_back(static_cast<std::uint8_t>(c));
    }
    packet.insert(packet.end(), {0, 0});
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

void BM_ThousandChatLinesAndTheFrameAfter(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    LanguageManager::startup();
    const std::uint16_t name[] = {'W', 'a', 'n', 'd', 'e', 'r', 'e', 'r', 0};
    (void)EK_NEW ChatGump(0, 0, 640, 480, name);
    std::vector<std::vector<std::uint8_t>> packets;
    for (int i = 0; i < CHAT_LINES; ++i)
        packets.push_back(ChatText(i));
    RECT screen{0, 0, bench::FRAME_WIDTH, bench::FRAME_HEIGHT};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (std::vector<std::uint8_t>& bytes : packets) {
            PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
            PacketManager::Dispatch(&packet);
        }
        UpdateDirtyRects();
        CGumpManager::DrawAllGumps(&screen, 1);
        benchmark::DoNotOptimize(scene.frame.data());
    }
    copies.Report();
    state.counters["lines"] = CHAT_LINES;
    delete CGumpManager::pChatGump;
    LanguageManager::shutdown();
}
BENCHMARK(BM_ThousandChatLinesAndTheFrameAfter)->Unit(benchmark::kMillisecond);

// A picture of land in bands, every other run, written over the sample's in the working directory
// (the data set's) for the benchmark.
void WritePicture()
{
    std::ofstream out(CCourseGump::PICTURE_FILE, std::ios::binary | std::ios::trunc);
    const auto u32 = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    u32(PICTURE_WIDTH);
    u32(PICTURE_HEIGHT);
    for (int y = 0; y < PICTURE_HEIGHT; ++y)
        for (int x = 0, run = 0; x < PICTURE_WIDTH; ++run) {
            const int length = std::min(5 + (x + y) % 40, PICTURE_WIDTH - x);
            out.put(static_cast<char>((run % 2 == 0 ? 0x80 : 0) | length));
            x += length;
        }
}

void BM_CourseRedrawOfAThousandByEightHundredPicture(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    WritePicture();
    // The pins' numbers are 8-bit text.
    FontManager::startup();
    auto* map = EK_NEW CMapObj(0x40000900, world::item::MAP_ITEM, 0, 1);
    for (int i = 0; i < 10; ++i)
        map->HandleCommand(CMapObj::PIN_APPEND, 0, 40 + i * 40, 60 + (i % 3) * 80);
    auto* course = EK_NEW CCourseGump(0, 0, CCourseGump::RESIZABLE_ART, map, 0, 0, 5120, 4096, 560, 400);
    course->PutInGump(nullptr);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        course->RedrawFrame();
        benchmark::DoNotOptimize(course->frames[0].pBMP);
        benchmark::ClobberMemory();
    }
    copies.Report();
    map->Release();
    FontManager::shutdown();
    std::filesystem::remove(CCourseGump::PICTURE_FILE);
}
BENCHMARK(BM_CourseRedrawOfAThousandByEightHundredPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
