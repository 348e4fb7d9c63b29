#include "ingame/mapgump.h"

void PathFindUpdate() {}
