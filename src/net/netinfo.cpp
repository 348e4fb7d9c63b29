/*
 * Makes an object whose constructor only reports that it began.
 */
#include "net/netinfo.h"

#include "foundation/ekreport.h"

CNetInfo::CNetInfo()
{
    EKReport::message("CNetInfo::CNetInfo(): begin.\n");
}
