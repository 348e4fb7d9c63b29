#pragma once
// CStatusGump: a mobile's status. The player's window shows the full status (frame 0: name, sex,
// attributes, hit points, mana, stamina, gold, armour, weight) or, minimized, a bar of hit points,
// mana and stamina (frame 1); another mobile's window is always the minimized bar, its name and
// its hit points, and the name can be edited when the server allows a rename. The status packets
// fill the window's copy of the status and repaint it (src/net/handlestatus.cpp).
//
// Minimized bars dock to one another edge to edge and then form a group: a chain from its head,
// the head keeping the group's outermost bars. A group moves, rises and closes as one; a double
// click takes one bar out of it. Every link between bars is undone by the bar's destructor, so no
// bar keeps a pointer to one that is gone.
//
// The mobile holds the window in one of its first two window slots while it lives; other
// mobiles' bars are listed in statusGumps, at most MAX_STATUS_GUMPS, the oldest closed first.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"
#include "gui/mobilestatus.h"

class CInputControl;
class CMobile;

class CStatusGump : public CGump {
public:
    static constexpr const char* NAME = "status gump";
    static constexpr const char* FRAME_TAG = "status gump frame";
    static constexpr int FULL_ART = 2050;
    static constexpr int PLAYER_BAR_ART = 2051;
    static constexpr int OTHER_BAR_ART = 2052;
    static constexpr int WAR_BAR_ART = 2055;
    static constexpr int BAR_BACK_ART = 2053;
    static constexpr int FILL_ART = 2054;
    static constexpr int POISONED_FILL_ART = 2056;  // status bit 0x04
    static constexpr int OTHER_FILL_ART = 2057;     // status bit 0x08 without 0x04
    static constexpr std::uint8_t POISONED_BIT = 0x04;
    static constexpr std::uint8_t OTHER_FILL_BIT = 0x08;
    static constexpr int BAR_X = 34;
    static constexpr int BAR_LENGTH = 109;
    static constexpr int BAR_HEIGHT = 10;
    static constexpr int PLAYER_HITS_Y = 12, PLAYER_MANA_Y = 25, PLAYER_STAMINA_Y = 38;
    static constexpr int OTHER_HITS_Y = 38;
    static constexpr int TEXT_FONT = 1;
    static constexpr int TEXT_HUE = 902;
    static constexpr int MAX_STATUS_GUMPS = 8;

    // Edges of a bar, where other bars dock.
    enum Edge : int { LEFT = 0, RIGHT = 1, ABOVE = 2, BELOW = 3, NUM_EDGES = 4 };
    // Sides of a dock: this bar goes right of (1), left of (2), below (4) or above (8) the other.
    enum Side : int { NO_SIDE = 0, RIGHT_OF = 1, LEFT_OF = 2, BELOW_OF = 4, ABOVE_OF = 8 };

    // The status window of a mobile, full or minimized, placed with the pointer at the middle of
    // the minimized bar and kept on the screen. The creator links it. A window of another mobile
    // joins statusGumps, closing the oldest when eight are open.
    CStatusGump(CDynamicObj* mobile, int minimized);
    // Leaves statusGumps, its group and the mobile's window slot.
    ~CStatusGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    // A move while held: the window (and its group) follows the pointer; a bar not in a group
    // snaps to the first bar it would dock at. Also while the world view pulls the bar out of a
    // mobile, which gives it the capture without a press.
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // The name field's Enter: a rename to the server, or "Unacceptable name.".
    void HandleEnter() override;
    bool UsesSkipDraw() override { return false; }
    bool IsStatusGump() override { return true; }

    // The pictures are drawn again from the status before they are next shown or hit: a burst of
    // status packets costs one drawing.
    void RedrawFrame() { needsRebuild = 1; }
    // Draws both frames from the status now.
    void AssembleFrames();
    // The side at which this bar, where it is, docks to `other`; NO_SIDE when it does not.
    Side AttachesAt(const CStatusGump* other) const;
    // Takes the bar out of its group; the group's remaining bars stay docked.
    void RemoveFromAttachment();
    // Shows the name in an editable field of the bar (once).
    void MakeNameEditable();
    void HandleDoubleLeftClick();

    // The mobile shown, or null when it is gone.
    CMobile* Mobile() const;
    bool ShowsPlayer() const;
    bool InGroup() const { return groupHead != nullptr; }

    MOBILE_STATUS status;
    std::int32_t leftDown = 0;
    ClickTimer clicks;
    CStatusGump* groupHead = nullptr;
    CStatusGump* nextInGroup = nullptr;
    CStatusGump* dockCandidate = nullptr;
    CStatusGump* neighbour[NUM_EDGES] = {};
    // Kept in the group's head.
    CStatusGump* leftmost = nullptr;
    CStatusGump* rightmost = nullptr;
    CStatusGump* topmost = nullptr;
    CStatusGump* bottommost = nullptr;
    CInputControl* nameField = nullptr;
    Side dockSide = NO_SIDE;
    std::int32_t needsRebuild = 1;

private:
    void Place(int minimizedForm);
    void HoldInMobile();
    void DrawBars(std::uint16_t* pixels, int baseline);
    void DrawBar(std::uint16_t* pixels, int y, int fillArt, int current, int maximum);
    void DrawFullStatus(std::uint16_t* pixels, int baseline);
    void RaiseGroup();
    void FollowPointer(int x, int y);
    void MoveGroupBy(int dx, int dy);
    void SnapToDock();
    void Dock();
    void JoinGroupOf(CStatusGump* other);
    void RecomputeOutermost();
    void CloseGroup();
};

// The status window a window is, or null: other windows that answer IsStatusGump (stand-ins of
// the framework's tests) are not status windows.
CStatusGump* AsStatusWindow(CGump* window);

// The open status windows of mobiles other than the player, oldest first.
extern CStatusGump* statusGumps[CStatusGump::MAX_STATUS_GUMPS];
extern std::int32_t numStatusGumps;
