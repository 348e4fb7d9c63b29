#include "world/worldview.h"

#include "render/dirtyrects.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"

std::int32_t theScreenX = 0;
std::int32_t theScreenY = 0;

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
