#pragma once
// Frames of the animation files, as far as corpses are drawn from them.
//
// An entry of "anim.idx"/"anim.mul" is {u16 palette[256]; u32 frame count; u32 frame
// offset[count] (bytes from offset 512; 0: no frame)}; a frame is {i16 centre x, i16 centre y,
// i16 width, i16 height}, then runs of {u32 header; u8 pixel[n]} until the header 0x7FFF7FFF. A
// header holds the run's x relative to the anchor in bits 22-31 and its y in bits 12-21 (both
// signed 10 bits) and its length in bits 0-11. Every run pixel is opaque.
//
// Facings 0-2 are drawn mirrored from directions 3, 2, 1, facings 3-7 from directions 0-4.

#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"

constexpr std::uint32_t ANIM_FRAME_END = 0x7FFF7FFF;

// Animation direction and mirroring of each facing (indexed by facing & 7).
extern const int weirddir[8];
extern const int fMirror[8];
// The order in which worn layers are painted, per facing & 7; entry 0 is the mount layer.
constexpr int DRAW_SORT_LAYERS = 25;
extern const int drawSort[8][DRAW_SORT_LAYERS];

// One frame found sound in its entry: every run lies inside the record and the runs end.
struct ANIM_FRAME {
    const std::uint8_t* palette = nullptr;  // the entry's start: 256 little-endian 555 colours
    const std::uint8_t* runs = nullptr;
    int centreX = 0;
    int centreY = 0;
    int width = 0;
    int height = 0;
};

// Frame `frame` of animation entry `entry`; false when the entry is missing, holds no such frame,
// has an offset of 0 there, or the frame does not lie whole inside the entry.
[[nodiscard]] bool FindAnimFrame(int entry, int frame, ANIM_FRAME& out);

// The frame's rectangle for an anchor (ax, ay) (world pixels).
RECT AnimFrameRect(const ANIM_FRAME& frame, int ax, int ay, bool mirror);

// Draws a frame found by FindAnimFrame with its anchor at world pixel (x, y) into
// GraphicManager::pMainBitmap (rows of screenWidth), inside `clip` (view coordinates). hueWord:
// bits 0-13 the hue number (0 none), 0x4000 shade what lies beneath, 0x8000 only grey colours.
void DrawAnimFrame(int mirror, int hueWord, int x, int y, const RECT* clip, const std::uint8_t* palette,
                   const std::uint8_t* runs);
