#pragma once
// The hue tables, and the colour settings that name a colour or a hue.

#include <cstdint>

class HueManager {
public:
    static void startup();
    static void shutdown();
};

constexpr int NUM_HIGHLIGHT_COLORS = 7;

// Highlight colours of the notoriety levels as configured (entries 1-6, 0 when not given): a 555
// colour with its lowest bit set, or a negative hue number. Start-up turns them into hues.
extern std::int32_t HighlightColorFixup[NUM_HIGHLIGHT_COLORS];

// A colour setting as a 555 pixel: "#RRGGBB" in hexadecimal (a missing or bad digit counts as 0),
// "-n" the number itself (a hue named directly), any other text a decimal 0xRRGGBB. Of each
// component the top five bits are kept.
std::int32_t GetColorVal(const char* text);
