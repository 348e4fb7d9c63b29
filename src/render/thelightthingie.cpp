/*
 * Darkens a freshly drawn rectangle of the view in place and works out where each light source
 * shines. Once startup has mapped the light files, DoLighting takes one start level, gathers the
 * lights touching the rectangle into shiningLights and hands each block to LightTile. A block that
 * a light reaches gets a level per pixel, the others one even level. Pixels are read as 555 and
 * written in the display's format, so a drawn pixel may pass through only once: a second pass
 * would darken it again and, on a 565 display, misread its components. DirtyLight and
 * CMobile::DirtyLights use the same light areas to mark rectangles for repainting.
 */
#include "render/thelightthingie.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "platform/mmf.h"
#include "platform/platform.h"
#include "render/circtrans.h"
#include "render/dirtyrects.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "foundation/bytecursor.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "world/worldview.h"

std::int32_t lightb[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS] = {};
std::int32_t lightr[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS] = {};
std::int32_t lightg[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS] = {};

const std::uint8_t* lightIndex = nullptr;
const std::uint8_t* lightMaps = nullptr;
std::int32_t lightIndexSize = 0;
std::int32_t lightMapsSize = 0;

namespace {

constexpr const char* LIGHT_INDEX_FILE = "lightidx.mul";
constexpr const char* LIGHT_MAPS_FILE = "light.mul";
constexpr int MAX_LEVEL = NUM_LIGHT_LEVELS - 1;
// Layers 0 to 25 of equippedItem are searched for lights by CMobile::DirtyLights.
constexpr int NUM_WORN_LIGHT_LAYERS = 26;
// An item in the cell in front of a light this far above it can hide the light.
constexpr int OCCLUSION_HEIGHT = 4;
// Raises the middle of a light map this many pixels above the anchor's y.
constexpr int LIGHT_ABOVE_CELL = 22;

// These own the mappings that lightIndex and lightMaps point into, so they have to live as long as
// those pointers are used.
CMMF* lightIndexFile = nullptr;
CMMF* lightMapsFile = nullptr;

// Fills the three tables during static initialisation, before startup can run; the bool exists
// only to give the lambda a place to run. Component 20 at level 8 keeps 15, stored as 15, 15 << 5
// = 480 and 15 << 10 = 15360, so adding one entry of each gives a whole 555 pixel.
const bool tablesBuilt = [] {
    for (int c = 0; c < NUM_COMPONENT_VALUES; ++c)
        for (int l = 0; l < NUM_LIGHT_LEVELS; ++l) {
            lightb[c][l] = llight[l][c];
            lightr[c][l] = llight[l][c] << 10;
            lightg[c][l] = llight[l][c] << 5;
        }
    return true;
}();

const std::uint8_t* MapLightFile(CMMF*& file, const char* name, std::int32_t& size)
{
    file = EK_NEW CMMF(CApp::get_HDpath(name));
    const auto* data = reinterpret_cast<const std::uint8_t*>(file->Open());
    // A failed mapping leaves size 0 beside the null pointer, so the pair stays consistent for the
    // bounds checks in GetLightArea.
    size = data != nullptr ? file->GetSize() : 0;
    return data;
}

void UnmapLightFile(CMMF*& file, const std::uint8_t*& data, std::int32_t& size)
{
    delete file;
    file = nullptr;
    data = nullptr;
    size = 0;
}

// The object whose place a light takes: the wearer or container of a held light.
const CObj* HolderOf(const CObj* light)
{
    if (light->IsDynamic()) {
        const CContainerObj* holder = static_cast<const CDynamicObj*>(light)->containedBy;
        if (holder != nullptr)
            return holder;
    }
    return light;
}

// A held light takes its id from its tile's quality, a light standing on its own from its
// direction field.
int LightIdOf(const CObj* light)
{
    if (HolderOf(light) != light)
        return GetItemTile(light->TileNumber()).quality;
    return light->direction;
}

// The centre x and the base y of a light in view pixels, from its holder.
void LightAnchor(const CObj* holder, int& x, int& y)
{
    // Anything but a mobile has its cell's column and row stored, in steps of 22 pixels; each unit
    // of height lifts it by 4.
    if (!holder->IsMobile()) {
        x = holder->screenColumn * 22 - theScreenX;
        y = holder->screenRow * 22 - holder->locZ * 4 - theScreenY + 43;
        return;
    }
    const CMobile* mobile = static_cast<const CMobile*>(holder);
    // A mobile's column and row are worked out from its map position. At locX 100, locY 90 and
    // drawZ 10 the row is 190 x 22 - 40 = 4140 pixels before scrolling.
    const int column = (mobile->locX + MapManager::mapWidth - mobile->locY) * 22;
    const int row = (mobile->locX + mobile->locY) * 22 - mobile->drawZ * 4;
    // The player is shifted by the view's own offsets, which are added, other mobiles by their
    // draw offsets, which are subtracted; mixing up the signs would pull the light away from its
    // bearer.
    if (mobile->IsPlayer()) {
        x = GraphicManager::x_offset + column - theScreenX + 1;
        y = GraphicManager::y_offset + row - theScreenY + 20;
    } else {
        x = column - mobile->drawOffsetX - theScreenX + 1;
        y = row - mobile->drawOffsetY - theScreenY + 20;
    }
}

// A light is hidden by a wall standing in the cell in front of its holder.
bool IsOccluded(const CObj* holder)
{
    for (const CDrawItem* item = DrawMapThingie::Cell(holder->locX + 1, holder->locY + 1); item != nullptr;
         item = item->next) {
        // With the holder at height 10, an item at 14 is passed over and one at 15 can hide the
        // light.
        if (item->locZ <= holder->locZ + OCCLUSION_HEIGHT || item->IsMobile() || item->IsBigMobComponent() ||
            item->IsPopped())
            continue;
        if (item->IsTerrain() || (item->GetFlags() & TileFlag::SEE_THROUGH) == 0)
            return true;
    }
    return false;
}

// Rectangles that don't meet give one with right below left or bottom below top. It is not
// normalised, so callers test it with IsEmpty before using its sizes.
RECT Intersection(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// A level darkens every component c to c x (32 - level) / 32, rounded down: the light table's
// rule (render/lighttables.h) computed instead of looked up, so that the loops below vectorise.
// On a 565 display the result takes the 565 places.
// Every step is kept to 16 bits (31 x 32 fits), so that the vectorised loops work on 16-bit lanes.
template <bool is565>
std::uint16_t Darken(std::uint16_t p, int level)
{
    // Ranges from 32 at level 0 to 1 at level 31. Component 20 at level 8 gives 20 x 24 = 480, >>
    // 5 = 15; at level 0 it stays 20, and at level 31 even 31 becomes 0.
    const auto keep = static_cast<std::uint16_t>(NUM_LIGHT_LEVELS - level);
    const auto part = [keep](std::uint16_t c) {
        return static_cast<std::uint16_t>(static_cast<std::uint16_t>((c & 31) * keep) >> 5);
    };
    // The shifts leave higher components in place because part masks with 31.
    const std::uint16_t r = part(static_cast<std::uint16_t>(p >> 10)), g = part(static_cast<std::uint16_t>(p >> 5)),
                        b = part(p);
    // Green has six bits on a 565 display but only five here, so it goes in at bit 6 and bit 5
    // stays 0: white 0x7FFF at level 0 becomes 0xFFDF.
    if constexpr (is565)
        return static_cast<std::uint16_t>(r << 11 | g << 6 | b);
    else
        return static_cast<std::uint16_t>(r << 10 | g << 5 | b);
}
static_assert(NUM_LIGHT_LEVELS == 32, "the rule divides by 32 with a shift");

std::uint16_t* ViewRow(int y)
{
    return GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(y) * screenWidth;
}

// The darkening loops are plain loops the compiler vectorises; each is also compiled for the
// wider vectors of processors that have them, picked once when the program loads.
#define EK_WIDER_VECTORS __attribute__((target_clones("avx2", "default")))

// A block that no light reaches keeps its pixels at level 0 on a 555 display.
template <bool is565>
[[gnu::always_inline]] inline void DarkenEvenly(const RECT& tile, int level)
{
    const int width = tile.right - tile.left;
    for (int y = tile.top; y < tile.bottom; ++y) {
        std::uint16_t* row = ViewRow(y) + tile.left;
        for (int x = 0; x < width; ++x)
            row[x] = Darken<is565>(row[x], level);
    }
}

// The template has to be inlined here: target_clones builds only this function's own code twice,
// and a call to a shared template body would run the baseline version. A fixed template argument
// also keeps the format test out of the pixel loop.
EK_WIDER_VECTORS void DarkenEvenly565(const RECT& tile, int level)
{
    DarkenEvenly<true>(tile, level);
}

EK_WIDER_VECTORS void DarkenEvenly555(const RECT& tile, int level)
{
    DarkenEvenly<false>(tile, level);
}

void LightEvenly(const RECT& tile, int level)
{
    // Level 0 can't be skipped on a 565 display, because the pixels still have to change format.
    if (use565)
        DarkenEvenly565(tile, level);
    else if (level != 0)
        DarkenEvenly555(tile, level);
}

// Takes one light's map off the levels of a tile.
void AddLight(const LIGHT_AREA& area, const RECT& tile, std::int8_t* levels)
{
    const RECT lit = Intersection(area.rect, tile);
    if (IsEmpty(lit))
        return;
    const int mapWidth = area.rect.right - area.rect.left;
    const int width = lit.right - lit.left;
    for (int y = lit.top; y < lit.bottom; ++y) {
        // Both pointers start at the overlap, each with its own row length. An 80-wide map placed
        // at (100, 50) and a tile at (128, 96) start at map entry 46 x 80 + 28 = 3708 and at level
        // 0.
        const std::int8_t* map = area.map + (y - area.rect.top) * mapWidth + (lit.left - area.rect.left);
        std::int8_t* level = levels + (y - tile.top) * LIGHT_TILE_WIDTH + (lit.left - tile.left);
        // The subtraction is done in int, so it can't wrap. Map bytes are signed: level 20 less 25
        // stops at 0, level 28 less -10 stops at 31. Because the limit applies after each light,
        // the order can matter: 20 less 25, then less -10, ends at 10, the other way round at 5.
        for (int x = 0; x < width; ++x)
            level[x] = static_cast<std::int8_t>(std::clamp(level[x] - map[x], 0, MAX_LEVEL));
    }
}

template <bool is565>
[[gnu::always_inline]] inline void DarkenByLevels(const RECT& tile, const std::int8_t* levels)
{
    const int width = tile.right - tile.left;
    for (int y = tile.top; y < tile.bottom; ++y) {
        std::uint16_t* row = ViewRow(y) + tile.left;
        // Rows of levels lie LIGHT_TILE_WIDTH apart even when the tile is cut narrower at the
        // rectangle's edge.
        const std::int8_t* level = levels + (y - tile.top) * LIGHT_TILE_WIDTH;
        for (int x = 0; x < width; ++x)
            row[x] = Darken<is565>(row[x], level[x]);
    }
}

EK_WIDER_VECTORS void DarkenByLevels565(const RECT& tile, const std::int8_t* levels)
{
    DarkenByLevels<true>(tile, levels);
}

EK_WIDER_VECTORS void DarkenByLevels555(const RECT& tile, const std::int8_t* levels)
{
    DarkenByLevels<false>(tile, levels);
}

void ApplyLevels(const RECT& tile, const std::int8_t* levels)
{
    if (use565)
        DarkenByLevels565(tile, levels);
    else
        DarkenByLevels555(tile, levels);
}

// The lights that shine on a rectangle, in the order of the light list, found once for all its
// blocks.
std::vector<LIGHT_AREA> shiningLights;

void FindShiningLights(const RECT& rect)
{
    shiningLights.clear();
    for (const CObj* light = CObjectManager::masterLightList; light != nullptr; light = light->pNextLight) {
        LIGHT_AREA area;
        // The rectangle test comes before IsOccluded, which has to walk a cell's item list.
        if (!GetLightArea(light, area) || IsEmpty(Intersection(area.rect, rect)))
            continue;
        const CObj* holder = HolderOf(light);
        // The holder is tested and not the light, since the light shines from the holder's place.
        if (holder->inList == 0 || holder->IsPopped() || IsOccluded(holder))
            continue;
        shiningLights.push_back(area);
    }
}

void LightTile(const RECT& tile, int start)
{
    // One byte per pixel, 64 x 48 = 3072 in all, so a tile may never be larger than that.
    std::int8_t levels[LIGHT_TILE_WIDTH * LIGHT_TILE_HEIGHT];
    bool lit = false;
    for (const LIGHT_AREA& area : shiningLights) {
        if (IsEmpty(Intersection(area.rect, tile)))
            continue;
        // The level map is filled only when the first light touches the tile; a tile without
        // lights skips it and is darkened evenly.
        if (!lit) {
            std::fill(std::begin(levels), std::end(levels), static_cast<std::int8_t>(start));
            lit = true;
        }
        AddLight(area, tile, levels);
    }
    if (lit)
        ApplyLevels(tile, levels);
    else
        LightEvenly(tile, start);
}

}  // namespace

void thelightthingie::startup()
{
    EKReport::rawMessage("thelightthingie::startup:");
    lightIndex = MapLightFile(lightIndexFile, LIGHT_INDEX_FILE, lightIndexSize);
    lightMaps = MapLightFile(lightMapsFile, LIGHT_MAPS_FILE, lightMapsSize);
}

// LIGHT_AREA::map points into the mapped file, so no area may be used after this.
void thelightthingie::shutdown()
{
    EKReport::rawMessage("thelightthingie::shutdown:");
    UnmapLightFile(lightIndexFile, lightIndex, lightIndexSize);
    UnmapLightFile(lightMapsFile, lightMaps, lightMapsSize);
}

// Darkness 20 with a player's light of 5 gives 15; darkness 3 with 10 gives 0, not -7. Without a
// player object the ghost test is skipped.
int StartingLightLevel()
{
    if (pPlayerObject != nullptr && pPlayerObject->IsGhost())
        return 0;
    return std::clamp(darkness - ambientLightLevel, 0, MAX_LEVEL);
}

// Fills area only when it returns true; on failure the caller's area is left as it was.
bool GetLightArea(const CObj* light, LIGHT_AREA& area)
{
    const int id = LightIdOf(light);
    if (id >= NUM_LIGHT_IDS)
        return false;
    ByteCursor record(lightIndex, static_cast<std::size_t>(lightIndexSize));
    // The record of id 7 starts at byte 84.
    record.Skip(static_cast<std::size_t>(id) * LIGHT_INDEX_RECORD_BYTES);
    const std::uint32_t offset = record.U32();
    record.Skip(sizeof(std::uint32_t));
    const int width = record.U16();
    const int height = record.U16();
    ByteCursor maps(lightMaps, static_cast<std::size_t>(lightMapsSize));
    maps.Skip(offset);
    // Both sizes are widened before multiplying: two u16 values can give up to 65535 x 65535, too
    // much for an int.
    const std::uint8_t* map = maps.Take(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!record.Ok() || map == nullptr)
        return false;
    int x = 0, y = 0;
    LightAnchor(HolderOf(light), x, y);
    area.map = reinterpret_cast<const std::int8_t*>(map);
    // A map 81 wide with x = 200 covers 160 to 241; one 80 high with y = 300 covers 238 to 318.
    area.rect.left = x - width / 2;
    area.rect.right = area.rect.left + width;
    area.rect.top = y - (height / 2 + LIGHT_ABOVE_CELL);
    area.rect.bottom = area.rect.top + height;
    return true;
}

void DoLighting(const RECT* rect)
{
    const int start = StartingLightLevel();
    FindShiningLights(*rect);
    // Blocks are counted from the rectangle's own corner and cut at its far edges: a width of 150
    // gives blocks of 64, 64 and 22.
    for (int top = rect->top; top < rect->bottom; top += LIGHT_TILE_HEIGHT)
        for (int left = rect->left; left < rect->right; left += LIGHT_TILE_WIDTH)
            LightTile({left, top, std::min(left + LIGHT_TILE_WIDTH, rect->right),
                       std::min(top + LIGHT_TILE_HEIGHT, rect->bottom)},
                      start);
}

// The rectangle follows the holder's position at the time of the call, so a single call covers
// either the old or the new place of a moving light. Occlusion is not considered here.
void DirtyLight(const CObj* object)
{
    LIGHT_AREA area;
    if (GetLightArea(object, area))
        DirtyRect(&area.rect);
}

// Marks the light areas of the worn items that are in the light list, and for the player also the
// transparency circle while it is in use. A mobile that is in no list marks nothing.
void CMobile::DirtyLights()
{
    if (inList == 0)
        return;
    for (int layer = 0; layer < NUM_WORN_LIGHT_LAYERS; ++layer) {
        const CDynamicObj* worn = equippedItem[layer];
        if (worn != nullptr && worn->inLightList != 0)
            DirtyLight(worn);
    }
    if (IsPlayer() && useCircleTrans)
        DirtyRect(&circTrans.rect);
}
