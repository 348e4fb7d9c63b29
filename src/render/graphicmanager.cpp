#include "render/graphicmanager.h"

#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "platform/platform.h"
#include "render/circtrans.h"
#include "render/deathfade.h"
#include "render/dirtyrects.h"
#include "render/renderhooks.h"
#include "render/skipdrawhandler.h"

std::int32_t GraphicManager::gameplayWindowPixelWidth = 640;
std::int32_t GraphicManager::gameplayWindowPixelHeight = 480;
std::uint16_t GraphicManager::GrayPal[NUM_555_COLOURS] = {};
std::uint8_t GraphicManager::pal256[PALETTE_BYTES] = {};
CMapGump* GraphicManager::pMapGump = nullptr;
std::int32_t GraphicManager::x_offset = 0;
std::int32_t GraphicManager::y_offset = 0;

ANIM_INFO AnimInfo[NUM_ANIM_INFO_BODIES] = {};

namespace {

constexpr const char* PALETTE_FILE = "palette.mul";
constexpr const char* ANIM_INFO_FILE = "animinfo.mul";
constexpr int ANIM_INFO_ENTRY_BYTES = 2;
constexpr unsigned short LAND_ID_BITS = 0x7FFF;
constexpr int FALLBACK_LAND_TILE = 0;

// Reads up to `capacity` bytes of a file; the count read, 0 when the file is missing.
int ReadUpTo(const char* name, std::uint8_t* buffer, int capacity)
{
    std::FILE* fp = FileManager::open(name, "rb");
    if (fp == nullptr)
        return 0;
    const int read = FileManager::read(buffer, 1, capacity, fp);
    FileManager::close(fp);
    return std::max(read, 0);
}

void LoadPalette()
{
    ReadUpTo(PALETTE_FILE, GraphicManager::pal256, PALETTE_BYTES);
}

// The weights of red, green and blue are 5.36, 1.04 and 1.60 eighths, so white stays white.
void BuildGrayPal()
{
    GraphicManager::GrayPal[0] = 0;
    for (int colour = 1; colour < NUM_555_COLOURS; ++colour) {
        const int r = (colour >> 10) & 31, g = (colour >> 5) & 31, b = colour & 31;
        const int grey = ((536 * r + 104 * g + 160 * b) / 100) >> 3;
        GraphicManager::GrayPal[colour] = static_cast<std::uint16_t>(grey | grey << 5 | grey << 10);
    }
}

}  // namespace

void GraphicManager::startup()
{
    EKReport::message("GraphicManager::startup: begin.\n");
    LoadPalette();
    BuildGrayPal();
    pMapGump = nullptr;
    LoadAnimInfoFile();
}

void GraphicManager::shutdown() {}

// The main menu joins here once its window exists.
void GraphicManager::Graphic_Setup()
{
    circTrans.TakeSettings();
    RenderHooks::FitWindowsToScreen();
    RenderHooks::CreateWorldView();
}

// The windows are drawn over the world, which the window manager blits and then restores.
void GraphicManager::Draw_Map_Isometric()
{
    if (CApp::pSock == nullptr)
        return;
    if (fadingScreen != 0)
        DeathFadeStep();
    else
        UpdateDirtyRects();
    RenderHooks::DrawWindowsAndShowFrame();
    CApp::FrameCounter();
}

void GraphicManager::Update_Animation() {}

// Land ids of 16384 and above name item art; read as a land tile, a record must still hold the
// tile's pixels, so such an id cannot lead a land drawer past its record.
const std::uint16_t* GraphicManager::GetTerrTileAddr(unsigned short landId)
{
    const std::uint16_t* tile = SkipDrawHandler::GetLandTileAddress(landId & LAND_ID_BITS);
    return tile != nullptr ? tile : SkipDrawHandler::GetLandTileAddress(FALLBACK_LAND_TILE);
}

std::uint32_t GraphicManager::ToRGB(unsigned short colour)
{
    const std::uint32_t r = (colour >> 10) & 31u, g = (colour >> 5) & 31u, b = colour & 31u;
    return r * 8 | (g * 8) << 8 | (b * 8) << 16;
}

std::uint16_t GraphicManager::FromRGB(unsigned char r, unsigned char g, unsigned char b)
{
    return static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

void LoadAnimInfoFile()
{
    std::fill(std::begin(AnimInfo), std::end(AnimInfo), DEFAULT_ANIM_INFO);
    std::uint8_t bytes[NUM_ANIM_INFO_BODIES * ANIM_INFO_ENTRY_BYTES];
    const int entries = ReadUpTo(ANIM_INFO_FILE, bytes, static_cast<int>(sizeof(bytes))) / ANIM_INFO_ENTRY_BYTES;
    for (int i = 0; i < entries; ++i)
        AnimInfo[i] = {static_cast<std::int8_t>(bytes[2 * i]), static_cast<std::int8_t>(bytes[2 * i + 1])};
}
