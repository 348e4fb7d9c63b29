#include "render/drawmapthingie.h"

CDrawItem* DrawMapThingie::table[DrawMapThingie::RING_SIZE][DrawMapThingie::RING_SIZE] = {};

void DrawMapThingie::startup() {}

void DrawMapThingie::shutdown() {}

void DrawMapThingie::MoveCorner() {}

void DrawMapThingie::ClearTable() {}
