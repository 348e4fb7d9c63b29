#pragma once
// CMacroCmdGump: one step of the macro being edited, a transparent row of 270 x 26 in the macro
// editor's step list (CMacroListGump): the command in a drop-down field and, for the commands
// that take one, the argument, typed (the speech commands) or chosen from a drop-down (a
// direction, a window kind, a skill or a spell). Every change goes to the list.
//
// Invariants: a list argument always holds one of its command's choices, the value it shows;
// a row that chooses "(NONE)" is removed by its list inside its own update and touches nothing
// after.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gump.h"

class CInputControl;

// The texts of the Walk steps' directions, 0-7.
extern const char* const dirNames[8];
// Which window kinds (app/macrofile.h gumpNames) Minimize and Maximize offer: all but "Overview".
extern const bool gumpMinimizable[9];

// One entry of a drop-down: the value a field takes and the text it shows.
struct MacroChoice {
    std::int32_t value;
    std::string text;
};

// The argument choices of a command in the order its drop-down offers them; empty for a command
// without a list argument. Skills are those used actively (flag bit 0), by name; spells run to the
// first empty one of the spell table.
std::vector<MacroChoice> MacroArgumentChoices(int command);

class CMacroCmdGump : public CGump {
public:
    static constexpr const char* NAME = "macro cmd gump";
    static constexpr const char* FRAME_TAG = "macro cmd frame";
    static constexpr int ROW_X = 10;
    static constexpr int ROW_WIDTH = 270;
    static constexpr int ROW_HEIGHT = 26;
    static constexpr int COMMAND_ART = 2445;
    static constexpr int ARGUMENT_ART = 2446;
    static constexpr int COMMAND_LIST_ART = 2480;
    static constexpr int ARGUMENT_LIST_ART = 2485;
    static constexpr int FIELD_CHARS = 16;
    static constexpr int TEXT_CHARS = 80;
    // The command list's last entry, which removes the row.
    static constexpr int NONE_VALUE = 99;
    static constexpr const char* NONE_TEXT = "(NONE)";
    static constexpr int SCROLLING_ROWS = 10;

    // A row for a step at (10, y); the place and size arguments but y and `a` and `b` are not used.
    // Not linked: the list calls PutInGump(list).
    CMacroCmdGump(int x, int y, int width, int height, int command, int argument, const char* text, int a, int b);

    // Replaces the argument field by the one of the current command, set to its first choice.
    void ResetControls();
    // The step the row stands for: its command, its argument (0 without a list argument) and its
    // text (empty without a text argument).
    int Command() const;
    int Argument() const;
    const char* Text() const;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    void HandleUpdate(CGump* control) override;
    // Opens the drop-down of the command field or of the list argument under it.
    void OpenListBox(CGump* field) override;
    bool UsesSkipDraw() override { return false; }
    bool IsMacroCmdGump() override { return true; }

    std::int32_t pressed = 0;
    CInputControl* commandField = nullptr;
    CInputControl* listArgument = nullptr;
    CInputControl* textArgument = nullptr;
    CInputControl* numberFields[2] = {};

private:
    void SetArgument(int argument);
};
