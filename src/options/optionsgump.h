#pragma once
// OptionsGump: the tabbed options window. Its ten tabs and their rows are read from the language
// section "options" when the window is made; the rows work on copies of the store's values, and
// nothing reaches the running program until Apply, which hands every row to the option store,
// rewrites "ek.cfg" and repaints the screen. Tabs 4 and 9 are the pages of the macro editor and the
// filter lists (macrofiltertabs.cpp): while tab 4 is current the window shows its page 4; tab 9
// shows the filter page 9 once it is unlocked, else the password page, and the change-password
// page while a new password is given; each control lives on its page. On the other tabs the page
// is 0.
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

class CButtonGump;
class CDumbGump;
class CEditListGump;
class CInputControl;
class CMacroListGump;
class CToggleControl;
class CUnicodeEditListGump;
class LanguageSection;
class OptionItem;
struct MACRO;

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

    // The buttons of the filter page and of the macro page.
    static constexpr int PASSWORD_OK_BUTTON = 1;
    static constexpr int EDIT_LIST_AREA_BUTTON = 2;
    static constexpr int CHANGE_PASSWORD_BUTTON = 3;
    static constexpr int CANCEL_CHANGE_BUTTON = 4;
    static constexpr int SET_PASSWORD_BUTTON = 5;
    static constexpr int NEW_MACRO_BUTTON = 10;
    static constexpr int DELETE_MACRO_BUTTON = 11;
    static constexpr int PREVIOUS_MACRO_BUTTON = 12;
    static constexpr int NEXT_MACRO_BUTTON = 13;
    // The filter tab's pages besides the filter page itself (FILTER_TAB): the password asked for,
    // a new password set, and the page of what is never shown.
    static constexpr std::uint8_t PASSWORD_PAGE = 60;
    static constexpr std::uint8_t CHANGE_PASSWORD_PAGE = 50;
    static constexpr std::uint8_t HIDDEN_PAGE = 99;
    static constexpr const char* PASSWORD_INCORRECT = "Password incorrect!";
    static constexpr const char* PASSWORDS_DIFFER = "Passwords did not match!";

    // Reads the description, centred on the screen, on tab 0, with the macro page over a copy of
    // the keyboard macros and the filter page over the player's lists. Not linked: the caller
    // links it.
    OptionsGump();
    // Ends the hue pick of the colour rows, deletes the rows and the macro copies.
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
    // The key field, a modifier switch or the step list changed: the current macro follows. The
    // key field's key is the one the key route handed over last (hack_wParam, hack_lParam).
    void HandleUpdate(CGump* control) override;
    bool IsOptionGump() override { return true; }

    // The macro page (macrofiltertabs.cpp): the window's copy of the macros, the step list, the
    // buttons, the switches and the key field, then the current macro shown.
    void SetupMacroTab();
    // Shows the current macro in the key field, the switches and the step list.
    void ResetMacroFields();
    // The filter page (macrofiltertabs.cpp): the ignore list, the obscene-word list (shown once
    // its area is clicked), the obscenity and password switches and the password fields.
    void SetupFilterTab();
    // Whether the macro key field holds the keyboard: the key route then gives it every key.
    bool KeyFieldHasFocus() const;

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

    // The macro page: the head of the window's own list of macros and the one shown (null: none).
    MACRO* editedMacros = nullptr;
    MACRO* currentMacro = nullptr;
    CMacroListGump* stepList = nullptr;
    CInputControl* keyField = nullptr;
    CToggleControl* shiftSwitch = nullptr;
    CToggleControl* altSwitch = nullptr;
    CToggleControl* ctrlSwitch = nullptr;
    // The filter page; the password field exists only while a filter password was on at the start.
    CInputControl* passwordField = nullptr;
    CInputControl* newPasswordField = nullptr;
    CInputControl* newPasswordAgainField = nullptr;
    CEditListGump* ignoreList = nullptr;
    CUnicodeEditListGump* obsceneList = nullptr;
    CToggleControl* obscenitySwitch = nullptr;
    CToggleControl* passwordSwitch = nullptr;
    CButtonGump* editListArea = nullptr;
    CDumbGump* editListLabel = nullptr;
    // Open from the start without a filter password, else once the password is given here.
    bool filterUnlocked = false;
    // A filter password set in this window, which Apply writes to the settings file.
    bool filterPasswordChanged = false;

private:
    void DrawBackground(std::uint16_t* pixels);
    void DrawTabs(std::uint16_t* pixels);
    void DrawHeading(std::uint16_t* frame);
    void DrawRows(std::uint16_t* frame);
    // The page the window shows for a tab: the macro page, the filter tab's page, else 0.
    std::uint8_t PageOf(int tab) const;

    // The macro and filter pages (macrofiltertabs.cpp).
    void DrawPageLabels(int tab);
    bool HandleMacroButton(int id);
    void StepsFromList();
    void ApplyMacros();
    void MakeEditListLabel();
    bool HandleFilterButton(int id);
    void ShowPage(std::uint8_t shown);
    void ApplyFilters();
    void SaveFilterPassword();
    void FilterDefaults();
};

// A new options window each time, unlinked: CGumpManager::OpenGump links it.
OptionsGump* OpenOptionsGump();
