#include "world/worldview.h"

#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"

static_assert(WorldView::RING_SIZE == DrawMapThingie::RING_SIZE);

std::int32_t theScreenX = 0;
std::int32_t theScreenY = 0;
std::int32_t darkness = 0;
std::int32_t ambientLightLevel = 0;

void WorldView::InvalidateScreen()
{
    ::InvalidateScreen();
}

void WorldView::ClearGameArea()
{
    ::ClearGameArea();
}

void WorldView::DirtyLight(const CObj* object)
{
    ::DirtyLight(object);
}

bool WorldView::LandPopped()
{
    return DrawManager::popTerrain != 0;
}

std::int32_t WorldView::LandPopAltitude()
{
    return DrawManager::terrPopAltitude;
}

void WorldView::PopLandAbove(std::int32_t altitude)
{
    DrawManager::popTerrain = 1;
    DrawManager::terrPopAltitude = altitude;
}

void WorldView::UnpopLand()
{
    DrawManager::popTerrain = 0;
}

CDrawItem* WorldView::CellHead(int x, int y)
{
    return DrawMapThingie::Cell(x, y);
}

void WorldView::FollowPlayerCell()
{
    DrawMapThingie::MoveCorner();
}

void WorldView::ClearRing()
{
    DrawMapThingie::ClearTable();
}

const std::uint16_t* WorldView::GetArtAddress(int artNumber)
{
    return SkipDrawHandler::GetArtAddress(artNumber);
}

void WorldView::GetArtSize(const std::uint16_t* art, int* width, int* height)
{
    *width = art != nullptr ? ArtWidth(art) : 0;
    *height = art != nullptr ? ArtHeight(art) : 0;
}

void WorldView::GetGumpDimensions(int gumpId, int* width, int* height)
{
    ::GetGumpDimensions(gumpId, width, height);
}

STEP_FRAMES WorldView::StepFrames(int body)
{
    const ANIM_INFO info = body >= 0 && body < NUM_ANIM_INFO_BODIES ? AnimInfo[body] : DefaultAnimInfo();
    return {info.walkFrames, info.runFrames};
}

CDrawItem* WorldView::GetDrawItemAtScreenLoc(int x, int y, int skipLand)
{
    return DrawManager::GetDrawItemAtScreenLoc(x, y, skipLand);
}
