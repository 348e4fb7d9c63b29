#pragma once
// Pictures of the reading windows composed by the tests themselves, apart from the client's
// blitters and fonts: gump art expanded straight from the sample set's files (gumpreference.h), text
// drawn glyph by glyph from its "fonts.mul" and "hues.mul" (reftext.h), each placed where the
// window's layout says. And the pictures the windows made, to compare them with.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gump.h"
#include "gumpreference.h"
#include "pngimage.h"
#include "render/bitmapbuffer.h"
#include "render/reftext.h"
#include "support/testsupport.h"
#include "world/datafiles.h"

namespace windowpicture {

using rendertest::Picture;

inline Picture Blank(int width, int height)
{
    return Picture{width, height, std::vector<std::uint16_t>(static_cast<std::size_t>(width) * height, 0)};
}

// The pixels of a window's frame `frame`, its rows as wide as the frame's bitmap.
inline Picture FrameOf(const CGump* window, int frame = 0)
{
    const std::uint16_t* bitmap = window->frames[frame].pBMP;
    Picture picture{BitmapWidth(bitmap), BitmapHeight(bitmap), {}};
    picture.pixels.assign(bitmap + BITMAP_HEADER_WORDS,
                          bitmap + BITMAP_HEADER_WORDS + static_cast<std::size_t>(picture.width) * picture.height);
    return picture;
}

// `top` laid over `picture` at (x, y) where its pixels are not 0, as a transparent window is drawn.
inline void Lay(Picture& picture, const Picture& top, int x, int y, int width = -1, int height = -1)
{
    const int w = width < 0 ? top.width : width, h = height < 0 ? top.height : height;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const std::uint16_t p = top.pixels[static_cast<std::size_t>(row * top.width + column)];
            if (p != 0)
                reftext::Put(picture, x + column, y + row, p);
        }
}

// Gump art `art` copied with transparency at (x, y), only inside `clip`.
inline void Art(Picture& picture, int art, int x, int y, const RECT& clip = {0, 0, 1 << 16, 1 << 16})
{
    const guitest::RefImage image = guitest::SampleGump(art);
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column) {
            const int px = x + column, py = y + row;
            const std::uint16_t p = image.At(column, row);
            if (p != 0 && px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                reftext::Put(picture, px, py, p);
        }
}

// Gump art `art` tiled from x to the clip's right edge at row y.
inline void Bar(Picture& picture, int art, int x, int y, const RECT& clip)
{
    const int width = guitest::SampleGump(art).width;
    for (int at = x; width > 0 && at < clip.right; at += width)
        Art(picture, art, at, y, clip);
}

// The sample set's 8-bit text in font `font` and hue number `hue` (0: the glyphs' own colours).
class Text {
public:
    Text(int font, int hue) : text{reftext::ReadRefFont(Fonts(), font), {}, PartialHue(font)}
    {
        if (hue != 0)
            text.ramp = reftext::ReadRamp(Hues(), hue);
    }

    int Width(const std::string& line) const
    {
        int width = 0;
        for (const char c : line)
            width += text.Of(static_cast<unsigned char>(c)).width;
        return width;
    }
    // The row of the baseline of a line whose top is row 0 (its ascent less one), and its height.
    int Baseline(const std::string& line) const { return text.Extent(line).first - 1; }
    int Height(const std::string& line) const
    {
        const auto [ascent, descent] = text.Extent(line);
        return ascent + descent;
    }
    // The line with its baseline on row y, glyph after glyph until one does not fit across the clip;
    // rows outside the clip are left out.
    void Draw(Picture& picture, int x, int y, const std::string& line, const RECT& clip) const
    {
        for (const char ch : line) {
            const reftext::RefGlyph& g = text.Of(static_cast<unsigned char>(ch));
            if (g.width == 0 || x < clip.left || x + g.width > clip.right)
                return;
            const int top = y + 1 - (g.height - g.descent);
            for (int row = 0; row < g.height; ++row)
                for (int column = 0; column < g.width; ++column) {
                    const std::uint16_t p = g.pixels[static_cast<std::size_t>(row * g.width + column)];
                    if (p != 0 && top + row >= clip.top && top + row < clip.bottom)
                        reftext::Put(picture, x + column, top + row, text.Colour(p));
                }
            x += g.width;
        }
    }

private:
    static const std::string& Fonts()
    {
        static const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
        return fonts;
    }
    static const std::string& Hues()
    {
        static const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
        return hues;
    }
    // Fonts 0, 1, 2, 3 and 7 hue only their grey pixels.
    static bool PartialHue(int font) { return font <= 3 || font == 7; }

    reftext::RefText8 text;
};

}  // namespace windowpicture
