/*
 * Turns the designed letters into the glyph records of all fonts and joins them into one file. For
 * each font a style is chosen, then each character's dots are scaled, thickened and outlined by
 * MakeFontGlyph and appended as bytes. Records depend only on the style, so FontGlyphRecords
 * serves a patched font as well as a plain one. Nothing in the output names a font or a character:
 * both are known by position alone.
 */
#include "datagen/fontwriter.h"

#include "datagen/canvas.h"

namespace datagen {

namespace {

constexpr std::uint16_t Grey(int level)
{
    return Rgb(level, level, level);
}

constexpr std::uint16_t WHITE = Grey(31);
constexpr std::uint16_t LIGHT_GREY = Grey(27);
constexpr std::uint16_t INK = Rgb(7, 5, 2);
constexpr std::uint16_t CREAM = Rgb(31, 30, 26);
constexpr std::uint16_t GOLD = Rgb(31, 26, 10);
constexpr std::uint16_t SKY = Rgb(14, 24, 31);
constexpr std::uint16_t ROSE = Rgb(31, 16, 18);
constexpr std::uint16_t LEAF = Rgb(12, 31, 10);

// Fonts 0-24. Fonts 0, 1, 2, 3 and 7 are the partly hued ones and keep grey letters.
constexpr FontStyle STYLES[NUM_FONTS] = {
    {1, false, true, LIGHT_GREY}, {1, false, false, WHITE}, {1, true, false, WHITE},   {1, false, true, WHITE},
    {1, false, false, INK},       {1, false, false, CREAM}, {1, true, false, INK},     {2, false, false, WHITE},
    {1, true, true, GOLD},        {1, false, true, WHITE},  {2, false, true, WHITE},   {2, true, false, GOLD},
    {1, false, false, SKY},       {1, true, false, SKY},    {1, false, true, ROSE},    {1, true, true, LEAF},
    {2, false, false, CREAM},     {1, false, false, ROSE},  {1, true, false, LEAF},    {1, false, true, SKY},
    {2, true, true, WHITE},       {1, false, false, GOLD},  {1, true, false, CREAM},   {1, false, true, GOLD},
    {1, false, false, WHITE},
};

// Font 24 in STYLES is plain white, so this bold, outlined green differs from it at a glance.
constexpr FontStyle PATCHED_STYLE = {1, true, true, LEAF};

// The letters' dots scaled and thickened, with room for the outline: true where a letter pixel is.
std::vector<std::vector<bool>> LetterPixels(const GlyphArt& art, const FontStyle& style, int border, int width,
                                            int height)
{
    std::vector<std::vector<bool>> lit(static_cast<std::size_t>(height), std::vector<bool>(static_cast<std::size_t>(width)));
    const int thickness = style.bold ? 2 : 1;
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.width; ++x) {
            if (!art.Lit(x, y))
                continue;
            // Only the width grows for bold: at scale 2 a dot becomes 3 pixels wide and 2 high.
            // The grid passed in must have room for that extra column, since the indexes are not
            // checked.
            for (int dy = 0; dy < style.scale; ++dy)
                for (int dx = 0; dx < style.scale + thickness - 1; ++dx)
                    lit[static_cast<std::size_t>(border + y * style.scale + dy)]
                       [static_cast<std::size_t>(border + x * style.scale + dx)] = true;
        }
    return lit;
}

bool NextToLetter(const std::vector<std::vector<bool>>& lit, int x, int y)
{
    const int height = static_cast<int>(lit.size()), width = static_cast<int>(lit.front().size());
    // Diagonal neighbours count too, so the outline closes around corners. The pixel itself is
    // also looked at, but the caller only asks about unlit ones.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && lit[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)])
                return true;
        }
    return false;
}

void AppendRecord(ByteWriter& bytes, const FontGlyph& glyph)
{
    // Each measure is cut to one byte, so a style must keep glyphs within 255 pixels; a larger
    // size would no longer match the number of pixels that follow.
    bytes.U8(static_cast<std::uint32_t>(glyph.width));
    bytes.U8(static_cast<std::uint32_t>(glyph.height));
    bytes.U8(static_cast<std::uint32_t>(glyph.descent));
    for (const std::uint16_t pixel : glyph.pixels)
        bytes.U16(pixel);
}

}  // namespace

FontStyle FontStyleOf(int font, bool patched)
{
    // The font number indexes the table unchecked and must be 0 to 24.
    return patched && font == PATCHED_FONT ? PATCHED_STYLE : STYLES[font];
}

FontGlyph MakeFontGlyph(const GlyphArt& art, const FontStyle& style)
{
    FontGlyph glyph;
    // A character without a design keeps zero sizes and no pixels, and so becomes a record of
    // three zero bytes.
    if (art.width == 0)
        return glyph;
    const int border = style.outline ? 1 : 0;
    // An outline already keeps neighbouring letters apart, so only fonts without one get a blank
    // dot on the right.
    const int spacing = style.outline ? 0 : style.scale;
    const int thickness = style.bold ? 1 : 0;
    // A letter 5 dots wide in a bold style of scale 2 without outline takes 5 * 2 + 1 + 0 + 2 = 13
    // pixels; at scale 1 with outline and not bold it takes 5 + 0 + 2 + 0 = 7.
    glyph.width = art.width * style.scale + thickness + 2 * border + spacing;
    glyph.height = art.Height() * style.scale + 2 * border;
    // The lower border row lies below the letter, so it adds to the descent.
    glyph.descent = art.descent * style.scale + border;
    const auto lit = LetterPixels(art, style, border, glyph.width, glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            std::uint16_t pixel = 0;
            // The letter is tested first, because a lit pixel also counts as next to a letter and
            // would turn into outline.
            if (lit[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                pixel = style.body;
            else if (style.outline && NextToLetter(lit, x, y))
                pixel = OUTLINE_COLOUR;
            glyph.pixels.push_back(pixel);
        }
    return glyph;
}

Bytes FontGlyphRecords(const FontStyle& style)
{
    ByteWriter bytes;
    // No character may be skipped, even an empty one, or all later glyphs would move to the wrong
    // character.
    for (int c = FIRST_FONT_CHAR; c < FIRST_FONT_CHAR + FONT_CHARS; ++c)
        AppendRecord(bytes, MakeFontGlyph(DesignedGlyph(static_cast<std::uint16_t>(c)), style));
    return bytes.Take();
}

void WriteFonts(OutputDir& out)
{
    ByteWriter file;
    for (int font = 0; font < NUM_FONTS; ++font) {
        file.U8(1);
        file.Append(FontGlyphRecords(FontStyleOf(font)));
    }
    out.Write("fonts.mul", file.Data());
}

}  // namespace datagen
