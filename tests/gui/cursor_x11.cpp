// The window framework on an X server of its own at depth 16: the software cursor drawn by the
// mouse thread follows the pointer that xdotool moves (read back from the window with XGetImage:
// the cursor at its new place, the frame at the old one), and a press on a button through the
// real X event path reaches the button's action.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "client/clientinputtargets.h"
#include "foundation/pointermanager.h"
#include "gui/buttongump.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/mousethread.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "platform/xframebuf.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "xvfbserver.h"

// Xlib last: its macros must not meet the headers above.
#include "xtestdisplay.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// Polls every 20 ms in the calling thread, so the condition may do work itself, such as pumping
// events. It is tested before the deadline is looked at, so it runs at least once even with a wait
// of 0.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The frame's expected colour at a pixel, computed both when the frame is filled and when the
// window is checked. The OR keeps the result from being zero: (0, 0) gives 0x0821, and (1, 0)
// gives 485 = 0x01E5, which becomes 0x09E5.
std::uint16_t FramePattern(int x, int y)
{
    return static_cast<std::uint16_t>(((x * 5 + y * 11) * 97) & 0xFFFF) | 0x0821;
}

// A window with a push button whose action hands its value to the window.
class ButtonWindow : public CGump {
public:
    ButtonWindow() : CGump(100, 100, nullptr, nullptr, 1, 200, 120)
    {
        AllocateFrameBitmaps("x11 test window");
        std::uint16_t* pixels = BitmapPixels(frames[0].pBMP);
        for (int i = 0; i < width * height; ++i)
            pixels[i] = 0x4208;
        button = EK_NEW CButtonGump(40, 30, this, CButtonGump::PUSH, 0, &CGump::GenericButtonFunc, 2074, 2075, 0);
        button->PutInGump(this);
        // The test expects this 9 to come back through HandleButtonPress, so the two must change
        // together.
        button->copyValue = 1;
        button->value = 9;
    }
    void HandleButtonPress(int value) override { presses.push_back(value); }

    CButtonGump* button;
    std::vector<int> presses;
};

// Brings up an X server, the managers and a 16-bit frame buffer for each test. The constructor
// cannot fail a test and returns early instead, so each test first asserts xvfb.running() and
// opened. The cursor thread is not started here; a test that wants it calls StartThread().
class OnXServer : public testing::Test {
protected:
    OnXServer()
        : xvfb(ektest::XvfbOptions{}), files(datatest::SharedSample().path(), {}), saved565(use565),
          savedThread(mouseThread)
    {
        if (!xvfb.running())
            return;
        // Created only when absent and not torn down by the destructor, so later tests in the
        // process reuse it.
        if (PointerManager == nullptr)
            CreatePointerManager();
        MouseManager::startup();
        CGumpManager::startup();
        frame = EK_NEW X_FrameBuf(ProgramInputTargets());
        opened = frame->OpenDisplay(WIDTH, HEIGHT, DEPTH_565) != 0;
        if (!opened)
            return;
        frameBuf = frame;
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        CGumpManager::ResizeWindow();
        MouseManager::LoadCursorArt();
        MouseManager::ShowGraphicalMouse(1);
        mouseThread = true;
        // These hooks run the mouse manager's code around each main blit; the destructor clears
        // them before the manager shuts down.
        platformHooks.beforeBlit = MouseManager::HandleMainDrawStart;
        platformHooks.afterBlit = MouseManager::HandleMainDrawEnd;
    }

    ~OnXServer() override
    {
        // The thread has to be joined before the managers and the frame buffer it works with go
        // away.
        StopThread();
        platformHooks = PLATFORM_HOOKS{};
        CGumpManager::shutdown();
        MouseManager::shutdown();
        frameBuf = nullptr;
        // Deleted in the destructor's body, while xvfb, a member, is still alive.
        delete frame;
        GraphicManager::pMainBitmap = nullptr;
        use565 = saved565;
        mouseThread = savedThread;
        fScreenInvalid = 0;
        num_dirty_rects = 0;
    }

    void FillFrame()
    {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                GraphicManager::pMainBitmap[y * WIDTH + x] = FramePattern(x, y);
    }

    void StartThread() { cursorThread = std::thread(MouseThreadFunc, nullptr); }
    void StopThread()
    {
        // Makes a second call harmless: the test stops the thread itself and the destructor calls
        // this again. The destructor's call matters when an ASSERT leaves the test early, since
        // destroying a joinable std::thread terminates the program.
        if (!cursorThread.joinable())
            return;
        programShutdown = 1;
        cursorThread.join();
        // Cleared only after the join, so the thread cannot miss the request and a later one does
        // not start with shutdown already set.
        programShutdown = 0;
    }

    static int MovePointer(std::uint32_t window, int x, int y)
    {
        return ektest::runShell("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                                std::to_string(y));
    }

    // The window shows the cursor with its corner at (cx, cy) over the frame, and the frame
    // wherever the cursor is not.
    bool ShowsCursorOverFrame(const std::vector<std::uint32_t>& shown, int cx, int cy, int x0, int y0, int x1, int y1)
    {
        const int k = MouseManager::ndxTile - MouseManager::FIRST_CURSOR_ART;
        const int w = MouseManager::arrWidths[k], h = MouseManager::arrHeights[k];
        const std::uint16_t* picture = MouseManager::arrCursorArt[k];
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The cursor's rectangle is half open: with cx = 200 and w = 28, columns 200 to
                // 227 are on it. The test also keeps the picture index below in range.
                const bool on = x >= cx && y >= cy && x < cx + w && y < cy + h;
                const std::uint16_t cursor = on ? picture[(y - cy) * w + (x - cx)] : 0;
                // A zero in the cursor picture is transparent, so the frame must show through
                // there.
                const std::uint32_t expected = cursor != 0 ? cursor : FramePattern(x, y);
                // Rows are WIDTH apart whatever rectangle is checked, so the rectangle has to lie
                // inside the window.
                if (shown[static_cast<std::size_t>(y * WIDTH + x)] != expected)
                    return false;
            }
        return true;
    }

    // Declared first so that it is destroyed last, after the data files and the thread object.
    ektest::XvfbServer xvfb;
    datatest::OpenDataFiles files;
    X_FrameBuf* frame = nullptr;
    bool opened = false;
    std::thread cursorThread;

private:
    bool saved565;
    bool savedThread;
};

TEST_F(OnXServer, TheMouseThreadMovesTheCursorAndRestoresWhatWasUnderIt)
{
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    ASSERT_TRUE(opened);
    const XTestDisplay tester;
    ASSERT_TRUE(tester.connected());
    const std::uint32_t window = frame->GetWindowId();
    ASSERT_EQ(MovePointer(window, 200, 150), 0);
    FillFrame();
    DoMainBlit();
    // Kept from before the thread starts, because the last check needs the place the cursor has
    // left.
    int firstX = MouseManager::mouseX, firstY = MouseManager::mouseY;
    std::vector<std::uint32_t> shown = tester.ReadWindow(window, WIDTH, HEIGHT);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(WIDTH * HEIGHT));
    EXPECT_TRUE(ShowsCursorOverFrame(shown, firstX, firstY, 0, 0, WIDTH, HEIGHT));

    StartThread();
    ASSERT_EQ(MovePointer(window, 430, 300), 0);
    int x = 0, y = 0;
    // Position alone is not enough: the pointer can have arrived while the cursor is still waiting
    // to be redrawn.
    ASSERT_TRUE(WaitFor(
        [&] {
            MouseManager::GetMousePos(&x, &y);
            return x == 430 && y == 300 && !MouseManager::IsCursorDirty();
        },
        5000));
    // The thread has drawn once it marked the cursor clean; read the window under the same lock.
    {
        const std::lock_guard<std::mutex> redraw(glb_MouseRedrawSection);
        shown = tester.ReadWindow(window, WIDTH, HEIGHT);
    }
    // Stopped before mouseX and mouseY are read below without the lock.
    StopThread();
    EXPECT_TRUE(ShowsCursorOverFrame(shown, MouseManager::mouseX, MouseManager::mouseY, 0, 0, WIDTH, HEIGHT));
    // A corner at (-1000, -1000) puts the cursor outside the checked area, so all 28 by 28 pixels
    // at the old place must be plain frame. The old and new places must be far enough apart for
    // the new cursor not to reach into it.
    EXPECT_TRUE(ShowsCursorOverFrame(shown, -1000, -1000, firstX, firstY, firstX + 28, firstY + 28));
}

TEST_F(OnXServer, APressOnAButtonThroughTheXEventsReachesItsAction)
{
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    ASSERT_TRUE(opened);
    auto* owner = EK_NEW ButtonWindow();
    owner->PutInGump(nullptr);
    const std::uint32_t window = frame->GetWindowId();
    RECT screen{0, 0, WIDTH, HEIGHT};
    CGumpManager::DrawAllGumps(&screen, 1);
    // The button's position is relative to its window, so both origins are added; the extra 10 and
    // 8 pixels move the pointer in from the button's corner.
    const int bx = owner->x + owner->button->x + 10, by = owner->y + owner->button->y + 8;
    ASSERT_EQ(MovePointer(window, bx, by), 0);
    ASSERT_EQ(ektest::runShell("xdotool click 1"), 0);
    // No mouse thread runs in this test; the condition handles the X events itself on each poll
    // until the press arrives.
    EXPECT_TRUE(WaitFor(
        [&] {
            frame->HandleEvents();
            return !owner->presses.empty();
        },
        5000));
    // Compares the whole list, so an action that ran twice fails as well as a wrong value.
    EXPECT_EQ(owner->presses, (std::vector<int>{9}));
    EXPECT_EQ(MouseManager::pCapture, nullptr);
}

}  // namespace
