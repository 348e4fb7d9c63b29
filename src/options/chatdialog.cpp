/*
 * Builds, lays out and closes the small chat prompt. The constructor makes the pieces as children,
 * derives the height from the wrapped description and takes the keyboard; keys then go to the box
 * that keysBox names. The outcome is reported by the destructor, which reads cancelled: it starts
 * true, and OK or Enter clears it before the deletion. Whatever deletes the dialog without
 * clearing it therefore counts as a cancel.
 */
#include "options/chatdialog.h"

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/chatborder.h"
#include "gui/chattextbox.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "net/chatprotocol.h"
#include "options/chatgump.h"
#include "platform/platform.h"
#include "render/gumpart.h"

namespace {

constexpr std::uint16_t EMPTY[] = {0};
// Without an owner the dialog is centred on the game area's size.
constexpr int CENTRE_WIDTH = 640;
constexpr int CENTRE_HEIGHT = 480;

// h is the height of the horizontal border art and v the width of the vertical one; the layout's
// coordinates are built from them.
struct MEASURES {
    int h;
    int v;
};

MEASURES Measures()
{
    return {GumpArtSize(ChatGump::HORIZONTAL_BORDER_ART).height, GumpArtSize(ChatGump::VERTICAL_BORDER_ART).width};
}

const std::uint16_t* OrEmpty(const std::uint16_t* text)
{
    return text != nullptr ? text : EMPTY;
}

ChatTextBox* TextBox(ChatDialog* dialog, int wrap, const std::uint16_t* text, int colour)
{
    auto* box = EK_NEW ChatTextBox(dialog, wrap, 0, 1, 0, chatColorDialogBackground);
    // AddLine takes a text colour, a name colour and the range of the name; without a name the
    // range is -1, -1 and both colours are the same.
    box->AddLine(OrEmpty(text), colour, colour, -1, -1, nullptr);
    return box;
}

CButtonGump* DialogButton(ChatDialog* dialog, int art, int pressedArt, int value)
{
    auto* button = EK_NEW CButtonGump(0, 0, dialog, CButtonGump::PUSH, 0, &CGump::GenericButtonFunc, art, pressedArt, 0);
    button->PutInGump(dialog);
    // The value is the Button constant that HandleButtonPress compares with.
    button->value = value;
    button->copyValue = 1;
    return button;
}

}  // namespace

ChatDialog::ChatDialog(ChatControl* theOwner, int theId, const std::uint16_t* description,
                       const std::uint16_t* prompt, const std::uint16_t* secondPrompt)
    : ChatControl(0, 0, WIDTH, 1), owner(theOwner), id(theId)
{
    name = NAME;
    numBorders = secondPrompt != nullptr ? 7 : 6;
    for (int i = 0; i < numBorders; ++i)
        borders[i] = EK_NEW ChatBorder(this);
    cancelButton = DialogButton(this, CANCEL_ART, CANCEL_PRESSED_ART, CANCEL);
    okButton = DialogButton(this, OK_ART, OK_PRESSED_ART, OK);
    const MEASURES m = Measures();
    descriptionBox = TextBox(this, 1, description, DESCRIPTION_COLOUR);
    // The box gets its final width and a generous height first, so that the height of the wrapped
    // text can be read; Redraw then cuts the box to it.
    descriptionBox->SetDimensions(m.v, m.h, WIDTH - 2 * m.v, MEASURE_HEIGHT);
    promptBox = TextBox(this, 0, prompt, PROMPT_COLOUR);
    firstInput = TextBox(this, 0, EMPTY, INPUT_COLOUR);
    if (secondPrompt != nullptr) {
        secondPromptBox = TextBox(this, 0, secondPrompt, PROMPT_COLOUR);
        secondInput = TextBox(this, 0, EMPTY, INPUT_COLOUR);
        secondInput->masked = true;
    }
    const int rows = secondPrompt != nullptr ? 2 : 1;
    // The horizontal borders are the top, the bottom, one under the description and one under each
    // input row, hence 3 + rows. With m.h 4, a description of 30 and a button of 20, one row gives
    // 30 + 16 + 20 + 18 = 84 and two rows give 30 + 20 + 20 + 36 = 106.
    Resize(DescriptionHeight() + (3 + rows) * m.h + okButton->height + rows * ROW_HEIGHT);
    if (owner != nullptr) {
        // Centring has to follow Resize, which sets the height; the position is relative to the
        // owner.
        x = (owner->width - width) / 2;
        y = (owner->height - height) / 2;
        PutInGump(owner);
    } else {
        x = (CENTRE_WIDTH - width) / 2;
        y = (CENTRE_HEIGHT - height) / 2;
        PutInGump(nullptr);
    }
    // The dialog itself holds the keyboard capture and passes each key on to keysBox.
    CGumpManager::EnableKybdCapture(this);
    GiveKeysTo(firstInput);
}

// An owner that is deleting its children is past hearing: it has closed its dialogs itself when
// it wanted their answers.
ChatDialog::~ChatDialog()
{
    const std::uint16_t* const first = firstInput->GetInputText();
    if (owner != nullptr) {
        if (GumpTearingDown())
            return;
        if (cancelled)
            owner->HandleChatDialogCancel(this);
        else
            owner->HandleChatDialogOk(this, OrEmpty(first), secondInput != nullptr ? OrEmpty(secondInput->GetInputText())
                                                                                   : nullptr);
    } else if (!cancelled && programShutdown == 0) {
        SendChatOpen(first);
    }
}

// Looks through the top-level windows only, so a dialog of the same name that is a child of the
// chat window is not found.
ChatDialog* ChatDialog::ChatNameDialog()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (std::strcmp(window->name, NAME) == 0)
            return static_cast<ChatDialog*>(window);
    return nullptr;
}

int ChatDialog::DescriptionHeight() const
{
    return descriptionBox->GetLastLineHeight();
}

void ChatDialog::Resize(int newHeight)
{
    height = std::max(newHeight, 1);
    Redraw();
}

// The prompt gets the width of its text, at most the inside of the dialog, and the input gets the
// rest. With m.v 5, width 200 and a prompt of 60, the input starts at 65 and is 200 - 5 - 65 = 130
// wide; a prompt of 190 or more leaves it 0.
void ChatDialog::PlaceRow(ChatTextBox* prompt, ChatTextBox* input, int rowY)
{
    const MEASURES m = Measures();
    const int promptWidth = std::min(prompt->GetLastLineWidth(), width - 2 * m.v);
    prompt->SetDimensions(m.v, rowY, promptWidth, ROW_HEIGHT);
    input->SetDimensions(m.v + promptWidth, rowY, std::max(width - m.v - (m.v + promptWidth), 0), ROW_HEIGHT);
}

void ChatDialog::Redraw()
{
    const MEASURES m = Measures();
    const int description = DescriptionHeight();
    const int buttonsY = height - m.h - okButton->height;
    borders[0]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, 0, 0, width);
    borders[1]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, 0, height - m.h, width);
    borders[2]->Redraw(1, ChatGump::VERTICAL_BORDER_ART, 0, m.h, std::max(height - 2 * m.h, 0));
    borders[3]->Redraw(1, ChatGump::VERTICAL_BORDER_ART, width - m.v, m.h, std::max(height - 2 * m.h, 0));
    borders[4]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, m.v, description + m.h, width - 2 * m.v);
    borders[5]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, m.v, description + 2 * m.h + ROW_HEIGHT,
                       width - 2 * m.v);
    // With two rows border 5 separates them and this one lies over the buttons; with one row
    // border 5 is already the one over the buttons.
    if (secondInput != nullptr)
        borders[6]->Redraw(0, ChatGump::HORIZONTAL_BORDER_ART, m.v, buttonsY - m.h, width - 2 * m.v);
    descriptionBox->SetDimensions(m.v, m.h, width - 2 * m.v, description);
    descriptionBox->SetScrollPos(0);
    PlaceRow(promptBox, firstInput, 2 * m.h + description);
    // The second row is counted upwards from the buttons. It meets border 5 exactly because the
    // constructor's height has room for both rows and no more.
    if (secondInput != nullptr)
        PlaceRow(secondPromptBox, secondInput, buttonsY - m.h - ROW_HEIGHT);
    cancelButton->x = width - m.v - cancelButton->width;
    cancelButton->y = buttonsY;
    okButton->x = cancelButton->x - okButton->width;
    okButton->y = buttonsY;
}

void ChatDialog::GiveKeysTo(ChatTextBox* box)
{
    // The old box lets go before the new one captures, so two boxes are not active together.
    if (keysBox != nullptr && keysBox != box)
        keysBox->HandleKeyboardRelease();
    keysBox = box;
    keysBox->HandleKeyboardCapture();
}

void ChatDialog::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    // Drawn from the last child to the first, which leaves the first child on top.
    for (CGump* piece = pLastChild; piece != nullptr; piece = piece->pPrev)
        piece->DrawGump(clip);
}

bool ChatDialog::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void ChatDialog::HandleLButtonDown(int px, int py)
{
    MoveToTop(CGumpManager::pKybdCaptureGump == this ? 1 : 0);
    pressed = true;
    pressX = px;
    pressY = py;
}

void ChatDialog::HandleLButtonUp(int, int py)
{
    pressed = false;
    CGumpManager::EnableKybdCapture(this);
    // Only the height of the release counts: at or below the lower edge of the first input it
    // selects the second one, anywhere above, the description included, the first.
    const bool second = secondInput != nullptr && py >= firstInput->y + firstInput->height;
    GiveKeysTo(second ? secondInput : firstInput);
    MouseManager::SetCapture(nullptr);
}

void ChatDialog::HandleRButtonUp(int, int)
{
    // The mouse capture is given up while the object still exists. cancelled is left alone, so the
    // owner hears a cancel.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void ChatDialog::HandleChar(int key)
{
    if (keysBox == nullptr)
        return;
    // Handling the key may delete the dialog, so the watch is asked before closeAfterKey or any
    // other member is read.
    const GumpWatch self(this);
    keysBox->HandleChar(key);
    if (self.Alive() && closeAfterKey)
        delete this;
}

void ChatDialog::HandleButtonPress(int value)
{
    if (value == OK)
        cancelled = false;
    // The deletion runs the report in the destructor; no member may be touched after it.
    if (value == OK || value == CANCEL)
        delete this;
}

// The box handling Enter still runs: the dialog goes when the key has been handled (HandleChar).
bool ChatDialog::HandleInputString(const std::uint16_t*, ChatTextBox*)
{
    cancelled = false;
    closeAfterKey = true;
    return false;
}

void ChatDialog::HandleKeyboardRelease()
{
    if (keysBox != nullptr)
        keysBox->HandleKeyboardRelease();
}
