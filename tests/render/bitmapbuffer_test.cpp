/*
 * Checks the block copies, the clip arithmetic, the 555 to 565 conversion and the bitmap buffers
 * against small results worked out by hand. The copy tests fill a source with Numbered, copy it
 * into a zeroed destination and compare the text that Rows makes of it, so a wrong offset shows as
 * a wrong number. ClipBlit is tested by itself from a table of cases, because its span alone says
 * which columns and rows are visible. The buffer tests pair each successful CreateBitmapBuffer
 * with a ReleaseBitmapBuffer under the same name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/bitmapbuffer.h"

namespace {

// A w x h block whose pixel (x, y) is 100 y + x + 1, so a copied pixel tells where it came from.
std::vector<std::uint16_t> Numbered(int w, int h)
{
    // Pixel values start at 1, because Rows prints 0 as untouched and a transparent copy would
    // skip it. The numbers stay unambiguous only while w is at most 100.
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint16_t>(100 * y + x + 1);
    return pixels;
}

// The destination as rows of text, "." for an untouched pixel.
std::vector<std::string> Rows(const std::vector<std::uint16_t>& pixels, int w)
{
    std::vector<std::string> rows;
    // Steps one row at a time, so the pixel count must be a multiple of w; otherwise the last row
    // would read past the end.
    for (std::size_t at = 0; at < pixels.size(); at += static_cast<std::size_t>(w)) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const std::uint16_t p = pixels[at + static_cast<std::size_t>(x)];
            row += (row.empty() ? "" : " ") + (p == 0 ? std::string(".") : std::to_string(p));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CopyBufToBuf, CopiesTheBlockCutAtTheRightAndBottomEdges)
{
    const std::vector<std::uint16_t> src = Numbered(3, 2);
    std::vector<std::uint16_t> dst(4 * 3);
    // At (2, 2) a 4 x 3 destination has room for two columns and one row, so only 1 and 2 of the
    // source's first row arrive.
    CopyBufToBuf(pixcpy, src.data(), 3, 2, 2, 2, dst.data(), 4, 3);
    EXPECT_EQ(Rows(dst, 4), (std::vector<std::string>{". . . .", ". . . .", ". . 1 2"}));
    dst.assign(dst.size(), 0);
    CopyBufToBuf(pixcpy, src.data(), 3, 2, 0, 0, dst.data(), 4, 3);
    EXPECT_EQ(Rows(dst, 4), (std::vector<std::string>{"1 2 3 .", "101 102 103 .", ". . . ."}));
}

TEST(CopyBufToBuf, NothingIsDrawnWhenNoColumnOrRowRemains)
{
    const std::vector<std::uint16_t> src = Numbered(3, 2);
    std::vector<std::uint16_t> dst(4 * 3);
    CopyBufToBuf(pixcpy, src.data(), 3, 2, 4, 0, dst.data(), 4, 3);   // count 0
    CopyBufToBuf(pixcpy, src.data(), 3, 2, 9, 0, dst.data(), 4, 3);   // count below 0
    CopyBufToBuf(pixcpy, src.data(), 3, 2, 0, 3, dst.data(), 4, 3);   // no row
    CopyBufToBuf(pixcpy, src.data(), 0, 2, 0, 0, dst.data(), 4, 3);   // an empty source
    EXPECT_EQ(dst, std::vector<std::uint16_t>(12, 0));
}

TEST(CopyBufToBuf, APositionAboveOrLeftOfTheDestinationIsCut)
{
    const std::vector<std::uint16_t> src = Numbered(3, 2);
    std::vector<std::uint16_t> dst(4 * 3);
    // One column and one row fall off the top left, so the first pixel copied is source (1, 1),
    // numbered 100 + 1 + 1 = 102.
    CopyBufToBuf(pixcpy, src.data(), 3, 2, -1, -1, dst.data(), 4, 3);
    EXPECT_EQ(Rows(dst, 4), (std::vector<std::string>{"102 103 . .", ". . . .", ". . . ."}));
}

TEST(CopyBufToBufClip, CopiesOnlyInsideTheClip)
{
    const std::vector<std::uint16_t> src = Numbered(4, 3);
    std::vector<std::uint16_t> dst(6 * 5);
    const RECT clip = {2, 1, 4, 3};
    // The block covers columns 1 to 4 and rows 0 to 2, the clip columns 2 to 3 and rows 1 to 2.
    // The first visible pixel is therefore source (1, 1), 102.
    CopyBufToBufClip(tp_pixcpy, src.data(), &clip, 4, 3, 1, 0, dst.data(), 6, 5);
    EXPECT_EQ(Rows(dst, 6), (std::vector<std::string>{". . . . . .", ". . 102 103 . .", ". . 202 203 . .",
                                                      ". . . . . .", ". . . . . ."}));
}

TEST(CopyBufToBufClip, AClipOutsideTheDestinationIsCutToIt)
{
    const std::vector<std::uint16_t> src = Numbered(4, 3);
    std::vector<std::uint16_t> dst(3 * 2);
    // The clip is larger than the destination on every side, so the destination's own edges have
    // to limit the copy.
    const RECT clip = {-10, -10, 50, 50};
    CopyBufToBufClip(pixcpy, src.data(), &clip, 4, 3, -1, -1, dst.data(), 3, 2);
    EXPECT_EQ(Rows(dst, 3), (std::vector<std::string>{"102 103 104", "202 203 204"}));
}

// The expected span is compared only when shows is true; the hidden cases leave it empty.
struct ClipCase {
    const char* name;
    RECT clip;
    int x, y, w, h;
    bool shows;
    BlitSpan span;
};

// A span reads leftSkip, count, firstRow, lastRow, and lastRow is inclusive. In "left cut" the
// block spans columns 10 to 24 and the clip starts at 20: 10 columns are skipped and 5 remain. In
// "top and bottom cut" the block starts at row 8 and the clip holds rows 10 and 11, which are
// block rows 2 to 3.
constexpr ClipCase CLIP_CASES[] = {
    {"inside", {0, 0, 100, 100}, 10, 20, 5, 6, true, {0, 5, 0, 5}},
    {"left cut", {20, 0, 100, 100}, 10, 0, 15, 1, true, {10, 5, 0, 0}},
    {"ends at the clip's left", {20, 0, 100, 100}, 10, 0, 10, 1, false, {}},
    {"ends before the clip's left", {20, 0, 100, 100}, 10, 0, 8, 1, false, {}},
    {"starts at the clip's right", {0, 0, 30, 100}, 30, 0, 5, 1, false, {}},
    {"right cut", {0, 0, 30, 100}, 28, 0, 5, 1, true, {0, 2, 0, 0}},
    {"top and bottom cut", {0, 10, 100, 12}, 0, 8, 3, 6, true, {0, 3, 2, 3}},
    {"ends at the clip's top", {0, 10, 100, 100}, 0, 4, 3, 6, false, {}},
    {"buffer edge", {0, 0, 1000, 1000}, 95, 98, 10, 10, true, {0, 5, 0, 1}},
    {"empty clip", {50, 50, 40, 60}, 0, 0, 100, 100, false, {}},
};

TEST(ClipBlit, FindsTheVisiblePart)
{
    for (const ClipCase& c : CLIP_CASES) {
        BlitSpan span{-1, -1, -1, -1};
        const bool shows = ClipBlit(c.clip, c.x, c.y, c.w, c.h, 100, 100, span);
        EXPECT_EQ(shows, c.shows) << c.name;
        if (shows && c.shows) {
            EXPECT_EQ(span.leftSkip, c.span.leftSkip) << c.name;
            EXPECT_EQ(span.count, c.span.count) << c.name;
            EXPECT_EQ(span.firstRow, c.span.firstRow) << c.name;
            EXPECT_EQ(span.lastRow, c.span.lastRow) << c.name;
        }
    }
}

TEST(ClipBlit, FarPositionsDoNotOverflow)
{
    BlitSpan span;
    const RECT clip = {0, 0, 100, 100};
    // Here x + w does not fit in 32 bits; a wrapped sum would turn negative and could pass for a
    // position near the view.
    EXPECT_FALSE(ClipBlit(clip, INT32_MAX - 2, 0, 1000, 10, 100, 100, span));
    EXPECT_FALSE(ClipBlit(clip, INT32_MIN + 2, 0, 1000, 10, 100, 100, span));
}

TEST(Convert555To565, MovesRedAndGreenUpOneBit)
{
    // Red and green shift left by one and blue stays: 0xF800 + 0x07C0 + 0x001F = 0xFFDF. Green's
    // new lowest bit, 0x0020, stays clear.
    EXPECT_EQ(convert555To565(0x7FFF), 0xFFDF);
    EXPECT_EQ(convert555To565(0x7C00), 0xF800);
    EXPECT_EQ(convert555To565(0x03E0), 0x07C0);
    EXPECT_EQ(convert555To565(0x001F), 0x001F);
    EXPECT_EQ(convert555To565(0), 0);
    // The source acts as a mask here: where it is 0 the destination pixel keeps its 555 value,
    // elsewhere the destination's own colour is converted in place.
    std::vector<std::uint16_t> dst = {0x7FFF, 0x7FFF, 0x7C00};
    const std::vector<std::uint16_t> src = {1, 0, 5};
    convertOpaque555To565(dst.data(), src.data(), 3);
    EXPECT_EQ(dst, (std::vector<std::uint16_t>{0xFFDF, 0x7FFF, 0xF800}));
}

TEST(BitmapBuffer, IsMadeClearedWithItsSizeInFront)
{
    std::uint16_t* buffer = CreateBitmapBuffer(5, 3, "test bitmap");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(BitmapWidth(buffer), 5);
    EXPECT_EQ(BitmapHeight(buffer), 3);
    const std::uint16_t* pixels = BitmapPixels(buffer);
    EXPECT_TRUE(std::all_of(pixels, pixels + 15, [](std::uint16_t p) { return p == 0; }));
    ReleaseBitmapBuffer(buffer, "test bitmap");
    // Sizes are clamped to what 16 bits hold, so -3 becomes 0 and 70000 becomes 65535. A buffer
    // without pixels is still a real buffer and has to be released.
    std::uint16_t* empty = CreateBitmapBuffer(-3, 70000, "test bitmap");
    EXPECT_EQ(BitmapWidth(empty), 0);
    EXPECT_EQ(BitmapHeight(empty), 65535);
    ReleaseBitmapBuffer(empty, "test bitmap");
    EXPECT_EQ(CreateBitmapBuffer(65535, 65535, "test bitmap"), nullptr);
}

// The one-call clear leaves what the pixel loop it replaces left, and nothing for no count.
TEST(BitmapBuffer, ClearPixelsZeroesExactlyTheCountedPixels)
{
    // The clear starts 3 pixels in, so the words before and after the range reveal a clear that
    // reaches too far. A negative count must act like 0.
    for (const std::ptrdiff_t count : {std::ptrdiff_t{-5}, std::ptrdiff_t{0}, std::ptrdiff_t{1}, std::ptrdiff_t{37}}) {
        std::vector<std::uint16_t> cleared(50), filled(50);
        for (std::size_t i = 0; i < cleared.size(); ++i)
            cleared[i] = filled[i] = static_cast<std::uint16_t>(0x1234 + i);
        ClearPixels(cleared.data() + 3, count);
        std::fill(filled.begin() + 3, filled.begin() + 3 + std::max<std::ptrdiff_t>(count, 0), std::uint16_t{0});
        EXPECT_EQ(cleared, filled) << count;
    }
}

}  // namespace
