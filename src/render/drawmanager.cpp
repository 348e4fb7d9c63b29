#include "render/drawmanager.h"

#include "foundation/ekreport.h"

void DrawManager::startup()
{
    EKReport::message("DrawManager::startup: begin.\n");
}

void DrawManager::shutdown() {}
