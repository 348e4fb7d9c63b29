#pragma once
// The click timing of the windows that time their own clicks: a left press starts a click, or
// makes a second press of one pending; a first click left alone longer than the double-click time
// is dropped, and the window then takes it as a single click (button up) or as the start of a drag
// (button down).

#include <cstdint>

#include "platform/platform.h"

struct ClickTimer {
    enum State : std::int32_t { IDLE = 0, ONE_PRESS = 1, SECOND_PRESS = 2 };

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
    // A pending first click older than the double-click time goes back to IDLE: true when it did.
    bool Expired()
    {
        if (state != ONE_PRESS || GetTickCount() - firstPress <= GetDoubleClickTime())
            return false;
        state = IDLE;
        return true;
    }

    std::int32_t state = IDLE;
    std::uint32_t firstPress = 0;
};
