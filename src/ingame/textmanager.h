#pragma once
// The journal and system messages.

#include <cstdio>

class TextManager {
public:
    static void startup();
    static void shutdown();
};

// The journal file while one is written (plain stdio, not the file service), else null. The
// program entry closes it after the main loop.
extern std::FILE* journalfp;
