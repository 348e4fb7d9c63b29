#pragma once
// The pixel operations through which every picture reaches a destination, in the pixel layout
// that every drawing routine shares (platform/pixellayout.h: 16-bit 555 pixels).
//
// A pixel operation takes a destination, a source and a count and decides per pixel what lands
// in the destination; both advance together from their first pixel, and a count of 0 or less
// writes nothing. Operations named tp_... leave the destination where the source pixel is 0
// (transparent). Every blended result has bit 0 set, so a blended pixel is never transparent.
//
// The hued operations take the hue index (hue number - 1, see HueManager) from drawSkipParam,
// which the caller sets just before drawing. An index outside the hue table draws the picture
// unhued: the operation without its hue (a partly hued translucent one stays translucent).
// Ramp entries are chosen by (pixel >> 10) & 31, so a stray bit 15 cannot index past a ramp.

#include <cstdint>
#include <cstring>

#include "platform/pixellayout.h"

// The hue index of the hued operations.
extern std::int32_t drawSkipParam;

using PixelOp = void (*)(std::uint16_t* dst, const std::uint16_t* src, int count);

// The opaque copy of pixcpy, inline for the blitters' short runs: blocks of eight pixels, which
// the compiler turns into single moves, the last block laid over the end of the run instead of a
// pixel-by-pixel tail (fewer branches to mispredict on runs of every length). Source and
// destination must not overlap.
inline void CopyPixels(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    constexpr int BLOCK = 8, HALF_BLOCK = 4, PAIR = 2;
    if (count >= BLOCK) {
        for (int i = 0; i < count - BLOCK; i += BLOCK)
            std::memcpy(dst + i, src + i, BLOCK * sizeof(std::uint16_t));
        std::memcpy(dst + count - BLOCK, src + count - BLOCK, BLOCK * sizeof(std::uint16_t));
    } else if (count >= HALF_BLOCK) {
        std::memcpy(dst, src, HALF_BLOCK * sizeof(std::uint16_t));
        std::memcpy(dst + count - HALF_BLOCK, src + count - HALF_BLOCK, HALF_BLOCK * sizeof(std::uint16_t));
    } else if (count >= PAIR) {
        std::memcpy(dst, src, PAIR * sizeof(std::uint16_t));
        std::memcpy(dst + count - PAIR, src + count - PAIR, PAIR * sizeof(std::uint16_t));
    } else if (count == 1) {
        dst[0] = src[0];
    }
}

// Plain and transparent copies.
void pixcpy(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy(std::uint16_t* dst, const std::uint16_t* src, int count);

// Hued: every pixel takes the colour of its red component in the hue's ramp.
void pixcpy_hue(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_hue(std::uint16_t* dst, const std::uint16_t* src, int count);

// Partly hued: only grey pixels (red = green = blue; 0 counts as grey) are hued, the others copied.
void pixcpy_phue(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_phue(std::uint16_t* dst, const std::uint16_t* src, int count);
// As tp_pixcpy_phue with the hue index given here instead of drawSkipParam.
void tp_memcpy_w_phue(std::uint16_t* dst, const std::uint16_t* src, int count, int hueIndex);

// Translucent: three quarters source (tl), one quarter source (tl4), half and half (tl2).
void pixcpy_tl(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_tl(std::uint16_t* dst, const std::uint16_t* src, int count);
void pixcpy_tl4(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_tl2(std::uint16_t* dst, const std::uint16_t* src, int count);

// Hued, then blended three quarters over the destination.
void pixcpy_tl_hue(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_tl_hue(std::uint16_t* dst, const std::uint16_t* src, int count);
// Grey pixels hued and blended three quarters; the others copied opaque.
void pixcpy_tl_phue(std::uint16_t* dst, const std::uint16_t* src, int count);
void tp_pixcpy_tl_phue(std::uint16_t* dst, const std::uint16_t* src, int count);

// Pixels whose red outweighs green and blue together become censoredBloodColor (app/settings.h), darkened by how
// red they were; the others are copied.
void pixcpy_censor(std::uint16_t* dst, const std::uint16_t* src, int count);

// The operation of a world object's drawing mode: its tile data flags masked with 0x60008, plus 2
// when hued, or 16 for censored blood. Unlisted modes copy plainly.
PixelOp PixelOpForSelector(std::int32_t selector);
