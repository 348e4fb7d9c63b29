#pragma once
// Tool tips: the small window of text that the window under a resting pointer shows.

#include <cstdint>

#include "app/settings.h"

class CGump;
class USimStr;

class ToolTipGump {
public:
    // The Unicode font of tips, 0-2: toolTipGumpFontNumber (app/settings.h) under the window's
    // name, so that the configuration directives set it without reaching up to the windows.
    static inline std::int32_t& fontNumber = toolTipGumpFontNumber;

    // A new tip showing `text`, linked as the topmost top-level window at (0, 0), or null. The
    // tip window itself is not built yet, so no tip opens and null is answered.
    static CGump* Open(const USimStr* text);
};
