#include "gui/mousemanager.h"

#include "foundation/ekreport.h"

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

void HandleMouseLButtonDown(std::int16_t, std::int16_t) {}

void HandleMouseLButtonUp(std::int16_t, std::int16_t) {}

void HandleMouseRButtonDown(std::int16_t, std::int16_t) {}

void HandleMouseRButtonUp(std::int16_t, std::int16_t) {}

void HandleMouseMove(std::int16_t, std::int16_t) {}
