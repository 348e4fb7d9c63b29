#pragma once
// Houses and boats.

class MzudeRinager {
public:
    static void startup();
    static void shutdown();
};
