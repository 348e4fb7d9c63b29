#pragma once
// ToolTipGump: the small framed box of UTF-16 text that the window under a resting pointer shows
// (the drawing of all windows decides when, with which text and where; a tip lives for one
// drawing pass). The box is built at construction: a text width that gives it a landscape shape,
// a frame of nine 16 x 16 gump-art tiles, and the word-wrapped text in the tool-tip colour and
// font with a one-pixel dark outline.

#include <cstdint>

#include "app/settings.h"
#include "gui/gump.h"

class USimStr;

class ToolTipGump : public CGump {
public:
    static constexpr int FIRST_FRAME_ART = 83;  // 83-91: corners, edges and fill, 16 x 16 each
    static constexpr int TILE = 16;
    static constexpr int OUTLINE_COLOUR = 1;
    static constexpr const char* FRAME_TAG = "TooltipGump frame 0";

    // The Unicode font of tips, 0-2: toolTipGumpFontNumber (app/settings.h) under the window's
    // name, so that the configuration directives set it without reaching up to the windows.
    static inline std::int32_t& fontNumber = toolTipGumpFontNumber;

    // A tip showing `text` at (x, y), linked as the topmost top-level window. Frame art that is
    // missing or not 16 x 16 stops the program.
    ToolTipGump(int x, int y, const std::uint16_t* text);

    // A new tip showing `text` at (0, 0), or null for a null text.
    static ToolTipGump* Open(const USimStr* text);

    // Moves the tip (it draws itself at its next pass).
    void SetPosition(int x, int y);
    int GetFrameWidth() const { return width; }
    int GetFrameHeight() const { return height; }
    static int GetTextFontNumber() { return fontNumber; }
    static void SetTextFontNumber(int font) { fontNumber = font; }
    // True when the nine frame tiles are all 16 x 16.
    static bool TestGraphicData();

    // Raises the tip.
    void HandleLButtonDown(int x, int y) override;
    // The tip deletes itself.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMoveAway() override;
    bool IsToolTipGump() override { return true; }

    std::int32_t frameLeft = TILE;
    std::int32_t frameTop = TILE;
    std::int32_t innerWidth = 0;
    std::int32_t innerHeight = 0;
    std::int32_t textX = TILE;
    std::int32_t textY = TILE;

private:
    void Size(const std::uint16_t* text);
    void DrawFrame(std::uint16_t* frame);
    void DrawText(std::uint16_t* frame, const std::uint16_t* text);
};
