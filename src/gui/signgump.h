#pragma once
// CSignGump: the text of a sign in the world, written over the sign's art inside the art's text
// area. It can be dragged, and closes on a right click or Escape.

#include <cstdint>

#include "gui/gump.h"

class CObj;

class CSignGump : public CGump {
public:
    static constexpr const char* NAME = "sign gump";
    static constexpr const char* FRAME_TAG = "sign frame0";
    static constexpr int TITLE_BYTES = 512;
    static constexpr int TEXT_FONT = 1;
    static constexpr int TEXT_HUE = 902;

    // The sign of `object` (a server object, or null) on gump art `art`, which must exist. The
    // title is kept (cut to its bytes) but not drawn; the text is drawn and not kept.
    CSignGump(int x, int y, int art, const char* title, const char* text, CObj* object);

    void DrawGump(RECT* clip) override;
    // Inside the frame and on a non-zero pixel.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the sign.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    bool IsSignGump() override { return true; }

    std::int32_t dragging = 0;
    char title[TITLE_BYTES] = {};
};
