#pragma once
// Tool tips.

#include <cstdint>

#include "app/settings.h"

class ToolTipGump {
public:
    // The Unicode font of tips, 0-2: toolTipGumpFontNumber (app/settings.h) under the window's
    // name, so that the configuration directives set it without reaching up to the windows.
    static inline std::int32_t& fontNumber = toolTipGumpFontNumber;
};
