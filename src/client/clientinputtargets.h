#pragma once
// The program's input targets: the mouse manager, the window manager's keyboard focus, the
// macros, the speech line and the player commands.

#include "platform/inputtargets.h"

class FrameBuf;

class ClientInputTargets final : public InputTargets {
public:
    void MouseLButtonDown(std::int16_t x, std::int16_t y) override;
    void MouseLButtonUp(std::int16_t x, std::int16_t y) override;
    void MouseRButtonDown(std::int16_t x, std::int16_t y) override;
    void MouseRButtonUp(std::int16_t x, std::int16_t y) override;
    void MouseMove(std::int16_t x, std::int16_t y) override;
    int CombatRequestPending() override;
    bool PlayerInWarMode() override;
    void ToggleCombat(int mode) override;
    bool MacroKeyFieldHasFocus() override;
    void MacroKeyFieldChanged() override;
    const MACRO* Macros() override;
    void ExecuteMacro(int index) override;
    bool WindowHasFocus() override;
    void FocusedWindowChar(int ch) override;
    void SpeechLineKeyDown(int code, int longParam) override;
    void HandleChar(int ch) override;
    void ResizeWindow() override;
};

// The one instance the program's frame buffer hands its input to.
InputTargets& ProgramInputTargets();

// A new, closed frame buffer of this platform that hands its input to ProgramInputTargets (owned
// by the caller).
FrameBuf* CreateProgramFrameBuf();
