#include "world/movemanager.h"

int MoveManager::MoveOffset = 0;
int MoveManager::MoveFrame = 0;
int MoveManager::fRunning = 0;

int waitingForMoveResponse = 0;
std::time_t lastMoveTime = 0;

void MoveManager::Update() {}

void MoveManager::ResetAll() {}

void MoveManager::KB_Move_Player(int, unsigned int) {}

void MoveManager::Move_Player(int, int, int) {}
