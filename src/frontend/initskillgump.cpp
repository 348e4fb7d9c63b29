/*
 * Lets the player choose three starting skills and share 100 points among them. The skill and
 * value fields hold the state, and the sliders are placed from the value fields. When a slider
 * moves, HandleThumbMove writes its value and adjusts the other two to keep the total. The buttons
 * arrive as CGump methods that cast the window back to this class, so they may run only on this
 * screen. Moving to another step hides the screen, which keeps its choices.
 */
#include "frontend/initskillgump.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "foundation/memorymanager.h"
#include "foundation/textcase.h"
#include "frontend/charcreationgump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/thumbgump.h"
#include "world/skilltables.h"

namespace {

// The starting values add up to TOTAL: 34 + 33 + 33 = 100.
constexpr int START_VALUES[CInitSkillGump::NUM_CHOICES] = {34, 33, 33};
constexpr int SKILL_CHOOSER_ART = 1228;
constexpr int SIDE_X = 517, SIDE_Y = 120, SIDE_ART = 1231;
constexpr const char* REFUSED_SKILLS[] = {"stealth", "remove trap", "necromancy"};

constexpr creation::FIELD_FORM SKILL_FIELDS[CInitSkillGump::NUM_CHOICES] = {
    {229, 150, 166, 20, CInputControl::LIST, 24, 2},
    {229, 194, 166, 20, CInputControl::LIST, 24, 2},
    {229, 239, 166, 20, CInputControl::LIST, 24, 2},
};
// The value fields sit at 301, 302 and 303 in the window.
constexpr creation::FIELD_FORM VALUE_FIELDS[CInitSkillGump::NUM_CHOICES] = {
    {CInitSkillGump::X + 301, 159, 36, 14, CInputControl::NUMBER, 50, 0},
    {CInitSkillGump::X + 302, 204, 36, 14, CInputControl::NUMBER, 50, 0},
    {CInitSkillGump::X + 303, 250, 36, 14, CInputControl::NUMBER, 50, 0},
};
constexpr int SLIDER_START_X = 228, SLIDER_END_X = 394;
constexpr int SLIDER_Y[CInitSkillGump::NUM_CHOICES] = {169, 214, 260};

using SCREEN_BUTTON = CFrontEndGump::SCREEN_BUTTON;
constexpr SCREEN_BUTTON BUTTONS[] = {
    {190, 153, 1238, &CGump::PickSkill1}, {188, 198, 1241, &CGump::PickSkill2}, {188, 242, 1244, &CGump::PickSkill3},
    {191, 304, 1235, &CGump::CancelInitSkill}, {378, 303, 1232, &CGump::FinishInitSkill},
};

// An id outside the skill tables gives an empty name, not a read past the array.
const char* SkillName(int id)
{
    return id >= 0 && id < MAX_SKILLS ? skillNames[id] : "";
}

// The chooser of skill field `choice`: the allowed skills in the order of their names.
void PickSkill(CGump* window, int choice)
{
    auto* screen = static_cast<CInitSkillGump*>(window);
    // The side pictures are hidden before the chooser opens.
    screen->ShowSidePictures(false);
    std::vector<creation::CHOICE> choices;
    // The loop runs over positions in sorted order, and sortedSkills turns each into a skill id.
    // The chooser entry keeps the id, so the field's value does not depend on the sorting. The
    // clamp keeps the positions within the tables.
    for (int position = 0; position < std::clamp(numSkills, 0, MAX_SKILLS); ++position) {
        const int id = sortedSkills[position];
        if (StartingSkillAllowed(skillNames[id]))
            choices.push_back({id, skillNames[id]});
    }
    creation::OpenChooser(screen, screen->skillFields[choice], SKILL_CHOOSER_ART, choices);
}

}  // namespace

bool StartingSkillAllowed(const char* name)
{
    if (name[0] == '\0')
        return false;
    return std::none_of(std::begin(REFUSED_SKILLS), std::end(REFUSED_SKILLS),
                        [name](const char* refused) { return equalsIgnoringCase(name, refused); });
}

CInitSkillGump::CInitSkillGump() : CCreationGump(ART, X, Y, NAME)
{
    // The tables must be loaded before the loop below, which takes the names of skills 0, 1 and 2
    // from them.
    SetupSkillData();
    for (int choice = 0; choice < NUM_CHOICES; ++choice) {
        skillFields[choice] = creation::AddField(this, SKILL_FIELDS[choice], choice, SkillName(choice));
        valueFields[choice] = creation::AddField(this, VALUE_FIELDS[choice], START_VALUES[choice], "");
    }
    // The sliders come after the value fields because PlaceSlider reads its position from them.
    for (int choice = 0; choice < NUM_CHOICES; ++choice) {
        sliders[choice] = creation::AddSlider(this, SLIDER_START_X, SLIDER_END_X, SLIDER_Y[choice]);
        PlaceSlider(choice);
    }
    for (const SCREEN_BUTTON& button : BUTTONS)
        AddButton(button);
    AddSidePicture(0, SIDE_X, SIDE_Y, SIDE_ART);
}

CInitSkillGump::~CInitSkillGump()
{
    // The shared pointer is cleared only if it names this window, so destroying another instance
    // leaves it alone.
    if (CGumpManager::pInitSkillGump == this)
        CGumpManager::pInitSkillGump = nullptr;
}

int CInitSkillGump::Skill(int choice) const
{
    return skillFields[choice]->value;
}

int CInitSkillGump::Value(int choice) const
{
    return valueFields[choice]->value;
}

void CInitSkillGump::PlaceSlider(int choice)
{
    sliders[choice]->Reposition(Value(choice), HIGHEST);
}

// Nothing is checked here: the caller must pass values that total 100, each within 0 to 50, and
// three different ids.
void CInitSkillGump::SetSkills(const int (&ids)[NUM_CHOICES], const int (&values)[NUM_CHOICES])
{
    for (int choice = 0; choice < NUM_CHOICES; ++choice) {
        creation::SetField(skillFields[choice], ids[choice], SkillName(ids[choice]));
        creation::SetField(valueFields[choice], values[choice]);
        PlaceSlider(choice);
    }
}

void CInitSkillGump::HandleLButtonDown(int px, int py)
{
    // CheckClickLoc is given screen coordinates, so the point is converted in place first. The
    // first slider that accepts the press ends the search.
    GumpToScreenCoords(&px, &py);
    for (CThumbGump* slider : sliders)
        if (slider->CheckClickLoc(px, py))
            return;
}

void CInitSkillGump::HandleThumbMove(int offset, int length, CThumbGump* slider)
{
    const auto found = std::find(std::begin(sliders), std::end(sliders), slider);
    if (found == std::end(sliders))
        return;
    const int moved = static_cast<int>(found - std::begin(sliders));
    // Picks the two sliders that did not move: 1 and 2 for slider 0, 0 and 2 for slider 1, 0 and 1
    // for slider 2.
    const int pChoice = moved == 0 ? 1 : 0, qChoice = moved == 2 ? 1 : 2;
    const int x = creation::SliderIndex(offset, length, HIGHEST);
    creation::SetField(valueFields[moved], x);
    int p = Value(pChoice), q = Value(qChoice);
    if (x + p + q == TOTAL)
        return;
    // Moving one value from 34 to 40 beside 33 and 33 makes 106, so the other two must give up 6
    // together. A value of 0 to 50 leaves 50 to 100 for them, which two values of at most 50 can
    // always reach.
    creation::KeepTotal(x, p, q, TOTAL, 0, HIGHEST);
    creation::SetField(valueFields[pChoice], p);
    creation::SetField(valueFields[qChoice], q);
    PlaceSlider(pChoice);
    PlaceSlider(qChoice);
}

void CInitSkillGump::HandleEnter()
{
    FinishInitSkill();
}

void CInitSkillGump::HandleEscape()
{
    CancelInitSkill();
}

void CGump::PickSkill1()
{
    PickSkill(this, 0);
}

void CGump::PickSkill2()
{
    PickSkill(this, 1);
}

void CGump::PickSkill3()
{
    PickSkill(this, 2);
}

void CGump::FinishInitSkill()
{
    auto* screen = static_cast<CInitSkillGump*>(this);
    const int a = screen->Skill(0), b = screen->Skill(1), c = screen->Skill(2);
    // Skills are compared by id. On a match the screen goes inactive behind the message and the
    // player stays on this step.
    if (a == b || a == c || b == c) {
        CGumpManager::ErrorGump("You have two of the same skill.", screen, 1, 0);
        active = 0;
        return;
    }
    // An existing step 3 is shown again as it was left; it is built only the first time.
    if (auto* appearance = static_cast<CCharCreationGump*>(CGumpManager::pCharCreationGump)) {
        appearance->Show(true);
    } else {
        // The variable declared in the condition is null in this branch and is reused for the new
        // window, which is stored and linked before its side pictures are raised.
        appearance = EK_NEW CCharCreationGump;
        CGumpManager::pCharCreationGump = appearance;
        appearance->PutInGump(nullptr);
        appearance->RaiseSidePictures();
    }
    screen->Show(false);
}

void CGump::CancelInitSkill()
{
    auto* attributes = static_cast<CCreationGump*>(CGumpManager::pCharStatGump);
    // Without step 1 there is nothing to go back to, so this screen stays visible.
    if (attributes == nullptr)
        return;
    attributes->Show(true);
    static_cast<CInitSkillGump*>(this)->Show(false);
}
