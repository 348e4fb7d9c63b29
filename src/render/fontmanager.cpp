#include "render/fontmanager.h"

#include "foundation/ekreport.h"

void FontManager::startup()
{
    EKReport::rawMessage("FontManager::startup: starting...\n");
    EKReport::rawMessage("FontManager::startup: started.\n");
}

void FontManager::shutdown() {}

// No font is loaded yet, so every font is invalid and nothing is drawn.
int FontManager::DrawStringBufWrap(int, int, int, int, const char*, int, std::uint16_t*, int, const RECT*, int, int)
{
    return 0;
}
