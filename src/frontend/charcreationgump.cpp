/*
 * Lets the player choose a character's looks and redraws a portrait of them in the window's own
 * frame after a change. Gender, hair and facial hair are kept as the values of input controls, and
 * a change to one arrives through HandleUpdate; hues are kept as slider indices, and a change
 * arrives through HandleThumbMove. Both paths end in DrawPortrait, which reads those values
 * afresh. Going on or back hides this screen instead of deleting it, so the choices are still
 * there when it is shown again.
 */
#include "frontend/charcreationgump.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/memorymanager.h"
#include "frontend/citychoicegump.h"
#include "frontend/initskillgump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/thumbgump.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "world/tiledata.h"

// Buns is the one entry marked femaleOnly, so a male is offered ten of these eleven styles. The
// item id is also what hairField holds, and 0 makes DrawPortrait leave the hair out.
const HAIR_STYLE hairStyles[11] = {
    {0, "NONE", false},        {0x203B, "Short", false},    {0x203C, "Long", false},    {0x203D, "Pony tail", false},
    {0x2044, "Mohawk", false}, {0x2045, "Pageboy", false},  {0x2046, "Buns", true},     {0x2047, "Curly", false},
    {0x2048, "Receding", false}, {0x2049, "2 Tails", false}, {0x204A, "Topknot", false},
};
// PickFacialHairStyle does not look at femaleOnly: a female is kept from these styles by the
// disabled button.
const HAIR_STYLE facialHairStyles[8] = {
    {0, "NONE", false},          {0x2040, "Goatee", false},  {0x203E, "Long beard", false},
    {0x203F, "Short beard", false}, {0x2041, "Moustache", false}, {0x204B, "Short beard/moustache", false},
    {0x204C, "Long beard/moustache", false}, {0x204D, "Vandyke", false},
};

namespace {

// The first hue of each row of skin hues, counted from FIRST_SKIN_HUE: one row of them all.
constexpr int SKIN_ROWS[] = {0};
constexpr int NUM_SKIN_ROWS = static_cast<int>(std::size(SKIN_ROWS));
// An offset from FIRST_SKIN_HUE that is itself included: 1001 + 55 gives 1056.
constexpr int LAST_SKIN_HUE = 55;
// Span returns this as the highest row index, so the rows run from 0 to 5 and the last hair hue is
// 1101 + 8 x 5 + 7 = 1148.
constexpr int HAIR_ROWS = 5;

constexpr int HAIR_CHOOSER_ART = 1226, FACIAL_HAIR_CHOOSER_ART = 1228;
constexpr int MALE_HAIR_ART = 50000, FEMALE_HAIR_ART = 60000;
constexpr int BODY_ART = 12;           // 13 for a female
constexpr int GENDER_ART = 1263;       // 1264 for a female
constexpr int UNDERWEAR_ART = 50434;   // 60434 for a female
constexpr int GENDER_ART_STEP = 10000;
constexpr int SHOES_ART = 50622;
constexpr int MALE_TOP_ART = 50431, FEMALE_TOP_ART = 60449;
constexpr int TROUSERS_ART = 50480;    // 60480 for a female
constexpr int PORTRAIT_X = 232, PORTRAIT_Y = -40;
constexpr int GENDER_ART_X = 285, GENDER_ART_Y = 221;
constexpr int HOLDER_WIDTH = 80, HOLDER_HEIGHT = 14, HOLDER_CHARS = 10;

constexpr creation::FIELD_FORM HAIR_FIELD = {154, 230, 106, 14, CInputControl::LIST, 10, 0};
constexpr creation::FIELD_FORM FACIAL_HAIR_FIELD = {368, 230, 106, 14, CInputControl::LIST, 10, 0};

struct TRACK {
    int startX, endX, y;
};
// Indexed by Slider, so the entries must keep the order of that enum. For hair and facial hair the
// row track lies at 251, above the shade track at 271.
constexpr TRACK TRACKS[CCharCreationGump::NUM_SLIDERS] = {
    {267, 359, 270}, {262, 364, 290}, {159, 251, 271}, {376, 467, 271}, {154, 256, 251}, {370, 473, 251},
};

using SCREEN_BUTTON = CFrontEndGump::SCREEN_BUTTON;
constexpr SCREEN_BUTTON GENDER_BUTTON = {284, 200, 1271, &CGump::ToggleGender};
constexpr SCREEN_BUTTON HAIR_BUTTON = {160, 204, 1274, &CGump::PickHairStyle};
constexpr SCREEN_BUTTON FACIAL_HAIR_BUTTON = {374, 204, 1277, &CGump::PickFacialHairStyle};
constexpr SCREEN_BUTTON OK_BUTTON = {405, 150, 1268, &CGump::FinishCharCreation};
constexpr SCREEN_BUTTON BACK_BUTTON = {168, 151, 1265, &CGump::CancelCharCreation};

constexpr int SIDE_1_X = 80, SIDE_1_Y = 133, SIDE_1_ART = 1261;
constexpr int SIDE_2_X = 505, SIDE_2_Y = 129, SIDE_2_ART = 1262;

}  // namespace

CCharCreationGump::CCharCreationGump() : CCreationGump(ART, X, Y, NAME)
{
    // Never active, this control exists for its value: it holds the gender, and passing it to
    // HandleUpdate announces a change of gender.
    genderHolder = EK_NEW CInputControl(0, 0, this, static_cast<unsigned short>(HOLDER_WIDTH),
                                        static_cast<unsigned short>(HOLDER_HEIGHT), CInputControl::LIST, HOLDER_CHARS,
                                        creation::FIELD_FONT, creation::FIELD_HUE, 0, 1, 0);
    genderHolder->PutInGump(this);
    genderHolder->active = 0;
    const auto addSlider = [this](int which) {
        sliders[which] = creation::AddSlider(this, TRACKS[which].startX, TRACKS[which].endX, TRACKS[which].y);
    };
    addSlider(SKIN_ROW);
    addSlider(SKIN_SHADE);
    hairField = creation::AddField(this, HAIR_FIELD, SHORT_HAIR, "Short");
    addSlider(HAIR_SHADE);
    addSlider(HAIR_ROW);
    facialHairField = creation::AddField(this, FACIAL_HAIR_FIELD, 0, "NONE");
    addSlider(FACIAL_HAIR_SHADE);
    addSlider(FACIAL_HAIR_ROW);
    // The sliders must exist before this call, which writes to them. They start hidden because the
    // facial hair starts as NONE.
    ShowSliders(FACIAL_HAIR_ROW, FACIAL_HAIR_SHADE, false);
    AddButton(GENDER_BUTTON);
    hairButton = AddButton(HAIR_BUTTON);
    facialHairButton = AddButton(FACIAL_HAIR_BUTTON);
    AddButton(OK_BUTTON);
    AddButton(BACK_BUTTON);
    AddSidePicture(0, SIDE_1_X, SIDE_1_Y, SIDE_1_ART);
    AddSidePicture(1, SIDE_2_X, SIDE_2_Y, SIDE_2_ART);
    // Comes last because the portrait reads the gender holder and both style fields.
    DrawPortrait();
}

CCharCreationGump::~CCharCreationGump()
{
    if (CGumpManager::pCharCreationGump == this)
        CGumpManager::pCharCreationGump = nullptr;
}

// Whatever is not FEMALE counts as male, so the result is 0 or 1 and can be added to an art
// number.
int CCharCreationGump::Gender() const
{
    return genderHolder->value == FEMALE ? FEMALE : MALE;
}

int CCharCreationGump::Span(int slider) const
{
    switch (slider) {
    case SKIN_ROW:
        return NUM_SKIN_ROWS - 1;
    case SKIN_SHADE: {
        const int row = indices[SKIN_ROW];
        // A row ends just before the next one starts, and the last row ends at LAST_SKIN_HUE. The
        // single row gives 55 - 0 = 55; if a second row began at 20, the first would give 20 - 0 -
        // 1 = 19.
        return row + 1 < NUM_SKIN_ROWS ? SKIN_ROWS[row + 1] - SKIN_ROWS[row] - 1 : LAST_SKIN_HUE - SKIN_ROWS[row];
    }
    case HAIR_SHADE:
    case FACIAL_HAIR_SHADE:
        return HAIR_SHADES - 1;
    default:
        return HAIR_ROWS;
    }
}

// Works out all three hues from the indices, which are the real state. Hair row 2 with shade 3
// gives 1101 + 8 x 2 + 3 = 1120.
void CCharCreationGump::UpdateHues()
{
    skinHue = FIRST_SKIN_HUE + SKIN_ROWS[indices[SKIN_ROW]] + indices[SKIN_SHADE];
    hairHue = FIRST_HAIR_HUE + HAIR_SHADES * indices[HAIR_ROW] + indices[HAIR_SHADE];
    facialHairHue = FIRST_HAIR_HUE + HAIR_SHADES * indices[FACIAL_HAIR_ROW] + indices[FACIAL_HAIR_SHADE];
}

// Changes just the active flags: a hidden pair keeps its indices, so its hue is the same when it
// is shown again.
void CCharCreationGump::ShowSliders(int rowSlider, int shadeSlider, bool shown)
{
    sliders[rowSlider]->active = shown ? 1 : 0;
    sliders[shadeSlider]->active = shown ? 1 : 0;
}

// Paints from back to front, so a later layer covers an earlier one: background, gender sign,
// body, underwear, hair, facial hair, shoes, top and trousers. Without frame pixels or body art it
// returns before clearing, which leaves the old picture in place.
void CCharCreationGump::DrawPortrait()
{
    const int g = Gender();
    std::uint16_t* const pixels = FramePixels();
    if (pixels == nullptr || GumpArtSize(BODY_ART + g).width == 0)
        return;
    const int w = FrameWidth(), h = height;
    const int anchorX = PORTRAIT_X - x, anchorY = PORTRAIT_Y;
    const auto plain = [&](int art, int atX, int atY) { CopyGumpToBuf(tp_pixcpy, art, atX, atY, pixels, w, h); };
    // The hue is the value itself, so the portrait shows the hue the server is sent (value + 1).
    const auto hued = [&](int art, int hue) {
        // The hue reaches tp_pixcpy_hue through this global, so it has to be set before the copy
        // starts.
        drawSkipParam = hue;
        CopyGumpToBuf(tp_pixcpy_hue, art, anchorX, anchorY, pixels, w, h);
    };
    // The portrait shares the frame with the window's background, so both are drawn again;
    // otherwise a former hair style would show through.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(w) * h);
    CopyGumpToBuf(pixcpy, ART, 0, 0, pixels, w, h);
    plain(GENDER_ART + g, GENDER_ART_X - x, GENDER_ART_Y - y);
    hued(BODY_ART + g, skinHue);
    plain(UNDERWEAR_ART + GENDER_ART_STEP * g, anchorX, anchorY);
    // The tile's animation number is added to the base for the gender: 700, for instance, would
    // give art 50700 for a male and 60700 for a female. Facial hair needs just the male base,
    // since ApplyGender removes it from a female.
    if (hairField->value != 0)
        hued(GetItemTile(hairField->value).animation + (g == FEMALE ? FEMALE_HAIR_ART : MALE_HAIR_ART), hairHue);
    if (facialHairField->value != 0)
        hued(GetItemTile(facialHairField->value).animation + MALE_HAIR_ART, facialHairHue);
    plain(SHOES_ART, anchorX, anchorY);
    plain(g == FEMALE ? FEMALE_TOP_ART : MALE_TOP_ART, anchorX, anchorY);
    plain(TROUSERS_ART + GENDER_ART_STEP * g, anchorX, anchorY);
}

void CCharCreationGump::HandleLButtonDown(int px, int py)
{
    GumpToScreenCoords(&px, &py);
    // Hidden sliders are passed over, so they cannot take a press. The first slider that accepts
    // the point ends the search.
    for (CThumbGump* slider : sliders)
        if (slider->active != 0 && slider->CheckClickLoc(px, py))
            return;
}

// The slider's place in the array is its Slider value, which selects both its scale and its index.
// A move that stays on the same index returns early and saves a full redraw.
void CCharCreationGump::HandleThumbMove(int offset, int length, CThumbGump* slider)
{
    const auto found = std::find(std::begin(sliders), std::end(sliders), slider);
    if (found == std::end(sliders))
        return;
    const auto which = static_cast<std::size_t>(found - std::begin(sliders));
    const int index = creation::SliderIndex(offset, length, Span(static_cast<int>(which)));
    if (index == indices[which])
        return;
    indices[which] = index;
    UpdateHues();
    DrawPortrait();
}

// Hair goes back to Short on a change in either direction, so a male cannot be left with Buns. A
// female also loses facial hair, its button and its sliders; after a change back to male the
// sliders stay hidden until a style other than NONE is picked.
void CCharCreationGump::ApplyGender()
{
    creation::SetField(hairField, SHORT_HAIR, "Short");
    if (Gender() == FEMALE) {
        creation::SetField(facialHairField, 0, "NONE");
        facialHairButton->disabled = 1;
        ShowSliders(FACIAL_HAIR_ROW, FACIAL_HAIR_SHADE, false);
    } else {
        facialHairButton->disabled = 0;
        if (facialHairField->value != 0)
            ShowSliders(FACIAL_HAIR_ROW, FACIAL_HAIR_SHADE, true);
    }
}

void CCharCreationGump::HandleUpdate(CGump* control)
{
    if (control == genderHolder) {
        ApplyGender();
        // A gender change also resets the hair, so it carries on as a hair change: the hair
        // sliders are shown again and the portrait is drawn once.
        control = hairField;
    }
    if (control == hairField)
        ShowSliders(HAIR_ROW, HAIR_SHADE, hairField->value != 0);
    else if (control == facialHairField)
        ShowSliders(FACIAL_HAIR_ROW, FACIAL_HAIR_SHADE, facialHairField->value != 0);
    else
        return;
    DrawPortrait();
}

void CCharCreationGump::HandleEnter()
{
    FinishCharCreation();
}

void CCharCreationGump::HandleEscape()
{
    CancelCharCreation();
}

void CGump::ToggleGender()
{
    // Button actions are members of CGump, and this cast is not checked at run time, so the action
    // may be run on a CCharCreationGump and nothing else.
    auto* screen = static_cast<CCharCreationGump*>(this);
    // Turns 0 into 1 and 1 into 0. Assigning the value tells nobody, hence the direct call to
    // HandleUpdate.
    screen->genderHolder->value = 1 - screen->Gender();
    screen->HandleUpdate(screen->genderHolder);
}

void CGump::PickHairStyle()
{
    auto* screen = static_cast<CCharCreationGump*>(this);
    screen->ShowSidePicture(0, false);
    std::vector<creation::CHOICE> choices;
    for (const HAIR_STYLE& style : hairStyles)
        if (!style.femaleOnly || screen->Gender() == CCharCreationGump::FEMALE)
            choices.push_back({style.item, style.name});
    creation::OpenChooser(screen, screen->hairField, HAIR_CHOOSER_ART, choices);
}

void CGump::PickFacialHairStyle()
{
    auto* screen = static_cast<CCharCreationGump*>(this);
    screen->ShowSidePicture(1, false);
    std::vector<creation::CHOICE> choices;
    for (const HAIR_STYLE& style : facialHairStyles)
        choices.push_back({style.item, style.name});
    creation::OpenChooser(screen, screen->facialHairField, FACIAL_HAIR_CHOOSER_ART, choices);
}

void CGump::FinishCharCreation()
{
    auto* screen = static_cast<CCharCreationGump*>(this);
    // A city screen that was hidden earlier is shown again with its state; a new one is registered
    // in CGumpManager before it is linked.
    if (auto* city = static_cast<CCityChoiceGump*>(CGumpManager::pCityChoiceGump)) {
        city->Show(true);
    } else {
        city = EK_NEW CCityChoiceGump;
        CGumpManager::pCityChoiceGump = city;
        city->PutInGump(nullptr);
        city->RaiseSidePictures();
    }
    screen->Show(false);
}

// Mirrors FinishCharCreation in the other direction: the skill screen is shown again or created,
// and this screen is hidden with its choices kept.
void CGump::CancelCharCreation()
{
    if (auto* skills = static_cast<CInitSkillGump*>(CGumpManager::pInitSkillGump)) {
        skills->Show(true);
    } else {
        skills = EK_NEW CInitSkillGump;
        CGumpManager::pInitSkillGump = skills;
        skills->PutInGump(nullptr);
    }
    static_cast<CCharCreationGump*>(this)->Show(false);
}
