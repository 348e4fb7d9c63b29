// Animation frames: records built byte by byte (sound and damaged ones, each in a heap block of
// exactly its length so that a read past it is caught), the painters' placement, mirroring,
// clipping and hue modes, the shadow, the entry numbering and the entry and frame of a body's state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "render/animframe.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "world/dhdcache.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "rendertest.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

// A run of a frame: pixel values from (x, y) relative to the anchor.
struct Run {
    int x;
    int y;
    std::vector<std::uint8_t> pixels;
};

struct Frame {
    int centreX = 0, centreY = 0, width = 0, height = 0;
    std::vector<Run> runs;
    bool ended = true;
};

void U16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void U32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    U16(bytes, value & 0xFFFF);
    U16(bytes, value >> 16);
}

constexpr std::uint16_t PaletteColour(int value)
{
    return static_cast<std::uint16_t>(value == 1 ? 0x7C00 : (value == 2 ? 0x4210 : value * 0x21));
}

// A record: the palette (value 1 pure red, 2 a grey, others value x 0x21), the frame count and
// offsets, then the frames.
std::vector<std::uint8_t> Record(const std::vector<Frame>& frames)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        U16(bytes, PaletteColour(i));
    U32(bytes, static_cast<std::uint32_t>(frames.size()));
    const std::size_t table = bytes.size();
    bytes.resize(table + 4 * frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const auto offset = static_cast<std::uint32_t>(bytes.size() - 512);
        for (int b = 0; b < 4; ++b)
            bytes[table + 4 * k + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(offset >> (8 * b));
        const Frame& f = frames[k];
        for (const int field : {f.centreX, f.centreY, f.width, f.height})
            U16(bytes, static_cast<std::uint32_t>(field) & 0xFFFF);
        for (const Run& run : f.runs) {
            U32(bytes, (static_cast<std::uint32_t>(run.x) & 0x3FF) << 22 | (static_cast<std::uint32_t>(run.y) & 0x3FF) << 12 |
                           static_cast<std::uint32_t>(run.pixels.size()));
            bytes.insert(bytes.end(), run.pixels.begin(), run.pixels.end());
        }
        if (f.ended)
            U32(bytes, ANIM_FRAME_END);
    }
    return bytes;
}

// A 10 x 4 frame anchored at its bottom centre with three rows of runs.
Frame SampleFrame()
{
    return {5, 0, 10, 4, {{-5, -4, {1, 2, 3}}, {3, -4, {4, 5}}, {-2, -2, {6, 7, 8, 9}}, {0, -1, {1}}}, true};
}

// A record in a heap block of exactly its length.
class HeapRecord {
public:
    explicit HeapRecord(const std::vector<std::uint8_t>& bytes)
        : length(bytes.size()), block(new std::uint8_t[bytes.empty() ? 1 : bytes.size()])
    {
        if (!bytes.empty())
            std::memcpy(block.get(), bytes.data(), bytes.size());
    }
    bool Read(int frame, ANIM_FRAME& out) const { return ReadAnimFrame(block.get(), length, frame, out); }
    int Count() const { return ReadAnimFrameCount(block.get(), length); }

private:
    std::size_t length;
    std::unique_ptr<std::uint8_t[]> block;
};

TEST(AnimRecords, ASoundFrameIsFoundWithItsHeader)
{
    const HeapRecord record(Record({SampleFrame()}));
    ANIM_FRAME frame;
    ASSERT_TRUE(record.Read(0, frame));
    EXPECT_EQ(frame.centreX, 5);
    EXPECT_EQ(frame.width, 10);
    EXPECT_EQ(frame.height, 4);
    EXPECT_EQ(frame.frameCount, 1);
    EXPECT_EQ(record.Count(), 1);
    const RECT r = AnimFrameRect(frame, 100, 50, false);
    EXPECT_EQ(r, (RECT{95, 46, 105, 50}));
    EXPECT_EQ(AnimFrameRect(frame, 100, 50, true), r) << "a centred frame covers the same columns mirrored";
}

// Damaged records are refused, and looking at them reads nothing outside them (ASan).
TEST(AnimRecords, DamagedRecordsAreRefused)
{
    const std::vector<std::uint8_t> sound = Record({SampleFrame()});
    const auto truncated = [&](std::size_t length) { return std::vector<std::uint8_t>(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(length)); };
    const auto withOffset = [&](std::uint32_t offset) {
        std::vector<std::uint8_t> bytes = sound;
        for (int b = 0; b < 4; ++b)
            bytes[516 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(offset >> (8 * b));
        return bytes;
    };
    const auto withCount = [&](std::uint32_t count) {
        std::vector<std::uint8_t> bytes = sound;
        for (int b = 0; b < 4; ++b)
            bytes[512 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(count >> (8 * b));
        return bytes;
    };
    Frame pastWidth = SampleFrame();
    pastWidth.runs[1].pixels.push_back(9);  // x 3, 3 pixels: one past the right edge
    Frame leftOfFrame = SampleFrame();
    leftOfFrame.runs[0].x = -6;
    Frame unended = SampleFrame();
    unended.ended = false;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int frame;
    };
    const Case cases[] = {
        {"an empty record", {}, 0},
        {"a short palette", truncated(300), 0},
        {"no frame count", truncated(514), 0},
        {"an offset table past the end", withCount(400), 0},
        {"a frame header past the end", withOffset(static_cast<std::uint32_t>(sound.size() - 512 - 4)), 0},
        {"a frame offset past the end", withOffset(0xFFFFFFF0u), 0},
        {"a frame offset of 0", withOffset(0), 0},
        {"runs past the record's end", truncated(sound.size() - 7), 0},
        {"no end marker", Record({unended}), 0},
        {"a run past the width", Record({pastWidth}), 0},
        {"a run left of the frame", Record({leftOfFrame}), 0},
        {"a frame number past the count", sound, 1},
        {"a negative frame number", sound, -1},
    };
    for (const Case& c : cases) {
        const HeapRecord record(c.bytes);
        ANIM_FRAME frame;
        EXPECT_FALSE(record.Read(c.frame, frame)) << c.what;
    }
    EXPECT_EQ(HeapRecord(truncated(515)).Count(), -1);
    EXPECT_EQ(HeapRecord(withCount(0x10000)).Count(), 0) << "only the low 16 bits of the count count";
}

// A frame drawn into a small frame buffer of its own.
class FramePainting : public testing::Test {
protected:
    static constexpr int W = 40, H = 12;

    FramePainting()
        : savedWidth(screenWidth), savedBitmap(GraphicManager::pMainBitmap), savedX(theScreenX), savedY(theScreenY)
    {
        screenWidth = W;
        pixels.assign(W * H, BACKGROUND);
        GraphicManager::pMainBitmap = pixels.data();
        theScreenX = 1000;
        theScreenY = 2000;
    }
    ~FramePainting() override
    {
        screenWidth = savedWidth;
        GraphicManager::pMainBitmap = savedBitmap;
        theScreenX = savedX;
        theScreenY = savedY;
    }

    std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * W + x)]; }

    // Draws the frame anchored at view pixel (20, 8).
    void Draw(const std::vector<std::uint8_t>& bytes, int mirror, int hueWord, RECT clip = {0, 0, W, H})
    {
        record = std::make_unique<HeapRecord>(bytes);
        ANIM_FRAME frame;
        ASSERT_TRUE(record->Read(0, frame));
        DrawAnimFrame(mirror, hueWord, theScreenX + 20, theScreenY + 8, &clip, frame);
    }

    void Shadow(const std::vector<std::uint8_t>& bytes, int mirror)
    {
        record = std::make_unique<HeapRecord>(bytes);
        ANIM_FRAME frame;
        ASSERT_TRUE(record->Read(0, frame));
        const RECT clip{0, 0, W, H};
        DrawAnimShadow(mirror, theScreenX + 20, theScreenY + 8, &clip, frame);
    }

    static constexpr std::uint16_t BACKGROUND = 0x5AD6;
    std::vector<std::uint16_t> pixels;
    std::unique_ptr<HeapRecord> record;

private:
    int savedWidth;
    std::uint16_t* savedBitmap;
    int savedX, savedY;
};

TEST_F(FramePainting, ARunLandsRightOfTheAnchorPlainAndLeftOfItMirroredLastByteFirst)
{
    const std::vector<std::uint8_t> bytes = Record({{0, 0, 10, 1, {{3, -1, {11, 12, 13, 14}}}, true}});
    Draw(bytes, 0, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(20 + 3 + i, 7), PaletteColour(11 + i));
    EXPECT_EQ(At(22, 7), BACKGROUND);
    pixels.assign(pixels.size(), BACKGROUND);
    Draw(bytes, 1, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(20 - 7 + i, 7), PaletteColour(14 - i)) << "columns -7..-4, the last byte first";
    EXPECT_EQ(At(20 - 3, 7), BACKGROUND);
}

// Frames found and kept decoded stay while another file is mapped again, and give way to the
// record that replaced theirs when the animation file is, at the same place and of the same
// length: in either install.
TEST_F(FramePainting, FramesKeptStayOverFilesLeftAndGoWithAFileReplaced)
{
    constexpr int ENTRY = 2;
    const auto drawEntry = [this] {
        pixels.assign(pixels.size(), BACKGROUND);
        ANIM_FRAME frame;
        EXPECT_TRUE(FindAnimFrame(ENTRY, 0, frame));
        const RECT clip{0, 0, W, H};
        DrawAnimFrame(0, 0, theScreenX + 20, theScreenY + 8, &clip, frame);
        return pixels;
    };
    for (const datatest::Install install : {datatest::Install::Maximum, datatest::Install::CacheFromCd}) {
        const datatest::SampleSet set;
        const auto writeEntry = [&set](int value) {
            datagen::IndexedFile animFile(ENTRY + 1);
            const std::vector<std::uint8_t> values(4, static_cast<std::uint8_t>(value));
            animFile.Set(ENTRY, Record({{0, 0, 10, 1, {{3, -1, values}}, true}}));
            datagen::OutputDir out(set.path());
            out.Write("anim.idx", animFile.IndexBytes());
            out.Write("anim.mul", animFile.DataBytes());
            ASSERT_TRUE(out.Ok()) << out.Error();
        };
        writeEntry(11);
        const datatest::OpenDataFiles files(set.path(), {.install = install});
        const std::vector<std::uint16_t> first = drawEntry();
        EXPECT_EQ(drawEntry(), first);
        EXPECT_EQ(At(23, 7), PaletteColour(11));
        constexpr FileNumber others[] = {ART_MUL, GUMPART_MUL};
        CDHDCache::Reopen(others);
        EXPECT_EQ(drawEntry(), first);
        writeEntry(12);
        constexpr FileNumber replaced[] = {ANIM_MUL};
        CDHDCache::Reopen(replaced);
        (void)drawEntry();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(At(23 + i, 7), PaletteColour(12)) << i;
        EXPECT_EQ(At(22, 7), BACKGROUND);
    }
}

TEST_F(FramePainting, TheClipCutsColumnsAndStopsAtItsBottom)
{
    Draw(Record({SampleFrame()}), 0, 0, {17, 4, 21, 7});
    int drawn = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (At(x, y) != BACKGROUND) {
                ++drawn;
                EXPECT_TRUE(x >= 17 && x < 21 && y >= 4 && y < 7) << x << "," << y;
            }
    EXPECT_EQ(drawn, 4) << "row 4: column 17; row 6: columns 18-20; row 7 lies below the clip";
}

TEST_F(FramePainting, HueWordsColourShadeOrLeaveTheColours)
{
    TestHue hue;  // hue 5: entry i is red i, green 31 - i, blue 7
    constexpr std::uint16_t RED = 0x7C00, GREY = 0x4210, DARK = 3 * 0x21;
    // Row -4 holds pixel 1 (red 31), pixel 2 (a grey of red 16) and pixel 3 (red 0).
    const std::vector<std::uint8_t> bytes = Record({SampleFrame()});
    const auto shaded = [](int redOfColour) {
        const int level = std::max(0, 23 - redOfColour);
        const auto k = [&](int c) { return c * (32 - level) / 32; };
        return static_cast<std::uint16_t>(k(BACKGROUND >> 10 & 31) << 10 | k(BACKGROUND >> 5 & 31) << 5 |
                                          k(BACKGROUND & 31));
    };
    struct Case {
        const char* what;
        int hueWord;
        std::uint16_t onRed;
        std::uint16_t onGrey;
        std::uint16_t onDark;
    };
    const Case cases[] = {
        {"no hue", 0, RED, GREY, DARK},
        {"shade without a hue is plain", 0x4000, RED, GREY, DARK},
        {"partial without a hue is plain", 0x8000, RED, GREY, DARK},
        {"a hue", 5, TestRampColour(31), TestRampColour(16), TestRampColour(0)},
        {"a partial hue changes only greys", 0x8000 | 5, RED, TestRampColour(16), DARK},
        {"shade: red 23 or more leaves what lies beneath, red 0 keeps 9/32", 0x4000 | 5, BACKGROUND, shaded(16),
         shaded(0)},
        {"shade of greys only", 0xC000 | 5, RED, shaded(16), DARK},
        {"a hue past the table is none", 3001, RED, GREY, DARK},
        {"only the low 14 bits name the hue", 0x3FFF, RED, GREY, DARK},
    };
    for (const Case& c : cases) {
        pixels.assign(pixels.size(), BACKGROUND);
        Draw(bytes, 0, c.hueWord);
        EXPECT_EQ(At(15, 4), c.onRed) << c.what;
        EXPECT_EQ(At(16, 4), c.onGrey) << c.what;
        EXPECT_EQ(At(17, 4), c.onDark) << c.what;
    }
    EXPECT_EQ(shaded(0), 0x18C6) << "22 x 9 / 32 in each component";
}

// Runs of every length up to a few gathered blocks, plain and mirrored, under each hue mode and
// every clip of their columns: each pixel inside both the run and the clip takes its own value's
// colour, and nothing else changes.
TEST_F(FramePainting, EveryRunLengthLandsWholeUnderEveryClipOfItsColumns)
{
    TestHue hue;  // hue 5
    constexpr int FIRST = -8, MAX_LENGTH = 13, ROW = 3;
    const auto expected = [](int value, int hueWord) {
        const std::uint16_t c = PaletteColour(value);
        const bool grey = (c >> 5) == (c & 0x3FF);
        if (hueWord == 0 || ((hueWord & 0x8000) != 0 && !grey))
            return c;
        if ((hueWord & 0x4000) == 0)
            return TestRampColour(c >> 10 & 31);
        const int level = std::max(0, 23 - (c >> 10 & 31));
        const auto k = [&](int part) { return part * (32 - level) / 32; };
        return static_cast<std::uint16_t>(k(BACKGROUND >> 10 & 31) << 10 | k(BACKGROUND >> 5 & 31) << 5 |
                                          k(BACKGROUND & 31));
    };
    for (int length = 1; length <= MAX_LENGTH; ++length) {
        // Values 1 (red), 2 (grey) and others, different along the run.
        std::vector<std::uint8_t> values;
        for (int k = 0; k < length; ++k)
            values.push_back(static_cast<std::uint8_t>(k < 2 ? k + 1 : 3 * k + 4));
        const std::vector<std::uint8_t> bytes = Record({{10, 0, 20, 6, {{FIRST, ROW - 8, values}}, true}});
        for (const int mirror : {0, 1}) {
            // Column of run pixel k: anchor 20, plain from FIRST on, mirrored ending at -FIRST.
            const auto columnOf = [&](int k) { return mirror != 0 ? 20 - FIRST - 1 - k : 20 + FIRST + k; };
            const int runLeft = std::min(columnOf(0), columnOf(length - 1));
            for (const int hueWord : {0, 5, 0x8000 | 5, 0x4000 | 5})
                for (int left = runLeft - 1; left <= runLeft + length; ++left)
                    for (int right = left; right <= runLeft + length + 1; ++right) {
                        pixels.assign(pixels.size(), BACKGROUND);
                        Draw(bytes, mirror, hueWord, {left, 0, right, H});
                        std::vector<std::uint16_t> want(W * H, BACKGROUND);
                        for (int k = 0; k < length; ++k)
                            if (const int x = columnOf(k); x >= left && x < right)
                                want[static_cast<std::size_t>(ROW * W + x)] = expected(values[static_cast<std::size_t>(k)], hueWord);
                        ASSERT_EQ(pixels, want) << "length " << length << ", mirror " << mirror << ", hue word "
                                                << hueWord << ", columns " << left << "-" << right;
                    }
        }
    }
}

TEST_F(FramePainting, TheShadowKeepsEvenRowsAtHalfHeightShearedRight)
{
    const std::vector<std::uint8_t> bytes =
        Record({{10, 0, 20, 10, {{-4, -10, {1, 1}}, {-4, -9, {1, 1, 1}}, {-4, -4, {1}}}, true}});
    Shadow(bytes, 0);
    const std::uint16_t halved = static_cast<std::uint16_t>((BACKGROUND & 0x7BDE) >> 1);
    // y -10: 5 rows above the anchor, 5 columns right; y -9 is odd and dropped; y -4: 2 up, 2 right.
    EXPECT_EQ(At(20 - 4 + 5, 8 - 5), halved);
    EXPECT_EQ(At(20 - 3 + 5, 8 - 5), halved);
    EXPECT_EQ(At(20 - 2 + 5, 8 - 5), BACKGROUND);
    EXPECT_EQ(At(20 - 4 + 2, 8 - 2), halved);
    int changed = 0;
    for (const std::uint16_t p : pixels)
        changed += p != BACKGROUND ? 1 : 0;
    EXPECT_EQ(changed, 3);
    pixels.assign(pixels.size(), BACKGROUND);
    Shadow(bytes, 1);
    EXPECT_EQ(At(20 + 4 - 2 + 5, 8 - 5), halved) << "mirrored: columns 2..3 left of the anchor, then sheared";
    EXPECT_EQ(At(20 + 4 - 1 + 5, 8 - 5), halved);
}

// The frames found in an entry are drawn from their runs decoded once; frames read from bytes
// given (entry -1) from the record itself. Both must leave the same picture, for every hue word,
// both facings, any clip and any anchor, on any background (shading reads it).
constexpr int EVERY_HUE_WORD[] = {0, 5, 0x8000 | 5, 0x4000 | 5, 0xC000 | 5, 0x4000, 0x8000};

// Paints a frame from its record and again as a frame found in an entry, on the same background,
// and compares the pictures.
class DecodedAgainstRecord {
public:
    DecodedAgainstRecord(int width, int height, std::uint32_t seed)
        : width(width), height(height), random(seed), savedWidth(screenWidth), savedBitmap(GraphicManager::pMainBitmap)
    {
        screenWidth = width;
        // One background of random colours under every comparison: shading reads it.
        pixels.resize(static_cast<std::size_t>(width * height));
        for (std::uint16_t& p : pixels)
            p = static_cast<std::uint16_t>(random() & 0x7FFF);
    }
    ~DecodedAgainstRecord()
    {
        screenWidth = savedWidth;
        GraphicManager::pMainBitmap = savedBitmap;
    }
    DecodedAgainstRecord(const DecodedAgainstRecord&) = delete;
    DecodedAgainstRecord& operator=(const DecodedAgainstRecord&) = delete;

    int Below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }

    // A clip inside the frame buffer, sometimes all of it, sometimes empty.
    RECT AnyClip()
    {
        if (Below(4) == 0)
            return {0, 0, width, height};
        const int left = Below(width + 1), top = Below(height + 1);
        return {left, top, left + Below(width - left + 1), top + Below(height - top + 1)};
    }

    // `decoded` is `frame` as found in an entry: both facings under every hue word, and the shadow.
    void Compare(const ANIM_FRAME& frame, const ANIM_FRAME& decoded, int ax, int ay, const RECT& clip,
                 const std::string& what)
    {
        for (const int mirror : {0, 1})
            for (const int hueWord : EVERY_HUE_WORD)
                CompareOne(frame, decoded, mirror, hueWord, ax, ay, clip, what);
    }

    // The same for one facing and hue word.
    void CompareOne(const ANIM_FRAME& frame, const ANIM_FRAME& decoded, int mirror, int hueWord, int ax, int ay,
                    const RECT& clip, const std::string& what)
    {
        ASSERT_LT(frame.entry, 0);
        ASSERT_GE(decoded.entry, 0);
        std::vector<std::uint16_t> fromRecord = pixels, fromDecoded = pixels;
        GraphicManager::pMainBitmap = fromRecord.data();
        DrawAnimFrame(mirror, hueWord, ax, ay, &clip, frame);
        GraphicManager::pMainBitmap = fromDecoded.data();
        DrawAnimFrame(mirror, hueWord, ax, ay, &clip, decoded);
        ASSERT_EQ(fromDecoded, fromRecord) << what << ", mirror " << mirror << ", hue word " << hueWord;
        fromRecord = pixels;
        fromDecoded = pixels;
        GraphicManager::pMainBitmap = fromRecord.data();
        DrawAnimShadow(mirror, ax, ay, &clip, frame);
        GraphicManager::pMainBitmap = fromDecoded.data();
        DrawAnimShadow(mirror, ax, ay, &clip, decoded);
        ASSERT_EQ(fromDecoded, fromRecord) << what << ", shadow, mirror " << mirror;
    }

private:
    int width, height;
    std::mt19937 random;
    std::vector<std::uint16_t> pixels;
    int savedWidth;
    std::uint16_t* savedBitmap;
};

// A sound frame of random runs in random row order (a later run may lie above an earlier one), of
// every length up to a few gathered blocks, with values of every kind of colour.
Frame RandomFrame(DecodedAgainstRecord& pick)
{
    Frame f;
    f.width = 1 + pick.Below(50);
    f.centreX = pick.Below(f.width + 1);
    f.height = 1 + pick.Below(40);
    f.centreY = pick.Below(9) - 4;
    const int runs = pick.Below(30);
    for (int k = 0; k < runs; ++k) {
        const int length = 1 + pick.Below(std::min(f.width, 20));
        const int x = -f.centreX + pick.Below(f.width - length + 1);
        std::vector<std::uint8_t> values(static_cast<std::size_t>(length));
        for (std::uint8_t& v : values)
            v = static_cast<std::uint8_t>(pick.Below(256));
        f.runs.push_back({x, -pick.Below(f.height + 8), values});
    }
    return f;
}

TEST(DecodedFrames, PaintAsTheirRecordsOverRandomFrames)
{
    TestHue hue;  // hue 5
    constexpr int W = 72, H = 56, FRAMES = 400;
    DecodedAgainstRecord compare(W, H, 35);
    for (int n = 0; n < FRAMES; ++n) {
        const HeapRecord record(Record({RandomFrame(compare)}));
        ANIM_FRAME frame;
        ASSERT_TRUE(record.Read(0, frame)) << n;
        ANIM_FRAME decoded = frame;
        // An entry number of its own for every record: no two share a decoded frame.
        decoded.entry = 1000000 + n;
        for (int k = 0; k < 4; ++k) {
            const int ax = compare.Below(W + 40) - 20, ay = compare.Below(H + 40) - 10;
            compare.Compare(frame, decoded, ax, ay, compare.AnyClip(), "frame " + std::to_string(n));
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

// Empty runs paint nothing, alone in a frame (which then has no colours at all) or among others.
TEST(DecodedFrames, EmptyRunsPaintAsTheirRecords)
{
    constexpr int W = 40, H = 30;
    DecodedAgainstRecord compare(W, H, 7);
    Frame alone;
    alone.width = 10;
    alone.height = 6;
    alone.centreX = 5;
    alone.runs = {{-2, -3, {}}, {0, -1, {}}};
    Frame among = alone;
    among.runs = {{-2, -4, {}}, {-3, -3, {7, 8, 9}}, {1, -3, {}}, {-1, -2, {4}}};
    int n = 0;
    for (const Frame& f : {alone, among}) {
        const HeapRecord record(Record({f}));
        ANIM_FRAME frame;
        ASSERT_TRUE(record.Read(0, frame));
        ANIM_FRAME decoded = frame;
        decoded.entry = 2000000 + n++;
        compare.Compare(frame, decoded, 20, 20, RECT{0, 0, W, H}, "frame " + std::to_string(n));
        compare.Compare(frame, decoded, 20, 20, RECT{19, 0, W, H}, "clipped frame " + std::to_string(n));
    }
}

// Every frame of every entry of the sample set, each under a clip of its own.
class SampleFrames : public WorldFrame {};

TEST_F(SampleFrames, PaintAsTheirRecordsDecoded)
{
    TestHue hue;  // hue 5
    constexpr int W = 128, H = 128;
    DecodedAgainstRecord compare(W, H, 36);
    int frames = 0;
    const int entries = CDHDCache::RecordCount(ANIM_IDX);
    for (int entry = 0; entry < entries; ++entry)
        for (int number = 0, count = AnimFrameCount(entry); number < count; ++number) {
            ANIM_FRAME decoded;
            if (!FindAnimFrame(entry, number, decoded))
                continue;
            ANIM_FRAME frame = decoded;
            frame.entry = -1;
            ++frames;
            const int ax = W / 2 + compare.Below(41) - 20, ay = H / 2 + compare.Below(41) - 20;
            const std::string what = "entry " + std::to_string(entry) + " frame " + std::to_string(number);
            // Each frame under one facing and hue word, the next under the next.
            const int mode = frames % (2 * std::size(EVERY_HUE_WORD));
            compare.CompareOne(frame, decoded, mode & 1, EVERY_HUE_WORD[mode / 2], ax, ay, compare.AnyClip(), what);
            if (testing::Test::HasFatalFailure())
                return;
        }
    EXPECT_GT(frames, 100) << "the sample set's frames were drawn";
}

TEST(AnimEntries, EachBodyRangeHasItsActionsPerBody)
{
    EXPECT_EQ(AnimEntryNumber(0, 0, 0), 0);
    EXPECT_EQ(AnimEntryNumber(199, 21, 4), 199 * 110 + 105 + 4);
    EXPECT_EQ(AnimEntryNumber(200, 0, 0), 22000);
    EXPECT_EQ(AnimEntryNumber(399, 12, 4), 22000 + 199 * 65 + 60 + 4);
    EXPECT_EQ(AnimEntryNumber(400, 0, 0), 35000);
    EXPECT_EQ(AnimEntryNumber(999, 34, 4), 35000 + 599 * 175 + 170 + 4);
}

// The state of a mobile chooses the action and the cycle of its walking frames.
class MobileArt : public WorldFrame {
protected:
    MobileArt() : m(0x200, 400, 0) {}
    ~MobileArt() override
    {
        for (CDynamicObj*& worn : m.equippedItem)
            if (worn != nullptr) {
                worn->Release();
                worn = nullptr;
            }
    }

    // An item on a layer whose tile data names an animation (and flags).
    void Hold(int layer, std::uint16_t graphic, std::uint16_t animation, std::uint32_t flags = 0)
    {
        CObjectManager::itemTileData[graphic].animation = animation;
        CObjectManager::itemTileData[graphic].flags = flags;
        CDynamicObj* worn = NewDynamicObj(0x40000000 | graphic, graphic, 0);
        m.equippedItem[layer] = worn;
    }

    CMobile m;
};

TEST_F(MobileArt, TheStateOfABodyChoosesItsActionAndCycle)
{
    struct Case {
        const char* what;
        std::uint16_t body;
        bool standing;
        int running;
        int war;
        int action;
        int cycle;
    };
    const Case cases[] = {
        {"a standing monster", 1, true, 0, 0, 1, 0},
        {"a standing monster that animates", 15, true, 0, 0, 8, 5},
        {"a walking monster", 1, false, 0, 0, 0, 9},
        {"a monster that runs", 4, false, 1, 0, 19, 9},
        {"another monster running walks", 1, false, 1, 0, 0, 9},
        {"a standing beast of 150-199", 170, true, 0, 0, 2, 0},
        {"a running beast of 150-199", 170, false, 1, 0, 1, 9},
        {"a standing animal", 201, true, 0, 0, 2, 0},
        {"a walking animal", 201, false, 0, 0, 0, 4},
        {"a running animal", 201, false, 1, 0, 1, 4},
        {"a standing person", 400, true, 0, 0, 4, 0},
        {"a person at war", 400, true, 0, 1, 7, 0},
        {"body 574 standing", 574, true, 0, 0, 0, 9},
        {"a walking person", 400, false, 0, 0, 0, 9},
        {"a person walking at war", 400, false, 0, 1, 15, 9},
        {"a running person", 400, false, 1, 0, 2, 9},
    };
    for (const Case& c : cases) {
        m.idle = c.standing ? 1 : 0;
        m.warMode = c.war;
        // Frame 13 of the step shows the cycle: 13 mod 9 = 4, 13 mod 5 = 3, 13 mod 4 = 1.
        const MOBILE_ART art = GetMobileArtIndex2(c.body, 3, 13, -1, 0, c.running, m);
        EXPECT_EQ(art.entry, AnimEntryNumber(c.body, c.action, 0)) << c.what;
        EXPECT_EQ(art.frame, c.cycle == 0 ? 0 : 13 % c.cycle) << c.what;
    }
}

TEST_F(MobileArt, WhatIsHeldChangesAPersonsActions)
{
    const auto action = [&](int standing, int running, int war) {
        m.idle = standing;
        m.warMode = war;
        return (GetMobileArtIndex2(400, 3, 0, -1, 0, running, m).entry - 35000) / 5;
    };
    Hold(2, 7026, 576);  // a shield
    EXPECT_EQ(action(0, 0, 0), 0) << "a shield leaves the hand free";
    EXPECT_EQ(action(0, 1, 0), 2);
    m.equippedItem[2]->Release();
    Hold(2, 3937, 600);  // something else in the left hand
    EXPECT_EQ(action(0, 0, 0), 1);
    EXPECT_EQ(action(0, 1, 0), 3);
    m.equippedItem[2]->Release();
    Hold(2, 3938, 400, 0x800000);  // a light source of this body's animation
    EXPECT_EQ(action(1, 0, 0), 0);
    EXPECT_EQ(action(1, 0, 1), 2);
    m.equippedItem[2]->Release();
    m.equippedItem[2] = nullptr;
    Hold(1, 3939, 611);  // two-handed
    EXPECT_EQ(action(1, 0, 1), 8);
    Hold(25, 16031, 900);  // mounted
    EXPECT_EQ(action(1, 0, 0), 25);
    EXPECT_EQ(action(0, 0, 0), 23);
    EXPECT_EQ(action(0, 1, 0), 24);
    m.objectType = 402;  // a ghost is never at war
    EXPECT_EQ(action(1, 0, 1), 25);
    m.equippedItem[25]->Release();
    m.equippedItem[25] = nullptr;
    EXPECT_EQ(action(1, 0, 1), 4);
}

TEST_F(MobileArt, AnExplicitAnimationChoosesActionAndFrame)
{
    MOBILE_ART art = GetMobileArtIndex2(400, 5, 0, 3, 12, 0, m);
    EXPECT_EQ(art.entry, AnimEntryNumber(400, 12, 2));
    EXPECT_EQ(art.frame, 3);
    art = GetMobileArtIndex2(400, 5, 0, 3, 150, 0, m);  // a death: its low 7 bits
    EXPECT_EQ(art.entry, AnimEntryNumber(400, 22, 2));
    art = GetMobileArtIndex2(400, 5, 0, 3, 40, 0, m);
    EXPECT_EQ(art.entry, AnimEntryNumber(400, 0, 2)) << "an action above 34 shows action 0";
    EXPECT_EQ(art.frame, 0);
}

TEST_F(MobileArt, AWalkingFrameStaysInsideItsCycleEvenForANegativeStep)
{
    m.idle = 0;
    for (int step = -20; step <= 20; ++step) {
        const int frame = GetMobileArtIndex2(1, 3, step, -1, 0, 0, m).frame;
        EXPECT_EQ(frame, ((step % 9) + 9) % 9) << step;
    }
}

TEST_F(MobileArt, EntriesOutsideTheIndexAreNotLookedUp)
{
    ANIM_FRAME frame;
    const int entries = CDHDCache::RecordCount(ANIM_IDX);
    ASSERT_GT(entries, 0);
    EXPECT_FALSE(FindAnimFrame(entries, 0, frame));
    EXPECT_FALSE(FindAnimFrame(-1, 0, frame));
    EXPECT_EQ(AnimFrameCount(AnimEntryNumber(60000, 0, 0)), -1) << "a body from a server far past the index";
    EXPECT_EQ(AnimFrameCount(AnimEntryNumber(400, 9, 0)), -1) << "an empty entry";
    EXPECT_EQ(AnimFrameCount(AnimEntryNumber(400, 4, 0)), 1);
    EXPECT_TRUE(FindAnimFrame(AnimEntryNumber(400, 4, 0), 0, frame));
}

// The one lookup of an entry answers as its two lookups do: the frame count, and whether the frame
// is found, with the same frame.
TEST_F(MobileArt, AFrameAndItsEntrysCountComeFromOneLookupAsFromTwo)
{
    const int entries = CDHDCache::RecordCount(ANIM_IDX);
    const int walking = AnimEntryNumber(400, 0, 1);
    ASSERT_GT(AnimFrameCount(walking), 1);
    for (const int entry : {walking, AnimEntryNumber(400, 4, 0), AnimEntryNumber(400, 9, 0), entries, -1})
        for (const int number : {-1, 0, 1, AnimFrameCount(walking) - 1, AnimFrameCount(walking), 70}) {
            ANIM_FRAME apart, together;
            const bool foundApart = FindAnimFrame(entry, number, apart);
            bool foundTogether = true;
            EXPECT_EQ(FindAnimFrameAndCount(entry, number, together, foundTogether), AnimFrameCount(entry))
                << entry << " " << number;
            ASSERT_EQ(foundTogether, foundApart) << entry << " " << number;
            if (foundApart) {
                EXPECT_EQ(together.runs, apart.runs);
                EXPECT_EQ(together.width, apart.width);
                EXPECT_EQ(together.height, apart.height);
                EXPECT_EQ(together.frameCount, apart.frameCount);
            }
        }
}

// A lookup of an entry's frame answers as a reading of the entry's record fetched just before:
// in a maximum install, where the answers of lookups are remembered, and through a disk cache
// smaller than the animation file, where records move as others are cached in and nothing may be
// remembered; every frame of the sample set (and the frame numbers around them, and entries
// outside the index) in three passes of different orders, so that each is looked up again after
// the others.
TEST(AnimLookups, AnswerAsTheirRecordFetchedJustBefore)
{
    for (const datatest::Install install : {datatest::Install::Maximum, datatest::Install::CacheFromCd}) {
        datatest::OpenDataFiles files(datatest::SharedSample().path(), {install, 1});
        const int entries = CDHDCache::RecordCount(ANIM_IDX);
        ASSERT_GT(entries, 0);
        struct LOOKUP {
            int entry;
            int frame;
        };
        std::vector<LOOKUP> lookups{{-1, 0}, {entries, 0}};
        for (int entry = 0; entry < entries; ++entry)
            for (int frame = -1, count = AnimFrameCount(entry); frame <= count; ++frame)
                lookups.push_back({entry, frame});
        ASSERT_GT(lookups.size(), 200U);
        std::vector<const std::uint8_t*> firstPlace(static_cast<std::size_t>(entries));
        int moved = 0;
        std::mt19937 random(35);
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 1)
                std::reverse(lookups.begin(), lookups.end());
            if (pass == 2)
                std::shuffle(lookups.begin(), lookups.end(), random);
            for (const LOOKUP& lookup : lookups) {
                const std::string what = "entry " + std::to_string(lookup.entry) + " frame " +
                                         std::to_string(lookup.frame) + (pass > 0 ? " again" : "");
                std::int32_t length = 0;
                const bool inIndex = lookup.entry >= 0 && lookup.entry < entries;
                const std::uint8_t* record =
                    inIndex ? CDHDCache::GetCacheItem(ANIM_IDX, ANIM_MUL, lookup.entry, &length, nullptr) : nullptr;
                const std::size_t bytes = static_cast<std::size_t>(std::max(length, 0));
                if (record != nullptr) {
                    const std::uint8_t*& first = firstPlace[static_cast<std::size_t>(lookup.entry)];
                    moved += first != nullptr && first != record ? 1 : 0;
                    first = record;
                }
                ANIM_FRAME expected, got;
                const int expectedCount = record != nullptr && length > 0 ? ReadAnimFrameCount(record, bytes) : -1;
                const bool expectedFound =
                    expectedCount >= 0 && ReadAnimFrame(record, bytes, lookup.frame, expected);
                bool found = !expectedFound;
                ASSERT_EQ(FindAnimFrameAndCount(lookup.entry, lookup.frame, got, found), expectedCount) << what;
                ASSERT_EQ(found, expectedFound) << what;
                ASSERT_EQ(FindAnimFrame(lookup.entry, lookup.frame, got), expectedFound) << what;
                if (!expectedFound)
                    continue;
                EXPECT_EQ(got.palette, expected.palette) << what;
                EXPECT_EQ(got.runs, expected.runs) << what;
                EXPECT_EQ(got.end, expected.end) << what;
                EXPECT_EQ((std::vector<int>{got.centreX, got.centreY, got.width, got.height, got.frameCount,
                                            got.entry}),
                          (std::vector<int>{expected.centreX, expected.centreY, expected.width, expected.height,
                                            expected.frameCount, lookup.entry}))
                    << what;
            }
        }
        if (install == datatest::Install::CacheFromCd) {
            EXPECT_GT(moved, 0) << "records moved in the disk cache between their lookups";
        }
    }
}

}  // namespace
