#include "world/regionmanager.h"

void RegionManager::startup() {}

void RegionManager::shutdown() {}
