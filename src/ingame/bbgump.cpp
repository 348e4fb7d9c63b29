/*
 * Runs the bulletin board window: it keeps message lines in thread order, decides which of them
 * show, and talks to the server about summaries. The lines vector gives the order, each line's
 * threadState says whether its replies are open, and topLine marks the scroll position. Whatever
 * changes one of these ends in Relayout, which gives the lines their rows, and, except while the
 * slider itself is dragged, in PlaceSlider. Lines are owned as child gumps, so the vector only
 * refers to them and must drop a line before that line is deleted.
 */
#include "ingame/bbgump.h"

#include <algorithm>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "ingame/bblinegump.h"
#include "ingame/bbmsggump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/player.h"

namespace {

constexpr int TITLE_FONT = 2, TITLE_HUE = 902;
constexpr int TITLE_CENTRE_X = 240, TITLE_CENTRE_Y = 47;
constexpr int SLIDER_X = 356, SLIDER_Y = 162, SLIDER_END = 316;
constexpr int SLIDER_ART = 2088;
constexpr RECT NEW_POST{21, 171, 92, 250};
constexpr RECT SCROLL_UP{356, 144, 374, 156};
constexpr RECT SCROLL_DOWN{356, 320, 374, 334};
constexpr int HEAD_X = 109, REPLY_X = 129;
constexpr int HEAD_WIDTH = CBBGump::LIST_AREA.right - CBBGump::LIST_AREA.left + 1;
// Twenty less than HEAD_WIDTH (226 against 246), matching the 20 pixel indent of REPLY_X, so heads
// and replies end at the same right edge, 355.
constexpr int REPLY_WIDTH = CBBGump::LIST_AREA.right - CBBGump::LIST_AREA.left - 19;
constexpr std::uint8_t ASK_SUMMARY = 4;
constexpr const char* POST_TIME = "Date/Time";

CButtonGump* InvisibleButton(CGump* owner, const RECT& area, int kind, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(area.left, area.top, area.right, area.bottom, owner, kind, 0, action, 0);
    button->PutInGump(owner);
    return button;
}

}  // namespace

// The children must exist before PlaceSlider, which does nothing while slider is null.
CBBGump::CBBGump(CDynamicObj* board, const char* title)
    : CGump(0, 0, nullptr, board, 1, GumpArtSize(ART).width, GumpArtSize(ART).height)
{
    name = NAME;
    gumpArt = ART;
    x = normalX = minX = (screenWidth - width) / 2;
    y = normalY = minY = (screenHeight - height) / 2;
    if (board != nullptr && board->IsContainer())
        static_cast<CContainerObj*>(board)->pContainerGump = this;
    char shownTitle[TITLE_BYTES];
    CopyBounded(shownTitle, sizeof shownTitle, title != nullptr ? title : "");
    DrawFrame(shownTitle);
    MakeChildren();
    PlaceSlider();
}

CBBGump::~CBBGump()
{
    // Set before the contents are deleted: a message that goes may ask for its line's removal, and
    // RemoveLine then returns at once instead of laying out a board that is being torn down.
    closing = 1;
    threadHack = 0;
    if (pObj != nullptr && pObj->IsContainer()) {
        CContainerObj* const board = static_cast<CContainerObj*>(pObj);
        board->DeleteContents();
        // The container may meanwhile belong to a newer window, whose registration must stay.
        if (board->pContainerGump == this)
            board->pContainerGump = nullptr;
    }
    // Only the references go here; the line gumps themselves are children.
    lines.clear();
    topLine = nullptr;
}

void CBBGump::DrawFrame(const char* title)
{
    if (width <= 0 || height <= 0)
        return;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    CopyGumpToBuf(tp_pixcpy, ART, 0, 0, pixels, rowStride, height);
    int titleWidth = 0, titleHeight = 0, baseline = 0;
    FontManager::CalcInfo(TITLE_FONT, title, &titleWidth, &titleHeight, &baseline);
    const RECT clip{0, 0, width, height};
    // The title is centred on (240, 47) and the baseline added to reach the text's drawing height:
    // a title 100 wide and 20 high with baseline 15 is drawn at x = 240 - 50 = 190 and y = 47 - 10
    // + 15 = 52.
    FontManager::DrawStringBuf(TITLE_CENTRE_X - titleWidth / 2, TITLE_CENTRE_Y - titleHeight / 2 + baseline, TITLE_FONT,
                               TITLE_HUE, title, pixels, rowStride, &clip);
}

void CBBGump::MakeChildren()
{
    slider = EK_NEW CThumbGump(SLIDER_X, SLIDER_Y, 1, SLIDER_END, this, SLIDER_ART);
    slider->PutInGump(this);
    InvisibleButton(this, NEW_POST, CButtonGump::PUSH, &CGump::OpenNewMsg);
    scrollUp = InvisibleButton(this, SCROLL_UP, CButtonGump::REPEAT, &CGump::ScrollBBoardUp);
    scrollDown = InvisibleButton(this, SCROLL_DOWN, CButtonGump::REPEAT, &CGump::ScrollBBoardDown);
}

bool CBBGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

// Lines and their layout.

CBBLineGump* CBBGump::FindLine(std::uint32_t serial) const
{
    // Serial 0 means "no parent", so it must not match a line built without a message, whose
    // messageSerial is also 0.
    if (serial == 0)
        return nullptr;
    for (CBBLineGump* line : lines)
        if (line->messageSerial == serial)
            return line;
    return nullptr;
}

// Links the new line first, because a line finds its board, and so its thread state, through its
// parent gump. It then goes behind its parent's replies, or to the end of the list when it starts
// a thread or its parent has no line here.
void CBBGump::AddMsg(CDynamicObj* message, std::uint32_t parentSerial, const char* poster, const char* subject,
                     const char* time)
{
    if (closing != 0 || message == nullptr || message->windows[0] != nullptr)
        return;
    const bool reply = parentSerial != 0;
    auto* line = EK_NEW CBBLineGump(reply ? REPLY_X : HEAD_X, listArea.top, reply ? REPLY_WIDTH : HEAD_WIDTH, message,
                                    parentSerial, poster, subject, time);
    line->PutInGump(this);
    CBBLineGump* const parent = FindLine(parentSerial);
    const std::size_t position = parent != nullptr ? ReplyPosition(parent) : lines.size();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), line);
    // The first reply turns a plain message into a folded thread, so that reply stays hidden until
    // the user unfolds it. A thread that is already unfolded keeps its state and shows the new
    // reply at once.
    if (parent != nullptr && parent->threadState == CBBLineGump::NO_REPLIES) {
        parent->threadState = CBBLineGump::FOLDED;
        parent->RedrawFrame();
        RemoveDeleteButtonOf(parent);
    }
    if (topLine == nullptr)
        topLine = line;
    Relayout();
    PlaceSlider();
}

// The parent must be in the list, or the position would lie past its end. With lines A, a1, a2, B
// and parent A, the search starts at 1, passes a1 and a2, and returns 3, just before B.
std::size_t CBBGump::ReplyPosition(const CBBLineGump* parent) const
{
    std::size_t position = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), parent) - lines.begin()) + 1;
    while (position < lines.size() && lines[position]->parentSerial == parent->messageSerial)
        ++position;
    return position;
}

// A message with replies cannot be deleted: its open message window loses its Delete button.
void CBBGump::RemoveDeleteButtonOf(const CBBLineGump* parent)
{
    if (parent->pObj == nullptr)
        return;
    CGump* const window = parent->pObj->windows[CBBMsgGump::MESSAGE_WINDOW];
    // The window pointer is checked for being live before the virtual call, which would otherwise
    // go through a gump that may be gone.
    if (window != nullptr && IsLiveGump(window, __FILE__, __LINE__) && window->IsBBMsgGump())
        static_cast<CBBMsgGump*>(window)->RemoveDeleteButton();
}

void CBBGump::RemoveLine(CBBLineGump* line)
{
    if (closing != 0)
        return;
    const auto found = std::find(lines.begin(), lines.end(), line);
    if (found == lines.end())
        return;
    // The neighbours must be looked up before the erase, since both searches start from this
    // line's place in the list.
    if (topLine == line) {
        CBBLineGump* const next = line->GetNextOpenLine();
        topLine = next != nullptr ? next : line->GetPrevOpenLine();
    }
    lines.erase(found);
    // The line's parentSerial is still needed here, so the delete waits until the parent has been
    // updated.
    if (CBBLineGump* const parent = FindLine(line->parentSerial)) {
        const bool repliesLeft = std::any_of(lines.begin(), lines.end(), [parent](const CBBLineGump* other) {
            return other->parentSerial == parent->messageSerial;
        });
        // Without replies the parent loses its fold box, and the redraw takes it off the picture.
        if (!repliesLeft) {
            parent->threadState = CBBLineGump::NO_REPLIES;
            parent->RedrawFrame();
        }
    }
    delete line;
    Relayout();
    PlaceSlider();
}

void CBBGump::ToggleThread(CBBLineGump* line)
{
    if (line->threadState == CBBLineGump::NO_REPLIES)
        return;
    line->threadState = line->threadState == CBBLineGump::FOLDED ? CBBLineGump::UNFOLDED : CBBLineGump::FOLDED;
    line->RedrawFrame();
    // Folding can hide the top line itself when it is one of these replies; Relayout then picks
    // another top line.
    Relayout();
    PlaceSlider();
}

int CBBGump::OpenLineCount() const
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](CBBLineGump* line) {
        return line->IsThreadOpen();
    }));
}

// Counts the open lines that stand before the given one; a line that is not in the list gives 0.
int CBBGump::OpenIndexOf(const CBBLineGump* line) const
{
    int index = 0;
    for (const CBBLineGump* other : lines) {
        if (other == line)
            return index;
        if (other->IsThreadOpen())
            ++index;
    }
    return 0;
}

CBBLineGump* CBBGump::OpenLineAt(int index) const
{
    // The index counts down only on open lines, because && skips the decrement for the others.
    for (CBBLineGump* line : lines)
        if (line->IsThreadOpen() && index-- == 0)
            return line;
    return nullptr;
}

void CBBGump::KeepTopLineOpen()
{
    if (topLine == nullptr || topLine->IsThreadOpen())
        return;
    CBBLineGump* const next = topLine->GetNextOpenLine();
    topLine = next != nullptr ? next : topLine->GetPrevOpenLine();
}

// Rows are counted relative to the top line, which gets row 0. If it is the third open line,
// counting starts at -2 and the first line lands at y = 159 - 36 = 123, above the list and
// inactive. The list area fits rows 0 to 8: row 8 ends at 321, within 324, while row 9 would end
// at 339. A closed line takes no row, so the next open line gets the same y.
void CBBGump::Relayout()
{
    KeepTopLineOpen();
    int row = topLine != nullptr ? -OpenIndexOf(topLine) : 0;
    for (CBBLineGump* line : lines) {
        const bool open = line->IsThreadOpen();
        line->y = listArea.top + row * BBLINE_HEIGHT;
        line->active = open && line->y >= listArea.top && line->y + BBLINE_HEIGHT <= listArea.bottom ? 1 : 0;
        if (open)
            ++row;
    }
}

void CBBGump::PlaceSlider()
{
    if (slider == nullptr)
        return;
    const int index = topLine != nullptr ? OpenIndexOf(topLine) : 0;
    // The last index is the range: ten open lines with the fourth on top give position 3 of 9. The
    // lower bound of 1 keeps the range from being 0 with one line or none.
    slider->Reposition(index, std::max(OpenLineCount() - 1, 1));
}

void CBBGump::ScrollUp()
{
    CBBLineGump* const previous = topLine != nullptr ? topLine->GetPrevOpenLine() : nullptr;
    if (previous == nullptr)
        return;
    topLine = previous;
    Relayout();
    PlaceSlider();
}

void CBBGump::ScrollDown()
{
    CBBLineGump* const next = topLine != nullptr ? topLine->GetNextOpenLine() : nullptr;
    if (next == nullptr)
        return;
    topLine = next;
    Relayout();
    PlaceSlider();
}

void CBBGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    const int open = OpenLineCount();
    if (open == 0)
        return;
    // Multiplied as long long so the product cannot overflow an int. With 10 open lines and a
    // range of 154, position 77 gives index 5; position 154 gives 10, which min brings back to the
    // last index, 9.
    const int index = std::min(static_cast<int>(static_cast<long long>(pos) * open / std::max(range, 1)), open - 1);
    topLine = OpenLineAt(index);
    Relayout();
}

// Messages and posts.

void CBBGump::AskForSummary(const CDynamicObj* message)
{
    if (pObj == nullptr || message == nullptr || CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_BBOARD> request;
    PacketManager::MakePacket(&request, ASK_SUMMARY, pObj->serial, message->serial);
    CApp::pSock->SendPacket(&request);
}

void CBBGump::PostNewMsg(std::uint32_t replyTo, const char* subject)
{
    if (pObj == nullptr)
        return;
    // A draft hangs on the board's own object, so there is one per board. When it is raised, the
    // new replyTo and subject are dropped and the draft keeps its own.
    CGump* const draft = pObj->windows[CBBMsgGump::MESSAGE_WINDOW];
    if (draft != nullptr && IsLiveGump(draft, __FILE__, __LINE__) && draft->IsBBMsgGump()) {
        draft->MoveToTop(0);
        return;
    }
    const POSTER_PICTURE picture = PosterPicture(pPlayerObject);
    auto* post = EK_NEW CBBMsgGump(pObj, replyTo, CApp::name, subject, POST_TIME, picture, 1);
    post->PutInGump(nullptr);
}

// The mouse.

void CBBGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CBBGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CBBGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}

void CBBGump::HandleRButtonUp(int, int)
{
    // The capture is released before the board goes, and nothing may touch a member after the
    // delete.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CBBGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

// The buttons' actions, run on the board.

void CGump::OpenNewMsg()
{
    // The buttons hold pointers to CGump members, so these actions live in the base class and must
    // check the real type before the cast.
    if (IsBBGump())
        static_cast<CBBGump*>(this)->PostNewMsg(0, "");
}

void CGump::ScrollBBoardUp()
{
    if (IsBBGump())
        static_cast<CBBGump*>(this)->ScrollUp();
}

void CGump::ScrollBBoardDown()
{
    if (IsBBGump())
        static_cast<CBBGump*>(this)->ScrollDown();
}
