/*
 * Takes the character's name, password and three attributes, whose sum is held at a fixed total. A
 * template number placed in templateHolder goes through HandleUpdate to SetVars, which scales the
 * template's shares, moves the sliders and passes the skills to the skill screen if there is one.
 * A dragged slider goes through HandleThumbMove, which takes the difference from the other two
 * attributes. The attribute fields are the one store of the values: sliders and right-hand column
 * are brought into line after a change.
 */
#include "frontend/charstatgump.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/app.h"
#include "app/charname.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "frontend/initskillgump.h"
#include "frontend/logingump.h"
#include "frontend/tutorialgump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/thumbgump.h"

// HandleUpdate finds a template at its number less one, so the entries must stay in the order of
// their numbers, without gaps. The attribute shares of an entry add up to 100, as do its three
// skill values; the shares are scaled down before use.
const CHAR_TEMPLATE charTemplates[NUM_TEMPLATES] = {
    {1, "Alchemist", 20, 30, 50, {0, 26, 36}, {34, 33, 33}},
    {2, "Animal Handler", 25, 25, 50, {2, 35, 39}, {33, 34, 33}},
    {3, "Assassin", 20, 35, 45, {21, 30, 36}, {33, 34, 33}},
    {4, "Bard", 20, 45, 35, {9, 22, 29}, {33, 33, 34}},
    {5, "Blacksmith", 50, 25, 25, {4, 5, 7}, {33, 33, 34}},
    {6, "Bowyer", 25, 50, 25, {5, 8, 31}, {33, 34, 33}},
    {7, "Healer", 20, 30, 50, {1, 17, 19}, {33, 34, 33}},
    {8, "Ranger", 33, 33, 34, {10, 31, 38}, {33, 33, 34}},
    {9, "Shepherd", 20, 40, 40, {2, 20, 39}, {33, 34, 33}},
    {10, "Thief", 20, 50, 30, {28, 24, 33}, {33, 33, 34}},
    {11, "Tinker", 20, 40, 40, {3, 24, 37}, {33, 33, 34}},
    {12, "Trader", 20, 30, 50, {3, 4, 12}, {33, 33, 34}},
    {13, "Warrior", 38, 38, 24, {4, 5, 27}, {33, 33, 34}},
    {14, "Wizard", 25, 25, 50, {23, 25, 26}, {33, 34, 33}},
};

namespace {

// The number of steps on a slider: step 0 stands for LOWEST and step SPAN for HIGHEST.
constexpr int SPAN = CCharStatGump::HIGHEST - CCharStatGump::LOWEST;
// They add up to 65 and stay in place just when the constructor's template number is out of range.
constexpr int START_VALUES[CCharStatGump::NUM_ATTRIBUTES] = {22, 21, 22};
constexpr int TEMPLATE_CHOOSER_ART = 1226;
constexpr int SIDE_X = 512, SIDE_Y = 121, SIDE_ART = 1211;

constexpr CFrontEndGump::TEXT_FIELD_FORM NAME_FIELD = {241, 131, 1201, 1203, 1202, 1204, 7, 2,
                                                       CCharStatGump::NAME_CHARS, 1, false};
constexpr CFrontEndGump::TEXT_FIELD_FORM PASSWORD_FIELD = {242, 151, 1205, 1207, 1206, 1208, 7, 0,
                                                           CCharStatGump::NAME_CHARS, 1, true};

// The holder's size does not matter: it is never shown.
constexpr int HOLDER_WIDTH = 80, HOLDER_HEIGHT = 14, HOLDER_CHARS = 8;

// By attribute; the right-hand column lists strength, intelligence and dexterity.
constexpr creation::FIELD_FORM ATTRIBUTE_FIELDS[CCharStatGump::NUM_ATTRIBUTES] = {
    {274, 214, 27, 12, CInputControl::NUMBER, 35, 0},
    {273, 244, 27, 12, CInputControl::NUMBER, 35, 0},
    {273, 275, 27, 12, CInputControl::NUMBER, 35, 0},
};
constexpr creation::FIELD_FORM COLUMN_FIELDS[CCharStatGump::NUM_ATTRIBUTES] = {
    {342, 214, 27, 12, CInputControl::NUMBER, 999, 0},
    {342, 244, 27, 12, CInputControl::NUMBER, 999, 0},
    {342, 275, 27, 12, CInputControl::NUMBER, 999, 0},
};
constexpr int COLUMN_ATTRIBUTES[CCharStatGump::NUM_ATTRIBUTES] = {
    CCharStatGump::STRENGTH, CCharStatGump::INTELLIGENCE, CCharStatGump::DEXTERITY};
constexpr int SLIDER_START_X = 179, SLIDER_END_X = 269;
constexpr int SLIDER_Y[CCharStatGump::NUM_ATTRIBUTES] = {220, 250, 280};

using SCREEN_BUTTON = CFrontEndGump::SCREEN_BUTTON;
constexpr SCREEN_BUTTON BUTTONS[] = {
    {283, 177, 1212, &CGump::PickTemplate},
    {182, 310, 1218, &CGump::CancelCharStat},
    {406, 310, 1215, &CGump::FinishCharStat},
};

// The attributes of a template's shares: scaled to the total when they exceed it, each at least
// the lowest, the third taking what the first two leave.
void ScaleShares(int& a, int& b, int& c)
{
    constexpr int TOTAL = CCharStatGump::TOTAL, LOWEST = CCharStatGump::LOWEST;
    // The shares are copied first because a, b and c are overwritten while the originals are still
    // needed.
    const int s1 = a, s2 = b, s3 = c, total = s1 + s2 + s3;
    if (total <= TOTAL)
        return;
    a = std::max(s1 * TOTAL / total, LOWEST);
    // The second share is taken from what the first left, in proportion to the second and third.
    // With a total of 65 and a lowest of 10, shares 20, 30 and 50 become 13, then 30 x 52 / 80 =
    // 19, and the third gets the remaining 33. The test avoids a division by zero when both shares
    // are 0.
    b = std::max(s2 + s3 > 0 ? s2 * (TOTAL - a) / (s2 + s3) : 0, LOWEST);
    c = TOTAL - a - b;
    // Raising a or b to the lowest can leave c too small, so points move to it one by one, which
    // keeps the sum. With a total of 65 and a lowest of 10, shares 90, 5 and 5 first give 58, 10
    // and -3, and end as 45, 10 and 10. The loop also stops when a and b have nothing left to
    // give.
    while (c < LOWEST && (a > LOWEST || b > LOWEST)) {
        if (a > LOWEST) {
            --a;
            ++c;
        }
        if (c < LOWEST && b > LOWEST) {
            --b;
            ++c;
        }
    }
}

}  // namespace

CCharStatGump::CCharStatGump() : CCreationGump(ART, X, Y, NAME)
{
    nameField = AddTextField(NAME_FIELD);
    passwordField = AddTextField(PASSWORD_FIELD);
    // Unlike the other controls, the holder is not put in the gump, so the destructor has to
    // delete it.
    templateHolder = EK_NEW CInputControl(0, 0, this, static_cast<unsigned short>(HOLDER_WIDTH),
                                          static_cast<unsigned short>(HOLDER_HEIGHT), CInputControl::LIST,
                                          HOLDER_CHARS, creation::FIELD_FONT, creation::FIELD_HUE, 0, 1, 0);
    for (int row = 0; row < NUM_ATTRIBUTES; ++row)
        column[row] = creation::AddField(this, COLUMN_FIELDS[row], 0, "");
    // The attribute fields have to exist before the sliders are placed, because PlaceSlider reads
    // them.
    for (int which = 0; which < NUM_ATTRIBUTES; ++which)
        attributes[which] = creation::AddField(this, ATTRIBUTE_FIELDS[which], START_VALUES[which], "");
    for (int which = 0; which < NUM_ATTRIBUTES; ++which) {
        sliders[which] = creation::AddSlider(this, SLIDER_START_X, SLIDER_END_X, SLIDER_Y[which]);
        PlaceSlider(which);
    }
    for (const SCREEN_BUTTON& button : BUTTONS)
        AddButton(button);
    AddSidePicture(0, SIDE_X, SIDE_Y, SIDE_ART);
    UpdateStatsLeft();
    // The array's own size is the bound, so entries can be added to it without a change here. They
    // must be template numbers from 1 to NUM_TEMPLATES, or HandleUpdate ignores them.
    templateHolder->value = defaultTemplates[random(static_cast<int>(std::size(defaultTemplates)))];
    HandleUpdate(templateHolder);
}

CCharStatGump::~CCharStatGump()
{
    delete templateHolder;
    if (CGumpManager::pCharStatGump == this)
        CGumpManager::pCharStatGump = nullptr;
}

int CCharStatGump::Attribute(int which) const
{
    return attributes[which]->value;
}

// Turns a value into a slider step by taking LOWEST off; if that were 10, the value 22 would sit
// on step 12 of SPAN.
void CCharStatGump::PlaceSlider(int which)
{
    sliders[which]->Reposition(Attribute(which) - LOWEST, SPAN);
}

// The field is written before its slider is placed, as the slider takes its position from the
// field.
void CCharStatGump::SetAttributes(int strength, int dexterity, int intelligence)
{
    const int values[NUM_ATTRIBUTES] = {strength, dexterity, intelligence};
    for (int which = 0; which < NUM_ATTRIBUTES; ++which) {
        creation::SetField(attributes[which], values[which]);
        PlaceSlider(which);
    }
}

// Rows and attributes are ordered differently: row 1 shows intelligence, which SetAttributes
// stores last, so the row is mapped through COLUMN_ATTRIBUTES.
void CCharStatGump::UpdateStatsLeft()
{
    for (int row = 0; row < NUM_ATTRIBUTES; ++row)
        creation::SetField(column[row], Attribute(COLUMN_ATTRIBUTES[row]));
}

void CCharStatGump::SetVars(int s1, int s2, int s3, int skill1, int skill2, int skill3, int value1, int value2,
                            int value3)
{
    int a = s1, b = s2, c = s3;
    ScaleShares(a, b, c);
    SetAttributes(a, b, c);
    // Before the skill screen exists the skills are dropped here, and just the attributes change.
    if (auto* skills = static_cast<CInitSkillGump*>(CGumpManager::pInitSkillGump)) {
        const int ids[CInitSkillGump::NUM_CHOICES] = {skill1, skill2, skill3};
        const int values[CInitSkillGump::NUM_CHOICES] = {value1, value2, value3};
        skills->SetSkills(ids, values);
    }
    UpdateStatsLeft();
}

void CCharStatGump::HandleUpdate(CGump* control)
{
    if (control != templateHolder)
        return;
    const int number = templateHolder->value;
    if (number < 1 || number > NUM_TEMPLATES)
        return;
    // Numbers count from 1, so 13 selects entry 12, the Warrior. The range check above keeps 0 and
    // other strays from reading outside the table.
    const CHAR_TEMPLATE& chosen = charTemplates[number - 1];
    SetVars(chosen.strength, chosen.dexterity, chosen.intelligence, chosen.skills[0], chosen.skills[1],
            chosen.skills[2], chosen.values[0], chosen.values[1], chosen.values[2]);
}

void CCharStatGump::HandleLButtonDown(int px, int py)
{
    GumpToScreenCoords(&px, &py);
    for (CThumbGump* slider : sliders)
        if (slider->CheckClickLoc(px, py))
            return;
}

void CCharStatGump::HandleThumbMove(int offset, int length, CThumbGump* slider)
{
    const auto found = std::find(std::begin(sliders), std::end(sliders), slider);
    if (found == std::end(sliders))
        return;
    const int moved = static_cast<int>(found - std::begin(sliders));
    // For the moved attribute, the two that must make up the difference; the rows follow the order
    // strength, dexterity, intelligence.
    const int others[NUM_ATTRIBUTES][2] = {{DEXTERITY, INTELLIGENCE}, {STRENGTH, INTELLIGENCE}, {STRENGTH, DEXTERITY}};
    const int x = creation::SliderIndex(offset, length, SPAN) + LOWEST;
    creation::SetField(attributes[moved], x);
    const int pWhich = others[moved][0], qWhich = others[moved][1];
    int p = Attribute(pWhich), q = Attribute(qWhich);
    // KeepTotal adjusts p and q in place. If 22, 21, 22 had a total of 65 and strength went to 30,
    // the sum would be 73 and the other two would have to give up 8 between them. The moved
    // attribute keeps its new value.
    if (x + p + q != TOTAL) {
        creation::KeepTotal(x, p, q, TOTAL, LOWEST, HIGHEST);
        creation::SetField(attributes[pWhich], p);
        creation::SetField(attributes[qWhich], q);
        PlaceSlider(pWhich);
        PlaceSlider(qWhich);
    }
    UpdateStatsLeft();
}

void CCharStatGump::HandleTab()
{
    TabBetween(nameField, passwordField);
}

void CCharStatGump::HandleFieldClick(CGump* field)
{
    SelectPressedField(field, nameField, passwordField);
}

void CCharStatGump::HandleEnter()
{
    FinishCharStat();
}

void CCharStatGump::HandleEscape()
{
    CancelCharStat();
}

// Deleting a null pointer does nothing, so this works from whichever step the player has reached.
// CancelCharStat calls it from a screen that is itself deleted here.
void CloseCharacterCreation()
{
    delete CTutorialGump::shown;
    delete CGumpManager::pCityChoiceGump;
    delete CGumpManager::pCharCreationGump;
    delete CGumpManager::pInitSkillGump;
    delete CGumpManager::pCharStatGump;
}

void CGump::PickTemplate()
{
    auto* screen = static_cast<CCharStatGump*>(this);
    screen->ShowSidePictures(false);
    creation::CHOICE choices[NUM_TEMPLATES];
    // The choice carries the template's number, not its index, because HandleUpdate expects a
    // number in the holder.
    for (int n = 0; n < NUM_TEMPLATES; ++n)
        choices[n] = {charTemplates[n].number, charTemplates[n].name};
    creation::OpenChooser(screen, screen->templateHolder, TEMPLATE_CHOOSER_ART, choices);
}

void CGump::FinishCharStat()
{
    auto* screen = static_cast<CCharStatGump*>(this);
    const char* name = screen->nameField->text;
    // The length is tested first, so a name of one character is called too short whatever it
    // contains.
    const char* refusal = std::strlen(name) < 2      ? "Your character name is too short."
                          : InvalidCharName(name) != 0 ? "Unacceptable name."
                                                       : nullptr;
    if (refusal != nullptr) {
        // The screen is made inactive while the refusal is shown, and CApp still holds the former
        // name and password.
        active = 0;
        CGumpManager::ErrorGump(refusal, screen, 1, 0);
        return;
    }
    CopyBounded(CApp::name, sizeof CApp::name, name);
    CopyBounded(CApp::password, sizeof CApp::password, screen->passwordField->text);
    if (auto* skills = static_cast<CInitSkillGump*>(CGumpManager::pInitSkillGump)) {
        skills->Show(true);
    } else {
        skills = EK_NEW CInitSkillGump;
        CGumpManager::pInitSkillGump = skills;
        skills->PutInGump(nullptr);
    }
    // Hidden, not deleted, so the name and the attributes survive until the player comes back or
    // cancels.
    screen->Show(false);
}

void CGump::CancelCharStat()
{
    // The character list is woken or created before the creation screens go, so the player is not
    // left without a window.
    if (CGumpManager::pLoginGump != nullptr) {
        CGumpManager::pLoginGump->active = 1;
    } else {
        auto* list = EK_NEW CLoginGump;
        CGumpManager::pLoginGump = list;
        list->PutInGump(nullptr);
    }
    // This screen goes with the others: nothing of it is touched afterwards.
    CloseCharacterCreation();
}
