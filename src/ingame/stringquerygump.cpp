/*
 * Asks the server's question on a fixed picture and sends back what the user entered. The
 * constructor draws the texts into the frame, adds an input field for the two styles that have
 * one, then adds the buttons and takes the modal slot. Buttons and keys meet in one answering
 * step, which sends the field's text with an OK or cancel mark and deletes the window. One flag
 * bit governs both the Cancel button and the Escape key, so the two agree.
 */
#include "ingame/stringquerygump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"

namespace {

constexpr int TEXT_FONT = 2;
constexpr int FIELD_FONT = 1;
constexpr int HUE = 902;
constexpr int PROMPT_X = 60;
constexpr int PROMPT_Y = 50;
constexpr int PROMPT_MARGINS = 120;
constexpr int DESCRIPTION_X = 60;
constexpr int DESCRIPTION_BASELINE = 125;
constexpr int FIELD_X = 60;
constexpr int FIELD_Y = 130;
constexpr int FIELD_BACKGROUND_ART = 1143;
constexpr int FIELD_FOCUS_ART = 1142;
constexpr int FIELD_LEFT_INSET = 12;
constexpr int FIELD_TOP_INSET = 5;
constexpr int BUTTONS_Y = 190;
constexpr int OK_ALONE_X = 161;
constexpr int OK_X = 117;
constexpr int CANCEL_X = 204;
constexpr int OK_ART = 1147;
constexpr int CANCEL_ART = 1144;

CStringQueryGump* AsStringQuery(CGump* window)
{
    return std::strcmp(window->name, CStringQueryGump::NAME) == 0 ? static_cast<CStringQueryGump*>(window)
                                                                   : nullptr;
}

// A button takes three consecutive pictures: for OK these are 1147, 1148 and, as hoverArt, 1149.
void AddButton(CGump* owner, int x, int art, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(x, BUTTONS_Y, owner, CButtonGump::PUSH, 0, action, art, art + 1, 0);
    button->hoverArt = art + 2;
    button->PutInGump(owner);
}

}  // namespace

CStringQueryGump::CStringQueryGump(std::uint32_t theSerial, std::uint16_t theQueryId, const char* prompt,
                                   std::uint8_t theFlags, std::uint8_t theStyle, std::int32_t limit,
                                   const char* description)
    : CGump(X, Y, nullptr, nullptr, 1, GumpArtSize(FRAME_ART).width, GumpArtSize(FRAME_ART).height),
      serial(theSerial),
      queryId(theQueryId),
      style(theStyle),
      flags(theFlags)
{
    name = NAME;
    gumpArt = FRAME_ART;
    // The size comes from the frame picture, and the bitmap and the prompt's wrap width depend on
    // it, so a zero width is caught before anything is allocated.
    EK_ASSERT(width);
    AllocateFrameBitmaps(FRAME_TAG);
    DrawTexts(prompt != nullptr ? prompt : "", description != nullptr ? description : "");
    // Another style leaves field null, which Answer allows for.
    if (style == STYLE_TEXT || style == STYLE_NUMBER)
        MakeField(limit);
    MakeButtons();
    CGumpManager::modalGump = this;
}

CStringQueryGump::~CStringQueryGump()
{
    // Leaves the slot alone when another window has taken it since.
    if (CGumpManager::modalGump == this)
        CGumpManager::modalGump = nullptr;
}

void CStringQueryGump::DrawTexts(const char* prompt, const char* description)
{
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    // The background comes first because it would cover the texts. The prompt starts at 60 and
    // wraps at the width less 120, which leaves 60 on the right too; the description is given no
    // wrap width.
    CopyGumpToBuf(tp_pixcpy, FRAME_ART, 0, 0, pixels, width, height);
    FontManager::DrawStringBufWrap(PROMPT_X, PROMPT_Y, TEXT_FONT, HUE, prompt, width - PROMPT_MARGINS, pixels, width,
                                   nullptr, 0, 0);
    FontManager::DrawStringBuf(DESCRIPTION_X, DESCRIPTION_BASELINE, TEXT_FONT, HUE, description, pixels, width,
                               nullptr);
}

void CStringQueryGump::MakeField(std::int32_t limit)
{
    const bool number = style == STYLE_NUMBER;
    // For a number, limit is the largest value and passes unchanged. For a text it is a length,
    // cut to the range 0 to 187: 500 becomes 187 and -1 becomes 0.
    const int maximum = number ? limit : std::clamp(limit, 0, MAX_TEXT_LIMIT);
    field = EK_NEW CInputControl(FIELD_X, FIELD_Y, this, FIELD_ART, FIELD_BACKGROUND_ART,
                                 number ? CInputControl::NUMBER : CInputControl::TEXT, maximum, FIELD_FONT, HUE, 1, 0,
                                 0);
    field->gumpArt = FIELD_BACKGROUND_ART;
    field->highlightArt = FIELD_FOCUS_ART;
    field->highlight = 1;
    field->leftMargin = FIELD_LEFT_INSET;
    field->topMargin = FIELD_TOP_INSET;
    field->PutInGump(this);
    // The field gets the keyboard at once, so the user can type without clicking it first.
    CGumpManager::EnableKybdCapture(field);
    field->RedrawFrame();
}

void CStringQueryGump::MakeButtons()
{
    // A lone OK stands at 161, about midway between the places of the pair, 117 and 204.
    if ((flags & MAY_CANCEL) == 0) {
        AddButton(this, OK_ALONE_X, OK_ART, &CGump::String_OK);
        return;
    }
    AddButton(this, OK_X, OK_ART, &CGump::String_OK);
    AddButton(this, CANCEL_X, CANCEL_ART, &CGump::String_Cancel);
}

void CStringQueryGump::Answer(std::uint8_t ok)
{
    // A number field keeps its entry in value, so the text is written from it before sending: 250
    // goes out as "250". This happens for a cancel as well, since both answers carry the text.
    if (field != nullptr && field->mode == CInputControl::NUMBER)
        std::snprintf(field->text, sizeof field->text, "%d", field->value);
    if (CApp::pSock != nullptr) {
        PacketStorage<PDSTRUCT_STRING_RESPONSE> answer;
        PacketManager::MakePacket(&answer, serial, queryId, ok, field != nullptr ? field->text : "");
        CApp::pSock->SendPacket(&answer);
    }
    // Ends the window's life even when there was no connection to send on. Callers must not use
    // the window afterwards.
    delete this;
}

bool CStringQueryGump::InThisGump(int px, int py)
{
    // The whole rectangle counts as the window, whatever the picture shows there. The coordinates
    // are relative to its top left corner.
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CStringQueryGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
    pressed = 1;
}

void CStringQueryGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}

// Only lets go of the mouse. Unlike the choice menu, a right click neither answers nor closes the
// query.
void CStringQueryGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

void CStringQueryGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CStringQueryGump::HandleEnter()
{
    Answer(1);
}

void CStringQueryGump::HandleEscape()
{
    // Without MAY_CANCEL the key does nothing, and the query stays open until it is answered with
    // OK.
    if ((flags & MAY_CANCEL) != 0)
        Answer(0);
}

void CGump::String_OK()
{
    if (CStringQueryGump* query = AsStringQuery(this))
        query->Answer(1);
}

void CGump::String_Cancel()
{
    if (CStringQueryGump* query = AsStringQuery(this))
        query->Answer(0);
}
