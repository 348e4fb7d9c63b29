/*
 * Computes the bytes of "hues.mul" by arithmetic: WriteHues joins the groups, HueGroupBytes writes
 * a group's header and eight records, and each record takes its colours from HueColour or, when
 * patched, from PatchedColour. Tinted ramps of both kinds come from Ramp.
 */
#include "datagen/hueswriter.h"

#include <string>

#include "datagen/canvas.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

struct Tint {
    int r, g, b;
};
constexpr Tint TINTS[] = {{31, 4, 4}, {4, 31, 4}, {4, 8, 31}, {31, 31, 4}, {4, 31, 31}, {31, 4, 31}};

constexpr int PATCHED_TINT = 5;

std::uint16_t Ramp(const Tint& tint, int whiteness, int entry)
{
    // Whiteness fills in tenths of what the tint lacks, so it must stay at 10 or below to keep a
    // component within 31: full 4, entry 31 and whiteness 7 give 4 + 18 = 22.
    const auto component = [&](int full) { return full * entry / 31 + (31 - full) * entry * whiteness / (31 * 10); };
    return Rgb(component(tint.r), component(tint.g), component(tint.b));
}

std::uint16_t PatchedColour(int hueNumber, int entry)
{
    return Ramp(TINTS[PATCHED_TINT], hueNumber % 8, entry);
}

void WriteHueRecord(ByteWriter& bytes, int hueNumber, bool patched)
{
    const auto colour = [&](int entry) { return patched ? PatchedColour(hueNumber, entry) : HueColour(hueNumber, entry); };
    for (int entry = 0; entry < 32; ++entry)
        bytes.U16(colour(entry));
    bytes.U16(colour(0));
    bytes.U16(colour(31));
    // Patched records keep their name from FIRST_EMPTY_HUE on, since PatchedColour gives those
    // numbers a ramp too.
    const bool empty = !patched && hueNumber >= FIRST_EMPTY_HUE;
    bytes.FixedText(empty ? "" : (patched ? "patched hue " : "hue ") + std::to_string(hueNumber), 20);
}

}  // namespace

std::uint16_t HueColour(int hueNumber, int entry)
{
    if (hueNumber >= FIRST_EMPTY_HUE)
        return 0;
    if (hueNumber == world::hue::GREY)
        return Rgb(entry, entry, entry);
    // The tint changes with every number and the whiteness every six: hue 13 has tint 1 and
    // whiteness 2.
    return Ramp(TINTS[hueNumber % 6], (hueNumber / 6) % 8, entry);
}

Bytes HueGroupBytes(int group, bool patched)
{
    ByteWriter bytes(HUE_GROUP_BYTES);
    bytes.U32(0);
    for (int hue = group * 8 + 1; hue <= group * 8 + 8; ++hue)
        WriteHueRecord(bytes, hue, patched);
    return bytes.Take();
}

void WriteHues(OutputDir& out)
{
    ByteWriter file(world::hue::GROUPS * HUE_GROUP_BYTES);
    for (int group = 0; group < world::hue::GROUPS; ++group)
        file.Append(HueGroupBytes(group));
    out.Write("hues.mul", file.Data());
}

}  // namespace datagen
