/*
 * Tests the drawing of run-length art records: the pixel operations against golden pictures,
 * clipping, pixel lookup, the record check, and the fetching of art from the data files. Column
 * spans and decoded runs are ways to draw the same record with less walking, and they must give
 * exactly the pixels of the plain run walk, which serves as their reference. The destination given
 * to SetSkipDest is shared state, so a draw must be preceded by it, and the hued operations also
 * need a live TestHue. RecordCall stands in for a pixel operation and notes its calls in a global
 * list, from which clipping and coverage are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "world/datafiles.h"
#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "renderdata.h"
#include "rendertest.h"
#include "world/dhdcache.h"
#include "world/verdata.h"

namespace {

using rendertest::ArtRecord;
using rendertest::ArtRun;
using rendertest::ByteLength;
using rendertest::SampleArt;

// tp_memcpy_w_phue takes the hue index as a fourth argument, so this wrapper fixes it to the test
// hue and gives it the signature of a PixelOp. The ramp it reads is the one TestHue installs.
void PartlyHuedWithTestHue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    tp_memcpy_w_phue(dst, src, count, rendertest::TEST_HUE_INDEX);
}

// The destination is three pixels wider and three higher than the 7 x 5 sample art, so the art
// fits whole at (1, 1). The golden pictures have this size, and a change here makes them all
// differ.
constexpr int DEST_W = 10;
constexpr int DEST_H = 8;

// A pattern that varies along both axes, so a skipped pixel, a misplaced one and a blend with what
// lies beneath all show. Pixel (1, 0), for example, is 3 << 10 | 1 = 0x0C01. The golden pictures
// contain these background pixels too, so the formula is part of them.
std::vector<std::uint16_t> Background()
{
    std::vector<std::uint16_t> pixels(DEST_W * DEST_H);
    for (int y = 0; y < DEST_H; ++y)
        for (int x = 0; x < DEST_W; ++x)
            pixels[y * DEST_W + x] = static_cast<std::uint16_t>(((x * 3) % 32) << 10 | ((y * 4) % 32) << 5 | ((x + y * 2) % 32));
    return pixels;
}

// The name is the first half of a golden block's name; the placement's name is the second, as in
// "pixcpy left".
struct NamedOp {
    const char* name;
    PixelOp op;
};

constexpr NamedOp OPS[] = {
    {"pixcpy", pixcpy},
    {"tp_pixcpy", tp_pixcpy},
    {"pixcpy_hue", pixcpy_hue},
    {"tp_pixcpy_hue", tp_pixcpy_hue},
    {"pixcpy_phue", pixcpy_phue},
    {"tp_pixcpy_phue", tp_pixcpy_phue},
    {"tp_memcpy_w_phue", PartlyHuedWithTestHue},
    {"pixcpy_tl", pixcpy_tl},
    {"tp_pixcpy_tl", tp_pixcpy_tl},
    {"pixcpy_tl4", pixcpy_tl4},
    {"tp_pixcpy_tl2", tp_pixcpy_tl2},
    {"pixcpy_tl_hue", pixcpy_tl_hue},
    {"tp_pixcpy_tl_hue", tp_pixcpy_tl_hue},
    {"pixcpy_tl_phue", pixcpy_tl_phue},
    {"tp_pixcpy_tl_phue", tp_pixcpy_tl_phue},
    {"pixcpy_censor", pixcpy_censor},
};

// Where the art's top left corner goes and which part of the destination may be written.
struct Placement {
    const char* name;
    int x;
    int y;
    RECT clip;
};

constexpr RECT WHOLE = {0, 0, DEST_W, DEST_H};
// "left" at x -3 loses the art's first three columns, "right" at x 6 its last three, "top" its
// first two rows and "bottom" its last two. "box" keeps columns 2 to 5 and rows 2 to 4 of art
// covering columns 1 to 7 and rows 1 to 5, so it cuts all four sides. Other tests use entries 0
// and 1 by index, so the order matters.
constexpr Placement PLACEMENTS[] = {
    {"inside", 1, 1, WHOLE},  {"left", -3, 1, WHOLE},   {"right", 6, 2, WHOLE},
    {"top", 2, -2, WHOLE},    {"bottom", 1, 5, WHOLE},  {"box", 1, 1, {2, 2, 6, 5}},
};

// Each draw starts from a fresh background, because the blending operations read the destination
// and would otherwise depend on the draw before.
std::vector<std::uint16_t> Drawn(PixelOp op, const std::vector<std::uint16_t>& art, const Placement& at)
{
    std::vector<std::uint16_t> dest = Background();
    // The destination is remembered outside the call and points into this local buffer, so it has
    // to be set again for each new one.
    SetSkipDest(dest.data(), DEST_W);
    DoDrawSkip(op, art.data(), &at.clip, at.x, at.y);
    return dest;
}

TEST(DoDrawSkip, EveryOperationDrawsItsGoldenPictureInEveryPlacement)
{
    const auto goldens = rendertest::LoadGoldens("drawskip.txt");
    const std::vector<std::uint16_t> art = SampleArt();
    // The drawing takes no record length, so the sample is checked once before it is drawn.
    ASSERT_TRUE(IsValidArtRecord(art.data(), ByteLength(art)));
    // Must live through the whole loop: the hued operations read the ramp and the hue index it
    // sets, and its destructor puts the old ramp back.
    rendertest::TestHue hue;
    for (const NamedOp& op : OPS) {
        for (const Placement& at : PLACEMENTS) {
            const std::string name = std::string(op.name) + " " + at.name;
            const auto golden = goldens.find(name);
            ASSERT_NE(golden, goldens.end()) << name;
            const std::vector<std::uint16_t> drawn = Drawn(op.op, art, at);
            // On a mismatch the message holds the drawn picture as a block that can be pasted into
            // the golden file.
            EXPECT_EQ(drawn, golden->second) << rendertest::GoldenBlock(name, drawn, DEST_W);
        }
    }
}

// The operation found for a selector is compared with the golden of the operation expected, so no
// goldens of its own are needed.
TEST(DoDrawSkip, SelectorOperationsDrawAsTheirGoldens)
{
    const auto goldens = rendertest::LoadGoldens("drawskip.txt");
    const std::vector<std::uint16_t> art = SampleArt();
    rendertest::TestHue hue;
    // The values combine as bits: 0x8 gives the tl drawing and 0x2 the hued one, so 0xA gives
    // pixcpy_tl_hue. With 0x40000 added, 0x2 becomes pixcpy_phue and 0xA becomes pixcpy_tl_phue.
    const std::map<std::int32_t, std::string> selectors = {
        {0, "pixcpy"},       {0x2, "pixcpy_hue"},     {0x8, "pixcpy_tl"},      {0xA, "pixcpy_tl_hue"},
        {0x10, "pixcpy_censor"}, {0x20008, "pixcpy_tl4"}, {0x40002, "pixcpy_phue"}, {0x4000A, "pixcpy_tl_phue"}};
    for (const auto& [selector, name] : selectors)
        for (const Placement& at : PLACEMENTS)
            EXPECT_EQ(Drawn(PixelOpForSelector(selector), art, at), goldens.at(name + " " + at.name)) << name;
}

TEST(DoDrawSkip, UnclippedDrawingEqualsTheClippedCarrierInside)
{
    const std::vector<std::uint16_t> art = SampleArt();
    rendertest::TestHue hue;
    for (const NamedOp& op : OPS) {
        std::vector<std::uint16_t> dest = Background();
        SetSkipDest(dest.data(), DEST_W);
        // Only placement 0 will do here: the other placements rely on a clip, and without one the
        // art would run over the edge of the destination or draw outside "box".
        DoDrawSkip_NoClip(op.op, art.data(), PLACEMENTS[0].x, PLACEMENTS[0].y);
        EXPECT_EQ(dest, Drawn(op.op, art, PLACEMENTS[0])) << op.name;
    }
}

// Records the calls a carrier makes.
struct Call {
    // Offset in pixels from callBase, that is y * stride + x; with the 100 pixel stride of
    // CallsOf, 1100 means x 0 of row 11.
    std::ptrdiff_t destination;
    std::uint16_t firstPixel;
    int count;
    // Lets whole lists of calls be compared with EXPECT_EQ, order included.
    bool operator==(const Call&) const = default;
};
// Global because a PixelOp is a plain function with no argument for a context. Whoever draws with
// RecordCall must clear the list and set callBase first.
std::vector<Call> calls;
std::uint16_t* callBase = nullptr;

// Writes no pixel. It reads src[0], so it counts on a run of at least one pixel being passed.
void RecordCall(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    calls.push_back({dst - callBase, src[0], count});
}

// Returns the calls made for one record drawn at (x, y) of a 100 x 100 destination, in the order
// they were made.
std::vector<Call> CallsOf(const std::vector<std::uint16_t>& art, RECT clip, int x, int y)
{
    std::vector<std::uint16_t> dest(100 * 100);
    calls.clear();
    callBase = dest.data();
    SetSkipDest(dest.data(), 100);
    DoDrawSkip(RecordCall, art.data(), &clip, x, y);
    return calls;
}

TEST(DoDrawSkip, ARecordBesideTheClipCallsNoOperation)
{
    // The sample is 7 x 5: placed at x 13 it ends before column 20, and at y 15 before row 20,
    // which are just the first column and row of the clips below.
    const std::vector<std::uint16_t> art = SampleArt();
    EXPECT_TRUE(CallsOf(art, {20, 0, 40, 100}, 13, 10).empty());  // ends exactly at the clip's left
    EXPECT_TRUE(CallsOf(art, {20, 0, 40, 100}, 40, 10).empty());  // starts at the clip's right
    EXPECT_TRUE(CallsOf(art, {20, 0, 40, 100}, 50, 10).empty());
    EXPECT_TRUE(CallsOf(art, {0, 20, 100, 40}, 10, 15).empty());  // above
    EXPECT_TRUE(CallsOf(art, {0, 20, 100, 40}, 10, 40).empty());  // below
    EXPECT_TRUE(CallsOf(art, {30, 30, 30, 60}, 28, 31).empty());  // empty clip
}

TEST(DoDrawSkip, RunsStraddlingTheEdgesArePassedFromTheirFirstVisiblePixel)
{
    const std::vector<std::uint16_t> art = ArtRecord(20, {{{2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {3, {11, 12}}}});
    // The first run covers x 2-11, the second 15-16. A clip of columns 5-8 cuts the first run on
    // both sides: 4 pixels from its fourth; the second lies outside.
    EXPECT_EQ(CallsOf(art, {5, 0, 9, 100}, 0, 0), (std::vector<Call>{{5, 4, 4}}));
    // Columns 5 to 13: the first run now goes on to its own end at x 11, which makes 7 pixels, and
    // the second at x 15 is still outside.
    EXPECT_EQ(CallsOf(art, {5, 0, 14, 100}, 0, 0), (std::vector<Call>{{5, 4, 7}}));
    // Only the left edge cut: the first run from its fourth pixel, the second whole.
    EXPECT_EQ(CallsOf(art, {5, 0, 100, 100}, 0, 0), (std::vector<Call>{{5, 4, 7}, {15, 11, 2}}));
    // Only the right edge: the second run cut to its first pixel.
    EXPECT_EQ(CallsOf(art, {0, 0, 16, 100}, 0, 0), (std::vector<Call>{{2, 1, 10}, {15, 11, 1}}));
    // Exactly the span of the first run.
    EXPECT_EQ(CallsOf(art, {2, 0, 12, 100}, 0, 0), (std::vector<Call>{{2, 1, 10}}));
}

TEST(DoDrawSkip, ARecordPartlyBelowTheClipDrawsItsRowsUpToTheClip)
{
    // The pixel values are the row numbers counted from 1, so firstPixel tells which row a call
    // came from.
    const std::vector<std::uint16_t> art = ArtRecord(2, {{{0, {1, 1}}}, {{0, {2, 2}}}, {{0, {3, 3}}}, {{0, {4, 4}}}});
    EXPECT_EQ(CallsOf(art, {0, 0, 100, 12}, 0, 10), (std::vector<Call>{{1000, 1, 2}, {1100, 2, 2}}));
    EXPECT_EQ(CallsOf(art, {0, 12, 100, 100}, 0, 10), (std::vector<Call>{{1200, 3, 2}, {1300, 4, 2}}));
    EXPECT_EQ(CallsOf(art, {0, 0, 100, 100}, 0, 10).size(), 4u);
}

// Both carriers must accept null, since GetArtAddress answers null for missing or refused art.
TEST(DoDrawSkip, ANullRecordDrawsNothing)
{
    std::vector<std::uint16_t> dest(4, 0x1234);
    SetSkipDest(dest.data(), 2);
    const RECT clip = {0, 0, 2, 2};
    DoDrawSkip(pixcpy, nullptr, &clip, 0, 0);
    DoDrawSkip_NoClip(pixcpy, nullptr, 0, 0);
    EXPECT_EQ(dest, std::vector<std::uint16_t>(4, 0x1234));
}

// A result of 0 does not say why: a gap, a stored 0, a point outside the picture and a null record
// all answer the same.
TEST(GetPixel, AnswersThePixelOfTheRunThatCoversThePoint)
{
    const std::vector<std::uint16_t> art = SampleArt();
    const std::uint16_t* a = art.data();
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 0, 0), 0x7FFF);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 6, 0), 0x6000);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 0, 1), 0);       // before the first run
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 1, 1), 0x2108);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 3, 1), 0);       // the gap between runs
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 5, 1), 0xFC00);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 6, 1), 0);       // beyond the last run
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 3, 2), 0);       // an empty row
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 2, 3), 0x3DEF);  // adjacent runs
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 6, 3), 0x7BDE);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 3, 4), 0);       // a 0 inside a run
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 6, 4), 0x0001);
    // From here on the points lie outside the picture: right, left, above and below it.
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 100, 4), 0);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, -1, 0), 0);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 0, -1), 0);
    EXPECT_EQ(SkipDrawHandler::GetPixel(a, 0, 5), 0);
    EXPECT_EQ(SkipDrawHandler::GetPixel(nullptr, 0, 0), 0);
}

// Malformed records, each in a heap block of exactly its length, so that a read past the end
// is caught by the address sanitizer.
struct MalformedCase {
    const char* name;
    std::vector<std::uint16_t> words;
};

// Builds each case by damaging the sample or by giving runs that do not fit. A record is four
// header words (two for the length of the data, then width and height), one offset for each row,
// then the runs.
std::vector<MalformedCase> MalformedCases()
{
    const std::vector<std::uint16_t> good = SampleArt();
    std::vector<MalformedCase> cases;
    // Three words, one short of the header.
    cases.push_back({"no header", {0, 0, 7}});
    // Six words hold the header and only two of the five row offsets.
    cases.push_back({"row table cut", {std::vector<std::uint16_t>(good.begin(), good.begin() + 6)}});
    // The last three words are the final pixel and the two words of the last row's end marker.
    cases.push_back({"last run cut", {std::vector<std::uint16_t>(good.begin(), good.end() - 3)}});
    cases.push_back({"end marker missing", {std::vector<std::uint16_t>(good.begin(), good.end() - 2)}});
    // A skip of 1 and 4 pixels reach column 5 of a record 4 wide.
    cases.push_back({"run past the width", ArtRecord(4, {{{1, {1, 2, 3, 4}}}})});
    // The first run ends at column 3, and the next skip of 2 already passes the width of 4 before
    // its pixel is counted.
    cases.push_back({"skip past the width", ArtRecord(4, {{{2, {1}}, {2, {2}}}})});
    std::vector<std::uint16_t> offsetOut = good;
    // The offsets follow the four header words, so index 4 + 2 is that of row 2.
    offsetOut[4 + 2] = 0xFFF0;  // row 2 starts far past the end
    cases.push_back({"row offset outside", offsetOut});
    std::vector<std::uint16_t> huge = good;
    huge[2] = 0xFFFF;
    huge[3] = 0xFFFF;  // 65535 rows: the table alone is longer than the record
    cases.push_back({"width and height 65535", huge});
    return cases;
}

TEST(IsValidArtRecord, RefusesRecordsThatDoNotFitTheirLength)
{
    for (const MalformedCase& c : MalformedCases()) {
        // A copy whose spare capacity is then given up, so that the heap block ends where the
        // record does.
        std::vector<std::uint16_t> exact(c.words);
        exact.shrink_to_fit();
        EXPECT_FALSE(IsValidArtRecord(exact.data(), ByteLength(exact))) << c.name;
    }
}

TEST(IsValidArtRecord, AcceptsWholeRecords)
{
    const std::vector<std::uint16_t> good = SampleArt();
    EXPECT_TRUE(IsValidArtRecord(good.data(), ByteLength(good)));
    EXPECT_TRUE(IsValidArtRecord(good.data(), ByteLength(good) + 1));  // an odd trailing byte
    // With no rows the record is the four header words alone, which is still whole.
    const std::vector<std::uint16_t> empty = ArtRecord(0, {});
    EXPECT_TRUE(IsValidArtRecord(empty.data(), ByteLength(empty)));
    // Width 65535 is a valid width for a record whose runs lie inside it.
    const std::vector<std::uint16_t> wide = ArtRecord(65535, {{{65000, {1, 2}}}});
    // The run ends at column 65002, inside the width.
    EXPECT_TRUE(IsValidArtRecord(wide.data(), ByteLength(wide)));
}

TEST(IsValidArtRecord, RefusesANullOrOddAddress)
{
    const std::vector<std::uint16_t> good = SampleArt();
    EXPECT_FALSE(IsValidArtRecord(nullptr, 100));
    // One byte longer than the record, so that the copy can start at an odd address. Its content
    // is sound, and only the address gives a reason to refuse it.
    std::vector<std::uint8_t> shifted(ByteLength(good) + 1);
    std::memcpy(shifted.data() + 1, good.data(), ByteLength(good));
    EXPECT_FALSE(IsValidArtRecord(shifted.data() + 1, ByteLength(good)));
}

// A land tile has 44 rows, whose widths grow by 2 from 2 to 44 and then shrink again, with the two
// middle rows equally wide. A row's left edge is half of what it lacks to 44.
TEST(LandTile, RowsMakeADiamond)
{
    EXPECT_EQ(LandRowWidth(0), 2);
    EXPECT_EQ(LandRowWidth(21), 44);
    EXPECT_EQ(LandRowWidth(22), 44);
    EXPECT_EQ(LandRowWidth(43), 2);
    EXPECT_EQ(LandRowLeft(0), 21);
    EXPECT_EQ(LandRowLeft(21), 0);
    EXPECT_EQ(LandRowStart(1), 2);
    // The rows lie packed one after another: the upper half holds 2 + 4 + ... + 44 = 22 * 23 = 506
    // pixels, which is where row 22 starts.
    EXPECT_EQ(LandRowStart(22), 22 * 23);
    EXPECT_EQ(LandRowStart(43), LAND_TILE_PIXELS - 2);
}

}  // namespace

namespace {

using rendertest::PictureFilesTest;
namespace testart = rendertest::art;

class GetArtAddress : public PictureFilesTest {};

TEST_F(GetArtAddress, AnswersItemArtAndLandTilesFromTheDataFiles)
{
    const std::uint16_t* sample = SkipDrawHandler::GetArtAddress(testart::SAMPLE);
    ASSERT_NE(sample, nullptr);
    const std::vector<std::uint16_t> expected = SampleArt();
    // Compares the whole record, header and row table included, so the address must be that of the
    // record's first word.
    EXPECT_EQ(std::vector<std::uint16_t>(sample, sample + expected.size()), expected);
    const std::uint16_t* land = SkipDrawHandler::GetArtAddress(testart::LAND_ZERO);
    ASSERT_NE(land, nullptr);
    // The first and the last pixel together show that the address is the tile's start and that all
    // of its pixels follow.
    EXPECT_EQ(land[0], 1);
    EXPECT_EQ(land[LAND_TILE_PIXELS - 1], LAND_TILE_PIXELS);
    EXPECT_NE(SkipDrawHandler::GetArtAddress(testart::LAND_PATCHED), nullptr);
}

// Shows that a record read through the data files draws like the one built in memory, with the
// left edge cut. It needs no TestHue, since tp_pixcpy applies no hue.
TEST_F(GetArtAddress, AFetchedRecordDrawsAsTheGolden)
{
    const auto goldens = rendertest::LoadGoldens("drawskip.txt");
    std::vector<std::uint16_t> dest = Background();
    SetSkipDest(dest.data(), DEST_W);
    DoDrawSkip(tp_pixcpy, SkipDrawHandler::GetArtAddress(testart::SAMPLE), &PLACEMENTS[1].clip, PLACEMENTS[1].x,
               PLACEMENTS[1].y);
    EXPECT_EQ(dest, goldens.at("tp_pixcpy left"));
}

TEST_F(GetArtAddress, MissingArtIsNullWithoutAWord)
{
    // Created before the lookups, so that it sees what they report. Missing art is an ordinary
    // answer, unlike a damaged record.
    const ektest::LogWatch log;
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(testart::MISSING), nullptr);
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(testart::LAND_MISSING), nullptr);
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(-1), nullptr);
    EXPECT_FALSE(log.contains("GetArtAddress"));
}

TEST_F(GetArtAddress, DamagedRecordsAreRefusedAndReportedOnce)
{
    for (const int n : {testart::TRUNCATED, testart::RUN_PAST_WIDTH, testart::HUGE_HEADER, testart::ODD_ADDRESS,
                        testart::ONE_BYTE, testart::LAND_SHORT}) {
        // A new watch for each number keeps the count of one record's reports apart from the
        // others.
        const ektest::LogWatch log;
        EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), nullptr) << n;
        // The second lookup must refuse the record again but stay silent.
        EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), nullptr) << n;
        // Numbers below FIRST_ITEM_ART are land tiles, and their report names the other method
        // although the lookup came through GetArtAddress.
        const char* who = n < FIRST_ITEM_ART ? "GetLandTileAddress" : "GetArtAddress";
        const std::string line = std::string("EKReport::warning: SkipDrawHandler::") + who + ": the record of art " +
                                 std::to_string(n) + " is damaged; it is not drawn.\n";
        const std::string text = log.text();
        EXPECT_NE(text.find(line), std::string::npos) << n;
        // The first and the last place of the line are the same only if it occurs once; the check
        // before has made sure that it occurs at all.
        EXPECT_EQ(text.find(line), text.rfind(line)) << "reported twice: " << n;
    }
}

TEST_F(GetArtAddress, ALandTileNeedsAllItsPixels)
{
    EXPECT_NE(SkipDrawHandler::GetLandTileAddress(testart::LAND_ZERO), nullptr);
    EXPECT_EQ(SkipDrawHandler::GetLandTileAddress(testart::LAND_SHORT), nullptr);
    // Item art read as a land tile: the sample record is far shorter than a tile.
    EXPECT_EQ(SkipDrawHandler::GetLandTileAddress(testart::SAMPLE), nullptr);
}

}  // namespace

namespace {

// Art found sound is found again where it lay while the files and the patches stay as they were,
// and looked up anew when the patches are taken in, dropped or switched on and off. The patch file
// hides the hidden sign.
TEST(ArtFoundAgain, FollowsThePatchesAndTheirSwitch)
{
    const int n = static_cast<int>(datagen::world::ItemArtNumber(datagen::world::item::HIDDEN_SIGN));
    // Asks the file cache directly, past anything GetArtAddress remembers, and so gives the
    // address a fresh lookup would find.
    const auto lookedUp = [n] {
        std::int32_t length = 0;
        return reinterpret_cast<const std::uint16_t*>(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, n, &length, nullptr));
    };
    datatest::OpenDataFiles files(datatest::SharedSample().path(), {});
    // The patches are in force once the files are open, and this null must not be remembered after
    // they are dropped.
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), nullptr);
    FreeVersionFile();
    const std::uint16_t* shown = SkipDrawHandler::GetArtAddress(n);
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(shown, lookedUp());
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), shown);
    // Taking the patches in again hides the sign, so the address just found has to be forgotten.
    LoadVersionFile();
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), nullptr);
    // The patches stay loaded and only the switch changes, so the switch alone must decide whether
    // a remembered answer still holds.
    bUseVerData = false;
    EXPECT_NE(SkipDrawHandler::GetArtAddress(n), nullptr);
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), lookedUp());
    // Tests the way back and also leaves the global switch on for the tests that follow.
    bUseVerData = true;
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(n), nullptr);
}

}  // namespace

namespace {

// The column spans of a record against the pixels its whole drawing covers, column by column.
std::vector<COLUMN_SPAN> CoveredRowsOfEachColumn(const std::vector<std::uint16_t>& art)
{
    const int width = ArtWidth(art.data()), height = ArtHeight(art.data());
    // Exactly as wide as the record, so that a call's offset divided by the width is its row and
    // the remainder its column. RecordCall writes nothing into it; it only supplies addresses.
    std::vector<std::uint16_t> dest(static_cast<std::size_t>(width * height));
    calls.clear();
    callBase = dest.data();
    SetSkipDest(dest.data(), width);
    const RECT whole{0, 0, width, height};
    DoDrawSkip(RecordCall, art.data(), &whole, 0, 0);
    std::vector<COLUMN_SPAN> spans(static_cast<std::size_t>(width));
    for (const Call& call : calls) {
        // With the sample's width of 7, for example, offset 22 is row 3, column 1.
        const int row = static_cast<int>(call.destination / width);
        for (int column = static_cast<int>(call.destination % width); column < call.destination % width + call.count;
             ++column) {
            COLUMN_SPAN& span = spans[static_cast<std::size_t>(column)];
            // Equal bounds mark a column not met so far. Only the first run over it sets the upper
            // bound, which relies on the rows being drawn from top to bottom.
            if (span.first == span.end)
                span.first = static_cast<std::uint16_t>(row);
            // The end is exclusive and moves with each later row, so gaps in between belong to the
            // span. The sample's column 0 is covered in rows 0 and 3 only, and its span is 0 to 4.
            span.end = static_cast<std::uint16_t>(row + 1);
        }
    }
    return spans;
}

// Records of random runs: empty rows and columns, gaps, rows of several runs, a run up to the edge.
std::vector<std::uint16_t> RandomArt(std::mt19937& random)
{
    const int width = std::uniform_int_distribution<int>(1, 40)(random);
    // At most 60 rows of 40 columns: even with every pixel a run of its own, at three words each,
    // the data stays near 7320 words, which the 16-bit row offsets can hold.
    const int height = std::uniform_int_distribution<int>(1, 60)(random);
    std::vector<std::vector<ArtRun>> rows(static_cast<std::size_t>(height));
    for (auto& row : rows) {
        int x = 0;
        // One chance in four to stop before each run, so about a quarter of the rows are empty.
        while (x < width && std::uniform_int_distribution<int>(0, 3)(random) != 0) {
            // Leaves at least one column free, so the count below has a valid range. The count is
            // at least 1, since a run of count 0 would end the row early.
            const int skip = std::uniform_int_distribution<int>(0, width - x - 1)(random);
            const int count = std::uniform_int_distribution<int>(1, width - x - skip)(random);
            std::vector<std::uint16_t> pixels(static_cast<std::size_t>(count));
            for (std::uint16_t& pixel : pixels)
                pixel = static_cast<std::uint16_t>(random() & 0x7FFF);
            row.push_back({static_cast<std::uint16_t>(skip), pixels});
            x += skip + count;
        }
    }
    return ArtRecord(width, rows);
}

TEST(MeasureColumnSpans, AreTheRowsEachColumnCovers)
{
    // A fixed seed makes a failing record come up again at the same index.
    std::mt19937 random(35);
    // The sample has what random records only meet by chance, such as a 0 inside a run. That pixel
    // counts as covered, because spans follow the runs and not the pixel values.
    EXPECT_EQ(MeasureColumnSpans(SampleArt().data()), CoveredRowsOfEachColumn(SampleArt()));
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::uint16_t> art = RandomArt(random);
        ASSERT_TRUE(IsValidArtRecord(art.data(), ByteLength(art)));
        EXPECT_EQ(MeasureColumnSpans(art.data()), CoveredRowsOfEachColumn(art)) << i;
    }
}

// Every narrow strip of columns, and wider clips, over a record placed partly outside them.
std::vector<RECT> ClipsOver(int width, int height)
{
    std::vector<RECT> clips;
    // The added 4 is the place where the art is drawn, so the strips travel from just left of the
    // record, where they touch nothing, to just past its right edge.
    for (int stripWidth : {1, 5, 6, 9})
        for (int left = -stripWidth; left <= width + 1; ++left)
            for (const auto& [top, bottom] : {std::pair{0, height + 8}, std::pair{height / 3, height + 8},
                                              std::pair{2, height / 2 + 4}})
                clips.push_back({left + 4, top, left + 4 + stripWidth, bottom});
    clips.push_back({0, 0, width + 8, height + 8});
    // A band two rows high through the middle of the record, over its full width.
    clips.push_back({4, height / 2 + 4, width + 4, height / 2 + 6});
    return clips;
}

// Draws `art` at (4, 4) of a patterned destination for every clip, by the run walk alone and by
// `narrowed`, the same drawing with the record's column spans.
template <typename Narrowed>
void ExpectSpansDrawTheSame(PixelOp op, const std::uint16_t* art, Narrowed narrowed)
{
    // Leaves a margin of 4 pixels on each side of the art, in which stray drawing would show.
    const int destWidth = ArtWidth(art) + 8, destHeight = ArtHeight(art) + 8;
    std::vector<std::uint16_t> pattern(static_cast<std::size_t>(destWidth * destHeight));
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint16_t>(i * 7 & 0x7FFF);
    for (RECT clip : ClipsOver(ArtWidth(art), ArtHeight(art))) {
        // A strip 9 wide can start at column 4 - 9 = -5 and the last ones pass the right edge, so
        // each clip is first cut to the destination.
        clip.left = std::clamp(clip.left, 0, destWidth);
        clip.right = std::clamp(clip.right, 0, destWidth);
        clip.bottom = std::min(clip.bottom, destHeight);
        // Both buffers start from the same pattern, so a pixel drawn by only one of the two ways
        // stands out, except where it happens to equal the pattern.
        std::vector<std::uint16_t> walked = pattern, drawn = pattern;
        SetSkipDest(walked.data(), destWidth);
        DoDrawSkip(op, art, &clip, 4, 4);
        // The destination is shared, so without this the second drawing would land in the first
        // buffer.
        SetSkipDest(drawn.data(), destWidth);
        narrowed(op, art, clip);
        ASSERT_EQ(drawn, walked) << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
    }
}

TEST(DrawSkipRuns, WithColumnSpansDrawsWhatTheRunWalkDrawsInEveryStrip)
{
    std::mt19937 random(3535);
    for (int i = 0; i < 200; ++i) {
        const std::vector<std::uint16_t> art = RandomArt(random);
        const std::vector<COLUMN_SPAN> spans = MeasureColumnSpans(art.data());
        ExpectSpansDrawTheSame(i % 2 == 0 ? pixcpy : tp_pixcpy, art.data(),
                               [&spans](PixelOp op, const std::uint16_t* record, const RECT& clip) {
                                   // The spans are handed over through a callable that returns
                                   // their address. The position 4, 4 must be the one
                                   // ExpectSpansDrawTheSame uses for its reference drawing.
                                   DrawSkipRuns(record, &clip, 4, 4, op, [&spans] { return spans.data(); });
                               });
    }
}

// The decoded runs draw what the run walk draws, with and without the column spans, for a plain
// copy, a transparent copy and a blend that reads what lies beneath.
TEST(DrawDecodedRuns, DrawsWhatTheRunWalkDrawsInEveryClip)
{
    std::mt19937 random(353535);
    const PixelOp ops[] = {pixcpy, tp_pixcpy, pixcpy_tl};
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::uint16_t> art = RandomArt(random);
        const DECODED_RUNS decoded = DecodeRuns(art.data());
        // One entry more than there are rows, so that the last row also has an end to its range of
        // runs.
        ASSERT_EQ(decoded.rowFirst.size(), static_cast<std::size_t>(ArtHeight(art.data())) + 1) << i;
        const std::vector<COLUMN_SPAN> spans = MeasureColumnSpans(art.data());
        // Alternates in twos while the operations alternate in threes, so over six records each
        // operation is drawn both with and without spans.
        const COLUMN_SPAN* spansOrNone = i % 2 == 0 ? spans.data() : nullptr;
        ExpectSpansDrawTheSame(ops[i % 3], art.data(),
                               [&](PixelOp op, const std::uint16_t* record, const RECT& clip) {
                                   DrawDecodedRuns(record, decoded, spansOrNone, &clip, 4, 4, op);
                               });
    }
}

TEST(DecodeRuns, ListsEveryRunOfEveryRowInOrder)
{
    const std::vector<std::uint16_t> art =
        ArtRecord(9, {{{2, {7, 8}}, {1, {9}}}, {}, {{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}});
    const DECODED_RUNS decoded = DecodeRuns(art.data());
    // The runs start at word 7, after four header words and the offsets of three rows.
    const std::uint32_t runs = 4 + 3;
    // Each entry is row, first column, pixel count and the word at which the pixels start. The
    // second run starts at column 2 + 2 + 1 = 5, and its pixels lie 6 words into the runs: 4 for
    // the run before and 2 for its own skip and count.
    const std::vector<DECODED_RUN> expected = {
        {0, 2, 2, runs + 2}, {0, 5, 1, runs + 6}, {2, 0, 9, runs + 2 + 2 + 1 + 2 + 2 + 2 + 2}};
    EXPECT_EQ(decoded.runs, expected);
    // The runs of row r go from entry r up to entry r + 1. Row 1 is empty, so its two bounds are
    // both 2.
    EXPECT_EQ(decoded.rowFirst, (std::vector<std::uint32_t>{0, 2, 2, 3}));
    std::vector<std::uint16_t> firstPixels;
    for (const DECODED_RUN& run : decoded.runs)
        firstPixels.push_back(art[run.pixels]);
    EXPECT_EQ(firstPixels, (std::vector<std::uint16_t>{7, 9, 1}));
}

// The words of a sound run-length record, up to the end of its last row.
std::size_t RecordWords(const std::uint16_t* art)
{
    // Begins with the header and the row table, which is already the whole length if there are no
    // rows.
    std::size_t end = 4 + static_cast<std::size_t>(ArtHeight(art));
    for (int row = 0; row < ArtHeight(art); ++row) {
        // Row offsets count words from the end of the row table, not from the start of the record.
        const std::uint16_t* run = art + 4 + ArtHeight(art) + art[4 + row];
        while (run[1] != 0)
            run += 2 + run[1];
        // Adds the two words of the end marker. The maximum is taken so that the result does not
        // depend on the rows being stored in order.
        end = std::max(end, static_cast<std::size_t>(run + 2 - art));
    }
    return end;
}

// A record handed out drawn whole from its decoded runs, against the run walk of a copy of it
// (which is not handed out), over a patterned destination.
void ExpectWholeDrawsAsTheRunWalk(const std::uint16_t* art)
{
    const int destWidth = ArtWidth(art) + 8, destHeight = ArtHeight(art) + 8;
    std::vector<std::uint16_t> pattern(static_cast<std::size_t>(destWidth * destHeight));
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint16_t>(i * 13 & 0x7FFF);
    // The same words at another address: records are known by address, so the copy serves as the
    // plain reference.
    const std::vector<std::uint16_t> copy(art, art + RecordWords(art));
    for (const PixelOp op : {pixcpy, tp_pixcpy, pixcpy_tl}) {
        std::vector<std::uint16_t> walked = pattern, decoded = pattern;
        SetSkipDest(walked.data(), destWidth);
        // The margin of 8 leaves room for the offset (3, 5), so the unclipped drawing stays inside
        // the buffer.
        DoDrawSkip_NoClip(op, copy.data(), 3, 5);
        SetSkipDest(decoded.data(), destWidth);
        DoDrawSkipHandedOut_NoClip(op, art, 3, 5);
        ASSERT_EQ(decoded, walked);
    }
}

// Every item picture of the sample set, through the mapped files and through the disk cache.
TEST(DoDrawSkipHandedOut, DrawsEverySampleItemAsTheRunWalk)
{
    for (const datatest::Install install : {datatest::Install::Maximum, datatest::Install::CacheFromCd}) {
        datatest::OpenDataFiles files(datatest::SharedSample().path(), {.install = install});
        int drawn = 0;
        for (int n = FIRST_ITEM_ART; n < 2 * FIRST_ITEM_ART; ++n) {
            const std::uint16_t* art = SkipDrawHandler::GetArtAddress(n);
            // Most likely a number without art; the count after the loop makes sure that not all
            // were passed over.
            if (art == nullptr)
                continue;
            const COLUMN_SPAN* spans = SkipDrawHandler::GetColumnSpans(art);
            ASSERT_NE(spans, nullptr) << n;
            const std::vector<COLUMN_SPAN> measured = MeasureColumnSpans(art);
            // The spans come as a bare address without a length, so the measured list gives the
            // number to compare, one for each column.
            ASSERT_TRUE(std::equal(measured.begin(), measured.end(), spans)) << n;
            if (install == datatest::Install::Maximum)
                for (const PixelOp op : {pixcpy, tp_pixcpy, pixcpy_tl})
                    ExpectSpansDrawTheSame(op, art, [](PixelOp drawOp, const std::uint16_t* record, const RECT& clip) {
                        DoDrawSkipHandedOut(drawOp, record, &clip, 4, 4);
                    });
            ExpectWholeDrawsAsTheRunWalk(art);
            ++drawn;
        }
        // Without this the test would also pass if no picture at all had been found.
        EXPECT_GT(drawn, 20);
    }
}

// Art found sound (its runs decoded) stays while another file is mapped again, and gives way to
// the record that replaced it when its own file is, at the same place and of the same length: in
// either install.
class ArtReopen : public testing::TestWithParam<datatest::Install> {};

TEST_P(ArtReopen, KeepsTheArtOfFilesLeftAndForgetsThatOfAFileReplaced)
{
    // A set of its own, because this test overwrites the art files while they are in use.
    const datatest::SampleSet set;
    const auto writeArt = [&set](std::uint16_t colour) {
        datagen::IndexedFile artFile(datagen::ART_INDEX_ENTRIES);
        const std::vector<std::uint16_t> row(4, colour);
        // The record is 6 wide: row 0 has the colour in columns 1 to 4, row 1 is empty and row 2
        // has it in columns 2 to 5. Only the pixel values change with the colour, so a replaced
        // record has the same place and length and cannot be told from the old one by those.
        artFile.Set(rendertest::art::SAMPLE, rendertest::WordBytes(ArtRecord(6, {{{1, row}}, {}, {{2, row}}})));
        datagen::OutputDir out(set.path());
        out.Write("artidx.mul", artFile.IndexBytes());
        out.Write("art.mul", artFile.DataBytes());
        ASSERT_TRUE(out.Ok()) << out.Error();
    };
    // Asks for the address anew each time, since a reopened file may lie elsewhere. The null check
    // is an EXPECT because a lambda that returns a value cannot use ASSERT.
    const auto drawSample = [] {
        std::vector<std::uint16_t> dest(DEST_W * DEST_H, 0);
        SetSkipDest(dest.data(), DEST_W);
        const RECT clip{0, 0, DEST_W, DEST_H};
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(rendertest::art::SAMPLE);
        EXPECT_NE(art, nullptr);
        if (art != nullptr)
            DoDrawSkipHandedOut(pixcpy, art, &clip, 0, 0);
        return dest;
    };
    // The files must be written before they are opened.
    writeArt(0x1234);
    const datatest::OpenDataFiles files(set.path(), {.install = GetParam()});
    const std::vector<std::uint16_t> first = drawSample();
    EXPECT_EQ(drawSample(), first);
    EXPECT_EQ(first[1], 0x1234);
    // The last pixel of row 2, at column 5.
    EXPECT_EQ(first[2 * DEST_W + 5], 0x1234);
    constexpr FileNumber others[] = {MULTI_MUL, GUMPART_MUL};
    CDHDCache::Reopen(others);
    // The art file was not among those reopened, so its record must still be found and draw the
    // same.
    EXPECT_EQ(drawSample(), first);
    writeArt(0x0555);
    constexpr FileNumber replaced[] = {ART_MUL};
    // Rewriting the file is not enough by itself; reopening ART_MUL is what must drop the
    // remembered record together with its decoded runs.
    CDHDCache::Reopen(replaced);
    const std::vector<std::uint16_t> second = drawSample();
    EXPECT_EQ(second[1], 0x0555);
    EXPECT_EQ(second[2 * DEST_W + 5], 0x0555);
    // Column 0 of row 0 lies under the skip and keeps the 0 the buffer was filled with.
    EXPECT_EQ(second[0], 0);
}

INSTANTIATE_TEST_SUITE_P(BothInstalls, ArtReopen,
                         testing::Values(datatest::Install::Maximum, datatest::Install::CacheFromCd));

TEST(GetColumnSpans, KnowsOnlyRecordsHandedOut)
{
    datatest::OpenDataFiles files(datatest::SharedSample().path(), {});
    const int n = static_cast<int>(datagen::world::ItemArtNumber(datagen::world::item::CHEST));
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(n);
    ASSERT_NE(art, nullptr);
    EXPECT_NE(SkipDrawHandler::GetColumnSpans(art), nullptr);
    // The first 64 words of the record at another address: equal content must not be enough to be
    // recognised.
    const std::vector<std::uint16_t> copy(art, art + 64);
    EXPECT_EQ(SkipDrawHandler::GetColumnSpans(copy.data()), nullptr);
    EXPECT_EQ(SkipDrawHandler::GetColumnSpans(nullptr), nullptr);
    // Once the files are closed the record is no longer known.
    files.Close();
    // The old address is used only as a key here; its spans must go with the files, as the memory
    // may later hold something else.
    EXPECT_EQ(SkipDrawHandler::GetColumnSpans(art), nullptr);
}

}  // namespace
