#pragma once
// CFightingGump: the combat style window. One of two choices and, with the first, two sliders
// from 0 to 100 (aggression and retreat) make the three combat style values CApp::fightVal1-3,
// which every war or peace request carries; Apply and OK take them from the window and send them
// (NewFightingStyle). At most one exists, held in CGumpManager::pFightGump; only the window
// layout file opens it.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CButtonGump;
class CThumbGump;

class CFightingGump : public CGump {
public:
    static constexpr const char* NAME = "fightingstyle gump";
    static constexpr const char* FRAME_TAG = "fightingstyle gump frame";
    static constexpr int ART = 2110;
    static constexpr int MINIMIZED_ART = 2131;
    static constexpr int KNOB_ART = 2117, KNOB_HOVER_ART = 2118;
    static constexpr int SLIDER_X = 92, AGGRESSION_Y = 107, RETREAT_Y = 150, SLIDER_END = 197;
    static constexpr int FIRST_CHOICE_X = 151, SECOND_CHOICE_X = 85, CHOICE_Y = 64;
    static constexpr int MAX_VALUE = 100;
    static constexpr int DRAG_DISTANCE = 5;

    // A slider and what it was placed for, so that one the player never moved gives back the
    // value it was placed for rather than that value rounded by the knob's pixels.
    struct SLIDER {
        CThumbGump* thumb = nullptr;
        std::int32_t placedValue = 0;
        std::int32_t placedX = 0;
    };

    // The window at (x, y) with the present combat style values; it becomes
    // CGumpManager::pFightGump. The arts 2110 and 2131 must exist (see FightingArtExists). The
    // creator links it.
    CFightingGump(int x, int y);
    ~CFightingGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // A choice was toggled: the two choices are a radio pair, and the sliders are usable only
    // with the first.
    void HandleUpdate(CGump* control) override;
    bool IsFightingGump() override { return true; }

    // A slider's value: 0 at the start of its travel, 100 at its end.
    static int SliderValue(const SLIDER& slider);
    // Moves a usable slider's knob by one pixel (-1 or 1) within its travel.
    static void StepSlider(const SLIDER& slider, int step);
    bool FirstChoiceOn() const;
    // Takes the three values from the window into CApp::fightVal1-3 and sends them.
    void Apply();

    std::int32_t pressed = 0;
    ClickTimer clicks;
    SLIDER aggression;
    SLIDER retreat;
    CButtonGump* secondChoice = nullptr;
    CButtonGump* firstChoice = nullptr;

private:
    SLIDER AddSlider(int y, int value);
    CButtonGump* AddButton(int x, int y, int kind, int startFrame, void (CGump::*action)(), int art);
    void AddInvisibleRepeat(int left, int top, int right, int bottom, void (CGump::*action)());
};

// Both pictures of the window exist in the gump art.
bool FightingArtExists();
