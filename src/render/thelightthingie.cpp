#include "render/thelightthingie.h"

#include "foundation/ekreport.h"

std::int32_t darkness = 0;
std::int32_t ambientLightLevel = 0;

void thelightthingie::startup()
{
    EKReport::rawMessage("thelightthingie::startup:");
}

void thelightthingie::shutdown()
{
    EKReport::rawMessage("thelightthingie::shutdown:");
}
