// Buttons driven by scripted presses and releases through the mouse manager: which action ran,
// the z-order, the capture and the focus, the modal box's filter, and actions that delete the
// button's owner.

#include <gtest/gtest.h>

#include "gui/buttongump.h"
#include "gui/yesnogump.h"
#include "guitest.h"
#include "render/gumpart.h"

namespace {

using namespace guitest;

// OK_UP and OK_DOWN go to the button's constructor, OK_HOVER is set on the hover test's button;
// ShownArt answers with one of these ids, so the tests compare ids instead of pixels.
constexpr int OK_UP = 2074, OK_DOWN = 2075, OK_HOVER = 2076;

// Each test builds a window with a button in it, sends scripted mouse events in screen
// coordinates, then reads what the owner recorded. With the window at (100, 100) and the button at
// (10, 20), the point (115, 125) used throughout is (5, 5) inside the button.
class Buttons : public WindowTest {
protected:
    // A button at (x, y) of `owner` with the OK art, whose action hands `value` to the owner.
    static CButtonGump* Button(CGump* owner, int x, int y, int kind, int value, int startFrame = 0)
    {
        // The start frame picks the first picture: a toggle started at 1 shows OK_DOWN. The action
        // is a pointer to a CGump member, run for the owner.
        auto* button = EK_NEW CButtonGump(x, y, owner, kind, startFrame, &CGump::GenericButtonFunc, OK_UP, OK_DOWN, 0);
        button->PutInGump(owner);
        // Set together with `value`, so a run of the action leaves that number in the owner's
        // buttonValue and presses, where the tests look for it.
        button->copyValue = 1;
        button->value = value;
        return button;
    }
};

TEST_F(Buttons, AButtonTakesTheSizeOfItsArt)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    CButtonGump* button = Button(owner, 10, 20, CButtonGump::PUSH, 1);
    // The size is read from the art, so the test holds for whatever dimensions the sample art has.
    int w = 0, h = 0;
    GetGumpDimensions(OK_UP, &w, &h);
    EXPECT_EQ(button->width, w);
    EXPECT_EQ(button->height, h);
    EXPECT_STREQ(button->name, "Button gump");
    // This constructor takes no art. Read as inclusive corners, rows 0 to 9 give the height of 10;
    // columns 10 to 14 are 5, and the expected width is 6.
    auto* invisible = EK_NEW CButtonGump(10, 0, 14, 9, owner, CButtonGump::PUSH, 0, nullptr, 0);
    invisible->PutInGump(owner);
    EXPECT_EQ(invisible->width, 6);
    EXPECT_EQ(invisible->height, 10);
}

TEST_F(Buttons, APushRunsItsActionOnTheReleaseWhereverThePointerIsThen)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    CButtonGump* button = Button(owner, 10, 20, CButtonGump::PUSH, 7);
    MouseManager::OnLButtonDown(115, 125);
    // The press takes the capture, which is what brings the later release back to the button.
    EXPECT_EQ(MouseManager::pCapture, button);
    EXPECT_EQ(button->curFrame, 1);
    // Nothing has run yet: the press only changes the picture.
    EXPECT_TRUE(owner->presses.empty());
    // The point (500, 400) lies outside the owner, which covers x 100 to 299 and y 100 to 199. The
    // action runs all the same, because the release goes to the capture and not to what is under
    // the pointer.
    MouseManager::OnLButtonUp(500, 400);
    EXPECT_EQ(owner->presses, (std::vector<int>{7}));
    EXPECT_EQ(owner->buttonValue, 7);
    EXPECT_EQ(button->curFrame, 0);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
}

TEST_F(Buttons, APressRaisesTheOwnerAndTakesTheFocusFromOtherWindows)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    Button(owner, 10, 20, CButtonGump::PUSH, 1);
    // Placed away from the click, so this window cannot take the press itself.
    RecordingGump* other = Window(400, 300, 100, 100);
    CGumpManager::EnableKybdCapture(other);
    Click(115, 125);
    // The pressed owner comes first in the list, ahead of the window opened after it.
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner, other}));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, nullptr);
    // The window that loses the keyboard is told so, and exactly once.
    EXPECT_EQ(other->keyboardReleases, 1);
}

TEST_F(Buttons, AToggleFlipsThenRunsItsActionThenTellsTheOwner)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    // Starting at frame 1 lets the first click go from 1 to 0 and the second from 0 back to 1, so
    // both directions are covered.
    CButtonGump* toggle = Button(owner, 10, 20, CButtonGump::TOGGLE, 3, 1);
    EXPECT_EQ(toggle->ShownArt(), OK_DOWN);
    Click(115, 125);
    EXPECT_EQ(toggle->curFrame, 0);
    EXPECT_EQ(owner->presses, (std::vector<int>{3}));
    EXPECT_EQ(owner->updates, (std::vector<CGump*>{toggle}));
    // Without an action it still flips and tells the owner.
    toggle->action = nullptr;
    Click(115, 125);
    EXPECT_EQ(toggle->curFrame, 1);
    EXPECT_EQ(owner->updates.size(), 2u);
}

TEST_F(Buttons, AHeldRepeatButtonRunsOnThePressAndRepeatsAfterItsCountdown)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    Button(owner, 10, 20, CButtonGump::REPEAT, 4);
    // The move comes first so that the manager knows the button is under the pointer; that gives
    // one of the two calls per tick.
    MouseManager::OnMove(115, 125);
    MouseManager::OnLButtonDown(115, 125);
    // The press itself runs the action once, before any tick.
    EXPECT_EQ(owner->presses.size(), 1u);
    // Under the pointer and holding the capture: two calls per tick.
    MouseManager::Update();
    MouseManager::Update();
    // Four calls so far, still within the countdown.
    EXPECT_EQ(owner->presses.size(), 1u);
    MouseManager::Update();  // the fifth and sixth calls: the countdown runs out on the sixth
    EXPECT_EQ(owner->presses.size(), 2u);
    MouseManager::Update();
    // With the countdown over, each call runs the action: two calls in this tick take the count
    // from 2 to 4.
    EXPECT_EQ(owner->presses.size(), 4u);
    // Off the button it is called once a tick, as the capture.
    MouseManager::OnMove(600, 450);
    MouseManager::Update();
    EXPECT_EQ(owner->presses.size(), 5u);
    MouseManager::OnLButtonUp(600, 450);
    // The release ended the capture and the pointer is elsewhere, so a further tick adds nothing.
    MouseManager::Update();
    EXPECT_EQ(owner->presses.size(), 5u);
}

TEST_F(Buttons, ADisabledButtonNeverActsAndShowsNoHover)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    CButtonGump* button = Button(owner, 10, 20, CButtonGump::PUSH, 1);
    button->hoverArt = OK_HOVER;
    button->disabled = 1;
    MouseManager::OnMove(115, 125);
    MouseManager::Update();
    // The hover flag is still kept while the button is disabled; ShownArt ignores it. That is why
    // enabling the button below shows the hover art at once, without another move.
    EXPECT_EQ(button->hovered, 1);
    EXPECT_EQ(button->ShownArt(), OK_UP);
    Click(115, 125);
    EXPECT_TRUE(owner->presses.empty());
    button->disabled = 0;
    EXPECT_EQ(button->ShownArt(), OK_HOVER);
}

TEST_F(Buttons, TransparentArtPixelsLetTheClickThroughUnlessTheWholeRectangleHits)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    CButtonGump* button = Button(owner, 10, 20, CButtonGump::PUSH, 1);
    // The sample buttons are opaque rectangles; the highlight cap has a rounded, see-through corner.
    button->gumpArt = sample::gump::HIGHLIGHT_LEFT;
    // The art is swapped after construction, so the size is set by hand.
    button->width = 20;
    button->height = 15;
    // Precondition of the test: the art's pixel (0, 0) must be see-through, and the screen point
    // (110, 120) is that very pixel, since 100 + 10 and 100 + 20 give the button's corner.
    ASSERT_EQ(GetGumpPixelAt(sample::gump::HIGHLIGHT_LEFT, 0, 0), 0);
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 120, nullptr, 1), owner);
    // With pixelHit off the art is not consulted, and the same point hits the button.
    button->pixelHit = 0;
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 120, nullptr, 1), button);
}

TEST_F(Buttons, AnActionThatDeletesTheOwnerEndsTheButtonsWork)
{
    RecordingGump* owner = Window(100, 100, 200, 100);
    // A toggle normally tells its owner after the action. Here the action deletes the owner and
    // the button with it, so the button must touch neither once the action returns.
    auto* close = EK_NEW CButtonGump(10, 20, owner, CButtonGump::TOGGLE, 0, &CGump::CloseParentGump, OK_UP, OK_DOWN, 0);
    close->PutInGump(owner);
    Click(115, 125);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    EXPECT_EQ(MouseManager::pCapture, nullptr);

    RecordingGump* second = Window(100, 100, 200, 100);
    // A repeat button acts on the press, so its window is gone while the mouse button is still
    // down.
    auto* repeat = EK_NEW CButtonGump(10, 20, second, CButtonGump::REPEAT, 0, &CGump::CloseParentGump, OK_UP, OK_DOWN, 0);
    repeat->PutInGump(second);
    MouseManager::OnLButtonDown(115, 125);
    EXPECT_EQ(CGumpManager::contains, nullptr);
    // The tick and the release arrive after the deletion; a capture or hover pointer left on the
    // dead button would be used here.
    MouseManager::Update();
    MouseManager::OnLButtonUp(115, 125);
}

TEST_F(Buttons, TheRightButtonGoesToTheOwner)
{
    class RightGump : public RecordingGump {
    public:
        using RecordingGump::RecordingGump;
        void HandleRButtonUp(int x, int y) override { rightUps.push_back({x, y}); }
        std::vector<Position> rightUps;
    };
    auto* owner = EK_NEW RightGump(100, 100, 200, 100);
    owner->PutInGump(nullptr);
    Button(owner, 10, 20, CButtonGump::PUSH, 1);
    MouseManager::OnRButtonDown(115, 125);
    MouseManager::OnRButtonUp(115, 125);
    ASSERT_EQ(owner->rightUps.size(), 1u);
    // The screen point less the button's corner: 115 - 110 and 125 - 120. In the owner's own
    // coordinates it would be (15, 25).
    EXPECT_EQ(owner->rightUps[0], (RecordingGump::Position{5, 5}));  // the button's own coordinates
}

class YesNoButtons : public Buttons {};

TEST_F(YesNoButtons, OnlyTheModalBoxAndItsButtonsTakeClicks)
{
    // Covers a 640 x 480 area, so a click beside the box would land here if the modal filter let
    // it through.
    RecordingGump* behind = Window(0, 0, 640, 480);
    auto* box = EK_NEW CYesNoGump("Really?", &CGump::GenericButtonFunc, &CGump::CloseParentGump, behind);
    box->PutInGump(nullptr);
    // Relies on the box adding its Yes button last; another order of children would make this a
    // different control.
    CButtonGump* yes = static_cast<CButtonGump*>(box->pLastChild);
    yes->copyValue = 1;
    yes->value = 42;
    EXPECT_EQ(CGumpManager::modalGump, box);
    // While the box is modal a point outside it finds no window at all, not the one behind.
    EXPECT_EQ(CGumpManager::GetGumpAt(5, 5, nullptr, 1), nullptr);
    Click(5, 5);
    EXPECT_TRUE(behind->presses.empty());
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    const int yesX = box->x + CYesNoGump::YES_X + 5, buttonY = box->y + CYesNoGump::BUTTON_Y + 5;
    EXPECT_EQ(CGumpManager::GetGumpAt(yesX, buttonY, nullptr, 1), yes);
    Click(yesX, buttonY);
    // The Yes action runs for the box, so the value arrives there, and the box stays open for the
    // next click.
    EXPECT_EQ(box->buttonValue, 42);
    // No closes the box: the modal filter ends with it.
    Click(box->x + CYesNoGump::NO_X + 5, buttonY);
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{behind}));
    EXPECT_EQ(CGumpManager::GetGumpAt(5, 5, nullptr, 1), behind);
}

TEST_F(YesNoButtons, TheBoxIsCentredDraggedAndLeftOpenByEscape)
{
    // The screen size is set before the box is built, so that the box is centred on 800 x 600: its
    // middle is at (400, 300).
    UseScreen(800, 600);
    auto* box = EK_NEW CYesNoGump("Quit?", &CGump::CloseParentGump, &CGump::CloseParentGump, nullptr);
    box->PutInGump(nullptr);
    EXPECT_EQ(box->x + box->width / 2, 400);
    EXPECT_EQ(box->y + box->height / 2, 300);
    CGumpManager::HandleEscape();
    EXPECT_EQ(CGumpManager::contains, box);
    // Kept because the drag changes box->x and box->y.
    const int startX = box->x, startY = box->y;
    MouseManager::OnLButtonDown(box->x + 5, box->y + 5);
    // The pointer was pressed 5, 5 into the box, so this is a move by 20 and 10.
    MouseManager::OnMove(box->x + 25, box->y + 15);
    MouseManager::Update();
    // The box has moved by now, so its corner plus 5 is again the place of the pointer: startX +
    // 20 + 5 equals the startX + 25 moved to above.
    MouseManager::OnLButtonUp(box->x + 5, box->y + 5);
    EXPECT_EQ(box->x, startX + 20);
    EXPECT_EQ(box->y, startY + 10);
    EXPECT_EQ(box->dragging, 0);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
}

}  // namespace
