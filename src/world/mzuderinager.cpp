#include "world/mzuderinager.h"

#include "foundation/ekreport.h"

void MzudeRinager::startup()
{
    EKReport::message("MzudeRinager::startup: begin.\n");
}

void MzudeRinager::shutdown() {}
