/*
 * Shows the combat style values as a pair of toggle buttons and two sliders, and writes them back
 * and sends them on request. The constructor builds the controls from CApp::fightVal1-3; from then
 * on the controls hold the player's edits, and the shared values change in Apply. Button actions
 * arrive as CGump methods, which find the window through AsFightingWindow and then step a knob,
 * apply, or go back to the default. HandleUpdate keeps the two toggles exclusive and the sliders
 * tied to the first of them.
 */
#include "ingame/fightinggump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "net/combatmode.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int FIRST_CHOICE_ART = 2111;
constexpr int SECOND_CHOICE_ART = 2114;
constexpr int CLOSE_ART = 2119, APPLY_ART = 2122, DEFAULT_ART = 2125, OK_ART = 2128;
constexpr int BUTTON_ROW = 177, APPLY_ROW = 178;
constexpr int CLOSE_X = 25, APPLY_X = 88, DEFAULT_X = 151, OK_X = 213;
constexpr int ON = 1, OFF = 0;

// The button actions are methods of CGump, so they could run on a window of another class; kind
// and name are both checked before the cast, and a null result makes the action do nothing.
CFightingGump* AsFightingWindow(CGump* window)
{
    return window != nullptr && window->IsFightingGump() && std::strcmp(window->name, CFightingGump::NAME) == 0
               ? static_cast<CFightingGump*>(window)
               : nullptr;
}

}  // namespace

bool FightingArtExists()
{
    return GumpArtSize(CFightingGump::ART).width > 0 && GumpArtSize(CFightingGump::MINIMIZED_ART).width > 0;
}

CFightingGump::CFightingGump(int theX, int theY)
    : CGump(theX, theY, nullptr, nullptr, 2, GumpArtSize(ART).width, GumpArtSize(ART).height)
{
    name = NAME;
    gumpArt = ART;
    CGumpManager::pFightGump = this;
    const GumpSize small = GumpArtSize(MINIMIZED_ART);
    // The minimized size is needed before frame 1 is created, since it sets that buffer's size and
    // row length.
    minWidth = small.width;
    minHeight = small.height;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
    CopyGumpToBuf(tp_pixcpy, ART, 0, 0, BitmapPixels(frames[0].pBMP), rowStride, height);
    CopyGumpToBuf(tp_pixcpy, MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);

    aggression = AddSlider(AGGRESSION_Y, CApp::fightVal2);
    retreat = AddSlider(RETREAT_Y, CApp::fightVal3);
    AddInvisibleRepeat(81, 108, 91, 121, &CGump::LessAggressive);
    AddInvisibleRepeat(198, 108, 206, 121, &CGump::MoreAggressive);
    AddInvisibleRepeat(81, 150, 91, 164, &CGump::LessRetreat);
    AddInvisibleRepeat(198, 150, 206, 164, &CGump::MoreRetreat);
    const bool first = CApp::fightVal1 == 1;
    firstChoice = AddButton(FIRST_CHOICE_X, CHOICE_Y, CButtonGump::TOGGLE, first ? ON : OFF, nullptr, FIRST_CHOICE_ART);
    secondChoice =
        AddButton(SECOND_CHOICE_X, CHOICE_Y, CButtonGump::TOGGLE, first ? OFF : ON, nullptr, SECOND_CHOICE_ART);
    (EK_NEW CButtonGump(254, 20, 277, 44, this, CButtonGump::PUSH, 0, &CGump::MinimizeParentGump, 0))->PutInGump(this);
    AddButton(CLOSE_X, BUTTON_ROW, CButtonGump::PUSH, 0, &CGump::CloseParentGump, CLOSE_ART);
    AddButton(APPLY_X, APPLY_ROW, CButtonGump::PUSH, 0, &CGump::ApplyStrategy, APPLY_ART);
    AddButton(DEFAULT_X, BUTTON_ROW, CButtonGump::PUSH, 0, &CGump::DefaultStrategy, DEFAULT_ART);
    AddButton(OK_X, BUTTON_ROW, CButtonGump::PUSH, 0, &CGump::OkayStrategy, OK_ART);
    // Both sliders must exist by now. They are usable just while the first choice is on, and
    // HandleUpdate keeps to the same rule after each change of choice.
    aggression.thumb->active = retreat.thumb->active = first ? 1 : 0;
}

CFightingGump::~CFightingGump()
{
    if (CGumpManager::pFightGump == this)
        CGumpManager::pFightGump = nullptr;
}

CFightingGump::SLIDER CFightingGump::AddSlider(int sliderY, int value)
{
    SLIDER slider;
    slider.thumb = EK_NEW CThumbGump(SLIDER_X, sliderY, 0, SLIDER_END, this, KNOB_ART);
    slider.thumb->hoverArt = KNOB_HOVER_ART;
    slider.thumb->PutInGump(this);
    // A value outside 0 to 100 is held in range first. The pixel where Reposition then puts the
    // knob is read back into placedX, which SliderValue later compares to tell whether the knob
    // has moved.
    slider.placedValue = std::clamp(value, 0, MAX_VALUE);
    slider.thumb->Reposition(slider.placedValue, MAX_VALUE);
    slider.placedX = slider.thumb->x;
    return slider;
}

CButtonGump* CFightingGump::AddButton(int bx, int by, int kind, int startFrame, void (CGump::*action)(), int art)
{
    // Three consecutive arts make a button: CLOSE_ART 2119 gives 2119 at rest, 2120 pressed and
    // 2121 under the pointer.
    auto* button = EK_NEW CButtonGump(bx, by, this, kind, startFrame, action, art, art + 1, 0);
    button->hoverArt = art + 2;
    button->PutInGump(this);
    return button;
}

void CFightingGump::AddInvisibleRepeat(int left, int top, int right, int bottom, void (CGump::*action)())
{
    (EK_NEW CButtonGump(left, top, right, bottom, this, CButtonGump::REPEAT, 0, action, 0))->PutInGump(this);
}

int CFightingGump::SliderValue(const SLIDER& slider)
{
    if (slider.thumb->x == slider.placedX)
        return slider.placedValue;
    // Integer division rounds down: 21 pixels along a travel of 90 give 21 * 100 / 90 = 23. The
    // divisor is held at 1 or more, so a knob without room to travel causes no division by zero.
    return slider.thumb->TravelPosition() * MAX_VALUE / std::max(slider.thumb->TravelLength(), 1);
}

void CFightingGump::StepSlider(const SLIDER& slider, int step)
{
    CThumbGump* const knob = slider.thumb;
    if (knob->active != 0)
        knob->x = std::clamp(knob->x + step, knob->travelMinX, knob->travelMaxX);
}

bool CFightingGump::FirstChoiceOn() const
{
    return firstChoice->curFrame == ON;
}

void CFightingGump::HandleUpdate(CGump* control)
{
    // The toggle has already flipped its frame when this runs, so a click on the choice that was
    // on arrives here as off. Switching it back on keeps one of the two chosen.
    if (control->IsButtonGump() && control->curFrame == OFF) {
        control->curFrame = ON;
        return;
    }
    // The other button children go to their off frame, push buttons included; those were created
    // on frame 0 too.
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child != control && child->IsButtonGump())
            child->curFrame = OFF;
    aggression.thumb->active = retreat.thumb->active = FirstChoiceOn() ? 1 : 0;
}

void CFightingGump::Apply()
{
    CApp::fightVal1 = FirstChoiceOn() ? 1 : 0;
    CApp::fightVal2 = SliderValue(aggression);
    CApp::fightVal3 = SliderValue(retreat);
    NewFightingStyle(CApp::fightVal1, CApp::fightVal2, CApp::fightVal3);
}

void CFightingGump::DrawGump(RECT* clip)
{
    DrawFrameOfForm(clip, false);
}

bool CFightingGump::InThisGump(int px, int py)
{
    return OnFrameOfForm(px, py);
}

void CFightingGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
}

void CFightingGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE);
    MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CFightingGump::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

void CFightingGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        MaximizeParentGump();
}

void CFightingGump::HandleRButtonUp(int, int)
{
    // The capture is let go before the window dies, so that the mouse manager is not left with a
    // pointer to it. Changes that were not applied are dropped.
    MouseManager::SetCapture(nullptr);
    delete this;
}

// ---- The buttons.

void CGump::MoreAggressive()
{
    if (CFightingGump* window = AsFightingWindow(this))
        CFightingGump::StepSlider(window->aggression, 1);
}

void CGump::LessAggressive()
{
    if (CFightingGump* window = AsFightingWindow(this))
        CFightingGump::StepSlider(window->aggression, -1);
}

void CGump::MoreRetreat()
{
    if (CFightingGump* window = AsFightingWindow(this))
        CFightingGump::StepSlider(window->retreat, 1);
}

void CGump::LessRetreat()
{
    if (CFightingGump* window = AsFightingWindow(this))
        CFightingGump::StepSlider(window->retreat, -1);
}

void CGump::ApplyStrategy()
{
    if (CFightingGump* window = AsFightingWindow(this))
        window->Apply();
}

void CGump::OkayStrategy()
{
    if (CFightingGump* window = AsFightingWindow(this)) {
        // Apply reads the window's controls, so it comes before the deletion. The window is this
        // object, so nothing may touch it afterwards.
        window->Apply();
        delete window;
    }
}

void CGump::DefaultStrategy()
{
    if (CFightingGump* window = AsFightingWindow(this)) {
        // The default is the second choice: it is set on, and HandleUpdate then turns the first
        // off and disables the sliders. Nothing is sent until Apply or OK.
        window->secondChoice->curFrame = ON;
        window->HandleUpdate(window->secondChoice);
    }
}
