#pragma once
// Window tests over the sample data set: its gump art and cursor art open through the data file
// cache, its hues and fonts loaded, the pointer registry, the mouse and window managers started, a
// frame of its own in memory as the main bitmap, a clock the test sets, and a frame buffer that
// keeps every blitted picture. Whatever windows a test leaves are deleted when it ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "datagen/sampleworld.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "platform/fakeframebuf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "world/datafiles.h"

namespace guitest {

namespace sample = datagen::world;

inline std::uint32_t testNow = 100000;
inline std::uint32_t TestMilliseconds()
{
    return testNow;
}

// Keeps the picture of every blit: the ring unrolled from the start the blit was given.
class CapturingFrameBuf : public FakeFrameBuf {
public:
    void BlitFrame4(int x, int y) override
    {
        const int w = screenWidth, h = screenHeight;
        const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        const std::size_t start = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        shown.assign(size, 0);
        for (std::size_t i = 0; i < size; ++i)
            shown[i] = GraphicManager::pMainBitmap[(start + i) % size];
        ++blits;
    }
    std::vector<std::uint16_t> shown;
    int blits = 0;
};

// A window that records the notifications its controls send it.
class RecordingGump : public CGump {
public:
    RecordingGump(int x, int y, int w, int h, std::uint16_t colour = 0x1234) : CGump(x, y, nullptr, nullptr, 1, w, h)
    {
        AllocateFrameBitmaps("test window");
        std::uint16_t* pixels = BitmapPixels(frames[0].pBMP);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = colour;
    }
    void HandleButtonPress(int value) override { presses.push_back(value); }
    void HandleUpdate(CGump* control) override { updates.push_back(control); }
    void HandleThumbMove(int pos, int range, CThumbGump*) override { moves.push_back({pos, range}); }
    void HandleThumbRelease(int pos, int range, CThumbGump*) override { releases.push_back({pos, range}); }
    void HandleKeyboardRelease() override { ++keyboardReleases; }
    void HandleAnimate() override { ++animations; }
    void HandleFieldClick(CGump* field) override { fieldClicks.push_back(field); }
    void HandleFieldDblClick(CGump* field) override { fieldDoubleClicks.push_back(field); }
    void HandleTab() override { keys.push_back("tab"); }
    void HandleEnter() override { keys.push_back("enter"); }
    void HandleEscape() override { keys.push_back("escape"); }
    void HandleScrollChoice() override { ++scrollChoices; }
    void OpenListBox(CGump* field) override { listBoxes.push_back(field); }
    void HandleRButtonUp(int, int) override { ++rightReleases; }

    struct Position {
        int pos;
        int range;
        bool operator==(const Position&) const = default;
    };
    std::vector<int> presses;
    std::vector<CGump*> updates;
    std::vector<Position> moves;
    std::vector<Position> releases;
    int keyboardReleases = 0;
    int animations = 0;
    std::vector<CGump*> fieldClicks;
    std::vector<CGump*> fieldDoubleClicks;
    std::vector<std::string> keys;
    int scrollChoices = 0;
    std::vector<CGump*> listBoxes;
    int rightReleases = 0;
};

class WindowTest : public datatest::SampleWorldTest {
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    // Over the shared sample set, or over `dataSet` (an ArtSet, say).
    explicit WindowTest(const std::string& dataSet = datatest::SharedSample().path())
        : datatest::SampleWorldTest(dataSet), savedWidth(screenWidth), savedHeight(screenHeight), savedLeft(screenLeft), savedTop(screenTop),
          savedToolTips(useToolTips), savedArrange(autoArrangeMinimized), savedOffset(offsetGumps)
    {
        UseScreen(WIDTH, HEIGHT);
        SetClockSource({TestMilliseconds, nullptr});
        useToolTips = false;
        HueManager::startup();
        FontManager::startup();
        MouseManager::startup();
        CGumpManager::startup();
        CGumpManager::fNoBitmap = 0;
        frameBuf = &capture;
        // As the composition root wires them: the cursor goes into every blitted frame.
        platformHooks.beforeBlit = MouseManager::HandleMainDrawStart;
        platformHooks.afterBlit = MouseManager::HandleMainDrawEnd;
    }

    ~WindowTest() override
    {
        CGumpManager::shutdown();
        MouseManager::shutdown();
        FontManager::shutdown();
        HueManager::shutdown();
        frameBuf = nullptr;
        platformHooks = PLATFORM_HOOKS{};
        windowHooks = WINDOW_HOOKS{};
        gumpOpeners = GUMP_OPENERS{};
        SetClockSource({nullptr, nullptr});
        GraphicManager::pMainBitmap = nullptr;
        screenWidth = savedWidth;
        screenHeight = savedHeight;
        screenLeft = savedLeft;
        screenTop = savedTop;
        useToolTips = savedToolTips;
        autoArrangeMinimized = savedArrange;
        offsetGumps = savedOffset;
        drawOffset = drawOffsetX = drawOffsetY = 0;
        fScreenInvalid = 0;
        num_dirty_rects = 0;
    }

    void UseScreen(int w, int h)
    {
        screenWidth = w;
        screenHeight = h;
        screenLeft = screenTop = 0;
        frame.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        GraphicManager::pMainBitmap = frame.data();
    }

    // A window of w x h linked at the top, filled with one colour.
    static RecordingGump* Window(int x, int y, int w, int h, std::uint16_t colour = 0x1234, CGump* parent = nullptr)
    {
        auto* window = EK_NEW RecordingGump(x, y, w, h, colour);
        window->PutInGump(parent);
        return window;
    }

    // The top-level windows from the topmost down.
    static std::vector<CGump*> TopLevel()
    {
        std::vector<CGump*> windows;
        for (CGump* w = CGumpManager::contains; w != nullptr; w = w->pNext)
            windows.push_back(w);
        return windows;
    }

    static void Click(int x, int y)
    {
        MouseManager::OnLButtonDown(x, y);
        MouseManager::OnLButtonUp(x, y);
    }

    std::vector<std::uint16_t> frame;
    CapturingFrameBuf capture;

private:
    int savedWidth, savedHeight, savedLeft, savedTop;
    bool savedToolTips, savedArrange, savedOffset;
};

}  // namespace guitest
