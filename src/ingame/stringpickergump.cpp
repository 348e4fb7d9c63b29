/*
 * Shows the server's list of choices as one drawn picture with a column of radio boxes on it, and
 * sends the reply when the user decides. The texts are measured first to size the window and
 * measured again, by the same rules, to place them. Clicks on the boxes arrive as updates that
 * keep a single box on, while the buttons come back through callbacks on the base window class.
 * Accepting and cancelling end in the same step, which sends the packet and deletes the window, so
 * no code may touch the window after it.
 */
#include "ingame/stringpickergump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/framedrawing.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/togglecontrol.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"

namespace {

constexpr int QUESTION_WRAP = 360;
constexpr int CHOICE_WRAP = 330;
constexpr int FIXED_HEIGHT = 106;
constexpr int QUESTION_X = 20;
constexpr int QUESTION_Y = 16;
constexpr int FIRST_CHOICE_GAP = 36;
constexpr int CHOICE_GAP = 6;
constexpr int BOX_X = 20;
constexpr int TEXT_X = 50;
constexpr int TEXT_DROP = 2;
constexpr int BOX_OFF_ART = 5002;
constexpr int BOX_ON_ART = 5003;
constexpr int CANCEL_X = 40;
constexpr int OK_X = 160;
constexpr int BUTTONS_ABOVE_BOTTOM = 44;
constexpr int CANCEL_ART = 5200;
constexpr int OK_ART = 5042;

int WrappedHeight(const char* text, int wrap)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfoWrap(CStringPickerGump::FONT, text != nullptr ? text : "", wrap, &w, &h, &baseline, 0);
    return h;
}

// Gives the text and its height together, so that measuring and drawing use the same string. A
// null array or a null entry becomes an empty text.
int ChoiceText(const char* const* texts, int choice, const char*& text)
{
    text = texts != nullptr && texts[choice] != nullptr ? texts[choice] : "";
    return WrappedHeight(text, CHOICE_WRAP);
}

// Must add up the same steps as the constructor's layout. With a question 20 high and two choices
// 18 high the result is 106 + 20 + 2 * 24 = 174; the rows start at 56 and 80 and end at 104, and
// the buttons stand at 174 - 44 = 130.
int MenuHeight(const char* question, int count, const char* const* texts)
{
    int height = FIXED_HEIGHT + WrappedHeight(question, QUESTION_WRAP);
    const char* text = nullptr;
    for (int choice = 0; choice < count; ++choice)
        height += ChoiceText(texts, choice, text) + CHOICE_GAP;
    return height;
}

// A count of -3 becomes 0 and 300 becomes 255. The constructor copies this many entries, so the
// value array must hold at least the clamped count.
int ClampedCount(int count)
{
    return std::clamp(count, 0, CStringPickerGump::MAX_CHOICES);
}

// The callbacks at the end are members of CGump and could run on another kind of window, so the
// name is compared before the cast.
CStringPickerGump* AsStringPicker(CGump* window)
{
    return std::strcmp(window->name, CStringPickerGump::NAME) == 0 ? static_cast<CStringPickerGump*>(window)
                                                                    : nullptr;
}

}  // namespace

// The base class needs the height before any member exists, which is why the count is clamped from
// the argument there and not read from values.
CStringPickerGump::CStringPickerGump(const char* question, std::uint32_t theSerial, std::uint16_t theMenuId,
                                     int theCount, const std::uint16_t* theValues, const char* const* texts)
    : CGump(0, 0, nullptr, nullptr, 1, WIDTH, MenuHeight(question, ClampedCount(theCount), texts)),
      values(theValues, theValues + ClampedCount(theCount)),
      serial(theSerial),
      menuId(theMenuId)
{
    name = NAME;
    gumpArt = FRAME_ART;
    x = normalX = (screenWidth - width) / 2;
    y = normalY = (screenHeight - height) / 2;
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* const frame = frames[0].pBMP;
    DrawResized(FRAME_ART, frame, 1);
    std::uint16_t* const pixels = BitmapPixels(frame);
    const char* const shownQuestion = question != nullptr ? question : "";
    FontManager::DrawStringBufWrap(QUESTION_X, QUESTION_Y, FONT, HUE, shownQuestion, QUESTION_WRAP, pixels, width,
                                   nullptr, 0, 0);
    // Running top of the next row. It moves by the text height plus CHOICE_GAP, as MenuHeight
    // counted, so a change to either must be made in both.
    int top = WrappedHeight(shownQuestion, QUESTION_WRAP) + FIRST_CHOICE_GAP;
    for (std::size_t choice = 0; choice < values.size(); ++choice) {
        auto* box = EK_NEW CToggleControl(BOX_X, top, this, BOX_OFF_ART, BOX_ON_ART, FONT, HUE, "", false,
                                          BOX_OFF_ART, BOX_ON_ART);
        box->PutInGump(this);
        // The position in boxes must equal the position in values, because Finish uses one index
        // for both.
        boxes.push_back(box);
        const char* text = nullptr;
        const int textHeight = ChoiceText(texts, static_cast<int>(choice), text);
        FontManager::DrawStringBufWrap(TEXT_X, top + TEXT_DROP, FONT, HUE, text, CHOICE_WRAP, pixels, width, nullptr,
                                       0, 0);
        top += textHeight + CHOICE_GAP;
    }
    (EK_NEW CButtonGump(CANCEL_X, height - BUTTONS_ABOVE_BOTTOM, this, CButtonGump::PUSH, 0,
                        &CGump::CancelStringPicker, CANCEL_ART, CANCEL_ART + 1, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(OK_X, height - BUTTONS_ABOVE_BOTTOM, this, CButtonGump::PUSH, 0, &CGump::FinishStringPicker,
                        OK_ART, OK_ART + 1, 0))
        ->PutInGump(this);
}

CStringPickerGump::~CStringPickerGump()
{
    // Another window may be the modal one by now, and its entry must stay.
    if (CGumpManager::modalGump == this)
        CGumpManager::modalGump = nullptr;
}

bool CStringPickerGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

void CStringPickerGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
}

void CStringPickerGump::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

// The menu never moves: a release only ends what the press began.
void CStringPickerGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    clicks.Released();
    MouseManager::SetCapture(nullptr);
}

void CStringPickerGump::HandleRButtonUp(int, int)
{
    // The capture is given up first, since Cancel deletes this window.
    MouseManager::SetCapture(nullptr);
    Cancel();
}

void CStringPickerGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CStringPickerGump::HandleUpdate(CGump* control)
{
    const auto flipped = std::find(boxes.begin(), boxes.end(), control);
    if (flipped == boxes.end())
        return;
    CToggleControl* const box = *flipped;
    // The box has already flipped when this runs, so an off state means the user clicked the box
    // that was on; it is put back, and no other box needs a change.
    if (!box->state) {
        box->state = true;
        box->RedrawFrame();
        return;
    }
    // If box 0 is on and box 2 is clicked, both are on at this point, and the loop turns off box
    // 0. Only boxes that change are redrawn.
    for (CToggleControl* other : boxes)
        if (other != box && other->state) {
            other->state = false;
            other->RedrawFrame();
        }
}

int CStringPickerGump::ChosenIndex() const
{
    for (std::size_t choice = 0; choice < boxes.size(); ++choice)
        if (boxes[choice]->state)
            return static_cast<int>(choice);
    return -1;
}

void CStringPickerGump::Finish()
{
    const int choice = ChosenIndex();
    if (choice < 0) {
        CGumpManager::ErrorGump(NO_CHOICE);
        return;
    }
    // Choices count from 1 in the answer because 0 stands for cancel: the third box has index 2
    // and is sent as 3 with values[2].
    Answer(choice + 1, values[static_cast<std::size_t>(choice)]);
}

void CStringPickerGump::Cancel()
{
    Answer(0, 0);
}

// Without a connection nothing is sent, but the window still closes. It deletes itself, so it must
// have been created with new, and callers must return without using a member.
void CStringPickerGump::Answer(int chosen, std::uint16_t value)
{
    if (CApp::pSock != nullptr) {
        PacketStorage<PDSTRUCT_PICKEDOBJ> answer;
        PacketManager::MakePacket(&answer, serial, menuId, static_cast<std::uint16_t>(chosen), value, 0);
        CApp::pSock->SendPacket(&answer);
    }
    delete this;
}

void CGump::FinishStringPicker()
{
    if (CStringPickerGump* menu = AsStringPicker(this))
        menu->Finish();
}

void CGump::CancelStringPicker()
{
    if (CStringPickerGump* menu = AsStringPicker(this))
        menu->Cancel();
}
