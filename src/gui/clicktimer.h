#pragma once
// The click timing of the windows that time their own clicks: a left press starts a click, or
// makes a second press of one pending; a first click left alone longer than the double-click time
// is dropped, and the window then takes it as a single click (button up) or as the start of a drag
// (button down).

#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

struct ClickTimer {
    enum State : std::int32_t { IDLE = 0, ONE_PRESS = 1, SECOND_PRESS = 2 };
    // What a left release ends.
    enum class Release { DRAG, DOUBLE_CLICK, FIRST_PRESS, NONE };

    // A left press: from anything but ONE_PRESS to ONE_PRESS with the time noted, from ONE_PRESS
    // to SECOND_PRESS.
    void Press()
    {
        if (state == ONE_PRESS) {
            state = SECOND_PRESS;
        } else {
            state = ONE_PRESS;
            firstPress = GetTickCount();
        }
    }
    // Each mouse tick: a pending first click older than the double-click time goes back to IDLE;
    // true when it did now.
    bool Expired()
    {
        if (state != ONE_PRESS || GetTickCount() - firstPress <= GetDoubleClickTime())
            return false;
        state = IDLE;
        return true;
    }
    // Expired, and the expired click becomes a drag while the button is `held`; true when it
    // became a single click instead.
    bool SingleClickDue(bool held)
    {
        if (!Expired())
            return false;
        if (held)
            dragging = 1;
        return !held;
    }
    // A captured move `dx`, `dy` from the press: a pending click moved `distance` or more in x or in
    // y becomes a drag; true when it became one now.
    bool MovedFar(int dx, int dy, int distance)
    {
        if (state == IDLE || (std::abs(dx) < distance && std::abs(dy) < distance))
            return false;
        state = IDLE;
        dragging = 1;
        return true;
    }
    // The left button went up: a drag or a double click ends (back to IDLE); else a first press may
    // be pending still (FIRST_PRESS), or none is (NONE).
    Release Released()
    {
        if (dragging != 0) {
            dragging = 0;
            state = IDLE;
            return Release::DRAG;
        }
        if (state == SECOND_PRESS) {
            state = IDLE;
            return Release::DOUBLE_CLICK;
        }
        return state == ONE_PRESS ? Release::FIRST_PRESS : Release::NONE;
    }

    std::int32_t state = IDLE;
    std::uint32_t firstPress = 0;
    std::int32_t dragging = 0;
};
