// The macro editor's step list and its rows: the argument field of each command kind and its
// choices, the empty row at the end up to ten rows, "(NONE)" removing a row from inside its own
// update, arguments outside their tables, scrolling by whole rows and the row's picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/macrofile.h"
#include "app/spelltable.h"
#include "gui/buttongump.h"
#include "gui/guitest.h"
#include "gui/inputcontrol.h"
#include "gui/listboxcontrol.h"
#include "options/macrocmdgump.h"
#include "options/macrolistgump.h"
#include "platform/keynames.h"
#include "render/gumpart.h"
#include "world/skilltables.h"

namespace {

using namespace guitest;

// The tests drive a real step list inside a parent window that records the updates it receives.
// They change rows the way a player would, through the drop-downs, then read the rows, the scroll
// buttons or the recorded updates. The list is only 70 pixels high, so with rows 26 apart just two
// fit, and the tests also meet rows that are scrolled out of view.
class MacroSteps : public WindowTest {
protected:
    MacroSteps() : owner(Window(20, 20, 460, 300))
    {
        // The skill tables come first, because the rows of a skill command and the expected values
        // in the tests are read from them.
        SetupSkillData();
        list = EK_NEW CMacroListGump(130, 20, 314, 70, 0, 10);
        list->PutInGump(owner);
    }

    // Opens the drop-down of a field by a click, as the player does (a row scrolled out of view is
    // asked directly, as its click would).
    static CListBoxControl* OpenByClick(CInputControl* field)
    {
        // Moves the test clock on by a full second, so that successive clicks are never close
        // together in time.
        testNow += 1000;
        if (field->pParent->active != 0) {
            int x = field->width / 2, y = field->height / 2;
            field->GumpToScreenCoords(&x, &y);
            MouseManager::OnLButtonDown(x, y);
        } else {
            field->pParent->OpenListBox(field);
        }
        // An open drop-down is expected as the first window of the manager. Its name is checked
        // before the cast, and null tells the caller that nothing opened.
        CGump* top = CGumpManager::contains;
        if (top == nullptr || std::string(top->name) != CListBoxControl::NAME)
            return nullptr;
        return static_cast<CListBoxControl*>(top);
    }

    // Closes a drop-down without a choice.
    static void Close(CListBoxControl* box)
    {
        // The release takes its choice from `highlighted`, not from the coordinates, so -1 closes
        // the box with nothing chosen.
        box->highlighted = -1;
        box->HandleLButtonUp(0, 0);
    }

    // Chooses the entry of `value` in the field's drop-down: the release over its row.
    static void Choose(CInputControl* field, int value)
    {
        // A failed ASSERT here leaves only this helper; the calling test goes on, so its own
        // checks must still hold or fail by themselves.
        CListBoxControl* box = OpenByClick(field);
        ASSERT_NE(box, nullptr);
        // The entry is looked up by its value, because position and value can differ: "(NONE)" has
        // the value 99 and skill lists leave out some skills. -1 stays when no entry matches.
        int entry = -1;
        for (int n = 0; n < box->count; ++n)
            if (box->values[n] == static_cast<std::uint32_t>(value))
                entry = n;
        ASSERT_GE(entry, 0) << "no entry " << value;
        box->highlighted = entry;
        // Nothing may use `field` after this release: choosing "(NONE)" deletes the row the field
        // belongs to.
        box->HandleLButtonUp(0, 0);
    }

    // Copies the entries into strings, so they can be compared as a whole and don't depend on the
    // box staying open.
    static std::vector<std::string> Texts(const CListBoxControl* box)
    {
        std::vector<std::string> texts;
        for (int n = 0; n < box->count; ++n)
            texts.emplace_back(box->texts[n]);
        return texts;
    }

    // The commands from top to bottom, with 0 standing for the empty row.
    std::vector<int> Commands() const
    {
        std::vector<int> commands;
        for (CMacroCmdGump* row : list->Rows())
            commands.push_back(row->Command());
        return commands;
    }

    // Asks the list afresh at each call, so after a choice that added a row it gives the new one.
    // The list must hold at least one row, as back() on an empty vector is undefined.
    CMacroCmdGump* Lowest() const { return list->Rows().back(); }

    RecordingGump* owner;
    CMacroListGump* list;
};

// Counts the skills that have bit 0 of their flags set and a name that isn't empty. This is the
// number of entries the skill drop-down must have, worked out apart from the list's own code.
int ActiveSkills()
{
    int count = 0;
    for (int n = 0; n < numSkills; ++n)
        count += (skillFlags[n] & 1) != 0 && skillNames[n][0] != '\0' ? 1 : 0;
    return count;
}

// One command with the argument field it must bring. `first`, `visibleRows` and the entry count
// are compared only when `choices` is above 0. PrintTo lets a failure show the case's name instead
// of its raw bytes.
struct KindCase {
    const char* name;
    int command;
    bool text;                  // a typed argument
    int choices;                // entries of the argument's drop-down, 0 for none
    std::string first;          // the first choice, shown by a new step
    // 0 for the lists of eight entries here; the long skill and spell lists have 10.
    int visibleRows;
    friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }
};

class ArgumentKinds : public MacroSteps, public testing::WithParamInterface<KindCase> {};

TEST_P(ArgumentKinds, ACommandBringsItsArgumentFieldWithItsFirstChoice)
{
    const KindCase& c = GetParam();
    // Starts from an empty row, command 0, so the argument field must come from the choice and not
    // from how the row was built.
    list->AddCmd(0, 0, nullptr, 4, 14);
    CMacroCmdGump* row = Lowest();
    Choose(row->commandField, c.command);
    EXPECT_EQ(row->Command(), c.command);
    EXPECT_STREQ(row->commandField->text, macroCmdNames[c.command]);
    EXPECT_EQ(row->textArgument != nullptr, c.text);
    ASSERT_EQ(row->listArgument != nullptr, c.choices > 0);
    // Without a drop-down `listArgument` is null, so the checks below would dereference it.
    if (c.choices == 0)
        return;
    EXPECT_STREQ(row->listArgument->text, c.first.c_str());
    CListBoxControl* box = OpenByClick(row->listArgument);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count, c.choices);
    EXPECT_EQ(box->visibleRows, c.visibleRows);
    EXPECT_EQ(box->texts[0], c.first);
    for (const std::string& text : Texts(box))
        EXPECT_NE(text, "Overview") << "only Open and Close offer it";
    Close(box);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, ArgumentKinds,
    testing::Values(KindCase{"say", CMD_SAY, true, 0, "", 0}, KindCase{"yell", CMD_YELL, true, 0, "", 0},
                    KindCase{"walk", CMD_WALK, false, 8, "NW (top)", 0},
                    KindCase{"minimize", CMD_MINIMIZE, false, 8, "Configuration", 0},
                    KindCase{"maximize", CMD_MAXIMIZE, false, 8, "Configuration", 0},
                    KindCase{"warPeace", CMD_WAR_PEACE, false, 0, "", 0},
                    KindCase{"lastSkill", CMD_LAST_SKILL, false, 0, "", 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(MacroSteps, OpenAndCloseOfferEveryWindowKindAndSkillsAndSpellsScrollTenRows)
{
    // Argument 8 is "Overview", one past the eight windows (0 to 7) that Minimize and Maximize
    // offer.
    list->AddCmd(CMD_OPEN, 8, nullptr, 4, 14);
    CMacroCmdGump* open = list->Rows().front();
    EXPECT_STREQ(open->listArgument->text, "Overview");
    CListBoxControl* box = OpenByClick(open->listArgument);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Texts(box), std::vector<std::string>(gumpNames, gumpNames + NUM_MACRO_GUMPS));
    Close(box);

    list->AddCmd(CMD_USE_SKILL, 0, nullptr, 4, 14);
    CMacroCmdGump* skill = list->Rows().back();
    box = OpenByClick(skill->listArgument);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->visibleRows, 10);
    // Keeps the comparison below from passing with two empty lists.
    ASSERT_GT(ActiveSkills(), 0);
    EXPECT_EQ(box->count, ActiveSkills());
    // The values are indexes into the skill tables, not positions in the drop-down.
    for (int n = 0; n < box->count; ++n)
        EXPECT_NE(skillFlags[box->values[n]] & 1, 0) << box->texts[n];
    Close(box);

    list->AddCmd(CMD_CAST_SPELL, 5, nullptr, 4, 14);
    CMacroCmdGump* spell = list->Rows().back();
    EXPECT_STREQ(spell->listArgument->text, GetSpellName(spellTable[5]));
    EXPECT_EQ(spell->Argument(), 5);
    box = OpenByClick(spell->listArgument);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count, NUM_SPELLS);
    EXPECT_EQ(box->visibleRows, 10);
    Close(box);
}

TEST_F(MacroSteps, TheCommandListEndsInNoneAndTheSameChoiceSendsNoUpdate)
{
    list->AddCmd(CMD_BOW, 0, nullptr, 4, 14);
    CMacroCmdGump* row = list->Rows().front();
    CListBoxControl* box = OpenByClick(row->commandField);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count, NUM_CMDS + 1);
    EXPECT_EQ(box->values[NUM_CMDS], 99u);
    EXPECT_STREQ(box->texts[NUM_CMDS], "(NONE)");
    EXPECT_STREQ(box->texts[0], "Say");
    Close(box);
    // Taken after the first drop-down was closed, so only the repeated choice can raise the count.
    const std::size_t heard = owner->updates.size();
    Choose(row->commandField, CMD_BOW);
    EXPECT_EQ(owner->updates.size(), heard);
    EXPECT_EQ(list->Rows().size(), 1u);
}

TEST_F(MacroSteps, ArgumentsOutsideTheirTablesShowAndKeepTheFirstChoice)
{
    // Each argument misses its table in its own way: 12 is past the eight directions, 8 is just
    // past the last window, -3 is negative and 5000 is far too large.
    list->AddCmd(CMD_WALK, 12, nullptr, 4, 14);
    list->AddCmd(CMD_MINIMIZE, 8, nullptr, 4, 14);  // "Overview" is not minimizable
    list->AddCmd(CMD_CAST_SPELL, -3, nullptr, 4, 14);
    list->AddCmd(CMD_USE_SKILL, 5000, nullptr, 4, 14);
    const std::vector<CMacroCmdGump*> rows = list->Rows();
    EXPECT_STREQ(rows[0]->listArgument->text, "NW (top)");
    EXPECT_EQ(rows[0]->Argument(), 0);
    EXPECT_STREQ(rows[1]->listArgument->text, "Configuration");
    EXPECT_EQ(rows[1]->Argument(), 0);
    EXPECT_EQ(rows[2]->Argument(), 0);
    // The first skill offered need not have index 0, so the expected value comes from the choices
    // themselves.
    const std::vector<MacroChoice> skills = MacroArgumentChoices(CMD_USE_SKILL);
    ASSERT_FALSE(skills.empty());
    EXPECT_EQ(rows[3]->Argument(), skills.front().value);
    EXPECT_EQ(rows[3]->listArgument->text, skills.front().text);
}

TEST_F(MacroSteps, ASkillStepRunsTheSkillItShows)
{
    int inactive = -1;
    // Stops at the first skill without bit 0. The bound `n + 1 < numSkills` leaves at least one
    // skill after it, which the step can move on to.
    for (int n = 0; n + 1 < numSkills && inactive < 0; ++n)
        if ((skillFlags[n] & 1) == 0)
            inactive = n;
    ASSERT_GE(inactive, 0) << "the sample set has a skill that is not used actively";
    list->AddCmd(CMD_USE_SKILL, inactive, nullptr, 4, 14);
    CMacroCmdGump* row = list->Rows().front();
    const int shown = row->Argument();
    // An inactive skill within the table gives way to a later active one, unlike an index outside
    // the table, which falls back to the first choice.
    EXPECT_GT(shown, inactive);
    EXPECT_NE(skillFlags[shown] & 1, 0);
    EXPECT_STREQ(row->listArgument->text, skillNames[shown]);
}

TEST_F(MacroSteps, ChoosingOnTheEmptyRowAddsOneUpToTenRows)
{
    list->AddCmd(0, 0, nullptr, 4, 14);
    // Steps 1 to 9 each fill the empty row and add another, which makes ten. Step 10 fills the
    // tenth and adds none, step 11 turns it into a salute, and step 12 repeats that choice.
    for (int step = 1; step <= 12; ++step)
        Choose(Lowest()->commandField, step <= 10 ? CMD_BOW : CMD_SALUTE);
    const std::vector<int> commands = Commands();
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands.back(), CMD_SALUTE);  // the tenth row changed, nothing was added
    for (std::size_t n = 0; n + 1 < commands.size(); ++n)
        EXPECT_EQ(commands[n], CMD_BOW);
    // The rows are 26 apart from 14 down; those below the list's 70 pixels are hidden.
    const std::vector<CMacroCmdGump*> rows = list->Rows();
    // With the first row at 14, the second ends at 40 + 26 = 66 and is shown; the third would end
    // at 92 and is hidden.
    for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(rows[n]->y, 14 + 26 * static_cast<int>(n));
        EXPECT_EQ(rows[n]->active != 0, rows[n]->y + 26 <= 70);
    }
    EXPECT_EQ(owner->updates.back(), list);
}

TEST_F(MacroSteps, NoneOnTheEmptyRowGivesAFreshEmptyRow)
{
    list->AddCmd(CMD_BOW, 0, nullptr, 4, 14);
    list->AddCmd(0, 0, nullptr, 4, 14);
    CMacroCmdGump* empty = Lowest();
    Choose(empty->commandField, CMacroCmdGump::NONE_VALUE);
    EXPECT_EQ(Commands(), (std::vector<int>{CMD_BOW, 0}));
    // The old row may already be deleted, so its pointer is only compared and never followed.
    EXPECT_NE(Lowest(), empty);
    EXPECT_EQ(Lowest()->y, 40);
    EXPECT_EQ(owner->updates.back(), list);
}

// Under the address sanitizer: the row deletes itself through its list inside the drop-down's
// release, and neither the drop-down nor the row touch it afterwards.
TEST_F(MacroSteps, NoneOnAMiddleRowOfTenRemovesItAndLeavesAnEmptyRowAtTheEnd)
{
    // The text numbers the rows, so a row can still be recognised after the ones below a removed
    // row have moved up.
    for (int step = 0; step < 10; ++step)
        list->AddCmd(CMD_SAY + step % 4, 0, ("line " + std::to_string(step)).c_str(), 4, 14);
    std::vector<CMacroCmdGump*> rows = list->Rows();
    ASSERT_EQ(rows.size(), 10u);
    // The positions are copied now, since the row at index 4 no longer exists after the choice.
    const int removedY = rows[4]->y;
    const int belowY = rows[5]->y;
    Choose(rows[4]->commandField, CMacroCmdGump::NONE_VALUE);
    // The list is read again because the earlier vector still holds the deleted row. Ten filled
    // rows had no empty one; removing one leaves nine, and an added empty row makes ten again.
    rows = list->Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.back()->Command(), 0);
    EXPECT_EQ(rows[4]->y, removedY);
    EXPECT_STREQ(rows[4]->Text(), "line 5");
    EXPECT_LT(rows[4]->y, belowY);
    EXPECT_EQ(CGumpManager::contains, owner);  // the drop-down is gone
    // A removal from fewer than ten rows keeps the empty row it has.
    Choose(rows[0]->commandField, CMacroCmdGump::NONE_VALUE);
    EXPECT_EQ(list->Rows().size(), 9u);
    EXPECT_EQ(list->Rows().back()->Command(), 0);
}

TEST_F(MacroSteps, TheListScrollsByWholeRowsAndStopsAtBothEnds)
{
    for (int step = 0; step < 5; ++step)
        list->AddCmd(CMD_BOW, 0, nullptr, 4, 14);
    EXPECT_EQ(list->upButton->active, 0);
    EXPECT_EQ(list->downButton->active, 1);
    list->ScrollUp();
    EXPECT_EQ(list->Rows().front()->y, 14);
    // Four steps bring the fifth row from 14 + 4 * 26 = 118 up to 14; the other six must change
    // nothing.
    for (int n = 0; n < 10; ++n)
        list->ScrollDown();
    std::vector<CMacroCmdGump*> rows = list->Rows();
    EXPECT_EQ(rows.back()->y, 14);  // the last row at the top: nothing further down
    EXPECT_EQ(rows.back()->active, 1);
    EXPECT_EQ(rows.front()->active, 0);
    EXPECT_EQ(list->downButton->active, 0);
    EXPECT_EQ(list->upButton->active, 1);
    for (int n = 0; n < 10; ++n)
        list->ScrollUp();
    rows = list->Rows();
    EXPECT_EQ(rows.front()->y, 14);
    EXPECT_EQ(list->upButton->active, 0);
    EXPECT_EQ(list->downButton->active, 1);
}

TEST_F(MacroSteps, ARowShowsItsFieldsAndTheirDropDownArrows)
{
    list->AddCmd(CMD_WALK, 2, nullptr, 4, 14);
    CMacroCmdGump* row = list->Rows().front();
    EXPECT_EQ(row->width, 270);
    EXPECT_EQ(row->height, 26);
    EXPECT_EQ(row->commandField->x, 4);
    EXPECT_EQ(row->listArgument->x, 4 + row->commandField->width + 4);
    EXPECT_STREQ(row->listArgument->text, "NE (right)");
    RECT all{0, 0, WIDTH, HEIGHT};
    owner->DrawGump(&all);
    const GumpSize arrow = GumpArtSize(2437);
    // An arrow without a size would compare no pixels, and the check below would pass without
    // testing anything.
    ASSERT_GT(arrow.width, 0);
    // Each field's arrow sits at its right end, as the field art asks: 11 and 15 pixels in.
    for (const auto& [field, gap] : {std::pair{row->commandField, 11}, std::pair{row->listArgument, 15}}) {
        // The position is first worked out within the field, then turned into screen coordinates
        // in place.
        int x = field->width - field->leftMargin - gap, y = field->topMargin + 2;
        field->GumpToScreenCoords(&x, &y);
        int differing = 0;
        // Pixels of value 0 are skipped as transparent; each other arrow pixel must be found
        // unchanged in the drawn frame, which is stored row by row, WIDTH pixels to a row.
        for (int ay = 0; ay < arrow.height; ++ay)
            for (int ax = 0; ax < arrow.width; ++ax)
                if (const std::uint16_t pixel = GetGumpPixelAt(2437, ax, ay); pixel != 0)
                    differing += frame[static_cast<std::size_t>((y + ay) * WIDTH + x + ax)] != pixel;
        EXPECT_EQ(differing, 0);
    }
}

// The result is the length of the text without its terminator, 2 for "F1". The same buffer is used
// twice, so the second call must clear the "F1" left in it and not just return 0.
TEST(MacroKeyNames, AKeyWithoutANameGivesAnEmptyText)
{
    char name[16] = "x";
    EXPECT_EQ(GetKeyNameText(0xFFBE, name, sizeof name), 2);
    EXPECT_STREQ(name, "F1");
    EXPECT_EQ(GetKeyNameText(0x7FFFFFFF, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

}  // namespace
