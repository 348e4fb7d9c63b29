#pragma once
// ChatScrollBar: the vertical scroll bar of chat-style windows: an up and a down arrow (repeat
// buttons) and a thumb over a tiled track. It reports to its owner, the chat control it is a
// child of: arrow presses as HandleScrollButton (0 up, 1 down), thumb drags as
// HandleScrollBarMove. A press on the track works as holding the arrow on that side of the thumb.

#include <cstdint>

#include "gui/chatcontrol.h"

class CButtonGump;
class CThumbGump;

class ChatScrollBar : public ChatControl {
public:
    static constexpr int UP_ART = 2704;
    static constexpr int UP_PRESSED_ART = 2705;
    static constexpr int DOWN_ART = 2706;
    static constexpr int DOWN_PRESSED_ART = 2707;
    static constexpr int TRACK_ART = 2712;
    static constexpr int THUMB_ART = 2713;
    static constexpr int CHILD_X = 2;
    static constexpr const char* FRAME_TAG = "ChatScrollBar frame0";

    // A 1 x 1 bar with its arrows and a thumb without travel, linked as the owner's topmost child.
    explicit ChatScrollBar(ChatControl* owner);

    // Places the bar at (x, y) of its owner, `length` pixels high and as wide as the track art,
    // with the down arrow at the bottom and a new thumb travelling between the arrows.
    void SetDimensions(int x, int y, int length);
    // Moves the thumb to `pos` of `total` (a total of 0 counts as 1, a place below 0 as 0).
    void SetScrollbarPos(int pos, int total);
    using ChatControl::SetScrollbarPos;

    // A press on the track: the nearer arrow goes down and repeats while held.
    void HandleLButtonDown(int x, int y) override;
    // The pressed arrow comes up and the capture is let go; without a pressed arrow only the
    // capture is let go.
    void HandleLButtonUp(int x, int y) override;
    // The held arrow repeats.
    void MouseUpdate() override;
    // An arrow's action: the owner's HandleScrollButton.
    void HandleButtonPress(int value) override;
    // The thumb's drag: the owner's HandleScrollBarMove.
    void HandleThumbMove(int pos, int total, CThumbGump* thumb) override;

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    CButtonGump* pressedButton = nullptr;  // the arrow a track press acts for
    CThumbGump* thumb = nullptr;
    bool pressed = false;

private:
    void NewThumb(int y, int end);
};
