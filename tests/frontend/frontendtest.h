#pragma once
// The front-end tests' fixture: the window tests' frame, fonts, mouse and window managers over a
// sample data set of their own (the screens write "ek.cfg" into it), the login state cleared, the
// composition root's hooks in place (keys reach the windows through CApp::HandleChar as in the
// client), the front end installed as the login road's screens, and a clock the test moves on.
// The player comes and goes with each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app.h"
#include "gui/guitest.h"

namespace fetest {

// The data set of this process's front-end tests.
const datatest::SampleSet& FrontEndSample();

// One line of "ek.cfg" in the working directory ("key=value" without its line end), or "-" when
// the key has no line.
std::string SettingLine(const char* key);

class FrontEndTest : public guitest::WindowTest {
protected:
    FrontEndTest();
    ~FrontEndTest() override;

public:
    // Presses and releases the left button at a screen point, after letting the double-click time
    // pass, as a player does.
    static void ClickAt(int x, int y);
    // Two clicks within the double-click time.
    static void DoubleClickAt(int x, int y);
    // Each character of `text` through the client's key routing.
    static void Type(const std::string& text);
    static void Key(int code);
    // One tick of the windows: the mouse manager's and every window's.
    static void Tick();
    // Polls CApp::pSock and ticks the windows, as the main loop does, until `done` or the time is up.
    static bool PlayUntil(const std::function<bool()>& done, int milliseconds = 8000);

protected:
    APP_HOOKS savedAppHooks;
    bool savedChest;
};

}  // namespace fetest
