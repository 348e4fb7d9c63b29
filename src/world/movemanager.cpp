#include "world/movemanager.h"

void MoveManager::Update() {}

void MoveManager::ResetAll() {}

void MoveManager::KB_Move_Player(int, unsigned int) {}
