#pragma once
// The rows of the options window: a label and one setting of the option store, shown and changed
// as an on/off box, a colour or hue swatch, choice buttons, a number slider, a Unicode font choice
// or as text only. A row keeps its own copy of the value from its construction until Apply hands
// it to the store.
//
// A row draws itself into the window's frame with its top at a given y (window coordinates); its
// clicks come in window coordinates with the row's top. Every text is drawn in Unicode font 0,
// space width 6, without anti-aliasing, in optionsTextColor; labels are measured wrapped to 434
// pixels, 18 pixels a line. A click that changes the value redraws the whole window.

#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "foundation/usimstr.h"

class OptionsGump;

// The colour of every text of the options window.
constexpr int optionsTextColor = 0x0842;

class OptionItem {
public:
    // `group` is the tab; `key` the store's key. The owner may be null (nothing is redrawn then).
    OptionItem(int group, const USimStr& label, const USimStr& key, OptionsGump* owner);
    virtual ~OptionItem() = default;
    OptionItem(const OptionItem&) = delete;
    OptionItem& operator=(const OptionItem&) = delete;

    // The row's height in pixels.
    virtual int CalcVertSize() = 0;
    // Draws the row with its top at y into the bitmap buffer `buffer` (the window's frame), within
    // `clip`.
    virtual void Draw(std::uint16_t* buffer, int y, RECT* clip) = 0;
    // Hands the row's value to the store.
    virtual void Apply() = 0;
    // A press or a move with the button held at (x, y) of the window, the row's top at rowTop:
    // true when the row wants the moves that follow.
    virtual bool HandleClick(int x, int y, int rowTop) = 0;
    // The row takes the store's default; the owner's changed flag is set when the value changes.
    virtual void SetToDefault() {}

    // The label's height wrapped to the label width of every row.
    int LabelHeight() const;
    // True for a row of text only (DummyOptionItem).
    virtual bool IsLabelRow() const { return false; }

    std::int32_t group;
    USimStr label;
    USimStr key;
    OptionsGump* owner;

protected:
    // The whole window is drawn again, when there is one.
    void RedrawOwner() const;
    // The owner's changed flag, for Defaults.
    void MarkChanged() const;
};

// An on/off box (art 211 on, 210 off) left of its label.
class CheckboxOptionItem : public OptionItem {
public:
    static constexpr int OFF_ART = 210;
    static constexpr int ON_ART = 211;

    CheckboxOptionItem(int group, const USimStr& label, const USimStr& key, OptionsGump* owner);
    int CalcVertSize() override;
    void Draw(std::uint16_t* buffer, int y, RECT* clip) override;
    void Apply() override;
    bool HandleClick(int x, int y, int rowTop) override;
    void SetToDefault() override;

    bool value;
};

// A swatch (art 212) filled with the row's colour, left of its label; a click on it opens the
// options window's hue picker.
class ColorOptionItem : public OptionItem {
public:
    static constexpr int SWATCH_ART = 212;

    ColorOptionItem(int group, const USimStr& label, const USimStr& key, bool isHue, OptionsGump* owner);
    int CalcVertSize() override;
    void Draw(std::uint16_t* buffer, int y, RECT* clip) override;
    void Apply() override;
    bool HandleClick(int x, int y, int rowTop) override;
    void SetToDefault() override;

    // The colour the swatch shows, in the display's format with bit 0 set: entry 16 of the hue's
    // ramp for a hue row (colour 1 for a hue outside the table), else the value as a 555 colour.
    std::uint16_t SwatchColour() const;
    // The picker's choice: the hue, or entry 16 of its ramp for a colour row; redraws on a change.
    void TakeHue(int hue);

    std::int32_t value;
    bool isHue;
};

// The label, then one line per choice with a button (art 209 for the current choice, 208 for
// the others) and the choice's text.
class RadioOptionItem : public OptionItem {
public:
    static constexpr int OFF_ART = 208;
    static constexpr int ON_ART = 209;
    static constexpr int MAX_CHOICES = 11;
    static constexpr int LINE_HEIGHT = 25;

    // The choices come from the form: after its first "[", each runs to the next "|" or "]".
    RadioOptionItem(int group, const USimStr& label, const USimStr& key, const USimStr& form, OptionsGump* owner);
    int CalcVertSize() override;
    void Draw(std::uint16_t* buffer, int y, RECT* clip) override;
    void Apply() override;
    bool HandleClick(int x, int y, int rowTop) override;
    void SetToDefault() override;

    // The choice that equals `text` ignoring case, else the first one; empty without choices.
    USimStr ChoiceFor(const std::uint16_t* text) const;

    USimStr current;
    std::vector<USimStr> choices;
};

// The label, then a track (arts 213, 214 three times, 215), its thumb (art 216) and the value.
class SliderOptionItem : public OptionItem {
public:
    static constexpr int LEFT_ART = 213;
    static constexpr int MIDDLE_ART = 214;
    static constexpr int RIGHT_ART = 215;
    static constexpr int THUMB_ART = 216;
    static constexpr int TRACK_X = 70;
    static constexpr int TRACK_LIFT = 21;

    SliderOptionItem(int group, const USimStr& label, const USimStr& key, int minimum, int maximum,
                     OptionsGump* owner);
    int CalcVertSize() override;
    void Draw(std::uint16_t* buffer, int y, RECT* clip) override;
    void Apply() override;
    bool HandleClick(int x, int y, int rowTop) override;
    void SetToDefault() override;

    static int TrackWidth();
    // The value a press at x gives: the minimum left of the track, the maximum at its end and
    // beyond, else in proportion; the minimum when the range is empty.
    int ValueAt(int x) const;
    // The thumb's x: in proportion inside the range, at the nearer end outside it, at the start
    // for an empty range.
    int ThumbX() const;

    std::int32_t value;
    std::int32_t minimum;
    std::int32_t maximum;
};

// The label, then three lines, one per Unicode font, with a button and "This Font" drawn in it.
class UnifontOptionItem : public OptionItem {
public:
    static constexpr int FONTS = 3;

    UnifontOptionItem(int group, const USimStr& label, const USimStr& key, OptionsGump* owner);
    int CalcVertSize() override;
    void Draw(std::uint16_t* buffer, int y, RECT* clip) override;
    void Apply() override;
    bool HandleClick(int x, int y, int rowTop) override;
    void SetToDefault() override;

    std::int32_t font;
};

// Text only: no height, no drawing, no value. The macro and filter pages draw these labels.
class DummyOptionItem : public OptionItem {
public:
    DummyOptionItem(int group, const USimStr& label, const USimStr& key, OptionsGump* owner);
    int CalcVertSize() override { return 0; }
    void Draw(std::uint16_t*, int, RECT*) override {}
    void Apply() override {}
    bool HandleClick(int, int, int) override { return false; }

    // The label's size on one line in the rows' font.
    void GetDimensions(int* width, int* height) const;
    // Draws the label on one line at the top left of the bitmap buffer `buffer`.
    void DrawLabel(std::uint16_t* buffer) const;
    bool IsLabelRow() const override { return true; }
};
