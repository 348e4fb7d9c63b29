// Passive pictures: the pixels and the gump art they are made of, a click passing through them to
// the window below, Escape leaving them, the translucent and world-art forms, and the form placed
// relative to the game area.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/dumbgump.h"
#include "gui/mapaligneddumbgump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "render/skipdrawhandler.h"

namespace {

using namespace guitest;

class Picture : public WindowTest {};

constexpr int ICON = 2360;  // a 12 x 12 mark of the sample set

TEST_F(Picture, ItHoldsItsPixelsWithTheGumpArtOverThem)
{
    // One entry per pixel, row by row: 20 * 16 = 320, matching the width and height handed to the
    // constructor.
    std::vector<std::uint16_t> pixels(20 * 16, 0x0421);
    auto* picture = EK_NEW CDumbGump(30, 40, nullptr, 20, 16, 0, pixels.data(), ICON);
    picture->PutInGump(nullptr);
    const RefImage art = SampleGump(ICON);
    const std::uint16_t* frame = BitmapPixels(picture->frames[0].pBMP);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            // Inside the art's rectangle the art's own pixel is expected even where it is 0, so
            // the art replaces the fill there. From column 12 or row 12 on, 0x0421 must remain.
            const std::uint16_t over = x < art.width && y < art.height ? art.At(x, y) : 0;
            EXPECT_EQ(frame[y * 20 + x], x < art.width && y < art.height ? over : 0x0421) << x << ", " << y;
        }
    EXPECT_STREQ(picture->name, "dumb gump");
    EXPECT_EQ(picture->gumpArt, 0);
    EXPECT_FALSE(picture->WantScreenOffset());
}

TEST_F(Picture, ClicksPassThroughToTheWindowBelowAndEscapeLeavesIt)
{
    RecordingGump* below = Window(0, 0, 200, 200);
    std::vector<std::uint16_t> pixels(50 * 50, 0x7FFF);
    auto* picture = EK_NEW CDumbGump(10, 10, nullptr, 50, 50, 0, pixels.data(), -1);
    picture->PutInGump(nullptr);
    // The point (20, 20) lies in both windows, and the picture's pixel there is 0x7FFF, so the
    // click does not get through by way of a see-through pixel.
    EXPECT_EQ(CGumpManager::GetGumpAt(20, 20, nullptr, 1), below);
    // With this window gone, the picture is the one window left for Escape to act on.
    delete below;
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{picture}));
}

TEST_F(Picture, ItDrawsOpaqueTranslucentOrAsWorldArt)
{
    std::vector<std::uint16_t> pixels(4 * 4, 0x7C00);
    // Index 5 is row 1, column 1 of the 4-wide bitmap, which lands on screen at (101, 101).
    pixels[5] = 0;
    auto* picture = EK_NEW CDumbGump(100, 100, nullptr, 4, 4, FIRST_ITEM_ART + sample::item::CHEST, pixels.data(), -1);
    picture->PutInGump(nullptr);
    frame.assign(frame.size(), 0x001F);
    RECT screen{0, 0, WIDTH, HEIGHT};
    picture->DrawGump(&screen);
    EXPECT_EQ(frame[100 * WIDTH + 100], 0x7C00);
    EXPECT_EQ(frame[101 * WIDTH + 101], 0x001F);  // 0 stays see-through
    picture->translucent = 1;
    // The background is refilled because the opaque draw left 0x7C00 here, and blending that
    // colour with itself could not be told from an opaque draw.
    frame.assign(frame.size(), 0x001F);
    picture->DrawGump(&screen);
    EXPECT_NE(frame[100 * WIDTH + 100], 0x7C00);
    EXPECT_NE(frame[100 * WIDTH + 100], 0x001F);
    // The world art instead of the bitmap, as far as the art reaches.
    picture->drawArt = 1;
    // The translucent flag is still 1, yet the art's pixels are expected unblended below.
    frame.assign(frame.size(), 0);
    picture->DrawGump(&screen);
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(picture->worldArt);
    ASSERT_NE(art, nullptr);
    int drawn = 0;
    for (int y = 0; y < ArtHeight(art); ++y)
        for (int x = 0; x < ArtWidth(art); ++x)
            if (SkipDrawHandler::GetPixel(art, x, y) != 0) {
                EXPECT_EQ(frame[static_cast<std::size_t>((100 + y) * WIDTH + 100 + x)],
                          SkipDrawHandler::GetPixel(art, x, y));
                ++drawn;
            }
    // Without this count, an art with no visible pixels would pass the loop unchecked.
    EXPECT_GT(drawn, 0);
    // As drawArt stays 1, falling back to the bitmap would leave 0x7C00 pixels and fail the check.
    picture->worldArt = 0x7FFFFFF;  // no such art: nothing
    frame.assign(frame.size(), 0);
    picture->DrawGump(&screen);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](std::uint16_t p) { return p == 0; }));
}

TEST_F(Picture, TheMapAlignedFormSitsInTheGameArea)
{
    // The game area's corner is added to the window's own position: 40 + 5 = 45 and 30 + 6 = 36.
    screenLeft = 40;
    screenTop = 30;
    std::vector<std::uint16_t> pixels(4, 0x7FFF);
    auto* picture = EK_NEW CMapAlignedDumbGump(5, 6, nullptr, 2, 2, 0, pixels.data(), -1);
    picture->PutInGump(nullptr);
    const RECT shown = picture->ScreenRect();
    EXPECT_EQ(shown.left, 45);
    EXPECT_EQ(shown.top, 36);
}

}  // namespace
