/*
 * Combines runs of 16-bit 555 source pixels with the destination: plain copies, hue ramps,
 * translucent blends and the censoring of blood. Each operation passes a small rule for one pixel
 * to a shared loop, which either writes every pixel or skips sources of 0, as the tp_ operations
 * do. The hued ones look up a ramp first and fall back to their unhued counterpart when there is
 * none. Most of them take the hue index from drawSkipParam, which the caller must set before
 * drawing. PixelOpForSelector turns tile flags and mode bits into one of the operations.
 */
#include "render/pixelops.h"

#include <iterator>

#include "app/settings.h"
#include "render/huemanager.h"
#include "render/lighttables.h"

// The hue index, one below the hue number. It keeps its value between draws, so every hued draw
// has to set it anew.
std::int32_t drawSkipParam = 0;

namespace {

// The layout is fixed, so the loops use it as constants.
constexpr int COMPONENT_MASK = 31;
// Set in every blended result, so that a dark blend never becomes 0, the value that the skipping
// operations treat as transparent.
constexpr std::uint16_t NEVER_TRANSPARENT = 1;

constexpr int Red(std::uint16_t p)
{
    return (p >> RSHIFT_555) & COMPONENT_MASK;
}
constexpr int Green(std::uint16_t p)
{
    return (p >> GSHIFT_555) & COMPONENT_MASK;
}
constexpr int Blue(std::uint16_t p)
{
    return p & COMPONENT_MASK;
}

// Compares red and green with green and blue in one step, which holds only when all three are
// equal. For 0x4210 (16, 16, 16) both sides are 0x210. A pixel with bit 15 set is never grey.
constexpr bool IsGrey(std::uint16_t p)
{
    return (p >> GSHIFT_555) == (p & 0x3FF);
}

// Half the sum of both pixels; the blends halve it again, which makes quarters. The mask clears
// the low bits of each component so that neither shift moves a bit into the neighbouring colour.
constexpr std::uint16_t QuarterSum(std::uint16_t a, std::uint16_t b)
{
    return static_cast<std::uint16_t>(((a & MASK2_555) + (b & MASK2_555)) >> 1);
}

// Three quarters of s over d.
constexpr std::uint16_t BlendThreeQuarters(std::uint16_t s, std::uint16_t d)
{
    return static_cast<std::uint16_t>((((s & MASK1_555) + QuarterSum(s, d)) >> 1) | NEVER_TRANSPARENT);
}

// The weights are swapped. For components s = 20 and d = 8 the quarter sum is 14; three quarters
// of s give (20 + 14) / 2 = 17, one quarter gives (8 + 14) / 2 = 11.
constexpr std::uint16_t BlendOneQuarter(std::uint16_t s, std::uint16_t d)
{
    return static_cast<std::uint16_t>((((d & MASK1_555) + QuarterSum(d, s)) >> 1) | NEVER_TRANSPARENT);
}

constexpr std::uint16_t BlendHalf(std::uint16_t s, std::uint16_t d)
{
    return static_cast<std::uint16_t>((((s & MASK1_555) + (d & MASK1_555)) >> 1) | NEVER_TRANSPARENT);
}

// Every pixel becomes result(s, d); with Transparency::Skip, pixels with a source of 0 keep the
// destination. Written as a select rather than a branch, so that the compiler can vectorise it.
enum class Transparency { Copy, Skip };

// The rule also receives the old destination pixel, which only the blends use. A count of 0 or
// less writes nothing.
template <Transparency transparency, typename Result>
void ApplyToPixels(std::uint16_t* dst, const std::uint16_t* src, int count, Result result)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t s = src[i];
        if constexpr (transparency == Transparency::Skip)
            dst[i] = s != 0 ? result(s, dst[i]) : dst[i];
        else
            dst[i] = result(s, dst[i]);
    }
}

// The rules of the hued operations, given the ramp of their hue.
constexpr std::uint16_t Hue(const std::uint16_t* ramp, std::uint16_t s, std::uint16_t)
{
    // Red serves as the brightness and picks one of the ramp's 32 shades.
    return ramp[Red(s)];
}
constexpr std::uint16_t PartlyHue(const std::uint16_t* ramp, std::uint16_t s, std::uint16_t)
{
    return IsGrey(s) ? ramp[Red(s)] : s;
}
constexpr std::uint16_t HueTranslucent(const std::uint16_t* ramp, std::uint16_t s, std::uint16_t d)
{
    return BlendThreeQuarters(ramp[Red(s)], d);
}
constexpr std::uint16_t PartlyHueTranslucent(const std::uint16_t* ramp, std::uint16_t s, std::uint16_t d)
{
    // Only grey pixels are hued and blended; coloured ones replace the destination outright.
    return IsGrey(s) ? BlendThreeQuarters(ramp[Red(s)], d) : s;
}

using HueRule = std::uint16_t (*)(const std::uint16_t* ramp, std::uint16_t s, std::uint16_t d);

// A hued operation: the rule with the ramp of the hue index, or the unhued operation when the
// index lies outside the table.
template <Transparency transparency, HueRule rule>
void ApplyHued(std::uint16_t* dst, const std::uint16_t* src, int count, int hueIndex, PixelOp unhued)
{
    // `unhued` must treat transparency as the template argument does, otherwise a bad hue index
    // would start painting the transparent pixels.
    const std::uint16_t* ramp = HueManager::Ramp(hueIndex);
    if (ramp == nullptr) {
        unhued(dst, src, count);
        return;
    }
    ApplyToPixels<transparency>(dst, src, count, [ramp](std::uint16_t s, std::uint16_t d) { return rule(ramp, s, d); });
}

std::uint16_t CensoredPixel(std::uint16_t s, std::uint16_t)
{
    const int red = Red(s);
    // Only pixels with more red than green and blue together are recoloured: (20, 5, 5) is, (10,
    // 5, 5) is kept.
    if (red <= Green(s) + Blue(s))
        return s;
    // The red value selects the light level that shades the replacement colour, so the picture
    // keeps its shading. Red reaches 31, so the table needs at least 32 levels.
    const auto& level = llight[NUM_LIGHT_LEVELS - 1 - red];
    const auto colour = static_cast<std::uint16_t>(censoredBloodColor);
    return static_cast<std::uint16_t>(level[Red(colour)] << RSHIFT_555 | level[Green(colour)] << GSHIFT_555 |
                                      level[Blue(colour)]);
}

constexpr std::uint16_t Source(std::uint16_t s, std::uint16_t)
{
    return s;
}

}  // namespace

void pixcpy(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    CopyPixels(dst, src, count);
}

void tp_pixcpy(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyToPixels<Transparency::Skip>(dst, src, count, Source);
}

void pixcpy_hue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Copy, Hue>(dst, src, count, drawSkipParam, pixcpy);
}

void tp_pixcpy_hue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Skip, Hue>(dst, src, count, drawSkipParam, tp_pixcpy);
}

void pixcpy_phue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Copy, PartlyHue>(dst, src, count, drawSkipParam, pixcpy);
}

void tp_pixcpy_phue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Skip, PartlyHue>(dst, src, count, drawSkipParam, tp_pixcpy);
}

// Takes its hue index as an argument and leaves drawSkipParam alone.
void tp_memcpy_w_phue(std::uint16_t* dst, const std::uint16_t* src, int count, int hueIndex)
{
    ApplyHued<Transparency::Skip, PartlyHue>(dst, src, count, hueIndex, tp_pixcpy);
}

void pixcpy_tl(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    // Blends every pixel, so a source of 0 darkens the destination instead of leaving it.
    ApplyToPixels<Transparency::Copy>(dst, src, count, BlendThreeQuarters);
}

void tp_pixcpy_tl(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyToPixels<Transparency::Skip>(dst, src, count, BlendThreeQuarters);
}

void pixcpy_tl4(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyToPixels<Transparency::Copy>(dst, src, count, BlendOneQuarter);
}

void tp_pixcpy_tl2(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyToPixels<Transparency::Skip>(dst, src, count, BlendHalf);
}

void pixcpy_tl_hue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Copy, HueTranslucent>(dst, src, count, drawSkipParam, pixcpy_tl);
}

void tp_pixcpy_tl_hue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Skip, HueTranslucent>(dst, src, count, drawSkipParam, tp_pixcpy_tl);
}

void pixcpy_tl_phue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Copy, PartlyHueTranslucent>(dst, src, count, drawSkipParam, pixcpy_tl);
}

void tp_pixcpy_tl_phue(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyHued<Transparency::Skip, PartlyHueTranslucent>(dst, src, count, drawSkipParam, tp_pixcpy_tl);
}

void pixcpy_censor(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    ApplyToPixels<Transparency::Copy>(dst, src, count, CensoredPixel);
}

namespace {

struct SelectorOp {
    std::int32_t selector;
    PixelOp op;
};

// Bit 0x2 means hued and 0x10 censored; the others are tile data flags. Foliage without
// translucency changes nothing (0x20002 acts as 0x2), but with it selects the one-quarter blend.
constexpr SelectorOp SELECTOR_OPS[] = {
    {0x2, pixcpy_hue},        {0x20002, pixcpy_hue},  {0x8, pixcpy_tl},       {0x40008, pixcpy_tl},
    {0xA, pixcpy_tl_hue},     {0x10, pixcpy_censor},  {0x20008, pixcpy_tl4},  {0x60008, pixcpy_tl4},
    {0x40002, pixcpy_phue},   {0x60002, pixcpy_phue}, {0x4000A, pixcpy_tl_phue},
};
static_assert(std::size(SELECTOR_OPS) == 11);

}  // namespace

// The whole selector must match, not single bits. Anything unlisted is copied plainly, such as 0
// or 0x40000, a partially hued item without a hue.
PixelOp PixelOpForSelector(std::int32_t selector)
{
    for (const SelectorOp& entry : SELECTOR_OPS)
        if (entry.selector == selector)
            return entry.op;
    return pixcpy;
}
