#pragma once
// ChatPulldown: a drop-down list of the chat window (its conferences or its commands), a child of
// the window opened below a box of its top row: four borders, a scroll bar and a selectable text
// box showing ten rows at most. A click on a row reaches the chat window as
// HandleTextSelect(row text, pull-down); when the window closes the pull-down in answer, the
// pull-down goes only after that call has returned, so that neither it nor its text box is used
// once freed.

#include <cstdint>

#include "gui/chatcontrol.h"

class ChatBorder;
class ChatGump;
class ChatScrollBar;
class ChatTextBox;
struct CHAT_PAIR;

class ChatPulldown : public ChatControl {
public:
    static constexpr const char* NAME = "ChatPulldown";
    static constexpr int VISIBLE_ROWS = 10;
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int MAX_ROWS = 2048;
    static constexpr int LABEL_GAP = 6;

    // Linked as the chat window's topmost child at (0, 0) with the rows of `pairs` (their shown
    // texts) over `background`; the opener places it.
    ChatPulldown(ChatGump* chatWindow, const CHAT_PAIR* pairs, int count, int background);
    // Tells the chat window (HandlePulldownDelete).
    ~ChatPulldown() override;

    // Fills the rows and sizes the list: as wide as its widest label with the scroll bar and
    // borders, ten rows high (never shorter than its scroll bar needs), then at most maxWidth x
    // maxHeight.
    void SetContents(const CHAT_PAIR* pairs, int count, int maxWidth, int maxHeight);
    // Lays the pieces out at the present size.
    void Redraw();
    // Shrinks to the chat window's width and its height below the top row, redrawn when it changed.
    void ResizeIfNeeded();
    // Marks the list to close when the selection it is passing on has returned; false when none
    // is being passed on (the caller then deletes it).
    bool CloseAfterSelection();

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    // A right click closes it.
    void HandleRButtonUp(int x, int y) override;
    void HandleTextSelect(const std::uint16_t* text, ChatControl* from) override;
    void SetScrollbarPos(int pos, int total, int id) override;
    void HandleScrollBarMove(int pos, int total, ChatScrollBar* bar) override;
    void HandleScrollButton(int direction, ChatScrollBar* bar) override;

    ChatGump* chatWindow;
    ChatBorder* borders[4] = {};
    ChatTextBox* textBox = nullptr;
    ChatScrollBar* scrollBar = nullptr;

private:
    bool selecting = false;
    bool closeAfterSelection = false;
};
