#pragma once
// The animation data of the item art.

class animCrap {
public:
    static void startup();
    static void shutdown();
};
