#include "render/skipdrawhandler.h"

#include "foundation/ekreport.h"

void SkipDrawHandler::startup()
{
    EKReport::message("SkipDrawHandler::startup: begin.\n");
}

void SkipDrawHandler::shutdown() {}
