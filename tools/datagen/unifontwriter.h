#pragma once
// The three Unicode fonts "unifont.mul", "unifont1.mul" and "unifont2.mul": u32 glyphOffset[65536]
// (from the start of the file; 0: no glyph), then the glyphs {i8 xOffset, i8 yOffset, i8 width,
// i8 height, height rows of ceil(width / 8) bytes, bit 7 leftmost, 1 lit}.
//
// Each font draws every unit of the hand-drawn table but the space (which needs no glyph):
// printable ASCII, Latin-1 and the units beyond it. Font 0 is plain, font 1 bold, font 2 leans
// to the right. Lines are 18 rows: the baseline lies on row UNIFONT_BASELINE_ROW, so a capital's
// top is row 7 and an accented capital's row 4. The no-break space is a glyph 3 wide and 0 high.

#include <cstdint>

#include "datagen/bytewriter.h"
#include "datagen/glyphtable.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr int NUM_UNIFONTS = 3;
constexpr int UNIFONT_BASELINE_ROW = 13;
constexpr std::size_t UNIFONT_TABLE_BYTES = 65536 * 4;

// One glyph as the file holds it, its bits unpacked.
struct UniGlyph {
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    std::vector<std::vector<bool>> lit;  // [row][column]
};
UniGlyph MakeUniGlyph(const GlyphArt& art, int font);

const char* UnifontFileName(int font);
Bytes UnifontBytes(int font);

void WriteUnicodeFonts(OutputDir& out);

}  // namespace datagen
