#pragma once
// The tests' own text drawing, written apart from the client's fonts: glyphs read straight from
// "fonts.mul", "unifont.mul" and "hues.mul" with a decoder of its own and placed pixel by pixel on
// lines that a test writes down by hand. Golden pictures of text are made with it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/rect.h"
#include "pngimage.h"

namespace reftext {

using rendertest::Picture;

inline std::uint32_t Byte(const std::string& bytes, std::size_t at)
{
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
}

inline std::uint32_t U16(const std::string& bytes, std::size_t at)
{
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

inline std::uint32_t U32(const std::string& bytes, std::size_t at)
{
    return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

// Pixels outside the picture are left out; the cases are laid out to fit.
inline void Put(Picture& picture, int x, int y, std::uint16_t colour)
{
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
        picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = colour;
}

struct RefGlyph {
    int width = 0;
    int height = 0;
    int descent = 0;
    std::vector<std::uint16_t> pixels;
};

// Font `font` of "fonts.mul": glyphs of characters 32 to 255.
inline std::vector<RefGlyph> ReadRefFont(const std::string& file, int font)
{
    std::size_t at = 0;
    std::vector<RefGlyph> glyphs;
    for (int f = 0; f <= font; ++f) {
        const bool present = Byte(file, at++) != 0;
        glyphs.assign(224, RefGlyph{});
        for (int c = 0; present && c < 224; ++c) {
            RefGlyph& g = glyphs[static_cast<std::size_t>(c)];
            g.width = static_cast<int>(Byte(file, at));
            g.height = static_cast<int>(Byte(file, at + 1));
            g.descent = static_cast<int>(Byte(file, at + 2));
            at += 3;
            for (int i = 0; i < g.width * g.height; ++i, at += 2)
                g.pixels.push_back(static_cast<std::uint16_t>(U16(file, at)));
        }
    }
    return glyphs;
}

// The 32 colours of hue number `hue` in "hues.mul" (groups of a 4-byte header and 8 records of 88
// bytes).
inline std::vector<std::uint16_t> ReadRamp(const std::string& file, int hue)
{
    const std::size_t at = static_cast<std::size_t>((hue - 1) / 8) * 708 + 4 + static_cast<std::size_t>((hue - 1) % 8) * 88;
    std::vector<std::uint16_t> ramp;
    for (std::size_t i = 0; i < 32; ++i)
        ramp.push_back(static_cast<std::uint16_t>(U16(file, at + 2 * i)));
    return ramp;
}

struct RefText8 {
    std::vector<RefGlyph> glyphs;
    std::vector<std::uint16_t> ramp;  // empty: no hue
    bool partialHue = false;

    const RefGlyph& Of(unsigned char c) const { return glyphs[static_cast<std::size_t>(c - 32)]; }

    std::uint16_t Colour(std::uint16_t p) const
    {
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        if (ramp.empty() || (partialHue && !(r == g && g == b)))
            return p;
        return ramp[static_cast<std::size_t>(r)];
    }

    // The line's ascent and descent.
    std::pair<int, int> Extent(const std::string& line) const
    {
        int ascent = 0, descent = 0;
        for (const char ch : line) {
            const RefGlyph& g = Of(static_cast<unsigned char>(ch));
            if (g.width == 0)
                continue;
            ascent = std::max(ascent, g.height - g.descent);
            descent = std::max(descent, g.descent);
        }
        return {ascent, descent};
    }

    // The line's glyphs from x on with the baseline on row y; returns the pen after it.
    int Draw(Picture& picture, int x, int y, const std::string& line) const
    {
        for (const char ch : line) {
            const RefGlyph& g = Of(static_cast<unsigned char>(ch));
            const int top = y + 1 - (g.height - g.descent);
            for (int row = 0; row < g.height; ++row)
                for (int col = 0; col < g.width; ++col) {
                    const std::uint16_t p = g.pixels[static_cast<std::size_t>(row * g.width + col)];
                    if (p != 0)
                        Put(picture, x + col, top + row, Colour(p));
                }
            x += g.width;
        }
        return x;
    }
};

struct RefUnicodeGlyph {
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    std::size_t bits = 0;
    bool present = false;
};

struct RefUnicode {
    std::string file;
    bool antiAliased = false;
    int spaceWidth = 8;

    RefUnicodeGlyph Of(std::uint16_t unit) const
    {
        const std::uint32_t at = U32(file, static_cast<std::size_t>(unit) * 4);
        RefUnicodeGlyph g;
        if (at == 0)
            return g;
        g = {static_cast<std::int8_t>(Byte(file, at)), static_cast<std::int8_t>(Byte(file, at + 1)),
             static_cast<std::int8_t>(Byte(file, at + 2)), static_cast<std::int8_t>(Byte(file, at + 3)), at + 4, true};
        return g;
    }

    // One line with its top on row y; units `from` to `to` of it in rangeColour.
    void Draw(Picture& picture, int x, int y, const std::u16string& line, std::uint16_t colour, std::uint16_t rangeColour,
              int from, int to, const RECT& clip) const
    {
        int pen = x;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == u' ') {
                pen += spaceWidth;
                continue;
            }
            const RefUnicodeGlyph g = Of(line[i]);
            if (!g.present)
                continue;
            const std::uint16_t ink = static_cast<int>(i) >= from && static_cast<int>(i) <= to ? rangeColour : colour;
            const int rowBytes = (g.width + 7) / 8;
            for (int r = 0; r < g.height; ++r) {
                bool first = true;
                for (int k = 0; k < g.width; ++k) {
                    const int px = pen + g.xOffset + k, py = y + g.yOffset + r;
                    const bool lit = (Byte(file, g.bits + static_cast<std::size_t>(r * rowBytes + k / 8)) >> (7 - k % 8)) & 1;
                    if (!lit || px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom)
                        continue;
                    Put(picture, px, py, antiAliased && first ? static_cast<std::uint16_t>((ink & 0x7BDE) >> 1) : ink);
                    first = false;
                }
            }
            pen += g.xOffset + g.width + (antiAliased ? 0 : 1);
        }
    }
};

}  // namespace reftext
