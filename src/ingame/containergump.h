#pragma once
// CContainerGump: the window of a container object (a backpack, a chest, a corpse, the bank box,
// a game board). It shows the container's gump art with every item drawn at its own place inside
// it, the head of the contents list on top; the player looks at, uses and picks up items here,
// and drops a carried item into it. The world model tells it when an item comes or goes
// (world/objectwindows.h).
//
// Item places come from the server: every drawing and hit test is held inside the frame, and an
// item whose picture is missing has no size, is not drawn and is never hit.

#include <cstdint>

#include "foundation/rect.h"
#include "gui/clicktimer.h"
#include "gui/gump.h"

class CContainerObj;
class CDynamicObj;
class CObj;

class CContainerGump : public CGump {
public:
    static constexpr const char* NAME = "container gump";
    static constexpr const char* FRAME_TAG = "container gump frame";
    static constexpr int BOARD_ART = 2330;
    static constexpr int BOARD_ART_2 = 2350;
    static constexpr int BOARD_TOP_MARGIN = 20;
    static constexpr int BACKPACK_ART = 60;
    static constexpr int BACKPACK_MINIMIZED_ART = 80;
    static constexpr int ANIMATED_ART = 9;
    static constexpr int ANIMATION_ART = 69;
    static constexpr int ANIMATION_X = 45;
    static constexpr int ANIMATION_Y = 30;
    static constexpr int PILE_SHIFT = 5;
    static constexpr int HOVER_HUE_INDEX = 53;
    static constexpr int BOARD_PIECE_ART_OFFSET = 11369;
    static constexpr int BANK_LAYER = 29;
    static constexpr int DRAG_DISTANCE = 5;

    // The window of `container` showing gump art `art`, at (x, y), of the given size (the art's)
    // with `frames` frames (2 for the backpack art, whose second frame is the minimized picture).
    // The creator links it.
    CContainerGump(int x, int y, CGump* parent, CDynamicObj* container, int frames, int width, int height, int art);
    ~CContainerGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleAnimate() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool UsesSkipDraw() override { return false; }
    bool IsContainerGump() override { return true; }

    // Redraws `area` (window coordinates, clipped to the frame) of frame 0; nothing during
    // shut-down. A game board's window always redraws whole.
    void RedrawFrame(RECT area);
    void RedrawWhole();
    // The item under (x, y), drawn last found first; null for none (or while minimized).
    CObj* GetChildObjectAt(int x, int y);
    // Places the carried item at (x, y): into a sub-container there, onto a matching pile, or held
    // inside the item area; true when the drop went to the server.
    bool TakeDraggedObject(int x, int y);
    // An item came in: its rectangle is redrawn, except while a whole contents list is applied.
    void AddToGump(CObj* object);
    // The item is leaving the world: it is no longer pressed or hovered.
    void ForgetItem(const CDynamicObj* object);

    void HandleSingleLeftClick();
    void HandleDoubleLeftClick();
    void HandleLeftDragStart();

    // The rectangle of an item in window coordinates; empty when it has no picture.
    RECT ItemRect(CObj* item) const;

    std::int32_t topMargin = 0;
    CObj* hovered = nullptr;
    CGump* tradeWindow = nullptr;
    std::int32_t leftDown = 0;
    ClickTimer clicks;
    std::int32_t animationCounter = 0;
    std::int32_t animationFrame = 0;
    // Set while the closing window forgets the contents: it draws nothing more.
    std::int32_t closing = 0;

private:
    CContainerObj* Container() const;
    bool IsBoard() const;
    void DrawItems(std::uint16_t* pixels, const RECT& area);
    void DrawItem(CObj* item, std::uint16_t* pixels, const RECT& area);
    void DrawItems565(std::uint16_t* pixels, const RECT& area);
    bool HitsItem(CObj* item, int x, int y) const;
    void RedrawItem(CObj* item);
    void SetHovered(CObj* item);
    bool SendDropAt(int x, int y);
};

// The container window a window is, or null: other windows that answer IsContainerGump
// (stand-ins of the framework's tests) are not container windows.
CContainerGump* AsContainerWindow(CGump* window);

// Shared animation threshold of the animated chest art: ticks until its next frame.
extern std::int32_t ANIM_SPEED;
