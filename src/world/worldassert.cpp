/*
 * Hands a failed assertion to EKReport::fatal, which must not return: the function is declared
 * noreturn.
 */
#include "world/worldassert.h"

#include "foundation/ekreport.h"

void WorldAssertionFailed(const char* expression, const char* file, int line)
{
    EKReport::fatal("WorldAssertionFailed: assertion '%s' failed in %s, line %d.\n", expression, file, line);
}
