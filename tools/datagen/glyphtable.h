#pragma once
// The hand-drawn bitmap letters that every font of the sample set is made from: printable ASCII,
// the printable Latin-1 range (accented letters composed from their base letter and an accent)
// and a few letters and signs beyond Latin-1 for the Unicode fonts.
//
// Capitals and digits are 7 rows high, small letters 5 (with 2 rows of descent below the
// baseline where they reach under it); an accent stands over its letter with one row of space.
// A glyph carries no space of its own beside it: the fonts add their letter spacing.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct GlyphArt {
    int width = 0;    // columns; 0: the table has no glyph for the unit
    int descent = 0;  // rows below the baseline
    std::vector<std::string> rows;  // from the top; '#' is lit

    int Height() const { return static_cast<int>(rows.size()); }
    // Rows above the baseline, the baseline's row included.
    int Ascent() const { return Height() - descent; }
    bool Lit(int x, int y) const
    {
        return y >= 0 && y < Height() && x >= 0 && x < width &&
               rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
    }
    // No dot is lit (the spaces).
    bool Blank() const
    {
        for (const std::string& row : rows)
            if (row.find('#') != std::string::npos)
                return false;
        return true;
    }
};

// The glyph of a UTF-16 unit; width 0 when the table has none. The space and the no-break space
// are blank glyphs of the width of a space.
GlyphArt DesignedGlyph(std::uint16_t unit);

// Every unit the table draws, in ascending order: 32-126, 160-255 and the units beyond.
const std::vector<std::uint16_t>& DesignedUnits();

// The units beyond Latin-1 that only the Unicode fonts carry.
const std::vector<std::uint16_t>& UnitsBeyondLatin1();

}  // namespace datagen
