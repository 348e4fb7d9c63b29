#pragma once
// CBBLineGump: one message line of a bulletin board (a child of its CBBGump): the message icon,
// "poster - subject [time]" and, for a message with replies, a box that folds and unfolds them. A
// double click asks the server for the message's body; a press and drag moves the board.
//
// A line names the message it replies to by serial, never by pointer, so a parent that leaves the
// world leaves nothing dangling: a reply whose parent has no line on the board counts as the head of
// a thread of its own.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CBBGump;

class CBBLineGump : public CGump {
public:
    static constexpr const char* NAME = "bbline gump";
    static constexpr const char* FRAME_TAG = "bbline gump frame";
    static constexpr int HEIGHT = 18;
    static constexpr int TEXT_BYTES = 80;
    enum ThreadState : std::int32_t { NO_REPLIES = -1, FOLDED = 0, UNFOLDED = 1 };

    // The line of `message` at (x, y) of the board, `width` wide, replying to the message of serial
    // `parentSerial` (0 for a thread's first message); registers itself as the message's first
    // window. The texts are cut to TEXT_BYTES - 1 characters. The board links it.
    CBBLineGump(int x, int y, int width, CDynamicObj* message, std::uint32_t parentSerial, const char* poster,
                const char* subject, const char* time);
    // Leaves its board's list and the message's first window.
    ~CBBLineGump() override;

    // Only while active.
    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // The board closes.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool IsBBLineGump() override { return true; }

    // The line's picture for its thread state.
    void RedrawFrame();
    // A click on the thread box of a line with replies folds or unfolds them.
    void HandleSingleLeftClick(int x, int y);
    // Asks for the message's body unless a request is already pending.
    void HandleDoubleLeftClick();

    // The board this line belongs to, or null.
    CBBGump* Board();
    const CBBGump* Board() const;
    // A thread's first message is always open; a reply while its parent's line is unfolded, or
    // when its parent has no line on the board.
    bool IsThreadOpen() const;
    // The next or previous line of the board's list whose thread is open, or null.
    CBBLineGump* GetNextOpenLine() const;
    CBBLineGump* GetPrevOpenLine() const;

    std::uint32_t messageSerial;
    std::uint32_t parentSerial;
    std::int32_t threadState = NO_REPLIES;
    std::int32_t pressed = 0;
    ClickTimer clicks;
    char poster[TEXT_BYTES] = {};
    char subject[TEXT_BYTES] = {};
    char time[TEXT_BYTES] = {};
};
