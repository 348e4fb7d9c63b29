#include "world/pathmanager.h"

#include "foundation/ekreport.h"

void PathManager::startup()
{
    EKReport::message("PathManager::startup: begin.\n");
}

void PathManager::shutdown() {}
