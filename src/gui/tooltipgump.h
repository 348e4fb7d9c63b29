#pragma once
// Tool tips.

#include <cstdint>

class ToolTipGump {
public:
    // The Unicode font of tips, 0-2.
    static std::int32_t fontNumber;
};
