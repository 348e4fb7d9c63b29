#pragma once
// "fonts.mul": for each of the 25 fonts a u8 presence flag (1: 224 glyph records follow), then for
// characters 32 to 255 a record {u8 width, u8 height, u8 descent, width x height u16 555 pixels,
// 0 transparent}. Every sample font is present and draws printable ASCII (32-126) and Latin-1
// (160-255) from the hand-drawn letters; 127-159 have width 0 (no glyph).
//
// The fonts differ in size, weight, outline and colour (see FontStyleOf). The letters of the
// partly hued fonts (0, 1, 2, 3 and 7) are grey, so that a hue recolours them while their dark
// outline stays; an outline pixel is 0x0001, which is not grey. Each glyph carries its letter
// spacing: a blank column on its right, or its outline.
//
// The sample patch file replaces font PATCHED_FONT with the patched style.

#include <cstdint>

#include "datagen/bytewriter.h"
#include "datagen/glyphtable.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr int NUM_FONTS = 25;
constexpr int FIRST_FONT_CHAR = 32;
constexpr int FONT_CHARS = 224;
constexpr int PATCHED_FONT = 24;
constexpr std::uint16_t OUTLINE_COLOUR = 0x0001;

struct FontStyle {
    int scale = 1;      // pixels per dot of the letters, across and down
    bool bold = false;  // a dot also lights the pixel to its right
    bool outline = false;
    std::uint16_t body = 0x7FFF;  // the colour of the letters
};

// The style of font 0-24; `patched` gives the style the patch file puts in place of PATCHED_FONT.
FontStyle FontStyleOf(int font, bool patched = false);

// One glyph of a style as its pixels: width, height, descent, then the pixels row by row.
struct FontGlyph {
    int width = 0;
    int height = 0;
    int descent = 0;
    std::vector<std::uint16_t> pixels;
};
FontGlyph MakeFontGlyph(const GlyphArt& art, const FontStyle& style);

// The 224 glyph records of a style, as "fonts.mul" holds them after the presence flag and as a
// font entry of the patch file holds them.
Bytes FontGlyphRecords(const FontStyle& style);

void WriteFonts(OutputDir& out);

}  // namespace datagen
