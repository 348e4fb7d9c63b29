// The macro page's key field on an X server of the test's own, through the program's own key
// route: while the field holds the keyboard, keys pressed with xdotool bind the shown macro and
// reach nothing else (no macro runs, no character goes on); once applied, the key runs that macro.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/macrofile.h"
#include "client/clientinputtargets.h"
#include "foundation/languagemanager.h"
#include "gui/inputcontrol.h"
#include "guitest.h"
#include "optionsnapshot.h"
#include "net/macrocommands.h"
#include "options/optionsgump.h"
#include "platform/keymap.h"
#include "platform/xframebuf.h"
#include "support/testsupport.h"
#include "xtestdisplay.h"
#include "xvfbserver.h"

#include <X11/keysym.h>

namespace {

std::vector<std::string> ran;
std::vector<int> typed;

class MacroKeyOnXServer : public guitest::WindowTest {
protected:
    MacroKeyOnXServer()
    {
        optionstest::OptionSnapshot::AllDefaults();
        LanguageManager::startup();
        gumpOpeners.options = [] { return static_cast<CGump*>(OpenOptionsGump()); };
        savedMacros = ektest::readFile("macros.txt");
        ran.clear();
        typed.clear();
        appHooks.runMacroCommand = [](const MACRO_ITEM& item) {
            ran.push_back(std::string(macroCmdNames[item.command]) + " " + (item.text != nullptr ? item.text : ""));
        };
        appHooks.handleChar = [](int ch) { typed.push_back(ch); };
    }
    ~MacroKeyOnXServer() override
    {
        CGumpManager::shutdown();
        appHooks = APP_HOOKS{};
        LanguageManager::shutdown();
        CApp::FreeMacros();
        ektest::writeFile("macros.txt", savedMacros);
    }

    // Handles the window's events until `done` holds or two seconds passed.
    template <typename Done>
    static void Pump(X_FrameBuf& frame, Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame.HandleEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frame.HandleEvents();
    }

    optionstest::OptionSnapshot snapshot;
    std::string savedMacros;
};

TEST_F(MacroKeyOnXServer, AKeyBindsTheShownMacroAndRunsItOnceApplied)
{
    const ektest::XvfbServer xvfb(ektest::XvfbOptions{});
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    const XTestDisplay tester;
    ASSERT_TRUE(tester.connected());
    X_FrameBuf frame(ProgramInputTargets());
    ASSERT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, DEPTH_565), 1);
    KeySetup();
    CApp::LoadMacros();
    ASSERT_NE(CApp::macroList, nullptr);
    XSetInputFocus(tester.display(), frame.GetWindowId(), RevertToParent, CurrentTime);
    XSync(tester.display(), False);

    int f1 = 0, f5 = 0, longParam = 0;
    TranslateKeysym(XK_F1, &f1, &longParam);
    TranslateKeysym(XK_F5, &f5, &longParam);
    ASSERT_NE(f1, f5);

    MacroOpenGump(0);
    ASSERT_NE(CGumpManager::contains, nullptr);
    ASSERT_TRUE(CGumpManager::contains->IsOptionGump());
    auto* window = static_cast<OptionsGump*>(CGumpManager::contains);
    window->SetGroupNum(OptionsGump::MACRO_TAB);
    ASSERT_STREQ(window->keyField->text, "F1");  // the sample's first macro, "Say"
    Click(window->x + window->keyField->x + 5, window->y + window->keyField->y + 5);
    ASSERT_TRUE(window->KeyFieldHasFocus());

    // "a" then F5, the key of the sample's "Open Configuration": the field shows each in turn and
    // keeps the last, and neither a macro nor a typed character came of them.
    ASSERT_EQ(ektest::runShell("xdotool key a F5"), 0);
    Pump(frame, [window, f5] { return window->currentMacro->key == f5; });
    EXPECT_STREQ(window->keyField->text, "F5");
    EXPECT_EQ(window->currentMacro->key, f5);
    EXPECT_NE(window->currentMacro->keysym & static_cast<std::int32_t>(KEY_LONG_PARAM_BIT), 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(CGumpManager::contains, window);
    EXPECT_EQ(window->pNext, nullptr) << "no second window opened";
    EXPECT_EQ(CApp::macroList->key, f1) << "nothing applied yet";

    window->HandleButtonPress(OptionsGump::OK_BUTTON);
    ASSERT_EQ(CGumpManager::contains, nullptr);
    // Without the options window, F5 runs the first macro that has it: the edited one.
    ASSERT_EQ(ektest::runShell("xdotool key F5"), 0);
    Pump(frame, [] { return !ran.empty(); });
    EXPECT_EQ(ran, std::vector<std::string>{"Say Hello from a macro key"});
    EXPECT_EQ(CGumpManager::contains, nullptr);
    frame.CloseDisplay();
}

}  // namespace
