#pragma once
// CResizeGump: the handle through which the user stretches a window (the journal, the skills
// window, a bulletin-board message, the chat window). It is an invisible top-level window over
// its target, in the target's coordinates, that holds the mouse capture and shows the new size as
// a white outline two pixels wide while the user drags; the left release hands the size to the
// target (HandleResize, once) and deletes the handle. Widths are always even. The handle is never
// hit, and Escape leaves it.

#include <cstdint>

#include "gui/gump.h"

class CResizeGump : public CGump {
public:
    static constexpr const char* NAME = "resize gump";
    static constexpr int EDGE_THICKNESS = 2;
    enum Edge : std::int32_t { TOP = 1, RIGHT = 2, BOTTOM = 3, LEFT = 4 };

    // A handle with its top-left corner at screen (x, y), normally the target's own place; the
    // outline starts at the target's last press point held within the limits, and the handle
    // takes the capture. The creator links it with PutInGump(null). `tag` goes back to the target
    // with the size.
    CResizeGump(int x, int y, int width, int height, int minWidth, int minHeight, int maxWidth, int maxHeight,
                CGump* target, int tag);

    // Only the edges are drawn.
    void PreDrawGump(RECT* clip) override;
    void DrawGump(RECT* clip) override;
    bool InThisGump(int, int) override { return false; }
    // Lets the capture go, tells a target that still exists the size, and deletes the handle.
    void HandleLButtonUp(int x, int y) override;
    void HandleMouseMove(int, int) override {}
    // The outline follows the pointer: its size is the pointer's place in the handle, held within
    // the limits, the width made even.
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    bool IsDisposable() override { return false; }
    // A target deleted while the handle is held is not told the size.
    void ForgetOwner(CGump* window) override;

    std::int32_t outlineWidth = 0;
    std::int32_t outlineHeight = 0;
    std::int32_t previousWidth = 0;
    std::int32_t previousHeight = 0;
    std::int32_t minResizeWidth;
    std::int32_t minResizeHeight;
    std::int32_t maxResizeWidth;
    std::int32_t maxResizeHeight;
    CGump* target;
    std::int32_t tag;

private:
    void HoldWithinLimits(int w, int h);
    void DrawEdges();
};
