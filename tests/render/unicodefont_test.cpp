// UTF-16 text with the Unicode fonts: loading on first use, the current font, damaged font files,
// advances, line breaks, carets, drawing with anti-aliasing, colour ranges and clips.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/appfixture.h"
#include "datagen/bytewriter.h"
#include "render/unicodefont.h"
#include "texttest.h"

namespace {

using texttest::Canvas;
using texttest::Utf16;

constexpr std::size_t TABLE_BYTES = 65536 * 4;
constexpr int INK = 0x1234;
constexpr int HALF_INK = 0x090A;  // (INK AND 0x7BDE) >> 1
constexpr int RANGE_INK = 0x7C00;

struct TestGlyph {
    std::uint16_t unit;
    int xOffset;
    int yOffset;
    int width;
    int height;
    std::vector<std::string> rows;  // '#' lit; fewer rows than the height leave the bits short
};

// A font file: the offset table, then the glyphs in the given order.
datagen::Bytes FontFile(const std::vector<TestGlyph>& glyphs)
{
    datagen::ByteWriter file;
    file.Zeros(TABLE_BYTES);
    for (const TestGlyph& glyph : glyphs) {
        file.PatchU32(static_cast<std::size_t>(glyph.unit) * 4, static_cast<std::uint32_t>(file.Size()));
        file.I8(glyph.xOffset);
        file.I8(glyph.yOffset);
        file.I8(glyph.width);
        file.I8(glyph.height);
        for (const std::string& row : glyph.rows)
            for (std::size_t b = 0; b < (row.size() + 7) / 8; ++b) {
                std::uint32_t byte = 0;
                for (std::size_t bit = 0; bit < 8 && b * 8 + bit < row.size(); ++bit)
                    if (row[b * 8 + bit] == '#')
                        byte |= 0x80u >> bit;
                file.U8(byte);
            }
    }
    return file.Take();
}

// Font 0: 'a' 3 x 2 two rows down, 'b' 2 x 3 one column right, 'W' 10 x 1, 'z' 3 wide and 0
// high, 'n' of a negative width, and last 'p', whose rows run past the end of the file.
datagen::Bytes FontZero()
{
    return FontFile({
        {'a', 0, 2, 3, 2, {"###", "#.#"}},
        {'b', 1, 0, 2, 3, {"##", ".#", "##"}},
        {'W', 0, 0, 10, 1, {"##########"}},
        {'z', 0, 0, 3, 0, {}},
        {'n', 0, 0, -1, 1, {}},
        {'p', 0, 0, 8, 5, {"########", "########"}},
    });
}

// Font 1 draws 'a' 5 wide; font 2's file is shorter than its offset table.
datagen::Bytes FontOne()
{
    return FontFile({{'a', 0, 0, 5, 1, {"#####"}}});
}

datagen::Bytes ShortFont()
{
    return datagen::Bytes(100, 0);
}

std::string AsText(const datagen::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class UnicodeFontTest : public InDirectoryTest {
protected:
    UnicodeFontTest()
    {
        write("unifont.mul", AsText(FontZero()));
        write("unifont1.mul", AsText(FontOne()));
        write("unifont2.mul", AsText(ShortFont()));
        UnloadUnicodeFonts();
    }
    ~UnicodeFontTest() override
    {
        UnloadUnicodeFonts();
        UnicodeSpaceWidth = savedSpace;
        UnicodeAntiAliasing = savedAntiAliasing;
    }

    std::map<std::uint16_t, char> Names() const
    {
        return {{INK, 'c'}, {HALF_INK, 'h'}, {RANGE_INK, 'r'}};
    }

    texttest::DrawingSettings settings;
    int savedSpace = UnicodeSpaceWidth;
    bool savedAntiAliasing = UnicodeAntiAliasing;
};

TEST_F(UnicodeFontTest, TheFontsAreMappedOnFirstUseAndFontZeroIsCurrentUntilThen)
{
    UnicodeSetFontNum(2);
    EXPECT_EQ(UnicodeGetFontNum(), 0);
    EXPECT_EQ(unicodeFontLoaded, 0);
    EXPECT_EQ(UnicodeCharWidth('a'), 4);
    EXPECT_EQ(unicodeFontLoaded, 1);
    UnicodeSetFontNum(1);
    EXPECT_EQ(UnicodeGetFontNum(), 1);
    EXPECT_EQ(UnicodeCharWidth('a'), 6);
    UnicodeSetFontNum(2);
    EXPECT_EQ(UnicodeGetFontNum(), 2);
    EXPECT_FALSE(UnicodeValidChar('a'));  // a file shorter than its offset table has no glyphs
    EXPECT_EQ(UnicodeCharWidth('a'), 1);
    for (const int number : {3, -1, 1000}) {
        UnicodeSetFontNum(1);
        UnicodeSetFontNum(number);
        EXPECT_EQ(UnicodeGetFontNum(), 0) << number;
    }
}

TEST_F(UnicodeFontTest, AFontFileThatMapsToNothingLeavesFontZeroCurrent)
{
    write("unifont1.mul", "");
    testing::internal::CaptureStderr();
    UnicodeCharWidth('a');
    (void)testing::internal::GetCapturedStderr();
    UnicodeSetFontNum(1);
    EXPECT_EQ(UnicodeGetFontNum(), 0);
}

TEST_F(UnicodeFontTest, DamagedGlyphsAreNoGlyphs)
{
    EXPECT_TRUE(UnicodeValidChar('z'));    // 0 rows is a glyph that draws nothing
    EXPECT_EQ(UnicodeCharWidth('z'), 4);
    EXPECT_FALSE(UnicodeValidChar('n'));   // negative width
    EXPECT_FALSE(UnicodeValidChar('p'));   // rows past the end of the file
    EXPECT_FALSE(UnicodeValidChar('q'));   // no offset
    EXPECT_TRUE(UnicodeValidChar(' '));    // the space needs no glyph
    EXPECT_EQ(UnicodeCharWidth('p'), 1);
    Canvas canvas(20, 18);
    UnicodeDrawText(canvas.Pixels(), canvas.Width(), Utf16("znpq").data(), 0, 0, INK, nullptr);
    EXPECT_EQ(canvas.CountNonZero(), 0);
}

TEST_F(UnicodeFontTest, ValidUnitsAreMeasuredAndEveryUnitAdvances)
{
    int width = -1, height = -1, baseline = -1;
    UnicodeCalcInfo(Utf16("anb").data(), &width, &height, &baseline);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 18);
    EXPECT_EQ(baseline, 0);
    EXPECT_EQ(UnicodeGetStringWidth(3, Utf16("anb").data()), 9);
    EXPECT_EQ(UnicodeGetStringWidth(10, Utf16("ab").data()), 8);
    UnicodeCalcInfo(Utf16("").data(), &width, &height, &baseline);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 18);
    EXPECT_EQ(UnicodeWordWidth(Utf16("ab ab").data()), 8);
    EXPECT_EQ(UnicodeWordWidth(Utf16("").data()), 0);
}

TEST_F(UnicodeFontTest, AnUnreasonableSpaceWidthIsShownAndSetAllTheSame)
{
    testing::internal::CaptureStderr();
    UnicodeSetSpaceWidth(20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    UnicodeSetSpaceWidth(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "UnicodeSetSpaceWidth(): Unreasonable width of space character.\n");
    EXPECT_EQ(UnicodeGetSpaceWidth(), 0);
    int width = -1;
    UnicodeCalcInfo(Utf16(" a ").data(), &width, nullptr, nullptr);
    EXPECT_EQ(width, 4);
}

struct WrapCase {
    const char* text;
    int wrapWidth;
    int width;
    int height;
};

TEST_F(UnicodeFontTest, LinesBreakAtSpacesAndAtLineEnds)
{
    const WrapCase cases[] = {
        {"", 20, 0, 18},
        {"ab ab ab", 20, 8, 54},   // "ab", "ab", "ab"
        {"ab abab", 18, 16, 36},   // "ab", "abab"
        {" abab", 14, 12, 36},     // " a", "bab": the space at index 0 is no break
        {"\nab", 100, 8, 36},      // an empty first line
        {"ab\r\nab", 100, 8, 54},  // CR LF ends a line and then an empty one
        {"Wab", 5, 19, 18},        // the first unit does not fit: the rest is one line
    };
    for (const WrapCase& c : cases) {
        int width = -1, height = -1, baseline = -1;
        UnicodeCalcInfoWrap(Utf16(c.text).data(), c.wrapWidth, &width, &height, &baseline);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(baseline, 0) << c.text;
    }
    int untouched = -7;
    UnicodeCalcInfoWrap(nullptr, 20, &untouched, &untouched, &untouched);
    EXPECT_EQ(untouched, -7);
}

TEST_F(UnicodeFontTest, CaretPositions)
{
    const struct {
        int index;
        int x;
        int y;
    } cases[] = {{0, 0, 0}, {1, 4, 0}, {2, 8, 0}, {3, 0, 18}, {5, 8, 18}, {6, 0, 36}, {8, 8, 36}};
    for (const auto& c : cases) {
        int x = -1, y = -1;
        UnicodeGetStringWrapEndXY(c.index, Utf16("ab ab ab").data(), 20, &x, &y);
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
    }
    const std::vector<std::uint16_t> text = Utf16("ab ab ab");
    EXPECT_EQ(UnicodeGetWrapPosAtXY(text.data(), 20, 5, 18), 4);
    EXPECT_EQ(UnicodeGetWrapPosAtXY(text.data(), 20, 100, 0), 2);
    EXPECT_EQ(UnicodeGetWrapPosAtXY(text.data(), 20, -1, -1), 0);
    for (const auto& [x, index] : std::vector<std::pair<int, int>>{{-2, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {50, 2}})
        EXPECT_EQ(UnicodeGetPosAtX(Utf16("ab").data(), x), index) << x;
}

TEST_F(UnicodeFontTest, GlyphsAreDrawnBitByBitFromTheTopOfTheLine)
{
    Canvas canvas(12, 6);
    UnicodeDrawText(canvas.Pixels(), canvas.Width(), Utf16("ab").data(), 1, 1, INK, nullptr);
    const std::vector<std::string> expected = {
        "............", "......cc....", ".......c....", ".ccc..cc....", ".c.c........", "............",
    };
    EXPECT_EQ(canvas.Rows(Names()), expected);
}

TEST_F(UnicodeFontTest, AntiAliasingHalvesEachRowsFirstPixelAndAdvancesOneLess)
{
    UnicodeSetAntiAliasing(true);
    Canvas canvas(12, 6);
    UnicodeDrawText(canvas.Pixels(), canvas.Width(), Utf16("ab").data(), 1, 1, INK, nullptr);
    const std::vector<std::string> expected = {
        "............", ".....hc.....", "......h.....", ".hcc.hc.....", ".h.c........", "............",
    };
    EXPECT_EQ(canvas.Rows(Names()), expected);
    Canvas clipped(12, 6);
    const RECT clip = {2, 0, 12, 6};
    UnicodeDrawText(clipped.Pixels(), clipped.Width(), Utf16("ab").data(), 1, 1, INK, &clip);
    const std::vector<std::string> cut = {
        "............", ".....hc.....", "......h.....", "..hc.hc.....", "...h........", "............",
    };
    EXPECT_EQ(clipped.Rows(Names()), cut);
}

TEST_F(UnicodeFontTest, AColourRangeCountsEveryUnitSpacesIncluded)
{
    Canvas canvas(40, 6);
    UnicodeDrawTextColorRange(canvas.Pixels(), canvas.Width(), Utf16("ab ab ab").data(), 0, 0, INK, nullptr,
                              RANGE_INK, 4, 6);
    // Pens: a 0, b 4, a 16, b 20, a 32, b 36; units 4 ('b') and 6 ('a') are in the range.
    EXPECT_EQ(canvas.At(0, 2), INK);
    EXPECT_EQ(canvas.At(16, 2), INK);
    EXPECT_EQ(canvas.At(21, 0), RANGE_INK);
    EXPECT_EQ(canvas.At(22, 1), RANGE_INK);
    EXPECT_EQ(canvas.At(32, 2), RANGE_INK);
    EXPECT_EQ(canvas.At(37, 0), INK);
    Canvas none(40, 6);
    UnicodeDrawTextColorRange(none.Pixels(), none.Width(), Utf16("ab ab ab").data(), 0, 0, INK, nullptr, RANGE_INK,
                              -1, -1);
    EXPECT_EQ(none.Rows(Names()), canvas.Rows({{INK, 'c'}, {RANGE_INK, 'c'}}));
}

TEST_F(UnicodeFontTest, WrappedLinesAreEighteenRowsApartAndKeepTheRangeOfTheWholeText)
{
    Canvas canvas(20, 54);
    UnicodeDrawTextWrapColorRange(canvas.Pixels(), 20, canvas.Width(), Utf16("ab ab ab").data(), 0, 0, INK, nullptr,
                                  RANGE_INK, 3, 4);
    EXPECT_EQ(canvas.At(0, 2), INK);
    EXPECT_EQ(canvas.At(0, 20), RANGE_INK);
    EXPECT_EQ(canvas.At(5, 18), RANGE_INK);
    EXPECT_EQ(canvas.At(0, 38), INK);
    EXPECT_EQ(canvas.LastColumn(), 6);
    Canvas plain(20, 54);
    UnicodeDrawTextWrap(plain.Pixels(), 20, plain.Width(), Utf16("ab ab ab").data(), 0, 0, INK, nullptr);
    EXPECT_EQ(plain.Rows(Names()), canvas.Rows({{INK, 'c'}, {RANGE_INK, 'c'}}));
}

TEST_F(UnicodeFontTest, DrawingStaysInsideTheBufferWhateverTheClip)
{
    Canvas canvas(6, 4);
    const RECT huge = {-100, -100, 1000, 1000};
    UnicodeDrawText(canvas.Pixels(), canvas.Width(), Utf16("ab").data(), -2, -1, INK, &huge);
    UnicodeDrawText(canvas.Pixels(), canvas.Width(), Utf16("Wab").data(), 4, 3, INK, &huge);
    UnicodeDrawTextWrap(canvas.Pixels(), 3, canvas.Width(), Utf16("ab ab W").data(), 1, -20, INK, &huge);
    EXPECT_EQ(canvas.At(0, 1), INK);  // 'a' from column -2: its last column, its first row on row 1
    EXPECT_EQ(canvas.At(5, 3), INK);  // 'W' from column 4, cut at the buffer's edge
    // A pitch wider than the buffer keeps to the rows its pixels hold (24 / 8 = 3): of 'b' on
    // rows 1-3 the last is cut.
    Canvas narrow(6, 4);
    UnicodeDrawText(narrow.Pixels(), 8, Utf16("b").data(), 0, 1, INK, &huge);
    EXPECT_EQ(narrow.CountNonZero(), 3);
}

TEST_F(UnicodeFontTest, ListedObsceneWordsAreMaskedWhenDrawnUnlessTheFilterIsSuppressed)
{
    texttest::DrawingSettings::ListObsceneWord("ab");
    Canvas masked(12, 6);
    UnicodeDrawText(masked.Pixels(), masked.Width(), Utf16("ab").data(), 0, 0, INK, nullptr);
    EXPECT_EQ(masked.CountNonZero(), 0);  // "*!", which font 0 does not draw
    suppressFilter = 1;
    Canvas typed(12, 6);
    UnicodeDrawText(typed.Pixels(), typed.Width(), Utf16("ab").data(), 0, 0, INK, nullptr);
    EXPECT_EQ(typed.CountNonZero(), 10);
}

TEST_F(UnicodeFontTest, AMissingFontFileIsFatal)
{
    std::remove(dir.file("unifont2.mul").c_str());
    EXPECT_EXIT(UnicodeCharWidth('a'), testing::ExitedWithCode(1), "CApp::get_HDpath");
}

}  // namespace
