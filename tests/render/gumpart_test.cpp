#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "world/dhdcache.h"
#include "renderdata.h"
#include "rendertest.h"

namespace {

using rendertest::GumpExtra;
using rendertest::GumpRecord;
using rendertest::GumpRun;

// Sets use565 for a test's lifetime.
class Use565 {
public:
    explicit Use565(bool on) : saved(use565) { use565 = on; }
    ~Use565() { use565 = saved; }
    Use565(const Use565&) = delete;
    Use565& operator=(const Use565&) = delete;

private:
    bool saved;
};

// A record and the image made of it; the record is kept in a heap block of exactly its size.
struct TestGump {
    TestGump(const std::vector<std::vector<GumpRun>>& rows, int width, int height)
        : bytes(GumpRecord(rows)), extra(GumpExtra(width, height))
    {
        bytes.shrink_to_fit();
        made = MakeGumpImage(bytes.data(), bytes.size(), extra, image);
    }
    TestGump(std::vector<std::uint8_t> record, std::uint32_t extra) : bytes(std::move(record)), extra(extra)
    {
        bytes.shrink_to_fit();
        made = MakeGumpImage(bytes.data(), bytes.size(), extra, image);
    }
    // The image points into the record.
    TestGump(const TestGump&) = delete;
    TestGump& operator=(const TestGump&) = delete;

    std::vector<std::uint8_t> bytes;
    std::uint32_t extra;
    GumpImage image;
    bool made = false;
};

// 6 x 4: an opaque white row; red, transparent and blue runs; a row ended early by a run of
// count 0 (the run after it is not read); a run that reaches past the width.
TestGump SampleGump()
{
    return TestGump({{{6, 0x7FFF}},
                     {{2, 0x7C00}, {2, 0}, {2, 0x001F}},
                     {{3, 0x03E0}, {0, 0x7FFF}, {3, 0x7C00}},
                     {{4, 0x4210}, {5, 0x0421}}},
                    6, 4);
}

constexpr int BUF_W = 8;
constexpr int BUF_H = 6;

std::vector<std::uint16_t> Background()
{
    std::vector<std::uint16_t> pixels(BUF_W * BUF_H);
    for (int y = 0; y < BUF_H; ++y)
        for (int x = 0; x < BUF_W; ++x)
            pixels[y * BUF_W + x] = static_cast<std::uint16_t>(((x * 5) % 32) << 10 | ((y * 3) % 32) << 5 | (x * y) % 32);
    return pixels;
}

TEST(GumpArt, BlitsItsGoldenPicturesIn555And565)
{
    const auto goldens = rendertest::LoadGoldens("gump.txt");
    const TestGump gump = SampleGump();
    ASSERT_TRUE(gump.made);
    struct Op {
        const char* name;
        PixelOp op;
    };
    for (const Op op : {Op{"tp_pixcpy", tp_pixcpy}, Op{"pixcpy", pixcpy}}) {
        for (const bool on : {false, true}) {
            Use565 format(on);
            const std::string suffix = on ? " 565" : " 555";
            const auto check = [&](const std::string& placement, const std::vector<std::uint16_t>& drawn) {
                const std::string name = op.name + (" " + placement) + suffix;
                ASSERT_EQ(goldens.count(name), 1u) << name;
                EXPECT_EQ(drawn, goldens.at(name)) << rendertest::GoldenBlock(name, drawn, BUF_W);
            };
            std::vector<std::uint16_t> buffer = Background();
            CopyGumpImageToBuf(op.op, gump.image, 1, 1, buffer.data(), BUF_W, BUF_H);
            check("inside", buffer);
            buffer = Background();
            CopyGumpImageToBuf(op.op, gump.image, -2, 3, buffer.data(), BUF_W, BUF_H);
            check("leftbottom", buffer);
            buffer = Background();
            const RECT clip = {2, 1, 6, 4};
            CopyGumpImageToBufClip(op.op, gump.image, &clip, 1, 0, buffer.data(), BUF_W, BUF_H);
            check("clip", buffer);
            // A clip reaching outside the buffer is cut to it.
            buffer = Background();
            const RECT wide = {-5, -5, 20, 20};
            CopyGumpImageToBufClip(op.op, gump.image, &wide, -3, -1, buffer.data(), BUF_W, BUF_H);
            check("outsideclip", buffer);
        }
    }
}

TEST(GumpArt, WhiteLandsAs565WhiteAndTransparentPixelsStayUnconverted)
{
    Use565 format(true);
    const TestGump gump({{{1, 0x7FFF}, {1, 0}}}, 2, 1);
    std::vector<std::uint16_t> buffer = {0x7FFF, 0x7FFF};
    CopyGumpImageToBuf(tp_pixcpy, gump.image, 0, 0, buffer.data(), 2, 1);
    EXPECT_EQ(buffer, (std::vector<std::uint16_t>{0xFFDF, 0x7FFF}));
}

// A 10-wide image whose column c has colour c + 1, one row.
TestGump Columns()
{
    std::vector<GumpRun> runs;
    for (int c = 0; c < 10; ++c)
        runs.push_back({1, static_cast<std::uint16_t>(c + 1)});
    return TestGump({runs}, 10, 1);
}

TEST(GumpArt, APictureOverTheLeftOrRightEdgeShowsItsInnerColumns)
{
    const TestGump gump = Columns();
    std::vector<std::uint16_t> buffer(100);
    CopyGumpImageToBuf(pixcpy, gump.image, -5, 0, buffer.data(), 100, 1);
    EXPECT_EQ(std::vector<std::uint16_t>(buffer.begin(), buffer.begin() + 6), (std::vector<std::uint16_t>{6, 7, 8, 9, 10, 0}));
    buffer.assign(100, 0);
    CopyGumpImageToBuf(pixcpy, gump.image, 95, 0, buffer.data(), 100, 1);
    EXPECT_EQ(std::vector<std::uint16_t>(buffer.begin() + 94, buffer.end()), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(GumpArt, APictureThatEndsAtTheClipsLeftDrawsNothing)
{
    const TestGump narrow({{{8, 0x1234}}}, 8, 1), wide({{{10, 0x1234}}}, 10, 1);
    const RECT clip = {20, 0, 100, 1};
    std::vector<std::uint16_t> buffer(100);
    CopyGumpImageToBufClip(pixcpy, narrow.image, &clip, 10, 0, buffer.data(), 100, 1);
    CopyGumpImageToBufClip(pixcpy, wide.image, &clip, 10, 0, buffer.data(), 100, 1);
    EXPECT_EQ(buffer, std::vector<std::uint16_t>(100, 0));
    CopyGumpImageToBufClip(pixcpy, wide.image, &clip, 11, 0, buffer.data(), 100, 1);
    EXPECT_EQ(buffer[20], 0x1234);
    EXPECT_EQ(buffer[19], 0);
}

TEST(GumpArt, PixelAtFollowsTheRuns)
{
    const TestGump gump({{{3, 0x7C00}, {2, 0}, {5, 0x001F}}, {{10, 0x7FFF}}}, 10, 2);
    const std::vector<std::uint16_t> row0 = {0x7C00, 0x7C00, 0x7C00, 0, 0, 0x001F, 0x001F, 0x001F, 0x001F, 0x001F};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(GumpImagePixelAt(gump.image, x, 0), row0[static_cast<std::size_t>(x)]) << x;
    EXPECT_EQ(GumpImagePixelAt(gump.image, 10, 0), 0);
    EXPECT_EQ(GumpImagePixelAt(gump.image, -1, 0), 0);
    EXPECT_EQ(GumpImagePixelAt(gump.image, 0, 2), 0);
    EXPECT_EQ(GumpImagePixelAt(gump.image, 0, -1), 0);
    EXPECT_EQ(GumpImagePixelAt(GumpImage{}, 0, 0), 0);
    Use565 format(true);
    EXPECT_EQ(GumpImagePixelAt(gump.image, 0, 1), 0xFFDF);
    EXPECT_EQ(GumpImagePixelAt(gump.image, 3, 0), 0);
}

TEST(GumpArt, MissingAndRefusedRecordsMakeNoImage)
{
    const std::vector<std::uint8_t> oneRow = GumpRecord({{{4, 0x1111}}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t extra;
    };
    const std::vector<Case> cases = {
        {"no bytes", {}, GumpExtra(4, 1)},
        {"width 0", oneRow, GumpExtra(0, 1)},
        {"height 0", oneRow, GumpExtra(4, 0)},
        {"wider than the row buffer", oneRow, GumpExtra(MAX_GUMP_WIDTH + 1, 1)},
        {"width 65535", oneRow, GumpExtra(65535, 1)},
        {"row table longer than the record", oneRow, GumpExtra(4, 3)},
        {"height 65535", oneRow, GumpExtra(4, 65535)},
    };
    for (const Case& c : cases) {
        GumpImage image;
        image.width = 99;
        EXPECT_FALSE(MakeGumpImage(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), c.extra, image))
            << c.name;
        EXPECT_EQ(image.record, nullptr) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        std::vector<std::uint16_t> buffer(16, 0x4444);
        CopyGumpImageToBuf(pixcpy, image, 0, 0, buffer.data(), 4, 4);
        EXPECT_EQ(buffer, std::vector<std::uint16_t>(16, 0x4444)) << c.name;
    }
    GumpImage image;
    const std::vector<std::uint8_t> widest = GumpRecord({{{MAX_GUMP_WIDTH, 0x1111}}});
    EXPECT_TRUE(MakeGumpImage(widest.data(), widest.size(), GumpExtra(MAX_GUMP_WIDTH, 1), image));
}

// Rows whose runs are out of the format draw what they cover, never past the row or the record.
TEST(GumpArt, DamagedRowsDrawOnlyWhatTheirRunsCover)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> record;
        std::uint32_t extra;
        std::vector<std::uint16_t> row;
    };
    std::vector<std::uint8_t> offsetOutside = GumpRecord({{{4, 0x1111}}, {{4, 0x2222}}});
    offsetOutside[4] = 0xFF;  // row 1 starts past the end of the record
    std::vector<std::uint8_t> cutRun = GumpRecord({{{2, 0x1111}, {2, 0x2222}}});
    cutRun.resize(cutRun.size() - 2);  // the second run is cut in half
    const std::vector<Case> cases = {
        {"runs past the width are cut", GumpRecord({{{3, 0x1111}, {30000, 0x2222}}}), GumpExtra(4, 1),
         {0x1111, 0x1111, 0x1111, 0x2222}},
        {"a count of 0 ends the row", GumpRecord({{{1, 0x1111}, {0, 0x2222}, {3, 0x3333}}}), GumpExtra(4, 1),
         {0x1111, 0, 0, 0}},
        {"a negative count ends the row", GumpRecord({{{1, 0x1111}, {-2, 0x2222}, {3, 0x3333}}}), GumpExtra(4, 1),
         {0x1111, 0, 0, 0}},
        {"a row past the record is transparent", offsetOutside, GumpExtra(4, 2), {0, 0, 0, 0}},
        {"a cut run ends the row", cutRun, GumpExtra(4, 1), {0x1111, 0x1111, 0, 0}},
    };
    for (const Case& c : cases) {
        const TestGump gump(c.record, c.extra);
        ASSERT_TRUE(gump.made) << c.name;
        const int lastRow = gump.image.height - 1;
        std::vector<std::uint16_t> buffer(4 * 2, 0x4444);
        CopyGumpImageToBuf(tp_pixcpy, gump.image, 0, 0, buffer.data(), 4, gump.image.height);
        std::vector<std::uint16_t> expected = c.row;
        for (std::uint16_t& p : expected)
            p = p == 0 ? 0x4444 : p;
        EXPECT_EQ(std::vector<std::uint16_t>(buffer.begin() + lastRow * 4, buffer.begin() + lastRow * 4 + 4), expected)
            << c.name;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GumpImagePixelAt(gump.image, x, lastRow), c.row[static_cast<std::size_t>(x)]) << c.name << x;
    }
}

// The same copies through the general path: an operation the blitter does not know expands each
// row and copies it.
void PlainCopyThroughARow(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    pixcpy(dst, src, count);
}

void TransparentCopyThroughARow(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    tp_pixcpy(dst, src, count);
}

// Random numbers and random gump records for the equivalence tests: rows of up to five runs, a
// tenth of the counts 0 or below, a third of the runs transparent, colours below `colours`, and a
// fifth of the records cut short.
class RandomGumpRecords {
public:
    explicit RandomGumpRecords(std::uint32_t seed) : seed(seed) {}

    std::uint32_t Next(std::uint32_t below)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    }

    std::vector<std::uint8_t> Record(int height, std::uint32_t colours)
    {
        std::vector<std::vector<GumpRun>> rows(static_cast<std::size_t>(height));
        for (std::vector<GumpRun>& row : rows)
            for (int runs = static_cast<int>(Next(6)); runs > 0; --runs) {
                const int count = Next(10) == 0 ? -static_cast<int>(Next(3)) : static_cast<int>(Next(16));
                const std::uint16_t colour = Next(3) == 0 ? 0 : static_cast<std::uint16_t>(Next(colours));
                row.push_back({count, colour});
            }
        std::vector<std::uint8_t> record = GumpRecord(rows);
        if (Next(5) == 0)
            record.resize(record.size() - Next(static_cast<std::uint32_t>(record.size() - 4 * height) + 1));
        return record;
    }

    // Every row covered by runs of colours other than transparent, the last run reaching to or past
    // the width.
    std::vector<std::uint8_t> OpaqueRecord(int width, int height)
    {
        std::vector<std::vector<GumpRun>> rows(static_cast<std::size_t>(height));
        for (std::vector<GumpRun>& row : rows)
            for (int covered = 0; covered < width;) {
                const int count = 1 + static_cast<int>(Next(12));
                row.push_back({count, static_cast<std::uint16_t>(1 + Next(0xFFFF))});
                covered += count;
            }
        return GumpRecord(rows);
    }

private:
    std::uint32_t seed;
};

// The plain and transparent copies draw each run straight into the buffer; over random records
// (runs past the width, counts of 0 or below, transparent runs, cut records, rows past the end),
// places and clips, in 555 and 565, they leave what the row-expanding path leaves.
TEST(GumpArt, TheRunCopiesLeaveWhatTheExpandedRowCopiesLeave)
{
    RandomGumpRecords random(12345);
    const auto next = [&random](std::uint32_t below) { return random.Next(below); };
    int drawn = 0;
    for (int round = 0; round < 6000; ++round) {
        const int width = 1 + static_cast<int>(next(40)), height = 1 + static_cast<int>(next(12));
        const TestGump gump(random.Record(height, 0x8000), GumpExtra(width, height));
        if (!gump.made)
            continue;
        const int bufW = 1 + static_cast<int>(next(50)), bufH = 1 + static_cast<int>(next(16));
        const int x = static_cast<int>(next(70)) - 30, y = static_cast<int>(next(30)) - 12;
        const RECT clip{static_cast<int>(next(20)) - 5, static_cast<int>(next(8)) - 2, static_cast<int>(next(60)),
                        static_cast<int>(next(20))};
        const Use565 mode(next(2) == 0);
        std::vector<std::uint16_t> under(static_cast<std::size_t>(bufW) * bufH);
        for (std::uint16_t& p : under)
            p = static_cast<std::uint16_t>(next(0x10000));
        const PixelOp fast[] = {pixcpy, tp_pixcpy};
        const PixelOp general[] = {PlainCopyThroughARow, TransparentCopyThroughARow};
        for (int op = 0; op < 2; ++op) {
            std::vector<std::uint16_t> runs = under, expanded = under;
            CopyGumpImageToBufClip(fast[op], gump.image, &clip, x, y, runs.data(), bufW, bufH);
            CopyGumpImageToBufClip(general[op], gump.image, &clip, x, y, expanded.data(), bufW, bufH);
            ASSERT_EQ(runs, expanded) << "round " << round << ", op " << op;
            drawn += runs != under ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 1000);
}

// A decoded image drawn again and again leaves what drawing its record each time leaves: over
// random records (as above), each decoded once in 555 or 565 and drawn at several places and
// clips with the plain and the transparent copy; missing art decodes to nothing.
TEST(GumpArt, ADecodedImageDrawsWhatItsRecordDraws)
{
    RandomGumpRecords random(54321);
    const auto next = [&random](std::uint32_t below) { return random.Next(below); };
    int drawn = 0;
    for (int round = 0; round < 3000; ++round) {
        const int width = 1 + static_cast<int>(next(40)), height = 1 + static_cast<int>(next(12));
        const TestGump gump(random.Record(height, 0x10000), GumpExtra(width, height));
        if (!gump.made)
            continue;
        const Use565 mode(next(2) == 0);
        const DecodedGumpImage decoded(gump.image);
        ASSERT_EQ(decoded.Width(), width);
        ASSERT_EQ(decoded.Height(), height);
        for (int place = 0; place < 4; ++place) {
            const int bufW = 1 + static_cast<int>(next(50)), bufH = 1 + static_cast<int>(next(16));
            const int x = static_cast<int>(next(70)) - 30, y = static_cast<int>(next(30)) - 12;
            const RECT clip{static_cast<int>(next(20)) - 5, static_cast<int>(next(8)) - 2,
                            static_cast<int>(next(60)), static_cast<int>(next(20))};
            std::vector<std::uint16_t> under(static_cast<std::size_t>(bufW) * bufH);
            for (std::uint16_t& p : under)
                p = static_cast<std::uint16_t>(next(0x10000));
            for (const bool transparent : {false, true}) {
                std::vector<std::uint16_t> fromRecord = under, fromDecoded = under;
                CopyGumpImageToBufClip(transparent ? tp_pixcpy : pixcpy, gump.image, &clip, x, y, fromRecord.data(),
                                       bufW, bufH);
                decoded.CopyToBufClip(transparent, &clip, x, y, fromDecoded.data(), bufW, bufH);
                ASSERT_EQ(fromDecoded, fromRecord) << "round " << round << ", place " << place << ", transparent "
                                                   << transparent;
                drawn += fromDecoded != under ? 1 : 0;
            }
        }
    }
    EXPECT_GT(drawn, 2000);
    const DecodedGumpImage missing{GumpImage{}};
    EXPECT_EQ(missing.Width(), 0);
    EXPECT_EQ(missing.Height(), 0);
    std::vector<std::uint16_t> pixels = Background(), before = pixels;
    missing.CopyToBuf(false, 0, 0, pixels.data(), BUF_W, BUF_H);
    EXPECT_EQ(pixels, before);
}


// The copies of a tiling from (x, y) drawn one at a time, as far as the clip reaches.
void TileOneAtATime(const DecodedGumpImage& image, bool transparent, const RECT& clip, int x, int y,
                    std::vector<std::uint16_t>& pixels, int bufW, int bufH)
{
    for (int copyY = y; copyY < clip.bottom; copyY += image.Height())
        for (int copyX = x; copyX < clip.right; copyX += image.Width())
            image.CopyToBufClip(transparent, &clip, copyX, copyY, pixels.data(), bufW, bufH);
}

// A tiling leaves what its copies drawn one at a time leave: over random records, half of them
// opaque, tiled with the plain and the transparent copy from places inside, on and before the
// buffer's edges, over clips that start at the first copy, inside it or before it, and end inside
// the buffer or past it.
TEST(GumpArt, ATiledImageLeavesWhatItsCopiesDrawnOneAtATimeLeave)
{
    RandomGumpRecords random(97531);
    const auto next = [&random](std::uint32_t below) { return static_cast<int>(random.Next(below)); };
    int tiledFromTheClipsCorner = 0;
    for (int round = 0; round < 1500; ++round) {
        const int width = 1 + next(24), height = 1 + next(10);
        const bool opaque = next(2) == 0;
        const TestGump gump(opaque ? random.OpaqueRecord(width, height) : random.Record(height, 0x10000),
                            GumpExtra(width, height));
        if (!gump.made)
            continue;
        const Use565 mode(next(2) == 0);
        const DecodedGumpImage decoded(gump.image);
        for (int place = 0; place < 4; ++place) {
            const int bufW = 1 + next(90), bufH = 1 + next(40);
            const int x = next(4) == 0 ? next(30) - 20 : next(bufW), y = next(4) == 0 ? next(16) - 10 : next(bufH);
            const bool atCorner = next(2) == 0;
            const RECT clip{atCorner ? x : x + next(12) - 6, atCorner ? y : y + next(8) - 4, x + next(100),
                            y + next(50)};
            std::vector<std::uint16_t> under(static_cast<std::size_t>(bufW) * bufH);
            for (std::uint16_t& p : under)
                p = static_cast<std::uint16_t>(next(0x10000));
            for (const bool transparent : {false, true}) {
                std::vector<std::uint16_t> expected = under, tiled = under;
                TileOneAtATime(decoded, transparent, clip, x, y, expected, bufW, bufH);
                decoded.TileToBufClip(transparent, &clip, x, y, tiled.data(), bufW, bufH);
                ASSERT_EQ(tiled, expected) << "round " << round << ", place " << place << ", transparent "
                                           << transparent << ", opaque " << opaque;
                const bool many = clip.right - x > 2 * width || clip.bottom - y > 2 * height;
                tiledFromTheClipsCorner += atCorner && x >= 0 && y >= 0 && many && expected != under ? 1 : 0;
            }
        }
    }
    EXPECT_GT(tiledFromTheClipsCorner, 1000);
}

}  // namespace

namespace {

using namespace rendertest;
namespace testgump = rendertest::gump;

class GumpArtFiles : public PictureFilesTest {};

TEST_F(GumpArtFiles, MeasuresAndReadsImagesById)
{
    int width = -1, height = -1;
    EXPECT_EQ(GetGumpDimensions(testgump::SAMPLE, &width, &height), 4);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(GetGumpDimensions(testgump::MISSING, &width, &height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(GetGumpPixelAt(testgump::SAMPLE, 0, 1), 0x7C00);
    EXPECT_EQ(GetGumpPixelAt(testgump::SAMPLE, 2, 1), 0);
    EXPECT_EQ(GetGumpPixelAt(testgump::SAMPLE, 5, 1), 0x001F);
    EXPECT_EQ(GetGumpPixelAt(testgump::MISSING, 0, 0), 0);
}

TEST_F(GumpArtFiles, DrawsByIdAsTheGolden)
{
    const auto goldens = rendertest::LoadGoldens("gump.txt");
    std::vector<std::uint16_t> buffer = Background();
    CopyGumpToBuf(tp_pixcpy, testgump::SAMPLE, 1, 1, buffer.data(), BUF_W, BUF_H);
    EXPECT_EQ(buffer, goldens.at("tp_pixcpy inside 555"));
    buffer = Background();
    const RECT clip = {2, 1, 6, 4};
    CopyGumpToBufClip(tp_pixcpy, testgump::SAMPLE, &clip, 1, 0, buffer.data(), BUF_W, BUF_H);
    EXPECT_EQ(buffer, goldens.at("tp_pixcpy clip 555"));
    const std::vector<std::uint16_t> untouched = Background();
    buffer = untouched;
    CopyGumpToBuf(pixcpy, testgump::MISSING, 0, 0, buffer.data(), BUF_W, BUF_H);
    EXPECT_EQ(buffer, untouched);
}

TEST_F(GumpArtFiles, AnImageWiderThanTheRowBufferIsRefusedAndReportedOnce)
{
    const ektest::LogWatch log;
    int width = -1, height = -1;
    EXPECT_EQ(GetGumpDimensions(testgump::TOO_WIDE, &width, &height), 0);
    EXPECT_EQ(width, 0);
    std::vector<std::uint16_t> buffer(4, 0x4444);
    CopyGumpToBuf(pixcpy, testgump::TOO_WIDE, 0, 0, buffer.data(), 4, 1);
    EXPECT_EQ(buffer, std::vector<std::uint16_t>(4, 0x4444));
    const std::string line = "EKReport::warning: FetchGumpImage: the record of gump art 11 is damaged; it is not drawn.\n";
    const std::string text = log.text();
    EXPECT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line), text.rfind(line));
}

// Art drawn by its number keeps its decoded rows for the next drawing; each drawing, in 555 and in
// 565 taken in turns, plain and transparent, at places over the edges and through clips, leaves
// what drawing the record itself leaves.
TEST_F(GumpArtFiles, ArtDrawnAgainByIdDrawsWhatItsRecordDraws)
{
    constexpr int W = 40, H = 36;
    const RECT clips[] = {{0, 0, W, H}, {3, 2, 17, 30}, {-4, -4, 9, 50}};
    const int places[][2] = {{0, 0}, {-3, 5}, {30, -2}, {7, 20}};
    const PixelOp ops[] = {pixcpy, tp_pixcpy};
    for (int round = 0; round < 3; ++round)
        for (const bool in565 : {false, true, false}) {
            const Use565 mode(in565);
            for (const int id : {testgump::SAMPLE, testgump::BAR, testgump::FRAME, testgump::FRAME + 1,
                                 testgump::FRAME + 2, testgump::STRIPES, testgump::MISSING})
                for (const RECT& clip : clips)
                    for (const auto& place : places)
                        for (const PixelOp op : ops) {
                            std::vector<std::uint16_t> byId(W * H), byRecord(W * H);
                            for (int i = 0; i < W * H; ++i)
                                byId[i] = byRecord[i] = static_cast<std::uint16_t>(i * 7919 + round);
                            CopyGumpToBufClip(op, id, &clip, place[0], place[1], byId.data(), W, H);
                            CopyGumpImageToBufClip(op, FetchGumpImage(id), &clip, place[0], place[1], byRecord.data(),
                                                   W, H);
                            ASSERT_EQ(byId, byRecord) << "art " << id << ", 565 " << in565;
                        }
        }
}

// Writes the sample gump number as a solid 6 x 4 picture of one colour into the folder's gump files.
void WriteSolidSample(const std::string& folder, std::uint16_t colour)
{
    datagen::IndexedFile gumpFile(datagen::world::gump::INDEX_ENTRIES);
    gumpFile.Set(static_cast<std::size_t>(testgump::SAMPLE), SolidGump(6, 4, colour), GumpExtra(6, 4));
    datagen::OutputDir out(folder);
    out.Write("gumpidx.mul", gumpFile.IndexBytes());
    out.Write("gumpart.mul", gumpFile.DataBytes());
    ASSERT_TRUE(out.Ok()) << out.Error();
}

// The sample gump number drawn at the corner of a cleared buffer.
std::vector<std::uint16_t> DrawSample()
{
    std::vector<std::uint16_t> pixels(BUF_W * BUF_H, 0);
    CopyGumpToBuf(pixcpy, testgump::SAMPLE, 0, 0, pixels.data(), BUF_W, BUF_H);
    return pixels;
}

// Art kept decoded is drawn afresh from the files opened after it: the same number in another data
// set draws that set's picture.
TEST(GumpArtDataChange, ArtKeptDecodedGivesWayToTheArtOfFilesOpenedAfter)
{
    const datatest::SampleSet otherSet;
    WriteSolidSample(otherSet.path(), 0x1234);
    std::vector<std::uint16_t> first;
    {
        const datatest::OpenDataFiles files(PictureSet().path(), {});
        // Drawn twice, the art is kept decoded.
        first = DrawSample();
        EXPECT_EQ(DrawSample(), first);
        EXPECT_EQ(first[1 * BUF_W + 0], 0x7C00);
    }
    const datatest::OpenDataFiles files(otherSet.path(), {});
    const std::vector<std::uint16_t> second = DrawSample();
    EXPECT_NE(second, first);
    EXPECT_EQ(second[1 * BUF_W + 0], 0x1234);
    EXPECT_EQ(second[3 * BUF_W + 5], 0x1234);
}

// A decoded piece a tiler holds stays whole while other art takes its place among the art kept
// decoded: the numbers 10, 74 and 138 share one set of places, and each is drawn twice, so that the
// piece fetched first is no longer kept when it is drawn; it draws what its record draws.
TEST(GumpArtDataChange, AFetchedPieceOutlivesItsPlaceAmongTheArtKeptDecoded)
{
    const datatest::SampleSet set;
    constexpr int FIRST = 10, SECOND = 74, THIRD = 138;
    {
        datagen::IndexedFile gumpFile(datagen::world::gump::INDEX_ENTRIES);
        gumpFile.Set(FIRST, SolidGump(6, 4, 0x1234), GumpExtra(6, 4));
        gumpFile.Set(SECOND, SolidGump(5, 3, 0x0555), GumpExtra(5, 3));
        gumpFile.Set(THIRD, SolidGump(4, 2, 0x7001), GumpExtra(4, 2));
        datagen::OutputDir out(set.path());
        out.Write("gumpidx.mul", gumpFile.IndexBytes());
        out.Write("gumpart.mul", gumpFile.DataBytes());
        ASSERT_TRUE(out.Ok()) << out.Error();
    }
    const datatest::OpenDataFiles files(set.path(), {});
    (void)DecodedGumpImage::Fetch(FIRST);
    const std::shared_ptr<const DecodedGumpImage> held = DecodedGumpImage::Fetch(FIRST);
    std::vector<std::uint16_t> scratch(BUF_W * BUF_H, 0);
    for (const int other : {SECOND, THIRD, SECOND, THIRD})
        CopyGumpToBuf(pixcpy, other, 0, 0, scratch.data(), BUF_W, BUF_H);
    std::vector<std::uint16_t> fromPiece(BUF_W * BUF_H, 0x2222), fromRecord = fromPiece;
    held->CopyToBuf(true, 1, 1, fromPiece.data(), BUF_W, BUF_H);
    CopyGumpImageToBuf(tp_pixcpy, FetchGumpImage(FIRST), 1, 1, fromRecord.data(), BUF_W, BUF_H);
    EXPECT_EQ(fromPiece, fromRecord);
    EXPECT_EQ(fromPiece[1 * BUF_W + 1], 0x1234);
    EXPECT_EQ(DecodedGumpImage::Fetch(FIRST)->Width(), 6);
}

// Art kept decoded stays while another file is mapped again, and gives way to the record that
// replaced it when its own file is, at the same place and of the same length: in either install.
class GumpArtReopen : public testing::TestWithParam<datatest::Install> {};

TEST_P(GumpArtReopen, KeepsTheArtOfFilesLeftAndForgetsThatOfAFileReplaced)
{
    const datatest::SampleSet set;
    WriteSolidSample(set.path(), 0x1234);
    const datatest::OpenDataFiles files(set.path(), {.install = GetParam()});
    // Drawn twice, the art is kept decoded.
    const std::vector<std::uint16_t> first = DrawSample();
    EXPECT_EQ(DrawSample(), first);
    EXPECT_EQ(first[3 * BUF_W + 5], 0x1234);
    constexpr FileNumber others[] = {MULTI_MUL, ART_MUL};
    CDHDCache::Reopen(others);
    EXPECT_EQ(DrawSample(), first);
    WriteSolidSample(set.path(), 0x0555);
    constexpr FileNumber replaced[] = {GUMPART_MUL};
    CDHDCache::Reopen(replaced);
    const std::vector<std::uint16_t> second = DrawSample();
    EXPECT_EQ(second[0], 0x0555);
    EXPECT_EQ(second[3 * BUF_W + 5], 0x0555);
    EXPECT_EQ(second[3 * BUF_W + 6], 0);
}

INSTANTIATE_TEST_SUITE_P(BothInstalls, GumpArtReopen,
                         testing::Values(datatest::Install::Maximum, datatest::Install::CacheFromCd));

// A bitmap buffer for the tilers, with its pixels as rows.
class TestBitmap {
public:
    TestBitmap(int w, int h) : buffer(CreateBitmapBuffer(w, h, "test bitmap")) {}
    ~TestBitmap() { ReleaseBitmapBuffer(buffer, "test bitmap"); }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    std::uint16_t At(int x, int y) const { return buffer[2 + y * BitmapWidth(buffer) + x]; }
    std::uint16_t* buffer;
};

TEST_F(GumpArtFiles, DrawBarTilesToTheClipsRightEdge)
{
    TestBitmap bitmap(120, 3);
    const RECT clip = {0, 1, 100, 2};
    DrawBar(0, 0, testgump::BAR, bitmap.buffer, &clip);
    for (int x = 0; x < 120; ++x) {
        // Pieces at 0, 30 and 60 are drawn whole; the one at 90 is cut by the clip, to 10
        // columns and to its row.
        const std::uint16_t colour = x < 100 ? static_cast<std::uint16_t>(x % 30 + 1) : 0;
        EXPECT_EQ(bitmap.At(x, 1), colour) << x;
        EXPECT_EQ(bitmap.At(x, 0), x < 90 ? colour : 0) << x;
    }
}

TEST_F(GumpArtFiles, DrawBarFromFarLeftKeepsThePiecesInStep)
{
    TestBitmap bitmap(40, 1);
    const RECT clip = {0, 0, 40, 1};
    DrawBar(-1000000, 0, testgump::BAR, bitmap.buffer, &clip);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(bitmap.At(x, 0), (x + 1000000) % 30 + 1) << x;
}

TEST_F(GumpArtFiles, DrawBarOfAMissingPieceDrawsNothing)
{
    TestBitmap bitmap(40, 1);
    const RECT clip = {0, 0, 40, 1};
    DrawBar(0, 0, testgump::MISSING, bitmap.buffer, &clip);
    DrawBar(41, 0, testgump::BAR, bitmap.buffer, &clip);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(bitmap.At(x, 0), 0) << x;
}

TEST_F(GumpArtFiles, DrawVertResizedStretchesTheMiddleDownToTheBottomPiece)
{
    // 200 rows, top 30 high, middles 25 high, bottom 20 high, bottom margin 10: the middles start
    // at rows 29, 54, ..., 154 and stop at row 170, the last cut there; the bottom starts at 169.
    TestBitmap bitmap(20, 200);
    DrawVertResized(testgump::FRAME, 1, bitmap.buffer, 0, 10);
    const auto inRows = [](int y, int first, int last) { return y >= first && y <= last; };
    for (int y = 0; y < 200; ++y) {
        // Column 0: the top piece, then the bottom piece's opaque columns.
        EXPECT_EQ(bitmap.At(0, y), inRows(y, 0, 29) ? FRAME_TOP : inRows(y, 169, 188) ? FRAME_BOTTOM : 0) << y;
        // Columns 2-17: the 16-wide middle pieces centred under the 20-wide top.
        for (const int x : {2, 17})
            EXPECT_EQ(bitmap.At(x, y), inRows(y, 0, 28) ? FRAME_TOP : inRows(y, 29, 170) ? FRAME_MIDDLE : 0) << y;
        EXPECT_EQ(bitmap.At(18, y), inRows(y, 0, 29) ? FRAME_TOP : 0) << y;
    }
}

TEST_F(GumpArtFiles, DrawVertResizedUsesTheMiddlePiecesInTurn)
{
    TestBitmap bitmap(10, 20);
    DrawVertResized(testgump::STRIPES, 2, bitmap.buffer, 0, 0);
    // Top rows 0-3, then 3 rows of A from row 3, 2 of B, and so on down to row 18 (bottom piece at
    // 17, 2 rows), row 19 untouched.
    const std::string expected = "TTTAAABBAAABBAAABZZ.";
    std::string drawn;
    for (int y = 0; y < 20; ++y) {
        const std::uint16_t p = bitmap.At(5, y);
        drawn += p == FRAME_TOP ? 'T' : p == STRIPE_A ? 'A' : p == STRIPE_B ? 'B' : p == FRAME_BOTTOM ? 'Z' : '.';
    }
    EXPECT_EQ(drawn, expected);
}

TEST_F(GumpArtFiles, DrawVertResizedWithoutItsMiddleDrawsNoFrame)
{
    const auto column = [](const TestBitmap& bitmap) {
        std::string drawn;
        for (int y = 0; y < 20; ++y)
            drawn += bitmap.At(5, y) == 0 ? '.' : 'x';
        return drawn;
    };
    TestBitmap noCount(10, 20), noSecond(10, 20), noMiddle(10, 20);
    DrawVertResized(testgump::STRIPES, 0, noCount.buffer, 0, 0);
    EXPECT_EQ(column(noCount), std::string(20, '.'));
    DrawVertResized(testgump::NO_SECOND, 2, noSecond.buffer, 0, 0);
    EXPECT_EQ(column(noSecond), std::string(20, '.'));
    // Without a first middle piece only the top piece is drawn.
    DrawVertResized(testgump::NO_MIDDLE, 1, noMiddle.buffer, 0, 0);
    EXPECT_EQ(column(noMiddle), "xxxx" + std::string(16, '.'));
}

}  // namespace
