#pragma once
// The mouse service between the window system's pointer events and the window tree: the pointer
// position, the capture window that receives every mouse event until it lets go, the cursor mode
// and the cursor chosen from it, the cursor pictures, the popup-help hovering over world objects,
// and the software cursor (mousethread.cpp).
//
// A press with no capture makes the innermost window under the pointer the capture; the press,
// the release and every captured move go to it in its own coordinates, and the window releases
// the capture itself (SetCapture(null)).
//
// Threads: presses, releases and the per-tick Update run on the main thread, which alone touches
// windows. Moves also come from the mouse thread, which only stores the position, chooses the
// cursor and draws it. The position is guarded by glb_MouseSetPosSection, the cursor choice by
// glb_MouseSetCursorSection, its size by glb_MouseSetSizeSection, the mode and the dirty flag by
// glb_InterlockSection; a function that needs several takes them in the order redraw, position,
// cursor, size, with the interlock innermost. What the mouse thread needs of the main thread's
// state (the game area, the screen size, the war flag) it reads from copies the main thread
// publishes.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/platform.h"

class CGump;

// Cursor modes.
enum MouseMode : std::int32_t {
    MOUSE_NORMAL = 0,    // over the world: the direction arrows
    MOUSE_POINTER = 17,  // the plain pointer
    MOUSE_TARGET = 19,
    MOUSE_WAIT = 20,
};

// One entry of the cursor table: its pictures (art numbers), its hot spot and its largest size.
struct MOUSE_CURSOR {
    std::int32_t firstArt = -1;
    std::int32_t lastArt = -1;
    std::uint8_t hotX = 0;
    std::uint8_t hotY = 0;
    std::uint8_t animDelay = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t loaded = 0;
};

class MouseManager {
public:
    static constexpr int NUM_CURSORS = 46;
    // Entries 0-22 are the war cursors, 23-45 their peace forms.
    static constexpr int PEACE_OFFSET = 23;
    static constexpr int NUM_CURSOR_PICTURES = 39;
    static constexpr int FIRST_CURSOR_ART = 24659;
    static constexpr int WALKING_OFFSET = 8;
    static constexpr int NO_DIRECTION_CURSOR = 17;
    // The colour that marks a cursor picture's hot spot in its top row and its left column.
    static constexpr std::uint16_t HOT_SPOT_MARKER = 0x03E0;
    static constexpr int MIN_SAVE_UNDER = 4;
    static constexpr std::uint32_t HELP_ANSWER_WAIT_MS = 1999;

    // Clears the state, creates the cursor table; the cursor is dirty and in mode 0.
    static void startup();
    // Frees the prepared pictures and the save-under buffers.
    static void shutdown();
    // Reads the hot spots from the cursor art and prepares the 39 pictures; missing art is fatal.
    static void LoadCursorArt();
    static void ShowGraphicalMouse(int show);

    // Pointer events in window coordinates.
    static void OnLButtonDown(int x, int y);
    static void OnLButtonUp(int x, int y);
    static void OnRButtonDown(int x, int y);
    static void OnRButtonUp(int x, int y);
    // Stores the position and chooses the cursor; windows hear of moves in Update.
    static void OnMove(int x, int y);
    // Once per tick: popup help, the captured move, the window under the pointer.
    static void Update();

    // Sets the capture, or clears it for null; a window that fails the check is refused.
    static void SetCapture(CGump* window);
    // The window destructor: every pointer to the window is cleared.
    static void NotifyGumpDestroyed(CGump* window);

    // Outside the game always the plain pointer; while waits are open always the wait cursor.
    static void SetMouseMode(MouseMode mode);
    static void SetCurMode(MouseMode mode);
    static MouseMode GetCurMode();
    static void SetWait();
    static void ReleaseWait();

    // The pointer position (the cursor's corner plus its hot spot).
    static void GetMousePos(int* x, int* y);
    // The size of the current cursor picture.
    static void GetMouseSize(int* w, int* h);
    // The direction 0-7 (up first, clockwise) from the centre of the game area to the pointer;
    // -1 with `anywhere` 0 when the pointer is outside the game area.
    static int MouseDirection(int anywhere);
    // The pointer is near enough to the centre that the player walks rather than runs.
    static bool MouseIndicatesWalking();
    // The map cell of the land under view pixel (sx, sy), or -1, -1 where no land lies.
    static void ScreenXY_To_MapXY(int sx, int sy, int* mx, int* my);

    static void SetDrawDirty(int dirty);
    static bool IsCursorDirty();

    // Copies what the mouse thread reads of the main thread's state (the game area, the screen
    // size, the war flag); the main thread calls it whenever it calls in.
    static void PublishView();

    // The popup-help answer of the server for `serial` may be shown: only while the request for
    // that serial waits for its answer, and only once.
    static bool AcceptHelpAnswer(std::uint32_t serial);

    // The software cursor (mousethread.cpp). Redraws the cursor on the window; `takeRedrawLock` 0
    // when the caller holds glb_MouseRedrawSection.
    static void RedrawMouseFrame(int takeRedrawLock);
    // Put the cursor into the frame before it is shown and take it out after; called with
    // glb_MouseRedrawSection held, through the platform's blit hooks.
    static void HandleMainDrawStart();
    static void HandleMainDrawEnd();

    static std::int32_t mouseX;
    static std::int32_t mouseY;
    static std::int32_t curMouse;
    static std::int32_t ndxTile;
    static std::int32_t width;
    static std::int32_t height;
    static std::int32_t animCtr;
    static MouseMode m_curMode;
    static std::int32_t m_drawDirty;
    static std::int32_t ctWaitCursor;
    static CGump* pCapture;
    static std::atomic<int> showGraphicalCursor;
    static MOUSE_CURSOR mCursor[NUM_CURSORS];
    // The prepared cursor pictures by art number - FIRST_CURSOR_ART (owned, rows of their width).
    static std::uint16_t* arrCursorArt[NUM_CURSOR_PICTURES];
    static std::int32_t arrWidths[NUM_CURSOR_PICTURES];
    static std::int32_t arrHeights[NUM_CURSOR_PICTURES];

    // The software cursor's state.
    static std::int32_t snapShotX;
    static std::int32_t snapShotY;
    static std::int32_t snapShotNumCursor;
    static std::int32_t snapShotCursorTile;
    static std::int32_t snapShotWidth;
    static std::int32_t snapShotHeight;
    static std::int32_t undrawX;
    static std::int32_t undrawY;
    static std::int32_t undrawWidth;
    static std::int32_t undrawHeight;
    static std::int32_t undrawBufferIsValid;
    // The window pixels under the cursor as last drawn, and a work buffer: bkWid x bkHei each.
    static std::uint16_t* pGumpBkg;
    static std::uint16_t* pTempBkg;
    static std::int32_t bkWid;
    static std::int32_t bkHei;

private:
    // What the mouse thread reads of the main thread's state.
    struct SharedView {
        std::atomic<int> screenLeft{0};
        std::atomic<int> screenTop{0};
        std::atomic<int> screenWidth{640};
        std::atomic<int> screenHeight{480};
        std::atomic<int> gameWidth{640};
        std::atomic<int> gameHeight{480};
        std::atomic<bool> atPeace{true};
    };
    static SharedView view;

    static void StorePosition(int x, int y);
    // Chooses the cursor for the mode, the direction and the war flag; true when it changed.
    static bool SetMouseCursor();
    static CGump* RightPressTarget(int x, int y);
    static void UpdateHelpHovering();
    static void CloseHelpWindow();
    static void LoadCursorEntry(MOUSE_CURSOR& entry);
    static void PreparePicture(int k);

    // The software cursor's steps (mousethread.cpp).
    static void TakeSnapshot();
    static void PreDrawMouse();
    static void DrawMouse();
    static void UnDrawMouse();
    static void CopyMainToBuf();
    static void CopyBufToMain(const std::uint16_t* pixels, int stride, int transparent);
    static bool SnapshotOnScreen();
};

// The mouse manager's own locks; glb_MouseRedrawSection, held by the frame blit and by every
// window-system call that may meet the mouse thread, is the platform's (platform/platform.h).
extern std::mutex glb_MouseSetPosSection;
extern std::mutex glb_MouseSetCursorSection;
extern std::mutex glb_MouseSetSizeSection;
extern std::mutex glb_InterlockSection;

// The pointer events of the window system, in window coordinates, forwarded to the mouse manager.
void HandleMouseLButtonDown(std::int16_t x, std::int16_t y);
void HandleMouseLButtonUp(std::int16_t x, std::int16_t y);
void HandleMouseRButtonDown(std::int16_t x, std::int16_t y);
void HandleMouseRButtonUp(std::int16_t x, std::int16_t y);
void HandleMouseMove(std::int16_t x, std::int16_t y);
