#pragma once
// The lighting of the world view. Each dirty rectangle, once drawn, is darkened pixel by pixel to a
// light level, 0 (full light) to 31 (black): the server's darkness less the player's own light,
// lowered further by the light maps of the light sources in view. On a 565 display this pass is
// also where the world's 555 pixels become 565.
//
// Light files (mapped read-only for the whole run, little-endian): "lightidx.mul" holds 12-byte
// records by light id 0-99 {u32 offset into light.mul, u32 unused, u16 width, u16 height};
// "light.mul" the maps, width x height signed bytes row by row, each taken off the level. A light
// whose record or map does not lie inside its file gives no light.

#include <cstdint>

#include "foundation/rect.h"
#include "render/lighttables.h"
#include "world/worldview.h"

class CObj;

class thelightthingie {
public:
    // Maps the two light files from the hard-disk path (like every data file there, a missing one is
    // fatal).
    static void startup();
    static void shutdown();
};

constexpr int NUM_LIGHT_IDS = 100;
constexpr int LIGHT_INDEX_RECORD_BYTES = 12;
// The lighting pass works in blocks of this size, so that the level map stays small.
constexpr int LIGHT_TILE_WIDTH = 64;
constexpr int LIGHT_TILE_HEIGHT = 48;

// The darkening table by component value and level, and the same shifted into the red and green
// places of a 555 pixel (for darkening whole pixels by adding the three).
extern std::int32_t lightb[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS];
extern std::int32_t lightr[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS];
extern std::int32_t lightg[NUM_COMPONENT_VALUES][NUM_LIGHT_LEVELS];

// The mapped light files; null (and size 0) while a file is not mapped.
extern const std::uint8_t* lightIndex;
extern const std::uint8_t* lightMaps;
extern std::int32_t lightIndexSize;
extern std::int32_t lightMapsSize;

// The level every pixel starts from: darkness less the player's light, within 0..31; 0 for a
// ghost player.
int StartingLightLevel();
// Lights one view rectangle; GraphicManager::pMainBitmap has been moved by the ring offset.
void DoLighting(const RECT* rect);
// Repaints the view rectangle of an object's light (nothing for light ids above 99).
void DirtyLight(const CObj* object);

// The light one light source gives: its map and its view rectangle.
struct LIGHT_AREA {
    const std::int8_t* map = nullptr;
    RECT rect;
};
// The area of a light source's light; false when it gives none (an id above 99, a record or
// map outside its file).
[[nodiscard]] bool GetLightArea(const CObj* light, LIGHT_AREA& area);
