#pragma once
// CBookGump: a book item shown open, two pages side by side, in which the player may write when
// the server allows it. Pages are numbered from 1; the spread names the left page and is always
// even, so spread 0 shows the title page (title and author fields) on the left and page 1 on the
// right. The server opens the book with its header (0x93) and fills pages with 0x66.
//
// A writable book keeps a record of every page it has shown, received or edited (a record is made
// on demand: the page count sizes nothing) and sends the header when the title or author changed
// and every changed page before each page turn and when it closes. A read-only book keeps the two
// pages in view and asks the server for the pages of every spread it turns to.
//
// Invariants, whatever the font: a line holds at most MAX_LINE_CHARS characters and a page at most
// MAX_LINES lines after every edit (a page has room for n lines while n <= MAX_LINES and n line
// heights fit the page height); the cursor lies on a shown page, at a line up to the page's line
// count and a column up to that line's length.
//
// The book is also the base of the spell book, which uses only the spread, the page count and the
// window's mouse and drawing shell (the protected constructor).

#include <cstdint>
#include <map>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CDynamicObj;
class CInputControl;

struct BOOK_PAGE {
    static constexpr int MAX_LINES = 20;
    static constexpr int LINE_BYTES = 80;
    // Lines at and after the line count are not shown. The slot after the last line holds a line in
    // transit while an edit moves lines on to the next page.
    std::uint16_t lineCount = 0;
    char lines[MAX_LINES + 1][LINE_BYTES] = {};
    // Set by every edit that touches the page, cleared when the page is sent.
    bool changed = false;
};

class CBookGump : public CGump {
public:
    static constexpr const char* NAME = "book gump";
    static constexpr const char* FRAME_TAG = "book gump frame";
    // The art of the books the server opens.
    static constexpr int BOOK_ART = 510;
    static constexpr int MAX_LINES = BOOK_PAGE::MAX_LINES;
    static constexpr int MAX_LINE_CHARS = BOOK_PAGE::LINE_BYTES - 1;
    static constexpr int TITLE_BYTES = 60;
    static constexpr int AUTHOR_BYTES = 32;
    static constexpr int MAX_TITLE_CHARS = 59;
    static constexpr int MAX_AUTHOR_CHARS = 29;
    static constexpr int FONT = 4;
    static constexpr int PAGE_SOUND = 85;
    // The page rectangles (the right and bottom edges exclusive for clipping, inclusive for hits).
    static constexpr RECT rLPage{38, 32, 194, 210};
    static constexpr RECT rRPage{224, 32, 380, 210};
    static constexpr int PAGE_WIDTH = rLPage.right - rLPage.left;
    static constexpr int PAGE_HEIGHT = rLPage.bottom - rLPage.top;
    // The cursor's side.
    static constexpr int RIGHT_SIDE = 0;
    static constexpr int LEFT_SIDE = 1;

    // The book `book` with gump art `art` (its corners at art + 1 and art + 2) at (x, y): title and
    // author copied (cut to their fields), spread 0, the fields made, painted; a read-only book asks
    // for page 1. Registers itself as the book's first window; the creator links it.
    CBookGump(int x, int y, int art, CDynamicObj* book, const char* title, const char* author, int pageCount,
              int writable);
    // Sends what changed, plays the page sound and unlinks from the book.
    ~CBookGump() override;

    // The frame's opaque pixels.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    void HandleChar(int c) override;
    // The title or author field changed.
    void HandleUpdate(CGump* control) override;
    bool IsBookGump() override { return true; }
    // The caret goes with the focus.
    void HandleKeyboardRelease() override { RedrawFrame(); }

    virtual void RedrawFrame();
    virtual void NextPage();
    virtual void PrevPage();
    virtual void HandleSingleLeftClick(int x, int y);
    virtual void HandleDoubleLeftClick(int x, int y);

    // The header handler's new title and author (cut to their fields); repaints.
    void SetHeader(const char* newTitle, const char* newAuthor);
    // The record of page `page`, made when it is first asked for: a writable book's record of that
    // page, a read-only book's record of it while it is in view; null for a page the book keeps no
    // record of (outside 1 to the page count, or a read-only page out of view). Received pages go
    // here.
    BOOK_PAGE* PageRecord(int page);
    // A received page was stored: a read-only book repaints, a writable one when the page is in view.
    void PageReceived(int page);
    // Writable books with a book object: the header when it changed (0x93), then every changed page
    // (0x66), each sent once.
    void WritePages();

    std::int32_t writable = 0;
    std::int32_t headerChanged = 0;
    std::uint16_t spread = 0;
    std::uint16_t pageCount = 0;
    char title[TITLE_BYTES] = {};
    char author[AUTHOR_BYTES] = {};
    CInputControl* titleField = nullptr;
    CInputControl* authorField = nullptr;
    std::int32_t cursorSide = RIGHT_SIDE;
    std::int32_t cursorLine = 0;
    std::int32_t cursorColumn = 0;
    std::int32_t pressed = 0;
    ClickTimer clicks;

protected:
    // The shell of a derived window (the spell book): a window of `frames` frames of the given
    // size showing `book`, with no page store, fields or requests and no sound.
    CBookGump(int x, int y, CDynamicObj* book, int frames, int width, int height);

    static void PlayPageSound();
    // The line height of the book font and the page rooms it gives.
    int LineHeight() const { return lineHeight; }
    bool HasRoom(int lines) const;

private:
    enum class Moved { NOTHING, NEXT_LINE, NEXT_PAGE };
    // A line's text with room for two lines, where joins and insertions are made before the cut.
    static constexpr int WORK_BYTES = 2 * BOOK_PAGE::LINE_BYTES;
    using WorkLine = char[WORK_BYTES];

    void MakeFields();
    void ShowFields(bool shown);
    // Takes the page records of the spread (a read-only book's emptied until the server answers).
    void ShowSpread();
    // A read-only book asks for the pages of the spread that exist.
    void RequestSpread();
    void RequestPage(int page);
    void SendHeader();
    void SendPage(int page, BOOK_PAGE& record);
    // Turns to another spread: writes pages first and shows the fields on spread 0.
    void TurnTo(int newSpread);
    // The spread that shows the last page.
    int LastSpread() const;

    void DrawPages(std::uint16_t* pixels);
    void DrawPageLines(const BOOK_PAGE* record, const RECT& page, std::uint16_t* pixels);
    void DrawCaret(std::uint16_t* pixels);
    void DrawPageNumbers(std::uint16_t* pixels);
    void PlaceCursorAt(int x, int y);

    // The cursor's page number and record.
    int CursorPage() const;
    BOOK_PAGE* CursorRecord();
    static int LineLength(const BOOK_PAGE& record, int line);
    void LimitColumn();
    // Holds the cursor within its page after the page changed under it (a page from the server).
    void KeepCursorInPage();
    // The cursor follows text moved to line 0 of the page after its own, at `column`.
    void CursorToNextPage(int column);

    // Where a line that is too long is cut: NO_CUT when it fits the page width and
    // MAX_LINE_CHARS, else the number of characters that stay.
    int WrapCut(const char* text) const;
    static void StoreLine(BOOK_PAGE& record, int line, const char* text);
    static void RemoveLine(BOOK_PAGE& record, int line);
    static void InsertLine(BOOK_PAGE& record, int line, const char* text);

    // Line `line` of page `page` holds `text`: what fits is stored, and `text` becomes the text of
    // the line the rest moved to (NEXT_LINE or NEXT_PAGE) when some moved.
    Moved PushLine(int page, int line, WorkLine& text);
    // Reflows from line `line` of page `page`, which holds `text`, onward.
    void Reflow(int page, int line, WorkLine& text);
    // A page with one line too many gives its last line to the next page (or drops it on the last
    // page): true when a line moved on.
    bool PushPages(int page);
    // Removes a line of a page and pulls the next page's first line up when the page was full:
    // true when it did.
    bool PullPages(int page, int line);
    void PullFrom(int page, int line);

    void KeyPageUp();
    void KeyPageDown();
    void KeyLeft();
    void KeyRight();
    void KeyUp();
    void KeyDown();
    void KeyBackspace();
    void JoinWithLineAbove(BOOK_PAGE& record);
    void JoinWithPageBefore();
    void KeyEnter();
    void TypeCharacter(int c);

    std::int32_t bookArt = BOOK_ART;
    std::int32_t lineHeight = 0;
    BOOK_PAGE* leftPage = nullptr;
    BOOK_PAGE* rightPage = nullptr;
    // Writable books: the records by page number; read-only books: the left and the right page in
    // view.
    std::map<int, BOOK_PAGE> pages;
    BOOK_PAGE inView[2];
};
