#pragma once
// CBBMsgGump: one bulletin-board message, read from the server (Reply, and Delete on the player's
// own message without replies) or being written (a subject field, a small word-wrapping editor
// for the body, and Post). Its height can be changed and its body scrolled. The window is its
// object's message window (the object's second window): the message it shows, or the board a new
// post goes to.
//
// Invariants of the body: at most MAX_EDIT_LINES lines while editing (MAX_SHOWN_LINES received); an
// edited line never holds more than MAX_LINE_CHARS characters (one more wraps as if it overflowed
// the width); the caret lies on a line or on the empty position after the last line, at a column
// within its line.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gump.h"

class CButtonGump;
class CInputControl;
class CMobile;
class CThumbGump;

// The poster's picture a message carries: a body, its hue and what it wears (graphic and hue).
struct POSTER_PICTURE {
    static constexpr int MAX_WORN = 24;
    std::uint16_t body = 0;
    std::uint16_t hue = 0;
    std::int32_t wornCount = 0;
    std::uint16_t worn[MAX_WORN][2] = {};
};

// The picture of a mobile: its body and hue, and its worn items in the paperdoll's drawing order
// from the second layer of that order on.
POSTER_PICTURE PosterPicture(const CMobile* mobile);

class CBBMsgGump : public CGump {
public:
    static constexpr const char* NAME = "bbmsg gump";
    static constexpr const char* FRAME_TAG = "bbmsg gump frame";
    static constexpr int ART = 2080;
    static constexpr int START_HEIGHT = 300;
    static constexpr int MIN_HEIGHT = 260;
    static constexpr int MAX_EDIT_LINES = 79;
    static constexpr int MAX_SHOWN_LINES = 80;
    static constexpr int MAX_LINE_CHARS = 80;
    static constexpr int AUTHOR_BYTES = 30;
    static constexpr int SUBJECT_BYTES = 80;
    static constexpr int TIME_BYTES = 42;
    static constexpr int MAX_SUBJECT_CHARS = 60;
    static constexpr int FONT = 9;
    // The window slot of the shown object that holds its message window.
    static constexpr int MESSAGE_WINDOW = 1;

    // A message window of `object` (the message, or the board of a new post) replying to the
    // message of serial `replyTo` (0: a new thread); the texts are cut to their fields. An editable
    // window gets the subject field, which takes the keyboard. The creator links it; a read-only
    // window is then given its body with AddLine and painted with RedrawFrame.
    CBBMsgGump(CDynamicObj* object, std::uint32_t replyTo, const char* author, const char* subject, const char* time,
               const POSTER_PICTURE& poster, int editable);
    ~CBBMsgGump() override;

    // The window's rectangle.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the window.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    // The window's new height (its width stays).
    void HandleResize(int width, int height, int flag) override;
    void HandleChar(int c) override;
    bool IsBBMsgGump() override { return true; }
    // The caret goes with the focus.
    void HandleKeyboardRelease() override { RedrawFrame(); }

    // A received body line, kept whole; lines after the MAX_SHOWN_LINES-th are dropped.
    void AddLine(const char* text);
    // The static picture with the body and, while the window holds the keyboard, the caret.
    void RedrawFrame();
    // The message got a reply: it can no longer be deleted.
    void RemoveDeleteButton();

    // The buttons' actions: the post (0x71 action 5) that closes the window, a reply on the board,
    // the deletion (0x71 action 6), the scrolling and the resize handle.
    void Post();
    void Reply();
    void Delete();
    void ScrollBy(int lines);
    void OpenResizeHandle();

    int LineCount() const { return static_cast<int>(lines.size()); }
    const std::string& Line(int line) const { return lines.at(static_cast<std::size_t>(line)); }

    CInputControl* subjectField = nullptr;
    CThumbGump* slider = nullptr;
    CButtonGump* postOrReply = nullptr;
    CButtonGump* deleteButton = nullptr;
    RECT textArea;
    std::int32_t pressed = 0;
    std::int32_t editable;
    std::uint32_t replyTo;
    char author[AUTHOR_BYTES] = {};
    char subject[SUBJECT_BYTES] = {};
    char time[TIME_BYTES] = {};
    std::int32_t topLine = 0;
    std::int32_t caretLine = 0;
    std::int32_t caretColumn = 0;
    std::int32_t textY;
    std::int32_t lineHeight;
    POSTER_PICTURE poster;

private:
    void MakeFrames();
    void ComputeTextArea();
    void DrawStatic();
    void DrawBody(std::uint16_t* pixels);
    void MakeChildren();
    bool MayDelete() const;
    bool RowFits(int row) const;
    void KeepCaretVisible();
    void PlaceSlider();
    void LimitColumn();
    bool InTextArea(int x, int y) const;

    void KeyRight();
    void KeyDown();
    void KeyEnter();
    void KeyBackspace();
    void JoinWithLineAbove();
    void TypeCharacter(int c);
    // Wraps every overflowing line from `line` on into the next; true when text had to be cut off
    // at the last line (`lastWrapped` the line it was cut from).
    bool Wrap(int line, int& lastWrapped);
    // Cuts `line` after the break of width `wrapWidth`: what follows (less one blank) is returned.
    std::string CutAtBreak(int line, int wrapWidth, int& kept, int& skipped);

    // The body lines; the empty position after the last one is no line.
    std::vector<std::string> lines;
};
