// The spell book over a book holding Heal (3), Cure (10) and Fireball (17): its pages and index,
// the spread it opens on, the tabs, corners and index entries that turn it, casting from a spell
// page or the index (the bytes the server receives), the drag that makes or raises a spell icon,
// items whose amounts name no spell, and a spell added while it is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/spelltable.h"
#include "foundation/memorymanager.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/spellbookgump.h"
#include "ingame/spellicongump.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "sentpackets.h"
#include "world/containerobj.h"
#include "windowpicture.h"
#include "world/objectwindows.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace sample = guitest::sample;

// The test items take the serials from FIRST_SPELL upwards, so the book's own, one below, never
// clashes with them. In a cast from the book this serial travels in decimal, as 1073743616.
constexpr std::uint32_t BOOK = 0x40000700;
constexpr std::uint32_t FIRST_SPELL = 0x40000701;
// The centred book's corner on the 640 x 480 screen (its frame is 20 rows taller than its art).
constexpr int BOOK_X = 320 - 360 / 2;
// The corner comes to (140, 125). Tests that go through MouseManager pass screen coordinates and
// add it, while the window's own Handle methods are called with coordinates relative to the
// window.
constexpr int BOOK_Y = 240 - (210 + 20) / 2;
// A point inside the left page's icon, and inside the right page's.
constexpr int LEFT_ICON_X = 70, RIGHT_ICON_X = 230, ICON_Y = 45;

// Builds the packet a cast is expected to send: 0x12, a two-byte length with the high byte first,
// the command type, the text and a closing zero.
Bytes GodCommand(std::uint8_t type, const std::string& text)
{
    // The length counts the four bytes before the text and the zero after it: "4 1073743616" has
    // 12 characters and gives 17. The high byte is fixed at 0, so the text must stay within 250
    // characters.
    Bytes packet{0x12, 0, static_cast<std::uint8_t>(4 + text.size() + 1), type};
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
    return packet;
}

class SpellBook : public guitest::WindowTest {
protected:
    // lastSpellCast is a global that decides where a book opens and which spell gets markers, so
    // it is reset here and again in the destructor to keep one test's cast out of the next.
    SpellBook() : book(EK_NEW CContainerObj(BOOK, sample::item::SPELLBOOK, 0, 1)) { lastSpellCast = -1; }
    ~SpellBook() override
    {
        // The windows go first, because an open book window and the book refer to each other; only
        // then may the fixture give up its reference to the book.
        CGumpManager::shutdown();
        book->Release();
        lastSpellCast = -1;
    }

    // An item of the book with `amount`, put in as the server would.
    void Hold(int amount)
    {
        CDynamicObj* item = NewDynamicObj(FIRST_SPELL + held++, sample::item::SPELL, 0);
        // The amount is the spell's number counted from one, so amount 4 is spell 3, Heal.
        item->amount = static_cast<std::uint16_t>(amount);
        item->ToContainer(book, Coords(0, 0, 0));
    }
    // The position (-1, -1) asks for a centred window, which is what BOOK_X and BOOK_Y rely on.
    // The gump manager's shutdown disposes of the window, so a test must not use the pointer once
    // the window has been closed.
    CSpellBookGump* Open()
    {
        window = EK_NEW CSpellBookGump(-1, -1, book);
        window->PutInGump(nullptr);
        return window;
    }
    void DoubleClick(int x, int y)
    {
        // The test clock does not advance between the two presses, so they count as one double
        // click. Both go straight to the window, in its own coordinates.
        for (int press = 0; press < 2; ++press) {
            window->HandleLButtonDown(x, y);
            window->HandleLButtonUp(x, y);
        }
    }
    // Walks the manager's list from its head, the topmost window, so the first icon returned is
    // the uppermost one. The type check comes before the cast because the list holds the book as
    // well.
    static std::vector<CSpellIconGump*> Icons()
    {
        std::vector<CSpellIconGump*> icons;
        for (CGump* gump = CGumpManager::contains; gump != nullptr; gump = gump->pNext)
            if (gump->IsSpellIconGump())
                icons.push_back(static_cast<CSpellIconGump*>(gump));
        return icons;
    }
    // The pointer moves, and the next tick hands the move to the window holding the capture.
    static void Move(int x, int y)
    {
        MouseManager::OnMove(x, y);
        MouseManager::Update();
    }
    // Where row `row` of an index page's entries lies.
    static int EntryY(int row)
    {
        // The row height is measured from font 9, the one the index entries are drawn in, so the
        // rows follow the font. Row 0 gives 49 whatever the height.
        int w = 0, h = 0, baseline = 0;
        FontManager::CalcInfo(9, "Aq", &w, &h, &baseline);
        return 48 + row * h + 1;
    }
    // Reads the picture last painted. A test that sets spread by hand has to call RedrawFrame
    // before it looks at pixels.
    std::uint16_t FramePixel(int x, int y) const { return BitmapPixel(window->frames[0].pBMP, x, y); }
    // The frame shows gump art `art` placed at (x, y) wherever that art is opaque.
    bool ShowsArt(int art, int x, int y) const
    {
        // Pixels of value 0 are transparent and skipped, since the page shows through them.
        const guitest::RefImage image = guitest::SampleGump(art);
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
                if (image.At(column, row) != 0 && FramePixel(x + column, y + row) != image.At(column, row))
                    return false;
        // An image without width would pass the loops without one comparison, so it counts as not
        // shown.
        return image.width > 0;
    }

    // Take hands over what was sent since the previous Take, so each check sees just the packets
    // of the step before it.
    nettest::SentPackets sent;
    CContainerObj* book;
    CSpellBookGump* window = nullptr;
    std::uint32_t held = 0;
};

class ThreeSpells : public SpellBook {
protected:
    ThreeSpells()
    {
        // Stored as amounts 4, 11 and 18. The spells come from circles 1, 2 and 3, which puts
        // index entries on both a left and a right page and on a second spread.
        for (const int spell : {3, 10, 17})
            Hold(spell + 1);
    }
};

TEST_F(ThreeSpells, ElevenPagesWithEachSpellInTheIndexOfItsCircle)
{
    Open();
    EXPECT_EQ(window->spellCount, 3);
    // Eight index pages, one for each circle, come before one page for each item: 8 + 3 = 11, with
    // Heal on page 9, Cure on 10 and Fireball on 11. A spread is named by its left page, so its
    // number is odd.
    EXPECT_EQ(window->pageCount, 11);
    EXPECT_EQ(window->spread, 1);
    EXPECT_STREQ(window->name, "spellbook gump");
    EXPECT_EQ(book->pContainerGump, window);
    EXPECT_EQ(pSpellBookObj, book);
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(0)), 0) << "Heal heads the first circle";
    EXPECT_EQ(window->GetIndexItemAt(230, EntryY(0)), 1) << "Cure heads the second";
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(1)), -1) << "nothing below it";
    EXPECT_EQ(window->GetIndexItemAt(200, EntryY(0)), -1) << "between the pages";
    // Spread 3 shows circles 3 and 4, so the same point now finds another entry. The result is the
    // item's position in the book, not its spell number, which GetSpellNumber supplies.
    window->spread = 3;
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(0)), 2) << "Fireball heads the third";
    EXPECT_EQ(window->GetSpellNumber(0), 3);
    EXPECT_EQ(window->GetSpellNumber(1), 10);
    EXPECT_EQ(window->GetSpellNumber(2), 17);
    EXPECT_EQ(window->GetSpellNumber(3), -1);
}

TEST_F(ThreeSpells, TheRightPageOfTheLastSpreadIsEmpty)
{
    Open();
    // Page 11 is the left page here and there is no page 12 to paint on the right.
    window->spread = 11;
    window->RedrawFrame();
    const guitest::RefImage art = guitest::SampleGump(CSpellBookGump::ART);
    // The page above the circle tabs, which overlap its foot.
    constexpr int TABS_TOP = 175;
    // Every pixel must equal the bare book art, so a single stray letter or icon on the right page
    // fails the test.
    for (int y = CSpellBookGump::rRPageSpBk.top; y < TABS_TOP; ++y)
        for (int x = CSpellBookGump::rRPageSpBk.left; x < CSpellBookGump::rRPageSpBk.right; ++x)
            ASSERT_EQ(FramePixel(x, y), art.At(x, y)) << x << ", " << y;
    // Finding Fireball's icon on the left shows that the spread was really painted; a blank book
    // would pass the loop above as well.
    EXPECT_TRUE(ShowsArt(CSpellIconGump::FIRST_ICON_ART + 17, CSpellBookGump::rLPageSpBk.left, 40));
}

struct OpeningCase {
    int lastSpell;
    int spread;
};

class OpensAt : public ThreeSpells, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpensAt, TheCircleOfTheSpellCastLastWhenTheBookHoldsIt)
{
    // Has to be set before Open, since the spread is chosen while the window is being opened.
    lastSpellCast = GetParam().lastSpell;
    EXPECT_EQ(Open()->spread, GetParam().spread);
}

// Spell 10 is in circle 2, the right page of spread 1, and spell 17 in circle 3, which opens
// spread 3. Spells 5 and 63 are not in this book, so it falls back to spread 1; 63 is the telling
// case, as 5 belongs to the first circle anyway.
INSTANTIATE_TEST_SUITE_P(LastSpell, OpensAt,
                         testing::Values(OpeningCase{-1, 1}, OpeningCase{3, 1}, OpeningCase{10, 1},
                                         OpeningCase{17, 3}, OpeningCase{5, 1}, OpeningCase{63, 1}));

TEST_F(ThreeSpells, EachTabShowsTheSpreadOfItsCircle)
{
    Open();
    // The left edges of the tabs, whose art starts at row 175, so each click lands one pixel
    // inside its tab.
    constexpr int TAB_X[] = {58, 93, 130, 164, 227, 260, 297, 332};
    for (int circle = 1; circle <= 8; ++circle) {
        window->HandleSingleLeftClick(TAB_X[circle - 1] + 1, 176);
        // An even circle is a right page and belongs to the spread before it: tab 2 shows spread 1
        // and tab 8 shows spread 7, while tab 3 shows spread 3.
        EXPECT_EQ(window->spread, circle % 2 == 0 ? circle - 1 : circle) << "tab " << circle;
    }
}

TEST_F(ThreeSpells, AnIndexEntryShowsItsSpellsSpread)
{
    Open();
    // Item i has page 9 + i, and an even page is reached through the odd one before it. Heal is
    // item 0 and goes to 9, Cure is item 1 on page 10 and also goes to 9, Fireball is item 2 and
    // goes to 11.
    window->HandleSingleLeftClick(70, 50);
    EXPECT_EQ(window->spread, 9) << "Heal on page 9";
    window->spread = 1;
    window->HandleSingleLeftClick(230, 50);
    EXPECT_EQ(window->spread, 9) << "Cure on page 10, the right page of spread 9";
    window->spread = 3;
    window->HandleSingleLeftClick(70, 50);
    EXPECT_EQ(window->spread, 11);
}

TEST_F(ThreeSpells, CornersTurnAndJump)
{
    Open();
    // The corners' art starts at (50, 8) and (321, 8). A single click turns one spread, two pages,
    // and at either end it leaves the spread as it is.
    window->HandleSingleLeftClick(50, 8);
    EXPECT_EQ(window->spread, 1) << "no page before the first";
    window->HandleSingleLeftClick(321, 8);
    EXPECT_EQ(window->spread, 3);
    window->HandleSingleLeftClick(50, 8);
    EXPECT_EQ(window->spread, 1);
    // Goes from spread 3's neighbour 1 straight to 11, past the spreads between them, which single
    // clicks would need five turns for.
    DoubleClick(322, 9);
    EXPECT_EQ(window->spread, 11) << "the right corner jumps to the last spread";
    window->HandleSingleLeftClick(321, 8);
    EXPECT_EQ(window->spread, 11) << "no page after the last";
    DoubleClick(51, 9);
    EXPECT_EQ(window->spread, 1);
    EXPECT_TRUE(sent.Take().empty()) << "turning pages sends nothing";
}

TEST_F(ThreeSpells, CastingFromASpellPageSendsTheSpellAndTheBookMinimizesWithTheMarkers)
{
    // Without a connection no packet could be captured, and the checks on sent bytes would say
    // nothing about the window.
    ASSERT_TRUE(sent.Connected());
    Open();
    window->spread = 9;
    window->RedrawFrame();
    DoubleClick(LEFT_ICON_X, ICON_Y);
    // Spell 3 goes out as 4, counted from one and followed by the book's serial, whereas
    // lastSpellCast keeps the number counted from zero.
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{GodCommand(39, "4 " + std::to_string(BOOK))});
    EXPECT_EQ(lastSpellCast, 3);
    EXPECT_EQ(window->minimized, 1);
    // The markers are looked up in frames[0] while the book is minimized, so that frame still
    // holds the open pages. The left page uses art 2221 and 2223, the right page 2222 and 2224.
    EXPECT_TRUE(ShowsArt(2221, 184, 2));
    EXPECT_TRUE(ShowsArt(2223, 184, 40));
    // The cast minimized the book, so it must be restored before the next double click can reach a
    // page.
    window->HandleDoubleLeftClick(10, 10);
    EXPECT_EQ(window->minimized, 0) << "a double click restores it";
    DoubleClick(RIGHT_ICON_X, ICON_Y);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{GodCommand(39, "11 " + std::to_string(BOOK))});
    EXPECT_EQ(lastSpellCast, 10);
    EXPECT_TRUE(ShowsArt(2222, 203, 3));
    EXPECT_TRUE(ShowsArt(2224, 203, 40));
}

TEST_F(ThreeSpells, CastingFromTheIndexAndNothingFromAnEmptyIconPlace)
{
    ASSERT_TRUE(sent.Connected());
    Open();
    // On an index entry a double click casts the spell, where a single click turns to its page.
    DoubleClick(70, 50);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{GodCommand(39, "4 " + std::to_string(BOOK))});
    // Undoes the minimizing that came with the cast, so that the last check can tell whether the
    // second double click minimized the book again.
    window->MaximizeParentGump();
    window->spread = 11;
    DoubleClick(RIGHT_ICON_X, ICON_Y);
    EXPECT_TRUE(sent.Take().empty()) << "no right page on the last spread";
    EXPECT_EQ(window->minimized, 0);
}

TEST_F(ThreeSpells, AMinimizedBookShowsAndIsHitOnlyInItsSmallPicture)
{
    Open();
    window->MinimizeParentGump();
    const GumpSize small = GumpArtSize(CSpellBookGump::MINIMIZED_ART);
    EXPECT_TRUE(window->InThisGump(small.width / 2, small.height / 2));
    // The point lies inside the open book's area, so a hit test that still used the full size
    // would accept it.
    EXPECT_FALSE(window->InThisGump(small.width + 10, small.height + 10));
    EXPECT_EQ(window->minWidth, small.width);
}

TEST_F(ThreeSpells, DraggingAnIconOffItsPageMakesOneIconThatTheNextDragRaises)
{
    Open();
    window->spread = 9;
    window->RedrawFrame();
    // Screen point (210, 170). This test goes through MouseManager because the capture passes from
    // the book to the new icon in the middle of the drag.
    const int pressX = BOOK_X + LEFT_ICON_X, pressY = BOOK_Y + ICON_Y;
    Move(pressX, pressY);
    MouseManager::OnLButtonDown(pressX, pressY);
    Move(pressX + 2, pressY);
    EXPECT_TRUE(Icons().empty()) << "less than 5 pixels is no drag";
    Move(pressX + 6, pressY);
    ASSERT_EQ(Icons().size(), 1u);
    CSpellIconGump* icon = Icons().front();
    EXPECT_EQ(icon->spell, 3);
    EXPECT_EQ(MouseManager::pCapture, icon);
    // The new icon is placed 20 pixels left of and above the pointer, at (196, 150). Later moves
    // of the same drag put its centre under the pointer instead.
    EXPECT_EQ(icon->x, pressX + 6 - 20);
    EXPECT_EQ(icon->y, pressY - 20);
    Move(400, 400);
    EXPECT_EQ(icon->x + icon->width / 2, 400) << "the same drag moves the icon by its centre";
    EXPECT_EQ(icon->y + icon->height / 2, 400);
    MouseManager::OnLButtonUp(400, 400);
    EXPECT_EQ(MouseManager::pCapture, nullptr);

    // Moves the clock past the double-click time; otherwise this press could pair with the first
    // one on the same spot and cast the spell instead of starting a drag.
    guitest::testNow += 1000;
    Move(pressX, pressY);
    MouseManager::OnLButtonDown(pressX, pressY);
    Move(pressX, pressY + 8);
    ASSERT_EQ(Icons().size(), 1u) << "a second drag of the spell takes the icon there is";
    EXPECT_EQ(Icons().front(), icon);
    // The existing icon is brought to the head of the list, above the book, rather than being
    // created again.
    EXPECT_EQ(CGumpManager::contains, icon);
    Move(100, 100);
    MouseManager::OnLButtonUp(100, 100);
    EXPECT_EQ(icon->x + icon->width / 2, 100);
}

TEST_F(ThreeSpells, DraggingThePageElsewhereMovesTheBook)
{
    Open();
    // The point is on the page but away from any icon, so the press takes hold of the book, which
    // then follows the pointer by +30 and -10.
    Move(BOOK_X + 100, BOOK_Y + 100);
    MouseManager::OnLButtonDown(BOOK_X + 100, BOOK_Y + 100);
    Move(BOOK_X + 130, BOOK_Y + 90);
    MouseManager::OnLButtonUp(BOOK_X + 130, BOOK_Y + 90);
    EXPECT_EQ(window->x, BOOK_X + 30);
    EXPECT_EQ(window->y, BOOK_Y - 10);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ThreeSpells, ASpellAddedWhileOpenIsCountedAndPainted)
{
    Open();
    // Amount 5 is spell 4. Its item takes position 1, between Heal and Cure, not the end of the
    // book, so positions read before an addition may name other spells after it.
    Hold(5);
    EXPECT_EQ(window->spellCount, 4);
    EXPECT_EQ(window->pageCount, 12);
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(0)), 0);
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(1)), 1) << "spell 4 lists under Heal";
}

TEST_F(ThreeSpells, ClosingTheWindowUnlinksTheBook)
{
    Open();
    // A right click closes the window. Both links to it must be cleared, since the book outlives
    // its window and is still released by the fixture.
    window->HandleRButtonUp(10, 10);
    EXPECT_EQ(book->pContainerGump, nullptr);
    EXPECT_EQ(pSpellBookObj, nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

// Amounts 0, 65 and 200 name no spell: no circle, an empty page, nothing cast or dragged.
TEST_F(SpellBook, ItemsWithoutASpellAreShownAsNothing)
{
    ASSERT_TRUE(sent.Connected());
    // Amount 4 is Heal, placed among the others to show that they do not disturb its entry or its
    // page.
    for (const int amount : {0, 4, 65, 200})
        Hold(amount);
    Open();
    // An item without a spell still takes up a page: 8 + 4 = 12, with Heal on page 10.
    EXPECT_EQ(window->pageCount, 12);
    EXPECT_EQ(window->GetSpellNumber(0), -1);
    EXPECT_EQ(window->GetSpellNumber(1), 3);
    EXPECT_EQ(window->GetSpellNumber(2), -1);
    EXPECT_EQ(window->GetSpellNumber(3), -1);
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(0)), 1) << "only Heal is listed";
    EXPECT_EQ(window->GetIndexItemAt(70, EntryY(1)), -1);
    // These two spreads cover pages 9 to 12, one for each item, so every icon place in the book is
    // tried once.
    for (const int spread : {9, 11}) {
        for (const int x : {LEFT_ICON_X, RIGHT_ICON_X}) {
            window->spread = static_cast<std::uint16_t>(spread);
            window->RedrawFrame();
            DoubleClick(x, ICON_Y);
            // The double click on Heal's page minimizes the book; without this the later places
            // would not be reached.
            window->MaximizeParentGump();
        }
    }
    const std::vector<Bytes> casts = sent.Take();
    ASSERT_EQ(casts.size(), 1u) << "only the page of Heal casts";
    EXPECT_EQ(casts.front(), GodCommand(39, "4 " + std::to_string(BOOK)));
    window->spread = 9;
    window->RedrawFrame();
    // Pressed but not released, because pressedSpell is what a drag would start from.
    window->HandleLButtonDown(LEFT_ICON_X, ICON_Y);
    EXPECT_EQ(window->pressedSpell, -1) << "the page of an item without a spell has no icon";
}

// The spell book as the tests draw it: its art, corners and tabs, and the pages of a spread.
class BookPicture {
public:
    // The blank is 360 by 230: the art's 210 rows and the 20 added to the frame. A corner is drawn
    // only where there is a page to turn to, so with 11 pages spread 9 has both and spread 11 has
    // only the left one.
    BookPicture(int spread, int pageCount) : picture(windowpicture::Blank(360, 230))
    {
        windowpicture::Art(picture, CSpellBookGump::ART, 0, 0);
        if (spread > 1)
            windowpicture::Art(picture, 2235, 50, 8);
        if (spread + 1 < pageCount)
            windowpicture::Art(picture, 2236, 321, 8);
        constexpr int TAB_X[] = {58, 93, 130, 164, 227, 260, 297, 332};
        for (int tab = 0; tab < 8; ++tab)
            windowpicture::Art(picture, 2225 + tab, TAB_X[tab], 175);
    }
    // Draws one index page, clipped to that page's rectangle. The markers go beside the entry
    // equal to `last`; -1 matches no spell and leaves them out.
    void Index(bool left, int circle, const std::vector<int>& spells, int last)
    {
        const RECT& page = left ? CSpellBookGump::rLPageSpBk : CSpellBookGump::rRPageSpBk;
        heading.Draw(picture, page.left + 44, 10 + b7, "INDEX", page);
        heading.Draw(picture, page.left, 30 + b7, GetCircleName(circle), page);
        int y = 46;
        for (const int spell : spells) {
            entry.Draw(picture, page.left, y + b7, GetSpellName(spellTable[spell]), page);
            if (spell == last)
                Markers(left, y + 6);
            y += entry.Height("Aq");
        }
    }
    void SpellPage(bool left, int spell, int last)
    {
        const RECT& page = left ? CSpellBookGump::rLPageSpBk : CSpellBookGump::rRPageSpBk;
        const std::string circle = GetCircleName(GetCircle(spell));
        int x = page.left + (page.right - page.left - entry.Width(circle)) / 2;
        // The centred circle name is kept clear of the corners: on the left it starts no earlier
        // than 70, on the right it ends by 321, where the right corner begins. A right-hand name
        // 100 wide starts at 221 at the latest, but never before the page's own left edge.
        x = left ? std::max(x, 70) : std::max(std::min(x, 321 - entry.Width(circle)), static_cast<int>(page.left));
        heading.Draw(picture, x, 10 + b7, circle, page);
        windowpicture::Art(picture, 2240 + spell, page.left, 40, page);
        const std::string name = GetSpellName(spellTable[spell]);
        heading.Draw(picture, page.left + 26, 34 + heading.Baseline(name), name, page);
        runes.Draw(picture, page.left + 26, 34 + 14 + 4 + runes.Baseline(spellRunes[spell]), spellRunes[spell], page);
        windowpicture::Bar(picture, 2101, page.left, 44 + 20, page);
        heading.Draw(picture, page.left, 20 + 48 + b7, "Reagents:", page);
        int y = 20 + 64 + b7;
        // Each character of the string stands for one reagent and takes a line of 14 pixels; an
        // empty string leaves just the heading.
        for (const char* digit = spellReagents[spell]; *digit != '\0'; ++digit, y += 14)
            entry.Draw(picture, page.left, y, GetReagentName(*digit), page);
        if (spell == last)
            Markers(left, 40);
    }

    windowpicture::Picture picture;

private:
    // The upper marker has a fixed place for each side, while the lower one is set by `y`, level
    // with the index entry or the icon.
    void Markers(bool left, int y)
    {
        windowpicture::Art(picture, left ? 2221 : 2222, left ? 184 : 203, left ? 2 : 3);
        windowpicture::Art(picture, left ? 2223 : 2224, left ? 184 : 203, y);
    }

    windowpicture::Text heading{6, 0};
    windowpicture::Text entry{9, 648};
    windowpicture::Text runes{8, 648};
    // Text in fonts 6 and 9 is lowered by the baseline of font 7 in several places, so this is not
    // interchangeable with their own baselines.
    int b7 = windowpicture::Text(7, 0).Baseline("Aq");
};

TEST_F(ThreeSpells, TheIndexSpreadMatchesItsGoldenPicture)
{
    Open();
    BookPicture expected(1, 11);
    expected.Index(true, 1, {3}, -1);
    expected.Index(false, 2, {10}, -1);
    // The stored picture checks the drawing above, and the next line checks the window against
    // that drawing. A change made alike in both would still show up against the stored one.
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "spellbook_index"));
    EXPECT_TRUE(windowpicture::FrameOf(window) == expected.picture);
}

TEST_F(ThreeSpells, ASpellSpreadWithTheMarkersOfTheLastSpellMatchesItsGoldenPicture)
{
    // Cure is in circle 2, so the book opens on the index at spread 1 and the test turns to the
    // spell pages itself. Only Cure's page, on the right, gets the markers.
    lastSpellCast = 10;
    Open();
    window->spread = 9;
    window->RedrawFrame();
    BookPicture expected(9, 11);
    expected.SpellPage(true, 3, 10);
    expected.SpellPage(false, 10, 10);
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "spellbook_spells"));
    EXPECT_TRUE(windowpicture::FrameOf(window) == expected.picture);
}

}  // namespace
