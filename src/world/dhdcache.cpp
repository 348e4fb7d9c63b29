#include "world/dhdcache.h"

#include "foundation/ekreport.h"

void CDHDCache::startup()
{
    EKReport::message("CDHDCache::startup(): begin.\n");
}

void CDHDCache::shutdown()
{
    EKReport::message("CDHDCache::shutdown: shutting down...\n");
    EKReport::message("CDHDCache::shutdown: shut down\n");
}

void CDHDCache::Init() {}
