#include "gui/gumpmanager.h"

#include "foundation/ekreport.h"
#include "platform/framebuf.h"

CBarkGump* CGumpManager::pNullBarks = nullptr;

void CGumpManager::startup()
{
    EKReport::message("CGumpManager::startup(): begin.\n");
}

void CGumpManager::shutdown() {}

void CGumpManager::ResizeWindow()
{
    FreeMainBitmap();
    AllocateMainBitmap();
}

void CGumpManager::Update() {}

void CGumpManager::HandleEscape() {}

CWaitingGump* CGumpManager::ErrorGump(const char*, CGump*, int, int, bool)
{
    return nullptr;
}
