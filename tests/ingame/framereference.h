#pragma once
// The tests' own composition of the pictures of the windows on the journal's frame (the tips
// window, the profile): gump art pasted from the sample set's files as the tests read them, the
// frame stretched as its pieces say, so that expected pictures never come from the drawing code.

#include <algorithm>
#include <string>

#include "gumpreference.h"
#include "pngimage.h"
#include "reftext.h"
#include "support/testsupport.h"
#include "world/datafiles.h"

namespace framereference {

using guitest::RefImage;
using guitest::SampleGump;
using rendertest::Picture;

// Gump art `id` over the picture at (x, y): its opaque pixels, within `clip`.
inline void Paste(Picture& picture, int id, int x, int y, const RECT& clip)
{
    const RefImage art = SampleGump(id);
    for (int row = 0; row < art.height; ++row)
        for (int column = 0; column < art.width; ++column) {
            const int px = x + column, py = y + row;
            const std::uint16_t p = art.At(column, row);
            if (p != 0 && px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                picture.pixels[static_cast<std::size_t>(py * picture.width + px)] = p;
        }
}

inline void Paste(Picture& picture, int id, int x, int y)
{
    Paste(picture, id, x, y, RECT{0, 0, picture.width, picture.height});
}

// The frame of art 2080 in a window of w x h: the top piece from row (height of art 2093) - 1,
// the two middle pieces in turn from the top piece's last row down, the last one cut where the
// bottom piece begins, and the bottom piece ending (height of art 2094) rows above the bottom,
// on the row after the middle's end.
inline Picture StretchedFrame(int w, int h)
{
    Picture picture{w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w * h), 0)};
    const int top = SampleGump(2093).height - 1;
    const RefImage head = SampleGump(2080), foot = SampleGump(2083);
    const int footY = h - foot.height - SampleGump(2094).height;
    Paste(picture, 2080, 0, top);
    const RECT middle{0, head.height, w, footY + 1};
    int y = top + head.height - 1;
    for (int piece = 0; y < footY; piece = 1 - piece) {
        Paste(picture, 2081 + piece, 0, y, middle);
        y += SampleGump(2081 + piece).height;
    }
    Paste(picture, 2083, 0, footY - 1);
    return picture;
}

// 8-bit text of the sample set's fonts, in a hue (0: none).
inline reftext::RefText8 SampleText(int font, int hue)
{
    static const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
    static const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    return reftext::RefText8{reftext::ReadRefFont(fonts, font),
                             hue != 0 ? reftext::ReadRamp(hues, hue) : std::vector<std::uint16_t>{}, false};
}

// One line with its top on row `top`.
inline void Line(Picture& picture, const reftext::RefText8& text, int x, int top, const std::string& line)
{
    text.Draw(picture, x, top + text.Extent(line).first - 1, line);
}

}  // namespace framereference
