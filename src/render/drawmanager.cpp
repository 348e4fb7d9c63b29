/*
 * Repaints rectangles of the view from the ring of cell lists, back to front, honouring the popped
 * state of items. One walk of the diagonal order serves all rectangles: chunks, then cells, then
 * items are passed over when their bounds touch none of them. What is walked is measured again on
 * the way, so that the next repaint can pass over more. The rectangles come in view pixels while
 * items and bounds are in world pixels, theScreenX and theScreenY apart.
 */
#include "render/drawmanager.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/ekreport.h"
#include "platform/platform.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"
#include "world/drawitem.h"
#include "world/obj.h"
#include "world/tiledata.h"
#include "world/worldview.h"

std::int32_t DrawManager::popAltitude = DrawManager::NOTHING_ABOVE;
std::int32_t DrawManager::roofPopAltitude = DrawManager::NOTHING_ABOVE;
std::int32_t DrawManager::popTerrain = 0;
std::int32_t DrawManager::terrPopAltitude = 0;
std::int32_t drawingPoppedFoliage = 0;

namespace {

// Inclusive comparisons: an item whose rectangle only touches the edge is drawn too.
bool Touches(const RECT& item, const RECT& world)
{
    return item.top <= world.bottom && item.bottom >= world.top && item.left <= world.right &&
           item.right >= world.left;
}

// NO_BOUNDS is the empty union here: its left and top are INT_MAX and its right and bottom
// INT_MIN, so the first rectangle added replaces all four sides.
void GrowBounds(RECT& bounds, const RECT& r)
{
    bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
              std::max(bounds.bottom, r.bottom)};
}

bool IsFoliageObject(const CDrawItem* item)
{
    return item->IsObj() &&
           (GetItemTile(static_cast<const CObj*>(item)->objectType).flags & TileFlag::FOLIAGE) != 0;
}

void ClearViewRect(const RECT& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memset(GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(y) * screenWidth + rect.left, 0,
                    static_cast<std::size_t>(rect.right - rect.left) * 2);
}

void DrawItem(CDrawItem* item, RECT* rect)
{
    // A popped item that is not foliage matches neither branch and leaves no pixel.
    if (!item->IsPopped()) {
        item->DrawClip(rect);
        return;
    }
    // Popped foliage stays as a see-through picture, so that the player is seen behind it.
    if (IsFoliageObject(item)) {
        drawingPoppedFoliage = 1;
        item->DrawClip(rect);
        drawingPoppedFoliage = 0;
    }
}

}  // namespace

void DrawManager::startup()
{
    EKReport::message("DrawManager::startup: begin.\n");
    popTerrain = 0;
}

void DrawManager::shutdown() {}

void DrawManager::DrawScreenRect(RECT* rect)
{
    DrawScreenRects(rect, 1);
}

void DrawManager::DrawScreenRects(RECT* rects, int count)
{
    if (count <= 0)
        return;
    SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
    // Static to keep its storage between repaints, so this method must not be entered again from
    // an item's drawing.
    static std::vector<RECT> worldRects;
    worldRects.resize(static_cast<std::size_t>(count));
    RECT worldBounds = DrawMapThingie::NO_BOUNDS;
    for (int i = 0; i < count; ++i) {
        // Hidden land leaves places that no item paints, and the last frame would show through
        // there.
        if (popTerrain != 0)
            ClearViewRect(rects[i]);
        const RECT& r = rects[i];
        worldRects[static_cast<std::size_t>(i)] = {r.left + theScreenX, r.top + theScreenY, r.right + theScreenX,
                                                   r.bottom + theScreenY};
        GrowBounds(worldBounds, worldRects[static_cast<std::size_t>(i)]);
    }
    // The union may cover gaps between the rectangles, so passing the quick first test is not
    // enough.
    const auto touchesAny = [&](const RECT& r) {
        return Touches(r, worldBounds) && std::any_of(worldRects.begin(), worldRects.end(),
                                                      [&](const RECT& world) { return Touches(r, world); });
    };
    constexpr int CHUNK = DrawMapThingie::CHUNK_CELLS;
    for (int first = 0; first < muchevilsize; first += CHUNK) {
        const int chunk = first / CHUNK;
        if (!touchesAny(DrawMapThingie::ChunkBounds(chunk)))
            continue;
        const int end = std::min(first + CHUNK, muchevilsize);
        // The last chunk is short: 1977 entries fill 247 chunks of 8 and leave one entry for chunk
        // 247.
        for (int i = first; i < end; ++i) {
            const int entry = muchevil[i];
            if (!touchesAny(DrawMapThingie::OrderCellBounds(entry)))
                continue;
            // The whole cell is walked, so its bounds are measured again on the way (after drawing,
            // which may change a rectangle).
            RECT measured = DrawMapThingie::NO_BOUNDS;
            for (CDrawItem* item = DrawMapThingie::OrderCell(entry); item != nullptr; item = item->next) {
                if (Touches(item->rect, worldBounds))
                    for (int r = 0; r < count; ++r)
                        if (Touches(item->rect, worldRects[static_cast<std::size_t>(r)]))
                            DrawItem(item, &rects[r]);
                // Items that touch no rectangle are measured too; otherwise a later repaint could
                // pass over the cell while they need drawing.
                GrowBounds(measured, item->rect);
            }
            DrawMapThingie::SetOrderCellBounds(entry, measured);
        }
        // A cell of unknown bounds meets every rectangle and was therefore walked above, while a
        // cell passed over still has its earlier measure.
        RECT measuredChunk = DrawMapThingie::NO_BOUNDS;
        for (int i = first; i < end; ++i)
            GrowBounds(measuredChunk, DrawMapThingie::OrderCellBounds(muchevil[i]));
        DrawMapThingie::SetChunkBounds(chunk, measuredChunk);
    }
}
