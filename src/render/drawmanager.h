#pragma once
// Drawing of the world draw list into the frame.

class DrawManager {
public:
    static void startup();
    static void shutdown();
};
