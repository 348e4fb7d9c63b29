#pragma once
// The renderer's calls up the layers: the few places where setting up and drawing the world view
// reach the windows over it (src/gui, src/ingame) or the server (src/net). Each is named for what
// the renderer needs; the renderer reaches those layers only through here.

#include <cstdint>

class CGump;

// An effect fixed on a mobile as the mobile's drawing needs it: its item art now, its angle and
// the next effect of the mobile's list (null at the end).
struct ATTACHED_EFFECT {
    std::uint16_t art;
    std::uint8_t angle;
    const CGump* next;
};

class RenderHooks {
public:
    // The window manager fits itself to the window's size (the world view's set-up).
    static void FitWindowsToScreen();
    // The world-view window (with the game area's edges), inactive until the game starts, held in
    // GraphicManager::pMapGump.
    static void CreateWorldView();
    // Makes the world view active (the game has started) or inactive (back at the front end);
    // nothing before it exists.
    static void SetWorldViewActive(bool active);
    // Draws every window over the whole world view, shows the frame and puts the world under the
    // windows back, so that the next frame repaints from pure world pixels.
    static void DrawWindowsAndShowFrame();
    // Shows a system text (one without an object) in a hue and font in the middle of the world
    // view; the system chain owns it.
    static void ShowTextInMiddle(const char* text, int hue, int font);
    // Tells the server that the dead player plays on as a ghost (the death packet's choice 2);
    // nothing without a connection object.
    static void SendPlayAsGhost();
    // Opens the death menu as the modal window.
    static void OpenDeathMenu();
    // One effect of a mobile's list of fixed effects (CMobile::pEffects).
    static ATTACHED_EFFECT AttachedEffect(const CGump* effect);
};
