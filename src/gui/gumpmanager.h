#pragma once
// The window manager.

class CBarkGump;
class CWaitingGump;
class CGump;

class CGumpManager {
public:
    static void startup();
    static void shutdown();
    // Fits the window manager to the screen size.
    static void ResizeWindow();
    // Per tick: overhead texts expire, windows animate.
    static void Update();
    // Closes every disposable top-level window.
    static void HandleEscape();
    // Shows a message to the player in a modal box; the box, or null when none can be shown.
    static CWaitingGump* ErrorGump(const char* text, CGump* owner, int loginStyle, int toMainMenu, bool unicode);

    // The newest system text (an overhead text without object), or null.
    static CBarkGump* pNullBarks;
};
