#pragma once
// The character's windows over the sample data set (its gump art, fonts and hues): the player as
// a human standing in the world, the in-game windows installed as the composition root installs
// them, and the tests' own painter of their golden pictures: gump art laid pixel by pixel from the
// art files, hued from "hues.mul" and lettered from "fonts.mul" by the references of the render
// tests, never by the drawing code under test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/memorymanager.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/ingamewindows.h"
#include "reftext.h"
#include "render/bitmapbuffer.h"
#include "support/testsupport.h"
#include "world/player.h"

namespace charactertest {

using guitest::RefImage;
using guitest::SampleGump;
using rendertest::Picture;
namespace sample = datagen::world;

constexpr std::uint32_t PLAYER = 0x100;

using Colour = std::function<std::uint16_t(std::uint16_t)>;

inline const std::string& HuesFile()
{
    static const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    return hues;
}

// Every pixel in the hue's ramp by its red part; with `partial` only the grey ones.
inline Colour Hued(int hue, bool partial)
{
    const std::vector<std::uint16_t> ramp = reftext::ReadRamp(HuesFile(), hue);
    return [ramp, partial](std::uint16_t p) {
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        return partial && !(r == g && g == b) ? p : ramp[static_cast<std::size_t>(r)];
    };
}

// A picture painted by the tests: gump art laid where it is opaque, text in a font and hue.
struct Painting {
    Picture picture;

    Painting(int w, int h) : picture{w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w * h), 0)} {}

    // Gump art `id` with its corner at (x, y), inside [0, right) x [0, bottom) when given.
    void Lay(int id, int x, int y, const Colour& colour = {}, int right = 1 << 20, int bottom = 1 << 20)
    {
        const RefImage art = SampleGump(id);
        for (int row = 0; row < art.height; ++row)
            for (int column = 0; column < art.width; ++column) {
                const std::uint16_t p = art.At(column, row);
                const int px = x + column, py = y + row;
                if (p != 0 && px < right && py < bottom)
                    reftext::Put(picture, px, py, colour ? colour(p) : p);
            }
    }

    // One line with its baseline on row y (the font's glyph tops above it).
    void Text(int x, int baseline, const std::string& line, int hue, int font = 1)
    {
        Letters(hue, font).Draw(picture, x, baseline, line);
    }

    // The baseline offset the windows measure their rows from: the ascent of "Aq", less 1.
    static int Baseline(int font = 1) { return Letters(0, font).Extent("Aq").first - 1; }

    static reftext::RefText8 Letters(int hue, int font)
    {
        static const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
        reftext::RefText8 letters;
        letters.glyphs = reftext::ReadRefFont(fonts, font);
        if (hue != 0)
            letters.ramp = reftext::ReadRamp(HuesFile(), hue);
        letters.partialHue = font < 4 || font == 7;
        return letters;
    }
};

// The first w x h pixels of a bitmap buffer, as a picture.
inline Picture FramePicture(const std::uint16_t* bitmap, int w, int h)
{
    std::vector<std::uint16_t> pixels(bitmap + BITMAP_HEADER_WORDS,
                                      bitmap + BITMAP_HEADER_WORDS + BitmapWidth(bitmap) * BitmapHeight(bitmap));
    return guitest::Cut(pixels, BitmapWidth(bitmap), 0, 0, w, h);
}

class CharacterWindowTest : public guitest::WindowTest {
protected:
    CharacterWindowTest()
    {
        InstallInGameWindows();
        CApp::UserID = PLAYER;
        pPlayerObject = EK_NEW CPlayer(PLAYER, sample::body::HUMAN, 0);
        pPlayerObject->ToWorld(Coords(sample::START_X, sample::START_Y, 0));
    }
    ~CharacterWindowTest() override
    {
        CGumpManager::shutdown();
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        CApp::UserID = 0;
        dragTargets = DRAG_TARGETS{};
        desktopWindows = DESKTOP_WINDOWS{};
    }

    // An item of `graphic` worn on `layer` of `mobile`.
    static CDynamicObj* Wear(CMobile* mobile, std::uint32_t serial, std::uint16_t graphic, int layer,
                             std::uint16_t hue = 0)
    {
        CDynamicObj* item = NewDynamicObj(serial, graphic, 0);
        item->hue = hue;
        EXPECT_TRUE(item->ToEquipped(mobile, layer));
        return item;
    }

    // Draws the whole screen's windows into the test's frame.
    void DrawScreen()
    {
        std::fill(frame.begin(), frame.end(), std::uint16_t{0});
        RECT screen{0, 0, WIDTH, HEIGHT};
        for (CGump* window = CGumpManager::lastcontent; window != nullptr; window = window->pPrev)
            window->DrawGump(&screen);
    }
};

}  // namespace charactertest
