#include "ingame/textmanager.h"

#include "foundation/ekreport.h"

std::FILE* journalfp = nullptr;

void TextManager::startup()
{
    EKReport::message("TextManager::startup: begin.\n");
}

void TextManager::shutdown() {}
