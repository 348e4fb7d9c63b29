#pragma once
// The map window of land and static objects around the player.

class MapManager {
public:
    static void startup();
    static void shutdown();
    // Forgets the loaded map before a new login.
    static void ResetAll();
};
