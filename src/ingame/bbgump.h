#pragma once
// CBBGump: a bulletin board, a container object of the world whose items are messages. It shows
// the board's title, a scrolling list of message lines in threads (a message and, indented under
// it, its replies, which fold and unfold), a slider and a region that starts a new post. The
// server opens it with 0x71 action 0, a summary per message fills its lines (action 1), and the
// world model removes a line when its message leaves the world.
//
// Layout: the open lines (those of unfolded threads) stand one row apart in list order, the top
// line at the list area's top; a line is active (drawn and hit) while it is open and its row lies
// inside the list area. Every change to the lines, their threads or the top line lays them out anew,
// so that rows never gap or overlap, however lines come and go.
//
// Closing the board deletes the board's contents (the messages) with it.

#include <cstdint>
#include <vector>

#include "gui/gump.h"

class CBBLineGump;
class CButtonGump;
class CThumbGump;

class CBBGump : public CGump {
public:
    static constexpr const char* NAME = "bulletinboard gump";
    static constexpr const char* FRAME_TAG = "bulletinboard gump frame";
    static constexpr int ART = 2170;
    static constexpr RECT LIST_AREA{109, 159, 354, 324};
    static constexpr int BBLINE_HEIGHT = 18;
    static constexpr int TITLE_BYTES = 31;

    // The window of `board` (a container) titled `title` (cut to TITLE_BYTES - 1 characters),
    // centred in the main window; registers itself as the board's container window. The creator
    // links it.
    CBBGump(CDynamicObj* board, const char* title);
    // Deletes the board's messages (their lines go with the children) and lets a pending message
    // request go.
    ~CBBGump() override;

    // The frame's opaque pixels.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    // Closes the board.
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    // The slider picks the top line among the open lines; nothing while no line is open.
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    bool IsBBGump() override { return true; }

    // A message summary: a line for `message` in its thread (a reply to the message of serial
    // `parentSerial`, 0 for a thread's first message). A message that already has a first window
    // gets no second line.
    void AddMsg(CDynamicObj* message, std::uint32_t parentSerial, const char* poster, const char* subject,
                const char* time);
    // A message left the world: its line goes (nothing while the board is closing).
    void RemoveLine(CBBLineGump* line);
    // Opens an editable message window for a new post (replyTo 0) or a reply; a post already being
    // written on this board is raised instead.
    void PostNewMsg(std::uint32_t replyTo, const char* subject);
    // A message came into the board: the server is asked for its summary (0x71 action 4).
    void AskForSummary(const CDynamicObj* message);
    // Folds or unfolds the replies of a line that has some.
    void ToggleThread(CBBLineGump* line);
    // The previous or next open line becomes the top line; nothing without one.
    void ScrollUp();
    void ScrollDown();

    // The line of the message of serial `serial`, or null.
    CBBLineGump* FindLine(std::uint32_t serial) const;
    // The board's lines in list order, and the number of them that are open.
    const std::vector<CBBLineGump*>& Lines() const { return lines; }
    int OpenLineCount() const;

    RECT listArea = LIST_AREA;
    std::int32_t pressed = 0;
    std::int32_t closing = 0;
    CBBLineGump* topLine = nullptr;
    CButtonGump* scrollUp = nullptr;
    CButtonGump* scrollDown = nullptr;
    CThumbGump* slider = nullptr;

private:
    void DrawFrame(const char* title);
    void MakeChildren();
    // Where a reply to `parent` goes: after the parent's line and the replies that follow it.
    std::size_t ReplyPosition(const CBBLineGump* parent) const;
    void RemoveDeleteButtonOf(const CBBLineGump* parent);
    // The top line becomes an open line (the next, else the previous one) when it is not.
    void KeepTopLineOpen();
    int OpenIndexOf(const CBBLineGump* line) const;
    CBBLineGump* OpenLineAt(int index) const;
    void Relayout();
    void PlaceSlider();

    // Owned as children; here in list order.
    std::vector<CBBLineGump*> lines;
};
