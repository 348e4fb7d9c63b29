/*
 * Checks the operations that draw a run of 555 pixels from a source onto a destination: plain
 * copies, copies through a hue ramp, blends, and the recolouring of red pixels. A table of single
 * pixels pins down the arithmetic, and the run tests after it need only compare long runs with
 * single pixels. Apart from the one wrapped below, the hue operations read their hue index from
 * the global drawSkipParam, so a test either holds a TestHue or sets that global itself. Tests
 * that change a global set it back before they end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <vector>

#include "render/huemanager.h"
#include "render/lighttables.h"
#include "render/pixelops.h"
#include "rendertest.h"

namespace {

using rendertest::TestHue;
using rendertest::TestRampColour;

// tp_memcpy_w_phue with the test hue, as a three-argument operation.
void PartlyHuedWithTestHue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    // The hue index goes in as an argument here, where the other hue operations read
    // drawSkipParam. The wrapper gives the call the PixelOp signature that the tables need.
    tp_memcpy_w_phue(dst, src, count, rendertest::TEST_HUE_INDEX);
}

// One source pixel drawn over one destination pixel. The table fills the fields by position, so
// their order matters.
struct BlendCase {
    const char* name;
    PixelOp op;
    std::uint16_t src;
    // Where this is 0x1234, a pixel that was kept can be told from one that was written as 0.
    std::uint16_t dst;
    // The tl values are half the source plus a quarter of it plus a quarter of the destination,
    // each rounded down per component, with the lowest bit set: white over black is 0x3DEF +
    // 0x1CE7 = 0x5AD6, which becomes 0x5AD7. The tl2 values take half of each side, the tl4 values
    // a quarter of the source and three quarters of the destination.
    std::uint16_t expected;
};

// Worked by hand from the operations' formulas; grey 0x4210 has red 16, so the test hue turns it
// into ramp colour 16 (0x41E7), and red 0x7C00 into ramp colour 31 (0x7C07).
constexpr BlendCase BLEND_CASES[] = {
    {"tl white over white", pixcpy_tl, 0x7FFF, 0x7FFF, 0x77BD},
    {"tl2 white over white", tp_pixcpy_tl2, 0x7FFF, 0x7FFF, 0x7BDF},
    {"tp tl of 1 over black stays visible", tp_pixcpy_tl, 0x0001, 0x0000, 0x0001},
    {"tl white over black", pixcpy_tl, 0x7FFF, 0x0000, 0x5AD7},
    {"tl4 white over black", pixcpy_tl4, 0x7FFF, 0x0000, 0x1CE7},
    {"tl4 black over white", pixcpy_tl4, 0x0000, 0x7FFF, 0x5AD7},
    {"tl2 white over black", tp_pixcpy_tl2, 0x7FFF, 0x0000, 0x3DEF},
    {"tl of 0 blends", pixcpy_tl, 0x0000, 0x7FFF, 0x1CE7},
    {"tp tl of 0 keeps", tp_pixcpy_tl, 0x0000, 0x1234, 0x1234},
    {"tp tl2 of 0 keeps", tp_pixcpy_tl2, 0x0000, 0x1234, 0x1234},
    {"copy of 0", pixcpy, 0x0000, 0x1234, 0x0000},
    {"tp copy of 0 keeps", tp_pixcpy, 0x0000, 0x1234, 0x1234},
    {"tp copy", tp_pixcpy, 0x2345, 0x1234, 0x2345},
    {"hue by red", pixcpy_hue, 0x7C00, 0x1234, 0x7C07},
    {"hue of 0 is ramp colour 0", pixcpy_hue, 0x0000, 0x1234, 0x03E7},
    {"tp hue of 0 keeps", tp_pixcpy_hue, 0x0000, 0x1234, 0x1234},
    {"tp hue", tp_pixcpy_hue, 0x4210, 0x1234, 0x41E7},
    {"phue of grey", pixcpy_phue, 0x4210, 0x1234, 0x41E7},
    {"phue of colour copies", pixcpy_phue, 0x7C00, 0x1234, 0x7C00},
    {"phue of 0 is grey", pixcpy_phue, 0x0000, 0x1234, 0x03E7},
    {"tp phue of 0 keeps", tp_pixcpy_phue, 0x0000, 0x1234, 0x1234},
    {"tp phue of grey", tp_pixcpy_phue, 0x4210, 0x1234, 0x41E7},
    {"w phue of grey", PartlyHuedWithTestHue, 0x4210, 0x1234, 0x41E7},
    {"w phue of 0 keeps", PartlyHuedWithTestHue, 0x0000, 0x1234, 0x1234},
    {"tl hue over black", pixcpy_tl_hue, 0x7C00, 0x0000, 0x5805},
    {"tp tl hue of 0 keeps", tp_pixcpy_tl_hue, 0x0000, 0x1234, 0x1234},
    {"tl phue of grey over black", pixcpy_tl_phue, 0x4210, 0x0000, 0x3145},
    {"tl phue of colour is opaque", pixcpy_tl_phue, 0x7C00, 0x0000, 0x7C00},
    {"tl phue of 0 blends its ramp colour 0", pixcpy_tl_phue, 0x0000, 0x0000, 0x02C5},
    {"tp tl phue of 0 keeps", tp_pixcpy_tl_phue, 0x0000, 0x1234, 0x1234},
    {"tp tl phue of colour is opaque", tp_pixcpy_tl_phue, 0x001F, 0x1234, 0x001F},
    {"censor leaves r = g + b", pixcpy_censor, 0x2886, 0x1234, 0x2886},
    {"censor of red 31 is the colour", pixcpy_censor, 0x7C00, 0x1234, 0x03E0},
    {"censor of red 10 is darkened", pixcpy_censor, 0x2800, 0x1234, 0x0140},
    {"censor copies 0", pixcpy_censor, 0x0000, 0x1234, 0x0000},
    // A pixel with bit 15 set takes the ramp entry of its red component, not one past the ramp.
    {"hue of a pixel with bit 15", pixcpy_hue, 0xFC00, 0x1234, 0x7C07},
    {"censor of a pixel with bit 15", pixcpy_censor, 0xFC00, 0x1234, 0x03E0},
};

class PixelOpBlend : public testing::TestWithParam<BlendCase> {
protected:
    // gtest builds a new fixture for each case, so each one starts with a freshly made test hue.
    TestHue hue;
};

// The censor rows turn on whether red exceeds green plus blue. 0x2886 has 10 = 4 + 6 and stays as
// it is, while 0x2800 has red 10 alone and takes 31 x 11 / 32 = 10 of the configured green 31,
// which is 0x0140.
TEST_P(PixelOpBlend, GivesTheWorkedResult)
{
    const BlendCase& c = GetParam();
    const std::uint16_t src = c.src;
    std::uint16_t dst = c.dst;
    c.op(&dst, &src, 1);
    EXPECT_EQ(dst, c.expected) << std::hex << "got 0x" << dst;
}

INSTANTIATE_TEST_SUITE_P(Examples, PixelOpBlend, testing::ValuesIn(BLEND_CASES),
                         [](const testing::TestParamInfo<BlendCase>& info) {
                             // gtest accepts only letters, digits and underscores here and needs
                             // names that are unique in the suite, so two cases must differ in
                             // more than their punctuation.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The run tests loop over this list, so an operation missing from it has its single pixels checked
// but not its runs.
constexpr PixelOp EVERY_OP[] = {pixcpy,         tp_pixcpy,        pixcpy_hue,        tp_pixcpy_hue,
                                pixcpy_phue,    tp_pixcpy_phue,   PartlyHuedWithTestHue, pixcpy_tl,
                                tp_pixcpy_tl,   pixcpy_tl4,       tp_pixcpy_tl2,     pixcpy_tl_hue,
                                tp_pixcpy_tl_hue, pixcpy_tl_phue, tp_pixcpy_tl_phue, pixcpy_censor};

TEST(PixelOps, ACountOfZeroOrLessWritesNothing)
{
    TestHue hue;
    // No source pixel is 0, so the tp operations would write too if they ran.
    const std::array<std::uint16_t, 4> src = {0x7FFF, 0x4210, 0x7C00, 0x0001};
    for (const PixelOp op : EVERY_OP) {
        // A loop that counts down to exactly 0, or a count turned into an unsigned size, would
        // pass with 0 and run away with -1.
        for (const int count : {0, -1}) {
            std::array<std::uint16_t, 4> dst = {0x1111, 0x2222, 0x3333, 0x4444};
            op(dst.data(), src.data(), count);
            EXPECT_EQ(dst, (std::array<std::uint16_t, 4>{0x1111, 0x2222, 0x3333, 0x4444}));
        }
    }
}

// The tp operations treat a source of 0 as transparent, so a blend that gave 0 would leave a hole
// if its result were drawn on with one of them.
TEST(PixelOps, EveryBlendedPixelIsOpaque)
{
    TestHue hue;
    for (const PixelOp op : {pixcpy_tl, tp_pixcpy_tl, pixcpy_tl4, tp_pixcpy_tl2, pixcpy_tl_hue, tp_pixcpy_tl_hue}) {
        // Starts at 1 because a tp operation keeps the destination for a source of 0, and that
        // destination is 0 here. Steps of 499 give 66 sources, the last 0x7EB4.
        for (std::uint32_t s = 1; s < 0x8000; s += 0x1F3) {
            std::uint16_t dst = 0;
            const auto src = static_cast<std::uint16_t>(s);
            op(&dst, &src, 1);
            EXPECT_NE(dst, 0);
        }
    }
}

// Every pixel of a long run goes through the same rule as a single one (the loops may be
// vectorised, and must not lose their tail).
TEST(PixelOps, LongRunsEqualPixelByPixel)
{
    TestHue hue;
    // 37 is no multiple of 4, 8 or 16, so blocks of those sizes leave a tail.
    std::vector<std::uint16_t> src(37), background(37);
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Every fifth pixel is 0, which mixes kept and written pixels within one block.
        src[i] = static_cast<std::uint16_t>(i % 5 == 0 ? 0 : (i * 0x0421 + 0x1000) & 0x7FFF);
        // No two background pixels are equal, so a blend with the wrong neighbour shows.
        background[i] = static_cast<std::uint16_t>(0x7FFF - i * 0x0111);
    }
    for (const PixelOp op : EVERY_OP) {
        std::vector<std::uint16_t> whole = background, single = background;
        op(whole.data(), src.data(), static_cast<int>(src.size()));
        for (std::size_t i = 0; i < src.size(); ++i)
            op(&single[i], &src[i], 1);
        EXPECT_EQ(whole, single);
    }
}

// Runs of every length up to past the copies' block sizes write their own pixels as one at a time
// would, and nothing on either side of them.
TEST(PixelOps, RunsOfEveryLengthWriteExactlyTheirPixels)
{
    TestHue hue;
    constexpr int GUARD = 9, LONGEST = 41;
    std::vector<std::uint16_t> src(LONGEST);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint16_t>(i % 7 == 0 ? 0 : (i * 0x0843 + 0x0210) & 0x7FFF);
    for (const PixelOp op : EVERY_OP)
        for (int count = 1; count <= LONGEST; ++count) {
            // Whole buffers are compared, guards included. With a count of 1 only index 9 may
            // change, and the 9 pixels before it and the 49 after it must still hold 0x2A5A.
            std::vector<std::uint16_t> run(LONGEST + 2 * GUARD, 0x2A5A), single = run;
            op(run.data() + GUARD, src.data(), count);
            for (int i = 0; i < count; ++i)
                op(&single[static_cast<std::size_t>(GUARD + i)], &src[static_cast<std::size_t>(i)], 1);
            EXPECT_EQ(run, single) << count;
        }
}

// A hue operation and the one it must equal when there is no hue to apply. Each tp operation is
// paired with a tp one, as transparency does not depend on the hue.
struct UnhuedCase {
    PixelOp hued;
    PixelOp unhued;
};

constexpr UnhuedCase UNHUED_CASES[] = {
    {pixcpy_hue, pixcpy},          {tp_pixcpy_hue, tp_pixcpy},         {pixcpy_phue, pixcpy},
    {tp_pixcpy_phue, tp_pixcpy},   {pixcpy_tl_hue, pixcpy_tl},         {tp_pixcpy_tl_hue, tp_pixcpy_tl},
    {pixcpy_tl_phue, pixcpy_tl},   {tp_pixcpy_tl_phue, tp_pixcpy_tl},
};

TEST(PixelOps, AHueIndexOutsideTheTableDrawsUnhued)
{
    const std::array<std::uint16_t, 4> src = {0x7FFF, 0x0000, 0x7C00, 0x4210};
    // -1 and MAX_HUES are the nearest indices outside the table on either side; the other two lie
    // further out.
    for (const int index : {-1, -2, HueManager::MAX_HUES, 100000}) {
        drawSkipParam = index;
        for (const UnhuedCase& c : UNHUED_CASES) {
            std::array<std::uint16_t, 4> hued = {0x1111, 0x2222, 0x3333, 0x4444}, plain = hued;
            c.hued(hued.data(), src.data(), 4);
            c.unhued(plain.data(), src.data(), 4);
            EXPECT_EQ(hued, plain) << "hue index " << index;
        }
        // This function takes the index as an argument, so it is checked apart from the table of
        // pairs.
        std::array<std::uint16_t, 4> partly = {0x1111, 0x2222, 0x3333, 0x4444}, plain = partly;
        tp_memcpy_w_phue(partly.data(), src.data(), 4, index);
        tp_pixcpy(plain.data(), src.data(), 4);
        EXPECT_EQ(partly, plain);
    }
    // The global outlives the test, so a bad index left here would reach later ones.
    drawSkipParam = 0;
}

TEST(PixelOps, TheLastHueOfTheTableIsUsed)
{
    const HUE_RECORD saved = HueManager::HueTables[HueManager::MAX_HUES - 1];
    // 0x7C00 has red 31 and so picks the last colour of the ramp, the very entry changed here.
    HueManager::HueTables[HueManager::MAX_HUES - 1].colours[31] = 0x1357;
    drawSkipParam = HueManager::MAX_HUES - 1;
    const std::uint16_t src = 0x7C00;
    std::uint16_t dst = 0;
    pixcpy_hue(&dst, &src, 1);
    // EXPECT and not ASSERT, so that a failure still reaches the lines that restore the table.
    EXPECT_EQ(dst, 0x1357);
    HueManager::HueTables[HueManager::MAX_HUES - 1] = saved;
    drawSkipParam = 0;
}

TEST(PixelOps, CensorDarkensTheConfiguredColourByHowRedThePixelIs)
{
    const std::int32_t saved = censoredBloodColor;
    // With all three components at 31, each must be darkened alike.
    censoredBloodColor = 0x7FFF;
    // Red 0 would be black, which is copied and not recoloured.
    for (int red = 1; red < 32; ++red) {
        const auto src = static_cast<std::uint16_t>(red << 10);
        std::uint16_t dst = 0;
        pixcpy_censor(&dst, &src, 1);
        // Red 10 gives 31 x 11 / 32 = 10 and so 0x294A, the same scaling as light level 31 - 10 =
        // 21.
        const int c = 31 * (red + 1) / 32;
        EXPECT_EQ(dst, c << 10 | c << 5 | c) << "red " << red;
        EXPECT_EQ(llight[31 - red][31], c);
    }
    censoredBloodColor = saved;
}

// Level n keeps (32 - n) / 32 of a component, rounded down, so level 31 leaves 0 even of 31.
TEST(LightTable, ScalesAComponentByItsLevel)
{
    for (int c = 0; c < 32; ++c) {
        EXPECT_EQ(llight[0][c], c);
        EXPECT_EQ(llight[31][c], 0);
        EXPECT_EQ(llight[16][c], c / 2);
    }
    EXPECT_EQ(llight[8][31], 23);  // 31 x 24 / 32 = 23.25
}

struct SelectorCase {
    std::int32_t selector;
    PixelOp op;
};

// 0x2 asks for a hue, 0x8 for a blend and 0x10 for the censor. 0x20000 matters only beside 0x8,
// where it gives tl4, and 0x40000 turns a hue into a partial one. Combinations without an
// operation, such as 0x2000A or 0x12, fall back to the plain copy.
constexpr SelectorCase SELECTOR_CASES[] = {
    {0x2, pixcpy_hue},       {0x20002, pixcpy_hue},  {0x8, pixcpy_tl},        {0x40008, pixcpy_tl},
    {0xA, pixcpy_tl_hue},    {0x10, pixcpy_censor},  {0x20008, pixcpy_tl4},   {0x60008, pixcpy_tl4},
    {0x40002, pixcpy_phue},  {0x60002, pixcpy_phue}, {0x4000A, pixcpy_tl_phue}, {0x0, pixcpy},
    {0x20000, pixcpy},       {0x40000, pixcpy},      {0x60000, pixcpy},       {0x2000A, pixcpy},
    {0x6000A, pixcpy},       {0x12, pixcpy},         {-1, pixcpy},
};

TEST(PixelOps, SelectorsPickTheirOperations)
{
    for (const SelectorCase& c : SELECTOR_CASES)
        EXPECT_EQ(PixelOpForSelector(c.selector), c.op) << std::hex << "selector 0x" << c.selector;
}

TEST(PixelOps, TheLayoutConstantsAre555)
{
    EXPECT_EQ(rshift, 10);
    EXPECT_EQ(gshift, 5);
    // The first mask clears the lowest bit of each component and the second the lowest two, so
    // that shifting a whole pixel right by 1 or 2 moves no bit into the component below. The third
    // clears each top bit.
    EXPECT_EQ(mask1ColorBit, 0x7BDE);
    EXPECT_EQ(mask2ColorBit, 0x739C);
    EXPECT_EQ(mask3ColorBit, 0x3DEF);
    EXPECT_EQ(censoredBloodColor, 0x03E0);
    EXPECT_EQ(TestRampColour(0), 0x03E7);
}

}  // namespace
