#include "world/combatmanager.h"

void CombatManager::startup() {}

void CombatManager::shutdown() {}
