#include "world/versionmanager.h"

#include "foundation/ekreport.h"

void CVersionManager::startup()
{
    EKReport::message("CVersionManager::startup: begin.\n");
}

void CVersionManager::shutdown() {}

void LoadVersionFile() {}
