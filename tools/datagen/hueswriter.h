#pragma once
// "hues.mul": 375 groups of a 4-byte header (0) and 8 hue records of 88 bytes
// {u16 colours[32], u16 start colour, u16 end colour, char name[20]}; group g holds hue numbers
// 8g + 1 to 8g + 8. 265,500 bytes. Hue 946 is a plain grey ramp; the last ten hues are empty
// (all zero); the others ramp from dark to one of six tints.

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t HUE_RECORD_BYTES = 88;
constexpr std::size_t HUE_GROUP_BYTES = 4 + 8 * HUE_RECORD_BYTES;
constexpr int FIRST_EMPTY_HUE = 2991;

// The 32-colour ramp of a hue number as "hues.mul" holds it.
std::uint16_t HueColour(int hueNumber, int entry);

// One group as the file holds it, or (`patched`) as the patch file gives it.
Bytes HueGroupBytes(int group, bool patched = false);

void WriteHues(OutputDir& out);

}  // namespace datagen
