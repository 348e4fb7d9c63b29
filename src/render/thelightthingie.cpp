#include "render/thelightthingie.h"

#include <algorithm>
#include <array>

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
constexpr int NUM_WORN_LIGHT_LAYERS = 26;
// An item in the cell in front of a light this far above it can hide the light.
constexpr int OCCLUSION_HEIGHT = 4;
constexpr int LIGHT_ABOVE_CELL = 22;

CMMF* lightIndexFile = nullptr;
CMMF* lightMapsFile = nullptr;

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

int LightIdOf(const CObj* light)
{
    if (HolderOf(light) != light)
        return GetItemTile(light->TileNumber()).quality;
    return light->direction;
}

// The centre x and the base y of a light in view pixels, from its holder.
void LightAnchor(const CObj* holder, int& x, int& y)
{
    if (!holder->IsMobile()) {
        x = holder->screenColumn * 22 - theScreenX;
        y = holder->screenRow * 22 - holder->locZ * 4 - theScreenY + 43;
        return;
    }
    const CMobile* mobile = static_cast<const CMobile*>(holder);
    const int column = (mobile->locX + MapManager::mapWidth - mobile->locY) * 22;
    const int row = (mobile->locX + mobile->locY) * 22 - mobile->drawZ * 4;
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
        if (item->locZ <= holder->locZ + OCCLUSION_HEIGHT || item->IsMobile() || item->IsBigMobComponent() ||
            item->IsPopped())
            continue;
        if (item->IsTerrain() || (item->GetFlags() & TileFlag::SEE_THROUGH) == 0)
            return true;
    }
    return false;
}

RECT Intersection(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Every 555 colour at one level, in the display's format; rebuilt when the level or format
// changes, so that a block no light reaches costs one lookup per pixel.
class LevelTable {
public:
    const std::uint16_t* For(int level)
    {
        if (level != builtLevel || use565 != built565) {
            for (int p = 0; p < 32768; ++p)
                table[static_cast<std::size_t>(p)] = Darken(static_cast<std::uint16_t>(p), llight[level].data());
            builtLevel = level;
            built565 = use565;
        }
        return table.data();
    }

    static std::uint16_t Darken(std::uint16_t p, const std::uint8_t* l)
    {
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        if (use565)
            return static_cast<std::uint16_t>(l[r] << 11 | l[g] << 6 | l[b]);
        return static_cast<std::uint16_t>(l[r] << 10 | l[g] << 5 | l[b]);
    }

private:
    std::array<std::uint16_t, 32768> table{};
    int builtLevel = -1;
    bool built565 = false;
};

LevelTable levelTable;

std::uint16_t* ViewRow(int y)
{
    return GraphicManager::pMainBitmap + static_cast<std::ptrdiff_t>(y) * screenWidth;
}

void LightEvenly(const RECT& tile, int level)
{
    if (level == 0 && !use565)
        return;
    const std::uint16_t* table = levelTable.For(level);
    for (int y = tile.top; y < tile.bottom; ++y) {
        std::uint16_t* row = ViewRow(y);
        for (int x = tile.left; x < tile.right; ++x)
            row[x] = table[row[x] & 0x7FFF];
    }
}

// Takes one light's map off the levels of a tile.
void AddLight(const LIGHT_AREA& area, const RECT& tile, std::int8_t* levels)
{
    const RECT lit = Intersection(area.rect, tile);
    if (IsEmpty(lit))
        return;
    const int mapWidth = area.rect.right - area.rect.left;
    for (int y = lit.top; y < lit.bottom; ++y) {
        const std::int8_t* map = area.map + (y - area.rect.top) * mapWidth + (lit.left - area.rect.left);
        std::int8_t* level = levels + (y - tile.top) * LIGHT_TILE_WIDTH + (lit.left - tile.left);
        for (int x = lit.left; x < lit.right; ++x, ++map, ++level)
            *level = static_cast<std::int8_t>(std::clamp(*level - *map, 0, MAX_LEVEL));
    }
}

void ApplyLevels(const RECT& tile, const std::int8_t* levels)
{
    for (int y = tile.top; y < tile.bottom; ++y) {
        std::uint16_t* row = ViewRow(y);
        const std::int8_t* level = levels + (y - tile.top) * LIGHT_TILE_WIDTH;
        for (int x = tile.left; x < tile.right; ++x, ++level)
            row[x] = LevelTable::Darken(row[x], llight[*level].data());
    }
}

void LightTile(const RECT& tile, int start)
{
    std::int8_t levels[LIGHT_TILE_WIDTH * LIGHT_TILE_HEIGHT];
    bool lit = false;
    for (const CObj* light = CObjectManager::masterLightList; light != nullptr; light = light->pNextLight) {
        LIGHT_AREA area;
        if (!GetLightArea(light, area) || IsEmpty(Intersection(area.rect, tile)))
            continue;
        const CObj* holder = HolderOf(light);
        if (holder->inList == 0 || holder->IsPopped() || IsOccluded(holder))
            continue;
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

void thelightthingie::shutdown()
{
    EKReport::rawMessage("thelightthingie::shutdown:");
    UnmapLightFile(lightIndexFile, lightIndex, lightIndexSize);
    UnmapLightFile(lightMapsFile, lightMaps, lightMapsSize);
}

int StartingLightLevel()
{
    if (pPlayerObject != nullptr && pPlayerObject->IsGhost())
        return 0;
    return std::clamp(darkness - ambientLightLevel, 0, MAX_LEVEL);
}

bool GetLightArea(const CObj* light, LIGHT_AREA& area)
{
    const int id = LightIdOf(light);
    if (id >= NUM_LIGHT_IDS)
        return false;
    ByteCursor record(lightIndex, static_cast<std::size_t>(lightIndexSize));
    record.Skip(static_cast<std::size_t>(id) * LIGHT_INDEX_RECORD_BYTES);
    const std::uint32_t offset = record.U32();
    record.Skip(sizeof(std::uint32_t));
    const int width = record.U16();
    const int height = record.U16();
    ByteCursor maps(lightMaps, static_cast<std::size_t>(lightMapsSize));
    maps.Skip(offset);
    const std::uint8_t* map = maps.Take(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!record.Ok() || map == nullptr)
        return false;
    int x = 0, y = 0;
    LightAnchor(HolderOf(light), x, y);
    area.map = reinterpret_cast<const std::int8_t*>(map);
    area.rect.left = x - width / 2;
    area.rect.right = area.rect.left + width;
    area.rect.top = y - (height / 2 + LIGHT_ABOVE_CELL);
    area.rect.bottom = area.rect.top + height;
    return true;
}

void DoLighting(const RECT* rect)
{
    const int start = StartingLightLevel();
    for (int top = rect->top; top < rect->bottom; top += LIGHT_TILE_HEIGHT)
        for (int left = rect->left; left < rect->right; left += LIGHT_TILE_WIDTH)
            LightTile({left, top, std::min(left + LIGHT_TILE_WIDTH, rect->right),
                       std::min(top + LIGHT_TILE_HEIGHT, rect->bottom)},
                      start);
}

void DirtyLight(const CObj* object)
{
    LIGHT_AREA area;
    if (GetLightArea(object, area))
        DirtyRect(&area.rect);
}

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
