#include "world/worldview.h"

std::int32_t theScreenX = 0;
std::int32_t theScreenY = 0;

void WorldView::InvalidateScreen() {}

void WorldView::ClearGameArea() {}

void WorldView::DirtyLight(const CObj*) {}

std::uint16_t* WorldView::GetArtAddress(int)
{
    return nullptr;
}

void WorldView::GetArtSize(const std::uint16_t* art, int* width, int* height)
{
    // A run-length record starts with its data length (u32), then width and height (u16 each,
    // little-endian).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(art);
    *width = bytes != nullptr ? bytes[4] | bytes[5] << 8 : 0;
    *height = bytes != nullptr ? bytes[6] | bytes[7] << 8 : 0;
}

void WorldView::GetGumpDimensions(int, int* width, int* height)
{
    *width = 0;
    *height = 0;
}
