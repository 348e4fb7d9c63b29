#pragma once
// CSkillGump: the skills window. The skills and their values, each group under a header the user
// names, in the order of the rows: the skills of no group first, then every group's header and,
// while it is expanded, its skills sorted by name. A skill is moved between groups by dragging
// it; groups are added with New Group, renamed inline after a second click on a selected one and
// deleted with Delete; usable skills carry a Use button. Every change of the groups rewrites
// "skillgrp.mul" (world/skillgroups.h).
//
// The player's window (CGumpManager::pSkillGump) shows mySkills; a window of another mobile's
// skills shows values of its own.

#include <cstdint>
#include <vector>

#include "gui/clicktimer.h"
#include "gui/gump.h"
#include "world/skilltables.h"

class CInputControl;
class CThumbGump;

class CSkillGump : public CGump {
public:
    static constexpr const char* NAME = "skill gump";
    static constexpr const char* FRAME_TAG = "skill gump frame";
    static constexpr int FRAME_ART = 2080;
    static constexpr int MINIMIZE_ART = 2093;
    static constexpr int RESIZE_ART = 2094, RESIZE_HOVER_ART = 2095;
    static constexpr int MINIMIZED_ART = 2105;
    static constexpr int UP_ART = 2084, DOWN_ART = 2085;
    static constexpr int EXPANDED_ART = 2086, COLLAPSED_ART = 2087;
    static constexpr int THUMB_ART = 2088;
    static constexpr int RULE_ART = 2091;
    static constexpr int TITLE_ART = 2100, LINE_ART = 2101, FOOT_ART = 2102;
    static constexpr int USE_ART = 2103, USE_HOVER_ART = 2104;
    static constexpr int NEW_GROUP_ART = 2106;
    static constexpr int DEFAULT_HEIGHT = 300;
    static constexpr int MIN_HEIGHT = 220;
    static constexpr int TEXT_LEFT = 28, TEXT_TOP = 74, TEXT_RIGHT = 255;
    static constexpr int ROW_HEIGHT = 17;
    static constexpr int GROUP_FONT = 6, SKILL_FONT = 9;
    static constexpr int GROUP_HUE = 0, SKILL_HUE = 648;
    static constexpr int DRAG_DISTANCE = 5;

    // One row of the list: a group's header, or a skill (its place in sortedSkills).
    struct ROW {
        bool group;
        int index;
        bool operator==(const ROW&) const = default;
    };

    // The window at (x, y), unless a queued layout record of the skills window gives its place,
    // minimized state and size while the layout is applied. Reads the skill tables. The creator
    // links it.
    CSkillGump(int x, int y);
    // Ends a rename (keeping the new name) and is no longer CGumpManager::pSkillGump.
    ~CSkillGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    // The thumb shows the list's scroll position; a range of 0 counts as 1.
    void HandleThumbMove(int pos, int range, CThumbGump* thumb) override;
    void HandleResize(int width, int height, int flag) override;
    // Delete removes the selected group.
    void HandleChar(int c) override;
    // The rename field's Enter.
    void HandleEnter() override;
    // The focus went elsewhere: the selection (and a rename) ends.
    void HandleKeyboardRelease() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool UsesSkipDraw() override { return false; }
    bool IsSkillGump() override { return true; }

    // Draws the whole window (`which` is always -1) and makes the Use buttons of the rows shown.
    void RedrawFrame(int which);
    void ResetButtons();
    // The row under (x, y) when the point is on its name: true with the row; false for none.
    bool GetSkillItemAt(int x, int y, bool* isGroup, int* index);
    void DeselectGroup();
    void EditGroup();
    // No skill of the first numSkills is in the group.
    bool GroupEmpty(int group) const;
    void HandleSingleLeftClick(int x, int y);
    void HandleDoubleLeftClick(int x, int y);
    void HandleLeftDragStart(int x, int y);
    // Values of the window's own instead of mySkills (another mobile's skills).
    void UseInternalSkillVals(int use) { useOwnValues = use; }
    // Skill ids 0-49; others are ignored.
    void SetSkillVal(int skill, std::uint16_t value);

    // The rows in their order, the dragged skill shown in its target group.
    std::vector<ROW> Rows() const;
    // The value shown for a skill id.
    int ShownValue(int skill) const;
    // The group the skill at a place of sortedSkills is in, as the rows show it.
    int ShownGroup(int sortedIndex) const;
    // The bottom of the list area for the window's height.
    int TextBottom() const;
    // Scrolls by one row up (-1) or down (1), not past either end.
    void Scroll(int step);
    // Adds a group named "New Group" at the end (or refuses a thirteenth).
    void AddGroup();

    CThumbGump* thumb = nullptr;
    RECT textRect = {};
    std::int32_t expanded[12] = {};
    std::int32_t scrollPos = 0;
    std::int32_t selectedGroup = -1;
    CInputControl* renameField = nullptr;
    std::int32_t renaming = 0;
    std::int32_t renameY = 0;
    std::int32_t draggedSkill = -1;
    std::int32_t targetGroup = -2;
    std::int32_t pressed = 0;
    ClickTimer clicks;
    std::int32_t pressOnGroup = 0;
    std::int32_t pressOnSkill = 0;
    std::int32_t pressIndex = -1;
    std::uint16_t values[MAX_SKILLS] = {};
    std::int32_t useOwnValues = 0;

private:
    RECT InnerRect() const;
    int RowTop(int visibleRow) const;
    int VisibleRows() const;
    int Baseline() const;
    void DrawRows(std::uint16_t* pixels);
    void DrawGroupRow(std::uint16_t* pixels, int group, int top);
    void DrawSkillRow(std::uint16_t* pixels, int sortedIndex, int top);
    void PlaceThumb();
    void ClampScroll();
    void ApplyDrop();
    void DeleteGroup(int group);
    void ToggleGroup(int group);
    void TargetGroupAt(int x, int y);
    void ApplySavedPlace();
};

// The skills window a window is, or null: other windows that answer IsSkillGump (stand-ins of
// the framework's tests) are not skills windows.
CSkillGump* AsSkillWindow(CGump* window);
