#include "world/objectmanager.h"

#include "foundation/ekreport.h"

void CObjectManager::startup()
{
    EKReport::message("CObjectManager::startup: begin.\n");
}

void CObjectManager::shutdown() {}

void CObjectManager::ResetAll() {}

void CObjectManager::UpdateMovement() {}

void CObjectManager::AgeBarks() {}
