// The software cursor on a window stand-in in memory: painted into the frame around a blit
// through the ring, redrawn by the mouse thread at a new place with the old place restored
// exactly, cut at the window's edges, and left alone without the thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gui/mousethread.h"
#include "guitest.h"
#include "platform/windowpixels.h"

namespace {

using namespace guitest;

// The window's pixels in memory; reads of a rectangle not wholly on the window are refused, as
// the X server refuses them.
class MemoryWindow : public WindowPixels {
public:
    MemoryWindow(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    bool QueryPointer(int* x, int* y) override
    {
        *x = pointerX;
        *y = pointerY;
        return true;
    }
    bool Read(int x, int y, int w, int h, std::uint16_t* out, int stride) override
    {
        if (x < 0 || y < 0 || x + w > width || y + h > height)
            return false;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                out[row * stride + column] = At(x + column, y + row);
        ++reads;
        return true;
    }
    void Put(int x, int y, int w, int h, const std::uint16_t* in, int stride) override
    {
        ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= width && y + h <= height) << "a put off the window";
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                pixels[static_cast<std::size_t>((y + row) * width + x + column)] = in[row * stride + column];
        ++puts;
    }
    void Flush() override {}
    std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

    int width;
    int height;
    std::vector<std::uint16_t> pixels;
    int pointerX = 0;
    int pointerY = 0;
    std::atomic<int> reads{0};
    std::atomic<int> puts{0};
};

// Where the blit finds screen pixel (x, y) in a ring of `size` pixels.
std::size_t RingIndex(int x, int y, std::size_t size)
{
    return (static_cast<std::size_t>(drawOffset) + static_cast<std::size_t>(y * 640 + x)) % size;
}

std::uint16_t Background(int x, int y)
{
    return static_cast<std::uint16_t>(((x * 31 + y * 17) & 0x7FFF) | 1);
}

class SoftwareCursor : public WindowTest {
protected:
    SoftwareCursor() : savedThread(mouseThread), window(WIDTH, HEIGHT)
    {
        MouseManager::LoadCursorArt();
        MouseManager::ShowGraphicalMouse(1);
        mouseThread = true;
        windowPixels = &window;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                window.pixels[static_cast<std::size_t>(y * WIDTH + x)] = Background(x, y);
    }
    ~SoftwareCursor() override
    {
        windowPixels = nullptr;
        mouseThread = savedThread;
    }

    // The current cursor picture and the corner it is drawn at.
    static const std::uint16_t* Picture(int& w, int& h)
    {
        const int k = MouseManager::ndxTile - MouseManager::FIRST_CURSOR_ART;
        w = MouseManager::arrWidths[k];
        h = MouseManager::arrHeights[k];
        return MouseManager::arrCursorArt[k];
    }

    // The window shows the cursor with its corner at (cx, cy) over the background, and the
    // background everywhere else.
    testing::AssertionResult ShowsCursorAt(int cx, int cy) const
    {
        int w = 0, h = 0;
        const std::uint16_t* picture = Picture(w, h);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                const bool on = x >= cx && y >= cy && x < cx + w && y < cy + h;
                const std::uint16_t cursor = on ? picture[(y - cy) * w + (x - cx)] : 0;
                const std::uint16_t expected = cursor != 0 ? cursor : Background(x, y);
                if (window.At(x, y) != expected)
                    return testing::AssertionFailure() << "pixel " << x << ", " << y;
            }
        return testing::AssertionSuccess();
    }

    // The pointer moves and the thread notices it.
    void MoveThePointer(int x, int y)
    {
        window.pointerX = x;
        window.pointerY = y;
        MouseManager::OnMove(x, y);
        MouseManager::RedrawMouseFrame(1);
    }

    static void Corner(int& x, int& y)
    {
        x = MouseManager::mouseX;
        y = MouseManager::mouseY;
    }

    bool savedThread;
    MemoryWindow window;
};

TEST_F(SoftwareCursor, TheThreadDrawsTheCursorAtItsNewPlaceAndRestoresTheOldOne)
{
    MoveThePointer(200, 150);
    int x = 0, y = 0;
    Corner(x, y);
    EXPECT_TRUE(ShowsCursorAt(x, y));
    EXPECT_FALSE(MouseManager::IsCursorDirty());
    MoveThePointer(420, 330);
    Corner(x, y);
    EXPECT_TRUE(ShowsCursorAt(x, y));
    // Over a new cursor shape too: the target cursor has a hot spot of its own.
    windowHooks.inGame = [] { return true; };
    MouseManager::SetMouseMode(MOUSE_TARGET);
    MoveThePointer(421, 330);
    Corner(x, y);
    EXPECT_EQ(MouseManager::curMouse, MOUSE_TARGET + MouseManager::PEACE_OFFSET);
    EXPECT_TRUE(ShowsCursorAt(x, y));
}

TEST_F(SoftwareCursor, ACursorPartlyOffTheWindowIsDrawnOnlyWhereItShows)
{
    MoveThePointer(2, 3);  // the corner lies left of and above the window
    int x = 0, y = 0;
    Corner(x, y);
    ASSERT_LT(x, 0);
    EXPECT_TRUE(ShowsCursorAt(x, y));
    MoveThePointer(639, 479);
    Corner(x, y);
    EXPECT_TRUE(ShowsCursorAt(x, y));
    MoveThePointer(300, 300);
    Corner(x, y);
    EXPECT_TRUE(ShowsCursorAt(x, y));
}

TEST_F(SoftwareCursor, WithoutTheThreadSettingOnlyTheSnapshotIsTaken)
{
    mouseThread = false;
    MoveThePointer(200, 150);
    EXPECT_EQ(window.puts, 0);
    EXPECT_EQ(window.reads, 0);
    EXPECT_EQ(MouseManager::snapShotX, MouseManager::mouseX);
}

TEST_F(SoftwareCursor, AStillPointerAndACleanCursorCostOneQueryAndNoDrawing)
{
    MoveThePointer(200, 150);
    const int puts = window.puts;
    std::thread thread(MouseThreadFunc, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(window.puts, puts);
    // A move is drawn by the thread within a few polls.
    {
        const std::lock_guard<std::mutex> redraw(glb_MouseRedrawSection);
        window.pointerX = 350;
        window.pointerY = 260;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int x = 0, y = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        MouseManager::GetMousePos(&x, &y);
        if (x == 350 && y == 260 && window.puts > puts)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    programShutdown = 1;
    thread.join();
    programShutdown = 0;
    int cx = 0, cy = 0;
    Corner(cx, cy);
    EXPECT_EQ(x, 350);
    EXPECT_TRUE(ShowsCursorAt(cx, cy));
}

TEST_F(SoftwareCursor, TheBlitCarriesTheCursorThroughTheRingAndTheFrameGetsItsPixelsBack)
{
    drawOffset = 1000;  // the ring wraps inside the screen
    const std::size_t size = frame.size();
    for (std::size_t i = 0; i < size; ++i)
        frame[i] = static_cast<std::uint16_t>((i * 2654435761u >> 17) | 1);
    const std::vector<std::uint16_t> before = frame;
    window.pointerX = 100;
    window.pointerY = 470;  // across the wrap
    DoMainBlit();
    EXPECT_EQ(capture.blits, 1);
    int cx = 0, cy = 0, w = 0, h = 0;
    Corner(cx, cy);
    const std::uint16_t* picture = Picture(w, h);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::size_t ring = RingIndex(x, y, size);
            const bool on = x >= cx && y >= cy && x < cx + w && y < cy + h;
            const std::uint16_t cursor = on ? picture[(y - cy) * w + (x - cx)] : 0;
            ASSERT_EQ(capture.shown[static_cast<std::size_t>(y * WIDTH + x)], cursor != 0 ? cursor : before[ring])
                << x << ", " << y;
        }
    EXPECT_TRUE(frame == before);
    // The save-under now holds what the blit put under the cursor: the thread restores it exactly.
    window.pixels = capture.shown;
    MoveThePointer(300, 200);
    for (int y = cy; y < cy + h && y < HEIGHT; ++y)
        for (int x = cx; x < cx + w; ++x) {
            const std::size_t ring = RingIndex(x, y, size);
            ASSERT_EQ(window.At(x, y), before[ring]) << x << ", " << y;
        }
}

}  // namespace
