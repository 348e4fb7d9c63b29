// The skills window and the skill groups: "skillgrp.mul" after groups are made, renamed, filled
// and deleted equals the bytes written down here by hand from its layout, and is the owner's
// alone; damaged files load as the default group or with their bad numbers mended; the window's
// golden picture; the rows of collapsed and expanded groups; a skill dragged into a collapsed
// group; renaming, deleting and the thirteenth group; the Use button; scrolling and resizing.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "characterwindows.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "gui/thumbgump.h"
#include "gui/waitinggump.h"
#include "gui/wirecapture.h"
#include "ingame/skillgump.h"
#include "net/packetmanager.h"
#include "net/playercommands.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "world/skillgroups.h"

namespace {

using namespace charactertest;
using Row = CSkillGump::ROW;

std::string GroupFile()
{
    return std::string(FileManager::getHDPath()) + SKILL_GROUP_FILE;
}

// A skill-group file as its layout says: the count, the names of groups 1 and up in 17 bytes
// each, then 50 little-endian group numbers.
std::string GroupFileBytes(std::uint32_t count, const std::vector<std::string>& names, const std::vector<int>& groups)
{
    std::string bytes;
    const auto u32 = [&](std::uint32_t value) {
        // The low byte goes first whatever the machine's own order. A group of -1, cast to
        // unsigned by the caller, is written as four 0xFF bytes.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(value >> shift));
    };
    u32(count);
    for (const std::string& name : names) {
        std::string field = name;
        // Resizing both pads and cuts: "Mine" gets 13 zero bytes, while a name of 17 characters or
        // more fills the field and leaves no terminator.
        field.resize(GROUP_NAME_BYTES, '\0');
        bytes += field;
    }
    // Skills beyond the given list are written as group 0, so an empty list puts them all there. A
    // file of two groups is 4 + 17 + 50 * 4 = 221 bytes long.
    for (int skill = 0; skill < MAX_SKILLS; ++skill)
        u32(static_cast<std::uint32_t>(skill < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(skill)] : 0));
    return bytes;
}

class SkillsWindow : public CharacterWindowTest {
protected:
    SkillsWindow()
    {
        // The file has to go before the groups are loaded, or a test would start with groups an
        // earlier one left behind.
        std::remove(GroupFile().c_str());
        LoadSkillGroups();
        std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
        lastSkillUsed = -1;
    }
    // The file service reopens a name from where it first found it, so the file is not read again
    // once it is gone: the groups are put back by hand.
    ~SkillsWindow() override
    {
        // The windows are closed first, while the groups they show are still in place; the global
        // tables are put back after that.
        CGumpManager::shutdown();
        std::remove(GroupFile().c_str());
        numGroups = 1;
        std::fill(std::begin(skillGroup), std::end(skillGroup), 0);
        std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
        lastSkillUsed = -1;
    }

    // The window is registered in pSkillGump by hand, because it is created directly here and not
    // through a command of the game.
    static CSkillGump* Open()
    {
        auto* window = EK_NEW CSkillGump(100, 100);
        window->PutInGump(nullptr);
        CGumpManager::pSkillGump = window;
        return window;
    }
    // The place of a skill id in the sorted order.
    static int Sorted(int skill)
    {
        // Rows and draggedSkill count places in the sorted order, while skillGroup and mySkills
        // are indexed by skill id. This search turns an id into a place, and -1 means the id is
        // not listed.
        for (int i = 0; i < numSkills; ++i)
            if (sortedSkills[i] == skill)
                return i;
        return -1;
    }
    // The window point on the name of the row shown at `visibleRow`.
    static std::pair<int, int> OnRow(CSkillGump* window, int visibleRow, bool group)
    {
        // Rows are 17 pixels high and start 2 below the text area's top; the 8 aims near the
        // middle of the row. Row 2 is hit at 2 + 34 + 8 = 44 pixels down.
        return {window->textRect.left + (group ? 24 : 26), window->textRect.top + 2 + 17 * visibleRow + 8};
    }
    static void ClickAt(CSkillGump* window, std::pair<int, int> at)
    {
        // The mouse manager works in screen coordinates, so the window's place is added. Going
        // through it, and not straight to the window, lets a click also change the selection and
        // the keyboard capture as in play.
        const int sx = window->x + at.first, sy = window->y + at.second;
        MouseManager::OnMove(sx, sy);
        MouseManager::OnLButtonDown(sx, sy);
        MouseManager::OnLButtonUp(sx, sy);
    }
    static std::string SystemText()
    {
        // The first bark among the top-level windows gives the text; without one the result is
        // empty, which tests use to show that nothing was said.
        for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
            if (window->IsBarkGump())
                return static_cast<CBarkGump*>(window)->text.string();
        return {};
    }
};

TEST_F(SkillsWindow, WithoutAFileEverySkillIsInOneCollapsedGroup)
{
    CSkillGump* window = Open();
    EXPECT_EQ(numSkills, 50);
    EXPECT_EQ(numGroups, 1);
    EXPECT_STREQ(groupNames[0], "Miscellaneous");
    EXPECT_EQ(window->Rows(), (std::vector<Row>{Row{true, 0}}));
    // The click lands left of the group's name, on the arrow, and opens the group: one header and
    // fifty skills make 51 rows, the skills numbered by sorted place.
    ClickAt(window, {window->textRect.left + 5, window->textRect.top + 2 + 8});  // the arrow
    const std::vector<Row> rows = window->Rows();
    ASSERT_EQ(rows.size(), 51u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i + 1)], (Row{false, i}));
    EXPECT_STREQ(skillNames[sortedSkills[0]], "Alchemy");
}

TEST_F(SkillsWindow, TheWindowMatchesItsGoldenPicture)
{
    // Values are held in tenths and indexed by skill id, so 523 is painted as "52.3".
    mySkills[49] = 1000;  // Alchemy: 100.0
    mySkills[35] = 5;     // Animal Care: 0.5
    mySkills[2] = 523;    // Appraising: 52.3
    CSkillGump* window = Open();
    // Adding a group makes it the top row, so one step up brings Miscellaneous back to the top.
    // The expanded flag is then set directly, which paints nothing until the redraw.
    window->AddGroup();
    window->ScrollSkillUp();
    window->expanded[0] = 1;
    window->RedrawFrame(-1);
    DrawScreen();

    Painting expected(window->width, window->height);
    const int top = GumpArtSize(CSkillGump::MINIMIZE_ART).height, bottom = GumpArtSize(CSkillGump::RESIZE_ART).height;
    // The stretched frame: its top piece, the two middle pieces in turn from the top piece's last
    // row, the last one cut a row below where the bottom piece starts, which is drawn a row
    // higher.
    const int topHeight = GumpArtSize(2080).height, middle = GumpArtSize(2081).height;
    const int bottomY = window->height - bottom - GumpArtSize(2083).height;
    expected.Lay(2080, 0, top - 1);
    // The two middle pieces, 2081 and 2082, alternate through the flipped bit. The clip at bottomY
    // + 1 trims the last one, whose height seldom matters to where the loop ends.
    for (int y = top - 1 + topHeight - 1, piece = 0; y < bottomY; y += middle, piece ^= 1)
        expected.Lay(2081 + piece, 0, y, {}, 1 << 20, bottomY + 1);
    expected.Lay(2083, 0, bottomY - 1);
    expected.Lay(CSkillGump::TITLE_ART, 118, top + 10);
    expected.Lay(CSkillGump::FOOT_ART, 30, window->height - bottom - 56);
    expected.Lay(CSkillGump::RULE_ART, 30, top + 36);
    expected.Lay(CSkillGump::RULE_ART, 31, window->height - bottom - 70);
    const reftext::RefText8 skillLetters = Painting::Letters(CSkillGump::SKILL_HUE, CSkillGump::SKILL_FONT);
    // One baseline serves group rows and skill rows alike. It is measured in the skill font on a
    // tall letter and one with a tail.
    const int b = Painting::Letters(0, CSkillGump::SKILL_FONT).Extent("Aq").first - 1;
    const auto groupRow = [&](int row, const char* name, bool arrow) {
        const int y = 76 + 17 * row;
        expected.Text(44, y + b, name, 0, CSkillGump::GROUP_FONT);
        const int nameWidth = [&] {
            int w = 0;
            for (const char* c = name; *c != '\0'; ++c)
                w += Painting::Letters(0, CSkillGump::GROUP_FONT).Of(static_cast<unsigned char>(*c)).width;
            // The summed letter widths are made odd: 40 becomes 41, and 41 stays. The rule after
            // the name starts from that width, so leaving this out would shift it by a pixel for
            // some names.
            return w | 1;
        }();
        for (int x = 30 + 18 + nameWidth; x < 253 - 10; x += GumpArtSize(CSkillGump::LINE_ART).width)
            expected.Lay(CSkillGump::LINE_ART, x, y + 4, {}, 253 - 10);
        if (arrow)
            expected.Lay(CSkillGump::EXPANDED_ART, 28, y - 1);
    };
    const auto skillRow = [&](int row, const char* name, const char* value, bool usable) {
        const int y = 76 + 17 * row;
        if (usable)
            expected.Lay(CSkillGump::USE_ART, 36, y + 1);
        skillLetters.Draw(expected.picture, 50, y + b, name);
        int w = 0;
        for (const char* c = value; *c != '\0'; ++c)
            w += skillLetters.Of(static_cast<unsigned char>(*c)).width;
        skillLetters.Draw(expected.picture, window->width - 54 - w, y + b, value);
    };
    groupRow(0, "Miscellaneous", true);
    skillRow(1, "Alchemy", "100.0", false);
    skillRow(2, "Animal Care", "0.5", false);
    skillRow(3, "Appraising", "52.3", true);
    skillRow(4, "Archery", "0.0", false);
    skillRow(5, "Begging", "0.0", true);
    skillRow(6, "Brawling", "0.0", false);
    // The buttons and the thumb are laid after the rows, so they cover what lies under them. The
    // thumb is at the top of its way because the list is not scrolled.
    expected.Lay(CSkillGump::MINIMIZE_ART, 137, 0);
    expected.Lay(CSkillGump::UP_ART, 249, 56);
    expected.Lay(CSkillGump::NEW_GROUP_ART, 180, window->height - 56);
    expected.Lay(CSkillGump::DOWN_ART, 249, window->height - bottom - 66);
    expected.Lay(CSkillGump::RESIZE_ART, 137, window->height - bottom - 3);
    expected.Lay(CSkillGump::THUMB_ART, 256, 72);
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "skills_window"));
    EXPECT_TRUE(guitest::Cut(frame, WIDTH, window->x, window->y, window->width, window->height) == expected.picture);
}

TEST_F(SkillsWindow, TheGroupFileAfterMakingRenamingFillingAndDeletingGroups)
{
    CSkillGump* window = Open();
    window->AddGroup();
    window->AddGroup();
    window->AddGroup();
    ASSERT_EQ(numGroups, 4);
    EXPECT_EQ(window->scrollPos, 3) << "the new group becomes the top row";
    // The position is reset by hand so that row numbers count from Miscellaneous, which makes
    // group 1 the visible row 1.
    window->scrollPos = 0;
    window->RedrawFrame(-1);
    // Group 1 renamed: a click selects it, a second click opens the field, Enter stores the name
    // cut to 16 characters.
    ClickAt(window, OnRow(window, 1, true));
    EXPECT_EQ(window->selectedGroup, 1);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, window);
    // The test clock moves on a second, so the two clicks stand apart in time.
    guitest::testNow += 1000;
    ClickAt(window, OnRow(window, 1, true));
    ASSERT_NE(window->renameField, nullptr);
    EXPECT_STREQ(window->renameField->text, "New Group");
    // The first 16 characters end within the third word, giving "Crafts and trade"; with a
    // terminator that fills the 17-byte name field.
    window->renameField->SetText("Crafts and trades of all kinds");
    window->HandleEnter();
    EXPECT_EQ(window->renameField, nullptr);
    EXPECT_STREQ(groupNames[1], "Crafts and trade");
    // Smithing (3) dragged from the expanded Miscellaneous onto group 2; Tailoring (30) onto 3.
    window->expanded[0] = 1;
    // The drag is staged by setting its state directly, and the button release alone performs the
    // drop. draggedSkill needs the sorted place, but the result is read back by skill id.
    for (const auto& [skill, group] : {std::make_pair(3, 2), std::make_pair(30, 3)}) {
        window->draggedSkill = Sorted(skill);
        window->targetGroup = group;
        window->clicks.dragging = 1;
        window->HandleLButtonUp(0, 0);
    }
    EXPECT_EQ(skillGroup[3], 2);
    EXPECT_EQ(skillGroup[30], 3);
    // Group 2 deleted: Smithing goes back to Miscellaneous, group 3 becomes 2.
    window->selectedGroup = 2;
    // Deleting a group renumbers those after it. Skill 30 was in group 3 and must now be written
    // as group 2, while skill 3 falls back to 0.
    window->HandleChar(CInputControl::KEY_DELETE);
    EXPECT_EQ(numGroups, 3);
    EXPECT_EQ(SystemText(), "Skills moved to Miscellaneous.");

    std::vector<int> groups(MAX_SKILLS, 0);
    groups[30] = 2;
    // The test calls no save, so the changes themselves have to write the file. It holds a count
    // of 3, two names and fifty numbers: 4 + 34 + 200 = 238 bytes.
    EXPECT_EQ(ektest::readFile(GroupFile()), GroupFileBytes(3, {"Crafts and trade", "New Group"}, groups));
    struct stat status {};
    ASSERT_EQ(::stat(GroupFile().c_str(), &status), 0);
    // Only the owner may read or write the file: 0600 grants nothing to group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SkillsWindow, ARenameEndsWhenTheKeyboardGoesElsewhereAndAnEmptyNameKeepsTheOld)
{
    CSkillGump* window = Open();
    window->AddGroup();
    window->ScrollSkillUp();
    ClickAt(window, OnRow(window, 1, true));
    guitest::testNow += 1000;
    ClickAt(window, OnRow(window, 1, true));
    ASSERT_NE(window->renameField, nullptr);
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, window->renameField);
    window->renameField->SetText("Trades");
    // Taking the keyboard from the field ends the rename just as Enter does: the typed name is
    // stored, the field goes and the group is no longer selected.
    CGumpManager::ReleaseKybdCapture();
    EXPECT_EQ(window->renameField, nullptr);
    EXPECT_EQ(window->selectedGroup, -1);
    EXPECT_STREQ(groupNames[1], "Trades");
    // Since nothing is selected now, two more clicks are needed: one selects the group and the
    // next opens the field.
    guitest::testNow += 1000;
    ClickAt(window, OnRow(window, 1, true));
    guitest::testNow += 1000;
    ClickAt(window, OnRow(window, 1, true));
    ASSERT_NE(window->renameField, nullptr);
    window->renameField->SetText("");
    window->HandleEnter();
    EXPECT_STREQ(groupNames[1], "Trades");
}

TEST_F(SkillsWindow, MiscellaneousStaysAndAThirteenthGroupIsRefused)
{
    CSkillGump* window = Open();
    window->selectedGroup = 0;
    window->HandleChar(CInputControl::KEY_DELETE);
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    EXPECT_STREQ(static_cast<CWaitingGump*>(CGumpManager::modalGump)->text, "Cannot delete this group.");
    delete CGumpManager::modalGump;
    // Group 0 already exists, so the loop adds the remaining ones and stops exactly at the limit.
    for (int group = 1; group < MAX_SKILL_GROUPS; ++group)
        window->AddGroup();
    EXPECT_EQ(numGroups, MAX_SKILL_GROUPS);
    // The button's action checks the limit and shows the refusal; the count must not move.
    window->NewSkillGroup();
    EXPECT_EQ(numGroups, MAX_SKILL_GROUPS);
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    EXPECT_STREQ(static_cast<CWaitingGump*>(CGumpManager::modalGump)->text, "Too many skill groups.");
    // An empty group deleted moves no skill and says nothing.
    delete CGumpManager::modalGump;
    window->selectedGroup = 5;
    window->HandleChar(CInputControl::KEY_DELETE);
    EXPECT_EQ(numGroups, MAX_SKILL_GROUPS - 1);
    EXPECT_EQ(SystemText(), "");
}

TEST_F(SkillsWindow, ASkillDraggedOntoACollapsedGroupLeavesTheView)
{
    CSkillGump* window = Open();
    window->AddGroup();
    window->scrollPos = 0;
    window->expanded[0] = 1;
    window->RedrawFrame(-1);
    // Two headers and fifty skills give 52 rows, so the header of group 1 is row 51.
    const std::size_t before = window->Rows().size();
    // Alchemy, the first skill row, pressed and dragged down onto the second group's header.
    const auto onAlchemy = OnRow(window, 1, false);
    const int sx = window->x + onAlchemy.first, sy = window->y + onAlchemy.second;
    MouseManager::OnMove(sx, sy);
    MouseManager::OnLButtonDown(sx, sy);
    // Moving six pixels with the button held turns the press into a drag, which is picked up in
    // Update. The dragged skill is then place 0 in the sorted order, Alchemy.
    MouseManager::OnMove(sx, sy + 6);
    MouseManager::Update();
    EXPECT_EQ(window->draggedSkill, 0);
    // The header of group 1 is the last row: scroll it into view by moving below the list.
    const int headerRow = static_cast<int>(before) - 1;
    // With the top at row 51 - 2 = 49, the header of group 1 appears as visible row 2, where the
    // mouse goes next.
    window->scrollPos = headerRow - 2;
    MouseManager::OnMove(sx, window->y + OnRow(window, 2, true).second);
    MouseManager::Update();
    EXPECT_EQ(window->targetGroup, 1);
    MouseManager::OnLButtonUp(sx, window->y + OnRow(window, 2, true).second);
    EXPECT_EQ(skillGroup[49], 1);
    // The skill now belongs to a collapsed group and so has no row: 52 becomes 51. The id 49 is
    // Alchemy's, at sorted place 0.
    EXPECT_EQ(window->Rows().size(), before - 1);
    EXPECT_EQ(window->draggedSkill, -1);
}

TEST_F(SkillsWindow, TheUseButtonSendsTheSkillAndKeepsItAsTheLast)
{
    CSkillGump* window = Open();
    window->expanded[0] = 1;
    window->RedrawFrame(-1);
    CButtonGump* use = nullptr;
    for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->action == &CGump::UseSkill)
            use = static_cast<CButtonGump*>(child);
    ASSERT_NE(use, nullptr);
    const int skill = use->value;
    // The button carries a skill id, not a sorted place, and bit 0 of the skill's flags must be
    // set for it to have a button.
    EXPECT_NE(skillFlags[skill] & 1, 0);
    std::vector<guitest::WireCapture::Bytes> sent;
    {
        // The capture lives in its own block, so it ends before the expected packet is built and
        // takes in just the click and the repeat.
        guitest::WireCapture wire;
        int sx = 0, sy = 0;
        use->GumpToScreenCoords(&sx, &sy);
        MouseManager::OnMove(sx + 2, sy + 2);
        MouseManager::OnLButtonDown(sx + 2, sy + 2);
        MouseManager::OnLButtonUp(sx + 2, sy + 2);
        // LastSkill sends the skill the click has stored, so the same command must go out twice.
        LastSkill();
        sent = wire.Packets();
    }
    EXPECT_EQ(lastSkillUsed, skill);
    PacketStorage<PDSTRUCT_GODCOMMAND> expected;
    const std::string text = std::to_string(skill) + " 0";
    PacketManager::MakePacket(&expected, 0x24, text.c_str(), static_cast<int>(text.size()));
    // The packet has to be finished before its length is read and its bytes are copied for the
    // comparison.
    ASSERT_TRUE(FinishPacket(&expected));
    const guitest::WireCapture::Bytes command(expected.data, expected.data + PacketLength(&expected));
    EXPECT_EQ(sent, (std::vector<guitest::WireCapture::Bytes>{command, command}));
}

TEST_F(SkillsWindow, ScrollingStopsAtTheEndsAndAThumbWithoutRangeIsSafe)
{
    CSkillGump* window = Open();
    window->ScrollSkillUp();
    EXPECT_EQ(window->scrollPos, 0);
    window->expanded[0] = 1;
    // Sixty steps are more than the 51 rows allow, so the position stops at 50, the last row.
    for (int step = 0; step < 60; ++step)
        window->ScrollSkillDown();
    EXPECT_EQ(window->scrollPos, 50);
    // A range of 0 cannot be divided by; the position has to stay as it was.
    window->HandleThumbMove(5, 0, window->thumb);
    EXPECT_EQ(window->scrollPos, 50);
    window->HandleThumbMove(0, 100, window->thumb);
    EXPECT_EQ(window->scrollPos, 0);
}

TEST_F(SkillsWindow, AResizeKeepsTheLowerChildrenAtTheBottom)
{
    CSkillGump* window = Open();
    const int travel = window->thumb->travelMaxY;
    CGump* newGroup = nullptr;
    for (CGump* child = window->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->action == &CGump::NewSkillGroup)
            newGroup = child;
    ASSERT_NE(newGroup, nullptr);
    // The lower parts are placed from the bottom edge. The new-group button keeps its 56 pixels
    // from it and lands at 304, while the thumb's travel grows by 60. The frame's bitmap has to be
    // made anew at the new height as well.
    window->HandleResize(window->width, 360, 0);
    EXPECT_EQ(window->height, 360);
    EXPECT_EQ(window->thumb->travelMaxY, travel + 60);
    EXPECT_EQ(newGroup->y, 360 - 56);
    EXPECT_EQ(window->textRect.bottom, 360 - GumpArtSize(CSkillGump::RESIZE_ART).height - 70);
    EXPECT_EQ(BitmapHeight(window->frames[0].pBMP), 360);
}

struct DamagedFile {
    const char* name;
    std::string bytes;
    int groups;
    int groupOfFirst;
};

TEST_F(SkillsWindow, DamagedFilesLoadAsTheDefaultOrMended)
{
    std::vector<int> groups(MAX_SKILLS, 1);
    // Three bad or odd numbers stand among valid ones. 99 is beyond the groups and -2 below the
    // range, and both become 0; -1 is accepted and kept.
    groups[0] = 99;
    groups[1] = -1;
    groups[2] = -2;
    const std::string whole = GroupFileBytes(2, {"Mine"}, groups);
    std::string overlong = GroupFileBytes(3, {"0123456789abcdefXYZ", "Second"}, {});
    // Thirteen is one group above the limit, and 0x80000000 turns negative when read as a signed
    // number. The last case is a complete file with bad group numbers, so it keeps its two groups.
    // It must stay last, since the checks after the loop read what it loaded.
    const DamagedFile cases[] = {
        {"NoGroups", GroupFileBytes(0, {}, {}), 1, 0},
        {"Thirteen", GroupFileBytes(13, std::vector<std::string>(12, "g"), {}), 1, 0},
        {"HugeCount", GroupFileBytes(0x80000000u, {}, {}), 1, 0},
        {"Short", whole.substr(0, whole.size() - 1), 1, 0},
        {"CountOnly", whole.substr(0, 4), 1, 0},
        {"Empty", std::string(), 1, 0},
        {"Group99", whole, 2, 0},
    };
    for (const DamagedFile& c : cases) {
        ektest::writeFile(GroupFile(), c.bytes);
        // A new watch for each case keeps a message from an earlier load from satisfying the
        // check. The empty file is left out of that check.
        const ektest::LogWatch log;
        LoadSkillGroups();
        EXPECT_EQ(numGroups, c.groups) << c.name;
        EXPECT_EQ(skillGroup[0], c.groupOfFirst) << c.name;
        if (std::string(c.name) != "Empty") {
            EXPECT_TRUE(log.contains("ReadSkillGroups:")) << c.name;
        }
    }
    EXPECT_EQ(skillGroup[1], -1);
    EXPECT_EQ(skillGroup[2], 0);
    EXPECT_EQ(skillGroup[3], 1);
    EXPECT_STREQ(groupNames[1], "Mine");
    // A name that fills its 17 bytes ends within them.
    overlong.replace(4, 17, "0123456789abcdefX");
    ektest::writeFile(GroupFile(), overlong);
    LoadSkillGroups();
    // The field has no zero byte, so the loader gives up its last character, the "X", for the
    // terminator. The second name is still read from its own place, 17 bytes further on.
    EXPECT_STREQ(groupNames[1], "0123456789abcdef");
    EXPECT_STREQ(groupNames[2], "Second");
}

}  // namespace
