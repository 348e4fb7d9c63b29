#pragma once
// The mouse service: capture, cursor shapes, hover and popup help.

#include <cstdint>

#include "platform/platform.h"

class MouseManager {
public:
    static void startup();
    static void shutdown();
    // Prepares the cursor pictures once the display is open.
    static void LoadCursorArt();
    static void ShowGraphicalMouse(int show);
    // Hover and popup help; once per tick.
    static void Update();
    // Put the cursor into the frame before it is shown, and take it out after; called with
    // glb_MouseRedrawSection (platform/platform.h) held, through the platform's blit hooks.
    static void HandleMainDrawStart();
    static void HandleMainDrawEnd();
};

// The pointer events of the window system, in window coordinates, forwarded to the mouse manager.
void HandleMouseLButtonDown(std::int16_t x, std::int16_t y);
void HandleMouseLButtonUp(std::int16_t x, std::int16_t y);
void HandleMouseRButtonDown(std::int16_t x, std::int16_t y);
void HandleMouseRButtonUp(std::int16_t x, std::int16_t y);
void HandleMouseMove(std::int16_t x, std::int16_t y);
