#pragma once
// ProfGump: a character's profile (0xB8): a title and two UTF-16 texts, the character's own
// profile and a fixed text the server adds, in the journal's resizable frame, scrolled in pixels.
// The player's own profile is editable: a click gives the window the keyboard, and the changed
// text goes back to the server when the window closes.
//
// Invariant: every text holds at most TEXT_UNITS - 1 units and its 0; 0 <= caret <= the edited
// text's length; 0 <= scrollOffset <= scrollMax.

#include <cstdint>

#include "ingame/scrollframegump.h"

class ProfGump : public CScrollFrameGump {
public:
    static constexpr const char* NAME = "profile gump";
    static constexpr const char* FRAME_TAG = "profile gump frame";
    static constexpr int TEXT_UNITS = 1024;
    // Typing stops at this many units of the edited text.
    static constexpr int MAX_TYPED_UNITS = 511;
    static constexpr int X = 170, Y = 90;
    static constexpr int START_HEIGHT = 300;
    static constexpr int MINIMIZED_ART = 2516;
    static constexpr int FONT = 1;
    static constexpr std::uint16_t TITLE_COLOUR = 0x0860;

    // Copies the title (widened from 8-bit) and both texts, each cut to TEXT_UNITS - 1, puts the
    // caret at the end of the edited text and links the window as the topmost top-level window.
    ProfGump(const char* title, const std::uint16_t* fixedText, const std::uint16_t* profileText, bool editable,
             std::uint32_t serial);
    // Sends the profile text back when connected, editable and changed.
    ~ProfGump() override;

    bool InThisGump(int x, int y) override;
    // A double click restores the window; a click on the editable window gives it the keyboard.
    void HandleLButtonUp(int x, int y) override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleResize(int width, int height, int flag) override;
    // Editing keys and typed characters while the window has the keyboard.
    void HandleChar(int c) override;
    void HandleKeyboardRelease() override;
    bool IsProfileGump() override { return true; }

    // Draws the frame, the title, the profile text and the fixed text from the scroll offset,
    // scrolling on so that the caret shows while editing.
    void Redraw();
    // The content is `contentHeight` pixels high: the scroll maximum follows.
    void SetScrollMax(int contentHeight);

    bool editable;
    std::uint32_t serial;
    std::int32_t scrollOffset = 0;
    std::int32_t scrollMax = 0;
    bool editing = false;
    std::uint16_t title[TEXT_UNITS] = {};
    std::uint16_t fixedText[TEXT_UNITS] = {};
    std::uint16_t fixedReceived[TEXT_UNITS] = {};
    std::uint16_t profileText[TEXT_UNITS] = {};
    std::uint16_t profileReceived[TEXT_UNITS] = {};
    // The profile text when editable, else null.
    std::uint16_t* editedText = nullptr;
    std::int32_t caret = 0;

private:
    // One pass of drawing; false when it scrolled to show the caret and must start again.
    bool DrawPass();
    // A rule of three pieces at y, the middle one repeated `drop` rows lower.
    void DrawRule(int firstArt, int y, int drop);
    int DrawText(const std::uint16_t* text, int y, std::uint16_t colour, int* caretBottom);
    void Insert(std::uint16_t unit);
    void Delete(int at);
    void MoveCaret(int to);
};
