#pragma once
// Where the window system's input goes once the platform has translated it: the client's own
// mouse, keyboard and window-size calls, in our own types. The program's targets
// (ClientInputTargets, src/client) reach the mouse manager, the window with the keyboard focus,
// the macros, the speech line and the player commands; tests put in their own to watch what
// arrives in which order.

#include <cstdint>

struct MACRO;

class InputTargets {
public:
    virtual ~InputTargets() = default;

    // Pointer events in window coordinates. Every button but the first acts as the right one.
    virtual void MouseLButtonDown(std::int16_t x, std::int16_t y) = 0;
    virtual void MouseLButtonUp(std::int16_t x, std::int16_t y) = 0;
    virtual void MouseRButtonDown(std::int16_t x, std::int16_t y) = 0;
    virtual void MouseRButtonUp(std::int16_t x, std::int16_t y) = 0;
    virtual void MouseMove(std::int16_t x, std::int16_t y) = 0;

    // War mode for holding Tab: the pending request (-1 none, else the mode asked for, 0 or 1),
    // the player's war flag, and asking the server for war mode (1) or peace (0).
    virtual int CombatRequestPending() = 0;
    virtual bool PlayerInWarMode() = 0;
    virtual void ToggleCombat(int mode) = 0;

    // The options window's macro-key field holds the keyboard focus; told after hack_wParam and
    // hack_lParam received a key.
    virtual bool MacroKeyFieldHasFocus() = 0;
    virtual void MacroKeyFieldChanged() = 0;

    // The keyboard macros a key press is matched against, head first (CApp::macroList in the
    // program); null when there are none.
    virtual const MACRO* Macros() = 0;
    // Runs the macro at 0-based position `index` of that list.
    virtual void ExecuteMacro(int index) = 0;

    // A window holds the keyboard focus; it is given a character or an editing key (0xE000 + code).
    virtual bool WindowHasFocus() = 0;
    virtual void FocusedWindowChar(int ch) = 0;

    // The speech line sees a translated key that nothing before it took.
    virtual void SpeechLineKeyDown(int code, int longParam) = 0;
    // A typed character, as a signed value (bytes 0x80-0xFF arrive as -128 to -1).
    virtual void HandleChar(int ch) = 0;

    // The window got a new size (screenWidth, screenHeight): the client fits itself to it.
    virtual void ResizeWindow() = 0;
};
