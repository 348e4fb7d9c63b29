#pragma once
// The main window's own pixels, for the software cursor that is drawn on the window between
// frames (the frame itself reaches the window through the frame buffer's blit). Pixels are 16-bit
// frame pixels whatever the display holds. Every call is made with glb_MouseRedrawSection held.

#include <cstdint>

class WindowPixels {
public:
    virtual ~WindowPixels() = default;
    // The pointer's position in the window; false when the pointer is on another screen or no
    // window is open.
    virtual bool QueryPointer(int* x, int* y) = 0;
    // Reads the w x h pixels at (x, y) of the window into rows of `stride` pixels; false when the
    // server refuses (a part of the rectangle off the window).
    virtual bool Read(int x, int y, int w, int h, std::uint16_t* pixels, int stride) = 0;
    // Puts w x h pixels (rows of `stride` pixels) at (x, y) of the window; they show at the next
    // Read or Flush.
    virtual void Put(int x, int y, int w, int h, const std::uint16_t* pixels, int stride) = 0;
    // Sends what was put to the display.
    virtual void Flush() = 0;
};

// The open main window's pixels, null while none is open. The frame buffer sets it when it
// opens and clears it when it closes; tests set a stand-in of their own.
extern WindowPixels* windowPixels;
