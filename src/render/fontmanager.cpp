#include "render/fontmanager.h"

#include "foundation/ekreport.h"

void FontManager::startup()
{
    EKReport::rawMessage("FontManager::startup: starting...\n");
    EKReport::rawMessage("FontManager::startup: started.\n");
}

void FontManager::shutdown() {}
