#pragma once
// CToggleControl: the checkbox: a box of gump art in its off or on state with a text label to its
// right, flipped by a left click, after which its owner (its parent window) hears HandleUpdate with
// the control. A locked box shows its locked arts and takes no clicks. The label is drawn once, at
// construction; RedrawFrame repaints only the box.
//
// The frame is as wide as the off art plus 4 plus the label (rounded up to an even width) and as
// high as the off art; pixels of colour 0 are transparent.

#include <cstdint>

#include "gui/gump.h"

class CToggleControl : public CGump {
public:
    static constexpr const char* NAME = "ToggleControl gump";
    static constexpr const char* FRAME_TAG = "toggle control frame";
    // The gap between the box and its label.
    static constexpr int LABEL_GAP = 4;

    // At (x, y) of its parent, with `offArt` as its gump art. Not linked: the owner calls
    // PutInGump(owner). The hover arts are 0 (no hover look) until the owner sets them.
    CToggleControl(int x, int y, CGump* parent, int offArt, int onArt, std::uint16_t font, std::uint16_t hue,
                   const char* text, bool state, int lockedOffArt, int lockedOnArt);

    // Repaints the box for the current state, hover and lock; the label stays.
    void RedrawFrame();

    bool InThisGump(int x, int y) override;
    // Raises the parent.
    void HandleLButtonDown(int x, int y) override;
    // Flips the state (unless locked) wherever the release happens, then tells the parent.
    void HandleLButtonUp(int x, int y) override;
    // Passed on to the parent, which closes on it.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    bool IsToggleControl() override { return true; }

    std::int32_t onArt;
    std::int32_t lockedOffArt;
    std::int32_t lockedOnArt;
    std::int32_t hoverOffArt = 0;
    std::int32_t hoverOnArt = 0;
    std::int32_t pressed = 0;
    std::int32_t hover = 0;
    bool state;
    std::int32_t locked = 0;

private:
    int ShownArt() const;
};
