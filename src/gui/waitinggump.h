#pragma once
// CWaitingGump: the message box: the "Connecting... " and "Verifying Account... " boxes of the
// login road and every error box of CGumpManager::ErrorGump, with an OK or a Cancel button whose
// action is CGump::WaitingCancel. It takes the keyboard focus when it is made and gives it back,
// when it closes, to the window that held it, if that window still exists. A login-style box with
// Cancel shows the wait cursor while it lives.
//
// Its one frame is the shown picture: the art and the text, painted when the box is first drawn
// or hit (a box replaced before it is shown, as in a stream of refusals, is never painted).

#include <cstdint>

#include "gui/gump.h"

class CButtonGump;

class CWaitingGump : public CGump {
public:
    static constexpr const char* NAME = "waiting gump";
    static constexpr const char* FRAME_TAG = "waiting gump frame";
    static constexpr int TEXT_BYTES = 512;
    static constexpr int TEXT_UNITS = TEXT_BYTES / 2;
    static constexpr int PLAIN_ART = 2070;
    static constexpr int LOGIN_ART = 1140;
    static constexpr int LOGIN_X = 121, LOGIN_Y = 102;
    // Boxes placed at x -1 are centred on this point of the game area.
    static constexpr int CENTRE_X = 320, CENTRE_Y = 240;
    static constexpr int PLAIN_BUTTON_X = 65, PLAIN_BUTTON_Y = 75;
    // The login-style button's place in the game area.
    static constexpr int LOGIN_BUTTON_X = 282, LOGIN_BUTTON_Y = 292;
    static constexpr int PLAIN_CANCEL = 2071, PLAIN_OK = 2074;
    static constexpr int LOGIN_CANCEL = 1144, LOGIN_OK = 1147;
    static constexpr int TEXT_HUE = 902;
    static constexpr int PLAIN_FONT = 1;
    static constexpr RECT PLAIN_TEXT_AREA = {33, 30, 148, 63};
    static constexpr RECT LOGIN_TEXT_AREA = {62, 46, 330, 170};
    static constexpr int PLAIN_WRAP = 115;
    static constexpr int LOGIN_WRAP = 268;

    // `text` is copied (cut to its 512 bytes); with `unicode` it is read as 0-terminated UTF-16
    // units in host order. x = -1 centres the box; a login-style box always sits at (121, 102).
    // `cancel` chooses the Cancel art over OK; `toMainMenu` makes the button leave the game for the
    // main menu. The caller links the box (PutInGump) and keeps it as CGumpManager::pLoginStatusGump
    // or the modal window. The box's art must exist.
    CWaitingGump(int x, int y, const char* text, CGump* owner, int cancel = 1, int loginStyle = 0, int toMainMenu = 0,
                 bool unicode = false);
    // Gives the wait cursor back, stops being the modal, hint or login status window, and gives the
    // focus back to its former holder (a text field is redrawn with its caret).
    ~CWaitingGump() override;

    // Paints the frame afresh: cleared, then the art and the text.
    void RedrawFrame();
    // The shown picture (a bitmap buffer), painted first if it is not yet.
    std::uint16_t* Face();
    void DrawGump(RECT* clip) override;
    // The box's button (OK or Cancel), or null.
    CButtonGump* Button();

    // Inside the frame and on a non-zero pixel.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int, int) override {}
    void HandleMouseMove(int x, int y) override;
    // Only a plain box can be dragged.
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    // Enter presses the button.
    void HandleChar(int c) override;
    bool WantScreenOffset() override { return true; }
    bool IsDisposable() override { return false; }
    bool IsWaitingGump() override { return true; }
    // Forgets the owner and the former focus holder when they die.
    void ForgetOwner(CGump* dying) override;

    std::int32_t dragging = 0;
    std::int32_t loginStyle;
    std::int32_t returnToMenu;
    char text[TEXT_BYTES] = {};
    std::uint16_t wideText[TEXT_UNITS] = {};
    CGump* pOwner;
    CGump* pPreviousFocus = nullptr;
    std::int32_t waitCursor = 0;
    bool unicode;

private:
    void CopyText(const char* given);
    // The art and the text over the clear frame `pixels`.
    void PaintFace(std::uint16_t* pixels);
    void PaintIfAsked();
    void AddButton(int cancel);
    void DrawText(std::uint16_t* pixels);

    // The face is still to be painted.
    bool faceAsked = false;
};
