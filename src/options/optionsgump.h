#pragma once
// OptionsGump: the tabbed options window. Its ten tabs and their rows are read from the language
// section "options" when the window is made; the rows work on copies of the store's values, and
// nothing reaches the running program until Apply, which hands every row to the option store,
// rewrites "ek.cfg" and repaints the screen. Tabs 4 and 9 are the pages of the macro editor and the
// filter lists: while one of them is current the window shows that page (its page 4 or 9), whose
// controls live on it; on the other tabs the page is 0.
//
// The window: a nine-piece frame from x 40 over a row area of 380 pixels, the tab arts down both
// sides, the tab's name and text at the top, the rows from y 104 to 420, a scroll bar and the
// Close, Apply, Defaults and OK buttons. Its frame is drawn again whole whenever something shows
// differently.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/usimstr.h"
#include "gui/optscrollbar.h"

class LanguageSection;
class OptionItem;

constexpr int NUM_OPTION_TABS = 10;

// The arts of the tabs: the first of each pair for the current tab, the second for the others.
struct OPTION_TAB_ART {
    int current;
    int other;
};
extern const OPTION_TAB_ART OPTION_TAB_GUMPS[NUM_OPTION_TABS];

class OptionsGump : public OptScrollOwner {
public:
    static constexpr const char* NAME = "OptionsGump";
    static constexpr const char* FRAME_TAG = "options gump frame";
    static constexpr const char* SECTION = "options";
    static constexpr int ROW_AREA_HEIGHT = 380;
    static constexpr int FRAME_X = 40;
    static constexpr int ROWS_TOP = 104;
    static constexpr int ROWS_BOTTOM = 420;
    static constexpr int SCROLL_BAR_X = 515;
    static constexpr int SCROLL_BAR_Y = 45;
    // The tabs that carry pages of their own instead of rows.
    static constexpr int MACRO_TAB = 4;
    static constexpr int FILTER_TAB = 9;
    // The buttons' ids.
    static constexpr int CLOSE_BUTTON = 20;
    static constexpr int OK_BUTTON = 21;
    static constexpr int APPLY_BUTTON = 22;
    static constexpr int DEFAULTS_BUTTON = 23;

    // What the description gives: the restart message, each tab's name and text, and the rows in
    // the description's order.
    struct Description {
        USimStr restartMessage;
        USimStr tabNames[NUM_OPTION_TABS];
        USimStr tabTexts[NUM_OPTION_TABS];
        std::vector<std::unique_ptr<OptionItem>> rows;
    };

    // Reads the description, centred on the screen, on tab 0. Not linked: the caller links it.
    OptionsGump();
    // Ends the hue pick of the colour rows and deletes the rows.
    ~OptionsGump() override;

    // Reads the texts of `section` (null: none) into `description`, the rows made for `owner`;
    // the first text that does not fit ends the description, and what was read stays.
    static void LoadDesc(const LanguageSection* section, OptionsGump* owner, Description& description);
    // The window's width (from the frame's middle arts) and height.
    void CalcSize();
    void SetupButtons();
    // Makes `tab` current: its first row at the top, the scroll bar at 0 of its rows, its page.
    void SetGroupNum(int tab);
    // Draws the whole frame: background, tabs, the tab's name and text, the visible rows.
    void Redraw();
    // Every row to the store, "ek.cfg" rewritten, the screen repainted, the restart message shown
    // when a change needs a restart.
    void Apply();
    // The rows of the current tab take their defaults; the frame is redrawn when one changed.
    void Defaults();
    void ShowRestartApplyMessage();

    void HandleButtonPress(int id) override;
    void HandleScrollButton(int direction, OptScrollBar* bar) override;
    // A track length of 0 changes nothing.
    void HandleScrollBarMove(int position, int trackLength, OptScrollBar* bar) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the window without applying.
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    bool IsOptionGump() override { return true; }

    // The tab whose art shows an opaque pixel at (x, y) of the window, or -1.
    int TabAt(int x, int y) const;
    // Where tab `tab`'s art is drawn.
    int TabX(int tab) const;
    static int TabY(int tab);
    // The visible row under y of the window and its top, or null.
    OptionItem* RowAt(int y, int* rowTop) const;
    // The rows of a tab, in the description's order.
    std::vector<OptionItem*> RowsOf(int tab) const;

    Description description;
    std::int32_t currentTab = -1;
    std::int32_t rowAreaHeight = ROW_AREA_HEIGHT;
    std::int32_t firstVisibleRow = 0;
    std::int32_t scrollRange = 0;
    bool pressed = false;
    OptionItem* capturingRow = nullptr;
    std::int32_t capturingRowTop = 0;
    OptScrollBar* scrollBar = nullptr;
    // Set by a row whose value changed in Defaults.
    bool rowChanged = false;

private:
    void DrawBackground(std::uint16_t* pixels);
    void DrawTabs(std::uint16_t* pixels);
    void DrawHeading(std::uint16_t* frame);
    void DrawRows(std::uint16_t* frame);
    // The page the window shows for a tab.
    static std::uint8_t PageOf(int tab);
};

// A new options window each time, unlinked: CGumpManager::OpenGump links it.
OptionsGump* OpenOptionsGump();
