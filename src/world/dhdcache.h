#pragma once
// Access to the game's data files.

class CDHDCache {
public:
    static void startup();
    static void shutdown();
    // Opens the data files; once, after the managers and the user lists.
    static void Init();
};
