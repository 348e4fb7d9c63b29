#pragma once
// The regions of the map.

class RegionManager {
public:
    static void startup();
    static void shutdown();
};
