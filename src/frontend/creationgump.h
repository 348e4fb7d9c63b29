#pragma once
// What the screens of character creation share. CCreationGump: a front-end screen with up to two
// picture windows beside it, top-level windows of their own that it owns: shown and hidden with
// it, hidden while one of its choosers is open and shown again when the chooser closes. And their
// sliders with the balance that keeps three slider values at a fixed total, their plain
// read-only fields and the list chooser that fills one of their fields.

#include <cstdint>
#include <span>

#include "frontend/frontendgump.h"

class CInputControl;
class CMapAlignedDumbGump;
class CThumbGump;

class CCreationGump : public CFrontEndGump {
public:
    static constexpr int MAX_SIDE_PICTURES = 2;

    using CFrontEndGump::CFrontEndGump;
    // Deletes the side pictures that still exist.
    ~CCreationGump() override;

    // The screen and its side pictures made active or inactive together.
    void Show(bool shown);
    void ShowSidePictures(bool shown);
    // Side picture `which` (0 or 1) alone, while a chooser covers it.
    void ShowSidePicture(int which, bool shown);
    // The side pictures above every other window (they overlap the screen's edges).
    void RaiseSidePictures();

    void HandleMouseMove(int x, int y) override;
    // A chooser closed: the side pictures come back.
    void HandleScrollChoice() override;
    void ForgetOwner(CGump* dying) override;

    CMapAlignedDumbGump* sidePictures[MAX_SIDE_PICTURES] = {};

protected:
    // Side picture `which` (0 or 1): gump art `art` at a point of the game area, linked as a
    // top-level window.
    void AddSidePicture(int which, int screenX, int screenY, int art);
};

namespace creation {

constexpr int SLIDER_ART = 1209;
constexpr int SLIDER_HOVER_ART = 1210;
constexpr int FIELD_FONT = 1;
constexpr int FIELD_HUE = 902;

// A horizontal slider of `screen` at screen y `screenY` whose track runs from screen x `startX`
// until the slider's far edge reaches screen x `endX`; linked into the screen.
CThumbGump* AddSlider(CGump* screen, int startX, int endX, int screenY);
// The index that a slider `offset` pixels along a track of `length` stands for on a scale of
// 0 to `span`; 0 on a track of length 0.
int SliderIndex(int offset, int length, int span);

// A plain, centred, read-only field of `screen` without art, its text at the top.
struct FIELD_FORM {
    int screenX, screenY;
    int width, height;
    std::uint8_t mode;  // CInputControl::Mode
    int maximum;        // what typing may reach; a value or text set by the program stays whole
    int textTop;        // the text's top row in the field
};
// Linked into the screen with its value and text, drawn.
CInputControl* AddField(CGump* screen, const FIELD_FORM& form, int value, const char* text);
// Sets a field's value, or its value and text, and redraws it.
void SetField(CInputControl* field, int value);
void SetField(CInputControl* field, int value, const char* text);

// Value `moved` took a new value; the two others, `p` and `q`, take up the difference so that the
// three make `total` again, half each (the odd one to q), the part that would take one of them
// outside `lowest` to `highest` going to the other.
void KeepTotal(int moved, int& p, int& q, int total, int lowest, int highest);

// One entry of a creation chooser.
struct CHOICE {
    int value;
    const char* text;
};
// The modal list chooser of gump art `art` that puts the chosen entry into `field` of `owner`
// (owner->HandleUpdate(field)); the owner hears HandleScrollChoice when it closes.
void OpenChooser(CGump* owner, CInputControl* field, int art, std::span<const CHOICE> choices);

}  // namespace creation
