#pragma once
// CHueGump: the hue picker, a grid of 200 swatches in five brightness steps with a slider, a
// darker and a lighter button, OK and a sample of the chosen hue. Two forms: the server's (opened
// by 0x95), which shows an item in the hue and answers 0x95 with the hue whenever it is deleted,
// and the options window's, which shows gump art in the hue and reports the hue, or -1 when it was
// cancelled with the right button, to the options window's colour rows.
//
// Invariant: step is 0 to 4; once a swatch is chosen, selectedHue == 2 + step + 5 * n for the
// swatch n of 0 to 199 (the starting hues of both forms are such hues).

#include <cstdint>

#include "foundation/rect.h"
#include "gui/gump.h"

class CThumbGump;

// What the options window hears of a picker it opened: the chosen hue, or -1 when the picker was
// cancelled. Filled by the composition root with the options window's HandleOptionsHueReturn; null
// tells nobody.
struct HUE_PICKER_HOOKS {
    void (*optionsHueReturn)(int hue) = nullptr;
};
extern HUE_PICKER_HOOKS huePickerHooks;

// The current press began on the grid.
extern bool onColor;
// A picker is being closed by cancelling; every picker's destructor clears it.
extern bool fCanceling;

class CHueGump : public CGump {
public:
    static constexpr const char* NAME = "hue gump";
    static constexpr const char* FRAME_TAG = "hue gump frame";
    static constexpr int FRAME_ART = 2310;
    static constexpr int OK_ART = 2311;
    static constexpr int THUMB_ART = 2117;
    static constexpr int THUMB_HOVER_ART = 2118;
    // The grid, inclusive: 20 columns and 10 rows of 8 x 8 swatches.
    static constexpr RECT GRID{34, 34, 193, 113};
    static constexpr int SWATCH = 8;
    static constexpr int STEPS = 5;
    static constexpr int LAST_STEP = STEPS - 1;
    // The colour of a hue's ramp a swatch shows.
    static constexpr int SWATCH_COLOUR = 16;
    static constexpr int SERVER_START_HUE = 3;
    // The options window's picker: its place and the gump art of its sample.
    static constexpr int OPTIONS_X = 100, OPTIONS_Y = 100, OPTIONS_SAMPLE_ART = 120;

    // The options window's form, at (x, y) with the gump art `artId` as its sample when there is
    // no owner; starts at `hue`. The caller sets optionsPicker and links it.
    CHueGump(int x, int y, int artId, CGump* owner, const char* sampleText, int hue = SERVER_START_HUE);
    // The server's form, centred on the screen, showing item `graphic`; its answer carries the
    // serial and the id. The caller links it.
    CHueGump(std::uint32_t serial, std::uint16_t id, std::uint16_t graphic);
    // The server's form sends its answer (when connected), the options form reports its hue.
    ~CHueGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // The options form is cancelled; the server's form ignores the right button.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    bool IsHueGump() override { return true; }

    // The grid, the mark of the chosen swatch and the sample, over the face.
    void RedrawFrame();
    // One brightness step lighter (+1) or darker (-1), within the steps.
    void ChangeStep(int by);
    // The hue of the swatch under a point of the grid at the current step.
    int HueAt(int x, int y) const;
    static bool InGrid(int x, int y);

    CThumbGump* thumb = nullptr;
    std::int32_t pressed = 0;
    std::uint16_t selectedHue;
    std::uint16_t step;
    bool artSample = false;
    bool serverPicker = false;
    bool optionsPicker = false;
    std::uint32_t serial = 0;
    std::uint16_t id = 0;
    std::uint16_t graphic = 0;
    std::int32_t sampleArt = 0;
    char* sampleText = nullptr;  // owned

private:
    void Build();
    void Select(int x, int y);
    void DrawGrid(std::uint16_t* pixels) const;
    void DrawMark(std::uint16_t* pixels) const;
    void DrawArtSample(std::uint16_t* pixels) const;
    void DrawItemSample(std::uint16_t* pixels) const;
};
