#pragma once
// "soundidx.mul" / "sound.mul": sound n is a record of a 40-byte header (its name in the first
// 32 bytes, 0-padded) and 16-bit signed little-endian mono samples at 22,050 per second: a short
// tone whose pitch rises with the sound number.

#include "datagen/outputdir.h"

namespace datagen {

constexpr int SOUND_SAMPLES = 3300;  // about 0.15 s

int ToneFrequency(int soundNumber);

void WriteSounds(OutputDir& out);

}  // namespace datagen
