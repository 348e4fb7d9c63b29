/*
 * Manages the picture windows beside a character creation screen and supplies the helpers that
 * build its controls. The pictures are separate top-level windows, so showing, hiding and raising
 * must be passed on to them; an empty slot in sidePictures is skipped throughout. A picture that
 * dies on its own is struck from the array through ForgetOwner. The functions in the creation
 * namespace take screen coordinates or plain values and keep no state of their own.
 */
#include "frontend/creationgump.h"

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mapaligneddumbgump.h"
#include "gui/scrollchoicegump.h"
#include "gui/thumbgump.h"
#include "render/gumpart.h"

CCreationGump::~CCreationGump()
{
    // Each slot is emptied before its picture is deleted, so code reached from the picture's
    // destructor finds no dying pointer here.
    for (CMapAlignedDumbGump*& picture : sidePictures) {
        CMapAlignedDumbGump* const doomed = picture;
        picture = nullptr;
        delete doomed;
    }
}

// The index isn't checked and the slot is overwritten without a delete, so pass 0 or 1 and only an
// empty slot.
void CCreationGump::AddSidePicture(int which, int screenX, int screenY, int art)
{
    const GumpSize size = GumpArtSize(art);
    auto* picture = EK_NEW CMapAlignedDumbGump(screenX, screenY, nullptr, size.width, size.height, 0, nullptr, art);
    picture->PutInGump(nullptr);
    sidePictures[which] = picture;
}

void CCreationGump::Show(bool shown)
{
    active = shown ? 1 : 0;
    ShowSidePictures(shown);
}

void CCreationGump::ShowSidePictures(bool shown)
{
    for (int which = 0; which < MAX_SIDE_PICTURES; ++which)
        ShowSidePicture(which, shown);
}

void CCreationGump::ShowSidePicture(int which, bool shown)
{
    if (sidePictures[which] != nullptr)
        sidePictures[which]->active = shown ? 1 : 0;
}

void CCreationGump::RaiseSidePictures()
{
    for (CMapAlignedDumbGump* picture : sidePictures)
        if (picture != nullptr)
            picture->MoveToTop(0);
}

void CCreationGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CCreationGump::HandleScrollChoice()
{
    ShowSidePictures(true);
}

// Without this the destructor would delete a picture that is already gone.
void CCreationGump::ForgetOwner(CGump* dying)
{
    for (CMapAlignedDumbGump*& picture : sidePictures)
        if (picture == dying)
            picture = nullptr;
}

namespace creation {

CThumbGump* AddSlider(CGump* screen, int startX, int endX, int screenY)
{
    auto* slider = EK_NEW CThumbGump(startX - screen->x, screenY - screen->y, 0, endX - screen->x, screen, SLIDER_ART);
    slider->hoverArt = SLIDER_HOVER_ART;
    slider->PutInGump(screen);
    return slider;
}

// Division rounds down, so the top index comes only at the very end of the track: with length 120
// and span 50, offset 119 gives 49 and offset 120 gives 50.
int SliderIndex(int offset, int length, int span)
{
    return length > 0 ? offset * span / length : 0;
}

CInputControl* AddField(CGump* screen, const FIELD_FORM& form, int value, const char* text)
{
    auto* field = EK_NEW CInputControl(form.screenX - screen->x, form.screenY - screen->y, screen,
                                       static_cast<unsigned short>(form.width), static_cast<unsigned short>(form.height),
                                       form.mode, form.maximum, FIELD_FONT, FIELD_HUE, 0, 1, 0);
    field->readOnly = 1;
    field->topMargin = static_cast<std::uint8_t>(form.textTop);
    field->PutInGump(screen);
    SetField(field, value, text);
    return field;
}

void SetField(CInputControl* field, int value)
{
    field->value = value;
    field->RedrawFrame();
}

void SetField(CInputControl* field, int value, const char* text)
{
    field->SetText(text);
    SetField(field, value);
}

void KeepTotal(int moved, int& p, int& q, int total, int lowest, int highest)
{
    const int sum = moved + p + q;
    if (sum < total) {
        const int deficit = total - sum;
        int toP = deficit / 2, toQ = deficit - toP;
        // With total 100, highest 60, moved 30, p 58 and q 2, the deficit 10 splits 5 and 5; p has
        // room for 2, so q takes 8, giving 60 and 10. The shifted part isn't checked again, so
        // both stay in range only if the total can be reached within the limits.
        if (toP > highest - p) {
            toQ += p + toP - highest;
            toP = highest - p;
        } else if (toQ > highest - q) {
            toP += q + toQ - highest;
            toQ = highest - q;
        }
        p += toP;
        q += toQ;
    } else if (sum > total) {
        const int surplus = sum - total;
        int fromP = surplus / 2, fromQ = surplus - fromP;
        // The mirror case: total 100, lowest 10, moved 50, p 12, q 45 has surplus 7, split 3 and
        // 4; p can give only 2, so q gives 5, leaving 10 and 40.
        if (fromP > p - lowest) {
            fromQ += fromP + lowest - p;
            fromP = p - lowest;
        } else if (fromQ > q - lowest) {
            fromP += fromQ + lowest - q;
            fromQ = q - lowest;
        }
        p -= fromP;
        q -= fromQ;
    }
}

void OpenChooser(CGump* owner, CInputControl* field, int art, std::span<const CHOICE> choices)
{
    auto* chooser = EK_NEW CScrollChoiceGump(owner, field, art);
    for (const CHOICE& choice : choices)
        chooser->AddItem(choice.value, choice.text, 0);
    chooser->RedrawFrame();
    chooser->PutInGump(nullptr);
    CGumpManager::modalGump = chooser;
}

}  // namespace creation
