#pragma once
// What the world model asks of the world view's drawing: repaint marks, the scroll of the view,
// the draw list's cells, the pictures of the art files and the renderer's tables. The calls go to
// the renderer (src/render); the world model reaches it only through here.

#include <cstdint>

class CDrawItem;
class CObj;

// The world pixel at the view's top-left corner, kept by the movement code; an item's screen
// rectangle is its world rectangle minus this pair.
extern std::int32_t theScreenX;
extern std::int32_t theScreenY;

class WorldView {
public:
    // The whole world view is repainted at the next frame.
    static void InvalidateScreen();
    // The world view is cleared to black (before the land over the player is hidden).
    static void ClearGameArea();
    // The light area of a light source is repainted.
    static void DirtyLight(const CObj* object);
    // The picture moves by (dx, dy) view pixels (positive dx: to the right) and the strips that
    // come into view are repainted.
    static void ShiftScreen(int dx, int dy);
    // The altitudes above which items are hidden over the player are worked out anew (after the
    // player's step or repositioning).
    static void CalcPopAltitude();
    // True while the death fade runs.
    static bool DeathFadeRuns();
    // The world view's size in pixels.
    static int ViewWidth();
    static int ViewHeight();
    // The player's pixel offset within the step being animated.
    static void SetStepOffset(int x, int y);
    static int StepOffsetX();
    static int StepOffsetY();
    // The particles of rain and snow move by the view's scroll.
    static void ChangeRains(int dx, int dy);

    // The draw list's cell of map cell (x, y): its first item (drawn first, lowest), or null.
    static CDrawItem* GetCellItems(int x, int y);
    // Its last item (drawn last, topmost), or null.
    static CDrawItem* GetTopItemAt(int x, int y);

    // Frames per map cell of a body's walk and run (as the animation info file gives them, which
    // may be 0 or less); a body of 1000 or more, which the file does not cover, takes 4 and 2.
    static int WalkFrames(int body);
    static int RunFrames(int body);
    // The art record of an art number (a land tile below 16384, a run-length record from there),
    // or null when it is missing or damaged. Valid until the next data-file lookup.
    static const std::uint16_t* GetArtAddress(int artNumber);
    // Width and height of a run-length art record; both 0 for null.
    static void GetArtSize(const std::uint16_t* art, int* width, int* height);
    // Width and height of gump art; both 0 when it does not exist.
    static void GetGumpDimensions(int gumpId, int* width, int* height);
};
