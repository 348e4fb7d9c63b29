#pragma once
// CStackGump: the amount picker. It asks how much of a pile the player picks up, as a number typed
// over the initial amount and as a slider; OK (or Enter) picks up that amount, a right click
// nothing. The pile's amount-window pointer (its second window) holds the picker while it is open.
//
// Invariant: 0 <= amount <= maximum and `text` is amount in decimal, or empty with amount 0.

#include <cstdint>

#include "gui/gump.h"

class CDynamicObj;
class CThumbGump;

class CStackGump : public CGump {
public:
    static constexpr const char* NAME = "stack gump";
    static constexpr const char* FRAME_TAG = "stack gump frame";
    static constexpr int ART = 2140;
    static constexpr int TEXT_FONT = 1;
    static constexpr int TEXT_HUE = 902;
    static constexpr int TEXT_BYTES = 16;
    // The pile's window slot that holds its amount picker.
    static constexpr int PILE_WINDOW = 1;

    // The picker of `pile` at screen (x, y), showing the pile's amount and holding the keyboard;
    // the creator links it.
    CStackGump(int x, int y, CDynamicObj* pile);
    ~CStackGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleChar(int c) override;
    // The keyboard left the picker: it is drawn again without its caret.
    void HandleKeyboardRelease() override { RedrawFrame(); }
    bool UsesSkipDraw() override { return false; }
    bool IsStackGump() override { return true; }

    void RedrawFrame();
    // Closes the picker, then picks up the chosen amount when there is one.
    void Finish();

    std::int32_t pressed = 0;
    std::int32_t typed = 0;
    std::int32_t amount = 0;
    std::int32_t maximum = 0;
    char text[TEXT_BYTES] = {};
    CThumbGump* slider = nullptr;

private:
    void TakeKey(int c);
    void ShowAmount();
};
