#pragma once
// CInputControl: the one-line (optionally word-wrapped) 8-bit text field of the login, creation,
// vendor, book, bulletin-board, skill-group, macro and option windows. It holds a text (mode 0), a
// number (mode 1) or a chosen list entry (mode 2), edits it from the keyboard while it holds the
// focus, draws itself on gump art or on a plain transparent background with a caret, horizontal
// scrolling, password stars and centring, and tells its owner (its parent window) about clicks,
// double clicks, changes and the Tab, Enter and Escape keys through the owner's notifications.
//
// Invariants: the text is always 0-terminated inside its TEXT_BYTES; typing never makes it longer
// than the effective maximum (the smaller of the owner's maximum and the buffer), while a text the
// program sets is kept whole within the buffer; the caret lies between 0 and the length of what is
// edited (the text, or the printed number). A password field's clear text is never logged and is
// wiped when the field is destroyed.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CDrawItem;

// Characters reach windows as signed values: bytes 0x80-0xFF come as -128 to -1. This gives the
// character's code 0-255, and leaves every other value as it is.
inline int UnsignedChar(int c)
{
    return c < 0 && c >= -128 ? c + 256 : c;
}

class CInputControl : public CGump {
public:
    static constexpr const char* NAME = "InputControl gump";
    static constexpr const char* FRAME_TAG = "inpctrl frame0";
    static constexpr int TEXT_BYTES = 184;
    static constexpr int MAX_TEXT_CHARS = TEXT_BYTES - 1;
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
    // The field art whose focused look 2444 goes back to 2443 when the focus leaves.
    static constexpr int FOCUSED_ART = 2444;
    static constexpr int UNFOCUSED_ART = 2443;

    // A field on gump art `art` (its size, one row taller); a non-zero `width` replaces the art's
    // width and stretches the art across it. `readOnlyArt` is the art of the read-only state. The
    // owner is not stored: link the field with PutInGump(owner).
    CInputControl(int x, int y, CGump* owner, int art, int readOnlyArt, unsigned char mode, int maximum,
                  unsigned short font, unsigned short hue, int editable, int centred, int width);
    // A plain field of width x height without art (cleared to transparent); the last argument only
    // sets the stretched flag.
    CInputControl(int x, int y, CGump* owner, unsigned short width, unsigned short height, unsigned char mode,
                  int maximum, unsigned short font, unsigned short hue, int editable, int centred, int stretched);
    // Forgets targCtrl and the focus (without the release reactions) and wipes the text.
    ~CInputControl() override;

    // Rebuilds the frame from the text, the value and the flags; owners call it after changing them.
    void RedrawFrame();
    // Moves the first shown character so that the caret is inside the field.
    void ScrollLine();
    // Replaces the text (cut only to the buffer: the maximum bounds typing) with the caret at its end.
    void SetText(const char* newText);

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
    bool IsInputControl() override { return true; }
    // The focused art 2444 becomes 2443; the field is drawn without its caret.
    void HandleKeyboardRelease() override;

    // A double click: a target-player field opens the target cursor; the owner hears of it.
    void HandleDoubleLeftClick(int x, int y);
    // The target cursor's choice for the field in targCtrl.
    static void TargetPlayer(CDrawItem* item);

    // The maximum the field enforces: for text, the owner's maximum within the buffer.
    int EffectiveMaximum() const;
    // Whether the field holds the keyboard focus.
    bool Focused() const;

    std::int32_t buttonDown = 0;
    ClickTimer clicks;
    std::int32_t editable;
    std::int32_t password = 0;
    std::int32_t readOnly = 0;
    std::int32_t centred;
    std::int32_t alphanumeric = 0;
    std::int32_t stretched = 0;
    std::int32_t plain = 0;
    std::int32_t multiLine = 0;
    std::int32_t fit = 0;
    std::int32_t targetPlayer = 0;
    std::int32_t hover = 0;
    std::int32_t highlight = 0;
    std::uint16_t emptyArt = 0;
    std::uint16_t hoverArt = 0;
    std::uint16_t highlightArt = 0;
    std::uint8_t leftMargin = 3;
    std::uint8_t topMargin = 2;
    std::uint8_t mode;
    std::int32_t value = 0;
    char text[TEXT_BYTES] = {};
    std::int32_t readOnlyArt = 0;
    std::int32_t maximum;
    std::int32_t caret = 0;
    std::int32_t firstVisible = 0;
    std::uint16_t font;
    std::uint16_t hue;

private:
    void Init();
    // What the keys edit and the caret counts in: the text, or the printed number.
    int EditedLength() const;
    void PrintedValue(char (&digits)[16]) const;
    int BackgroundArt() const;
    void DrawBackground(std::uint16_t* frame);
    void DrawFocusedText(std::uint16_t* pixels, const RECT& clip, int baseline);
    void DrawUnfocusedText(std::uint16_t* pixels, const RECT& clip, int baseline);
    void DrawCaret(std::uint16_t* pixels, const RECT& clip, int baseline, int caretX, int caretY);
    void DrawDropDownArrow(std::uint16_t* pixels);
    void PlaceCaretAt(int x, int y);
    void MoveFirstVisibleBack();
    // Notifications to the owner; false when the field did not survive the call.
    bool TellOwnerUpdate();
    void HandleEditKey(int key);
    void HandleDelete(bool forward);
    void HandleTextChar(int c);
    void HandleDigit(int c);
    // The fit test after an insertion: true when the character had to be taken back.
    bool TakenBackForFit();
};

// The text field that waits for a targeted mobile (and then for its name from the server), or null;
// the player commands' targeting (net/targeting.h) answers it.
extern CInputControl* targCtrl;
