// The window base: linking, raising, deleting, the coordinate walks, hit testing, moving with the
// 50-pixel rule, and minimizing onto the grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/minimizegrid.h"
#include "guitest.h"
#include "support/testsupport.h"
#include "world/containerobj.h"
#include "world/player.h"

namespace {

using namespace guitest;

// Adds nothing to WindowTest; the name groups the tests. GoogleTest builds a new fixture object
// for each test, so no test sees the windows of another.
class Gump : public WindowTest {};

// A window whose chain asks for the game-area offset.
class GameAreaGump : public RecordingGump {
public:
    using RecordingGump::RecordingGump;
    // Asked of the top-level window by the coordinate walks: a yes adds screenLeft and screenTop
    // to the sum of the window positions.
    bool WantScreenOffset() override { return true; }
};

// Raising this window also raises the one PairedGump names. The partner pointer is set by the test
// after construction and does not own its target.
class ShopGump : public RecordingGump {
public:
    using RecordingGump::RecordingGump;
    bool IsShopGump() override { return true; }
    CGump* PairedGump() override { return partner; }
    CGump* partner = nullptr;
};

// Answering yes here makes MoveToTop leave both the window order and the keyboard focus as they
// are.
class CityChoiceGump : public RecordingGump {
public:
    using RecordingGump::RecordingGump;
    bool IsCityChoiceGump() override { return true; }
};

TEST_F(Gump, TheFirstLinkedWindowIsBothEndsOfTheList)
{
    // A new window goes in at the head of the list, so with one window the head (contains) and the
    // tail (lastcontent) must be the same. The second window becomes the head only, and pPrev
    // leads from a window to the one above it.
    CGump* a = Window(0, 0, 10, 10);
    EXPECT_EQ(CGumpManager::contains, a);
    EXPECT_EQ(CGumpManager::lastcontent, a);
    CGump* b = Window(0, 0, 10, 10);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{b, a}));
    EXPECT_EQ(CGumpManager::lastcontent, a);
    EXPECT_EQ(a->pPrev, b);
}

TEST_F(Gump, ConstructionSetsTheFieldsOfAWindow)
{
    // This window is not put in the list, so the test has to delete it itself. The registry knows
    // it from construction on, not from linking.
    auto* window = EK_NEW CGump(12, 34, nullptr, nullptr, 2, 21, 5);
    EXPECT_EQ(window->validWord, 0xFEEDBEEFu);
    EXPECT_STREQ(window->name, "normal gump");
    // The row stride is rounded up: 21 pixels of width give 24, so the stride can be larger than
    // the width.
    EXPECT_EQ(window->rowStride, 24);
    EXPECT_EQ(window->gumpArt, -1);
    EXPECT_EQ(window->normalX, 12);
    EXPECT_EQ(window->minY, 34);
    EXPECT_EQ(window->CurrentFrame(), nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);  // not linked
    EXPECT_TRUE(PointerManager->PtrExists(window));
    delete window;
    EXPECT_EQ(CGumpManager::contains, nullptr);

    CPlayer player(0x77, sample::body::HUMAN, 0);
    // A window made for an object starts with art 0 instead of -1. It is declared after the player
    // and so destroyed first, while the object it points to still lives.
    CGump shower(0, 0, nullptr, &player, 1, 5, 5);
    EXPECT_EQ(shower.gumpArt, 0);
}

TEST_F(Gump, RaisingReordersSiblingsAndReleasesFocusOutsideTheDirectChildren)
{
    RecordingGump* a = Window(0, 0, 10, 10);
    RecordingGump* b = Window(0, 0, 10, 10);
    RecordingGump* child = Window(0, 0, 5, 5, 1, a);
    RecordingGump* grandchild = Window(0, 0, 2, 2, 1, child);
    // The focus sits on a direct child of the window being raised, the one case here in which
    // MoveToTop(0) leaves it alone.
    CGumpManager::EnableKybdCapture(child);
    a->MoveToTop(0);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{a, b}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, child);  // a direct child keeps it
    // The grandchild belongs to a, so raising b with 0 would take the focus away. The argument 1
    // keeps it, and the order still changes.
    CGumpManager::EnableKybdCapture(grandchild);
    b->MoveToTop(1);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{b, a}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, grandchild);  // held on purpose
    b->MoveToTop(0);  // already topmost: no link changes, but focus held elsewhere goes
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{b, a}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    // The window that loses the focus is told so once, through HandleKeyboardRelease.
    EXPECT_EQ(grandchild->keyboardReleases, 1);
    CGumpManager::EnableKybdCapture(b);
    b->MoveToTop(0);  // focus held by the window itself goes too
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    EXPECT_EQ(b->keyboardReleases, 1);
}

TEST_F(Gump, RaisingTheTopmostWindowStillRaisesAVendorsPartner)
{
    // From the top the order is the plain window, shop, partner. Raising shop must bring both up,
    // and the partner ends above the window that was raised.
    auto* partner = Window(0, 0, 10, 10);
    auto* shop = EK_NEW ShopGump(0, 0, 10, 10);
    shop->PutInGump(nullptr);
    shop->partner = partner;
    Window(0, 0, 10, 10);
    shop->MoveToTop(0);
    EXPECT_EQ(TopLevel()[0], partner);
    EXPECT_EQ(TopLevel()[1], shop);
    // Two partners that point at each other raise each other once.
    auto* other = EK_NEW ShopGump(0, 0, 10, 10);
    other->PutInGump(nullptr);
    other->partner = shop;
    shop->partner = other;
    // The window is topmost already, yet its partner still has to rise. As shop names this window
    // as its own partner, the raising has to stop after one round or it would recurse without end;
    // shop ends on top.
    other->MoveToTop(0);
    EXPECT_EQ(TopLevel()[0], shop);
}

TEST_F(Gump, ACityChoiceWindowNeverMoves)
{
    auto* city = EK_NEW CityChoiceGump(0, 0, 10, 10);
    city->PutInGump(nullptr);
    RecordingGump* top = Window(0, 0, 10, 10);
    // With the focus on another window, an ordinary raise with 0 would release it. That it stays
    // shows that the city choice window returns before both the relinking and the focus step.
    CGumpManager::EnableKybdCapture(top);
    city->MoveToTop(0);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{top, city}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, top);
}

TEST_F(Gump, RaisingAWindowLiftsItsOverheadTextsAboveItInTheirOrder)
{
    RecordingGump* window = Window(0, 0, 10, 10);
    // Create links the text among the top-level windows itself, without PutInGump. The fifth
    // argument attaches it to a window, and the unrelated text passes null there.
    auto* older = CBarkGump::Create(nullptr, "older", 0, 3, window, 0);
    auto* newer = CBarkGump::Create(nullptr, "newer", 0, 3, window, 0);
    auto* unrelated = CBarkGump::Create(nullptr, "other", 0, 3, nullptr, 0);
    RecordingGump* top = Window(0, 0, 10, 10);
    RecordingGump* field = Window(0, 0, 5, 5, 1, window);
    CGumpManager::EnableKybdCapture(field);
    // Before the call the order from the top is top, unrelated, newer, older, window. The window
    // and its two texts move up as a group, newer still above older, and the unrelated text stays
    // below top.
    window->MoveToTop(0);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{newer, older, window, top, unrelated}));
    // The field is a direct child of the window but not of the texts. Raising a text by the
    // ordinary rule would have released the focus.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, field);  // the texts rose without taking it away
}

TEST_F(Gump, DeletingAWindowDeletesItsSubtreeAndForgetsEveryPointerToIt)
{
    RecordingGump* parent = Window(0, 0, 50, 50);
    RecordingGump* only = Window(0, 0, 10, 10, 1, parent);
    RecordingGump* grandchild = Window(0, 0, 5, 5, 1, only);
    // Focus and mouse capture go to the grandchild, the hover pointer to the window deleted.
    // Clearing the pointers for the deleted window alone would leave the first two dangling.
    CGumpManager::EnableKybdCapture(grandchild);
    MouseManager::SetCapture(grandchild);
    CGumpManager::mouseonGump = only;
    delete only;
    // The deleted window was the sole child, so both ends of the parent's child list must become
    // null.
    EXPECT_EQ(parent->pChild, nullptr);
    EXPECT_EQ(parent->pLastChild, nullptr);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_EQ(CGumpManager::mouseonGump, nullptr);
    // The registry is asked by address only. The grandchild has been freed with its parent and
    // must not be dereferenced here.
    EXPECT_FALSE(PointerManager->PtrExists(grandchild));
}

TEST_F(Gump, AWindowForgetsTheObjectItShowedAndTheContainerItsWindow)
{
    CContainerObj chest(0x40000099, sample::item::CHEST, 0, 0);
    auto* window = EK_NEW CGump(0, 0, nullptr, &chest, 1, 10, 10);
    window->PutInGump(nullptr);
    // Both links from the chest to the window are set by hand. The window's destructor finds the
    // chest through its object pointer and clears them; otherwise the chest, which lives on, would
    // keep pointers to freed memory.
    chest.windows[0] = window;
    chest.pContainerGump = window;
    delete window;
    EXPECT_EQ(chest.windows[0], nullptr);
    EXPECT_EQ(chest.pContainerGump, nullptr);
}

struct CoordinateCase {
    const char* name;
    bool gameArea;  // the top-level window wants the game-area offset
    int screenLeft;
    int screenTop;
    // Where the point (1, 2) of the innermost window must land on the screen.
    int expectedX;
    int expectedY;
};

class Coordinates : public Gump, public testing::WithParamInterface<CoordinateCase> {};

TEST_P(Coordinates, NestedOffsetsSumUpTheChain)
{
    const CoordinateCase& c = GetParam();
    UseScreen(800, 600);
    // Set after UseScreen, which resets both offsets to 0.
    screenLeft = c.screenLeft;
    screenTop = c.screenTop;
    // Only the outermost window differs between the cases. The two nested ones are plain, so the
    // offset must be decided at the top of the chain and added once.
    RecordingGump* top = c.gameArea ? EK_NEW GameAreaGump(100, 50, 200, 200) : EK_NEW RecordingGump(100, 50, 200, 200);
    top->PutInGump(nullptr);
    RecordingGump* middle = Window(20, 10, 100, 100, 1, top);
    RecordingGump* inner = Window(3, 4, 10, 10, 1, middle);
    int x = 1, y = 2;
    inner->GumpToScreenCoords(&x, &y);
    EXPECT_EQ(x, c.expectedX);
    EXPECT_EQ(y, c.expectedY);
    // The way back must undo the sum exactly, game-area offset included, and return the starting
    // point.
    inner->ScreenToGumpCoords(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

// The window positions give x = 1 + 3 + 20 + 100 = 124 and y = 2 + 4 + 10 + 50 = 66. The game area
// adds 80 and 60, which makes 204 and 126. The first case has the same offsets set but a window
// that does not want them, the last wants them but they are 0.
INSTANTIATE_TEST_SUITE_P(Chains, Coordinates,
                         testing::Values(CoordinateCase{"screen", false, 80, 60, 124, 66},
                                         CoordinateCase{"gameArea", true, 80, 60, 204, 126},
                                         CoordinateCase{"gameAreaAtOrigin", true, 0, 0, 124, 66}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Gump, ABrokenLinkEndsTheCoordinateWalkWithAnError)
{
    RecordingGump* top = Window(100, 50, 20, 20);
    RecordingGump* child = Window(5, 5, 5, 5, 1, top);
    // Spoils the stamp by which a window is known to be valid. The walk adds the child's own 5,
    // finds the parent invalid and stops, so the parent's 100 is missing from the result.
    top->validWord = 0;
    const ektest::LogWatch log;
    int x = 0, y = 0;
    child->GumpToScreenCoords(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_TRUE(log.contains("CGump::GumpToScreenCoords: either pointer 'pGump' is not valid, or the data it points "
                             "to is not valid. breaking out of loop.\n"));
    // Puts the stamp back before the fixture shuts the manager down, so that the window is valid
    // again when it is deleted.
    top->validWord = MemoryManager::VALID_OBJECT_BIT_PATTERN;
}

TEST_F(Gump, TransparentPixelsPassClicksToTheWindowBelow)
{
    RecordingGump* below = Window(0, 0, 40, 40);
    RecordingGump* above = Window(0, 0, 40, 40);
    // Colour 0 counts as transparent. The pixel is row 5, column 5 of a bitmap 40 wide, so the
    // point (5, 5) falls through while its neighbour (6, 5) still hits.
    BitmapPixels(above->frames[0].pBMP)[5 * 40 + 5] = 0;
    EXPECT_EQ(CGumpManager::GetGumpAt(5, 5, nullptr, 1), below);
    EXPECT_EQ(CGumpManager::GetGumpAt(6, 5, nullptr, 1), above);
    // A window without a bitmap takes no click at all.
    ReleaseBitmapBuffer(above->frames[0].pBMP, "test window");
    // The bitmap has just been released, so the window must not go on pointing to it.
    above->frames[0].pBMP = nullptr;
    EXPECT_EQ(CGumpManager::GetGumpAt(6, 5, nullptr, 1), below);
}

// A window with a full picture of 40 x 30 and a smaller minimized one of 20 x 10, one colour
// each, drawn and hit by the helpers of the two forms.
class TwoFormGump : public CGump {
public:
    // Two different colours, neither of them 0, so one pixel of the frame tells which picture was
    // drawn there; 0 means that nothing was drawn.
    static constexpr std::uint16_t FULL = 0x1111, SMALL = 0x2222;
    TwoFormGump() : CGump(100, 50, nullptr, nullptr, 2, 40, 30)
    {
        frames[0].pBMP = Filled(40, 30, FULL);
        frames[1].pBMP = Filled(20, 10, SMALL);
    }
    // The helpers choose the picture by the minimized flag, and drawing also sets curFrame to
    // match: 0 for the full form, 1 for the small one.
    void DrawGump(RECT* clip) override { DrawFrameOfForm(clip, false); }
    bool InThisGump(int x, int y) override { return OnFrameOfForm(x, y); }

private:
    static std::uint16_t* Filled(int w, int h, std::uint16_t colour)
    {
        std::uint16_t* bitmap = CreateBitmapBuffer(w, h, "test window");
        std::fill_n(BitmapPixels(bitmap), w * h, colour);
        return bitmap;
    }
};

TEST_F(Gump, AWindowOfTwoFormsDrawsAndIsHitByThePictureOfItsPresentForm)
{
    auto* window = EK_NEW TwoFormGump;
    window->PutInGump(nullptr);
    constexpr std::uint16_t CHILD = 0x3333;
    Window(0, 0, 5, 5, CHILD, window);
    RECT screen{0, 0, WIDTH, HEIGHT};
    // Reads the main bitmap at a screen point. The window stands at (100, 50), so (130, 70) is its
    // point (30, 20), inside the full picture alone, while (115, 55) is its point (15, 5), inside
    // both. (102, 52) lies on the child.
    const auto at = [this](int x, int y) { return frame[static_cast<std::size_t>(y) * WIDTH + x]; };

    window->DrawGump(&screen);
    EXPECT_EQ(window->curFrame, 0);
    EXPECT_EQ(at(130, 70), TwoFormGump::FULL);
    EXPECT_EQ(at(102, 52), CHILD) << "the children of the full form";
    EXPECT_TRUE(window->InThisGump(30, 20));

    // Drawing only paints over what it covers. Without this the full picture of the earlier pass
    // would still be at (130, 70).
    std::fill(frame.begin(), frame.end(), 0);
    window->minimized = 1;
    window->DrawGump(&screen);
    EXPECT_EQ(window->curFrame, 1);
    EXPECT_EQ(at(115, 55), TwoFormGump::SMALL);
    EXPECT_EQ(at(102, 52), TwoFormGump::SMALL) << "no child of the full form while minimized";
    EXPECT_EQ(at(130, 70), 0) << "the small picture alone";
    EXPECT_TRUE(window->InThisGump(15, 5));
    EXPECT_FALSE(window->InThisGump(30, 20)) << "outside the small picture";

    std::fill(frame.begin(), frame.end(), 0);
    window->active = 0;
    window->DrawGump(&screen);
    EXPECT_EQ(at(115, 55), 0) << "an inactive window draws nothing";
}

class PagedChild : public RecordingGump {
public:
    // The parameter hides the member of the same name, hence this->page. The cast is needed
    // because the member is a single byte.
    PagedChild(int page, int x) : RecordingGump(x, 0, 10, 10) { this->page = static_cast<std::uint8_t>(page); }
};

// A tabbed window shows the children of its page and of page 0 only, however its children were
// linked.
TEST_F(Gump, ChildrenOnOtherPagesAreNotDrawn)
{
    // The window is 40 x 10. The page 2 child covers columns 0 to 9 and the page 0 child columns
    // 20 to 29, so the pixels at x 5 and x 25 of row 5 show which of them were drawn.
    RecordingGump* window = Window(0, 0, 40, 10, 0x0001);
    auto* pageTwo = EK_NEW RecordingGump(0, 0, 10, 10, 0x0222);
    pageTwo->page = 2;
    pageTwo->PutInGump(window);
    auto* pageZero = EK_NEW RecordingGump(20, 0, 10, 10, 0x0333);
    pageZero->PutInGump(window);
    RECT screen{0, 0, WIDTH, HEIGHT};
    window->page = 1;
    window->DrawGump(&screen);
    // The hidden child leaves the window's own colour in view.
    EXPECT_EQ(frame[5 * WIDTH + 5], 0x0001);
    EXPECT_EQ(frame[5 * WIDTH + 25], 0x0333);
    window->page = 2;
    window->DrawGump(&screen);
    EXPECT_EQ(frame[5 * WIDTH + 5], 0x0222);
    EXPECT_EQ(frame[5 * WIDTH + 25], 0x0333);
}

TEST_F(Gump, ChildrenOnOtherPagesAndButtonsOfTheOtherFormAreNotFound)
{
    RecordingGump* window = Window(0, 0, 100, 40);
    window->page = 1;
    auto* pageTwo = EK_NEW PagedChild(2, 0);
    pageTwo->PutInGump(window);
    auto* pageZero = EK_NEW PagedChild(0, 20);
    pageZero->PutInGump(window);
    // A child on another page is passed over and the window behind it takes the hit, so a hidden
    // control does not leave a hole.
    EXPECT_EQ(window->GetGumpAt(5, 5, nullptr), window);
    EXPECT_EQ(window->GetGumpAt(25, 5, nullptr), pageZero);
    window->page = 2;
    EXPECT_EQ(window->GetGumpAt(5, 5, nullptr), pageTwo);

    // The last argument ties a button to one form of the window: 1 to the minimized form, 0 to the
    // normal one. Setting minimized below swaps which of the two is found.
    auto* whileMinimized = EK_NEW CButtonGump(40, 0, 49, 9, window, CButtonGump::PUSH, 0, nullptr, 1);
    whileMinimized->PutInGump(window);
    auto* whileNormal = EK_NEW CButtonGump(60, 0, 69, 9, window, CButtonGump::PUSH, 0, nullptr, 0);
    whileNormal->PutInGump(window);
    EXPECT_EQ(window->GetGumpAt(45, 5, nullptr), window);
    EXPECT_EQ(window->GetGumpAt(65, 5, nullptr), whileNormal);
    window->minimized = 1;
    EXPECT_EQ(window->GetGumpAt(45, 5, nullptr), whileMinimized);
    EXPECT_EQ(window->GetGumpAt(65, 5, nullptr), window);
}

TEST_F(Gump, TheExcludedWindowIsSkippedOnlyAmongDirectChildren)
{
    RecordingGump* window = Window(0, 0, 100, 100);
    RecordingGump* child = Window(10, 10, 50, 50, 1, window);
    RecordingGump* grandchild = Window(5, 5, 10, 10, 1, child);
    // The point (20, 20) lies in the child and in the grandchild. Excluding the child skips its
    // whole subtree and gives the window. The exclusion is not handed down to deeper levels, so
    // naming the grandchild has no effect.
    EXPECT_EQ(window->GetGumpAt(20, 20, child), window);
    EXPECT_EQ(window->GetGumpAt(20, 20, grandchild), grandchild);
}

// The window starts at (100, 100) and is 80 high in every case; only its width and the drag
// differ.
struct MoveCase {
    const char* name;
    int width;
    int dx;
    int dy;
    int expectedX;
    int expectedY;
};

class Moving : public Gump, public testing::WithParamInterface<MoveCase> {};

TEST_P(Moving, AtLeastFiftyPixelsOrAllOfASmallWindowStayOnTheScreen)
{
    const MoveCase& c = GetParam();
    RecordingGump* window = Window(100, 100, c.width, 80);
    window->MoveGumpRelative(c.dx, c.dy, 1, nullptr, 1);
    EXPECT_EQ(window->x, c.expectedX);
    EXPECT_EQ(window->y, c.expectedY);
}

// On a 640 x 480 screen a window 200 wide stops at x = 50 - 200 = -150 on the left and 640 - 50 =
// 590 on the right; 80 high, it stops at y = 50 - 80 = -30 and 480 - 50 = 430. The one 30 wide is
// narrower than the limit, so all of it stays and it stops at 0.
INSTANTIATE_TEST_SUITE_P(Drags, Moving,
                         testing::Values(MoveCase{"narrowFarLeft", 30, -1000, 0, 0, 100},
                                         MoveCase{"wideFarLeft", 200, -1000, 0, -150, 100},
                                         MoveCase{"farRight", 200, 1000, 0, 590, 100},
                                         MoveCase{"farDown", 200, 0, 1000, 100, 430},
                                         MoveCase{"farUp", 200, 0, -1000, 100, -30},
                                         MoveCase{"inside", 200, 20, -30, 120, 70}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Gump, AttachedTextsMoveWithTheirWindowAndAMergeMovesNothing)
{
    RecordingGump* window = Window(100, 100, 50, 50);
    RecordingGump* child = Window(40, 40, 30, 30, 1, window);
    auto* text = CBarkGump::Create(nullptr, "hello", 0, 3, window, 0);
    text->x = 10;
    text->y = 20;
    // The text is a top-level window with a place of its own, so it is shifted by the same
    // amounts: 10 + 5 = 15 and 20 - 7 = 13.
    window->MoveGumpRelative(5, -7, 1, nullptr, 0);
    EXPECT_EQ(text->x, 15);
    EXPECT_EQ(text->y, 13);
    RECT area{};
    // With 0 as the third argument nothing moves; the places of the window, its child and its text
    // are merged into area. The window is now at (105, 93), so the child reaches to 105 + 40 + 30
    // = 175 and 93 + 40 + 30 = 163. The text gives the left and top edges, 15 and 13. The zeroed
    // rectangle counts as empty, or those edges would have stayed 0.
    window->MoveGumpRelative(99, 99, 0, &area, 1);
    EXPECT_EQ(window->x, 105);
    EXPECT_EQ(area, (RECT{15, 13, 175, 163}));
    (void)child;
}

TEST_F(Gump, MinimizedWindowsFillTheGridTopToBottomInTheLeftColumnFirst)
{
    autoArrangeMinimized = true;
    std::vector<RecordingGump*> windows;
    // One window more than the grid has cells: six columns of six rows.
    for (int i = 0; i < 37; ++i) {
        windows.push_back(Window(300, 300, 50, 50));
        windows.back()->MinimizeParentGump();
    }
    // Cells are 96 apart across and 64 apart down, starting at (16, 16). Window 5 is the last of
    // the first column at 16 + 5 * 64 = 336, window 6 starts the next one at x = 112, and window
    // 35 takes the last cell at (496, 336).
    EXPECT_EQ(windows[0]->x, 16);
    EXPECT_EQ(windows[0]->y, 16);
    EXPECT_EQ(windows[1]->y, 80);
    EXPECT_EQ(windows[5]->y, 336);
    EXPECT_EQ(windows[6]->x, 112);
    EXPECT_EQ(windows[6]->y, 16);
    EXPECT_EQ(windows[35]->x, 496);
    EXPECT_EQ(windows[35]->y, 336);
    EXPECT_EQ(numMin, 36);
    // With every cell taken, the window goes to its minimized place: where it was made.
    EXPECT_EQ(windows[36]->x, 300);
    EXPECT_EQ(windows[36]->y, 300);
    // 0 means that the window holds no cell, so it has none to give back later.
    EXPECT_EQ(windows[36]->slotHeld, 0);
}

TEST_F(Gump, ARestoredWindowFreesItsCellOnceAndKeepsItsDraggedPlace)
{
    autoArrangeMinimized = true;
    RecordingGump* a = Window(300, 300, 50, 50);
    a->MinimizeParentGump();
    EXPECT_EQ(a->x, 16);
    // The place at the moment of restoring is the one remembered: the next minimizing returns the
    // window to x = 40, not to the cell at 16.
    a->x = 40;  // dragged while minimized
    a->MaximizeParentGump();
    EXPECT_EQ(a->x, 300);
    // The cell is given back on restoring, not when the window is deleted.
    EXPECT_EQ(numMin, 0);
    RecordingGump* b = Window(300, 300, 50, 50);
    b->MinimizeParentGump();  // takes the cell that a gave back
    EXPECT_EQ(b->x, 16);
    EXPECT_EQ(numMin, 1);
    a->MinimizeParentGump();  // remembers its own place and takes no cell
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(a->y, 16);
    // A window that has given its cell back must not free it a second time, as the cell now
    // belongs to b.
    delete a;  // frees nothing that was freed already: b keeps its cell
    EXPECT_EQ(numMin, 1);
    EXPECT_EQ(minPosX[0], 16);
    delete b;
    EXPECT_EQ(numMin, 0);
}

TEST_F(Gump, MinimizingWithoutTheGridUsesTheMinimizedPlace)
{
    autoArrangeMinimized = false;
    RecordingGump* window = Window(300, 200, 50, 50);
    // The constructor set the minimized place to the window's own position. Changing it shows that
    // the place is read when the window is minimized.
    window->minX = 5;
    window->minY = 6;
    window->MinimizeParentGump();
    EXPECT_EQ(window->x, 5);
    EXPECT_EQ(window->y, 6);
    EXPECT_EQ(numMin, 0);
    // A repeated call that saved the present place as the normal one would store (5, 6), and the
    // window could not return to (300, 200).
    window->MinimizeParentGump();  // a second call loses nothing
    window->MaximizeParentGump();
    EXPECT_EQ(window->x, 300);
    EXPECT_EQ(window->y, 200);
}

TEST_F(Gump, GenericButtonFuncHandsTheButtonValueToTheWindow)
{
    RecordingGump* window = Window(0, 0, 10, 10);
    window->buttonValue = 17;
    window->GenericButtonFunc();
    EXPECT_EQ(window->presses, (std::vector<int>{17}));
    // Closing deletes the window, so the list is empty and the local pointer must not be used from
    // here on.
    window->CloseParentGump();
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

}  // namespace
