#pragma once
// The frame entry of the renderer and its main bitmap, the size of the world view, and the tables
// the renderer and the world model share: the grey of every colour, the palette, and the frames
// per map cell of each body's walk and run.
//
// The frame buffer is a ring in which view pixel (x, y) lives at linear position
// (drawOffset + y * screenWidth + x) modulo screenWidth * screenHeight (platform/framebuf.h).
//
// RGB values hold red in bits 0-7, green in 8-15 and blue in 16-23.

#include <cstdint>

#include "platform/framebuf.h"

class CMapGump;

constexpr int NUM_555_COLOURS = 32768;
constexpr int PALETTE_BYTES = 768;

class GraphicManager {
public:
    // Reads "palette.mul" and "animinfo.mul" (both may be missing) and builds the grey table.
    static void startup();
    static void shutdown();
    // Creates the world view and the main menu once the display is open, after the settings are
    // read: the circle of transparency takes its configured radius and centre.
    static void Graphic_Setup();
    // Draws the frame of this tick.
    static void Draw_Map_Isometric();
    static void Update_Animation();

    static int getGameplayWindowPixelWidth() { return gameplayWindowPixelWidth; }
    static int getGameplayWindowPixelHeight() { return gameplayWindowPixelHeight; }
    static int getGameplayWindowPixelWidthHalved() { return gameplayWindowPixelWidth / 2; }
    static int getGameplayWindowPixelHeightHalved() { return gameplayWindowPixelHeight / 2; }

    // The land tile of the low 15 bits of landId, or land tile 0 when that one does not exist;
    // null when neither does. Valid until the next data-file lookup.
    static const std::uint16_t* GetTerrTileAddr(unsigned short landId);

    // Each 5-bit component times 8 (31 gives 248).
    static std::uint32_t ToRGB(unsigned short colour);
    // The 555 colour of 8-bit components (each keeps its top five bits).
    static std::uint16_t FromRGB(unsigned char r, unsigned char g, unsigned char b);

    static std::int32_t gameplayWindowPixelWidth;
    static std::int32_t gameplayWindowPixelHeight;
    // The grey of every 555 colour; 0 stays 0.
    static std::uint16_t GrayPal[NUM_555_COLOURS];
    // The contents of "palette.mul": 256 colours of red, green and blue bytes.
    static std::uint8_t pal256[PALETTE_BYTES];
    // The frame buffer's pixels, null while no frame exists: the platform's mainBitmap under the
    // renderer's name (AllocateMainBitmap sets it).
    static inline std::uint16_t*& pMainBitmap = mainBitmap;
    // The world-view window, null until it exists.
    static CMapGump* pMapGump;
    // The view offset of the player's step in progress.
    static std::int32_t x_offset;
    static std::int32_t y_offset;
};

// Frames per map cell of a body's steps.
struct ANIM_INFO {
    std::int8_t walkFrames;
    std::int8_t runFrames;
};
constexpr int NUM_ANIM_INFO_BODIES = 1000;
// The frames of a body that "animinfo.mul" does not hold.
constexpr ANIM_INFO DEFAULT_ANIM_INFO = {4, 2};
// One entry per body graphic 0-999.
extern ANIM_INFO AnimInfo[NUM_ANIM_INFO_BODIES];

// Fills AnimInfo from "animinfo.mul"; bodies the file does not hold walk with 4 frames per cell
// and run with 2.
void LoadAnimInfoFile();
