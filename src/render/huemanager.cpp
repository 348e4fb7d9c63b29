#include "render/huemanager.h"

#include <cstdlib>

#include "foundation/ekreport.h"

std::int32_t HighlightColorFixup[NUM_HIGHLIGHT_COLORS] = {};

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

constexpr int HEX_COLOUR_DIGITS = 6;

std::uint32_t hexByte(const char* digits)
{
    return static_cast<std::uint32_t>(hexDigit(digits[0]) * 16 + hexDigit(digits[1]));
}

std::int32_t pixel555(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return static_cast<std::int32_t>(((red & 0xFFu) >> 3) << 10 | ((green & 0xFFu) >> 3) << 5 | (blue & 0xFFu) >> 3);
}

}  // namespace

void HueManager::startup()
{
    EKReport::message("HueManager::startup: begin.");
}

void HueManager::shutdown() {}

std::int32_t GetColorVal(const char* text)
{
    if (text[0] == '#') {
        // The digits that are missing after a short text count as 0.
        char digits[HEX_COLOUR_DIGITS] = {};
        for (int i = 0; i < HEX_COLOUR_DIGITS && text[1 + i] != '\0'; ++i)
            digits[i] = text[1 + i];
        return pixel555(hexByte(digits), hexByte(digits + 2), hexByte(digits + 4));
    }
    if (text[0] == '-')
        return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    const std::uint32_t rgb = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return pixel555(rgb >> 16, rgb >> 8, rgb);
}
