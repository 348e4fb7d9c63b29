// Drawing every window over the world in the ring frame: for ring offsets all around the wrap,
// two overlapping windows and one half off the screen are blitted as the composite a simple
// reference makes, once per frame, and afterwards the ring holds the pure world again. More saved
// areas than the records hold, a larger screen and an empty area.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guitest.h"

namespace {

using namespace guitest;

// The world as the view shows it: a pattern of its own at every screen pixel (never 0).
std::uint16_t WorldPixel(int x, int y)
{
    return static_cast<std::uint16_t>(((x * 7 + y * 13) & 0x7FFF) | 1);
}

// A window whose frame holds a colour with see-through holes (pixel 0) in a checker of 4 x 4.
class HoledGump : public RecordingGump {
public:
    HoledGump(int x, int y, int w, int h, std::uint16_t colour) : RecordingGump(x, y, w, h, colour)
    {
        std::uint16_t* pixels = BitmapPixels(frames[0].pBMP);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if ((px / 4 + py / 4) % 2 == 0 && px % 4 == 0)
                    pixels[py * w + px] = 0;
    }
    std::uint16_t Pixel(int px, int py) const { return BitmapPixels(frames[0].pBMP)[py * width + px]; }
};

class DrawAll : public WindowTest {
protected:
    // The ring filled so that the blit shows WorldPixel everywhere.
    void FillWorld()
    {
        const long long size = static_cast<long long>(screenWidth) * screenHeight;
        long long start = (drawOffset - screenLeft - static_cast<long long>(screenTop) * screenWidth) % size;
        if (start < 0)
            start += size;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                frame[static_cast<std::size_t>((start + static_cast<long long>(y) * screenWidth + x) % size)] =
                    WorldPixel(x, y);
    }

    // What the screen must show: the topmost window's opaque pixel, else the world.
    std::vector<std::uint16_t> Composite(const std::vector<HoledGump*>& lowestFirst) const
    {
        std::vector<std::uint16_t> picture;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) {
                std::uint16_t shown = WorldPixel(x, y);
                for (const HoledGump* w : lowestFirst)
                    if (x >= w->x && x < w->x + w->width && y >= w->y && y < w->y + w->height &&
                        w->Pixel(x - w->x, y - w->y) != 0)
                        shown = w->Pixel(x - w->x, y - w->y);
                picture.push_back(shown);
            }
        return picture;
    }

    HoledGump* Holed(int x, int y, int w, int h, std::uint16_t colour)
    {
        auto* window = EK_NEW HoledGump(x, y, w, h, colour);
        window->PutInGump(nullptr);
        return window;
    }

    void DrawFrame()
    {
        RECT screen{0, 0, screenWidth, screenHeight};
        CGumpManager::DrawAllGumps(&screen, 1);
    }
};

class RingOffsets : public DrawAll, public testing::WithParamInterface<int> {};

TEST_P(RingOffsets, TheBlitShowsTheCompositeAndTheRingKeepsTheWorld)
{
    drawOffset = GetParam();
    FillWorld();
    const std::vector<std::uint16_t> world = frame;
    HoledGump* lower = Holed(100, 380, 300, 90, 0x7C00);
    HoledGump* upper = Holed(250, 330, 200, 140, 0x03E0);
    HoledGump* offScreen = Holed(560, 440, 150, 80, 0x001F);
    DrawFrame();
    EXPECT_EQ(capture.blits, 1);
    EXPECT_TRUE(capture.shown == Composite({lower, upper, offScreen}));
    EXPECT_TRUE(frame == world);
    // A window moved for the next frame leaves no trace at its old place.
    upper->x -= 200;
    DrawFrame();
    EXPECT_TRUE(capture.shown == Composite({lower, upper, offScreen}));
    EXPECT_TRUE(frame == world);
}

// No wrap; the wrap inside the last row, at a row's start, at row 478 column 280, in the middle;
// the last pixel of the ring.
INSTANTIATE_TEST_SUITE_P(AroundTheWrap, RingOffsets,
                         testing::Values(0, 1, 320, 640, 1000, 640 * 240, 640 * 240 + 17, 640 * 480 - 1),
                         [](const auto& info) { return "offset" + std::to_string(info.param); });

TEST_F(DrawAll, AGameAreaInsideALargerWindowIsAddressedThroughTheRing)
{
    UseScreen(800, 600);
    screenLeft = 80;
    screenTop = 60;
    drawOffset = 12345;
    FillWorld();
    const std::vector<std::uint16_t> world = frame;
    HoledGump* window = Holed(700, 500, 120, 120, 0x7FFF);  // past the bottom-right corner
    HoledGump* other = Holed(0, 0, 50, 50, 0x4210);
    DrawFrame();
    EXPECT_TRUE(capture.shown == Composite({window, other}));
    EXPECT_TRUE(frame == world);
}

TEST_F(DrawAll, AnEmptyAreaStillBlitsAndRestores)
{
    FillWorld();
    const std::vector<std::uint16_t> world = frame;
    Holed(10, 10, 20, 20, 0x7C00);
    RECT empty{5, 5, 5, 50};
    CGumpManager::DrawAllGumps(&empty, 1);
    EXPECT_EQ(capture.blits, 1);
    EXPECT_TRUE(capture.shown == world);
    // Without a blit, the pieces of a frame keep their saved areas for the piece that blits.
    RECT top{0, 0, 640, 240};
    CGumpManager::DrawAllGumps(&top, 0);
    EXPECT_EQ(capture.blits, 1);
    EXPECT_NE(frame, world);
    CGumpManager::DrawAllGumps(&empty, 1);
    EXPECT_TRUE(frame == world);
}

TEST_F(DrawAll, MoreSavedAreasThanRecordsRepaintTheWorldInsteadOfLeavingWindowPixels)
{
    FillWorld();
    for (int i = 0; i < CGumpManager::MAX_UNDRAW_RECTS + 4; ++i)
        Window(i % 640, i / 640, 1, 1, 0x7C00 | 1);
    fScreenInvalid = 0;
    DrawFrame();
    EXPECT_EQ(fScreenInvalid, 1);
    int windowPixels = 0;
    for (const std::uint16_t pixel : frame)
        windowPixels += pixel == (0x7C00 | 1) ? 1 : 0;
    EXPECT_EQ(windowPixels, 0);
    for (CGump* window : TopLevel())
        delete window;
}

TEST_F(DrawAll, TheSaveUnderBufferFollowsALargerScreen)
{
    UseScreen(1024, 768);
    FillWorld();
    const std::vector<std::uint16_t> world = frame;
    HoledGump* window = Holed(900, 700, 124, 68, 0x7C00);
    DrawFrame();
    EXPECT_TRUE(capture.shown == Composite({window}));
    EXPECT_TRUE(frame == world);
}

TEST_F(DrawAll, InactiveWindowsAndTheirChildrenAreNeitherSavedNorDrawn)
{
    FillWorld();
    const std::vector<std::uint16_t> world = frame;
    HoledGump* window = Holed(10, 10, 40, 40, 0x7C00);
    auto* child = EK_NEW HoledGump(5, 5, 10, 10, 0x03E0);
    child->PutInGump(window);
    window->active = 0;
    DrawFrame();
    EXPECT_TRUE(capture.shown == world);
    window->active = 1;
    DrawFrame();
    EXPECT_EQ(capture.shown[static_cast<std::size_t>(16 * 640 + 17)], 0x03E0);
}

}  // namespace
