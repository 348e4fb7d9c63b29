#pragma once
// What the world model asks of the world view's drawing: repaint marks, the scroll of the view,
// the land hidden over the player, the ring of cell lists the draw list lives in, the pictures of
// the art files and the renderer's tables. The calls go to the renderer (src/render); the world
// model reaches it only through here.

#include <cstdint>

class CDrawItem;
class CObj;

// The world pixel at the view's top-left corner, kept by the movement code; an item's screen
// rectangle is its world rectangle minus this pair.
extern std::int32_t theScreenX;
extern std::int32_t theScreenY;

// The light of the world: the server's light level (the sunlight packet), and the player's own
// light, which the world model keeps as the player's light changes or the player enters or leaves
// the world. The lighting reads both in every pass; the application's reset clears them.
extern std::int32_t darkness;
extern std::int32_t ambientLightLevel;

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

    // Frames per map cell of a body's walk and run (as the animation info file gives them, which
    // may be 0 or less); a body of 1000 or more, which the file does not cover, takes 4 and 2.
    static int WalkFrames(int body);
    static int RunFrames(int body);

    // The land over the player's head is hidden (DrawManager::popTerrain): land above
    // LandPopAltitude() is not drawn.
    static bool LandPopped();
    static std::int32_t LandPopAltitude();
    // Hides the land above an altitude; shows all land again.
    static void PopLandAbove(std::int32_t altitude);
    static void UnpopLand();

    // The ring of cell lists around the player that the draw list lives in (DrawMapThingie): map
    // cell (x, y) lives in ring cell (x mod RING_SIZE, y mod RING_SIZE).
    static constexpr int RING_SIZE = 64;
    // The first (lowest) item of the ring cell of map cell (x, y); null for an empty cell.
    static CDrawItem* CellHead(int x, int y);
    // The land item listed for map cell (x, y); null when it has none.
    static CDrawItem* LandAt(int x, int y);
    // Its last (topmost) item; null for an empty cell.
    static CDrawItem* GetTopItemAt(int x, int y);
    // The ring follows the player's map cell, clearing what leaves it.
    static void FollowPlayerCell();
    // Every ring cell is cleared.
    static void ClearRing();

    // The art record of an art number (a land tile below 16384, a run-length record from there),
    // or null when it is missing or damaged. Valid until the next data-file lookup.
    static const std::uint16_t* GetArtAddress(int artNumber);
    // Width and height of a run-length art record; both 0 for null.
    static void GetArtSize(const std::uint16_t* art, int* width, int* height);
    // Width and height of gump art; both 0 when it does not exist.
    static void GetGumpDimensions(int gumpId, int* width, int* height);
    // The draw item under view pixel (x, y), land never answered when skipLand is set; null for
    // none (the renderer's picking).
    static CDrawItem* GetDrawItemAtScreenLoc(int x, int y, int skipLand);
};
