#pragma once
// The run-length art and pixel-operation service of the renderer.

class SkipDrawHandler {
public:
    static void startup();
    static void shutdown();
};
