/*
 * Checks the two kinds of font files, the font patch and the table of drawn letters they are
 * compared with. The records of "fonts.mul" have varying lengths and no index, so ReadFonts walks
 * the file from its start and notes where each glyph's pixels lie; the tests then read the pixels
 * from the file's own bytes. The Unicode fonts start with an offset table, so their glyphs are
 * looked up directly. Printable decides for both kinds which characters must have a glyph.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datagen/glyphtable.h"
#include "tools/sampledata.h"

namespace {

using namespace sampletest;

// The pixels stay in the file: they are width x height 16-bit values, row by row, starting at the
// noted offset.
struct Glyph8 {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t descent = 0;
    std::size_t pixels = 0;  // offset of the first pixel
};

// The fonts of "fonts.mul" as read from its layout: per font a presence byte, then for
// characters 32-255 {u8 width, u8 height, u8 descent, pixels}. The end offset in `end`.
std::vector<std::vector<Glyph8>> ReadFonts(const std::string& file, std::size_t& end)
{
    std::vector<std::vector<Glyph8>> fonts;
    std::size_t at = 0;
    for (int font = 0; font < 25; ++font) {
        std::vector<Glyph8> glyphs;
        // A font whose presence byte is 0 has no records, but its empty list is still added, so
        // the index in the result remains the font's number.
        if (U8At(file, at++) != 0)
            for (int c = 0; c < 224; ++c) {
                Glyph8 g{U8At(file, at), U8At(file, at + 1), U8At(file, at + 2), at + 3};
                // Steps over the header and the 16-bit pixels: a glyph of 6 x 7 takes 3 + 2 x 42 =
                // 87 bytes. One wrong size would shift all the records after it.
                at += 3 + 2 * static_cast<std::size_t>(g.width * g.height);
                glyphs.push_back(g);
            }
        fonts.push_back(glyphs);
    }
    // The caller compares this with the file's size, which shows that the walk neither stopped
    // short nor ran past the end.
    end = at;
    return fonts;
}

bool Printable(int c)
{
    // Leaves out the control codes 127-159. The spaces 32 and 160 count as printable.
    return (c >= 32 && c <= 126) || (c >= 160 && c <= 255);
}

TEST(FontsFile, TwentyFiveFontsDrawPrintableAsciiAndLatin1AndNothingElse)
{
    const std::string& file = SampleFile("fonts.mul");
    std::size_t end = 0;
    const auto fonts = ReadFonts(file, end);
    EXPECT_EQ(end, file.size());
    for (std::size_t font = 0; font < fonts.size(); ++font) {
        ASSERT_EQ(fonts[font].size(), 224u) << font;
        for (int c = 32; c < 256; ++c) {
            // The list starts at character 32, so 'A' (65) is entry 33. Characters that are not
            // printable still have a record, with a width and height of 0.
            const Glyph8& g = fonts[font][static_cast<std::size_t>(c - 32)];
            EXPECT_EQ(g.width != 0, Printable(c)) << "font " << font << ", character " << c;
            EXPECT_EQ(g.height != 0, Printable(c)) << "font " << font << ", character " << c;
        }
    }
}

TEST(FontsFile, PartlyHuedFontsHaveGreyLettersAndADarkOutline)
{
    const std::string& file = SampleFile("fonts.mul");
    std::size_t end = 0;
    const auto fonts = ReadFonts(file, end);
    for (const int font : {0, 1, 2, 3, 7})
        for (const Glyph8& g : fonts[static_cast<std::size_t>(font)])
            for (std::size_t p = 0; p < g.width * g.height; ++p) {
                const std::uint32_t pixel = U16At(file, g.pixels + 2 * p);
                // A pixel holds five bits each of red, green and blue: 0x4210 splits into 16, 16
                // and 16, a grey.
                const std::uint32_t r = pixel >> 10 & 31, gr = pixel >> 5 & 31, b = pixel & 31;
                // 0x0001 has to be named because its blue is 1 while red and green are 0, so it
                // would fail the test for grey.
                EXPECT_TRUE(pixel == 0 || pixel == 0x0001 || (r == gr && gr == b)) << font << ": " << pixel;
            }
}

TEST(FontsFile, ThePlainFontShowsTheDrawnLettersWithASpacingColumn)
{
    const std::string& file = SampleFile("fonts.mul");
    std::size_t end = 0;
    const auto fonts = ReadFonts(file, end);
    const Glyph8& a = fonts[1]['A' - 32];
    const datagen::GlyphArt art = datagen::DesignedGlyph('A');
    // The size is asserted first because the loops below take their row length from the art and
    // not from the file.
    ASSERT_EQ(a.width, static_cast<std::uint32_t>(art.width + 1));
    ASSERT_EQ(a.height, 7u);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < art.width + 1; ++x)
            EXPECT_EQ(U16At(file, a.pixels + 2 * static_cast<std::size_t>(y * (art.width + 1) + x)) != 0, art.Lit(x, y))
                << x << "," << y;
    EXPECT_EQ(fonts[1]['q' - 32].descent, 2u);
}

TEST(FontsPatch, OneFontIsReplacedByGlyphRecordsOfAnotherStyle)
{
    const PatchEntry* entry = FindPatch(33, 24);
    ASSERT_NE(entry, nullptr);
    // 224 whole records and nothing after them; the letter 'A' drawn in another style than the
    // file's font 24.
    std::size_t at = 0, patchedA = 0;
    // The patch data has no presence byte: its first record starts at offset 0. The start of the
    // record for 'A' is kept on the way.
    for (int c = 0; c < 224; ++c) {
        if (c == 'A' - 32)
            patchedA = at;
        at += 3 + 2 * static_cast<std::size_t>(U8At(entry->data, at) * U8At(entry->data, at + 1));
    }
    EXPECT_EQ(at, entry->data.size());
    std::size_t end = 0;
    const auto fonts = ReadFonts(SampleFile("fonts.mul"), end);
    const Glyph8& inFile = fonts[24]['A' - 32];
    // Going back 3 bytes from the pixels includes the header, so both slices begin with the width
    // byte.
    const std::string fileA = SampleFile("fonts.mul").substr(inFile.pixels - 3, 3 + 2 * inFile.width * inFile.height);
    const std::size_t patchedBytes = 3 + 2 * static_cast<std::size_t>(U8At(entry->data, patchedA) * U8At(entry->data, patchedA + 1));
    // Without this, an empty glyph in the patch would count as a different style.
    EXPECT_GT(U8At(entry->data, patchedA), 0u);
    EXPECT_NE(entry->data.substr(patchedA, patchedBytes), fileA);
}

// The units every Unicode font must draw: printable ASCII but the space, Latin-1 and beyond.
std::vector<std::uint16_t> UnicodeUnits()
{
    std::vector<std::uint16_t> units;
    // Starts at 33 because the Unicode fonts have no glyph for the space. The no-break space 0xA0
    // stays in, which gives 94 + 96 = 190 units before those beyond Latin-1.
    for (int c = 33; c < 256; ++c)
        if (Printable(c))
            units.push_back(static_cast<std::uint16_t>(c));
    for (const std::uint16_t unit : datagen::UnitsBeyondLatin1())
        units.push_back(unit);
    return units;
}

TEST(UnicodeFontFiles, EachFontDrawsLatin1AndSomeUnitsBeyondInsideItsFile)
{
    ASSERT_GE(datagen::UnitsBeyondLatin1().size(), 10u);
    for (const char* name : {"unifont.mul", "unifont1.mul", "unifont2.mul"}) {
        const std::string& file = SampleFile(name);
        // The table of 65536 four-byte offsets alone takes 262144 bytes, so the glyph records can
        // only follow it.
        ASSERT_GT(file.size(), 65536u * 4) << name;
        for (const std::uint16_t unit : UnicodeUnits()) {
            // An offset of 0 means that the unit has no glyph. Otherwise it leads to four signed
            // bytes, with the top row at 1, the width at 2 and the height at 3, and then the
            // bitmap.
            const std::uint32_t at = U32At(file, 4u * unit);
            ASSERT_NE(at, 0u) << name << " " << unit;
            const std::int32_t width = I8At(file, at + 2), height = I8At(file, at + 3);
            EXPECT_GE(width, 1) << name << " " << unit;
            EXPECT_GE(height, unit == 0xA0 ? 0 : 1) << name << " " << unit;
            // Bitmap rows are padded to whole bytes: a width of 9 takes 2 bytes a row.
            EXPECT_LE(at + 4 + static_cast<std::size_t>(height * ((width + 7) / 8)), file.size()) << name << " " << unit;
            EXPECT_GE(I8At(file, at + 1), 0) << name << " " << unit;  // inside the 18-row line
            EXPECT_LE(I8At(file, at + 1) + height, 18) << name << " " << unit;
        }
        for (const std::uint16_t none : {0, 10, 13, 32, 127, 128, 159, 0x4E00})
            EXPECT_EQ(U32At(file, 4u * none), 0u) << name << " " << none;
    }
}

TEST(UnicodeFontFiles, ThePlainFontsGlyphsAreTheDrawnLettersOnTheBaseline)
{
    const std::string& file = SampleFile("unifont.mul");
    for (const std::uint16_t unit : {std::uint16_t{'A'}, std::uint16_t{'g'}, std::uint16_t{0xC9}, std::uint16_t{0x20AC}}) {
        const datagen::GlyphArt art = datagen::DesignedGlyph(unit);
        const std::uint32_t at = U32At(file, 4u * unit);
        ASSERT_EQ(I8At(file, at), 0) << unit;
        // An ascent of 7 puts the top on row 7, so the last row above the descent is 13. Rows of
        // the descent follow from 14 on.
        EXPECT_EQ(I8At(file, at + 1), 14 - art.Ascent()) << unit;  // the baseline on row 13
        ASSERT_EQ(I8At(file, at + 2), art.width) << unit;
        ASSERT_EQ(I8At(file, at + 3), art.Height()) << unit;
        const int rowBytes = (art.width + 7) / 8;
        for (int y = 0; y < art.Height(); ++y)
            for (int x = 0; x < art.width; ++x) {
                // The leftmost dot is the highest bit: x = 10 is in the row's second byte, shifted
                // right by 5.
                const bool lit = (U8At(file, at + 4 + static_cast<std::size_t>(y * rowBytes + x / 8)) >> (7 - x % 8)) & 1;
                EXPECT_EQ(lit, art.Lit(x, y)) << unit << " at " << x << "," << y;
            }
    }
}

TEST(GlyphTable, EveryGlyphIsARectangleOfDotsAndTheTableCoversLatin1)
{
    const std::vector<std::uint16_t>& units = datagen::DesignedUnits();
    const std::set<std::uint16_t> designed(units.begin(), units.end());
    // The test works both ways: a printable character missing from the table fails, and so does a
    // control code in it.
    for (int c = 32; c < 256; ++c)
        EXPECT_EQ(designed.count(static_cast<std::uint16_t>(c)) == 1, Printable(c)) << c;
    for (const std::uint16_t unit : units) {
        const datagen::GlyphArt art = datagen::DesignedGlyph(unit);
        ASSERT_GT(art.width, 0) << unit;
        for (const std::string& row : art.rows)
            EXPECT_EQ(row.size(), static_cast<std::size_t>(art.width)) << unit;
        EXPECT_LE(art.descent, art.Height()) << unit;
        // With the baseline used by the plain font, an ascent of 11 starts on row 14 - 11 = 3 and
        // a descent of 2 ends before row 16, inside the 18-row line.
        EXPECT_LE(art.Ascent(), 11) << unit;  // a ring over a capital is the highest
        EXPECT_LE(art.descent, 2) << unit;
        EXPECT_EQ(art.Blank(), unit == ' ' || unit == 0xA0) << unit;
    }
}

}  // namespace
