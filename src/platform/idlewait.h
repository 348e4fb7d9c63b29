#pragma once
// The idle wait of the main loop. A pass that finds nothing to do sleeps in the system until one
// of the loop's input sources has something for it or its next timed work is due, instead of
// going round again at once.

#include <cstdint>
#include <span>

// One input source of the main loop: a descriptor to watch, or the word that it has work now.
struct WAIT_DESCRIPTOR {
    int descriptor = -1;  // -1: nothing to watch
    bool read = false;    // wake when it can be read (or has failed)
    bool write = false;   // wake when it can be written
    bool ready = false;   // the source has work already: do not sleep
};

// Sleeps until one of the watched descriptors is ready, WakeWaiter is called or `milliseconds`
// have passed. Returns at once when a source is ready or the time is 0; a signal ends the sleep
// early.
void WaitForWork(std::span<const WAIT_DESCRIPTOR> sources, std::uint32_t milliseconds);

// Ends the current or the next WaitForWork early. Safe from any thread: another thread whose work
// left input waiting for the main loop (the mouse thread's display calls can read events into
// Xlib's queue, which the window's descriptor no longer shows) calls it.
void WakeWaiter();
