#include "gui/mousemanager.h"

#include "foundation/ekreport.h"

std::mutex glb_MouseRedrawSection;

void MouseManager::startup()
{
    EKReport::message("MouseManager::startup: begin.\n");
}

void MouseManager::shutdown() {}

void MouseManager::LoadCursorArt() {}

void MouseManager::ShowGraphicalMouse(int) {}

void MouseManager::Update() {}

void MouseManager::HandleMainDrawStart() {}

void MouseManager::HandleMainDrawEnd() {}
