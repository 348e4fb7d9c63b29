/*
 * Draws one message line and turns mouse input on it into actions of the board. The picture is
 * painted into the line's own bitmap, and again whenever the thread state changes; whether it
 * shows depends on the active flag that the board's layout sets. Thread questions go through the
 * parent gump to the board's list, so a line that is not yet linked has no neighbours and counts
 * as open. Presses feed a click timer that tells single clicks, which fold threads, from double
 * clicks, which request the message body.
 */
#include "ingame/bblinegump.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "foundation/textcopy.h"
#include "gui/mousemanager.h"
#include "ingame/bbgump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"

namespace {

constexpr int ICON_ART = 5411, ICON_X = 18;
constexpr int TEXT_GAP = 24;
constexpr int BOX_ART = 5401, FOLDED_ART = 55, UNFOLDED_ART = 56;
constexpr int FONT = 9, HUE = 902;
// A release this far left gives its single click at once.
constexpr int QUICK_CLICK_RIGHT = 21;
constexpr std::uint8_t ASK_BODY = 3;
// Measured in place of the line's own text, so that every line gets the same baseline whatever
// letters it holds.
constexpr const char* MEASURE = "Aq";

}  // namespace

CBBLineGump::CBBLineGump(int theX, int theY, int theWidth, CDynamicObj* message, std::uint32_t parent,
                         const char* thePoster, const char* theSubject, const char* theTime)
    : CGump(theX, theY, nullptr, message, 1, theWidth, HEIGHT),
      messageSerial(message != nullptr ? message->serial : 0),
      parentSerial(parent)
{
    name = NAME;
    CopyBounded(poster, sizeof poster, thePoster != nullptr ? thePoster : "");
    CopyBounded(subject, sizeof subject, theSubject != nullptr ? theSubject : "");
    CopyBounded(time, sizeof time, theTime != nullptr ? theTime : "");
    // This registration is what CBBGump::AddMsg tests to refuse a second line for the same
    // message.
    if (message != nullptr)
        message->windows[0] = this;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    RedrawFrame();
}

CBBLineGump::~CBBLineGump()
{
    // Cleared only if it still names this line, so that another window registered there is left
    // alone.
    if (pObj != nullptr && pObj->windows[0] == this)
        pObj->windows[0] = nullptr;
}

CBBGump* CBBLineGump::Board()
{
    return pParent != nullptr && pParent->IsBBGump() ? static_cast<CBBGump*>(pParent) : nullptr;
}

const CBBGump* CBBLineGump::Board() const
{
    return pParent != nullptr && pParent->IsBBGump() ? static_cast<const CBBGump*>(pParent) : nullptr;
}

bool CBBLineGump::IsThreadOpen() const
{
    const CBBGump* const board = Board();
    // A parentSerial of 0 finds no line, so thread heads come out open by the same test as replies
    // whose parent is absent.
    const CBBLineGump* const parent = board != nullptr ? board->FindLine(parentSerial) : nullptr;
    return parent == nullptr || parent->threadState == UNFOLDED;
}

// The line itself need not be open, which lets the board find a substitute for a top line that has
// just been folded away.
CBBLineGump* CBBLineGump::GetNextOpenLine() const
{
    const CBBGump* const board = Board();
    if (board == nullptr)
        return nullptr;
    const std::vector<CBBLineGump*>& lines = board->Lines();
    auto at = std::find(lines.begin(), lines.end(), this);
    if (at == lines.end())
        return nullptr;
    for (++at; at != lines.end(); ++at)
        if ((*at)->IsThreadOpen())
            return *at;
    return nullptr;
}

CBBLineGump* CBBLineGump::GetPrevOpenLine() const
{
    const CBBGump* const board = Board();
    if (board == nullptr)
        return nullptr;
    const std::vector<CBBLineGump*>& lines = board->Lines();
    auto at = std::find(lines.begin(), lines.end(), this);
    // The iterator steps back before it is read, so the first line of the list yields null.
    while (at != lines.begin()) {
        --at;
        if ((*at)->IsThreadOpen())
            return *at;
    }
    return nullptr;
}

void CBBLineGump::RedrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    // The bitmap is reused, so without clearing, an old fold box would remain after the last reply
    // is gone.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    CopyGumpToBuf(tp_pixcpy, ICON_ART, ICON_X, 0, pixels, rowStride, height);
    // Large enough for the longest case: three texts of 79 characters, 6 characters of punctuation
    // and the terminator make 244 of the 248 bytes.
    char text[3 * TEXT_BYTES + 8];
    std::snprintf(text, sizeof text, "%s - %s [%s]", poster, subject, time);
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(FONT, MEASURE, &w, &h, &baseline);
    const RECT clip{0, 0, width, height};
    FontManager::DrawStringBufEllips(GumpArtSize(ICON_ART).width + TEXT_GAP, (height - h) / 2 + baseline, FONT, HUE,
                                     text, pixels, rowStride, &clip);
    if (threadState != NO_REPLIES)
        CopyGumpToBuf(tp_pixcpy, threadState == FOLDED ? FOLDED_ART : UNFOLDED_ART, 0, 0, pixels, rowStride, height);
}

void CBBLineGump::DrawGump(RECT* clip)
{
    if (active != 0)
        CGump::DrawGump(clip);
}

bool CBBLineGump::InThisGump(int px, int py)
{
    return active != 0 && px >= 0 && py >= 0 && px < width && py < height;
}

void CBBLineGump::HandleLButtonDown(int px, int py)
{
    if (pParent != nullptr)
        pParent->MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
}

void CBBLineGump::HandleCapturedMouseMove(int px, int py)
{
    // The drag moves the whole board; the line's own place is left to the board's layout.
    if (pressed != 0 && pParent != nullptr)
        pParent->MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CBBLineGump::MouseUpdate()
{
    // A single click is held back until the timer rules out a double click, and it acts where the
    // button was pressed, not where it was released.
    if (clicks.SingleClickDue(pressed != 0))
        HandleSingleLeftClick(pressX, pressY);
}

void CBBLineGump::HandleLButtonUp(int px, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
    const ClickTimer::Release ended = clicks.Released();
    if (ended == ClickTimer::Release::DOUBLE_CLICK) {
        HandleDoubleLeftClick();
    } else if (ended == ClickTimer::Release::FIRST_PRESS && px <= QUICK_CLICK_RIGHT) {
        // Resetting the timer keeps MouseUpdate from delivering the same click again, which would
        // toggle the thread straight back. A release at x = 21 acts at once; at 22 it waits for
        // the timer.
        clicks.state = ClickTimer::IDLE;
        HandleSingleLeftClick(pressX, pressY);
    }
}

void CBBLineGump::HandleRButtonUp(int px, int py)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(px + x, py + y);
}

void CBBLineGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CBBLineGump::HandleSingleLeftClick(int px, int py)
{
    const GumpSize box = GumpArtSize(BOX_ART);
    // The box is drawn at the line's origin, so the click can be compared directly with the art's
    // size; the right and bottom limits are exclusive.
    if (threadState == NO_REPLIES || px < 0 || py < 0 || px >= box.width || py >= box.height)
        return;
    if (CBBGump* const board = Board())
        board->ToggleThread(this);
}

void CBBLineGump::HandleDoubleLeftClick()
{
    const CBBGump* const board = Board();
    if (threadHack != 0 || board == nullptr || board->pObj == nullptr)
        return;
    // Marks a request as pending, so that further double clicks are ignored; closing the board
    // clears the mark.
    threadHack = 1;
    threadHackId = parentSerial;
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_BBOARD> request;
    PacketManager::MakePacket(&request, ASK_BODY, board->pObj->serial, messageSerial);
    CApp::pSock->SendPacket(&request);
}
