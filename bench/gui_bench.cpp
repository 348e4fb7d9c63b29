// The windows over the world: one tick's drawing of eight typical windows (a large framed window
// with buttons, a list with a highlighted row and a scroll thumb, a container, a paperdoll, a
// status bar, a message box and two small windows) over the 640 x 480 world frame of the sample
// set, with the ring wrapping inside the screen, so that every tick saves the world under the
// windows, draws them in four pieces and puts the world back; and the mouse thread's redraw of a
// moved cursor (putting back the old place, reading the new one, drawing the cursor there) on a
// window in memory, and on an X display when one is set (for example under xvfb-run). Each is
// reported with its ratio to a plain copy of a 640 x 480 frame measured in the same run
// (frame_copies). In an optimised build the windows must take under 0.5 ms a tick and the cursor
// under 50 us. Beside them the same tick with a tool tip, which is built anew in every pass while
// the pointer rests.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "benchsupport.h"
#include "client/clientinputtargets.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/framedrawing.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "gui/tooltipgump.h"
#include "gui/yesnogump.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "platform/windowpixels.h"
#include "platform/xframebuf.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/gumpart.h"
#include "sampleworldscene.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr const char* TAG = "bench window";

// A window of a size showing a picture: gump art `art`, or a nine-piece frame of base `frame`.
class PictureGump : public CGump {
public:
    PictureGump(int x, int y, int w, int h, int art, int frame) : CGump(x, y, nullptr, nullptr, 1, w, h)
    {
        AllocateFrameBitmaps(TAG);
        if (frame != 0)
            DrawResized(frame, frames[0].pBMP, 1);
        else
            CopyGumpToBuf(tp_pixcpy, art, 0, 0, BitmapPixels(frames[0].pBMP), w, h);
    }
};

CGump* Open(CGump* window, CGump* parent = nullptr)
{
    window->PutInGump(parent);
    return window;
}

void AddButtons(CGump* owner, int count, int y)
{
    for (int i = 0; i < count; ++i)
        Open(EK_NEW CButtonGump(20 + i * 50, y, owner, CButtonGump::PUSH, 0, &CGump::GenericButtonFunc, 2074, 2075, 0),
             owner);
}

// The sample world around the lamp drawn into a 640 x 480 ring, and eight windows over it.
class WorldWithWindows : public bench::SampleWorldScene {
public:
    WorldWithWindows() : SampleWorldScene(world::LAMP_X + 2, world::LAMP_Y + 3, Windows::FRAMEWORK)
    {
        if (!ok)
            return;
        DrawManager::CalcPopAltitude();
        RepaintWholeFrame();
        UpdateDirtyRects();
        OpenWindows();
        // The wrap in the middle of the screen: every tick draws in four pieces.
        drawOffset = WIDTH * (HEIGHT / 2) + WIDTH / 2;
    }

    ~WorldWithWindows()
    {
        if (ok)
            drawOffset = 0;
    }

private:
    static void OpenWindows()
    {
        CGump* framed = Open(EK_NEW PictureGump(20, 20, 320, 240, 0, world::gump::FRAME_MENU));
        AddButtons(framed, 5, 200);
        CGump* list = Open(EK_NEW PictureGump(360, 20, 240, 200, 0, world::gump::FRAME_COURSE));
        BrightenArea(12, 60, 200, world::gump::HIGHLIGHT_LEFT, list->frames[0].pBMP);
        Open(EK_NEW CThumbGump(220, 20, 1, 180, list, 1227), list);
        Open(EK_NEW PictureGump(60, 200, 230, 200, 2330, 0));
        Open(EK_NEW PictureGump(380, 180, 260, 300, 2000, 0));
        Open(EK_NEW PictureGump(10, 400, 110, 40, 2051, 0));
        Open(EK_NEW CYesNoGump("Bench?", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr));
        Open(EK_NEW PictureGump(300, 420, 60, 30, 2002, 0));
        Open(EK_NEW PictureGump(500, 5, 120, 16, 2372, 0));
    }

};

void BM_DrawAllGumpsEightWindows(benchmark::State& state)
{
    WorldWithWindows scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    int windows = 0;
    for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
        ++windows;
    RECT screen{0, 0, WIDTH, HEIGHT};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        UpdateDirtyRects();
        CGumpManager::DrawAllGumps(&screen, 1);
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["windows"] = windows;
}
BENCHMARK(BM_DrawAllGumpsEightWindows)->Unit(benchmark::kMicrosecond);

// While the pointer rests on a window after the delay, every drawing pass builds its tool tip
// anew, draws it with the windows and deletes it.
void BM_DrawAllGumpsWithAToolTip(benchmark::State& state)
{
    WorldWithWindows scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const std::uint16_t text[] = {'O', 'p', 'e', 'n', 's', ' ', 't', 'h', 'e', ' ', 'b', 'a', 'c', 'k', 'p',
                                  'a', 'c', 'k', ' ', 'o', 'f', ' ', 'y', 'o', 'u', 'r', ' ', 'c', 'h', 'a',
                                  'r', 'a', 'c', 't', 'e', 'r', 0};
    RECT screen{0, 0, WIDTH, HEIGHT};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        UpdateDirtyRects();
        auto* tip = EK_NEW ToolTipGump(300, 200, text);
        CGumpManager::DrawAllGumps(&screen, 1);
        delete tip;
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
}
BENCHMARK(BM_DrawAllGumpsWithAToolTip)->Unit(benchmark::kMicrosecond);

// A window in memory: the stand-in of the display for the cursor's own cost.
class MemoryWindow : public WindowPixels {
public:
    bool QueryPointer(int* x, int* y) override
    {
        *x = pointerX;
        *y = pointerY;
        return true;
    }
    bool Read(int x, int y, int w, int h, std::uint16_t* out, int stride) override
    {
        for (int row = 0; row < h; ++row)
            std::memcpy(out + row * stride, pixels.data() + (y + row) * WIDTH + x, static_cast<std::size_t>(w) * 2);
        return true;
    }
    void Put(int x, int y, int w, int h, const std::uint16_t* in, int stride) override
    {
        for (int row = 0; row < h; ++row)
            std::memcpy(pixels.data() + (y + row) * WIDTH + x, in + row * stride, static_cast<std::size_t>(w) * 2);
    }
    void Flush() override {}
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(WIDTH * HEIGHT, 0x1234);
    int pointerX = 0;
    int pointerY = 0;
};

// Moves the pointer between two places and redraws the cursor each time, as the thread does.
void RedrawMovedCursor(benchmark::State& state, WindowPixels& window)
{
    const bool savedThread = mouseThread;
    mouseThread = true;
    MouseManager::LoadCursorArt();
    MouseManager::ShowGraphicalMouse(1);
    WindowPixels* const savedWindow = windowPixels;
    windowPixels = &window;
    int step = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const int x = 200 + (step & 1) * 40, y = 150 + (step & 1) * 30;
        ++step;
        MouseManager::OnMove(x, y);
        MouseManager::RedrawMouseFrame(1);
    }
    copies.Report();
    windowPixels = savedWindow;
    mouseThread = savedThread;
}

void BM_MouseThreadRedrawOfAMovedCursor(benchmark::State& state)
{
    WorldWithWindows scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    MemoryWindow window;
    RedrawMovedCursor(state, window);
}
BENCHMARK(BM_MouseThreadRedrawOfAMovedCursor)->Unit(benchmark::kMicrosecond);

void BM_MouseThreadRedrawOnTheDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    WorldWithWindows scene;
    X_FrameBuf display(ProgramInputTargets());
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    if (OpenAtEitherDepth(display, WIDTH, HEIGHT) == 0 || windowPixels == nullptr) {
        state.SkipWithError("the display opens no window");
        return;
    }
    RedrawMovedCursor(state, *windowPixels);
}
BENCHMARK(BM_MouseThreadRedrawOnTheDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
