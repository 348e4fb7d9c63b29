#pragma once
// CMapGump: the world-view window. It lies under every other window over the game area, draws
// nothing (it is transparent) and turns the mouse into the player's acts on the world: look, use,
// attack, target, pick up, pull a health bar out of a mobile, walk while the right button is held
// and walk a found path after a double right click. Exactly one exists (GraphicManager::pMapGump),
// made inactive when the display is set up; the game's start makes it active.
//
// The window times its own clicks (the double-click time is GetDoubleClickTime, a drag starts at
// a move of DRAG_DISTANCE pixels or at a press held past that time): a first left press waits
// (state 1); a second within the time makes the release a double click (state 2); a release
// followed by the end of the time is a single click, given by MouseUpdate on the first tick after
// it; under the target cursor a release targets at once. The right button walks toward the
// pointer on every tick while held; two right presses within the time without a drag search a
// path to the place under the pointer.
//
// The mobile and the movable item under the pointer are kept for the renderer's highlights
// (mapOnMobile, mapOnObj); every kept draw item is checked with the pointer registry before use.

#include <cstdint>

#include "gui/gump.h"

class CDrawItem;
class CMobile;
class CObj;

class CMapGump : public CGump {
public:
    static constexpr const char* NAME = "map gump";
    static constexpr int DRAG_DISTANCE = 5;
    static constexpr int PATH_NODES = 500;

    // Covers the game area; links itself as the topmost top-level window, with the game area's
    // edges above it when the window may be resized.
    CMapGump();
    ~CMapGump() override;

    // The game area: 0 <= x < its width, 0 <= y < its height.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonDown(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    // Chooses the cursor and the highlighted mobile and item.
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;
    // Per tick: the right button's walking and the clicks whose time has passed.
    void MouseUpdate() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool WantScreenOffset() override { return true; }
    bool IsMapGump() override { return true; }
    bool IsTransparent() override { return true; }
    bool IsDisposable() override { return false; }

    // The acts, at points of the game area.
    void HandleSingleLeftClick(int x, int y);
    void HandleDoubleLeftClick(int x, int y);
    // A double click on an object (also on its overhead text): use, open or attack it.
    void HandleDoubleLeftClick(CObj* object);
    void HandleLeftDragStart(int x, int y);
    void HandleDoubleRightClick(int x, int y);
    // The mobile marked under the pointer is no longer marked, and is repainted (war mode is
    // being asked to change).
    void ForgetMarkedMobile();

    std::uint32_t rememberedSerial = 0;
    std::int32_t dragging = 0;
    std::int32_t leftDown = 0;
    std::int32_t dragStarted = 0;
    std::uint32_t leftPressTime = 0;
    std::int32_t leftClickState = 0;
    std::int32_t rightDown = 0;
    std::int32_t rightWalkPending = 0;
    std::uint32_t rightPressTime = 0;
    std::int32_t rightClickState = 0;
    std::int32_t rightPressX = 0;
    std::int32_t rightPressY = 0;
    CMobile* onMobile = nullptr;
    CDrawItem* onObj = nullptr;

private:
    void SetOnMobile(CMobile* mobile);
    void SetOnObj(CDrawItem* item);
    void ForgetDeadHighlights(const char* where);
    void PullHealthBar(CMobile* mobile);
};

// The serials the confirmation questions act on.
extern std::uint32_t targetId;
extern std::uint32_t attackId;

// A harmful or beneficial target landed on the object of `serial` through its overhead text: the
// player is asked to confirm it.
void QueryTarget(std::uint32_t serial);

// The server object under a screen point of the world view (land passed over), or null; the
// mouse manager's popup help asks it.
CDynamicObj* HoveredServerObject(int x, int y);

// Walks the found path one step at a time; once per tick.
void PathFindUpdate();
