#pragma once
// CUnicodeBarkGump: an overhead text of UTF-16 units, drawn in the Unicode font barkFontNumber
// (set for the measuring and drawing, the current one put back after), one pixel in from each side
// and outlined in near-black, so its window is 2 pixels wider and higher than the text. It is
// always disposable; everything else is as for CBarkGump, whose 8-bit text holds the text's
// 8-bit form (units above 255 as '?') for the store of saved texts.

#include <cstdint>

#include "foundation/usimstr.h"
#include "gui/barkgump.h"

class CUnicodeBarkGump : public CBarkGump {
public:
    static constexpr const char* NAME = "unicode bark gump";
    // The ramp entry of the text's colour, and the colour of the outline.
    static constexpr int RAMP_ENTRY = 30;
    static constexpr std::uint16_t OUTLINE_COLOUR = 1;
    static constexpr int BORDER = 1;

    // As CBarkGump::Create for a UTF-16 text; `language` is the language the server gave (its
    // first three characters are kept), null for "enu". `font` is the 8-bit font kept for the store.
    static CUnicodeBarkGump* Create(CObj* object, const std::uint16_t* text, int hue, int font, const char* language,
                                    CGump* owner);

    void DoRedraw(int drawHue, const RECT& area) override;

    USimStr wideText;

private:
    CUnicodeBarkGump(CObj* object, const std::uint16_t* text, int hue, int font, const char* language, CGump* owner);
    Size Measure(int wrapWidth) const override;
};

// The colour a UTF-16 text of hue `hue` is drawn in: entry 30 of the hue table entry at index
// `hue` (entry 0 for an index outside the table), in the display's pixel format.
std::uint16_t UnicodeTextColour(int hue);
