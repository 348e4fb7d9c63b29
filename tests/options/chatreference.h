#pragma once
// The chat windows as the tests compose them, apart from the window code: pieces of the sample set
// copied from its files (gumpreference.h), tiled along rows and columns, boxes filled and lines of
// text placed with the tests' own reading of the Unicode fonts, on a picture in the 555 layout; and
// the same picture as a 565 display shows it.

#include <cstdint>
#include <string>

#include "gumpreference.h"
#include "pngimage.h"
#include "render/bitmapbuffer.h"
#include "unicodereference.h"

namespace chattest {

class RefPicture {
public:
    RefPicture(int w, int h) : picture{w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w * h), 0)} {}

    void Put(int x, int y, std::uint16_t pixel)
    {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = pixel;
    }
    // Gump art with its top-left corner at (x, y); a transparent copy leaves 0 pixels out.
    void Art(int id, int x, int y, bool transparent = true, const RECT* clip = nullptr)
    {
        const guitest::RefImage art = guitest::SampleGump(id);
        for (int row = 0; row < art.height; ++row)
            for (int column = 0; column < art.width; ++column) {
                const std::uint16_t p = art.At(column, row);
                const int px = x + column, py = y + row;
                if ((p == 0 && transparent) || (clip != nullptr && !Inside(*clip, px, py)))
                    continue;
                Put(px, py, p);
            }
    }
    // A piece tiled along a row (vertical false) or a column from (x, y) for `length` pixels,
    // opaque, the last copy cut at the end of the run.
    void Tile(int id, int x, int y, int length, bool vertical)
    {
        const guitest::RefImage art = guitest::SampleGump(id);
        const int step = vertical ? art.height : art.width;
        const RECT run = vertical ? RECT{x, y, x + art.width, y + length} : RECT{x, y, x + length, y + art.height};
        for (int offset = 0; step > 0 && offset < length; offset += step)
            Art(id, vertical ? x : x + offset, vertical ? y + offset : y, false, &run);
    }
    void Fill(int x, int y, int w, int h, std::uint16_t colour)
    {
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                Put(column, row, colour);
    }
    // A line of a chat text box at (boxX, boxY) of boxWidth x boxHeight, its top at `top` of the
    // box; the text keeps the box's margins.
    void BoxLine(const guitest::RefUnicodeFont& font, int boxX, int boxY, int boxWidth, int boxHeight, int top,
                 const std::u16string& text, std::uint16_t colour)
    {
        const RECT clip{boxX + 2, boxY, boxX + boxWidth - 2, boxY + boxHeight};
        font.Draw(picture, boxX + 2, boxY + top, text, colour, clip);
    }

    rendertest::Picture picture;

private:
    static bool Inside(const RECT& rect, int x, int y)
    {
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    }
};

// The picture as a 565 display holds it: every pixel converted, 0 staying 0.
inline rendertest::Picture As565(rendertest::Picture picture)
{
    for (std::uint16_t& p : picture.pixels)
        p = convert555To565(p);
    return picture;
}

}  // namespace chattest
