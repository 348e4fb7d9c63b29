#include "render/drawmapthingie.h"

void DrawMapThingie::startup() {}

void DrawMapThingie::shutdown() {}
