/*
 * Lets a test see what input handling asks of the client. Each action appends one text to calls,
 * so a single comparison of the list checks kind, arguments and order together. The questions
 * return public fields that the test sets beforehand, and they leave no entry in the list.
 */
#pragma once
// Input targets that write down every call they receive, in order, as short texts
// ("LDown 3,4", "Char 97", "Toggle 1"), and answer the focus, combat and macro questions as told.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/inputtargets.h"

class RecordingTargets : public InputTargets {
public:
    std::vector<std::string> calls;
    int combatPending = -1;
    bool warMode = false;
    bool macroFieldFocused = false;
    bool windowFocused = false;
    // Borrowed: the test owns the table and must keep it alive while Macros() may be called. Null
    // until a test sets it.
    const MACRO* macros = nullptr;

    void MouseLButtonDown(std::int16_t x, std::int16_t y) override { point("LDown", x, y); }
    void MouseLButtonUp(std::int16_t x, std::int16_t y) override { point("LUp", x, y); }
    void MouseRButtonDown(std::int16_t x, std::int16_t y) override { point("RDown", x, y); }
    void MouseRButtonUp(std::int16_t x, std::int16_t y) override { point("RUp", x, y); }
    void MouseMove(std::int16_t x, std::int16_t y) override { point("Move", x, y); }
    int CombatRequestPending() override { return combatPending; }
    bool PlayerInWarMode() override { return warMode; }
    void ToggleCombat(int mode) override { calls.push_back("Toggle " + std::to_string(mode)); }
    bool MacroKeyFieldHasFocus() override { return macroFieldFocused; }
    void MacroKeyFieldChanged() override { calls.push_back("MacroField"); }
    const MACRO* Macros() override { return macros; }
    void ExecuteMacro(int index) override { calls.push_back("Macro " + std::to_string(index)); }
    bool WindowHasFocus() override { return windowFocused; }
    // The prefix differs from that of HandleChar, so the list tells which of the two received a
    // character: "Focus 97" or "Char 97".
    void FocusedWindowChar(int ch) override { calls.push_back("Focus " + std::to_string(ch)); }
    void SpeechLineKeyDown(int code, int longParam) override
    {
        // The code comes first, then longParam: 65 and 1 give "KeyDown 65 1".
        calls.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(longParam));
    }
    void HandleChar(int ch) override { calls.push_back("Char " + std::to_string(ch)); }
    void ResizeWindow() override { calls.push_back("Resize"); }

private:
    // The 16-bit coordinates widen to int with their sign, so a release at -1, 5 reads "LUp -1,5".
    void point(const char* what, int x, int y)
    {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};
