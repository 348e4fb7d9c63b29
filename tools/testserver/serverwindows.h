#pragma once
// The packets of the windows the scripted server lays out itself (0xB0): a layout text and a list
// of UTF-16 texts.

#include <string>
#include <vector>

#include "wirewriter.h"

namespace testserver {

inline WirePacket GenericWindow(std::uint32_t serial, std::uint32_t windowId, std::int32_t x, std::int32_t y,
                                const std::string& layout, const std::vector<std::u16string>& texts)
{
    Writer window(0xB0);
    window.U32(serial).U32(windowId).U32(static_cast<std::uint32_t>(x)).U32(static_cast<std::uint32_t>(y));
    window.U16(static_cast<std::uint32_t>(layout.size() + 1)).Text(layout.c_str());
    window.U16(static_cast<std::uint32_t>(texts.size()));
    for (const std::u16string& text : texts) {
        window.U16(static_cast<std::uint32_t>(text.size()));
        for (const char16_t unit : text)
            window.U16(unit);
    }
    return window.Variable();
}

}  // namespace testserver
