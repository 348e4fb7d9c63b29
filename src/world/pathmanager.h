#pragma once
// The path search.

class PathManager {
public:
    static void startup();
    static void shutdown();
};
