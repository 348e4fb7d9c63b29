/*
 * Synthesizes short sine tones, each a named header followed by its samples, and stores them under
 * their sound numbers in an index and a data file.
 */
#include "datagen/soundwriter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr double AMPLITUDE = 8000.0;
constexpr int FADE_SAMPLES = 300;

Bytes SoundRecord(int number)
{
    ByteWriter record(world::sound::HEADER_BYTES + 2 * SOUND_SAMPLES);
    record.FixedText("tone " + std::to_string(number), 32);
    record.Zeros(world::sound::HEADER_BYTES - 32);
    const double step = 2.0 * 3.14159265358979 * ToneFrequency(number) / world::sound::SAMPLE_RATE;
    for (int i = 0; i < SOUND_SAMPLES; ++i) {
        const int edge = std::min(i, SOUND_SAMPLES - 1 - i);
        // The distance to the nearer end sets the volume, so the tone starts and stops without a
        // click: edge 0 is silent, 150 is half, 300 is full.
        const double fade = edge < FADE_SAMPLES ? static_cast<double>(edge) / FADE_SAMPLES : 1.0;
        record.I16(static_cast<std::int32_t>(std::lround(AMPLITUDE * fade * std::sin(step * i))));
    }
    return record.Take();
}

}  // namespace

int ToneFrequency(int soundNumber)
{
    // Pitches repeat every 12 numbers: sounds 1 and 13 both give 280.
    return 220 + (soundNumber % 12) * 60;
}

void WriteSounds(OutputDir& out)
{
    IndexedFile sounds(world::sound::COUNT);
    for (const int number : world::sound::WRITTEN)
        sounds.Set(static_cast<std::size_t>(number), SoundRecord(number));
    out.Write("soundidx.mul", sounds.IndexBytes());
    out.Write("sound.mul", sounds.DataBytes());
}

}  // namespace datagen
