#pragma once
// Drawing of the world draw list into the frame, and the altitudes above which items are popped
// (hidden so that the player stays visible under roofs, in buildings and in caves).

#include <cstdint>

#include "foundation/rect.h"

class CDrawItem;

class DrawManager {
public:
    static constexpr std::int32_t NOTHING_ABOVE = 127;

    // Clears popTerrain.
    static void startup();
    static void shutdown();

    // Draws the world into one view rectangle, back to front; GraphicManager::pMainBitmap has
    // been moved by the ring offset so that view pixel (x, y) is pMainBitmap[y * screenWidth + x].
    static void DrawScreenRect(RECT* rect);
    // The same for several disjoint view rectangles at once, in one walk of the draw list: each
    // item is drawn into each rectangle it touches, which paints what DrawScreenRect would paint
    // rectangle by rectangle.
    static void DrawScreenRects(RECT* rects, int count);
    // Recomputes popAltitude and roofPopAltitude around the player after a step, repainting the
    // foliage whose state changed and the whole view when an altitude changed.
    static void CalcPopAltitude();

    // Picking (picking.cpp): the item whose picture covers view pixel (x, y), front to back;
    // null for none. Land is never answered when skipLand is non-zero; popped items, bands,
    // effects, objects inside the circle of transparency and hidden things are passed over.
    static CDrawItem* GetDrawItemAtScreenLoc(int x, int y, int skipLand);
    // The land item whose rectangle holds view pixel (x, y) and whose rectangle's centre is
    // nearest to it (the first found of equally near ones); null for none.
    static CDrawItem* GetTerrainAtScreenLoc(int x, int y);
    // The last item (drawn last) of the ring cell of a map cell, or null.
    static CDrawItem* GetTopItemAt(int mapX, int mapY);

    // Items at or above this altitude are popped; NOTHING_ABOVE when nothing covers the player.
    static std::int32_t popAltitude;
    // The lowest roof over the player, or popAltitude.
    static std::int32_t roofPopAltitude;
    // 1 while the land over the player is hidden (the player stands under higher land, in a
    // cave): land above terrPopAltitude is not drawn.
    static std::int32_t popTerrain;
    static std::int32_t terrPopAltitude;
};

// The roof flood fill from cell (x, y): the lowest altitude of the roofs connected to it (each
// within 6 of its neighbour), starting from `altitude`.
int CheckContiguousRoofs(int altitude, int x, int y, int z);

// Visited marks of the roof flood fill, by ring cell.
extern std::uint8_t checkRoofTable[64 * 64];
// Set while CalcPopAltitude asks the foliage for its state.
extern std::int32_t inCalcPopAltitude;
// Set while popped foliage is drawn: its objects are drawn translucent.
extern std::int32_t drawingPoppedFoliage;
