#include "world/mapmanager.h"

#include "foundation/ekreport.h"

void MapManager::startup()
{
    EKReport::message("MapManager::startup: begin.\n");
}

void MapManager::shutdown() {}

void MapManager::ResetAll() {}
