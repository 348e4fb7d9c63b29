#pragma once
// ChatControl: the base of the chat-style controls (the border piece, the scroll bar, the text
// box) and of the windows built from them (the help window, the chat window and its dialogs). A
// chat control is opaque, hands the mouse events it does not handle to its parent in the
// parent's coordinates, and adds the operations through which the pieces of a chat-style window
// talk: a text box reports a chosen line or an entered text, a scroll bar its buttons and its
// thumb, and the owner moves the scroll bar.
//
// A control holds one frame: a bitmap buffer of its size (1 x 1, cleared, until its owner sizes
// it), with the row stride equal to its width.

#include <cstdint>

#include "gui/gump.h"

class ChatDialog;
class ChatScrollBar;
class ChatTextBox;

class ChatControl : public CGump {
public:
    static constexpr const char* FRAME_TAG = "ChatControl frame0";

    // Forwarded to the parent, the point moved into the parent's coordinates; nothing without a
    // parent.
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    // The parent's MouseUpdate; nothing without a parent.
    void MouseUpdate() override;
    bool IsTransparent() override { return false; }
    bool IsChatControl() override { return true; }

    // A text box's line was chosen: passed up to the parent chat control as coming from this one.
    virtual void HandleTextSelect(const std::uint16_t* text, ChatControl* from);
    // A text box reports its view: `pos` of `total` pixels; `id` is the box's.
    virtual void SetScrollbarPos(int pos, int total, int id);
    // A text box's line was entered; true takes it (the box starts a new input line).
    virtual bool HandleInputString(const std::uint16_t* text, ChatTextBox* box);
    // A scroll bar's thumb was dragged to `pos` of `total`.
    virtual void HandleScrollBarMove(int pos, int total, ChatScrollBar* bar);
    // A scroll bar's arrow was pressed: 0 up, 1 down.
    virtual void HandleScrollButton(int direction, ChatScrollBar* bar);
    virtual void HandleChatDialogCancel(ChatDialog* dialog);
    virtual void HandleChatDialogOk(ChatDialog* dialog, const std::uint16_t* first, const std::uint16_t* second);

    // Tiles gump art `art` into a control bitmap from (x, y) along a column (DrawVertLine) or a
    // row (DrawHorzLine) for `length` pixels (cut at the bitmap's edge); the last copy is cut at
    // the end of the run.
    static void DrawVertLine(std::uint16_t* bitmap, int art, int x, int y, int length);
    static void DrawHorzLine(std::uint16_t* bitmap, int art, int x, int y, int length);

protected:
    // A control of 1 x 1 at (0, 0) with its one cleared frame.
    ChatControl();
    // A window of width x height at (x, y) built from controls, with `frames` empty frame slots
    // of its own (none by default).
    ChatControl(int x, int y, int width, int height, int frames = 0);

    // The parent as a chat control, or null when there is none or it is not one.
    ChatControl* ParentControl() const;
    // The control takes the size and a new cleared frame of it, labelled `tag` in the heap.
    void SetSize(int width, int height, const char* tag);
    // The point (x, y) of this window in the coordinates of `other`.
    void ToGumpOf(CGump* other, int& x, int& y);
};
