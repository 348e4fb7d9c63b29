/*
 * Ends the program through EKReport::fatal, which must not return, as AssertionFailed is
 * [[noreturn]].
 */
#include "foundation/assertion.h"

#include "foundation/ekreport.h"

void AssertionFailed(const char* expression, const char* file, int line)
{
    EKReport::fatal("AssertionFailed: assertion '%s' failed in %s, line %d.\n", expression, file, line);
}
