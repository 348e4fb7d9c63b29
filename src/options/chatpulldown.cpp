/*
 * Builds a pull-down list out of nine-piece-free parts: four border strips, a scroll bar and a
 * text box, all children of one control placed in the chat window. SetContents measures the rows,
 * fixes the size and fills the text box, while Redraw places the parts from the current width and
 * height. Scroll messages pass through here between bar and box. A chosen row goes up to the chat
 * window, and the selecting and closeAfterSelection flags put off deletion until that call has
 * returned.
 */
#include "options/chatpulldown.h"

#include <algorithm>

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/chatborder.h"
#include "gui/chatscrollbar.h"
#include "gui/chattextbox.h"
#include "gui/gump.h"
#include "gui/mousemanager.h"
#include "options/chatgump.h"
#include "render/gumpart.h"

namespace {

enum Edge : int { TOP, BOTTOM, LEFT, RIGHT };

struct MEASURES {
    int h;
    int v;
    int bw;
    int bh;
};

MEASURES Measures()
{
    return {GumpArtSize(ChatGump::HORIZONTAL_BORDER_ART).height, GumpArtSize(ChatGump::VERTICAL_BORDER_ART).width,
            GumpArtSize(ChatGump::ARROW_ART).width, GumpArtSize(ChatGump::ARROW_ART).height};
}

}  // namespace

// The parts must exist before SetContents runs, since it sizes and fills them at once. The size is
// capped by the window's width, and by its height less one border and one arrow.
ChatPulldown::ChatPulldown(ChatGump* theChatWindow, const CHAT_PAIR* pairs, int count, int background)
    : ChatControl(0, 0, 1, 1), chatWindow(theChatWindow)
{
    name = NAME;
    for (ChatBorder*& border : borders)
        border = EK_NEW ChatBorder(this);
    scrollBar = EK_NEW ChatScrollBar(this);
    textBox = EK_NEW ChatTextBox(this, 0, 1, MAX_ROWS, 0, background);
    PutInGump(theChatWindow);
    const MEASURES m = Measures();
    SetContents(pairs, count, theChatWindow->width, theChatWindow->height - m.h - m.bh);
}

ChatPulldown::~ChatPulldown()
{
    // The window drops its pointer here, so each way of deleting the list leaves none behind.
    if (chatWindow != nullptr)
        chatWindow->HandlePulldownDelete(this);
}

// Null pairs give an empty list, and a negative count is treated as no rows when sizing.
void ChatPulldown::SetContents(const CHAT_PAIR* pairs, int count, int maxWidth, int maxHeight)
{
    const MEASURES m = Measures();
    textBox->Clear();
    int widest = 0;
    for (int i = 0; i < count && pairs != nullptr; ++i)
        widest = std::max(widest, ChatTextBox::TextWidthInBoxFont(pairs[i].shown));
    const int barHeight = 2 * m.bh + GumpArtSize(ChatScrollBar::THUMB_ART).height;
    const int rows = std::min(std::max(count, 0), VISIBLE_ROWS);
    width = std::min(widest + 2 * m.v + m.bw + LABEL_GAP, maxWidth);
    // The list is never shorter than its scroll bar needs, unless the cap forces it. With h 4, a
    // bar height of 50 and rows taking 30, the height is 58 rather than 38, then cut to maxHeight.
    height = std::min(std::max(2 * m.h + ROW_HEIGHT * rows, 2 * m.h + barHeight), maxHeight);
    Redraw();
    for (int i = 0; i < count && pairs != nullptr; ++i) {
        // A null text still adds a line, which keeps line numbers in step with the pairs.
        const std::uint16_t empty[] = {0};
        textBox->AddLine(pairs[i].shown != nullptr ? pairs[i].shown : empty, chatColorMenuOption,
                         chatColorMenuOption, -1, -1, nullptr);
    }
    textBox->SetScrollPos(0);
}

void ChatPulldown::Redraw()
{
    const MEASURES m = Measures();
    // A small window can cap the height below the two borders, so the inner height stops at 0.
    const int inner = std::max(height - 2 * m.h, 0);
    borders[TOP]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, 0, 0, std::max(width, 0));
    borders[BOTTOM]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, 0, height - m.h, std::max(width, 0));
    borders[LEFT]->Redraw(1, ChatGump::VERTICAL_BORDER_ART, 0, m.h, inner);
    borders[RIGHT]->Redraw(1, ChatGump::VERTICAL_BORDER_ART, width - m.v, m.h, inner);
    scrollBar->SetDimensions(m.v, m.h, inner);
    textBox->SetDimensions(m.v + m.bw + 2, m.h, std::max(width - 2 * m.v - m.bw - 2, 0), inner);
    textBox->SetScrollPos(0);
}

// Only shrinks: a list 300 wide in a window cut to 250 becomes 250, and stays so when the window
// grows again.
void ChatPulldown::ResizeIfNeeded()
{
    if (chatWindow == nullptr)
        return;
    const MEASURES m = Measures();
    const int newWidth = std::min(width, chatWindow->width);
    const int newHeight = std::min(height, chatWindow->height - m.h - m.bh);
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    Redraw();
}

// True means a selection is still running and HandleTextSelect will do the deleting; false leaves
// the closing to the caller.
bool ChatPulldown::CloseAfterSelection()
{
    if (!selecting)
        return false;
    closeAfterSelection = true;
    return true;
}

void ChatPulldown::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    // Starts from the last child, so the first child is drawn last and ends on top.
    for (CGump* piece = pLastChild; piece != nullptr; piece = piece->pPrev)
        piece->DrawGump(clip);
}

bool ChatPulldown::InThisGump(int px, int py)
{
    // Each child tests in its own coordinates, so the point goes through screen coordinates. Gaps
    // between the children do not count as hits.
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    for (CGump* piece = pChild; piece != nullptr; piece = piece->pNext) {
        int cx = sx, cy = sy;
        piece->ScreenToGumpCoords(&cx, &cy);
        if (piece->InThisGump(cx, cy))
            return true;
    }
    return false;
}

void ChatPulldown::HandleRButtonUp(int, int)
{
    // The capture is released first because the list may be deleted by the lines below.
    MouseManager::SetCapture(nullptr);
    if (chatWindow != nullptr)
        chatWindow->ClosePulldown(this);
    else
        delete this;
}

// The chosen row's text lives in the text box: the list stays until the chat window is done
// with it.
void ChatPulldown::HandleTextSelect(const std::uint16_t* text, ChatControl*)
{
    if (chatWindow == nullptr || selecting)
        return;
    // The window's handler may delete this list, so no member may be touched afterwards until the
    // watch confirms it is alive.
    const GumpWatch self(this);
    selecting = true;
    chatWindow->HandleTextSelect(text, this);
    if (!self.Alive())
        return;
    selecting = false;
    if (closeAfterSelection)
        delete this;
}

void ChatPulldown::SetScrollbarPos(int pos, int total, int)
{
    scrollBar->SetScrollbarPos(pos, total);
}

void ChatPulldown::HandleScrollBarMove(int pos, int total, ChatScrollBar*)
{
    textBox->HandleScrollBarMove(pos, total);
}

void ChatPulldown::HandleScrollButton(int direction, ChatScrollBar*)
{
    textBox->HandleScrollButton(direction);
}
