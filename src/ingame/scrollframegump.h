#pragma once
// CScrollFrameGump: what the journal, the tips window and the profile window share. Each is gump
// art 2080 stretched to the window's height (DrawFrame), with a minimize button, a resize button
// and a vertical scroll thumb at the same places (MakeFrameChildren), shown minimized as frame 1
// alone, without its children.
//
// The mouse: a left press raises the window and starts a click (a second press before the first
// expired makes it a double click); a captured move while pressed moves the window, turning the
// click into a drag after 5 pixels; while the button is held every second MouseUpdate hands the
// press point to HandleSingleLeftClick (the scroll track); a double click's release restores a
// minimized window; a right release closes the window.

#include <cstdint>

#include "foundation/rect.h"
#include "gui/clicktimer.h"
#include "gui/gump.h"

class CThumbGump;

class CScrollFrameGump : public CGump {
public:
    static constexpr int FRAME_ART = 2080;
    static constexpr int MINIMIZE_ART = 2093;
    static constexpr int RESIZE_ART = 2094;
    static constexpr int RESIZE_HOVER_ART = 2095;
    static constexpr int THUMB_ART = 31;
    // The resize button's handle changes the height only, from this height on.
    static constexpr int MIN_RESIZED_HEIGHT = 220;

    void DrawGump(RECT* clip) override;
    void HandleLButtonDown(int x, int y) override;
    // Restores the window after a double click; releases the capture.
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;

    // A held press on the window at (x, y); the journal and the tips window scroll from their
    // track. Nothing here.
    virtual void HandleSingleLeftClick(int x, int y);

    // Widths of these windows are multiples of 8.
    static int RoundUpTo8(int value);

    // The height of the minimize button's art and of the resize button's art.
    static int MinimizeArtHeight();
    static int ResizeArtHeight();

    // The text area of the journal and the tips window (ComputeTextRect).
    RECT textRect{};
    CThumbGump* thumb = nullptr;
    std::int32_t pressCounter = 0;
    std::int32_t pressed = 0;
    ClickTimer clicks;

protected:
    // At (x, y) with two frame slots: the window and its minimized picture `minimizedArt`, whose
    // size becomes the minimized size. The frames are made by AllocateFrames.
    CScrollFrameGump(int x, int y, int width, int height, int minimizedArt);

    // Frame 0 anew at the window's size and frame 1 from the minimized art, under `tag`.
    void AllocateFrames(const char* tag);
    // Frame 0 cleared and the stretched frame art drawn into it. A frame AllocateFrames has just
    // made is clear already and is not cleared again.
    void DrawFrame();
    // The thumb, the minimize button and the resize button.
    void MakeFrameChildren();
    // After a change of size from (oldWidth, oldHeight): the thumb keeps its distance from the
    // right edge, its travel end its distance from the bottom; other children right of the old
    // middle keep their distance from the right edge, those below it from the bottom.
    void MoveChildrenForSize(int oldWidth, int oldHeight);
    // Inside the current frame's rectangle (the minimized one when minimized).
    bool InFrameRect(int x, int y) const;
    // The text area for the window's size: left 38, top 68, right 49 pixels from the right edge
    // (50 for an odd width), bottom 78 pixels from the bottom.
    void ComputeTextRect();
    // A point of the scroll track beside the text area: 48 to 25 pixels from the right edge.
    bool OnScrollTrack(int x, int y) const;

    std::int32_t minimizedArt;

private:
    // Frame 0 is as AllocateFrames made it, nothing drawn into it yet.
    bool frameUntouched = false;
};
