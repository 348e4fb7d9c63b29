#pragma once
// CButtonGump: a button drawn from gump art, or an invisible clickable rectangle, that runs an
// action of its owner (its parent window): once on release (push), as an on/off switch (toggle),
// or repeatedly while held (repeat). Frame 0 is the up picture (the gump art id), frame 1 the
// down picture. Creators link the button into its owner with PutInGump and then set copyValue,
// value, hoverArt, disabled and pixelHit as they need.
//
// An action may delete the owner, and with it the button: nothing of either is touched after an
// action that did.

#include <cstdint>

#include "gui/gump.h"

class CButtonGump : public CGump {
public:
    using Action = void (CGump::*)();
    enum Kind : std::int32_t { PUSH = 0, TOGGLE = 1, REPEAT = 2 };
    static constexpr const char* NAME = "Button gump";
    // Mouse-manager calls between the press of a held repeat button and its first repeat.
    static constexpr int REPEAT_DELAY = 5;
    // The grey of a disabled button: the index of hue 961.
    static constexpr int DISABLED_HUE_INDEX = 960;

    // An art button at (x, y) of the size of its up art (of its down art when the up art is 0).
    CButtonGump(int x, int y, CGump* owner, int kind, int startFrame, Action action, int upArt, int downArt,
                int shownWhileMinimized);
    // An invisible button covering left..right, top..bottom (inclusive); its width is rounded up
    // to an even number.
    CButtonGump(int left, int top, int right, int bottom, CGump* owner, int kind, int startFrame, Action action,
                int shownWhileMinimized);

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Passed on to the owner with the same coordinates.
    void HandleRButtonDown(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;
    // A held repeat button repeats its action once the countdown has run out.
    void MouseUpdate() override;
    bool UsesSkipDraw() override { return false; }
    bool IsButtonGump() override { return true; }

    // The art of the picture the button shows now, 0 for none.
    int ShownArt() const;

    std::int32_t kind;
    std::int32_t repeatCountdown = 0;
    std::int32_t value = 0;
    std::int32_t downArt = 0;
    std::int32_t hoverArt = 0;
    std::int32_t copyValue = 0;
    std::int32_t disabled = 0;
    std::int32_t shownWhileMinimized;
    std::int32_t hovered = 0;
    std::int32_t pixelHit = 1;
    Action action;
    std::int32_t held = 0;

private:
    // Runs the action on the owner; false when the button did not survive it.
    bool RunAction();
};
