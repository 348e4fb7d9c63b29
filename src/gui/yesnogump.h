#pragma once
// CYesNoGump: the modal question box, centred on the screen: the question over gump art 2070
// and two push buttons whose actions the caller chooses. The actions run with the box as their
// object (they find the caller's window in `target`); closing the box is their business
// (CGump::CloseParentGump serves as a plain No). While the box lives it is the modal window, so
// only it and its buttons take clicks; Escape leaves it open.

#include <cstdint>

#include "gui/buttongump.h"
#include "gui/gump.h"

class CYesNoGump : public CGump {
public:
    static constexpr const char* NAME = "YesNo gump";
    static constexpr int ART = 2070;
    static constexpr int YES_X = 100, NO_X = 37, BUTTON_Y = 75;
    static constexpr int YES_UP = 2074, YES_DOWN = 2075, YES_HOVER = 2076;
    static constexpr int NO_UP = 2071, NO_DOWN = 2072, NO_HOVER = 2073;
    static constexpr int QUESTION_X = 33, QUESTION_Y = 30, QUESTION_WIDTH = 115;
    static constexpr RECT QUESTION_CLIP = {33, 30, 148, 63};
    static constexpr int QUESTION_FONT = 1;
    static constexpr int QUESTION_HUE = 902;
    static constexpr const char* FRAME_TAG = "yes/no frame";

    // The box becomes the modal window; the caller links it with PutInGump(null). Gump art 2070
    // must exist (its width 0 stops the program).
    CYesNoGump(const char* question, CButtonGump::Action yes, CButtonGump::Action no, CGump* target);
    // No longer the modal window.
    ~CYesNoGump() override;

    // Inside the frame's rectangle.
    bool InThisGump(int x, int y) override;
    void DrawGump(RECT* clip) override;
    // Raises the box and starts dragging it.
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void HandleEnter() override {}
    void HandleEscape() override {}
    void MouseUpdate() override {}
    bool IsDisposable() override { return false; }

    std::int32_t dragging = 0;
    CGump* target;
};
