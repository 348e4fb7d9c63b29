#pragma once
// OptScrollBar: the vertical scroll bar of the options window's pages: an up and a down arrow
// (repeat buttons) and a thumb over a track built from gump art. A press on the track above or
// below the thumb works as holding the arrow on that side. Every event goes on to the owner:
// arrow presses as HandleScrollButton (0 up, 1 down), thumb drags as HandleScrollBarMove.
//
// OptScrollOwner is what the scroll bar reports to; the options window derives from it.

#include <cstdint>

#include "gui/gump.h"

class CButtonGump;
class OptScrollBar;

class OptScrollOwner : public CGump {
public:
    using CGump::CGump;

    // An arrow of `bar` was pressed (or a track press repeats): 0 up, 1 down.
    virtual void HandleScrollButton(int value, OptScrollBar* bar) = 0;
    // The thumb of `bar` was dragged to `pos` of `range`.
    virtual void HandleScrollBarMove(int pos, int range, OptScrollBar* bar) = 0;
};

class OptScrollBar : public CGump {
public:
    static constexpr int UP_ART = 250;
    static constexpr int UP_PRESSED_ART = 251;
    static constexpr int DOWN_ART = 252;
    static constexpr int DOWN_PRESSED_ART = 253;
    static constexpr int THUMB_ART = 254;
    static constexpr int TRACK_BOTTOM_ART = 255;
    static constexpr int TRACK_MIDDLE_ART = 256;
    static constexpr int TRACK_TOP_ART = 257;
    static constexpr const char* FRAME_TAG = "OptScrollBar frame0";

    // An empty 1 x 1 bar at (0, 0) with its arrows and thumb, linked into the owner.
    explicit OptScrollBar(OptScrollOwner* owner);

    // Places the bar at (x, y) of its owner, `height` pixels high, and rebuilds its track, the
    // down arrow's place and the thumb.
    void SetDimensions(int x, int y, int height);
    // Moves the thumb to `pos` of `range` (a range of 0 counts as 1).
    void SetScrollbarPos(int pos, int range);

    // A press on the track: the arrow on that side of the thumb goes down and repeats while held.
    void HandleLButtonDown(int x, int y) override;
    // The track's arrow comes up and the capture is let go; without a track press only the
    // capture is let go.
    void HandleLButtonUp(int x, int y) override;
    void MouseUpdate() override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleButtonPress(int value) override;

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    CButtonGump* trackButton = nullptr;  // the arrow a track press acts for
    CThumbGump* thumb = nullptr;
    std::uint8_t trackHeld = 0;

private:
    void DrawTrack(std::uint16_t* frame);
    void NewThumb(int y, int end);
    // The point (x, y) of the bar in the coordinates of one of its arrows.
    void ToArrow(CButtonGump* arrow, int& x, int& y);

    OptScrollOwner* owner;
};
