#pragma once
// The tests' own reading of the Unicode fonts, written apart from the client's text drawing: the
// glyphs read straight from "unifont%d.mul" and placed one line at a time, as the test writes its
// lines down, so that expected pictures and sizes are composed without the code under test.

#include <cstdint>
#include <string>

#include "foundation/rect.h"
#include "pngimage.h"
#include "support/testsupport.h"

namespace guitest {

class RefUnicodeFont {
public:
    // Font `font` (0-2) of the data set in `directory`; spaces advance `spaceWidth`.
    RefUnicodeFont(const std::string& directory, int font, int spaceWidth)
        : file(ektest::readFile(directory + "/" + (font == 0 ? std::string("unifont.mul")
                                                             : "unifont" + std::to_string(font) + ".mul"))),
          space(spaceWidth)
    {
    }

    // How far a unit moves the pen: the space width, a glyph's offset and width plus 1, else 0.
    int Advance(char16_t unit) const
    {
        if (unit == u' ')
            return space;
        const Glyph g = Of(unit);
        return g.present ? g.xOffset + g.width + 1 : 0;
    }
    int Width(const std::u16string& line) const
    {
        int width = 0;
        for (const char16_t unit : line)
            width += Advance(unit);
        return width;
    }

    // One line with its top on row `top` from pen x, lit pixels in `colour`, only inside `clip`.
    void Draw(rendertest::Picture& picture, int x, int top, const std::u16string& line, std::uint16_t colour,
              const RECT& clip) const
    {
        int pen = x;
        for (const char16_t unit : line) {
            const Glyph g = Of(unit);
            if (unit != u' ' && g.present) {
                const int rowBytes = (g.width + 7) / 8;
                for (int r = 0; r < g.height; ++r)
                    for (int k = 0; k < g.width; ++k) {
                        const int px = pen + g.xOffset + k, py = top + g.yOffset + r;
                        const std::size_t byte = g.bits + static_cast<std::size_t>(r * rowBytes + k / 8);
                        const bool lit = (Byte(byte) >> (7 - k % 8)) & 1;
                        if (lit && px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom &&
                            px < picture.width && py < picture.height && px >= 0 && py >= 0)
                            picture.pixels[static_cast<std::size_t>(py * picture.width + px)] = colour;
                    }
            }
            pen += Advance(unit);
        }
    }

private:
    struct Glyph {
        int xOffset = 0;
        int yOffset = 0;
        int width = 0;
        int height = 0;
        std::size_t bits = 0;
        bool present = false;
    };

    std::uint32_t Byte(std::size_t at) const { return at < file.size() ? static_cast<unsigned char>(file[at]) : 0; }
    std::uint32_t U32(std::size_t at) const
    {
        return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | Byte(at + 3) << 24;
    }
    Glyph Of(char16_t unit) const
    {
        const std::uint32_t at = U32(static_cast<std::size_t>(unit) * 4);
        if (at == 0)
            return {};
        return {static_cast<std::int8_t>(Byte(at)), static_cast<std::int8_t>(Byte(at + 1)),
                static_cast<std::int8_t>(Byte(at + 2)), static_cast<std::int8_t>(Byte(at + 3)), at + 4, true};
    }

    std::string file;
    int space;
};

}  // namespace guitest
