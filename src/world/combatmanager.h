#pragma once
// The fight list.

class CombatManager {
public:
    static void startup();
    static void shutdown();
};
