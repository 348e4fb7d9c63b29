/*
 * Lets the user edit one macro step as a command field with at most one argument field beside it.
 * The command field's value decides everything else: ResetControls builds the matching argument
 * field from it, and MacroArgumentChoices supplies both that field's first value and the entries
 * of its drop-down. OpenListBox offers the choices, and HandleUpdate takes a changed field,
 * rebuilds the argument if the command changed, and then tells the step list. The step list reads
 * the result back through Command, Argument and Text.
 */
#include "options/macrocmdgump.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/app.h"
#include "app/macrofile.h"
#include "app/spelltable.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/listboxcontrol.h"
#include "gui/mousemanager.h"
#include "options/macrolistgump.h"
#include "world/skilltables.h"

const char* const dirNames[8] = {"NW (top)",       "N (topright)",  "NE (right)", "E (bottomright)",
                                 "SE (bottom)",    "S (bottomleft)", "SW (left)", "W (topleft)"};
const bool gumpMinimizable[9] = {true, true, true, true, true, true, true, true, false};
// Both tables are indexed by the loops below up to these counts, so a count that changes without
// its table stops the build instead of reading past the end.
static_assert(std::size(dirNames) == NUM_DIRECTIONS);
static_assert(std::size(gumpMinimizable) == NUM_MACRO_GUMPS);

namespace {

constexpr int FIELD_X = 4;
constexpr int FIELD_Y = 4;
constexpr int FIELD_GAP = 4;
constexpr int FIELD_FONT = 1;
constexpr int FIELD_HUE = 902;
constexpr int TEXT_Y_INSET = 4;
constexpr int TEXT_X_INSET = 10;
constexpr int SKILL_USED_ACTIVELY = 0x01;

// Relies on the speech commands having consecutive numbers from CMD_SAY to CMD_YELL; a command
// numbered in between would get a text field too.
bool TakesText(int command)
{
    return command >= CMD_SAY && command <= CMD_YELL;
}

// The range is tested before the tables are indexed, so any number may be passed. A skill without
// a name does not count, as its entry would be blank.
bool ActiveSkill(int skill)
{
    return skill >= 0 && skill < numSkills && (skillFlags[skill] & SKILL_USED_ACTIVELY) != 0 &&
           skillNames[skill][0] != '\0';
}

// The value of a choice is the window kind, not its place in the drop-down, so a kind keeps its
// number when others are left out.
std::vector<MacroChoice> WindowChoices(bool minimizableOnly)
{
    std::vector<MacroChoice> choices;
    for (int kind = 0; kind < NUM_MACRO_GUMPS; ++kind)
        if (!minimizableOnly || gumpMinimizable[kind])
            choices.push_back({kind, gumpNames[kind]});
    return choices;
}

std::vector<MacroChoice> SkillChoices()
{
    std::vector<MacroChoice> choices;
    // sortedSkills only sets the order. The stored value is the skill's own number, so a macro
    // does not depend on the sorting.
    for (int n = 0; n < numSkills && n < MAX_SKILLS; ++n)
        if (ActiveSkill(sortedSkills[n]))
            choices.push_back({sortedSkills[n], skillNames[sortedSkills[n]]});
    return choices;
}

std::vector<MacroChoice> SpellChoices()
{
    std::vector<MacroChoice> choices;
    // The value is the row in spellTable. The first empty row ends the list even if filled rows
    // follow it.
    for (int spell = 0; spell < SPELL_TABLE_ROWS && spellTable[spell][0] != '\0'; ++spell)
        choices.push_back({spell, GetSpellName(spellTable[spell])});
    return choices;
}

// The skill a stored number stands for: the first one from it on that is used actively.
int SkillFrom(int skill)
{
    // If skills 5 and 6 are not active but 7 is, 5 gives 7. A negative number starts at 0, and the
    // -1 for "none left" matches no choice.
    for (int n = std::max(skill, 0); n < numSkills && n < MAX_SKILLS; ++n)
        if (ActiveSkill(n))
            return n;
    return -1;
}

CInputControl* ListField(CGump* row, int x, int art)
{
    auto* field = new (__FILE__, __LINE__) CInputControl(x, FIELD_Y, row, art, 0, CInputControl::LIST,
                                                         CMacroCmdGump::FIELD_CHARS, FIELD_FONT, FIELD_HUE, 0, 1, 0);
    field->topMargin = TEXT_Y_INSET;
    field->PutInGump(row);
    return field;
}

}  // namespace

std::vector<MacroChoice> MacroArgumentChoices(int command)
{
    switch (command) {
    case CMD_WALK: {
        std::vector<MacroChoice> choices;
        for (int direction = 0; direction < NUM_DIRECTIONS; ++direction)
            choices.push_back({direction, dirNames[direction]});
        return choices;
    }
    case CMD_OPEN:
    case CMD_CLOSE:
        return WindowChoices(false);
    case CMD_MINIMIZE:
    case CMD_MAXIMIZE:
        return WindowChoices(true);
    case CMD_USE_SKILL:
        return SkillChoices();
    case CMD_CAST_SPELL:
        return SpellChoices();
    default:
        // The empty result is what tells ResetControls to make no list argument.
        return {};
    }
}

CMacroCmdGump::CMacroCmdGump(int, int theY, int, int, int command, int argument, const char* text, int, int)
    : CGump(ROW_X, theY, nullptr, nullptr, 1, ROW_WIDTH, ROW_HEIGHT)
{
    name = NAME;
    AllocateFrameBitmaps(FRAME_TAG);
    commandField = ListField(this, FIELD_X, COMMAND_ART);
    // Also guards the index into macroCmdNames: a command outside the table becomes CMD_NONE with
    // a blank field.
    const bool known = command > CMD_NONE && command <= NUM_CMDS;
    commandField->value = known ? command : CMD_NONE;
    commandField->SetText(known ? macroCmdNames[command] : "");
    commandField->RedrawFrame();
    // Must come after the command field has its value, since it builds the argument field from
    // that value, and before the argument and text are filled in, since it decides which of the
    // two fields exists.
    ResetControls();
    if (listArgument != nullptr)
        SetArgument(argument);
    if (textArgument != nullptr) {
        textArgument->SetText(text);
        textArgument->RedrawFrame();
    }
}

// An argument outside its choices shows and keeps the first one; a skill number stands for the
// first skill from it on that is used actively, and the field keeps that skill's number, so that
// what the row shows is what the step runs.
void CMacroCmdGump::SetArgument(int argument)
{
    // Needs listArgument to exist and to hold the first choice already, as ResetControls leaves
    // it: without a match the loop ends and changes nothing. Window kind 8 under Minimize, for
    // example, stays at kind 0.
    const std::vector<MacroChoice> choices = MacroArgumentChoices(commandField->value);
    const int wanted = commandField->value == CMD_USE_SKILL ? SkillFrom(argument) : argument;
    for (const MacroChoice& choice : choices)
        if (choice.value == wanted) {
            listArgument->value = choice.value;
            listArgument->SetText(choice.text.c_str());
            listArgument->RedrawFrame();
            return;
        }
}

void CMacroCmdGump::ResetControls()
{
    // Both fields go and both pointers are cleared before a new one is made, so at most one of
    // them is set afterwards. Argument and Text depend on null meaning "no such field".
    delete listArgument;
    delete textArgument;
    listArgument = textArgument = nullptr;
    const int command = commandField->value;
    const int x = commandField->x + commandField->width + FIELD_GAP;
    if (TakesText(command)) {
        textArgument = new (__FILE__, __LINE__) CInputControl(x, FIELD_Y, this, ARGUMENT_ART, 0, CInputControl::TEXT,
                                                              TEXT_CHARS, FIELD_FONT, FIELD_HUE, 1, 0, 0);
        textArgument->leftMargin = TEXT_X_INSET;
        textArgument->topMargin = TEXT_Y_INSET;
        textArgument->PutInGump(this);
        textArgument->RedrawFrame();
        return;
    }
    const std::vector<MacroChoice> choices = MacroArgumentChoices(command);
    if (choices.empty())
        return;
    listArgument = ListField(this, x, ARGUMENT_ART);
    listArgument->value = choices.front().value;
    listArgument->SetText(choices.front().text.c_str());
    listArgument->RedrawFrame();
}

int CMacroCmdGump::Command() const
{
    return commandField->value;
}

int CMacroCmdGump::Argument() const
{
    return listArgument != nullptr ? listArgument->value : 0;
}

const char* CMacroCmdGump::Text() const
{
    return textArgument != nullptr ? textArgument->text : "";
}

void CMacroCmdGump::OpenListBox(CGump* control)
{
    if (control != commandField && control != listArgument)
        return;
    auto* field = static_cast<CInputControl*>(control);
    int screenX = 0, screenY = 0;
    GumpToScreenCoords(&screenX, &screenY);
    const bool isCommand = field == commandField;
    std::vector<MacroChoice> choices;
    if (isCommand) {
        // The entries carry the command numbers from 1 up, the same that index macroCmdNames.
        // NONE_VALUE has to stay above NUM_CMDS, or choosing the command with that number would
        // remove the row.
        for (int command = 1; command <= NUM_CMDS; ++command)
            choices.push_back({command, macroCmdNames[command]});
        choices.push_back({NONE_VALUE, NONE_TEXT});
    } else {
        choices = MacroArgumentChoices(commandField->value);
    }
    // Here argument is the number of the row's command, which picks the skill and spell lists as
    // the ones that scroll, 10 rows at a time; the others pass 0.
    const int argument = commandField->value;
    const bool scrolls = !isCommand && (argument == CMD_USE_SKILL || argument == CMD_CAST_SPELL);
    // The list gets no parent, so its place is in screen coordinates. With the row at (100, 200)
    // and a field at (4, 4) of height 20 it opens at (102, 225), one pixel below the field and two
    // wider on each side.
    auto* list = new (__FILE__, __LINE__)
        CListBoxControl(screenX + field->x - 2, screenY + field->y + field->height + 1,
                        static_cast<unsigned short>(isCommand ? COMMAND_LIST_ART : ARGUMENT_LIST_ART), field->width + 4,
                        nullptr, FIELD_FONT, FIELD_HUE, static_cast<unsigned char>(scrolls ? SCROLLING_ROWS : 0));
    for (const MacroChoice& choice : choices)
        list->AddItem(static_cast<unsigned int>(choice.value), choice.text.c_str());
    list->RedrawFrame(-1);
    list->active = 1;
    list->PutInGump(nullptr);
    // The list's link back to the field it was opened for, which stays a child of the row.
    list->pField = field;
    MouseManager::SetCapture(list);
    int pointerX = 0, pointerY = 0;
    MouseManager::GetMousePos(&pointerX, &pointerY);
    list->ScreenToGumpCoords(&pointerX, &pointerY);
    list->HoldStillAt(pointerX, pointerY);
}

void CMacroCmdGump::HandleUpdate(CGump* control)
{
    // The cast below holds only for a parent that says it is a macro list; a row without one has
    // nobody to tell.
    if (pParent == nullptr || !pParent->IsMacroGump())
        return;
    auto* list = static_cast<CMacroListGump*>(pParent);
    if (control == commandField && commandField->value == NONE_VALUE) {
        // The row goes here: from now on only the list is used.
        list->RemoveCmd(this);
        // Null instead of this, because the removed row must not be handed on.
        list->HandleUpdate(nullptr);
        return;
    }
    // Comes before the list is told, so that the list reads the new command together with its own
    // argument and not the one of the previous command.
    if (control == commandField)
        ResetControls();
    list->HandleUpdate(this);
}

void CMacroCmdGump::DrawGump(RECT* clip)
{
    if (active != 0)
        CGump::DrawGump(clip);
}

bool CMacroCmdGump::InThisGump(int px, int py)
{
    // The whole rectangle counts, px 0 to 269 and py 0 to 25, so the gaps between the fields
    // belong to the row as well.
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CMacroCmdGump::HandleLButtonDown(int, int)
{
    pressed = 1;
    if (pParent != nullptr)
        pParent->MoveToTop(0);
}

void CMacroCmdGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    // Gives up the capture only if the row holds it; a drop-down that has taken it keeps it.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CMacroCmdGump::HandleRButtonUp(int, int)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(0, 0);
}

void CMacroCmdGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}
