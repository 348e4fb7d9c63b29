/*
 * Builds corpse containers and, on destruction, calls ToVoid while the corpse's own virtual
 * overrides still apply.
 */
#include "world/corpse.h"

#include "platform/platform.h"
#include "foundation/assertion.h"

CCorpse::CCorpse() = default;

CCorpse::CCorpse(std::uint32_t theSerial, std::uint16_t theType)
{
    EK_ASSERT(theType == CORPSE_OBJ);
    Identify(theSerial, theType, 0);
    direction = 0;
}

CCorpse::~CCorpse()
{
    if (programShutdown == 0 && inVoid == 0)
        ToVoid();
}
