// The list chooser: its picture (art, rows in their hues, the row under the mouse, the marks)
// against a golden one, choosing into a field at the next mouse tick or at the release, closing
// with the right button, the thumb and the arrows, the limits, an owner that goes while the
// chooser acts, and the server-list form with its sorts, its choice and its way back to the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/scrollchoicegump.h"
#include "gui/thumbgump.h"
#include "gui/waitinggump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "reftext.h"
#include "render/fontmanager.h"

namespace {

using namespace guitest;

// Sets up an owner window with a list field in it. The owner counts the choosers that report their
// end and lists the fields that report a change, so the tests can follow a choice from the chooser
// through the field to the owner.
class Chooser : public WindowTest {
protected:
    Chooser() : owner(Window(0, 0, 300, 100))
    {
        field = EK_NEW CInputControl(5, 5, owner, static_cast<unsigned short>(200), static_cast<unsigned short>(20),
                                     CInputControl::LIST, 40, 1, 0, 0, 0, 0);
        field->PutInGump(owner);
    }
    // The hooks are global, so they are put back to their defaults after each test; otherwise a
    // later one would still call the recorders.
    ~Chooser() override { serverChooserHooks = SERVER_CHOOSER_HOOKS{}; }

    // A field-form chooser of `count` entries "entry n" with value 100 + n, linked and modal.
    CScrollChoiceGump* Open(int count, int art = CScrollChoiceGump::SMALL_ART)
    {
        auto* chooser = EK_NEW CScrollChoiceGump(owner, field, art);
        // Values start at 100 so that a value cannot be mistaken for a row number: row 3 must give
        // 103.
        for (int n = 0; n < count; ++n)
            chooser->AddItem(100 + n, ("entry " + std::to_string(n)).c_str(), 0);
        // Redrawn after the last entry is added, so the frame already holds the rows when the
        // chooser is linked and made modal.
        chooser->RedrawFrame();
        chooser->PutInGump(nullptr);
        CGumpManager::modalGump = chooser;
        return chooser;
    }

    static int RowHeight()
    {
        int w = 0, h = 0, b = 0;
        // Measured on the same two letters, one tall and one with a tail, that the reference
        // picture uses for its row distance.
        FontManager::CalcInfo(CScrollChoiceGump::ROW_FONT, "Aq", &w, &h, &b);
        return h;
    }

    // The screen point in the middle of row `row` of the shown rows.
    static void RowPoint(CScrollChoiceGump* chooser, int row, int* x, int* y)
    {
        *x = chooser->listArea.left + 10;
        *y = chooser->listArea.top + row * RowHeight() + RowHeight() / 2;
        // The result is in screen coordinates, as the mouse manager takes them. A test that calls
        // a handler of the chooser directly must convert it back first.
        chooser->GumpToScreenCoords(x, y);
    }

    RecordingGump* owner;
    CInputControl* field;
};

// The chooser's frame composed from its art, its bottom piece, the reference rows and a mark.
rendertest::Picture ReferenceChooser(const std::vector<std::pair<std::string, int>>& rows, int markedRow)
{
    const RefImage art = SampleGump(CScrollChoiceGump::SMALL_ART);
    rendertest::Picture picture{art.width, art.height, art.pixels};
    const auto lay = [&](int id, int x0, int y0) {
        const RefImage piece = SampleGump(id);
        // A pixel of 0 in a piece is transparent and leaves what is below. Parts beyond the right
        // or bottom of the art are cut; the offsets must not be negative.
        for (int y = 0; y < piece.height; ++y)
            for (int x = 0; x < piece.width; ++x)
                if (piece.At(x, y) != 0 && x0 + x < art.width && y0 + y < art.height)
                    picture.pixels[static_cast<std::size_t>((y0 + y) * art.width + x0 + x)] = piece.At(x, y);
    };
    lay(CScrollChoiceGump::BOTTOM_ART, 57, 268);
    const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
    const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    const std::vector<reftext::RefGlyph> glyphs = reftext::ReadRefFont(fonts, CScrollChoiceGump::ROW_FONT);
    const reftext::RefText8 probe{glyphs, {}, false};
    const auto [ascent, descent] = probe.Extent("Aq");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows start at 34 and follow each other by the full height of the font, ascent plus
        // descent, with no gap.
        const int top = 34 + static_cast<int>(i) * (ascent + descent);
        // The mark is laid before the row's text, so the text wins where they overlap. A marked
        // row of -1 would draw no mark.
        if (static_cast<int>(i) == markedRow)
            lay(CScrollChoiceGump::MARK_ART, 26, top + 10);
        const reftext::RefText8 text{glyphs, reftext::ReadRamp(hues, rows[i].second), false};
        // The text is placed by its baseline, the last row of the ascent, not by its top.
        text.Draw(picture, 34, top + ascent - 1, rows[i].first);
    }
    return picture;
}

TEST_F(Chooser, TheRowsShowInTheirHuesTheHoveredOneIn33AndTheMarkBesideItsEntry)
{
    auto* chooser = EK_NEW CScrollChoiceGump(owner, field, CScrollChoiceGump::SMALL_ART);
    chooser->AddItem(7, "Talvor", 0);
    chooser->AddItem(8, "Veylmarch", 38);
    chooser->AddItem(9, "Mirewood", 0);
    // A mark names an entry by its value, not its row: 9 is Mirewood, the third row, which the
    // reference picture marks as row 2.
    chooser->marks[0] = 9;
    chooser->PutInGump(nullptr);
    int x = 0, y = 0;
    RowPoint(chooser, 1, &x, &y);
    // HandleMouseMove is called directly here and takes coordinates inside the chooser, so the
    // screen point is turned back.
    chooser->ScreenToGumpCoords(&x, &y);
    chooser->HandleMouseMove(x, y);
    EXPECT_EQ(selItem, 1);
    // An entry added with hue 0 is drawn in 902. Veylmarch has its own hue 38, but the mouse is on
    // it and 33 takes its place.
    const rendertest::Picture expected = ReferenceChooser({{"Talvor", 902}, {"Veylmarch", 33}, {"Mirewood", 902}}, 2);
    EXPECT_TRUE(MatchesGolden(expected, "list_chooser"));
    const std::uint16_t* frame = chooser->frames[0].pBMP;
    // The frame begins with header words, which must be skipped before the pixels are compared.
    EXPECT_TRUE((rendertest::Picture{chooser->width, chooser->height,
                                     std::vector<std::uint16_t>(frame + BITMAP_HEADER_WORDS,
                                                                frame + BITMAP_HEADER_WORDS +
                                                                    chooser->width * chooser->height)}) == expected);
    chooser->HandleMouseMoveAway();
    EXPECT_EQ(selItem, -1);
    // Centred on the game area and closed by Escape like any disposable window.
    EXPECT_EQ(chooser->x, 320 - chooser->width / 2);
    EXPECT_TRUE(chooser->WantScreenOffset());
    EXPECT_TRUE(chooser->IsDisposable());
    // Deleting the chooser without a choice still tells the owner once that it has ended.
    delete chooser;
    EXPECT_EQ(owner->scrollChoices, 1);
}

TEST_F(Chooser, HoldingAnEntryFillsTheFieldAtTheNextMouseTickAndCloses)
{
    CScrollChoiceGump* chooser = Open(5);
    int x = 0, y = 0;
    RowPoint(chooser, 3, &x, &y);
    MouseManager::OnMove(x, y);
    MouseManager::OnLButtonDown(x, y);
    EXPECT_EQ(CGumpManager::contains, chooser);  // taken at the tick, not at the press
    // This tick makes the choice and destroys the chooser, so its pointer must not be used from
    // here on.
    MouseManager::Update();
    EXPECT_EQ(field->value, 103);
    EXPECT_STREQ(field->text, "entry 3");
    EXPECT_EQ(owner->updates, (std::vector<CGump*>{field}));
    EXPECT_EQ(owner->scrollChoices, 1);
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
    // The button is let go only after the chooser has gone; the release ends the press for the
    // mouse manager.
    MouseManager::OnLButtonUp(x, y);
}

TEST_F(Chooser, AClickQuickerThanAMouseTickStillChooses)
{
    CScrollChoiceGump* chooser = Open(5);
    int x = 0, y = 0;
    RowPoint(chooser, 1, &x, &y);
    // No tick runs between press and release, so the choice has to be made by the release itself.
    // Without that path, a quick click would be lost.
    Click(x, y);
    EXPECT_EQ(field->value, 101);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
}

TEST_F(Chooser, ARightClickClosesWithoutTouchingTheField)
{
    CScrollChoiceGump* chooser = Open(5);
    int x = 0, y = 0;
    RowPoint(chooser, 1, &x, &y);
    MouseManager::OnRButtonDown(x, y);
    MouseManager::OnRButtonUp(x, y);
    // The field keeps the 0 and the empty text it started with, and the owner hears only that the
    // chooser ended, not that the field changed.
    EXPECT_EQ(field->value, 0);
    EXPECT_STREQ(field->text, "");
    EXPECT_TRUE(owner->updates.empty());
    EXPECT_EQ(owner->scrollChoices, 1);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
}

TEST_F(Chooser, TheThumbAtHalfItsRangeShowsTheMiddleAndTheArrowsStopAtTheEnds)
{
    CScrollChoiceGump* chooser = Open(30);
    // Half of the travel over 30 entries gives 50 * 30 / 100 = 15 as the first shown row.
    chooser->HandleThumbMove(50, 100, chooser->pThumb);
    EXPECT_EQ(chooser->firstVisible, 15);
    chooser->HandleThumbMove(1, 0, chooser->pThumb);  // a travel of nothing divides nothing
    EXPECT_EQ(chooser->firstVisible, 0);
    // Forty steps are more than the 30 entries, so the limit must hold. The list stops at 29, with
    // the last entry as the first shown, and on the way back at 0.
    for (int i = 0; i < 40; ++i)
        chooser->ScrollChoiceDown();
    EXPECT_EQ(chooser->firstVisible, 29);
    for (int i = 0; i < 40; ++i)
        chooser->ScrollChoiceUp();
    EXPECT_EQ(chooser->firstVisible, 0);
    // The arrow buttons are invisible rectangles that repeat.
    int buttons = 0;
    for (CGump* child = chooser->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump()) {
            // The cast relies on IsButtonGump having just answered yes, since the child list also
            // holds other kinds of gump.
            EXPECT_EQ(static_cast<CButtonGump*>(child)->kind, CButtonGump::REPEAT);
            ++buttons;
        }
    EXPECT_EQ(buttons, 2);
}

TEST_F(Chooser, AtMostAHundredEntriesAndTheirTextsAreCut)
{
    auto* chooser = EK_NEW CScrollChoiceGump(owner, field, CScrollChoiceGump::LARGE_ART);
    const std::string longText(300, 'x');
    for (int n = 0; n < CScrollChoiceGump::MAX_ENTRIES; ++n)
        EXPECT_TRUE(chooser->AddItem(n, longText.c_str(), 0));
    // The refused entry must leave the count at its limit. The entries before it have the values 0
    // to 99.
    EXPECT_FALSE(chooser->AddItem(100, "one more", 0));
    EXPECT_EQ(chooser->count, CScrollChoiceGump::MAX_ENTRIES);
    // The 300 letters are cut to leave room for the closing zero within TEXT_BYTES.
    EXPECT_EQ(std::string(chooser->texts[99]), std::string(CScrollChoiceGump::TEXT_BYTES - 1, 'x'));
    const std::vector<std::uint16_t> wide(200, u'y');
    // Emptying the full list makes room again, and the next entry lands at index 0.
    chooser->RemoveAllItems();
    std::vector<std::uint16_t> terminated = wide;
    // A vector carries no closing zero of its own, and AddItem gets only a pointer, so the end
    // must be added by hand.
    terminated.push_back(0);
    chooser->AddItem(1, terminated.data(), 0);
    EXPECT_EQ(chooser->wideTexts[0][CScrollChoiceGump::TEXT_BYTES - 2], u'y');
    EXPECT_EQ(chooser->wideTexts[0][CScrollChoiceGump::TEXT_BYTES - 1], 0);
    // This chooser was never put in the window list, so the test deletes it itself.
    delete chooser;
}

TEST_F(Chooser, WithoutItsFontTheChooserListsNothingAndNothingIsHit)
{
    CScrollChoiceGump* chooser = Open(5);
    // The font goes while the chooser is open, so redrawing and hit testing both have to cope with
    // rows that have no measurable height.
    FontManager::shutdown();
    chooser->RedrawFrame();
    int x = 0, y = 0;
    RowPoint(chooser, 0, &x, &y);
    chooser->ScreenToGumpCoords(&x, &y);
    // The row is taken as one pixel below the top of the list, not from RowPoint, whose y depends
    // on the height of the missing font.
    EXPECT_EQ(chooser->EntryAt(x, chooser->listArea.top + 1), -1);
    chooser->HandleSingleLeftClick(x, chooser->listArea.top + 1);
    // A click that hits no entry must not close the chooser either.
    EXPECT_EQ(CGumpManager::contains, chooser);
    delete chooser;
}

// An owner that goes when its field changes.
class LeavingOwner : public RecordingGump {
public:
    LeavingOwner() : RecordingGump(0, 0, 100, 100) {}
    // The object is gone when this returns, so the caller must not touch the owner again. This
    // needs an owner made with EK_NEW.
    void HandleUpdate(CGump*) override { delete this; }
};

TEST_F(Chooser, AnOwnerThatGoesDuringTheChoiceIsNotCalledAfterwards)
{
    auto* leaving = EK_NEW LeavingOwner();
    leaving->PutInGump(nullptr);
    auto* its = EK_NEW CInputControl(5, 5, leaving, static_cast<unsigned short>(100), static_cast<unsigned short>(20),
                                     CInputControl::LIST, 40, 1, 0, 0, 0, 0);
    its->PutInGump(leaving);
    auto* chooser = EK_NEW CScrollChoiceGump(leaving, its, CScrollChoiceGump::SMALL_ART);
    chooser->AddItem(1, "one", 0);
    chooser->PutInGump(nullptr);
    // The click fills the field, the field's change reaches HandleUpdate, and the owner deletes
    // itself in the middle of the choice. The chooser must notice this before it would report its
    // own end.
    chooser->HandleSingleLeftClick(chooser->listArea.left + 2, chooser->listArea.top + 1);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));  // the chooser closed, the owner went
}

// Records what the server-list form asks of the program. The records are static so that the hooks
// can be lambdas without captures.
struct ServerHooks {
    static inline std::vector<std::pair<std::uint16_t, std::string>> chosen;
    static inline std::vector<ServerSortKind> sorts;
    static inline int abandoned = 0;

    static void Install()
    {
        // Static records outlive a test, so they are emptied before the hooks are set.
        chosen.clear();
        sorts.clear();
        abandoned = 0;
        serverChooserHooks.select = [](std::uint16_t number, const char* name) { chosen.push_back({number, name}); };
        serverChooserHooks.sort = [](CScrollChoiceGump*, ServerSortKind kind) { sorts.push_back(kind); };
        serverChooserHooks.abandon = [] { ++abandoned; };
    }
};

TEST_F(Chooser, AServerChoiceIsSentAndConnectingIsShownWithoutCancel)
{
    ServerHooks::Install();
    auto* chooser = EK_NEW CScrollChoiceGump(owner, CScrollChoiceGump::LARGE_ART);
    // The value does not fit in 16 bits. The hook receives the low part, 0x10002 & 0xFFFF = 2,
    // while CApp::veylmarch keeps the whole value.
    chooser->AddItem(0x10002, "Talvor", 0);
    chooser->PutInGump(nullptr);
    CGumpManager::modalGump = chooser;
    chooser->HandleSingleLeftClick(chooser->listArea.left + 2, chooser->listArea.top + 1);
    EXPECT_EQ(ServerHooks::chosen, (std::vector<std::pair<std::uint16_t, std::string>>{{2, "Talvor"}}));
    EXPECT_EQ(CApp::veylmarch, 0x10002);
    // The chooser closes after a choice as well, but that must not count as giving up the login.
    EXPECT_EQ(ServerHooks::abandoned, 0);
    auto* box = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CGumpManager::contains, box);
    EXPECT_STREQ(box->text, "Connecting... ");
    EXPECT_EQ(box->loginStyle, 1);
    // The button is inactive, so the connecting box offers no way to cancel.
    EXPECT_EQ(box->Button()->active, 0);
    delete box;
}

TEST_F(Chooser, ClosingTheServerListGoesBackToTheMenuAndAbandonsTheLogin)
{
    ServerHooks::Install();
    RecordingGump* menu = Window(0, 0, 640, 480);
    // The menu starts inactive, so the 1 found afterwards can only come from closing the chooser.
    menu->active = 0;
    CGumpManager::pMainMenuGump = menu;
    auto* chooser = EK_NEW CScrollChoiceGump(menu, CScrollChoiceGump::SMALL_ART);
    chooser->AddItem(1, "Talvor", 0);
    chooser->PutInGump(nullptr);
    chooser->HandleRButtonUp(5, 5);
    EXPECT_EQ(ServerHooks::abandoned, 1);
    EXPECT_TRUE(ServerHooks::chosen.empty());
    EXPECT_EQ(menu->active, 1);
    EXPECT_EQ(CGumpManager::pLoginStatusGump, nullptr);
    // Cleared so that the global does not keep pointing at this test's window.
    CGumpManager::pMainMenuGump = nullptr;
}

TEST_F(Chooser, TheServerListsSortButtonsRunTheirSorts)
{
    ServerHooks::Install();
    for (const int art : {CScrollChoiceGump::LARGE_ART, CScrollChoiceGump::SMALL_ART}) {
        ServerHooks::sorts.clear();
        auto* chooser = EK_NEW CScrollChoiceGump(owner, art);
        chooser->PutInGump(nullptr);
        std::vector<CButtonGump*> sortButtons;
        // The scroll arrows are buttons too but have -1 for art, so the test on gumpArt leaves
        // just the sort buttons, in child order.
        for (CGump* child = chooser->pChild; child != nullptr; child = child->pNext)
            if (child->IsButtonGump() && child->gumpArt != -1)
                sortButtons.push_back(static_cast<CButtonGump*>(child));
        for (CButtonGump* button : sortButtons)
            (chooser->*(button->action))();
        std::vector<ServerSortKind> expected = {SORT_TIME_ZONE};
        if (art == CScrollChoiceGump::LARGE_ART)
            expected = {SORT_CONNECTION, SORT_FULLNESS, SORT_TIME_ZONE};  // topmost first
        EXPECT_EQ(ServerHooks::sorts, expected) << art;
        chooser->noChoice = 0;
        delete chooser;
        // Removes a status box if there is one, so the second form starts without it; deleting a
        // null pointer does nothing.
        delete CGumpManager::pLoginStatusGump;
    }
}

}  // namespace
