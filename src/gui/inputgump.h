#pragma once
// The display window of the speech line.

#include <cstdint>

class CInputGump {
public:
    void Redraw(const char* text, std::uint16_t hue, std::uint16_t font);
};
