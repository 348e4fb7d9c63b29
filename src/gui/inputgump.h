#pragma once
// CInputGump: the window that shows the speech line being typed (one, owned by the speech line,
// CApp::pInputWindow): a top-level window at the bottom left of the world view, exactly the size
// of its text, never closed by Escape. Its pixels live in one buffer that every redraw shares and
// that only grows (pixelFrameMemory).

#include <cstddef>
#include <cstdint>

#include "gui/gump.h"

class CInputGump : public CGump {
public:
    static constexpr const char* NAME = "input gump";
    static constexpr const char* PIXELS_TAG = "input gump pixels";
    static constexpr int MIN_WIDTH = 2;
    static constexpr int MIN_HEIGHT = 1;
    static constexpr int TEXT_BYTES = 320;

    // Links itself as the topmost top-level window, still empty: the speech line draws it.
    CInputGump();
    // Frees the shared pixels and tells the speech line that its display is gone.
    ~CInputGump() override;

    // Raises the window (keeping the keyboard focus where it is) and draws an 8-bit text in an
    // 8-bit font; under the setting FrameCounter the text follows the frame rate ("%3d fps %s").
    // A font that is not loaded draws an empty line.
    void Redraw(const char* text, std::uint16_t hue, std::uint16_t font);
    // The same for UTF-16 units in the Unicode font barkFontNumber, outlined like an overhead text.
    void RedrawUnicode(const std::uint16_t* text, std::uint16_t hue);

    bool WantScreenOffset() override { return true; }
    bool IsInputGump() override { return true; }
    bool IsDisposable() override { return false; }

    // The shared pixels: a bitmap buffer of the last drawn size, grown when too small.
    static std::uint16_t* pixelFrameMemory;
    static std::size_t pixelFrameMemorySize;  // bytes

private:
    // Resizes the window to w x h (at least MIN_WIDTH x MIN_HEIGHT) at the bottom of the world
    // view, on cleared shared pixels; the pixels to draw into.
    std::uint16_t* Resize(int w, int h);
    // The frames per second since the previous redraw, 0 for the first one or none passed.
    int FramesPerSecond();

    std::uint32_t lastRedraw = 0;
    bool redrawnBefore = false;
};
