#pragma once
// The 64 x 64 ring of cell lists around the player that the world draw list is kept in.

class DrawMapThingie {
public:
    static void startup();
    static void shutdown();
};
