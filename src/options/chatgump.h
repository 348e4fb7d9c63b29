#pragma once
// ChatGump: the chat window, at most one, held in CGumpManager::pChatGump from its construction
// to its destruction. A resizable, movable top-level window made only of chat-style controls and
// buttons: the top row holds the conference box with its drop-down arrow, the command box with
// its arrow, and the minimize and close buttons; below, on the left, the text pane over the input
// box, and on the right the user list; two splits divide them, stored as distances from the right
// and the bottom edge. The server fills it through the chat protocol (net/chatprotocol.h,
// net/handlechat.cpp); what the user types goes back as chat text.
//
// Measures: H is the height of the horizontal border art, V the width of the vertical one, bw and
// bh the size of the arrow art. The window has two frames: frame 0 of 1 x 1 (the open window is
// drawn only through its children) and frame 1, the minimized picture, of the size of
// MINIMIZED_ART.

#include <cstdint>

#include "gui/chatcontrol.h"
#include "gui/clicktimer.h"

class CButtonGump;
class ChatBorder;
class ChatDialog;
class ChatPulldown;
class ChatScrollBar;
class ChatTextBox;

// A row of a list the chat window offers: the text shown and the text the row puts into the input
// box (null for the first conference row, which opens the new-conference dialog). Both owned by
// the list.
struct CHAT_PAIR {
    std::uint16_t* shown = nullptr;
    std::uint16_t* command = nullptr;
};

class ChatGump : public ChatControl {
public:
    static constexpr const char* NAME = "ChatGump";
    static constexpr int HORIZONTAL_BORDER_ART = 2700;
    static constexpr int VERTICAL_BORDER_ART = 2701;
    static constexpr int RESIZE_ART = 2703;
    static constexpr int ARROW_ART = 2706;
    static constexpr int ARROW_PRESSED_ART = 2707;
    static constexpr int CLOSE_ART = 2708;
    static constexpr int CLOSE_PRESSED_ART = 2709;
    static constexpr int MINIMIZE_ART = 2710;
    static constexpr int MINIMIZE_PRESSED_ART = 2711;
    static constexpr int BOX_EDGE_ART = 2712;
    static constexpr int MINIMIZED_ART = 2642;
    static constexpr int PRIVATE_MESSAGE_ART = 2643;
    // The splits never come nearer the left and top edges than this.
    static constexpr int MIN_SPLIT_X = 34;
    static constexpr int MIN_SPLIT_Y = 90;
    // The distances of the splits from the right and bottom edges of a window without a layout.
    static constexpr int NEW_LEFT_RIGHT = 200;
    static constexpr int NEW_TOP_BOTTOM = 120;
    // The resize handle's limits: the whole window, and the splits.
    static constexpr int MIN_WIDTH = 93;
    static constexpr int MIN_HEIGHT = 98;
    static constexpr int MIN_SPLIT_WIDTH = 39;
    static constexpr int MIN_SPLIT_HEIGHT = 80;
    static constexpr int SPLIT_MARGIN_X = 60;
    static constexpr int SPLIT_MARGIN_Y = 8;
    // Lines the boxes keep.
    static constexpr int TEXT_SCROLLBACK_LINES = 256;
    static constexpr int INPUT_LINES = 12;
    static constexpr int USER_LINES = 3000;
    // The ids of the boxes, which their views report.
    enum BoxId : int { CONFERENCE_BOX = 0, COMMAND_BOX = 1, TEXT_PANE = 2, INPUT_BOX = 3, USER_LIST = 4 };
    // Conferences listed at most, the first row included.
    static constexpr int MAX_CONFERENCES = 2048;
    static constexpr int NUM_COMMANDS = 10;
    // The resize handle's tag for the whole window and for the splits.
    enum ResizeTag : int { RESIZE_WINDOW = 0, RESIZE_SPLITS = 1 };

    // Registers the window in CGumpManager::pChatGump (which must be empty), copies the chat name
    // (null: empty), lays the window out at width x height and links it as the topmost top-level
    // window. The splits come from the saved layout when chatDefaultX is not -1.
    ChatGump(int x, int y, int width, int height, const std::uint16_t* chatName);
    // Closes its pull-downs and dialogs, clears CGumpManager::pChatGump, and while in the game and
    // connected tells the server ("X").
    ~ChatGump() override;

    // Sets the size and lays the window out.
    void Resize(int width, int height);
    // The splits as x and y in the window: never left of MIN_SPLIT_X or above MIN_SPLIT_Y.
    int GetLeftRightSplitPos() const;
    int GetTopBottomSplitPos() const;

    // The chat protocol's operations. Conference names, user names and texts are copied.
    void AddConference(const std::uint16_t* name, bool hasPassword);
    void RemoveConference(const std::uint16_t* name);
    void HandleConferenceEnter(const std::uint16_t* name);
    void HandlePlayerEnter(const std::uint16_t* name, int colourClass);
    void HandlePlayerLeave(const std::uint16_t* name);
    void HandlePlayerClear();
    // A line in the colours of its class; units nameStart to nameEnd (both included, -1 for none)
    // in the name colour. `language`: a 3-letter code or null.
    void HandleIncomingString(const std::uint16_t* text, int colourClass, int nameStart, int nameEnd,
                              const char* language);
    // A speech line of message type `type` built into `lineBuffer` (CHAT_LINE_UNITS units) from its
    // "chat" text, the speaker's name and the message, and added.
    void HandleSpeech(const char* language, int colourClass, int type, std::uint16_t* lineBuffer,
                      const std::uint16_t* name, const std::uint16_t* text);
    // While minimized, the minimized picture shows the private-message art, once.
    void PrivateMessageNotify();
    // The user's chat name; never null.
    const std::uint16_t* GetAccountName() const;
    void SetAccountName(const std::uint16_t* chatName);

    // Opens the new-conference dialog.
    void HandleNewConference();
    // A pull-down that closes forgets itself here.
    void HandlePulldownDelete(ChatPulldown* pulldown);
    // Closes an open pull-down: at once, or after the selection it is passing on.
    void ClosePulldown(ChatPulldown* pulldown);

    // Text colours of a colour class (0 ordinary, 1 and 3 operator, 2 muted, 4 the user's own
    // lines, 5 system; others as 0), and the colour of a user list row.
    static int TextColour(int colourClass);
    static int NameColour(int colourClass);
    static int UserColour(int colourClass);

    CGump* GetGumpAt(int x, int y, CGump* exclude) override;
    void PreDrawGump(RECT* clip) override;
    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // A right click does not close the chat window.
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // From the resize handles: RESIZE_WINDOW sets the size, RESIZE_SPLITS the splits to
    // width - w and height - h from the right and bottom edges.
    void HandleResize(int w, int h, int tag) override;
    void HandleChar(int key) override;
    // 0 opens or closes the conference pull-down, 1 the command pull-down.
    void HandleButtonPress(int value) override;
    bool IsChatGump() override { return true; }
    void HandleKeyboardRelease() override;

    void HandleTextSelect(const std::uint16_t* text, ChatControl* from) override;
    void SetScrollbarPos(int pos, int total, int id) override;
    bool HandleInputString(const std::uint16_t* text, ChatTextBox* box) override;
    void HandleScrollBarMove(int pos, int total, ChatScrollBar* bar) override;
    void HandleScrollButton(int direction, ChatScrollBar* bar) override;
    void HandleChatDialogOk(ChatDialog* dialog, const std::uint16_t* first, const std::uint16_t* second) override;

    // The resize handles for the window and for its splits (the buttons' actions).
    void OpenResizeHandle();
    void OpenSplitHandle();
    // The window takes the keyboard and the input box its edit cursor at the end.
    void TakeKeyboard();

    CButtonGump* minimizeButton = nullptr;
    CButtonGump* resizeHandle = nullptr;
    CButtonGump* splitHandle = nullptr;
    CButtonGump* closeButton = nullptr;
    CButtonGump* conferenceArrow = nullptr;
    CButtonGump* commandArrow = nullptr;
    ChatTextBox* conferenceBox = nullptr;
    ChatTextBox* commandBox = nullptr;
    ChatTextBox* inputBox = nullptr;
    ChatTextBox* userList = nullptr;
    ChatTextBox* textPane = nullptr;
    ChatScrollBar* textScrollBar = nullptr;
    ChatScrollBar* userScrollBar = nullptr;
    ChatBorder* borders[9] = {};
    ChatPulldown* conferencePulldown = nullptr;
    ChatPulldown* commandPulldown = nullptr;
    std::int32_t topBottomDistance = NEW_TOP_BOTTOM;
    std::int32_t leftRightDistance = NEW_LEFT_RIGHT;
    bool pressed = false;
    ClickTimer clicks;
    CHAT_PAIR* conferences = nullptr;
    std::int32_t numConferences = 0;
    CHAT_PAIR commands[NUM_COMMANDS] = {};
    std::int32_t numCommands = 0;
    bool privateMessageShown = false;

private:
    void CreateControls();
    void InitCommands();
    void AddFirstLines();
    void SetControlLocations();
    void DrawFrames();
    void DrawMinimizedPicture(int art);
    void OpenPulldown(ChatPulldown*& slot, const CHAT_PAIR* pairs, int count, int background, int x);
    void SelectConference(const std::uint16_t* text);
    // True when a dialog was opened.
    bool SelectCommand(const std::uint16_t* text);
    void SelectUser(const std::uint16_t* name);
    void CloseOwnedWindows();
    void FreeLists();
    bool InBox(const ChatTextBox* box, int x, int y) const;

    std::uint16_t* chatName = nullptr;
};

// The chat window, or null.
ChatGump* TheChatGump();
