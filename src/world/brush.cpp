/*
 * Defines the two brush pointers, both null from the start.
 */
#include "world/brush.h"

BrushManager* brushManager = nullptr;
CBrush* currentBrush = nullptr;
