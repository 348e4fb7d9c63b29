/*
 * The three hooks have empty bodies, so calling them has no effect.
 */
#include "foundation/performancemanager.h"

void PerformanceManager::start() {}

void PerformanceManager::stop() {}

void PerformanceManager::update() {}
