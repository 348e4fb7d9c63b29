/*
 * Holds the one shared hook table, whose entries start out null.
 */
#include "world/movehooks.h"

MOVE_HOOKS moveHooks;
