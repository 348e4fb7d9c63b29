#pragma once
// CThumbGump: the knob of a scroll bar or slider. The user drags it along one axis between two
// limits; its owner (its parent) hears the position while it is dragged (HandleThumbMove) and
// when it is let go (HandleThumbRelease), as the distance from the start of the travel and the
// length of the travel.

#include <cstdint>

#include "gui/gump.h"

class CThumbGump : public CGump {
public:
    static constexpr const char* NAME = "Thumb gump";

    // A thumb of art `art` at (x, y), whose travel runs from there until its far edge reaches
    // `end` (a y for a vertical thumb, an x for a horizontal one).
    CThumbGump(int x, int y, int vertical, int end, CGump* owner, int art);

    void DrawGump(RECT* clip) override;
    // The whole rectangle.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Passed on to the owner with the same coordinates.
    void HandleRButtonDown(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool UsesSkipDraw() override { return false; }
    bool IsThumbGump() override { return true; }

    // Places the thumb for position `pos` of 0..range along its axis (range at least 1), never
    // past the end of the travel.
    void Reposition(int pos, int range);
    // Places the journal's thumb: the wrapped heights of the journal lines above the window's top
    // line, the window's pixel offset into its top line and the heights of all lines, as the
    // journal window measures them. All lines measuring 0 leave the thumb where it is.
    void RepositionFromTextGump(int heightsBefore, int topOffset, int allHeights);
    // A press at a screen point on the track of a horizontal thumb: the thumb takes the capture
    // and jumps there, following further moves; false when the point is not on the track.
    bool CheckClickLoc(int screenX, int screenY);

    // Where the thumb is along its axis, from the start of the travel, and the travel's length.
    int TravelPosition() const;
    int TravelLength() const;

    std::int32_t vertical;
    std::int32_t hovered = 0;
    std::int32_t travelMinX;
    std::int32_t travelMaxX;
    std::int32_t travelMinY;
    std::int32_t travelMaxY;
    std::uint16_t hoverArt = 0;
    std::int32_t dragging = 0;
};
