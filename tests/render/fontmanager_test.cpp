// The 8-bit fonts: reading "fonts.mul" and damaged images of it, patches, metrics, wrapping,
// carets, drawing with and without hue and clip, the ellipsis, lines and rectangles.

#include <gtest/gtest.h>

#include <filesystem>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/fontwriter.h"
#include "datagen/glyphtable.h"
#include "render/fontmanager.h"
#include "render/unicodefont.h"
#include "rendertest.h"
#include "texttest.h"
#include "world/datafiles.h"
#include "world/verdata.h"

namespace {

using texttest::Canvas;

constexpr std::uint16_t GREY = 0x4210;  // red = green = blue = 16
constexpr std::uint16_t RED = 0x7C00;
constexpr int TEST_FONT = 0;
// Font 1 between the two stays absent, so the tests use it as a valid number that has no font.
constexpr int SECOND_FONT = 2;

// The height includes the descent, the rows below the baseline: 'q' is 7 high with descent 2, so 5
// of its rows stand on or above the baseline.
struct GlyphSize {
    int width;
    int height;
    int descent;
};

// The test font: lower-case letters 4 x 5 ('q' 4 x 7 reaching 2 rows below the baseline), 'A'
// 5 x 7, 'W' 12 x 5, '.' 1 x 1, the space 2 x 1 and 0xE9 4 x 6; nothing else has a glyph.
GlyphSize SizeOf(int c)
{
    // The test for 'q' has to come before the letter range, which would otherwise give it the
    // plain 4 x 5 size.
    if (c == 'q')
        return {4, 7, 2};
    if (c >= 'a' && c <= 'z')
        return {4, 5, 0};
    switch (c) {
    case 'A':
        return {5, 7, 0};
    case 'W':
        return {12, 5, 0};
    case '.':
        return {1, 1, 0};
    case ' ':
        return {2, 1, 0};
    case 0xE9:
        return {4, 6, 0};
    default:
        return {0, 0, 0};
    }
}

// A glyph is grey but for its red top-left pixel; its last column (when it has more than one)
// is the blank letter spacing; the space is blank.
std::uint16_t PixelOf(int c, int x, int y)
{
    const GlyphSize size = SizeOf(c);
    // Without the width test the one-pixel '.' would lose its only column to the letter spacing
    // and the ellipsis tests would see no dots.
    if (c == ' ' || (size.width > 1 && x == size.width - 1))
        return 0;
    return x == 0 && y == 0 ? RED : GREY;
}

// Lays out one font as 224 records for the characters 32 to 255, each of three size bytes followed
// by 16-bit pixels in rows. A character without a glyph still takes its three zero bytes, because
// a record is found only by its order. An 'a' takes 3 + 4 x 5 x 2 = 43 bytes and the whole font
// 1972.
datagen::Bytes TestFontRecords()
{
    datagen::ByteWriter bytes;
    for (int c = 32; c < 256; ++c) {
        const GlyphSize size = SizeOf(c);
        bytes.U8(static_cast<std::uint32_t>(size.width));
        bytes.U8(static_cast<std::uint32_t>(size.height));
        bytes.U8(static_cast<std::uint32_t>(size.descent));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                bytes.U16(PixelOf(c, x, y));
    }
    return bytes.Take();
}

// A "fonts.mul" image holding the test font as fonts 0 and 2.
datagen::Bytes TestFontsImage()
{
    datagen::ByteWriter image;
    for (int font = 0; font < FontManager::NUM_FONTS; ++font) {
        const bool present = font == TEST_FONT || font == SECOND_FONT;
        // One flag byte stands before each font. An absent font is that zero byte alone, so the
        // image is 2 x 1973 + 23 = 3969 bytes long.
        image.U8(present ? 1 : 0);
        if (present)
            image.Append(TestFontRecords());
    }
    return image.Take();
}

// Loads the fonts from memory rather than from a file, so these tests need no data directory. The
// fonts are static state of FontManager, so each test loads them anew and the destructor gives
// them back, which also undoes what a test did to a font's flags.
class TestFonts : public testing::Test {
protected:
    TestFonts()
    {
        const datagen::Bytes image = TestFontsImage();
        // An ASSERT cannot stand here, since it returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(FontManager::ReadFonts(image.data(), image.size()));
    }
    ~TestFonts() override { FontManager::shutdown(); }

    texttest::DrawingSettings settings;
};

TEST_F(TestFonts, PresentFontsAreLoadedAndOnlyNumbersZeroToTwentyFourAreFonts)
{
    EXPECT_TRUE(FontManager::ValidFont(TEST_FONT));
    EXPECT_FALSE(FontManager::ValidFont(1));
    EXPECT_TRUE(FontManager::ValidFont(SECOND_FONT));
    // Numbers far outside the table, up to the limits of int, have to be refused before they are
    // used as an index.
    for (const int font : {-1, 25, 1000, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(FontManager::ValidFont(font)) << font;
        EXPECT_EQ(FontManager::GetCharWidth(font, 'a'), 0) << font;
        EXPECT_EQ(FontManager::GetStringWidth(font, 2, "ab"), 0) << font;
        // The odd starting value shows that a refused call leaves the output alone rather than
        // setting it to 0.
        int width = -7;
        EXPECT_FALSE(FontManager::CalcInfo(font, "ab", &width, nullptr, nullptr)) << font;
        EXPECT_EQ(width, -7) << font;
        EXPECT_EQ(FontManager::GetWordWrapBreak(font, "ab cd", 5), -1) << font;
    }
}

TEST_F(TestFonts, GlyphSizesAndValidCharacters)
{
    EXPECT_EQ(FontManager::GetCharWidth(TEST_FONT, 'a'), 4);
    EXPECT_EQ(FontManager::GetCharHeight(TEST_FONT, 'q'), 7);
    EXPECT_EQ(FontManager::GetCharWidth(TEST_FONT, 0xE9), 4);
    EXPECT_TRUE(FontManager::ValidChar(TEST_FONT, 0xE9));
    // 0, 10, 31, 256 and -1 lie outside the 32 to 255 that a font stores; 'B', 127 and 255 lie
    // inside but have empty records. Both kinds count as invalid.
    for (const int c : {0, 10, 31, int{'B'}, 127, 255, 256, -1})
        EXPECT_FALSE(FontManager::ValidChar(TEST_FONT, c)) << c;
    // The count limits the measuring to 3 x 4 = 12 pixels; in the next check the string ends
    // before its count of 10, and the terminator stops it at 8.
    EXPECT_EQ(FontManager::GetStringWidth(TEST_FONT, 3, "abcdef"), 12);
    EXPECT_EQ(FontManager::GetStringWidth(TEST_FONT, 10, "ab"), 8);
}

TEST_F(TestFonts, MetricsOfAStringComeFromItsTallestAndDeepestGlyphs)
{
    int width = 0, height = 0, baseline = 0;
    // 'A' stands 7 rows above the baseline's lower edge and 'q' only 5, but 'q' alone goes 2 below
    // it. The height of 9 is therefore more than either glyph's own 7.
    ASSERT_TRUE(FontManager::CalcInfo(TEST_FONT, "Aq", &width, &height, &baseline));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 9);    // ascent 7, descent 2
    EXPECT_EQ(baseline, 6);  // ascent - 1
    // The byte 0xE9 is negative where char is signed, so it has to be read as unsigned to find its
    // glyph.
    ASSERT_TRUE(FontManager::CalcInfo(TEST_FONT, "\xE9", &width, &height, &baseline));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 6);
    EXPECT_FALSE(FontManager::CalcInfo(TEST_FONT, nullptr, &width, &height, &baseline));
}

TEST_F(TestFonts, ANewlineEndsTheDrawnStringButNotTheMeasuredOne)
{
    int width = 0;
    // The newline has no glyph and adds no width, so the four letters give 4 x 4 = 16.
    ASSERT_TRUE(FontManager::CalcInfo(TEST_FONT, "ab\ncd", &width, nullptr, nullptr));
    EXPECT_EQ(width, 16);
    Canvas canvas(30, 8);
    EXPECT_EQ(FontManager::DrawStringBuf(0, 5, TEST_FONT, 0, "ab\ncd", canvas.Pixels(), canvas.Width(), nullptr), 1);
    EXPECT_EQ(canvas.LastColumn(), 6);  // 'b' ends in column 6; 'c' would begin at 8
}

TEST_F(TestFonts, ADrawnGlyphSitsOnItsBaseline)
{
    Canvas canvas(10, 10);
    // The y argument is the baseline row, not the top. A glyph's top row is y + descent - height +
    // 1: 5 + 0 - 5 + 1 = 1 for 'a' and 5 + 2 - 7 + 1 = 1 for 'q'.
    ASSERT_EQ(FontManager::DrawStringBuf(1, 5, TEST_FONT, 0, "aq", canvas.Pixels(), canvas.Width(), nullptr), 1);
    // 'a' covers rows 1-5, 'q' rows 1-7, 2 below the baseline on row 5.
    const std::vector<std::string> expected = {
        "..........", ".rgg.rgg..", ".ggg.ggg..", ".ggg.ggg..", ".ggg.ggg..",
        ".ggg.ggg..", ".....ggg..", ".....ggg..", "..........", "..........",
    };
    EXPECT_EQ(canvas.Rows({{GREY, 'g'}, {RED, 'r'}}), expected);
}

// The expected value is the index of the last character on the first line, or -1 when the text is
// not broken.
struct BreakCase {
    const char* text;
    int width;
    int expected;
};

// A space is a break only from index 2 on. With " abcd" at 8 pixels the space and 'a' take 6 and
// 'b' would make 10, so the line ends at index 1 by overflow, not at the space.
TEST_F(TestFonts, WordWrapBreaks)
{
    const BreakCase cases[] = {
        {"ab cd", 16, 1},    // a b space c fit (14), d does not: the line is "ab"
        {"ab cd", 18, -1},   // everything fits
        {" abcd", 8, 1},     // a space at index 0 is never a break
        {"a bcd", 8, 1},     // nor one at index 1
        {"abcdef", 10, 1},   // no space: break before the character that overflows
        {"Wab", 10, -1},     // the first character alone is too wide: one unbroken line
        {"", 10, -1},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(FontManager::GetWordWrapBreak(TEST_FONT, c.text, c.width), c.expected) << c.text << " at " << c.width;
}

TEST_F(TestFonts, WrappedTextIsMeasuredLineByLineWithItsIndent)
{
    int width = 0, height = 0, baseline = 0;
    // "aaa " takes 14 pixels and the next 'b' would make 18, so each word gets its own line: 12
    // wide, 3 x 5 = 15 high. The baseline is that of the first line, ascent 5 - 1 = 4.
    ASSERT_TRUE(FontManager::CalcInfoWrap(TEST_FONT, "aaa bbb ccc", 16, &width, &height, &baseline, 0));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 15);
    EXPECT_EQ(baseline, 4);
    // Lines "aaa", "  bbb", "  ccc": the indent makes the later ones 16 wide.
    ASSERT_TRUE(FontManager::CalcInfoWrap(TEST_FONT, "aaa bbb ccc", 16, &width, &height, &baseline, 2));
    // The indent counts spaces, not pixels: two spaces of 2 pixels and a word of 12 make 16, which
    // still fits the wrap width exactly.
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 15);
    EXPECT_FALSE(FontManager::CalcInfoWrap(TEST_FONT, nullptr, 16, &width, &height, &baseline, 0));
}

TEST_F(TestFonts, AnIndentWiderThanTheWrapWidthStillConsumesTheText)
{
    // Each line takes one 'a' after its three indent spaces: "a", then "   a" three times.
    int width = 0, height = 0;
    // The indent alone is 3 x 2 = 6 pixels, more than the wrap width of 5. Unless each line took
    // at least one character the wrapping would never end. Four lines of 5 rows give 20, and the
    // widest is 6 + 4 = 10.
    ASSERT_TRUE(FontManager::CalcInfoWrap(TEST_FONT, "aaaa", 5, &width, &height, nullptr, 3));
    EXPECT_EQ(height, 20);
    EXPECT_EQ(width, 10);
    Canvas canvas(16, 24);
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "aaaa", 5, canvas.Pixels(), canvas.Width(), nullptr,
                                             3, 0),
              20);
}

TEST_F(TestFonts, WrappedDrawingIndentsLaterLinesAndReturnsItsHeight)
{
    Canvas canvas(20, 50);
    // Here y is the top of the first line, unlike in DrawStringBuf, where it is the baseline. The
    // last argument is a least line height, and 0 leaves each line the height of its glyphs.
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "aaa bbb ccc", 16, canvas.Pixels(), canvas.Width(),
                                             nullptr, 2, 0),
              15);
    // The first line's top on row 0, the second's on row 5, both indented lines from column 4.
    EXPECT_EQ(canvas.At(0, 0), RED);
    EXPECT_EQ(canvas.At(0, 5), 0);
    EXPECT_EQ(canvas.At(4, 5), RED);
    EXPECT_EQ(canvas.At(4, 10), RED);
    EXPECT_EQ(canvas.At(4, 15), 0);
    // A least line height of 15 stretches the three 5-row lines to 3 x 15 = 45, which the canvas
    // of 50 rows can hold.
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "aaa bbb ccc", 16, canvas.Pixels(), canvas.Width(),
                                             nullptr, 0, 15),
              45);
    // An empty text still counts as one line, so it returns the least line height: 7 here and 0 in
    // the next call. A missing font returns 0.
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "", 16, canvas.Pixels(), canvas.Width(), nullptr, 0,
                                             7),
              7);
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "", 16, canvas.Pixels(), canvas.Width(), nullptr, 0,
                                             0),
              0);
    EXPECT_EQ(FontManager::DrawStringBufWrap(0, 0, 1, 0, "ab", 16, canvas.Pixels(), canvas.Width(), nullptr, 0, 0), 0);
}

// A position is the first character whose right end is not left of x. 'a' ends at 4, so x = 4
// still answers 0 and x = 5 answers 1; past the end the answer is the length of the text.
TEST_F(TestFonts, PositionsOfCharactersInOneLine)
{
    const struct {
        int x;
        int index;
    } cases[] = {{-3, 0}, {0, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {100, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(FontManager::GetPosAtX(TEST_FONT, "ab", c.x), c.index) << c.x;
    EXPECT_EQ(FontManager::GetPosAtX(TEST_FONT, "", 5), 0);
}

TEST_F(TestFonts, CaretPositionsInWrappedText)
{
    // "ab cd" at 16 pixels: "ab" and "cd", the space between them dropped.
    const struct {
        // Index 2 is the caret after 'b', still on the first line at x = 8. Index 3 is 'c', which
        // begins the second line at (0, 5), so the dropped space leaves no caret place of its own
        // there.
        int index;
        int x;
        int y;
    } cases[] = {{0, 0, 0}, {1, 4, 0}, {2, 8, 0}, {3, 0, 5}, {4, 4, 5}, {5, 8, 5}};
    for (const auto& c : cases) {
        // Starting from -1 shows that both outputs are written, even where the answer is 0, as it
        // is for the missing font below.
        int x = -1, y = -1;
        FontManager::GetStringWrapEndXY(TEST_FONT, c.index, "ab cd", 16, &x, &y);
        EXPECT_EQ(x, c.x) << c.index;
        EXPECT_EQ(y, c.y) << c.index;
    }
    int x = -1, y = -1;
    FontManager::GetStringWrapEndXY(1, 1, "ab cd", 16, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Row 5 selects the second line, which begins at index 3, and x = 5 is past the first 4-pixel
    // letter, so the answer is 3 + 1 = 4.
    EXPECT_EQ(FontManager::GetWrapPosAtXY(TEST_FONT, "ab cd", 16, 5, 5), 4);
    // A point right of a line answers that line's end, not the end of the text; negative
    // coordinates answer the start.
    EXPECT_EQ(FontManager::GetWrapPosAtXY(TEST_FONT, "ab cd", 16, 100, 0), 2);
    EXPECT_EQ(FontManager::GetWrapPosAtXY(TEST_FONT, "ab cd", 16, -1, -1), 0);
}

TEST_F(TestFonts, AGlyphIsDrawnWholeAcrossOrNotAtAll)
{
    Canvas canvas(20, 8);
    const RECT leftCut = {1, 0, 20, 8};
    FontManager::DrawStringBuf(0, 5, TEST_FONT, 0, "ab", canvas.Pixels(), canvas.Width(), &leftCut);
    EXPECT_EQ(canvas.CountNonZero(), 0);  // 'a' starts left of the clip: nothing of the string
    // The blank spacing column counts as part of the glyph: 'b' shows pixels only in columns 4 to
    // 6, inside the clip, but its width reaches 8, past the right edge at 7.
    const RECT rightCut = {0, 0, 7, 8};
    FontManager::DrawStringBuf(0, 5, TEST_FONT, 0, "ab", canvas.Pixels(), canvas.Width(), &rightCut);
    EXPECT_EQ(canvas.LastColumn(), 2);  // 'b' would end on the clip's right edge
}

TEST_F(TestFonts, RowsOutsideTheClipAreCutAndTheFollowingGlyphsStayInPlace)
{
    Canvas canvas(12, 12);
    const RECT below = {0, 10, 12, 12};
    // 'a' covers rows 4-8, all above the clip; 'q' rows 4-10, of which row 10 shows.
    EXPECT_EQ(FontManager::fontList[TEST_FONT]->DrawChar(0, 8, 0, 'a', canvas.Pixels(), canvas.Width(), &below), 4);
    FontManager::DrawStringBuf(0, 8, TEST_FONT, 0, "aq", canvas.Pixels(), canvas.Width(), &below);
    EXPECT_EQ(canvas.FirstColumn(), 4);
    // The one visible row of 'q' has three grey pixels in columns 4 to 6. The fourth is its blank
    // spacing.
    EXPECT_EQ(canvas.CountNonZero(), 3);
    EXPECT_EQ(canvas.At(4, 10), GREY);
    const RECT above = {0, 0, 12, 2};
    FontManager::DrawStringBuf(0, 8, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), &above);
    // The canvas is not cleared in between, so a count still at 3 means the second call added
    // nothing.
    EXPECT_EQ(canvas.CountNonZero(), 3);
}

TEST_F(TestFonts, AClipReachingPastTheBufferIsCutToTheBuffer)
{
    Canvas canvas(10, 6);
    const RECT huge = {-500, -500, 5000, 5000};
    // The first three calls draw nothing: the glyph would end at column 12 of 10, lie wholly below
    // the six rows, or start at column -1. Sideways the buffer edge acts like a clip edge and
    // drops the glyph whole.
    FontManager::DrawStringBuf(8, 4, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), &huge);
    FontManager::DrawStringBuf(0, 40, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), &huge);
    FontManager::DrawStringBuf(-1, 3, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), &huge);
    EXPECT_EQ(canvas.CountNonZero(), 0);
    FontManager::DrawStringBuf(0, 2, TEST_FONT, 0, "aq", canvas.Pixels(), canvas.Width(), &huge);
    EXPECT_EQ(canvas.At(0, 0), GREY);  // 'a' from row -2: its rows 2-4 show on rows 0-2
    EXPECT_EQ(canvas.At(4, 4), GREY);  // 'q' reaches row 4
    // A wrap width of 6 holds one letter a line, so the nine letters run through at least 45 rows,
    // far past the six of the canvas.
    FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "aaa bbb ccc", 6, canvas.Pixels(), canvas.Width(), &huge, 0, 0);
    // A pitch wider than the buffer keeps to the rows its pixels hold.
    FontManager::DrawStringBuf(12, 2, TEST_FONT, 0, "q", canvas.Pixels(), 20, &huge);
    // The canvas has 60 pixels, three rows at pitch 20. The rows 3 and 4 that 'q' also reaches
    // would begin at pixels 60 and 80, so they have to be dropped.
    EXPECT_EQ(canvas.At(2, 5), GREY);  // (12, 2) at pitch 20 is pixel 52 = (2, 5) of the buffer
}

TEST_F(TestFonts, HuesRecolourEveryPixelOrOnlyTheGreyOnes)
{
    const rendertest::TestHue hue;
    // Hue numbers passed to drawing start at 1, because 0 means that the pixels keep their own
    // colours.
    const int hueNumber = rendertest::TEST_HUE_INDEX + 1;
    Canvas canvas(4, 5);
    // With partialHue set, only pixels whose three components are equal are recoloured, so the red
    // corner stays. With it cleared the corner changes too: its red component 31 picks ramp entry
    // 31, as the grey pixels pick entry 16.
    FontManager::fontList[TEST_FONT]->partialHue = 1;
    FontManager::DrawStringBuf(0, 4, TEST_FONT, hueNumber, "a", canvas.Pixels(), canvas.Width(), nullptr);
    EXPECT_EQ(canvas.At(0, 0), RED);
    EXPECT_EQ(canvas.At(1, 0), rendertest::TestRampColour(16));
    FontManager::fontList[TEST_FONT]->partialHue = 0;
    FontManager::DrawStringBuf(0, 4, TEST_FONT, hueNumber, "a", canvas.Pixels(), canvas.Width(), nullptr);
    EXPECT_EQ(canvas.At(0, 0), rendertest::TestRampColour(31));
    EXPECT_EQ(canvas.At(2, 3), rendertest::TestRampColour(16));
    // A zero pixel is transparent and gets no hue, so the spacing column keeps what the canvas
    // held.
    EXPECT_EQ(canvas.At(3, 3), 0);
    FontManager::DrawStringBuf(0, 4, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), nullptr);
    EXPECT_EQ(canvas.At(0, 0), RED);
    EXPECT_EQ(canvas.At(1, 0), GREY);
}

TEST_F(TestFonts, On565DisplaysOnlyGlyphPixelsAreConverted)
{
    use565 = true;
    Canvas canvas(4, 5);
    // A background that is not zero shows whether drawing touches pixels it does not own.
    // Converting the buffer as a whole would also alter the pixels under the blank column.
    canvas.Fill(0x7FFF);
    FontManager::DrawStringBuf(0, 4, TEST_FONT, 0, "a", canvas.Pixels(), canvas.Width(), nullptr);
    EXPECT_EQ(canvas.At(1, 1), convert555To565(GREY));
    EXPECT_EQ(canvas.At(0, 0), convert555To565(RED));
    EXPECT_EQ(canvas.At(3, 1), 0x7FFF);  // under the blank spacing column
}

TEST_F(TestFonts, TheEllipsisCutsWhereTheTextWouldPassTheClip)
{
    Canvas canvas(40, 6);
    const RECT clip = {0, 0, 20, 6};
    // Five letters take 20 pixels and end exactly on the clip's edge, so no ellipsis is needed.
    // The last visible column is 18 because column 19 is spacing.
    FontManager::DrawStringBufEllips(0, 4, TEST_FONT, 0, "abcde", canvas.Pixels(), canvas.Width(), &clip);
    EXPECT_EQ(canvas.LastColumn(), 18);  // 20 wide: ends on the clip's edge, drawn whole
    EXPECT_EQ(canvas.At(16, 0), RED);
    const std::vector<std::string> cut = {
        "rgg.rgg.rgg.rgg.........................",
        "ggg.ggg.ggg.ggg.........................",
        "ggg.ggg.ggg.ggg.........................",
        "ggg.ggg.ggg.ggg.........................",
        "ggg.ggg.ggg.ggg.rrr.....................",  // the three one-pixel dots
        "........................................",
    };
    // Both texts are cut alike: four letters and three dots take 16 + 3 = 19 of the 20 pixels,
    // while five letters and the dots would take 23.
    for (const char* text : {"abcdeq", "abcdefghij"}) {
        Canvas cutCanvas(40, 6);
        FontManager::DrawStringBufEllips(0, 4, TEST_FONT, 0, text, cutCanvas.Pixels(), cutCanvas.Width(), &clip);
        EXPECT_EQ(cutCanvas.Rows({{GREY, 'g'}, {RED, 'r'}}), cut) << text;
    }
    Canvas narrower(40, 6);
    // One pixel less and the same five letters no longer fit. The cut form is exactly 19 wide and
    // still does.
    const RECT oneLess = {0, 0, 19, 6};
    FontManager::DrawStringBufEllips(0, 4, TEST_FONT, 0, "abcde", narrower.Pixels(), narrower.Width(), &oneLess);
    EXPECT_EQ(narrower.Rows({{GREY, 'g'}, {RED, 'r'}}), cut);
}

TEST_F(TestFonts, TheWideEllipsisUsesTheEightBitGlyphsAndSkipsOtherUnits)
{
    Canvas canvas(20, 6);
    // 0x263A does not fit an 8-bit font, so it is passed over without taking any width.
    const std::uint16_t text[] = {'a', 0x263A, 'b', 0};
    EXPECT_EQ(FontManager::DrawStringBufEllips(0, 4, TEST_FONT, 0, text, canvas.Pixels(), canvas.Width(), nullptr), 1);
    EXPECT_EQ(canvas.At(4, 0), RED);  // 'b' right after 'a'
    EXPECT_EQ(canvas.LastColumn(), 6);
    EXPECT_EQ(FontManager::DrawStringBufEllips(0, 4, 1, 0, text, canvas.Pixels(), canvas.Width(), nullptr), 0);
}

TEST_F(TestFonts, AMissingFontDrawsNothingAndAnswersZero)
{
    Canvas canvas(20, 6);
    // Each refused call writes one message, for the absent font 1 as for the number 30 beyond the
    // table. Capturing stderr lets the test compare them.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FontManager::DrawStringBuf(0, 4, 1, 0, "ab", canvas.Pixels(), canvas.Width(), nullptr), 0);
    EXPECT_EQ(FontManager::DrawStringBufEllips(0, 4, 30, 0, "ab", canvas.Pixels(), canvas.Width(), nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Missing Font!\nError: Missing Font!\n");
    EXPECT_EQ(canvas.CountNonZero(), 0);
}

// The word filter is for received speech and UTF-16 text: the program's 8-bit texts are drawn as
// they stand, listed words and all.
TEST_F(TestFonts, ListedObsceneWordsAreDrawnAsTheyStandIn8BitText)
{
    texttest::DrawingSettings::ListObsceneWord("ab");
    Canvas drawn(20, 6);
    FontManager::DrawStringBuf(0, 4, TEST_FONT, 0, "xaby", drawn.Pixels(), drawn.Width(), nullptr);
    // All four letters are there: the last starts at 3 x 4 = 12 and its visible columns end at 14.
    // The other two ways of drawing give the same column.
    EXPECT_EQ(drawn.LastColumn(), 14);
    Canvas wrapped(20, 6);
    FontManager::DrawStringBufWrap(0, 0, TEST_FONT, 0, "xaby", 100, wrapped.Pixels(), wrapped.Width(), nullptr, 0, 0);
    EXPECT_EQ(wrapped.LastColumn(), 14);
    Canvas ellipsis(20, 6);
    FontManager::DrawStringBufEllips(0, 4, TEST_FONT, 0, "xaby", ellipsis.Pixels(), ellipsis.Width(), nullptr);
    EXPECT_EQ(ellipsis.LastColumn(), 14);
}

TEST_F(TestFonts, APatchReplacesAFontWithAnUnhuedOne)
{
    FontManager::fontList[SECOND_FONT]->partialHue = 1;
    const datagen::Bytes records = TestFontRecords();
    // The flag set just above belongs to the font being replaced, so the new one starts with
    // partialHue 0. Patching also fills a slot that was empty, as font 1 shows.
    ASSERT_TRUE(FontManager::PatchFont(SECOND_FONT, records.data(), records.size()));
    EXPECT_EQ(FontManager::fontList[SECOND_FONT]->partialHue, 0);
    EXPECT_EQ(FontManager::GetCharWidth(SECOND_FONT, 'W'), 12);
    ASSERT_TRUE(FontManager::PatchFont(1, records.data(), records.size()));
    EXPECT_TRUE(FontManager::ValidFont(1));
    // A patch that is one byte short must leave the old font in place. Comparing the pointer shows
    // that it was not freed and replaced on the way.
    CFont* before = FontManager::fontList[TEST_FONT];
    EXPECT_FALSE(FontManager::PatchFont(TEST_FONT, records.data(), records.size() - 1));
    EXPECT_FALSE(FontManager::PatchFont(25, records.data(), records.size()));
    EXPECT_FALSE(FontManager::PatchFont(-1, records.data(), records.size()));
    EXPECT_EQ(FontManager::fontList[TEST_FONT], before);
}

// Damaged images of "fonts.mul": what is whole is kept, the rest is absent, and nothing is read
// past the bytes.
TEST(DamagedFontFiles, ReadWhatIsWholeAndLeaveTheRestAbsent)
{
    const datagen::Bytes whole = TestFontsImage();
    const datagen::Bytes records = TestFontRecords();
    // The flag byte and the records of one present font, 1973 bytes in all; the cuts below are
    // counted from it.
    const std::size_t fontBytes = 1 + records.size();
    struct Case {
        const char* name;
        datagen::Bytes bytes;
        int validUpTo;  // fonts 0 to validUpTo - 1 as in the whole image, the rest absent
        bool complete;
    };
    // The flag says present and the first glyph claims 255 x 255 pixels, 130050 bytes, of which
    // six follow.
    datagen::Bytes huge = {1, 255, 255, 0, 1, 2, 3, 4, 5, 6};
    datagen::Bytes absentOnly(FontManager::NUM_FONTS, 0);
    const Case cases[] = {
        {"empty", {}, 0, false},
        {"cut inside font 0", datagen::Bytes(whole.begin(), whole.begin() + 500), 0, false},
        {"cut inside font 2", datagen::Bytes(whole.begin(), whole.begin() + static_cast<long>(fontBytes + 2 + 100)), 2,
         false},
        {"cut after font 2", datagen::Bytes(whole.begin(), whole.begin() + static_cast<long>(fontBytes + 1 + fontBytes)),
         3, false},
        {"a glyph of 255 x 255 in ten bytes", huge, 0, false},
        {"every font absent", absentOnly, 0, true},
        {"whole", whole, 25, true},
    };
    // The cases run in one process without a shutdown between them, so each ReadFonts also has to
    // drop the fonts of the case before. After "cut after font 2" left two fonts, the next case
    // expects none.
    for (const Case& c : cases) {
        EXPECT_EQ(FontManager::ReadFonts(c.bytes.data(), c.bytes.size()), c.complete) << c.name;
        for (int font = 0; font < FontManager::NUM_FONTS; ++font) {
            const bool expected = font < c.validUpTo && (font == TEST_FONT || font == SECOND_FONT);
            EXPECT_EQ(FontManager::ValidFont(font), expected) << c.name << ", font " << font;
        }
        Canvas canvas(16, 8);
        // Drawing with an absent font writes an error message; it is captured here only to keep it
        // out of the test output. The call matters for the cases where the font was cut.
        testing::internal::CaptureStderr();
        FontManager::DrawStringBuf(0, 5, SECOND_FONT, 0, "ab", canvas.Pixels(), canvas.Width(), nullptr);
        (void)testing::internal::GetCapturedStderr();
    }
    FontManager::shutdown();
}

TEST(FontLines, LinesRunBetweenBothEndsAndSkipPointsOutsideTheBuffer)
{
    Canvas canvas(6, 10);
    FontManager::DrawLine(4, 1, 1, 1, 1, canvas.Buffer());
    FontManager::DrawLine(5, 8, 5, 6, 2, canvas.Buffer());
    FontManager::DrawLine(-5, 9, 40, 9, 4, canvas.Buffer());
    // The step is 3 x 65536 / 9 = 21845, rounded down. Nine steps give 196605, just short of
    // 196608, so the line ends in column 2. It is drawn last and overwrites one pixel of the
    // bottom row.
    FontManager::DrawLine(0, 0, 3, 9, 3, canvas.Buffer());
    const std::vector<std::string> expected = {
        "3.....",  // (0, 0) to (3, 9): 16.16 steps of 3 / 9, truncated, never reach column 3
        "3aaaa.",  // (4, 1) to (1, 1)
        "3.....",  //
        "3.....",  //
        ".3....",  //
        ".3....",  //
        ".3...b",  // (5, 8) to (5, 6)
        "..3..b",  //
        "..3..b",  //
        "dd3ddd",  // a row from outside the buffer, cut to it
    };
    EXPECT_EQ(canvas.Rows({{1, 'a'}, {2, 'b'}, {3, '3'}, {4, 'd'}}), expected);
}

TEST(FontLines, WhiteLinesGoHalfwayToWhiteAndCopiedLinesTakeTheSourcePixels)
{
    Canvas canvas(4, 3), source(4, 3);
    // Every source pixel has its own value, so a copy from the wrong place would show; row 2
    // begins at 0x100 + 2 x 4 = 0x108.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.Set(x, y, static_cast<std::uint16_t>(0x100 + y * 4 + x));
    canvas.Set(1, 0, 0x7FFF);
    // The mask 0x7BDE clears the lowest bit of each component, so that halving moves no bit into
    // the component beside it. White loses that bit: 31 becomes 15 + 15 = 30.
    FontManager::DrawWhiteLine_TL(0, 0, 1, 0, canvas.Buffer());
    EXPECT_EQ(canvas.At(0, 0), 0x3DEF);  // (0 AND 0x7BDE) / 2 + 0x3DEF
    EXPECT_EQ(canvas.At(1, 0), 0x7BDE);  // (0x7FFF AND 0x7BDE) / 2 + 0x3DEF
    FontManager::DrawLineFromBuf(0, 2, 3, 2, canvas.Buffer(), source.Buffer());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(canvas.At(x, 2), 0x108 + x);
    EXPECT_EQ(canvas.At(2, 1), 0);
}

TEST(FontRectangles, FillWholePairsOfColumnsCutToTheBuffer)
{
    Canvas canvas(12, 6);
    // Both corners belong to the rectangle: columns 0 to 9 and rows 3 to 4. The left column has to
    // be even and the right one odd, so the width is made of whole pairs.
    EXPECT_EQ(FontManager::DrawRect(0, 3, 9, 4, 7, canvas.Buffer()), 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(canvas.At(x, y), (y == 3 || y == 4) && x <= 9 ? 7 : 0) << x << "," << y;
    // Only columns 10 and 11 and rows 0 and 1 of this rectangle lie on the 12 x 6 canvas; the rest
    // is cut off.
    FontManager::DrawRect(10, -4, 21, 1, 9, canvas.Buffer());
    EXPECT_EQ(canvas.At(11, 1), 9);
    EXPECT_EQ(canvas.At(10, 0), 9);
    EXPECT_EQ(canvas.At(11, 2), 0);
}

TEST(FontRectanglesDeathTest, AnOddLeftColumnIsAProgrammingError)
{
    // The canvas is made inside the statement, which runs in a child process that ends with code
    // 1. The pattern is the failed condition as it appears on stderr.
    EXPECT_EXIT(
        {
            Canvas canvas(12, 6);
            FontManager::DrawRect(1, 0, 9, 1, 7, canvas.Buffer());
        },
        testing::ExitedWithCode(1), "x1%2==0");
    EXPECT_EXIT(
        {
            Canvas canvas(12, 6);
            FontManager::DrawRect(0, 0, 8, 1, 7, canvas.Buffer());
        },
        testing::ExitedWithCode(1), "x2%2==1");
}

// The sample data set's "fonts.mul", started as the client starts it.
class SampleFonts : public testing::Test {
protected:
    // The directory is changed in the initialiser list, before the body runs, because the managers
    // open their files by bare names. FileManager is shut down first so that it starts from this
    // directory and not from an earlier one.
    SampleFonts() : cwd(datatest::SharedSample().path())
    {
        FileManager::shutdown();
        FileManager::startup();
        FontManager::startup();
    }
    ~SampleFonts() override
    {
        // Shutting down goes in the reverse order of starting up. The member cwd is destroyed only
        // after this body, so the directory still holds during both calls.
        FontManager::shutdown();
        FileManager::shutdown();
    }

    ektest::ScopedChdir cwd;
};

TEST_F(SampleFonts, EveryFontDrawsPrintableAsciiAndLatin1)
{
    for (int font = 0; font < FontManager::NUM_FONTS; ++font) {
        ASSERT_TRUE(FontManager::ValidFont(font)) << font;
        // The characters 127 to 159 have no glyph in any sample font; the other 191 of the 224
        // stored ones do.
        for (int c = 32; c < 256; ++c)
            EXPECT_EQ(FontManager::ValidChar(font, c), c < 127 || c >= 160) << "font " << font << ", character " << c;
    }
}

TEST_F(SampleFonts, StartUpSetsThePartialHueFlagsOfTheFirstNineFonts)
{
    // The table is read only for fonts 0 to 8; every later font has to have the flag at 0.
    for (int font = 0; font < FontManager::NUM_FONTS; ++font)
        EXPECT_EQ(FontManager::fontList[font]->partialHue, font < 9 ? fFontPHue[font] : 0) << font;
    // Start-up also registers PatchFont as the receiver of font patches, through which the patch
    // file reaches the fonts.
    EXPECT_EQ(verDataReceivers.font, &FontManager::PatchFont);
}

TEST_F(SampleFonts, GlyphsHoldThePixelsTheFileGives)
{
    for (const int font : {1, 7, 9}) {
        const datagen::FontGlyph expected = datagen::MakeFontGlyph(datagen::DesignedGlyph('A'), datagen::FontStyleOf(font));
        const std::uint16_t* glyph = FontManager::fontList[font]->Glyph('A');
        ASSERT_NE(glyph, nullptr);
        // The sizes are asserted before the pixels are compared, since the comparison reads as
        // many words as the expected glyph has. The pixels start after the bitmap's header words,
        // and the descents are indexed from character 32.
        ASSERT_EQ(BitmapWidth(glyph), expected.width) << font;
        ASSERT_EQ(BitmapHeight(glyph), expected.height) << font;
        EXPECT_EQ(FontManager::fontList[font]->descent['A' - 32], expected.descent) << font;
        EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), glyph + BITMAP_HEADER_WORDS)) << font;
    }
}

TEST_F(SampleFonts, ThePatchFileReplacesItsFontOnceTheFontsAreLoaded)
{
    const datagen::FontGlyph patched =
        datagen::MakeFontGlyph(datagen::DesignedGlyph('A'), datagen::FontStyleOf(datagen::PATCHED_FONT, true));
    // The patched 'A' must differ in width from the loaded one, or the checks below would pass
    // without any patch.
    ASSERT_NE(BitmapWidth(FontManager::fontList[datagen::PATCHED_FONT]->Glyph('A')), patched.width);
    LoadVersionFile();
    // The font is looked up again after the patch, because patching may put another object in the
    // slot.
    const CFont* font = FontManager::fontList[datagen::PATCHED_FONT];
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->partialHue, 0);
    const std::uint16_t* glyph = font->Glyph('A');
    ASSERT_EQ(BitmapWidth(glyph), patched.width);
    EXPECT_TRUE(std::equal(patched.pixels.begin(), patched.pixels.end(), glyph + BITMAP_HEADER_WORDS));
    FreeVersionFile();
}

TEST_F(SampleFonts, ShutDownFreesTheFontsAndUnmapsTheUnicodeFonts)
{
    // Called only for its effect: measuring a character loads the first Unicode font, which gives
    // the shutdown something to release.
    UnicodeCharWidth('a');
    ASSERT_EQ(unicodeFontLoaded, 1);
    // The fixture's destructor calls shutdown once more, so a second call on freed fonts has to do
    // no harm.
    FontManager::shutdown();
    EXPECT_FALSE(FontManager::ValidFont(0));
    EXPECT_EQ(unicodeFontLoaded, 0);
    EXPECT_EQ(verDataReceivers.font, nullptr);
}

// A "fonts.mul" of 4 GiB, its fonts at the start and nothing after them: the fonts load and the file
// is named, but nothing beyond what the fonts take is read.
TEST(FontsFile, AFileLargerThanItsFontsCanHoldIsNamedAndReadOnlyAsFarAsItsFonts)
{
    const ektest::TempDir dir;
    const datagen::Bytes image = TestFontsImage();
    ektest::writeFile(dir.file("fonts.mul"), std::string(image.begin(), image.end()));
    // Growing the file fills it with zeros. The shift is done in uintmax_t because 1 << 32 does
    // not fit an int, and a size of 2 to the 32nd is 0 when kept in 32 bits.
    std::filesystem::resize_file(dir.file("fonts.mul"), std::uintmax_t{1} << 32);
    const ektest::ScopedChdir cwd(dir.path());
    FileManager::shutdown();
    FileManager::startup();
    const ektest::LogWatch watch;
    FontManager::LoadFonts();
    EXPECT_TRUE(FontManager::ValidFont(TEST_FONT));
    EXPECT_TRUE(FontManager::ValidFont(SECOND_FONT));
    EXPECT_EQ(FontManager::GetCharWidth(TEST_FONT, 'a'), 4);
    // The limit is 25 fonts of one flag byte and 224 glyphs of 3 + 255 x 255 x 2 bytes each: 25 x
    // (1 + 224 x 130053) = 728296825.
    EXPECT_TRUE(watch.contains("EKReport::warning: FontManager::LoadFonts: 'fonts.mul' is larger than the 728296825 "
                               "bytes that 25 fonts can hold; only what its fonts take is read.\n"));
    FontManager::shutdown();
    FileManager::shutdown();
}

// The same file cut inside its second font keeps the first one.
TEST(FontsFile, AFileCutInsideAFontKeepsTheFontsBeforeIt)
{
    const ektest::TempDir dir;
    const datagen::Bytes image = TestFontsImage();
    // The last 30 bytes are the 22 flags of fonts 3 to 24 and the final 8 bytes of font 2, so the
    // cut falls inside font 2.
    ektest::writeFile(dir.file("fonts.mul"), std::string(image.begin(), image.end() - 30));
    const ektest::ScopedChdir cwd(dir.path());
    FileManager::shutdown();
    FileManager::startup();
    const ektest::LogWatch watch;
    FontManager::LoadFonts();
    EXPECT_TRUE(FontManager::ValidFont(TEST_FONT));
    EXPECT_FALSE(FontManager::ValidFont(SECOND_FONT));
    EXPECT_TRUE(watch.contains("ends inside font " + std::to_string(SECOND_FONT)));
    FontManager::shutdown();
    FileManager::shutdown();
}

// Unlike a damaged file, a missing one ends the program: start-up exits with code 1. The managers
// are restarted inside the statement so that only the child process sees the empty directory.
TEST(FontsFileDeathTest, AMissingFontsFileIsFatal)
{
    const ektest::TempDir empty;
    EXPECT_EXIT(
        {
            const ektest::ScopedChdir cwd(empty.path());
            FileManager::shutdown();
            FileManager::startup();
            FontManager::startup();
        },
        testing::ExitedWithCode(1), "FontManager::LoadFonts: cannot open 'fonts.mul'.");
}

}  // namespace
