#pragma once
// CUnicodeInputControl: the UTF-16 twin of the 8-bit text field (CInputControl): one line, or a
// wrapped block, of UTF-16 text with a caret, in text, number or list mode. It takes the keyboard
// through the window manager's capture, edits while it holds it and tells its owner (its parent
// window) of clicks, double clicks, edits and the Tab, Enter and Escape keys. The obscene-word
// list is made of such fields, which is why they always draw their text unmasked.
//
// Invariants: the text is 0-terminated inside TEXT_UNITS and never longer than `limit` characters
// (at most MAX_TEXT_UNITS); the caret lies between 0 and the length of what is edited (the text, or
// the printed number). Once a handler has told the owner of an edit, it touches nothing of the
// field: the owner may have deleted it.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CUnicodeInputControl : public CGump {
public:
    static constexpr const char* NAME = "InputControl gump";
    static constexpr const char* FRAME_TAG = "unicode inpctrl frame0";
    static constexpr int TEXT_UNITS = 182;
    static constexpr int MAX_TEXT_UNITS = TEXT_UNITS - 1;
    enum Mode : std::uint8_t { TEXT = 0, NUMBER = 1, LIST = 2 };
    // Keys without a character arrive as KEY_BASE plus their virtual-key code.
    static constexpr int KEY_BASE = 0xE000;
    static constexpr int KEY_END = KEY_BASE + 35;
    static constexpr int KEY_HOME = KEY_BASE + 36;
    static constexpr int KEY_LEFT = KEY_BASE + 37;
    static constexpr int KEY_UP = KEY_BASE + 38;
    static constexpr int KEY_RIGHT = KEY_BASE + 39;
    static constexpr int KEY_DOWN = KEY_BASE + 40;
    static constexpr int KEY_DELETE = KEY_BASE + 46;
    // The text and the caret are drawn in colour 1 of a hue table entry; the caret always in this.
    static constexpr int CARET_HUE = 902;

    // A plain field (no art, cleared to transparent) of width x height at (x, y). `limit` is the
    // most characters of a text (cut to MAX_TEXT_UNITS) or the largest number; `font` is the 8-bit
    // font of the cut-off drawing of centred text; `hue` counts hue table entries from 0. The last
    // argument only sets the stretched flag. The owner is not stored: link with PutInGump(owner).
    CUnicodeInputControl(int x, int y, CGump* owner, int width, int height, unsigned char mode, int limit,
                         unsigned short font, unsigned short hue, int editable, int centred, int stretched);
    // Forgets the keyboard focus without the release reactions.
    ~CUnicodeInputControl() override;

    // Rebuilds the frame from the text, the number and the flags; owners call it after changing them.
    void RedrawFrame();
    // Moves the first shown character so that the caret stays in view.
    void ScrollLine();
    // Replaces the text (cut to the limit) with the caret at its end.
    void SetText(const std::uint16_t* newText);
    // The number of units in the text.
    int TextLength() const;
    // Whether the field holds the keyboard focus.
    bool Focused() const;

    void DrawGump(RECT* clip) override;
    // Inside the frame's rectangle, without a pixel test.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void MouseUpdate() override;
    void HandleChar(int c) override;
    bool IsUnicodeInputControl() override { return true; }
    // The focused art 2444 becomes 2443; the field is drawn without its caret.
    void HandleKeyboardRelease() override;

    // A double click: the owner hears HandleFieldDblClick.
    void HandleDoubleLeftClick(int x, int y);

    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t editable;
    std::int32_t password = 0;
    std::int32_t readOnly = 0;
    std::int32_t centred;
    std::int32_t alphanumeric = 0;
    std::int32_t stretched;
    std::int32_t plain = 1;
    std::int32_t wrap = 0;
    std::int32_t fixed = 0;
    std::int32_t hover = 0;
    std::int32_t selected = 0;
    std::uint16_t emptyArt = 0;
    std::uint16_t hoverArt = 0;
    std::uint16_t selectedArt = 0;
    std::uint8_t xMargin = 3;
    std::uint8_t yMargin = 2;
    std::uint8_t mode;
    std::uint32_t number = 0;
    std::uint16_t text[TEXT_UNITS] = {};
    std::int32_t readOnlyArt = 0;
    std::int32_t limit;
    std::int32_t caret = 0;
    std::int32_t firstVisible = 0;
    std::uint16_t font;
    std::uint16_t hue;

private:
    // What the keys edit and the caret counts in: the text, or the printed number.
    int EditedLength() const;
    void PrintedNumber(std::uint16_t (&digits)[16]) const;
    int BackgroundArt() const;
    void DrawBackground(std::uint16_t* frame);
    void DrawNumber(std::uint16_t* pixels, const RECT& clip, int top);
    void DrawFocusedText(std::uint16_t* pixels, const RECT& clip, int top);
    void DrawUnfocusedText(std::uint16_t* pixels, const RECT& clip, int top);
    void DrawCentred(std::uint16_t* pixels, const RECT& clip, int top);
    void DrawDropDownArrow(std::uint16_t* pixels);
    void DrawCaret(std::uint16_t* pixels, const RECT& clip, int x, int y);
    void PlaceCaretAt(int x, int y);
    void MoveFirstVisibleBack();
    void TellOwnerUpdate();
    void HandleEditKey(int key);
    void HandleDelete(bool forward);
    void HandleTextChar(int c);
    void HandleDigit(int c);
    // The fit test after an insertion: true when the character had to be taken back.
    bool TakenBackForFit();
};
