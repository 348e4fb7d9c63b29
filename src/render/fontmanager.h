#pragma once
// The 8-bit fonts.
//
// Text positions: 8-bit text is drawn with y on the baseline; the word-wrapping draw adds each
// line's baseline offset itself, so its y is the top of the text.

#include <cstdint>

#include "foundation/rect.h"

class FontManager {
public:
    static void startup();
    static void shutdown();

    // Draws `text` word-wrapped at `wrapWidth` pixels with its top-left at (x, y) of a pixel block
    // `bufW` pixels wide, only inside `clip`; lines after the first are indented by `indent`
    // spaces and advance by `lineAdvance` pixels (by their own height when 0). Returns the height
    // drawn; 0 for an invalid font or a null text.
    static int DrawStringBufWrap(int x, int y, int font, int hue, const char* text, int wrapWidth,
                                 std::uint16_t* pixels, int bufW, const RECT* clip, int indent, int lineAdvance);
};
