// Window pictures from pieces of gump art: the nine-piece frame (a golden picture composed by the
// test itself, the ornaments and their limits), the three-piece field and the highlight bar.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "gui/framedrawing.h"
#include "gumpreference.h"
#include "render/bitmapbuffer.h"
#include "render/pixelops.h"
#include "world/datafiles.h"

namespace {

using namespace guitest;
namespace sample = datagen::world;

constexpr const char* TAG = "frame test";

struct Bitmap {
    Bitmap(int w, int h) : buffer(CreateBitmapBuffer(w, h, TAG)) {}
    ~Bitmap() { ReleaseBitmapBuffer(buffer, TAG); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return BitmapWidth(buffer); }
    int Height() const { return BitmapHeight(buffer); }
    std::uint16_t At(int x, int y) const { return BitmapPixels(buffer)[y * Width() + x]; }
    std::vector<std::uint16_t> Pixels() const
    {
        return std::vector<std::uint16_t>(BitmapPixels(buffer), BitmapPixels(buffer) + Width() * Height());
    }
    rendertest::Picture Picture() const { return {Width(), Height(), Pixels()}; }

    std::uint16_t* buffer;
};

class SampleFrames : public testing::Test {
protected:
    datatest::OpenDataFiles files{datatest::SharedSample().path(), {}};
};

// The nine-piece frame as its layout defines it, pixel by pixel, for frames whose corners are all
// as large as the edges are thick (the sample frames).
rendertest::Picture ReferenceFrame(int base, int w, int h)
{
    RefImage piece[9];
    for (int i = 0; i < 9; ++i)
        piece[i] = SampleGump(base + i);
    const int c = piece[0].width;  // corner size and edge thickness
    rendertest::Picture picture{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int column = x < c ? 0 : (x >= w - c ? 2 : 1);
            const int row = y < c ? 0 : (y >= h - c ? 2 : 1);
            const RefImage& p = piece[row * 3 + column];
            const int px = column == 0 ? x : (column == 2 ? x - (w - c) : (x - c) % p.width);
            const int py = row == 0 ? y : (row == 2 ? y - (h - c) : (y - c) % p.height);
            picture.pixels.push_back(p.At(px, py));
        }
    return picture;
}

TEST_F(SampleFrames, APlainFrameMatchesItsGoldenPicture)
{
    const rendertest::Picture expected = ReferenceFrame(sample::gump::FRAME_MENU, 100, 70);
    EXPECT_TRUE(MatchesGolden(expected, "resized_frame"));
    Bitmap frame(100, 70);
    DrawResized(sample::gump::FRAME_MENU, frame.buffer, 1);
    EXPECT_TRUE(frame.Picture() == expected);
    Bitmap again(100, 70);
    DrawResized(sample::gump::FRAME_MENU, again.buffer, 1);
    EXPECT_EQ(again.Pixels(), frame.Pixels());
}

// The pixels in which a frame with ornaments differs from the plain one.
std::vector<std::pair<int, int>> OrnamentPixels(int w, int h, unsigned seed)
{
    Bitmap plain(w, h), ornate(w, h);
    DrawResized(sample::gump::FRAME_MENU, plain.buffer, 1);
    std::srand(seed);
    DrawResized(sample::gump::FRAME_MENU, ornate.buffer, 0);
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (plain.At(x, y) != ornate.At(x, y))
                changed.emplace_back(x, y);
    return changed;
}

TEST_F(SampleFrames, OrnamentsLieOnTheEdgesAndMoveFromFrameToFrame)
{
    const int edge = sample::gump::FRAME_ORNAMENT;
    const auto first = OrnamentPixels(200, 150, 1);
    ASSERT_FALSE(first.empty());
    bool top = false, bottom = false, left = false, right = false;
    for (const auto& [x, y] : first) {
        EXPECT_TRUE(y < edge || y >= 150 - edge || x < edge || x >= 200 - edge) << x << ", " << y;
        top = top || y < edge;
        bottom = bottom || y >= 150 - edge;
        left = left || x < edge;
        right = right || x >= 200 - edge;
    }
    EXPECT_TRUE(top && bottom && left && right);
    EXPECT_NE(OrnamentPixels(200, 150, 2), first);
}

TEST_F(SampleFrames, AFrameTooNarrowForTwoOrnamentsAndEightyPixelsGetsNoneOnTopOrBottom)
{
    const int edge = sample::gump::FRAME_ORNAMENT;
    for (const auto& [x, y] : OrnamentPixels(96, 150, 3))
        EXPECT_TRUE(x < edge || x >= 96 - edge) << x << ", " << y;
    EXPECT_FALSE(OrnamentPixels(97, 150, 3).empty());
}

// Gump art made for the edge cases, in a sample set of its own.
namespace art {
constexpr int FRAME = 100;         // 12 x 12 corners, 18 x 12 edges, a 20 x 20 centre
constexpr int NO_TOP = 200;        // only its corner and its other pieces
constexpr int NO_LEFT = 300;       // its left edge is missing
constexpr int FIELD = 400;         // left 4, middle 10, right 6 wide, all 5 high
constexpr int FIELD_GAP = 410;     // its middle piece is missing
constexpr int CAPS = 500;          // a left cap 3 wide with a see-through top-left pixel, a right cap 2 wide
}  // namespace art

std::uint16_t Colour(int id, int i)
{
    return static_cast<std::uint16_t>(0x0421 * (1 + (id + i) % 29));
}

datagen::Bytes Solid(int w, int h, std::uint16_t colour)
{
    datagen::Bytes bytes;
    const auto put = [&](std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    };
    for (int row = 0; row < h; ++row)
        put(static_cast<std::uint32_t>(h + row));
    for (int row = 0; row < h; ++row)
        put(static_cast<std::uint32_t>(w) << 16 | colour);
    return bytes;
}

void WriteEdgeCaseGumps(const std::string& directory)
{
    datagen::IndexedFile gumps(sample::gump::INDEX_ENTRIES);
    const auto set = [&](int id, int w, int h, const datagen::Bytes& record) {
        const std::uint32_t extra = static_cast<std::uint32_t>(w) << 16 | static_cast<std::uint32_t>(h);
        gumps.Set(static_cast<std::size_t>(id), record, extra);
    };
    const int sizes[9][2] = {{12, 12}, {18, 12}, {12, 12}, {12, 18}, {20, 20}, {12, 18}, {12, 12}, {18, 12}, {12, 12}};
    for (const int base : {art::FRAME, art::NO_TOP, art::NO_LEFT})
        for (int i = 0; i < 9; ++i)
            if (!(base == art::NO_TOP && i == 1) && !(base == art::NO_LEFT && i == 3))
                set(base + i, sizes[i][0], sizes[i][1], Solid(sizes[i][0], sizes[i][1], Colour(base, i)));
    // Ornaments so long that a second one seldom finds a place apart from the first.
    set(art::FRAME + 11, 100, 4, Solid(100, 4, 0x7FFF));
    set(art::FRAME + 12, 100, 4, Solid(100, 4, 0x7C00));
    set(art::FIELD, 4, 5, Solid(4, 5, 0x1111));
    set(art::FIELD + 1, 10, 5, Solid(10, 5, 0x2222));
    set(art::FIELD + 2, 6, 5, Solid(6, 5, 0x3333));
    set(art::FIELD_GAP, 4, 5, Solid(4, 5, 0x1111));
    set(art::FIELD_GAP + 2, 6, 5, Solid(6, 5, 0x3333));
    // The left cap: rows {0, 3 x c}, then {3 x c}; its pixel (0, 0) is see-through.
    datagen::Bytes cap;
    const auto put = [&](datagen::Bytes& bytes, std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    };
    put(cap, 2);
    put(cap, 4);
    put(cap, 1u << 16);
    put(cap, 2u << 16 | 0x0421);
    put(cap, 3u << 16 | 0x0421);
    set(art::CAPS, 3, 2, cap);
    set(art::CAPS + 1, 2, 2, Solid(2, 2, 0x0421));
    datagen::OutputDir out(directory);
    out.Write("gumpidx.mul", gumps.IndexBytes());
    out.Write("gumpart.mul", gumps.DataBytes());
    ASSERT_TRUE(out.Ok()) << out.Error();
}

class EdgeCaseFrames : public testing::Test {
protected:
    static const datatest::SampleSet& Set()
    {
        static const datatest::SampleSet set;
        static const bool written = (WriteEdgeCaseGumps(set.path()), true);
        (void)written;
        return set;
    }
    datatest::OpenDataFiles files{Set().path(), {}};
};

TEST_F(EdgeCaseFrames, AMissingTopEdgeLeavesTheTopLeftCornerAlone)
{
    Bitmap frame(60, 60);
    DrawResized(art::NO_TOP, frame.buffer, 1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(frame.At(x, y), x < 12 && y < 12 ? Colour(art::NO_TOP, 0) : 0) << x << ", " << y;
}

TEST_F(EdgeCaseFrames, AMissingEdgePieceLeavesItsEdgeEmptyAndTheRestDrawn)
{
    Bitmap frame(60, 60);
    DrawResized(art::NO_LEFT, frame.buffer, 1);
    // The centre begins where the left edge would end: at 0.
    EXPECT_EQ(frame.At(5, 30), Colour(art::NO_LEFT, 4));
    EXPECT_EQ(frame.At(5, 55), Colour(art::NO_LEFT, 6));
    EXPECT_EQ(frame.At(55, 30), Colour(art::NO_LEFT, 5));
    EXPECT_EQ(frame.At(30, 30), Colour(art::NO_LEFT, 4));
}

TEST_F(EdgeCaseFrames, OrnamentsThatFindNoPlaceApartAreLeftOutInsteadOfTriedForEver)
{
    int drawn = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Bitmap frame(281, 60);
        std::srand(seed);
        DrawResized(art::FRAME, frame.buffer, 0);
        int white = 0, red = 0;
        for (int x = 0; x < 281; ++x) {
            white += frame.At(x, 0) == 0x7FFF ? 1 : 0;
            red += frame.At(x, 0) == 0x7C00 ? 1 : 0;
        }
        // A pair is placed whole or not at all, each ornament apart from the other.
        EXPECT_EQ(white == 0, red == 0) << seed;
        drawn += white > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 40);
}

TEST_F(EdgeCaseFrames, AFieldSpansTheBitmapFromItsThreePieces)
{
    Bitmap field(40, 5);
    DrawField(art::FIELD, field.buffer);
    std::vector<std::uint16_t> row;
    for (int x = 0; x < 40; ++x)
        row.push_back(field.At(x, 2));
    std::vector<std::uint16_t> expected(40, 0x2222);
    std::fill(expected.begin(), expected.begin() + 4, 0x1111);
    std::fill(expected.end() - 6, expected.end(), 0x3333);
    EXPECT_EQ(row, expected);
    Bitmap gap(40, 5);
    DrawField(art::FIELD_GAP, gap.buffer);
    EXPECT_EQ(gap.Pixels(), std::vector<std::uint16_t>(200, 0));
}

TEST_F(EdgeCaseFrames, AHighlightBarBrightensItsShapeAndStaysInsideTheBitmap)
{
    ResetPixelLayout555();
    Bitmap bar(12, 4);
    std::uint16_t* pixels = BitmapPixels(bar.buffer);
    for (int i = 0; i < 48; ++i)
        pixels[i] = 0x0842;
    const auto bright = [](std::uint16_t p) {
        return static_cast<std::uint16_t>(mask3ColorBit + ((p & mask1ColorBit) >> 1));
    };
    BrightenArea(1, 1, 10, art::CAPS, bar.buffer);
    const std::uint16_t once = bright(0x0842), twice = bright(once);
    EXPECT_EQ(bar.At(1, 1), 0x0842);  // the cap's see-through pixel
    EXPECT_EQ(bar.At(2, 1), once);
    EXPECT_EQ(bar.At(1, 2), once);
    EXPECT_EQ(bar.At(5, 2), once);    // the middle, 10 - 3 - 2 = 5 columns from x 4
    EXPECT_EQ(bar.At(8, 1), twice);   // the right cap starts on the middle's last column
    EXPECT_EQ(bar.At(9, 1), once);
    EXPECT_EQ(bar.At(10, 1), 0x0842);
    EXPECT_EQ(bar.At(5, 3), 0x0842);  // below the bar
    // A bar that runs off the bitmap brightens only what lies on it.
    BrightenArea(-2, 3, 30, art::CAPS, bar.buffer);
    EXPECT_EQ(bar.At(11, 3), once);
    EXPECT_EQ(bar.At(0, 0), 0x0842);
}

}  // namespace
