#pragma once
// CPaperdollGump: a mobile shown as a doll: its body in its skin hue with its worn items laid on
// in the order of eqSorted, its name and title, and on the player's own doll a column of buttons
// for the player's commands (help, options, log out, journal, skills, chat, war and peace,
// status). Worn items are looked at, used and, on the player's own doll, taken off by dragging;
// an item carried over the doll shows translucent on the layer it would go on.
//
// The picture is rebuilt before it is next drawn whenever the mobile's worn items change (the
// world model calls RedrawFrame). The mobile holds the doll as its container window while both
// live. Only mobiles have dolls: the openers refuse anything else.

#include <cstdint>

#include "gui/clicktimer.h"
#include "gui/gump.h"

class CButtonGump;
class CMobile;

class CPaperdollGump : public CGump {
public:
    static constexpr const char* NAME = "paperdoll gump";
    static constexpr const char* FRAME_TAG = "paperdoll gump frame";
    static constexpr int OWN_ART = 2000;
    static constexpr int OTHER_ART = 2001;
    static constexpr int PROFILE_ART = 2002;
    static constexpr int MINIMIZED_ART = 2030;
    static constexpr int PROFILE_X = 27, PROFILE_Y = 196;
    static constexpr int FIGURE_X = 8, FIGURE_Y = 19;
    static constexpr int ITEM_ART_OFFSET = 50000;
    static constexpr int FEMALE_ART_OFFSET = 60000;
    static constexpr int TITLE_BYTES = 60;
    static constexpr int TITLE_FONT = 1;
    static constexpr int TITLE_HUE = 902;
    static constexpr int TITLE_X = 39, OWN_TITLE_Y = 264, OTHER_TITLE_Y = 263;
    static constexpr int TITLE_WRAP = 186, TITLE_LINE_ADVANCE = 13, TITLE_BOTTOM_MARGIN = 22;
    static constexpr int BUTTON_X = 185;
    static constexpr int WAR_UP = 2024, WAR_DOWN = 2025, WAR_HOVER = 2026;
    static constexpr int PEACE_UP = 2021, PEACE_DOWN = 2022, PEACE_HOVER = 2023;
    static constexpr int DRAG_DISTANCE = 5;
    // The art of the doll's window as the server names it: the player's, another mobile's.
    static constexpr int OWN_WINDOW_ART = 10;
    static constexpr int OTHER_WINDOW_ART = 11;

    // The doll of `mobile` (which must be a mobile) at (x, y), unless a queued layout record of
    // a doll gives the place and the minimized state while the layout is applied. `title` is cut
    // to its field; `war` sets the war button's art. The creator links it.
    CPaperdollGump(int x, int y, CGump* parent, CDynamicObj* mobile, const char* title, int war);
    // Deletes the overhead texts attached to the doll.
    ~CPaperdollGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    void MouseUpdate() override;
    bool ReceivesDraggedObjects() override { return true; }
    bool IsPaperdollGump() override { return true; }
    bool UsesSkipDraw() override { return false; }

    // The picture is rebuilt before the next drawing.
    void RedrawFrame() { needsRebuild = 1; }
    void AssembleToBuffer();
    // The layer of the worn item under (x, y) of the doll, the backpack only `withBackpack`;
    // hair and beard are never found. -1 for none and while minimized.
    int GetPaperdollItem(int x, int y, int withBackpack);
    // Shows `layer` as the one a carried item would go on (-1 none).
    void Highlight(int layer);
    // The war button shows war (non-zero) or peace.
    void ShowWarMode(int war);
    void HandleSingleLeftClick(int x, int y);
    void HandleDoubleLeftClick(int x, int y);
    void HandleLeftDragStart();

    // The mobile shown, or null when it is gone.
    CMobile* Mobile() const;

    CButtonGump* warButton = nullptr;
    std::int32_t pressedLayer = -1;
    std::int32_t ownDoll = 0;
    char title[TITLE_BYTES] = {};
    std::int32_t leftDown = 0;
    ClickTimer clicks;
    std::int32_t needsRebuild = 1;

private:
    void AddOwnButtons(int war);
    void DrawBody(std::uint16_t* pixels, bool& drewBody);
    void DrawWornItem(const CDynamicObj* item, bool female, std::uint16_t* pixels);
    void DrawCarriedItem(std::uint16_t* pixels);
    bool OnProfileScroll(int x, int y) const;
    void DeleteAttachedTexts();
};

// The doll's full and minimized pictures exist in the gump art.
bool PaperdollArtExists();

// The paperdoll window a window is, or null: other windows that answer IsPaperdollGump (stand-ins
// of the framework's tests) are not paperdolls.
CPaperdollGump* AsPaperdollWindow(CGump* window);
