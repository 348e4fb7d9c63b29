#pragma once
// CCharPasswordGump: what the play and delete dialogs of the character list share: a question
// about the named character over art 1140, a password field (shown as stars) that takes the
// keyboard at once, OK and Cancel. The dialog can be dragged; a right click, Escape and Cancel
// close it, and closing it makes the character list active again.

#include <cstdint>

#include "frontend/frontendgump.h"

class CInputControl;

class CCharPasswordGump : public CFrontEndGump {
public:
    static constexpr int ART = 1140;
    static constexpr int X = 121, Y = 102;
    static constexpr int FIELD_CHARS = 30;

    // `question` is a format with one %s for the character's name; `okAction` runs on the dialog.
    CCharPasswordGump(const char* name, const char* windowName, const char* question, CButtonGump::Action okAction);
    // Makes the character list active again when it exists.
    ~CCharPasswordGump() override;

    // Raises the dialog and starts dragging it.
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the dialog.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int, int) override {}
    void HandleCapturedMouseMove(int x, int y) override;
    // OK, and the dialog's close.
    void HandleEnter() override;
    void HandleEscape() override;

    std::int32_t dragging = 0;
    CInputControl* password = nullptr;

private:
    CButtonGump::Action okAction;
};
