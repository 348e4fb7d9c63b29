#pragma once
// Profiling hooks that the entry point calls; they measure nothing.

class PerformanceManager {
public:
    static void start();
    static void stop();
    // Called after each pass of the main loop that ran the game tick.
    static void update();
};
