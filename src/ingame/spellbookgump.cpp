/*
 * Paints a container object as an open book of two-page spreads and turns mouse input into page
 * turns, casts and draggable spell icons. Index pages come first, one per circle, then one page
 * for each item in the container, so an item's place in the contents list ties together its index
 * line, its page and its spell. The shared state is spread, the number of the left page, from
 * which RedrawFrame repaints the book after a change. HandleLButtonDown records a press;
 * MouseUpdate then carries out single clicks, HandleLButtonUp double clicks, and captured moves
 * drag the window or pull out an icon.
 */
#include "ingame/spellbookgump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/spelltable.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "ingame/spellicongump.h"
#include "net/spellcasting.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/objectwindows.h"

namespace {

constexpr int LEFT_CORNER_ART = 2235, RIGHT_CORNER_ART = 2236;
constexpr int LEFT_CORNER_X = 50, RIGHT_CORNER_X = 321, CORNER_Y = 8;
constexpr int FIRST_TAB_ART = 2225;
constexpr int TAB_Y = 175;
constexpr int TAB_X[NUM_CIRCLES] = {58, 93, 130, 164, 227, 260, 297, 332};
constexpr int ICON_ART = CSpellIconGump::FIRST_ICON_ART;
constexpr int ICON_Y = 40;
constexpr int SEPARATOR_ART = 2101;
constexpr int HEADING_FONT = 6, HEADING_HUE = 0;
constexpr int NAME_FONT = 9, NAME_HUE = 648;
constexpr int RUNE_FONT = 8;
constexpr int BASELINE_FONT = 7;
constexpr int INDEX_TITLE_X = 44;
constexpr int TITLE_Y = 10, CIRCLE_Y = 30, FIRST_ENTRY_Y = 46;
// Clicks on index lines are measured from here, while drawing starts at FIRST_ENTRY_Y plus the
// baseline. The two must move together, or a click picks a neighbouring line.
constexpr int ENTRY_LINE_TOP = 48;
constexpr int NAME_TOP = 34, TEXT_GAP = 6, RUNE_GAP = 4, WRAP_ADVANCE = 14;
// The gaps are added to the icon's height. With an icon 44 pixels high the separator is at 88, the
// "Reagents:" baseline at 92 plus the font baseline and the first reagent 16 pixels below that.
constexpr int SEPARATOR_GAP = 44, REAGENTS_GAP = 48, FIRST_REAGENT_GAP = 64, REAGENT_ADVANCE = 14;
constexpr int MARKER_TOP_ART_LEFT = 2221, MARKER_TOP_ART_RIGHT = 2222;
constexpr int MARKER_ART_LEFT = 2223, MARKER_ART_RIGHT = 2224;
constexpr int MARKER_X_LEFT = 184, MARKER_X_RIGHT = 203;
constexpr int MARKER_TOP_Y_LEFT = 2, MARKER_TOP_Y_RIGHT = 3;
constexpr int MARKER_ENTRY_DROP = 6;
constexpr int MINIMIZE_LEFT = 3, MINIMIZE_TOP = 100, MINIMIZE_RIGHT = 21, MINIMIZE_BOTTOM = 118;
// The middle of a 640 by 480 screen.
constexpr int SCREEN_CENTRE_X = 320, SCREEN_CENTRE_Y = 240;
// Passed as the x position, this centres the window on both axes, and the given y is then ignored.
constexpr int CENTRED = -1;
constexpr int DRAG_DISTANCE = 5;
// A new icon appears with its corner this far up and left of the pointer.
constexpr int ICON_GRAB = 20;
// The page number and the counts are stored in 16 bits, so values are capped here before the casts
// to keep them from wrapping round to small numbers.
constexpr int MAX_PAGE_COUNT = 0xFFFF;
// A tall letter and one with a descender, so that the measured height covers both.
constexpr const char* MEASURE = "Aq";

int Baseline(int font)
{
    int width = 0, height = 0, baseline = 0;
    FontManager::CalcInfo(font, MEASURE, &width, &height, &baseline);
    return baseline;
}

int LineHeightOf(int font)
{
    int width = 0, height = 0, baseline = 0;
    FontManager::CalcInfo(font, MEASURE, &width, &height, &baseline);
    return height;
}

int TextWidth(int font, const char* text)
{
    return FontManager::GetStringWidth(font, static_cast<int>(std::strlen(text)), text);
}

int PageWidth(const RECT& page)
{
    return page.right - page.left;
}

// Both edges count as inside. Icons share one row on either page, so only the left edge differs.
bool InIcon(int x, int y, int left, GumpSize icon)
{
    return x >= left && x <= left + icon.width && y >= ICON_Y && y <= ICON_Y + icon.height;
}

}  // namespace

CSpellBookGump::CSpellBookGump(int theX, int theY, CDynamicObj* book)
    : CBookGump(theX, theY, book, 2, GumpArtSize(ART).width, GumpArtSize(ART).height + EXTRA_ROWS)
{
    const int frame_width = GumpArtSize(ART).width;
    EK_ASSERT(frame_width);
    const GumpSize minimizedSize = GumpArtSize(MINIMIZED_ART);
    const int min_width = minimizedSize.width;
    EK_ASSERT(min_width);
    const CDynamicObj* const pAssocObj = book;
    EK_ASSERT(pAssocObj);
    name = NAME;
    gumpArt = ART;
    // The book object points back at its window. The destructor undoes this link.
    if (book->IsContainer())
        static_cast<CContainerObj*>(book)->pContainerGump = this;
    pSpellBookObj = book;
    CountSpells();
    spread = 1;
    // Opens at the index spread listing the last spell cast if this book holds it, otherwise at
    // the first spread.
    if (const int lastSpread = IndexSpreadOfLastSpell(); lastSpread > 0)
        spread = static_cast<std::uint16_t>(lastSpread);
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    minWidth = minimizedSize.width;
    minHeight = minimizedSize.height;
    frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
    CopyGumpToBuf(tp_pixcpy, MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
    // Needs the width and height set by the base constructor. A window 400 wide gets x = 320 - 200
    // = 120, and the normal and minimized forms start from the same corner.
    if (theX == CENTRED) {
        x = normalX = minX = SCREEN_CENTRE_X - width / 2;
        y = normalY = minY = SCREEN_CENTRE_Y - height / 2;
    }
    auto* minimize = EK_NEW CButtonGump(MINIMIZE_LEFT, MINIMIZE_TOP, MINIMIZE_RIGHT, MINIMIZE_BOTTOM, this,
                                        CButtonGump::PUSH, 0, &CGump::MinimizeParentGump, 0);
    minimize->PutInGump(this);
    // Comes after the spread is chosen and the frame bitmap exists, since RedrawFrame returns at
    // once without a bitmap.
    RedrawFrame();
    PlayPageSound();
}

CSpellBookGump::~CSpellBookGump()
{
    if (pObj != nullptr && pObj->IsContainer()) {
        CContainerObj* const book = static_cast<CContainerObj*>(pObj);
        // Another window may have taken over the book's link since, so it is cleared only while it
        // still names this one.
        if (book->pContainerGump == this)
            book->pContainerGump = nullptr;
    }
    if (pSpellBookObj == pObj)
        pSpellBookObj = nullptr;
}

const CContainerObj* CSpellBookGump::Book() const
{
    return pObj != nullptr && pObj->IsContainer() ? static_cast<const CContainerObj*>(pObj) : nullptr;
}

// An item's amount encodes its spell: 1 is spell 0, and NUM_SPELLS is the last one. Amounts
// outside that range give -1, which callers must check before indexing the spell tables.
int CSpellBookGump::SpellOf(const CObj* item)
{
    const int amount = item->amount;
    return amount >= 1 && amount <= NUM_SPELLS ? amount - 1 : -1;
}

// Walks the linked list to its nth item, counting from 0. The result is -1 for a missing book, a
// negative or too large n, or an item that is no spell.
int CSpellBookGump::GetSpellNumber(int n) const
{
    const CContainerObj* const book = Book();
    if (book == nullptr || n < 0)
        return -1;
    const CObj* item = book->contents;
    for (int i = 0; item != nullptr && i < n; ++i)
        item = item->pNextObj;
    return item != nullptr ? SpellOf(item) : -1;
}

// Left pages are odd, so an even page belongs to the spread one lower: 5 and 6 both give 5. Pages
// start at 1; page 0 would give -1.
int CSpellBookGump::SpreadOf(int page)
{
    return page % 2 == 0 ? page - 1 : page;
}

// Returns 0 for "none", which cannot be confused with a spread because they start at 1. An index
// page has the number of its circle, so the circle converts directly.
int CSpellBookGump::IndexSpreadOfLastSpell() const
{
    const CContainerObj* const book = Book();
    if (book == nullptr || lastSpellCast < 0)
        return 0;
    for (const CObj* item = book->contents; item != nullptr; item = item->pNextObj)
        if (SpellOf(item) == lastSpellCast)
            return SpreadOf(GetCircle(lastSpellCast));
    return 0;
}

// Counts every item, even one that SpellOf rejects. Such an item keeps a blank page, so page
// numbers stay in step with places in the contents list.
void CSpellBookGump::CountSpells()
{
    int count = 0;
    if (const CContainerObj* const book = Book())
        for (const CObj* item = book->contents; item != nullptr && count < MAX_PAGE_COUNT; item = item->pNextObj)
            ++count;
    spellCount = static_cast<std::uint16_t>(count);
    pageCount = static_cast<std::uint16_t>(std::min(INDEX_PAGES + count, MAX_PAGE_COUNT));
}

int CSpellBookGump::IndexTextBaseline() const
{
    return Baseline(BASELINE_FONT);
}

// Painting.

void CSpellBookGump::RedrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    // The contents may have changed since the last painting, so the pages are recounted first. If
    // the open spread no longer exists, the last one is shown.
    CountSpells();
    if (spread > pageCount)
        spread = static_cast<std::uint16_t>(SpreadOf(pageCount));
    std::uint16_t* const pixels = BitmapPixels(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    CopyGumpToBuf(tp_pixcpy, ART, 0, 0, pixels, rowStride, height);
    if (spread > 1)
        CopyGumpToBuf(tp_pixcpy, LEFT_CORNER_ART, LEFT_CORNER_X, CORNER_Y, pixels, rowStride, height);
    // The corner appears only if a page lies beyond the right one. With 11 pages it shows at
    // spread 9 but not at 11; NextPage applies the same test.
    if (spread + 1 < pageCount)
        CopyGumpToBuf(tp_pixcpy, RIGHT_CORNER_ART, RIGHT_CORNER_X, CORNER_Y, pixels, rowStride, height);
    for (int tab = 0; tab < NUM_CIRCLES; ++tab)
        CopyGumpToBuf(tp_pixcpy, FIRST_TAB_ART + tab, TAB_X[tab], TAB_Y, pixels, rowStride, height);
    if (spread <= indexPages) {
        DrawIndexPage(spread, true, pixels);
        DrawIndexPage(spread + 1, false, pixels);
        return;
    }
    // Converts page numbers to places in the list. With 8 index pages, spread 9 shows items 0 and
    // 1; if the book has 9 pages in all, the right side stays empty.
    DrawSpellPage(spread - indexPages - 1, true, pixels);
    if (spread + 1 <= pageCount)
        DrawSpellPage(spread - indexPages, false, pixels);
}

void CSpellBookGump::DrawIndexPage(int circle, bool left, std::uint16_t* pixels)
{
    const RECT& page = left ? rLPageSpBk : rRPageSpBk;
    const int baseline = IndexTextBaseline();
    FontManager::DrawStringBuf(page.left + INDEX_TITLE_X, TITLE_Y + baseline, HEADING_FONT, HEADING_HUE, "INDEX", pixels,
                               rowStride, &page);
    FontManager::DrawStringBuf(page.left, CIRCLE_Y + baseline, HEADING_FONT, HEADING_HUE, GetCircleName(circle), pixels,
                               rowStride, &page);
    const CContainerObj* const book = Book();
    if (book == nullptr)
        return;
    const int advance = LineHeightOf(NAME_FONT);
    int y = FIRST_ENTRY_Y;
    for (const CObj* item = book->contents; item != nullptr && y < page.bottom; item = item->pNextObj) {
        // Skipped items do not advance y, so the lines stay packed. GetIndexItemAt counts lines by
        // the same test and must be changed along with this one.
        const int spell = SpellOf(item);
        if (spell < 0 || GetCircle(spell) != circle)
            continue;
        FontManager::DrawStringBufEllips(page.left, y + baseline, NAME_FONT, NAME_HUE, GetSpellName(spellTable[spell]),
                                         pixels, rowStride, &page);
        if (spell == lastSpellCast)
            DrawMarkers(left, y + MARKER_ENTRY_DROP, pixels);
        y += advance;
    }
}

void CSpellBookGump::DrawSpellPage(int item, bool left, std::uint16_t* pixels)
{
    const int spell = GetSpellNumber(item);
    if (spell < 0)
        return;
    const RECT& page = left ? rLPageSpBk : rRPageSpBk;
    const GumpSize icon = GumpArtSize(ICON_ART);
    const int baseline = IndexTextBaseline();
    DrawSpellHeading(spell, left, pixels);
    CopyGumpToBuf(tp_pixcpy, ICON_ART + spell, page.left, ICON_Y, pixels, rowStride, height);
    const int textX = page.left + icon.width + TEXT_GAP;
    const int wrapWidth = PageWidth(page) - icon.width - TEXT_GAP;
    // The returned height places the runes below a name that may wrap: a height of 28 puts them at
    // 34 + 4 + 28 = 66.
    const int nameHeight = FontManager::DrawStringBufWrap(textX, NAME_TOP, HEADING_FONT, HEADING_HUE,
                                                          GetSpellName(spellTable[spell]), wrapWidth, pixels,
                                                          rowStride, &page, 0, WRAP_ADVANCE);
    FontManager::DrawStringBufWrap(textX, NAME_TOP + RUNE_GAP + nameHeight, RUNE_FONT, NAME_HUE, spellRunes[spell],
                                   wrapWidth, pixels, rowStride, &page, 0, WRAP_ADVANCE);
    DrawBar(page.left, SEPARATOR_GAP + icon.height, SEPARATOR_ART, frames[0].pBMP, &page);
    FontManager::DrawStringBuf(page.left, icon.height + REAGENTS_GAP + baseline, HEADING_FONT, HEADING_HUE,
                               "Reagents:", pixels, rowStride, &page);
    int y = icon.height + FIRST_REAGENT_GAP + baseline;
    // Each character of the string stands for one reagent and takes a row of its own; an empty
    // string leaves just the heading.
    for (const char* digit = spellReagents[spell]; *digit != '\0'; ++digit) {
        FontManager::DrawStringBuf(page.left, y, NAME_FONT, NAME_HUE, GetReagentName(*digit), pixels, rowStride, &page);
        y += REAGENT_ADVANCE;
    }
    if (spell == lastSpellCast)
        DrawMarkers(left, ICON_Y, pixels);
}

// The circle's name centred on the page by its width in the name font, kept clear of the left
// corner and of the right corner's edge.
void CSpellBookGump::DrawSpellHeading(int spell, bool left, std::uint16_t* pixels)
{
    const RECT& page = left ? rLPageSpBk : rRPageSpBk;
    const char* const circleName = GetCircleName(GetCircle(spell));
    const int measured = TextWidth(NAME_FONT, circleName);
    int x = page.left + (PageWidth(page) - measured) / 2;
    // On the right page the left edge is applied last and wins over the corner. With the page
    // starting at 220 and a name 110 wide, the corner allows 321 - 110 = 211, so the name starts
    // at 220.
    if (left)
        x = std::max(x, LEFT_CORNER_X + GumpArtSize(LEFT_CORNER_ART).width);
    else
        x = std::max(std::min(x, RIGHT_CORNER_X - measured), static_cast<int>(page.left));
    FontManager::DrawStringBufEllips(x, TITLE_Y + IndexTextBaseline(), HEADING_FONT, HEADING_HUE, circleName, pixels,
                                     rowStride, &page);
}

// The upper marker has a fixed place; secondY sets the lower one beside the index entry or level
// with the icon.
void CSpellBookGump::DrawMarkers(bool left, int secondY, std::uint16_t* pixels)
{
    if (left) {
        CopyGumpToBuf(tp_pixcpy, MARKER_TOP_ART_LEFT, MARKER_X_LEFT, MARKER_TOP_Y_LEFT, pixels, rowStride, height);
        CopyGumpToBuf(tp_pixcpy, MARKER_ART_LEFT, MARKER_X_LEFT, secondY, pixels, rowStride, height);
    } else {
        CopyGumpToBuf(tp_pixcpy, MARKER_TOP_ART_RIGHT, MARKER_X_RIGHT, MARKER_TOP_Y_RIGHT, pixels, rowStride, height);
        CopyGumpToBuf(tp_pixcpy, MARKER_ART_RIGHT, MARKER_X_RIGHT, secondY, pixels, rowStride, height);
    }
}

// The form's frame must be selected before drawing. A minimized book is drawn only while active,
// directly from its frame and not through CGump::DrawGump.
void CSpellBookGump::DrawGump(RECT* clip)
{
    SelectFrameOfForm();
    if (minimized == 0)
        CGump::DrawGump(clip);
    else if (active != 0)
        DrawCurrentFrame(clip);
}

bool CSpellBookGump::InThisGump(int px, int py)
{
    return OnFrameOfForm(px, py);
}

// Turning pages and clicks.

void CSpellBookGump::Turn(int newSpread)
{
    spread = static_cast<std::uint16_t>(newSpread);
    RedrawFrame();
    PlayPageSound();
}

void CSpellBookGump::NextPage()
{
    if (spread + 1 < pageCount)
        Turn(spread + 2);
}

void CSpellBookGump::PrevPage()
{
    if (spread >= 2)
        Turn(spread - 2);
}

void CSpellBookGump::HandleSingleLeftClick(int px, int py)
{
    if (minimized != 0)
        return;
    const GumpSize tab = GumpArtSize(FIRST_TAB_ART);
    if (py >= TAB_Y && py < TAB_Y + tab.height) {
        // Tabs are numbered by circle, and two neighbours share a spread: circles 3 and 4 both
        // open spread 3. This repaints without the page sound that Turn plays.
        for (int circle = 1; circle <= NUM_CIRCLES; ++circle) {
            if (px >= TAB_X[circle - 1] && px < TAB_X[circle - 1] + tab.width) {
                spread = static_cast<std::uint16_t>(SpreadOf(circle));
                RedrawFrame();
                return;
            }
        }
    }
    const GumpSize leftCorner = GumpArtSize(LEFT_CORNER_ART);
    const GumpSize rightCorner = GumpArtSize(RIGHT_CORNER_ART);
    if (py >= CORNER_Y && py < CORNER_Y + leftCorner.height && px >= LEFT_CORNER_X &&
        px < LEFT_CORNER_X + leftCorner.width) {
        PrevPage();
        return;
    }
    if (py >= CORNER_Y && py < CORNER_Y + rightCorner.height && px >= RIGHT_CORNER_X &&
        px < RIGHT_CORNER_X + rightCorner.width) {
        NextPage();
        return;
    }
    if (spread > indexPages)
        return;
    if (const int item = GetIndexItemAt(px, py); item >= 0) {
        // Item 5 in a book with 8 index pages is on page 14, so spread 13 opens with it on the
        // right.
        spread = static_cast<std::uint16_t>(std::min(SpreadOf(indexPages + item + 1), MAX_PAGE_COUNT));
        RedrawFrame();
    }
}

// Returns the item's place in the whole contents list, not its line on the page, so the result
// fits both GetSpellNumber and the page calculation.
int CSpellBookGump::GetIndexItemAt(int px, int py) const
{
    if (spread < 1 || spread > indexPages || py < rLPageSpBk.top || py > rLPageSpBk.bottom)
        return -1;
    int circle = 0;
    if (px >= rLPageSpBk.left && px <= rLPageSpBk.right)
        circle = spread;
    else if (px >= rRPageSpBk.left && px <= rRPageSpBk.right)
        circle = spread + 1;
    else
        return -1;
    const CContainerObj* const book = Book();
    if (book == nullptr)
        return -1;
    const int line = (py - ENTRY_LINE_TOP) / std::max(LineHeightOf(NAME_FONT), 1);
    int counted = 0;
    int position = 0;
    for (const CObj* item = book->contents; item != nullptr; item = item->pNextObj, ++position) {
        const int spell = SpellOf(item);
        if (spell < 0 || GetCircle(spell) != circle)
            continue;
        if (counted == line)
            return position;
        ++counted;
    }
    return -1;
}

int CSpellBookGump::ItemOfIconAt(int px, int py) const
{
    if (spread <= indexPages)
        return -1;
    const GumpSize icon = GumpArtSize(ICON_ART);
    if (InIcon(px, py, rLPageSpBk.left, icon))
        return spread - indexPages - 1;
    // The last spread may have no right page, so its icon area counts only when that page exists.
    if (spread + 1 <= pageCount && InIcon(px, py, rRPageSpBk.left, icon))
        return spread - indexPages;
    return -1;
}

void CSpellBookGump::HandleDoubleLeftClick(int px, int py)
{
    if (minimized != 0) {
        MaximizeParentGump();
        return;
    }
    const GumpSize leftCorner = GumpArtSize(LEFT_CORNER_ART);
    const GumpSize rightCorner = GumpArtSize(RIGHT_CORNER_ART);
    // One row test serves both corners, so it uses the taller of the two.
    const bool cornerRow = py >= CORNER_Y && py < CORNER_Y + std::max(leftCorner.height, rightCorner.height);
    if (cornerRow && spread > 1 && px >= LEFT_CORNER_X && px < LEFT_CORNER_X + leftCorner.width) {
        // A double click on a corner goes all the way to the first or last spread, where a single
        // click turns one spread.
        Turn(1);
        return;
    }
    if (cornerRow && px >= RIGHT_CORNER_X && px < RIGHT_CORNER_X + rightCorner.width) {
        Turn(SpreadOf(pageCount));
        return;
    }
    const int item = spread > indexPages ? ItemOfIconAt(px, py) : GetIndexItemAt(px, py);
    if (item >= 0)
        Cast(item);
}

void CSpellBookGump::Cast(int item)
{
    const int spell = GetSpellNumber(item);
    // A valid spell also proves that pObj is set, since GetSpellNumber gives -1 without a book.
    // The serial can therefore be read below.
    if (spell < 0)
        return;
    char text[32];
    // The command counts spells from 1. Two 32-bit numbers of up to 11 characters, a space and the
    // terminator need 24 bytes at most, so 32 suffice.
    std::snprintf(text, sizeof text, "%d %d", spell + 1, static_cast<std::int32_t>(pObj->serial));
    SendGodCommand(CAST_COMMAND, text);
    MinimizeParentGump();
    // Must be set before the repaint, which puts the markers at this spell.
    lastSpellCast = spell;
    RedrawFrame();
}

// The mouse.

void CSpellBookGump::HandleLButtonDown(int px, int py)
{
    pressed = 1;
    pressX = px;
    pressY = py;
    MoveToTop(0);
    clicks.Press();
    const int item = ItemOfIconAt(px, py);
    // Decides what a drag will do: -1 moves the window, a spell pulls out its icon. Index pages
    // have no icons, so a drag there moves the window.
    pressedSpell = item >= 0 ? GetSpellNumber(item) : -1;
}

void CSpellBookGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    if (pressedSpell < 0) {
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    // Small movements during a click must not pull out an icon. Moving 5 pixels along either axis
    // is enough.
    if (std::abs(px - pressX) >= DRAG_DISTANCE || std::abs(py - pressY) >= DRAG_DISTANCE)
        DragOutIcon(px, py);
}

void CSpellBookGump::DragOutIcon(int px, int py)
{
    // An icon already on screen for this spell is raised and dragged instead of creating a second
    // one.
    CSpellIconGump* icon = CSpellIconGump::Find(pressedSpell);
    if (icon != nullptr) {
        icon->MoveToTop(0);
    } else {
        int screenX = px, screenY = py;
        GumpToScreenCoords(&screenX, &screenY);
        icon = EK_NEW CSpellIconGump(screenX - ICON_GRAB, screenY - ICON_GRAB, pressedSpell);
        icon->PutInGump(nullptr);
    }
    // The press now belongs to the icon.
    pressed = 0;
    pressedSpell = -1;
    // Clears the click in progress, so that MouseUpdate does not also treat the drag as a click on
    // the page.
    clicks.state = ClickTimer::IDLE;
    icon->TakeDrag();
}

void CSpellBookGump::MouseUpdate()
{
    // Uses the position of the press, since the pointer may have moved before the click is due.
    if (clicks.SingleClickDue(pressed != 0))
        HandleSingleLeftClick(pressX, pressY);
}

void CSpellBookGump::HandleLButtonUp(int, int)
{
    // Cleared before the click is handled, so later moves no longer drag. The capture is given up
    // last, whether or not this was a double click.
    pressed = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick(pressX, pressY);
    MouseManager::SetCapture(nullptr);
}
