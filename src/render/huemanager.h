#pragma once
// The hue tables, and the colour settings that name a colour or a hue.
//
// Hue number h (1 to 3000) is record h - 1 of HueManager::HueTables; 0 means no hue. After
// start-up no ramp colour of a record read from "hues.mul" is 0 or has bit 15 set, so a hued
// pixel is never transparent (records patched in later are taken as they come).

#include <cstddef>
#include <cstdint>

#include "app/settings.h"

constexpr int HUE_RAMP_SIZE = 32;
constexpr int HUE_NAME_LENGTH = 20;

// One hue, laid out as "hues.mul" holds it (88 bytes).
struct HUE_RECORD {
    std::uint16_t colours[HUE_RAMP_SIZE];  // entry r colours source pixels of red component r
    std::uint16_t tableStart;              // start and end both 0: an empty hue
    std::uint16_t tableEnd;                // the hue's representative colour
    char name[HUE_NAME_LENGTH];            // NUL-padded, not always terminated
};
static_assert(sizeof(HUE_RECORD) == 88);

class HueManager {
public:
    static constexpr int MAX_HUES = 3000;
    static constexpr int HUES_PER_GROUP = 8;
    static constexpr int NUM_HUE_GROUPS = MAX_HUES / HUES_PER_GROUP;
    static constexpr int NO_HUE_INDEX = -1;

    // Loads and corrects the table from "hues.mul", resolves the highlight colours, and makes
    // PatchGroup the receiver of the hue groups of the patch file.
    static void startup();
    static void shutdown();
    // Turns the configured highlight colours of HighlightColorFixup into the hues of
    // HighlightColorArray: a negative entry names its hue, a colour takes the nearest hue; every
    // entry done goes back to 0. The settings are read after start-up, so the program calls it
    // again once they are.
    static void ResolveHighlightColours();

    // The hue number whose representative colour is nearest to a 555 colour (the first of equally
    // near ones), 0 when no hue qualifies.
    static int FindBestHue(int colour);

    // The table index of a hue number taken to its low 14 bits (the flag bits dropped), or
    // NO_HUE_INDEX for no hue or a number past the table.
    static int HueIndex(int hueNumber);
    // The 32 colours of a table index, or null for an index outside the table.
    static const std::uint16_t* Ramp(int hueIndex);

    // Replaces the 8 records of a group with a patch, as they come (the name's 20th byte set to
    // 0): `data` is the group as "hues.mul" holds it (a 4-byte header, then 8 records), `length`
    // its size in bytes. False, with nothing changed, for a group outside 0-374 or data too short.
    [[nodiscard]] static bool PatchGroup(int group, const std::uint8_t* data, std::size_t length);

    static HUE_RECORD HueTables[MAX_HUES];
};

// Hue numbers of the highlight types: none, innocent, friend, can attack, criminal, enemy,
// murderer. Start-up takes the configured colours of HighlightColorFixup (app/settings.h).
extern std::int32_t HighlightColorArray[NUM_HIGHLIGHT_COLORS];
