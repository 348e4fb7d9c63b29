#include "render/graphicmanager.h"

#include "foundation/ekreport.h"

std::uint16_t* GraphicManager::pMainBitmap = nullptr;

std::int32_t drawOffset = 0;
std::int32_t drawOffsetX = 0;
std::int32_t drawOffsetY = 0;

void GraphicManager::startup()
{
    EKReport::message("GraphicManager::startup: begin.\n");
}

void GraphicManager::shutdown() {}

void GraphicManager::Graphic_Setup() {}

void GraphicManager::Draw_Map_Isometric() {}

void GraphicManager::Update_Animation() {}
