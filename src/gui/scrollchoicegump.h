#pragma once
// CScrollChoiceGump: the modal list chooser, centred on the game area, with a scroll thumb and
// arrow buttons. In its field form it fills a text field of its owner (the choices of character
// creation); in its server-list form it shows the game servers with three sort buttons and sends
// the chosen server's number to the login server, through serverChooserHooks, which the login road
// above the window framework installs.
//
// It holds at most MAX_ENTRIES entries, each text cut to its TEXT_BYTES. A press on an entry
// chooses it at the next mouse tick (or at the release, whichever comes first), and the chooser
// closes; a right click or Escape closes it without a choice. The owner and the field are
// forgotten when they die, so nothing calls them afterwards.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CInputControl;

class CScrollChoiceGump : public CGump {
public:
    static constexpr const char* NAME = "scrollchoice gump";
    static constexpr const char* FRAME_TAG = "scrollchoice frame0";
    static constexpr int MAX_ENTRIES = 100;
    static constexpr int TEXT_BYTES = 80;
    static constexpr int HEADER_BYTES = 80;
    static constexpr int NUM_MARKS = 3;
    static constexpr int NO_MARK = -1;
    static constexpr int DEFAULT_HUE = 902;
    static constexpr int SELECTED_HUE = 33;
    static constexpr int ROW_FONT = 5;
    static constexpr int HEADER_FONT = 6;
    static constexpr int SMALL_ART = 1226;
    static constexpr int LARGE_ART = 1228;
    static constexpr int SORT_BUTTONS_ART = 2363;
    static constexpr int MARK_ART = 2360;      // 2360-2362: the marks of the three sorts
    static constexpr int BOTTOM_ART = 2372;

    // Field form: the chosen entry's value and text go into `field`, and the owner hears
    // HandleUpdate(field); the owner hears HandleScrollChoice when the chooser closes.
    CScrollChoiceGump(CGump* owner, CInputControl* field, int art, bool unicode = false);
    // Server-list form, with the sort buttons.
    CScrollChoiceGump(CGump* owner, int art, bool unicode = false);
    // No longer modal. Field form: the owner hears HandleScrollChoice. Server-list form: after a
    // choice the login-style "Connecting... " box becomes the login status window (its Cancel
    // inactive); without one the main menu comes back and the login is abandoned.
    ~CScrollChoiceGump() override;

    // Appends an entry (8-bit or UTF-16 text, cut to TEXT_BYTES); false, with nothing added, when
    // MAX_ENTRIES are held. The caller then redraws, links and makes the chooser modal.
    bool AddItem(int value, const char* text, unsigned short hue);
    bool AddItem(int value, const std::uint16_t* text, unsigned short hue);
    // Removes every entry (the sorts refill the chooser).
    void RemoveAllItems();
    // Empties every text of both tables.
    void init();
    // The heading drawn above the buttons (cut to HEADER_BYTES).
    void SetHeader(const char* text);
    void RedrawFrame();
    // Chooses the entry at (x, y), when there is one, and deletes the chooser.
    void HandleSingleLeftClick(int x, int y);
    // The entry under a point of the window, or -1.
    int EntryAt(int x, int y);

    // Inside the frame's rectangle.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the chooser without a choice.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleMouseMoveAway() override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    bool WantScreenOffset() override { return true; }
    void ForgetOwner(CGump* dying) override;

    // One row of each step of the arrows: the first shown entry moves and the thumb follows.
    void ScrollBy(int rows);

    std::int32_t buttonDown = 0;
    ClickTimer clicks;
    RECT listArea = {0, 0, -1, -1};  // inclusive; empty for an art without a list
    std::int32_t firstVisible = 0;
    std::int32_t count = 0;
    std::int32_t pendingClick = 0;
    std::int32_t marks[NUM_MARKS] = {NO_MARK, NO_MARK, NO_MARK};
    std::int32_t values[MAX_ENTRIES] = {};
    std::uint16_t hues[MAX_ENTRIES] = {};
    char texts[MAX_ENTRIES][TEXT_BYTES] = {};
    std::uint16_t wideTexts[MAX_ENTRIES][TEXT_BYTES] = {};
    char header[HEADER_BYTES] = {};
    CGump* pOwner;
    CThumbGump* pThumb = nullptr;
    CInputControl* pField;
    std::int32_t noChoice;
    bool unicode;

private:
    void Build(int art);
    void AddSortButtons(int art);
    bool InListArea(int x, int y) const;
    // The height of a row and its baseline offset in the row font; a height of 0 without the font.
    void RowMetrics(int* rowHeight, int* baseline) const;
    void DrawRows(std::uint16_t* pixels);
    void ChooseServer(int entry);
    void ShowConnecting();
    void AbandonLogin();

    bool serverList;
};

// The row under the mouse in the open chooser, -1 for none.
extern int selItem;

// The game-server chooser's sorts, by the index of their mark.
enum ServerSortKind : int { SORT_TIME_ZONE = 0, SORT_FULLNESS = 1, SORT_CONNECTION = 2 };

// What the server-list form asks of the login road above the window framework; each entry is
// filled by the composition root, and a null one does nothing.
struct SERVER_CHOOSER_HOOKS {
    // Sends the choice of a game server (the low 16 bits of its entry's value) to the login server
    // and remembers the line's text as the chosen server's name.
    void (*select)(std::uint16_t number, const char* name) = nullptr;
    // Refills the chooser's entries in the order of a sort, sets the mark of that sort to the first
    // entry's value and redraws the chooser.
    void (*sort)(CScrollChoiceGump* chooser, ServerSortKind kind) = nullptr;
    // Closed without a choice: a main menu made when none exists, the connection closed,
    // attemptedLogin cleared.
    void (*abandon)() = nullptr;
};
extern SERVER_CHOOSER_HOOKS serverChooserHooks;
