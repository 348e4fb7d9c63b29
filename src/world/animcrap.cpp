#include "world/animcrap.h"

void animCrap::startup() {}

void animCrap::shutdown() {}
