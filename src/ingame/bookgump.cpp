/*
 * Shows a book as two facing pages and lets the player edit one that is writable. `spread` is the
 * even number of the left page; 0 is the opening with title and author beside page 1. A read-only
 * book holds two records and requests them anew at a turn; a writable one holds records by page
 * number and sends the changed ones when a page is turned or the window closes. HandleChar
 * dispatches the keys, and text that outgrows its line runs through Reflow down the page and on to
 * later pages.
 */
#include "ingame/bookgump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"

namespace {

// Real cuts are at least 1, so -1 cannot be mistaken for one.
constexpr int NO_CUT = -1;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_PAGE_UP = CInputControl::KEY_BASE + 33;
constexpr int KEY_PAGE_DOWN = CInputControl::KEY_BASE + 34;

constexpr int TITLE_FIELD_X = 38, TITLE_FIELD_Y = 62;
constexpr int AUTHOR_FIELD_X = 38, AUTHOR_FIELD_Y = 156;
constexpr unsigned short FIELD_WIDTH = 157;
constexpr int FIELD_MARGIN = 4;
constexpr unsigned short FIELD_HUE = 0;
constexpr int TITLE_LABEL_X = 78, TITLE_LABEL_Y = 32;
constexpr int BY_LABEL_X = 88, BY_LABEL_Y = 132;
constexpr int LABEL_HUE = 902;
constexpr int TEXT_HUE = 18;
constexpr int CARET_HUE = 8;
constexpr int CARET_DROP = 4;
constexpr const char* CARET = "_";
constexpr int NUMBER_FONT = 9;
constexpr int NUMBER_TOP = 202;
constexpr int LEFT_NUMBER_CENTRE = 116;
constexpr int RIGHT_NUMBER_CENTRE = 302;
constexpr const char* MEASURE = "Aq";

struct FontLine {
    int height = 0;
    int baseline = 0;
};

FontLine MeasureFont(int font)
{
    FontLine line;
    int width = 0;
    FontManager::CalcInfo(font, MEASURE, &width, &line.height, &line.baseline);
    return line;
}

// Draws a line of text with its top on row `top`.
void DrawTextAt(int x, int top, int font, int hue, const char* text, std::uint16_t* pixels, int stride, const RECT& clip)
{
    FontManager::DrawStringBuf(x, top + MeasureFont(font).baseline, font, hue, text, pixels, stride, &clip);
}

// `first` followed by `second` in `out` (which neither may overlap), cut to its size.
template <std::size_t N>
void JoinInto(char (&out)[N], const char* first, const char* second)
{
    // The head is measured first and the tail gets what is left, one byte being kept for the
    // terminator: in 8 bytes, "abcde" and "fghi" give "abcdefg".
    const std::size_t head = strnlen(first, N - 1);
    std::memcpy(out, first, head);
    const std::size_t tail = strnlen(second, N - 1 - head);
    std::memcpy(out + head, second, tail);
    out[head + tail] = '\0';
}

// Right and bottom count as inside, unlike the usual exclusive RECT.
bool Inside(const RECT& page, int x, int y)
{
    return x >= page.left && x <= page.right && y >= page.top && y <= page.bottom;
}

}  // namespace

CBookGump::CBookGump(int theX, int theY, int art, CDynamicObj* book, const char* theTitle, const char* theAuthor,
                     int count, int canWrite)
    : CBookGump(theX, theY, book, 1, GumpArtSize(art).width, GumpArtSize(art).height)
{
    bookArt = art;
    gumpArt = -art;
    writable = canWrite != 0 ? 1 : 0;
    // pageCount is 16 bits wide, so the count is limited before the cast: 70000 becomes 65535
    // instead of wrapping to 4464, and a negative count becomes 0.
    pageCount = static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
    CopyBounded(title, MAX_TITLE_CHARS + 1, theTitle != nullptr ? theTitle : "");
    CopyBounded(author, MAX_AUTHOR_CHARS + 1, theAuthor != nullptr ? theAuthor : "");
    if (book != nullptr)
        book->windows[0] = this;
    if (width > 0 && height > 0)
        frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    MakeFields();
    // The request goes out after the painting, so a read-only book first appears with blank pages.
    ShowSpread();
    RedrawFrame();
    RequestSpread();
    PlayPageSound();
}

CBookGump::CBookGump(int theX, int theY, CDynamicObj* book, int frameCount, int theWidth, int theHeight)
    : CGump(theX, theY, nullptr, book, frameCount, theWidth, theHeight)
{
    name = NAME;
    // At least 1, because PlaceCursorAt divides by it.
    lineHeight = std::max(MeasureFont(FONT).height, 1);
}

CBookGump::~CBookGump()
{
    // Closing the window saves the last edits, so the pages go out while the book is still linked.
    // The book's slot is emptied only if it still names this window.
    WritePages();
    PlayPageSound();
    if (pObj != nullptr && pObj->windows[0] == this)
        pObj->windows[0] = nullptr;
}

void CBookGump::MakeFields()
{
    const auto fieldHeight = static_cast<unsigned short>(lineHeight + FIELD_MARGIN);
    titleField = EK_NEW CInputControl(TITLE_FIELD_X, TITLE_FIELD_Y, this, FIELD_WIDTH,
                                      static_cast<unsigned short>(fieldHeight * 2), CInputControl::TEXT,
                                      MAX_TITLE_CHARS, FONT, FIELD_HUE, writable, 0, 0);
    titleField->multiLine = 1;
    authorField = EK_NEW CInputControl(AUTHOR_FIELD_X, AUTHOR_FIELD_Y, this, FIELD_WIDTH, fieldHeight,
                                       CInputControl::TEXT, MAX_AUTHOR_CHARS, FONT, FIELD_HUE, writable, 0, 0);
    for (CInputControl* field : {titleField, authorField}) {
        field->fit = 1;
        // A read-only book gets the fields too, since they also display its title and author.
        field->readOnly = writable == 0 ? 1 : 0;
        field->PutInGump(this);
    }
    titleField->SetText(title);
    authorField->SetText(author);
    titleField->RedrawFrame();
    authorField->RedrawFrame();
}

void CBookGump::ShowFields(bool shown)
{
    if (titleField != nullptr)
        titleField->active = shown ? 1 : 0;
    if (authorField != nullptr)
        authorField->active = shown ? 1 : 0;
}

bool CBookGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

bool CBookGump::HasRoom(int lines) const
{
    // `lines` is a count, while line numbers start at 0: HasRoom(n + 1) asks whether line n fits,
    // and HasRoom(cursorLine + 2) whether the line below the cursor does.
    return lines <= MAX_LINES && lines * lineHeight <= PAGE_HEIGHT;
}

BOOK_PAGE* CBookGump::PageRecord(int page)
{
    // Null for a page outside 1 to pageCount. A writable book creates the record on first use; a
    // read-only one has records for the pages in view alone, so at spread 4 page 5 is inView[1]
    // and page 6 gives null.
    if (page < 1 || page > pageCount)
        return nullptr;
    if (writable != 0)
        return &pages[page];
    if (page == spread)
        return &inView[0];
    if (page == spread + 1)
        return &inView[1];
    return nullptr;
}

void CBookGump::ShowSpread()
{
    // Spread 0 has no left page: the fields stand there, and the null pointer keeps cursor and
    // page text off that side.
    leftPage = spread == 0 ? nullptr : PageRecord(spread);
    rightPage = PageRecord(spread + 1);
    if (writable != 0)
        return;
    // The two records are reused, so they are emptied to keep the previous pages' lines from
    // showing under the new page numbers.
    for (BOOK_PAGE& record : inView)
        record.lineCount = 0;
}

void CBookGump::RequestSpread()
{
    if (writable != 0)
        return;
    // Sides that are not pages are skipped: a book of 4 pages asks for page 4 alone at spread 4.
    for (const int page : {static_cast<int>(spread), spread + 1})
        if (page >= 1 && page <= pageCount)
            RequestPage(page);
}

void CBookGump::RequestPage(int page)
{
    if (pObj == nullptr || CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_BOOKPAGE> request;
    // Without lines this packet asks for the page; SendPage builds the same packet with lines.
    PacketManager::MakePacket(&request, pObj->serial, static_cast<std::uint16_t>(page));
    CApp::pSock->SendPacket(&request);
}

void CBookGump::WritePages()
{
    if (writable == 0 || pObj == nullptr)
        return;
    // HandleUpdate merely sets the flag; the text is fetched from the fields here, when it is
    // sent.
    if (headerChanged != 0) {
        CopyBounded(title, MAX_TITLE_CHARS + 1, titleField->text);
        CopyBounded(author, MAX_AUTHOR_CHARS + 1, authorField->text);
        SendHeader();
        headerChanged = 0;
    }
    for (auto& [number, record] : pages) {
        if (!record.changed)
            continue;
        SendPage(number, record);
        record.changed = false;
    }
}

void CBookGump::SendHeader()
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_BOOKHDR> header;
    PacketManager::MakePacket(&header, pObj->serial, title, author);
    CApp::pSock->SendPacket(&header);
}

void CBookGump::SendPage(int page, BOOK_PAGE& record)
{
    if (CApp::pSock == nullptr)
        return;
    const char* lines[MAX_LINES];
    // A record can briefly hold one line more than MAX_LINES while text is pushed on, so the count
    // is limited to the array.
    const int count = std::min<int>(record.lineCount, MAX_LINES);
    for (int line = 0; line < count; ++line)
        lines[line] = record.lines[line];
    PacketStorage<PDSTRUCT_BOOKPAGE> packet;
    PacketManager::MakePacket(&packet, pObj->serial, static_cast<std::uint16_t>(page), lines, count);
    CApp::pSock->SendPacket(&packet);
}

void CBookGump::PlayPageSound()
{
    SoundManager::PlaySound(PAGE_SOUND, 0, 0, 0, 0, 0);
}

void CBookGump::SetHeader(const char* newTitle, const char* newAuthor)
{
    CopyBounded(title, MAX_TITLE_CHARS + 1, newTitle);
    CopyBounded(author, MAX_AUTHOR_CHARS + 1, newAuthor);
    titleField->SetText(title);
    authorField->SetText(author);
    titleField->RedrawFrame();
    authorField->RedrawFrame();
    RedrawFrame();
}

void CBookGump::PageReceived(int page)
{
    // This stores nothing, so the lines must be in the record by now. In a writable book a page
    // out of view needs no painting.
    if (writable == 0 || page == spread || page == spread + 1)
        RedrawFrame();
}

// Painting.

void CBookGump::RedrawFrame()
{
    std::uint16_t* const frame = frames != nullptr ? frames[0].pBMP : nullptr;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    CopyGumpToBuf(tp_pixcpy, bookArt, 0, 0, pixels, rowStride, height);
    // The page-turn art goes over the book on the sides where there is somewhere to turn. With 5
    // pages, spread 4 gets none on the right, since 5 < 5 fails.
    if (spread != 0)
        CopyGumpToBuf(tp_pixcpy, bookArt + 1, 0, 0, pixels, rowStride, height);
    if (spread + 1 < pageCount)
        CopyGumpToBuf(tp_pixcpy, bookArt + 2, width - GumpArtSize(bookArt + 2).width, 0, pixels, rowStride, height);
    DrawPages(pixels);
    if (CGumpManager::pKybdCaptureGump == this)
        DrawCaret(pixels);
    DrawPageNumbers(pixels);
}

void CBookGump::DrawPages(std::uint16_t* pixels)
{
    if (spread == 0 && leftPage == nullptr) {
        DrawTextAt(TITLE_LABEL_X, TITLE_LABEL_Y, FONT, LABEL_HUE, "TITLE", pixels, rowStride, rLPage);
        DrawTextAt(BY_LABEL_X, BY_LABEL_Y, FONT, LABEL_HUE, "by", pixels, rowStride, rLPage);
    }
    DrawPageLines(leftPage, rLPage, pixels);
    DrawPageLines(rightPage, rRPage, pixels);
}

void CBookGump::DrawPageLines(const BOOK_PAGE* record, const RECT& page, std::uint16_t* pixels)
{
    if (record == nullptr)
        return;
    int top = page.top;
    // Stops before a line that would not fit whole: with a line height of 20, a page from 30 to 95
    // shows three lines, as a fourth would end at 110.
    for (int line = 0; line < record->lineCount && top + lineHeight <= page.bottom; ++line) {
        DrawTextAt(page.left, top, FONT, TEXT_HUE, record->lines[line], pixels, rowStride, page);
        top += lineHeight;
    }
}

void CBookGump::DrawCaret(std::uint16_t* pixels)
{
    const BOOK_PAGE* const record = CursorRecord();
    // The line just after the last one is a valid place for the cursor; it has no text, so the
    // caret goes to the left margin.
    if (record == nullptr || cursorLine > record->lineCount)
        return;
    const RECT& page = cursorSide == LEFT_SIDE ? rLPage : rRPage;
    int x = page.left;
    if (cursorLine < record->lineCount)
        x += FontManager::GetStringWidth(FONT, cursorColumn, record->lines[cursorLine]);
    // Clipped to the window, not the page, since CARET_DROP can push the caret below the page's
    // bottom.
    const RECT clip{0, 0, width, height};
    DrawTextAt(x, page.top + cursorLine * lineHeight + CARET_DROP, FONT, CARET_HUE, CARET, pixels, rowStride, clip);
}

void CBookGump::DrawPageNumbers(std::uint16_t* pixels)
{
    const RECT clip{0, 0, width, height};
    char number[8];
    const auto drawCentred = [&](int page, int centre) {
        std::snprintf(number, sizeof number, "%d", page);
        const int textWidth = FontManager::GetStringWidth(NUMBER_FONT, static_cast<int>(std::strlen(number)), number);
        // A number 10 pixels wide centred on 116 starts at 111.
        DrawTextAt(centre - textWidth / 2, NUMBER_TOP, NUMBER_FONT, LABEL_HUE, number, pixels, rowStride, clip);
    };
    if (spread >= 1 && spread <= pageCount)
        drawCentred(spread, LEFT_NUMBER_CENTRE);
    if (spread + 1 <= pageCount)
        drawCentred(spread + 1, RIGHT_NUMBER_CENTRE);
}

// Turning pages.

void CBookGump::TurnTo(int newSpread)
{
    // `newSpread` must be even and at most LastSpread(); the callers see to that. ShowSpread needs
    // the new `spread`, painting needs its records, and the request follows the emptying of the
    // records so that a reply is not wiped. The cursor is left as it is.
    MoveToTop(1);
    WritePages();
    spread = static_cast<std::uint16_t>(newSpread);
    ShowFields(spread == 0);
    ShowSpread();
    RedrawFrame();
    RequestSpread();
    PlayPageSound();
}

void CBookGump::NextPage()
{
    // With 5 pages the spreads are 0, 2 and 4. A book of 4 pages also reaches spread 4, as 3 < 4,
    // and its right side stays blank.
    if (spread + 1 < pageCount)
        TurnTo(spread + 2);
}

void CBookGump::PrevPage()
{
    if (spread > 0)
        TurnTo(spread - 2);
}

int CBookGump::LastSpread() const
{
    // Clearing the lowest bit gives the last spread's left page: 5 and 4 both give 4, and 1 gives
    // 0.
    return pageCount & ~1;
}

void CBookGump::HandleSingleLeftClick(int px, int py)
{
    // The sizes of the page-turn art are the click areas. Whether the art is shown need not be
    // checked, because PrevPage and NextPage do nothing at the ends.
    const GumpSize left = GumpArtSize(bookArt + 1);
    const GumpSize right = GumpArtSize(bookArt + 2);
    if (px < left.width && py < left.height)
        PrevPage();
    else if (px >= width - right.width && py < right.height)
        NextPage();
}

void CBookGump::HandleDoubleLeftClick(int px, int py)
{
    const GumpSize left = GumpArtSize(bookArt + 1);
    const GumpSize right = GumpArtSize(bookArt + 2);
    // TurnTo checks no bounds, so the conditions under which the art is painted are repeated here.
    if (spread != 0 && px < left.width && py < left.height)
        TurnTo(0);
    else if (spread + 1 < pageCount && px >= width - right.width && py < right.height)
        TurnTo(LastSpread());
}

// The mouse.

void CBookGump::HandleLButtonDown(int px, int py)
{
    CGump* const focus = CGumpManager::pKybdCaptureGump;
    // Noted before the window is raised, so that the keyboard can be taken back below if it was
    // lost on the way and has no other holder.
    const bool heldFocus = focus == this;
    if (focus != nullptr && (focus == titleField || focus == authorField))
        CGumpManager::ReleaseKybdCapture();
    MoveToTop(0);
    pressed = 1;
    clicks.Press();
    pressX = px;
    pressY = py;
    if (writable != 0)
        PlaceCursorAt(px, py);
    if (heldFocus && CGumpManager::pKybdCaptureGump == nullptr) {
        CGumpManager::EnableKybdCapture(this);
        RedrawFrame();
    }
}

void CBookGump::PlaceCursorAt(int px, int py)
{
    int side = 0;
    const BOOK_PAGE* record = nullptr;
    if (leftPage != nullptr && Inside(rLPage, px, py)) {
        side = LEFT_SIDE;
        record = leftPage;
    } else if (rightPage != nullptr && Inside(rRPage, px, py)) {
        side = RIGHT_SIDE;
        record = rightPage;
    } else {
        return;
    }
    CGumpManager::EnableKybdCapture(this);
    int line = std::min((py - rLPage.top) / lineHeight, static_cast<int>(record->lineCount));
    // A lone empty line counts as an empty page, so the cursor goes on it, not below it.
    if (record->lineCount == 1 && record->lines[0][0] == '\0')
        line = 0;
    // On a full page there is no line after the last, so the cursor goes back one.
    if (!HasRoom(line + 1))
        line = std::max(line - 1, 0);
    const RECT& page = side == LEFT_SIDE ? rLPage : rRPage;
    cursorSide = side;
    cursorLine = line;
    cursorColumn = line < record->lineCount ? FontManager::GetPosAtX(FONT, record->lines[line], px - page.left) : 0;
    RedrawFrame();
}

void CBookGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CBookGump::MouseUpdate()
{
    if (clicks.SingleClickDue(pressed != 0))
        HandleSingleLeftClick(pressX, pressY);
}

void CBookGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    // The place of the press, not of the release, decides what was clicked.
    const ClickTimer::Release ended = clicks.Released();
    if (ended == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick(pressX, pressY);
    else if (ended == ClickTimer::Release::NONE)
        HandleSingleLeftClick(pressX, pressY);
    MouseManager::SetCapture(nullptr);
}

void CBookGump::HandleRButtonUp(int, int)
{
    // The mouse is released while the window still exists; nothing may touch its members after the
    // delete, whose destructor sends the unsaved pages.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CBookGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CBookGump::HandleUpdate(CGump* control)
{
    if (control != nullptr && (control == titleField || control == authorField))
        headerChanged = 1;
}

// The cursor.

int CBookGump::CursorPage() const
{
    return spread + (cursorSide == LEFT_SIDE ? 0 : 1);
}

BOOK_PAGE* CBookGump::CursorRecord()
{
    return cursorSide == LEFT_SIDE ? leftPage : rightPage;
}

int CBookGump::LineLength(const BOOK_PAGE& record, int line)
{
    // The line after the last one has length 0 too, which holds the cursor there at column 0.
    return line >= 0 && line < record.lineCount ? static_cast<int>(std::strlen(record.lines[line])) : 0;
}

void CBookGump::LimitColumn()
{
    const BOOK_PAGE* const record = CursorRecord();
    cursorColumn = record != nullptr ? std::clamp(cursorColumn, 0, LineLength(*record, cursorLine)) : 0;
}

void CBookGump::KeepCursorInPage()
{
    const BOOK_PAGE* const record = CursorRecord();
    if (record == nullptr)
        return;
    // Turning pages with the mouse leaves the cursor as it was, perhaps outside the new page.
    // HandleChar calls this first, so the key methods can rely on a valid place.
    cursorLine = std::clamp(cursorLine, 0, static_cast<int>(record->lineCount));
    if (!HasRoom(cursorLine + 1))
        cursorLine = std::max(record->lineCount - 1, 0);
    LimitColumn();
}

// Lines and their moves between pages.

int CBookGump::WrapCut(const char* text) const
{
    const int length = static_cast<int>(std::strlen(text));
    const int lineBreak = FontManager::GetWordWrapBreak(FONT, text, PAGE_WIDTH);
    int cut = NO_CUT;
    if (lineBreak >= 0) {
        // The cut follows the break, and one blank at the cut stays with the upper line: a break
        // at 4 in "hello world" gives 5, then 6, leaving "hello " and "world".
        cut = lineBreak + 1;
        if (text[cut] == ' ')
            ++cut;
    }
    // However narrow the font, a line keeps to its storage.
    if (length > MAX_LINE_CHARS && (cut == NO_CUT || cut > MAX_LINE_CHARS))
        cut = MAX_LINE_CHARS;
    return cut;
}

void CBookGump::StoreLine(BOOK_PAGE& record, int line, const char* text)
{
    // Writing at lineCount appends, and below it replaces. Line MAX_LINES itself is allowed, as
    // the spare place past a full page.
    EK_ASSERT(line >= 0 && line <= record.lineCount && line <= MAX_LINES);
    CopyBounded(record.lines[line], BOOK_PAGE::LINE_BYTES, text);
    if (line == record.lineCount)
        ++record.lineCount;
}

void CBookGump::InsertLine(BOOK_PAGE& record, int line, const char* text)
{
    EK_ASSERT(record.lineCount <= MAX_LINES && line >= 0 && line <= record.lineCount);
    // The lines from `line` on move down before the copy, so `text` must not lie in them. KeyEnter
    // passes the tail of the line above, which stays put.
    std::memmove(record.lines[line + 1], record.lines[line],
                 static_cast<std::size_t>(record.lineCount - line) * BOOK_PAGE::LINE_BYTES);
    ++record.lineCount;
    CopyBounded(record.lines[line], BOOK_PAGE::LINE_BYTES, text);
}

CBookGump::Moved CBookGump::PushLine(int page, int line, WorkLine& text)
{
    // `text` is the line's whole new content, not yet stored. When more is to be done, it comes
    // back as the content of the next place: the rest cut off here, followed by what already stood
    // there.
    BOOK_PAGE& record = *PageRecord(page);
    record.changed = true;
    if (line == record.lineCount)
        StoreLine(record, line, "");
    const int cut = WrapCut(text);
    if (cut == NO_CUT || cut >= static_cast<int>(std::strlen(text))) {
        StoreLine(record, line, text);
        return Moved::NOTHING;
    }
    WorkLine rest;
    JoinInto(rest, text + cut, "");
    text[cut] = '\0';
    // The cursor goes with the rest when it stands at or after the cut: from column 12 with a cut
    // at 10 it ends at column 2 of the next line.
    const bool cursorFollows = CursorPage() == page && cursorLine == line && cursorColumn >= cut;
    const bool lastLine = line == record.lineCount - 1;
    if (lastLine && !HasRoom(record.lineCount + 1)) {
        // Stored before the cursor can turn the page, because turning sends the changed pages. On
        // the book's last page the rest is dropped.
        StoreLine(record, line, text);
        if (page == pageCount) {
            if (cursorFollows)
                cursorColumn = cut - 1;
            return Moved::NOTHING;
        }
        BOOK_PAGE& next = *PageRecord(page + 1);
        // An empty page gets a line first, so that lines[0] is a valid string to append.
        if (next.lineCount == 0)
            StoreLine(next, 0, "");
        JoinInto(text, rest, next.lines[0]);
        if (cursorFollows)
            CursorToNextPage(cursorColumn - cut);
        return Moved::NEXT_PAGE;
    }
    if (lastLine)
        StoreLine(record, line + 1, "");
    StoreLine(record, line, text);
    JoinInto(text, rest, record.lines[line + 1]);
    if (cursorFollows) {
        ++cursorLine;
        cursorColumn = std::max(cursorColumn - cut, 0);
    }
    return Moved::NEXT_LINE;
}

void CBookGump::CursorToNextPage(int column)
{
    // From the right side the next page lies on the next spread, so the book has to be turned.
    if (cursorSide == RIGHT_SIDE) {
        NextPage();
        cursorSide = LEFT_SIDE;
    } else {
        cursorSide = RIGHT_SIDE;
    }
    cursorLine = 0;
    cursorColumn = std::max(column, 0);
}

void CBookGump::Reflow(int page, int line, WorkLine& text)
{
    // Each round settles one line and moves on by one, until a line fits or the book's last line
    // is reached.
    for (;;) {
        const Moved moved = PushLine(page, line, text);
        if (moved == Moved::NOTHING)
            return;
        if (moved == Moved::NEXT_PAGE) {
            ++page;
            line = 0;
        } else {
            ++line;
        }
    }
}

bool CBookGump::PushPages(int page)
{
    BOOK_PAGE* const record = PageRecord(page);
    if (record == nullptr)
        return false;
    record->changed = true;
    if (HasRoom(record->lineCount))
        return false;
    // The text stays in storage when the count drops, so `departed` can still be read. True tells
    // KeyEnter that the next page got a line and may now be overfull itself.
    --record->lineCount;
    const char* const departed = record->lines[record->lineCount];
    if (page == pageCount)
        return false;
    InsertLine(*PageRecord(page + 1), 0, departed);
    return true;
}

bool CBookGump::PullPages(int page, int line)
{
    BOOK_PAGE* const record = PageRecord(page);
    if (record == nullptr)
        return false;
    record->changed = true;
    // Nothing stands at or after the line count to be removed: the next page keeps its lines.
    if (line >= record->lineCount)
        return false;
    const int last = record->lineCount - 1;
    std::memmove(record->lines[line], record->lines[line + 1],
                 static_cast<std::size_t>(last - line) * BOOK_PAGE::LINE_BYTES);
    BOOK_PAGE* const next = page < pageCount ? PageRecord(page + 1) : nullptr;
    if (!HasRoom(record->lineCount + 1) && next != nullptr && next->lineCount > 0) {
        CopyBounded(record->lines[last], BOOK_PAGE::LINE_BYTES, next->lines[0]);
        next->lines[0][0] = '\0';
        return true;
    }
    record->lines[last][0] = '\0';
    --record->lineCount;
    return false;
}

void CBookGump::PullFrom(int page, int line)
{
    if (!PullPages(page, line))
        return;
    // The line just taken from that page was left blank at its top and has to be removed there in
    // turn.
    for (int next = page + 1; PullPages(next, 0); ++next) {
    }
}

// Editing.

void CBookGump::HandleChar(int c)
{
    if (writable == 0 || CursorRecord() == nullptr)
        return;
    KeepCursorInPage();
    switch (c) {
    case KEY_PAGE_UP: KeyPageUp(); break;
    case KEY_PAGE_DOWN: KeyPageDown(); break;
    case CInputControl::KEY_HOME: cursorColumn = 0; break;
    case CInputControl::KEY_END: cursorColumn = LineLength(*CursorRecord(), cursorLine); break;
    case CInputControl::KEY_LEFT: KeyLeft(); break;
    case CInputControl::KEY_RIGHT: KeyRight(); break;
    case CInputControl::KEY_UP: KeyUp(); break;
    case CInputControl::KEY_DOWN: KeyDown(); break;
    case CInputControl::KEY_DELETE:
        // Delete is a step right and a backspace: at column 2 of "abcd" the cursor goes to 3 and
        // "c" is removed.
        KeyRight();
        KeyBackspace();
        break;
    case KEY_BACKSPACE: KeyBackspace(); break;
    case KEY_ENTER: KeyEnter(); break;
    default: TypeCharacter(UnsignedChar(c)); break;
    }
    RedrawFrame();
}

void CBookGump::KeyPageUp()
{
    // The first press goes to the top line, the next to the top of the page before; on page 1 the
    // cursor stays.
    if (cursorLine > 0) {
        cursorLine = 0;
    } else if (spread != 0) {
        if (cursorSide == LEFT_SIDE) {
            PrevPage();
            cursorSide = RIGHT_SIDE;
        } else {
            cursorSide = LEFT_SIDE;
        }
    }
    LimitColumn();
}

void CBookGump::KeyPageDown()
{
    // This is -1 on an empty page, so the key moves straight on to the next page.
    const int lastLine = CursorRecord()->lineCount - 1;
    if (cursorLine < lastLine) {
        cursorLine = lastLine;
    } else if (cursorSide == LEFT_SIDE) {
        if (rightPage != nullptr)
            cursorSide = RIGHT_SIDE;
    } else if (spread + 2 <= pageCount) {
        NextPage();
        cursorSide = LEFT_SIDE;
    }
    cursorLine = std::min(cursorLine, std::max(CursorRecord()->lineCount - 1, 0));
    LimitColumn();
}

void CBookGump::KeyLeft()
{
    if (cursorColumn > 0) {
        --cursorColumn;
    } else if (cursorLine > 0) {
        --cursorLine;
        cursorColumn = LineLength(*CursorRecord(), cursorLine);
    }
}

void CBookGump::KeyRight()
{
    const BOOK_PAGE& record = *CursorRecord();
    if (cursorColumn < LineLength(record, cursorLine)) {
        ++cursorColumn;
    } else if (cursorLine + 1 <= record.lineCount && HasRoom(cursorLine + 2)) {
        ++cursorLine;
        cursorColumn = 0;
    }
}

void CBookGump::KeyUp()
{
    if (cursorLine > 0) {
        --cursorLine;
    } else if (cursorSide == RIGHT_SIDE && leftPage != nullptr) {
        cursorSide = LEFT_SIDE;
        // Up enters the left page below its last line, or on that line if the page is full.
        // Neither Up nor Down turns the book.
        cursorLine = leftPage->lineCount;
        if (!HasRoom(cursorLine + 1))
            cursorLine = std::max(cursorLine - 1, 0);
    }
    LimitColumn();
}

void CBookGump::KeyDown()
{
    const int count = CursorRecord()->lineCount;
    const bool roomBelow = cursorLine < count && HasRoom(cursorLine + 2);
    if (roomBelow) {
        ++cursorLine;
    } else if (cursorSide == LEFT_SIDE && rightPage != nullptr) {
        cursorSide = RIGHT_SIDE;
        cursorLine = 0;
    }
    LimitColumn();
}

void CBookGump::KeyBackspace()
{
    BOOK_PAGE& record = *CursorRecord();
    if (cursorColumn >= 1 && cursorLine < record.lineCount) {
        char* const line = record.lines[cursorLine];
        // The + 1 moves the terminator too: at column 3 of "abcd" the "d" moves over the "c",
        // leaving "abd".
        std::memmove(line + cursorColumn - 1, line + cursorColumn, std::strlen(line + cursorColumn) + 1);
        --cursorColumn;
    } else if (cursorColumn == 0 && cursorLine >= 1) {
        JoinWithLineAbove(record);
    } else {
        // JoinWithPageBefore marks the records itself, since it may turn the page.
        if (cursorColumn == 0 && CursorPage() != 1)
            JoinWithPageBefore();
        return;
    }
    if (record.lineCount == 1 && record.lines[0][0] == '\0')
        record.lineCount = 0;
    record.changed = true;
}

void CBookGump::JoinWithLineAbove(BOOK_PAGE& record)
{
    const int above = cursorLine - 1;
    const int joinAt = LineLength(record, above);
    WorkLine joined;
    JoinInto(joined, record.lines[above],
                  cursorLine < record.lineCount ? record.lines[cursorLine] : "");
    const int cut = WrapCut(joined);
    const int page = CursorPage();
    // Both lines fit on one, so the cursor's line is taken out and later lines move up: "abc" and
    // "def" give "abcdef" with the cursor at column 3.
    if (cut == NO_CUT) {
        StoreLine(record, above, joined);
        PullFrom(page, cursorLine);
        cursorLine = above;
        cursorColumn = joinAt;
        return;
    }
    WorkLine rest;
    JoinInto(rest, joined + cut, "");
    joined[cut] = '\0';
    StoreLine(record, above, joined);
    // A cut before the join point leaves the cursor's place on the line below.
    if (joinAt > cut) {
        // With the join at 10 and the cut at 6, the cursor ends at column 4 of its own line.
        cursorColumn = joinAt - cut;
    } else {
        cursorLine = above;
        cursorColumn = joinAt;
    }
    // `rest` replaces the cursor's line. The cursor must be set by now, because PushLine moves it
    // along if `rest` wraps again.
    Reflow(page, above + 1, rest);
}

void CBookGump::JoinWithPageBefore()
{
    const int page = CursorPage();
    BOOK_PAGE& current = *CursorRecord();
    BOOK_PAGE& before = *PageRecord(page - 1);
    const char* const moving = current.lineCount > 0 ? current.lines[0] : "";
    // The page before needs a line to take the text; if there is nothing to move, it stays empty.
    if (before.lineCount == 0 && moving[0] != '\0')
        StoreLine(before, 0, "");
    const int last = std::max(before.lineCount - 1, 0);
    const int joinAt = LineLength(before, last);
    WorkLine joined;
    JoinInto(joined, before.lineCount > 0 ? before.lines[last] : "", moving);
    const int cut = WrapCut(joined);
    bool cursorMoves = true;
    if (cut == NO_CUT) {
        if (before.lineCount > 0)
            StoreLine(before, last, joined);
        PullFrom(page, 0);
    } else {
        WorkLine rest;
        JoinInto(rest, joined + cut, "");
        joined[cut] = '\0';
        StoreLine(before, last, joined);
        cursorMoves = joinAt <= cut;
        if (!cursorMoves)
            cursorColumn = joinAt - cut;
        Reflow(page, 0, rest);
    }
    // Marked before PrevPage, because turning the page sends the changed records.
    before.changed = true;
    current.changed = true;
    if (!cursorMoves)
        return;
    if (cursorSide == LEFT_SIDE) {
        PrevPage();
        cursorSide = RIGHT_SIDE;
    } else {
        cursorSide = LEFT_SIDE;
    }
    cursorLine = last;
    cursorColumn = joinAt;
}

void CBookGump::KeyEnter()
{
    BOOK_PAGE& record = *CursorRecord();
    const int page = CursorPage();
    if (cursorLine < record.lineCount) {
        // The tail is copied before the line is cut, as both share the same storage: Enter at
        // column 2 of "abcd" gives "ab" and "cd".
        InsertLine(record, cursorLine + 1, record.lines[cursorLine] + cursorColumn);
        record.lines[cursorLine][cursorColumn] = '\0';
    } else {
        StoreLine(record, cursorLine, "");
    }
    record.changed = true;
    for (int next = page; PushPages(next); ++next) {
    }
    // If the page has no line below the cursor, the new line has gone to the top of the next page,
    // and the cursor follows it. On the book's last page it stays.
    if (HasRoom(cursorLine + 2)) {
        ++cursorLine;
    } else if (cursorSide == LEFT_SIDE && rightPage != nullptr) {
        cursorSide = RIGHT_SIDE;
        cursorLine = 0;
    } else if (cursorSide == RIGHT_SIDE && spread + 1 < pageCount) {
        NextPage();
        cursorSide = LEFT_SIDE;
        cursorLine = 0;
    } else {
        LimitColumn();
        return;
    }
    cursorColumn = 0;
}

void CBookGump::TypeCharacter(int c)
{
    if (!FontManager::ValidChar(FONT, c))
        return;
    BOOK_PAGE& record = *CursorRecord();
    if (cursorLine >= record.lineCount)
        StoreLine(record, cursorLine, "");
    WorkLine text;
    const char* const line = record.lines[cursorLine];
    // Typing "x" at column 2 of "abcd" gives "abxcd", built apart because it may be too long for
    // the line until Reflow has wrapped it.
    std::snprintf(text, sizeof text, "%.*s%c%s", cursorColumn, line, static_cast<char>(c), line + cursorColumn);
    ++cursorColumn;
    record.changed = true;
    // cursorColumn is already past the new character, so PushLine can carry the cursor along if
    // that character wraps.
    Reflow(CursorPage(), cursorLine, text);
}
