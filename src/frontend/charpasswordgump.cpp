/*
 * Builds a password dialog around a question and runs the action its creator supplied when the
 * player confirms. The label and the question are painted into the frame once, in the constructor,
 * while the password field is a control of its own. A left press starts a drag that captured mouse
 * moves carry on and the button's release ends. Since the destructor wakes the character list, a
 * derived dialog needs no code for that however it is closed.
 */
#include "frontend/charpasswordgump.h"

#include <cstdio>

#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "render/fontmanager.h"

namespace {

constexpr int TEXT_FONT = 2;
constexpr int FIELD_FONT = 1;
constexpr int TEXT_HUE = 902;
constexpr int LABEL_X = 60, LABEL_Y = 125;
constexpr int QUESTION_X = 60, QUESTION_Y = 50;
// The question wraps this much short of the frame's width.
constexpr int QUESTION_MARGINS = 120;
constexpr int FIELD_X = 60, FIELD_Y = 130;
constexpr int FIELD_ART = 1141, FIELD_HOVER_ART = 1142, FIELD_SELECTED_ART = 1143;
constexpr int FIELD_INSET_X = 12, FIELD_INSET_Y = 5;
constexpr int OK_X = 238, OK_Y = 292, OK_ART = 1147;
constexpr int CANCEL_X = 325, CANCEL_Y = 292, CANCEL_ART = 1144;
// Includes the terminating zero: snprintf cuts a longer question after 127 characters.
constexpr int QUESTION_BYTES = 128;

}  // namespace

CCharPasswordGump::CCharPasswordGump(const char* characterName, const char* windowName, const char* question,
                                     CButtonGump::Action ok)
    : CFrontEndGump(ART, X, Y, windowName), okAction(ok)
{
    // Without frame pixels the texts are left out, but the field and the buttons are still
    // created.
    if (std::uint16_t* pixels = FramePixels()) {
        const RECT whole{0, 0, width, height};
        FontManager::DrawStringBuf(LABEL_X, LABEL_Y, TEXT_FONT, TEXT_HUE, "Password", pixels, FrameWidth(), &whole);
        char text[QUESTION_BYTES] = {};
        std::snprintf(text, sizeof text, question, characterName);
        // Starting at 60 and wrapping at the width less 120 leaves 60 pixels free on either side.
        FontManager::DrawStringBufWrap(QUESTION_X, QUESTION_Y, TEXT_FONT, TEXT_HUE, text, width - QUESTION_MARGINS,
                                       pixels, FrameWidth(), &whole, 0, 0);
    }
    password = EK_NEW CInputControl(FIELD_X, FIELD_Y, this, FIELD_ART, FIELD_ART, CInputControl::TEXT, FIELD_CHARS,
                                    FIELD_FONT, TEXT_HUE, 1, 0, 0);
    password->PutInGump(this);
    password->hoverArt = FIELD_HOVER_ART;
    password->highlightArt = FIELD_SELECTED_ART;
    password->leftMargin = FIELD_INSET_X;
    password->topMargin = FIELD_INSET_Y;
    password->password = 1;
    password->highlight = 1;
    CGumpManager::EnableKybdCapture(password);
    // Comes after the margins, the masking and the highlight are set, so the field is drawn with
    // them.
    password->RedrawFrame();
    AddButton(OK_X, OK_Y, OK_ART, okAction);
    AddButton(CANCEL_X, CANCEL_Y, CANCEL_ART, &CGump::CloseParentGump);
}

CCharPasswordGump::~CCharPasswordGump()
{
    if (CGumpManager::pLoginGump != nullptr)
        CGumpManager::pLoginGump->active = 1;
}

void CCharPasswordGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    dragging = 1;
    pressX = px;
    pressY = py;
}

void CCharPasswordGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
}

void CCharPasswordGump::HandleRButtonUp(int, int)
{
    // Capture is released before the delete, so it cannot go on naming a dialog that no longer
    // exists.
    MouseManager::SetCapture(nullptr);
    delete this;
}

// The press point stays fixed during a drag, and the dialog moves by the distance from it: pressed
// at 40, 30 and now at 45, 28, it moves by 5, -2.
void CCharPasswordGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

// The action may delete the dialog, so nothing may follow this call.
void CCharPasswordGump::HandleEnter()
{
    (this->*okAction)();
}

void CCharPasswordGump::HandleEscape()
{
    HandleRButtonUp(0, 0);
}
