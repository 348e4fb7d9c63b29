/*
 * Forwards the world model's drawing requests to the renderer's managers, so that world code needs
 * none of their headers. The class keeps no state of its own: the step offset lives in
 * GraphicManager, the hidden-land flag and altitude in DrawManager, the cell lists in
 * DrawMapThingie. Only the light and screen-corner globals are defined here. A few methods add a
 * little logic, such as walking a cell list or choosing default frame counts.
 */
#include "world/worldview.h"

#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"
#include "gui/weathermanager.h"
#include "world/drawitem.h"

// The header states the ring size as its own number; the build stops here if that number drifts
// from the renderer's.
static_assert(WorldView::RING_SIZE == DrawMapThingie::RING_SIZE);

std::int32_t theScreenX = 0;
std::int32_t theScreenY = 0;
std::int32_t darkness = 0;
std::int32_t ambientLightLevel = 0;

// The leading :: picks the renderer's global function. Without it the name would resolve to this
// member, which would call itself without end; the same holds for the other forwarders written
// this way.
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

void WorldView::ShiftScreen(int dx, int dy)
{
    ::ShiftScreen(dx, dy);
}

void WorldView::CalcPopAltitude()
{
    DrawManager::CalcPopAltitude();
}

bool WorldView::DeathFadeRuns()
{
    return fadingScreen != 0;
}

int WorldView::ViewWidth()
{
    return GraphicManager::getGameplayWindowPixelWidth();
}

int WorldView::ViewHeight()
{
    return GraphicManager::getGameplayWindowPixelHeight();
}

void WorldView::SetStepOffset(int x, int y)
{
    GraphicManager::x_offset = x;
    GraphicManager::y_offset = y;
}

int WorldView::StepOffsetX()
{
    return GraphicManager::x_offset;
}

int WorldView::StepOffsetY()
{
    return GraphicManager::y_offset;
}

void WorldView::ChangeRains(int dx, int dy)
{
    WeatherManager::ChangeRains(dx, dy);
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

// The altitude keeps its old value, so LandPopAltitude means something only while LandPopped is
// true.
void WorldView::UnpopLand()
{
    DrawManager::popTerrain = 0;
}

CDrawItem* WorldView::CellHead(int x, int y)
{
    return DrawMapThingie::Cell(x, y);
}

CDrawItem* WorldView::LandAt(int x, int y)
{
    // Map cells 64 apart share a ring cell, x = 10 and x = 74 for instance, so the item's own
    // coordinates must match too.
    for (CDrawItem* item = CellHead(x, y); item != nullptr; item = item->next)
        if (item->IsTerrain() && item->locX == x && item->locY == y)
            return item;
    return nullptr;
}

void WorldView::FollowPlayerCell()
{
    DrawMapThingie::MoveCorner();
}

void WorldView::ClearRing()
{
    DrawMapThingie::ClearTable();
}

CDrawItem* WorldView::GetTopItemAt(int x, int y)
{
    CDrawItem* item = DrawMapThingie::Cell(x, y);
    while (item != nullptr && item->next != nullptr)
        item = item->next;
    return item;
}

namespace {

// The range check comes before the table access, so a negative body takes the default entry just
// as one past the table's end does.
const ANIM_INFO& AnimInfoOf(int body)
{
    return body >= 0 && body < NUM_ANIM_INFO_BODIES ? AnimInfo[body] : DEFAULT_ANIM_INFO;
}

}  // namespace

int WorldView::WalkFrames(int body)
{
    return AnimInfoOf(body).walkFrames;
}

int WorldView::RunFrames(int body)
{
    return AnimInfoOf(body).runFrames;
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

CDrawItem* WorldView::GetDrawItemAtScreenLoc(int x, int y, int skipLand)
{
    return DrawManager::GetDrawItemAtScreenLoc(x, y, skipLand);
}
