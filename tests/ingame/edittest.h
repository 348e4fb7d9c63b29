#pragma once
// What the editor tests of the book and the bulletin-board message share: the keys as the key
// routing hands them to the window with the keyboard, typed texts as keys, and a font of known
// metrics in place of one of the sample set's.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/inputcontrol.h"
#include "render/fontmanager.h"

namespace edittest {

constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int PAGE_UP = CInputControl::KEY_BASE + 33;
constexpr int PAGE_DOWN = CInputControl::KEY_BASE + 34;
constexpr int UP = CInputControl::KEY_UP;
constexpr int DOWN = CInputControl::KEY_DOWN;
constexpr int LEFT = CInputControl::KEY_LEFT;
constexpr int RIGHT = CInputControl::KEY_RIGHT;
constexpr int DELETE = CInputControl::KEY_DELETE;

// Every glyph of font `font` becomes a white block of width x height with no descent.
inline void UseBlockFont(int font, int width, int height)
{
    std::vector<std::uint8_t> records;
    for (int c = 0; c < CFont::NUM_GLYPHS; ++c) {
        records.insert(records.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 0});
        for (int i = 0; i < width * height; ++i)
            records.insert(records.end(), {0xFF, 0x7F});
    }
    ASSERT_TRUE(FontManager::PatchFont(font, records.data(), records.size()));
}

inline std::vector<int> Keys(const std::string& text)
{
    return std::vector<int>(text.begin(), text.end());
}

}  // namespace edittest
