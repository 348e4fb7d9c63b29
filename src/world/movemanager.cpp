#include "world/movemanager.h"

int MoveManager::MoveOffset = 0;

void MoveManager::Update() {}

void MoveManager::ResetAll() {}

void MoveManager::KB_Move_Player(int, unsigned int) {}
