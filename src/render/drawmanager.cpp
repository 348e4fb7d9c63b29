#include "render/drawmanager.h"

#include "foundation/ekreport.h"

std::int32_t DrawManager::popTerrain = 0;
std::int32_t DrawManager::terrPopAltitude = 0;

void DrawManager::startup()
{
    EKReport::message("DrawManager::startup: begin.\n");
    popTerrain = 0;
}

void DrawManager::shutdown() {}
