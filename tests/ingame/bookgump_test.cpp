// Books over a book font of known metrics (every glyph 6 x 14: lines 14 high, so 12 lines a page
// and 26 characters a line): editing as a table of cases (typing and its wrap into the next line
// and the next spread, Enter, Backspace and Delete joining lines and pages, the moves of the
// cursor keys at the edges), the corners' turns and jumps, the requests of a read-only book and the
// header and pages a writable one sends, as the server receives them. A narrow, low font reaches
// the limits of a line and a page (79 characters, 20 lines), and a book of 65,535 pages costs only
// the pages it shows.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memorymanager.h"
#include "gui/inputcontrol.h"
#include "edittest.h"
#include "guitest.h"
#include "ingame/bookgump.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "sentpackets.h"
#include "windowpicture.h"
#include "world/dynamicobj.h"

namespace {

using namespace edittest;
using Bytes = std::vector<std::uint8_t>;
using Pages = std::vector<std::vector<std::string>>;

// The expected packets below spell this serial out byte by byte as 40 00 08 00, so a change here
// has to be made there too.
constexpr std::uint32_t BOOK = 0x40000800;
// Short names for the two values of cursorSide, which keep the table of cases readable.
constexpr int L = CBookGump::LEFT_SIDE;
constexpr int R = CBookGump::RIGHT_SIDE;

std::vector<int> Repeat(int key, int times)
{
    return std::vector<int>(static_cast<std::size_t>(times), key);
}

// A page without a record gives an empty list, the same as a page with no lines. Tests that care
// about the difference ask PageRecord themselves.
std::vector<std::string> Lines(const BOOK_PAGE* record)
{
    std::vector<std::string> lines;
    for (int line = 0; record != nullptr && line < record->lineCount; ++line)
        lines.emplace_back(record->lines[line]);
    return lines;
}

// Eleven times "line" and the given last line make 12 lines, exactly a full page in the 14 pixel
// font. One more line has to push something off the page.
std::vector<std::string> FullPage(const std::string& lastLine)
{
    std::vector<std::string> page(11, "line");
    page.push_back(lastLine);
    return page;
}

// A book item with its window, the server at the other end of the connection.
class BookWindow : public guitest::WindowTest {
protected:
    // The item exists before the window opens because the window is built on it. The fixture keeps
    // its own reference until its destructor runs.
    BookWindow() : object(NewDynamicObj(BOOK, guitest::sample::item::BOOK, 0)) {}
    ~BookWindow() override
    {
        // The windows go before the item is released, since an open book is linked with it.
        // Closing a changed book also sends its pages, and the connection is still there because
        // members outlive the destructor's body.
        CGumpManager::shutdown();
        object->Release();
    }

    // Opens a top-level book and remembers it in `book`. A book still open at the end goes with
    // the shutdown in the destructor, so tests need not delete it.
    CBookGump* Open(int pageCount, int writable, const char* title = "Tales", const char* author = "Orrin")
    {
        book = EK_NEW CBookGump(0, 0, CBookGump::BOOK_ART, object, title, author, pageCount, writable);
        book->PutInGump(nullptr);
        return book;
    }
    // Writes the text straight into the page records, past the editing code, so a case can start
    // from a layout of its own without typing it. Pages beyond the given list are left as they
    // are, and nothing here redraws the window.
    void Fill(const Pages& pages)
    {
        for (std::size_t page = 0; page < pages.size(); ++page) {
            // Pages are numbered from 1, so entry 0 of the list becomes page 1.
            BOOK_PAGE* record = book->PageRecord(static_cast<int>(page) + 1);
            ASSERT_NE(record, nullptr);
            record->lineCount = static_cast<std::uint16_t>(pages[page].size());
            for (std::size_t line = 0; line < pages[page].size(); ++line)
                std::snprintf(record->lines[line], sizeof record->lines[line], "%s", pages[page][line].c_str());
        }
    }
    // Returns one entry for each page up to pageCount, empty pages included. Expected values must
    // therefore list the empty pages as well.
    Pages Written() const
    {
        Pages pages;
        for (int page = 1; page <= book->pageCount; ++page)
            pages.push_back(Lines(book->PageRecord(page)));
        return pages;
    }
    void DoubleClick(int x, int y)
    {
        // The test clock does not move between the two presses, so they count as one double click.
        for (int press = 0; press < 2; ++press) {
            book->HandleLButtonDown(x, y);
            book->HandleLButtonUp(x, y);
        }
    }
    void SingleClick(int x, int y)
    {
        book->HandleLButtonDown(x, y);
        book->HandleLButtonUp(x, y);
        // Moving the clock on by 300 and updating lets the wait for a second press run out.
        // Without it the click could still become the first half of a double one, and the next
        // click of the test would be taken with it.
        guitest::testNow += 300;
        book->MouseUpdate();
    }

    nettest::SentPackets sent;
    CDynamicObj* object;
    // A plain pointer that does not own the window. It dangles once a test closes or deletes the
    // book.
    CBookGump* book = nullptr;
};

class Book : public BookWindow {
protected:
    // The block font has to be in place before Open, as the line and page limits follow from its
    // size. Tests built directly on BookWindow keep the sample set's own fonts.
    Book() { UseBlockFont(CBookGump::FONT, 6, 14); }
};

TEST_F(Book, AWritableBookOpensOnItsTitleSpreadWithItsFieldsAndSizesNothingUpFront)
{
    // The memory is measured just around the opening. Records of 20 lines with 79 characters and
    // an end mark each would take 65,535 x 1,600 bytes, about 105 million, against the limit of
    // one million set here.
    const auto before = MemoryManager::figures().totalAllocatedMemory;
    Open(0xFFFF, 1);
    const auto used = MemoryManager::figures().totalAllocatedMemory - before;
    EXPECT_LT(used, 1000000u) << "65,535 pages would take a hundred megabytes";
    EXPECT_EQ(book->pageCount, 0xFFFF);
    // A spread is numbered by its left page: 0 is the title with page 1 on the right, 2 is pages 2
    // and 3. The number is thus even, and the last spread of 65,535 pages is 65,534.
    EXPECT_EQ(book->spread, 0);
    EXPECT_EQ(object->windows[0], book);
    EXPECT_EQ(book->gumpArt, -CBookGump::BOOK_ART);
    EXPECT_STREQ(book->titleField->text, "Tales");
    EXPECT_STREQ(book->authorField->text, "Orrin");
    EXPECT_EQ(book->titleField->readOnly, 0);
    EXPECT_EQ(book->titleField->multiLine, 1);
    DoubleClick(book->width - 5, 5);
    EXPECT_EQ(book->spread, 0xFFFE) << "the last spread shows page 65,534 and 65,535";
    // Away from the title spread the title field is switched off. The two checks after it mark the
    // ends of the valid range: the last page has a record, page 0 has none.
    EXPECT_EQ(book->titleField->active, 0);
    EXPECT_NE(book->PageRecord(0xFFFF), nullptr);
    EXPECT_EQ(book->PageRecord(0), nullptr);
}

TEST_F(Book, TwelveLinesOfFourteenPixelsFillAPage)
{
    Open(3, 1);
    CGumpManager::EnableKybdCapture(book);
    for (const int key : Repeat(ENTER, 12))
        book->HandleChar(key);
    EXPECT_EQ(Lines(book->PageRecord(1)).size(), 12u);
    EXPECT_EQ(book->spread, 2) << "the thirteenth line has no room: the cursor goes on to page 2";
    EXPECT_EQ(book->cursorSide, L);
    EXPECT_EQ(book->cursorLine, 0);
}

// One row of the editing table: the book before, the cursor's place, the keys, and the book and
// cursor afterwards. `pages` may be shorter than the book, but `expected` needs an entry for each
// of its pages.
struct EditCase {
    const char* name;
    int pageCount;
    Pages pages;
    int spread;
    int side, line, column;
    std::vector<int> keys;
    Pages expected;
    int endSpread;
    int endSide, endLine, endColumn;
};

class BookEditing : public Book, public testing::WithParamInterface<EditCase> {};

TEST_P(BookEditing, ChangesThePagesAndMovesTheCursor)
{
    const EditCase& c = GetParam();
    Open(c.pageCount, 1);
    Fill(c.pages);
    // Spreads are reached by turning, two pages at a time, so a case must name an even spread that
    // the book has. The assertion stops the case if the turn failed, since the cursor would then
    // stand on other pages.
    for (int spread = 0; spread < c.spread; spread += 2)
        book->NextPage();
    ASSERT_EQ(book->spread, c.spread);
    CGumpManager::EnableKybdCapture(book);
    // The cursor is placed after the turns and after the book takes the keyboard, so nothing those
    // steps do to it can reach the case.
    book->cursorSide = c.side;
    book->cursorLine = c.line;
    book->cursorColumn = c.column;
    for (const int key : c.keys)
        book->HandleChar(key);
    EXPECT_EQ(Written(), c.expected);
    EXPECT_EQ(book->spread, c.endSpread);
    EXPECT_EQ(book->cursorSide, c.endSide);
    EXPECT_EQ(book->cursorLine, c.endLine);
    EXPECT_EQ(book->cursorColumn, c.endColumn);
}

// Twenty letters, a blank and "bbbbb" fill a line of 26 exactly. A typed "c" then overflows it,
// the whole word "bbbbbc" moves on, and the cursor ends at column 6 of the line that receives it.
const std::string TWENTY_A(20, 'a');

// Wrapping moves whole words and leaves the blank behind: "the quick brown fox jumps " is 26
// characters, so "over" starts the next line. Joining works the other way and takes only the words
// that fit: 22 letters and "bbb " make 26, so "ccc" stays below. On a full last page there is
// nowhere to go, so the overflowing word is lost and the cursor is pulled back to column 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, BookEditing,
    testing::Values(
        EditCase{"TypingWrapsTheLastWordOntoTheNextLine", 2, {}, 0, R, 0, 0,
                 Keys("the quick brown fox jumps over"), {{"the quick brown fox jumps ", "over"}, {}}, 0, R, 1, 4},
        // The second character overflows the line by its closing blank alone, which stays.
        EditCase{"TypingInTheMiddlePushesTheRestOn", 2, {{"aaaa bbbb cccc dddd eeee f", "gg"}}, 0, R, 0, 0, Keys("xy"),
                 {{"xyaaaa bbbb cccc dddd eeee ", "fgg"}, {}}, 0, R, 0, 2},
        EditCase{"TypingPastAFullRightPageGoesToTheNextSpread", 3, {FullPage(TWENTY_A + " bbbbb")}, 0, R, 11, 26,
                 Keys("c"), {FullPage(TWENTY_A + " "), {"bbbbbc"}, {}}, 2, L, 0, 6},
        EditCase{"TypingPastAFullLeftPageGoesToTheRightPage", 3, {{}, FullPage(TWENTY_A + " bbbbb")}, 2, L, 11, 26,
                 Keys("c"), {{}, FullPage(TWENTY_A + " "), {"bbbbbc"}}, 2, R, 0, 6},
        EditCase{"TypingPastTheFullLastPageDropsTheOverflow", 1, {FullPage(TWENTY_A + " bbbbb")}, 0, R, 11, 26,
                 Keys("c"), {FullPage(TWENTY_A + " ")}, 0, R, 11, 20},
        EditCase{"EnterSplitsTheLineAtTheCursor", 2, {{"hello world"}}, 0, R, 0, 5, {ENTER}, {{"hello", " world"}, {}},
                 0, R, 1, 0},
        EditCase{"EnterOnAFullPageMovesItsLastLineOn", 3, {FullPage("last"), {"next"}}, 0, R, 0, 4, {ENTER},
                 {{"line", "", "line", "line", "line", "line", "line", "line", "line", "line", "line", "line"},
                  {"last", "next"},
                  {}},
                 0, R, 1, 0},
        EditCase{"BackspaceDeletesBeforeTheCursor", 2, {{"hello"}}, 0, R, 0, 5, {BACKSPACE, BACKSPACE},
                 {{"hel"}, {}}, 0, R, 0, 3},
        EditCase{"BackspaceJoinsTheLineAbove", 2, {{"hello", " world"}}, 0, R, 1, 0, {BACKSPACE},
                 {{"hello world"}, {}}, 0, R, 0, 5},
        EditCase{"BackspaceJoinsWhatFitsAndLeavesTheRest", 2, {{std::string(22, 'a'), "bbb ccc"}}, 0, R, 1, 0,
                 {BACKSPACE}, {{std::string(22, 'a') + "bbb ", "ccc"}, {}}, 0, R, 0, 22},
        EditCase{"BackspaceAtTheTopOfPageFourJoinsPageThreeAndTurnsBack", 5,
                 {{}, {}, {"three"}, {"four", "more"}}, 4, L, 0, 0, {BACKSPACE},
                 {{}, {}, {"threefour"}, {"more"}, {}}, 2, R, 0, 5},
        EditCase{"BackspaceAtTheTopOfAFullPagePullsTheNextPageUp", 3, {{"one"}, FullPage("twelve"), {"next"}}, 2, L, 0,
                 0, {BACKSPACE},
                 {{"oneline"},
                  {"line", "line", "line", "line", "line", "line", "line", "line", "line", "line", "twelve", "next"},
                  {}},
                 0, R, 0, 3},
        EditCase{"BackspaceAtTheStartOfPageOneDoesNothing", 2, {{"abc"}}, 0, R, 0, 0, {BACKSPACE}, {{"abc"}, {}}, 0, R,
                 0, 0},
        EditCase{"DeleteJoinsTheNextLine", 2, {{"ab", "cd"}}, 0, R, 0, 2, {DELETE}, {{"abcd"}, {}}, 0, R, 0, 2},
        EditCase{"UpAtTheTopOfPageOneMovesNothing", 2, {{"abc"}}, 0, R, 0, 2, {UP}, {{"abc"}, {}}, 0, R, 0, 2},
        EditCase{"UpFromARightPageGoesToTheLeftPagesEnd", 3, {{}, {"a", "bc"}, {"def"}}, 2, R, 0, 3, {UP},
                 {{}, {"a", "bc"}, {"def"}}, 2, L, 2, 0},
        EditCase{"DownOnAFullLastLeftPageMovesNothing", 4, {{}, {}, {}, FullPage("end")}, 4, L, 11, 1, {DOWN},
                 {{}, {}, {}, FullPage("end")}, 4, L, 11, 1},
        EditCase{"DownFromTheLastLineOfALeftPageGoesRight", 3, {{}, FullPage("end"), {"x"}}, 2, L, 11, 2, {DOWN},
                 {{}, FullPage("end"), {"x"}}, 2, R, 0, 1},
        EditCase{"LeftAtColumnZeroGoesToTheLineAbovesEnd", 2, {{"abc", "de"}}, 0, R, 1, 0, {LEFT},
                 {{"abc", "de"}, {}}, 0, R, 0, 3},
        EditCase{"RightAtTheEndGoesToTheLineAfterTheLast", 2, {{"abc"}}, 0, R, 0, 3, {RIGHT, RIGHT},
                 {{"abc"}, {}}, 0, R, 1, 0},
        EditCase{"PageDownGoesToTheLastLineThenToTheNextSpread", 4, {{"a", "b", "c"}, {"d"}}, 0, R, 0, 0,
                 {PAGE_DOWN, PAGE_DOWN}, {{"a", "b", "c"}, {"d"}, {}, {}}, 2, L, 0, 0},
        EditCase{"PageUpGoesToTheTopThenToTheOtherPage", 4, {{}, {"a"}, {"b", "c"}}, 2, R, 1, 1, {PAGE_UP, PAGE_UP},
                 {{}, {"a"}, {"b", "c"}, {}}, 2, L, 0, 1}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(Book, TheCornersTurnAndJumpToTheFirstAndLastSpreads)
{
    Open(5, 1);
    // Both corners are hit 5 pixels in from the top and the side. With five pages the spreads are
    // 0, 2 and 4, so a single click moves one spread and a double click goes straight to an end.
    const int right = book->width - 5;
    SingleClick(right, 5);
    EXPECT_EQ(book->spread, 2);
    SingleClick(5, 5);
    EXPECT_EQ(book->spread, 0);
    EXPECT_EQ(book->titleField->active, 1) << "the fields come back on the title spread";
    DoubleClick(right, 5);
    EXPECT_EQ(book->spread, 4) << "pages 4 and 5";
    DoubleClick(5, 5);
    EXPECT_EQ(book->spread, 0);
}

TEST_F(Book, TheLastSpreadOfAFourPageBookShowsPageFourAlone)
{
    Open(4, 1);
    DoubleClick(book->width - 5, 5);
    // The left page is number 4 and the right one would be 5, which the book does not have, so the
    // last spread may be half empty.
    EXPECT_EQ(book->spread, 4);
    EXPECT_NE(book->PageRecord(4), nullptr);
    EXPECT_EQ(book->PageRecord(5), nullptr);
}

TEST_F(Book, ARightClickClosesTheBookAndUnlinksIt)
{
    Open(2, 1);
    // This ends the window, so the checks go through the window list and the item and leave `book`
    // alone. The item must no longer point to the closed window.
    book->HandleRButtonUp(10, 10);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(object->windows[0], nullptr);
}

Bytes PageRequest(int page)
{
    // The 13 bytes are the packet number, the length 0x000D, the book's serial, a count of one
    // page, the page number and 0xFFFF. That last value stands where a page with text carries its
    // number of lines. Just the low byte of the page is filled in, enough for the small numbers
    // used here.
    return {0x66, 0x00, 0x0D, 0x40, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00, static_cast<std::uint8_t>(page), 0xFF, 0xFF};
}

TEST_F(Book, AReadOnlyBookAsksForTheShownPagesOfEverySpread)
{
    ASSERT_TRUE(sent.Connected());
    Open(3, 0);
    EXPECT_EQ(book->titleField->readOnly, 1);
    // Opening already asks for page 1, the one page on the title spread. Take hands over what was
    // sent since the last call, so each comparison covers a single step.
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{PageRequest(1)});
    book->NextPage();
    EXPECT_EQ(sent.Take(), (std::vector<Bytes>{PageRequest(2), PageRequest(3)}));
    book->NextPage();
    EXPECT_TRUE(sent.Take().empty()) << "no spread after pages 2 and 3";
    // Because page 1 was let go when the book turned, turning back has to ask for it again, as the
    // next request shows.
    EXPECT_EQ(book->PageRecord(1), nullptr) << "a read-only book keeps only the spread in view";
    book->PrevPage();
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{PageRequest(1)});
    book->HandleChar('x');
    EXPECT_TRUE(Lines(book->PageRecord(1)).empty()) << "nothing is written into a read-only book";
}

TEST_F(Book, ChangingOnlyTheTitleSendsTheHeaderAndNoPage)
{
    ASSERT_TRUE(sent.Connected());
    Open(3, 1);
    // Setting the text from code is followed by a direct HandleUpdate call, which tells the book
    // that its field has changed. The header then leaves with the turn of the page.
    book->titleField->SetText("New title");
    book->HandleUpdate(book->titleField);
    book->NextPage();
    Bytes header{0x93, 0x40, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00};
    const std::string title = "New title", author = "Orrin";
    // The title takes 60 bytes and the author 30, both filled up with zeros: "New title" uses 9
    // and leaves 51. The author is sent too although it did not change.
    for (int i = 0; i < 60; ++i)
        header.push_back(i < static_cast<int>(title.size()) ? static_cast<std::uint8_t>(title[i]) : 0);
    for (int i = 0; i < 30; ++i)
        header.push_back(i < static_cast<int>(author.size()) ? static_cast<std::uint8_t>(author[i]) : 0);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{header});
    book->NextPage();
    EXPECT_TRUE(sent.Take().empty()) << "the header goes once";
}

TEST_F(Book, EachChangedPageIsSentBeforeTheTurnAndOnClosing)
{
    ASSERT_TRUE(sent.Connected());
    Open(3, 1);
    CGumpManager::EnableKybdCapture(book);
    for (const int key : Keys("hi"))
        book->HandleChar(key);
    book->NextPage();
    // The length 0x10 is 13 bytes up to and including the line count, then 'h', 'i' and the
    // closing zero. The count is 1 because a single line was written.
    const Bytes page1{0x66, 0x00, 0x10, 0x40, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 'h', 'i', 0x00};
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{page1});
    // Page 2 is the left page of the spread now in view, so the cursor is put at its top before
    // the typing.
    book->cursorSide = L;
    book->cursorLine = book->cursorColumn = 0;
    for (const int key : {static_cast<int>('a'), ENTER, static_cast<int>('b')})
        book->HandleChar(key);
    // Deleting the window stands for closing it and must send the page that was changed but not
    // yet turned. Page 1 went with the turn and is not sent again. `book` must not be used after
    // this.
    delete book;
    // Two lines, each with its closing zero, add 4 bytes to the 13 and give the length 0x11.
    const Bytes page2{0x66, 0x00, 0x11, 0x40, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02,
                      'a',  0x00, 'b',  0x00};
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{page2});
}

// Glyphs one pixel wide and eight high: the page width holds 156 characters and the page height 22
// lines, more than a line and a page keep.
class NarrowFontBook : public Book {
protected:
    // The base constructor has already set the 6 x 14 font. This one runs after it and replaces
    // that font, so the order of construction matters.
    NarrowFontBook() { UseBlockFont(CBookGump::FONT, 1, 8); }

    // Every page keeps at most 20 lines of at most 79 characters.
    void ExpectWithinLimits() const
    {
        for (int page = 1; page <= book->pageCount; ++page) {
            const std::vector<std::string> lines = Lines(book->PageRecord(page));
            EXPECT_LE(lines.size(), 20u) << "page " << page;
            for (const std::string& line : lines)
                EXPECT_LE(line.size(), 79u) << "page " << page;
        }
    }
};

TEST_F(NarrowFontBook, ALineKeepsSeventyNineCharactersAndAPageTwentyLines)
{
    Open(2, 1);
    CGumpManager::EnableKybdCapture(book);
    // A hundred letters without a blank offer no place to wrap, so the line breaks at its limit:
    // 79 stay and 21 go to the next line, where the cursor follows.
    for (const int key : Keys(std::string(100, 'a')))
        book->HandleChar(key);
    EXPECT_EQ(Lines(book->PageRecord(1)), (std::vector<std::string>{std::string(79, 'a'), std::string(21, 'a')}));
    EXPECT_EQ(book->cursorLine, 1);
    EXPECT_EQ(book->cursorColumn, 21);
    book->cursorLine = 0;
    book->cursorColumn = 0;
    // Twenty-five new lines from the top are more than the 20 a page keeps, so page 1 fills up and
    // the rest has to go past its end.
    for (const int key : Repeat(ENTER, 25))
        book->HandleChar(key);
    ExpectWithinLimits();
    EXPECT_EQ(Lines(book->PageRecord(1)).size(), 20u);
    // The letters go in wherever the cursor ended up. Just the limits are checked, since this test
    // does not fix the exact layout.
    for (const int key : Keys(std::string(200, 'b')))
        book->HandleChar(key);
    ExpectWithinLimits();
}

TEST_F(NarrowFontBook, JoiningTwoFullLinesKeepsBothWithinTheirLimit)
{
    Open(2, 1);
    // The first line is already at its limit, so joining can move no character up. The text stays
    // as it was and the cursor alone changes place.
    Fill({{std::string(79, 'a'), std::string(79, 'b')}});
    CGumpManager::EnableKybdCapture(book);
    book->cursorLine = 1;
    book->cursorColumn = 0;
    book->HandleChar(BACKSPACE);
    EXPECT_EQ(Lines(book->PageRecord(1)), (std::vector<std::string>{std::string(79, 'a'), std::string(79, 'b')}));
    EXPECT_EQ(book->cursorLine, 0) << "the cut lies at the join: the cursor ends the line above";
    EXPECT_EQ(book->cursorColumn, 79);
}

// A spread as the tests draw it: the art, the corners, the pages' lines and the page numbers.
windowpicture::Picture ExpectedSpread(int spread, int pageCount, const Pages& shown)
{
    using namespace windowpicture;
    // The size comes from the sample set's art and not from the window, so a window of the wrong
    // size fails the comparison too.
    const guitest::RefImage art = guitest::SampleGump(CBookGump::BOOK_ART);
    Picture picture = Blank(art.width, art.height);
    Art(picture, CBookGump::BOOK_ART, 0, 0);
    // A corner is drawn only where there is a spread to turn to. For five pages, spread 2 has
    // both, as 2 + 1 is below 5, while spread 4 has no right corner, as 4 + 1 is not.
    if (spread != 0)
        Art(picture, CBookGump::BOOK_ART + 1, 0, 0);
    if (spread + 1 < pageCount)
        Art(picture, CBookGump::BOOK_ART + 2, art.width - guitest::SampleGump(CBookGump::BOOK_ART + 2).width, 0);
    const Text labels(4, 902), text(4, 18), numbers(9, 902);
    // "Aq" has both a tall letter and one that reaches below the line, so lines share one height
    // and baseline whatever letters they hold.
    const int lineHeight = text.Height("Aq"), baseline = text.Baseline("Aq");
    if (spread == 0) {
        labels.Draw(picture, 78, 32 + baseline, "TITLE", CBookGump::rLPage);
        labels.Draw(picture, 88, 132 + baseline, "by", CBookGump::rLPage);
    }
    for (int side = 0; side < 2; ++side) {
        const RECT& page = side == 0 ? CBookGump::rLPage : CBookGump::rRPage;
        // On the title spread the left side gets number 0 and is skipped. Its entry in `shown` is
        // a placeholder, but it must be there because the list is indexed by side.
        const int number = spread + side;
        if (number < 1 || number > pageCount)
            continue;
        int top = page.top;
        for (const std::string& line : shown[static_cast<std::size_t>(side)]) {
            text.Draw(picture, page.left, top + baseline, line, page);
            top += lineHeight;
        }
        const std::string label = std::to_string(number);
        // The number is centred on x 116 on the left page and 302 on the right: a label 6 pixels
        // wide on the left starts at 113.
        numbers.Draw(picture, (side == 0 ? 116 : 302) - numbers.Width(label) / 2, 202 + numbers.Baseline("Aq"), label,
                     RECT{0, 0, art.width, art.height});
    }
    return picture;
}

TEST_F(BookWindow, TheTitleSpreadAndAPageSpreadMatchTheirGoldenPictures)
{
    Open(5, 1);
    Fill({{"Day one:", "I set out."}, {"Rain all day."}, {"The river,", "then the hills."}});
    // Fill changed the records behind the window's back, so the frame has to be drawn anew before
    // it is compared. The turn below needs no such call.
    book->RedrawFrame();
    const windowpicture::Picture title = ExpectedSpread(0, 5, {{}, {"Day one:", "I set out."}});
    EXPECT_TRUE(guitest::MatchesGolden(title, "book_title_spread"));
    EXPECT_TRUE(windowpicture::FrameOf(book) == title);
    book->NextPage();
    const windowpicture::Picture pages = ExpectedSpread(2, 5, {{"Rain all day."}, {"The river,", "then the hills."}});
    EXPECT_TRUE(guitest::MatchesGolden(pages, "book_spread"));
    EXPECT_TRUE(windowpicture::FrameOf(book) == pages);
}

}  // namespace
