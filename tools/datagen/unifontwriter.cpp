/*
 * Turns the hand-drawn glyph table into three font files. For each font, UnifontBytes lays down an
 * empty offset table, then takes the designed units in turn, has MakeUniGlyph shape the drawing
 * for that font's style, and packs the result behind the table. The style is applied to unpacked
 * pixels, so AppendGlyph needs to know nothing of bold or leaning.
 */
#include "datagen/unifontwriter.h"

namespace datagen {

namespace {

// Font 0 is plain.
constexpr int BOLD = 1;
constexpr int LEANING = 2;
// The leaning font moves a row one column right for every LEAN_ROWS rows above the baseline.
constexpr int LEAN_ROWS = 4;
constexpr const char* FILE_NAMES[NUM_UNIFONTS] = {"unifont.mul", "unifont1.mul", "unifont2.mul"};

// Rows on or below the baseline stay in place; a row 6 above it moves 6 / 4 = 1 column.
int LeanOf(int font, int rowsAboveBaseline)
{
    return font == LEANING && rowsAboveBaseline > 0 ? rowsAboveBaseline / LEAN_ROWS : 0;
}

void AppendGlyph(ByteWriter& bytes, const UniGlyph& glyph)
{
    bytes.I8(glyph.xOffset);
    bytes.I8(glyph.yOffset);
    bytes.I8(glyph.width);
    bytes.I8(glyph.height);
    // Rounded up to whole bytes: a width of 9 takes 2 bytes a row, and the 7 spare bits stay 0.
    const int rowBytes = (glyph.width + 7) / 8;
    for (const std::vector<bool>& row : glyph.lit)
        for (int b = 0; b < rowBytes; ++b) {
            std::uint32_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = b * 8 + bit;
                if (x < glyph.width && row[static_cast<std::size_t>(x)])
                    byte |= 0x80u >> bit;
            }
            bytes.U8(byte);
        }
}

}  // namespace

UniGlyph MakeUniGlyph(const GlyphArt& art, int font)
{
    UniGlyph glyph;
    // A blank drawing keeps its width for spacing but has no rows to store.
    if (art.Blank()) {
        glyph.width = art.width;
        return glyph;
    }
    // The top row leans furthest, so its shift is the extra width the glyph needs; the columns
    // written below then stay inside the row.
    const int maxLean = LeanOf(font, art.Ascent() - 1);
    glyph.width = art.width + (font == BOLD ? 1 : 0) + maxLean;
    glyph.height = art.Height();
    glyph.yOffset = UNIFONT_BASELINE_ROW + 1 - art.Ascent();
    glyph.lit.assign(static_cast<std::size_t>(glyph.height), std::vector<bool>(static_cast<std::size_t>(glyph.width)));
    for (int y = 0; y < art.Height(); ++y) {
        // Below the baseline this height is negative, which LeanOf turns into no shift.
        const int shift = LeanOf(font, art.Ascent() - 1 - y);
        for (int x = 0; x < art.width; ++x) {
            if (!art.Lit(x, y))
                continue;
            auto& row = glyph.lit[static_cast<std::size_t>(y)];
            row[static_cast<std::size_t>(x + shift)] = true;
            // Bold lights the right-hand neighbour too, which the one extra column of width makes
            // room for.
            if (font == BOLD)
                row[static_cast<std::size_t>(x + shift + 1)] = true;
        }
    }
    return glyph;
}

const char* UnifontFileName(int font)
{
    return FILE_NAMES[font];
}

Bytes UnifontBytes(int font)
{
    ByteWriter file;
    file.Zeros(UNIFONT_TABLE_BYTES);
    for (const std::uint16_t unit : DesignedUnits()) {
        if (unit == ' ')
            continue;
        // The offset must be taken before the glyph is appended. The first glyph gets 262144, the
        // size of the table, so no real glyph has offset 0.
        file.PatchU32(static_cast<std::size_t>(unit) * 4, static_cast<std::uint32_t>(file.Size()));
        AppendGlyph(file, MakeUniGlyph(DesignedGlyph(unit), font));
    }
    return file.Take();
}

void WriteUnicodeFonts(OutputDir& out)
{
    for (int font = 0; font < NUM_UNIFONTS; ++font)
        out.Write(UnifontFileName(font), UnifontBytes(font));
}

}  // namespace datagen
