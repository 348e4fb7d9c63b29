#pragma once
// "anim.idx" / "anim.mul": entry (body, action, direction) as in world::AnimEntry. A record is a
// palette of 256 u16 555 colours, a u32 frame count and u32 frame offsets counted from byte
// 512; a frame is {i16 centre x, i16 centre y, i16 width, i16 height} and runs of a u32 header
// (x relative to the anchor in bits 22-31, y in bits 12-21, both signed 10 bits; pixel count in
// bits 0-11) and one palette index per pixel, in rows from the top, ended by 0x7FFF7FFF.
// The anchor is the figure's feet at the frame's bottom centre (centre y 0).
//
// The animations written are those of world::body: the monster, the animal, the two people, the
// items they wear and the mount. Every record shares one palette.

#include <cstdint>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"

namespace datagen {

constexpr std::uint32_t ANIM_FRAME_END = 0x7FFF7FFF;
constexpr int ANIM_PALETTE_COLOURS = 256;
// Palette entries 32-63 are greys (0 to 31), for drawing with a partial hue.
constexpr int ANIM_FIRST_GREY = 32;

// A frame as palette indices; -1 is transparent.
struct AnimFrame {
    int width = 0;
    int height = 0;
    int centreX = 0;
    std::vector<int> indices;  // row by row

    int At(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
};

std::vector<std::uint16_t> AnimPalette();
// The actions written for an animation number (a body or a worn item's animation); empty for a
// number without animations.
std::vector<world::BodyAction> AnimationActions(int animation);
// The frame written for an animation number, action, direction (0-4) and frame number; the
// caller asks only for what AnimationActions lists.
AnimFrame AnimationFrame(int animation, int action, int direction, int frame);
Bytes EncodeAnimRecord(const std::vector<AnimFrame>& frames);

void WriteAnimations(OutputDir& out);

}  // namespace datagen
