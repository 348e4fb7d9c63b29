#pragma once
// The 8-bit fonts.

class FontManager {
public:
    static void startup();
    static void shutdown();
};
