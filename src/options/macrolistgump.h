#pragma once
// CMacroListGump: the macro editor's step list, a transparent child of the options window holding
// one CMacroCmdGump row per step, 26 pixels apart, and an up and a down button that scroll it by
// whole rows. The list always ends with one empty row (command 0) while it holds fewer than
// MAX_ROWS rows; every change goes to the owner through HandleUpdate(list).

#include <cstdint>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CButtonGump;
class CMacroCmdGump;

class CMacroListGump : public CGump {
public:
    static constexpr const char* NAME = "macro list gump";
    static constexpr const char* FRAME_TAG = "macro list frame";
    static constexpr int MAX_ROWS = 10;
    static constexpr int ROW_STEP = 26;
    static constexpr int ROW_X = 10;
    static constexpr int FIRST_ROW_Y = 14;

    // A list of width x height at (x, y); `art` and `limit` are kept but not used (the limit of
    // ten rows is fixed). Not linked: the owner calls PutInGump(owner).
    CMacroListGump(int x, int y, int width, int height, int art, int limit);

    // Appends a row for a step, at y = firstY for the first row, else a row below the lowest.
    CMacroCmdGump* AddCmd(int command, int argument, const char* text, int a, int firstY);
    // Removes a row; the list is left with an empty row at its end while it has fewer than ten.
    void RemoveCmd(CMacroCmdGump* row);
    // Removes every row.
    void RemoveAll();
    // The rows from top to bottom.
    std::vector<CMacroCmdGump*> Rows();
    // One row up or down (the buttons' actions).
    void ScrollUp();
    void ScrollDown();

    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // A row changed (null: a row removed itself): the owner hears of it.
    void HandleUpdate(CGump* child) override;
    void HandleTab() override {}
    bool UsesSkipDraw() override { return false; }
    bool IsMacroGump() override { return true; }

    CButtonGump* upButton = nullptr;
    CButtonGump* downButton = nullptr;
    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t limit;

private:
    CMacroCmdGump* AppendEmptyRow(const std::vector<CMacroCmdGump*>& rows);
    bool RowShown(int rowY) const;
};
