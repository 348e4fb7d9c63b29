#pragma once
// The frame buffer that the rest of the client draws into and shows: one block of 16-bit pixels
// of the main window's size (GetWidth() pixels to a row, no padding), shown in the window. The
// renderer keeps the world view in it as a ring; BlitFrame4 shows the ring unrolled from a start
// pixel.

#include <cstdint>

#include "platform/idlewait.h"

class InputTargets;

class FrameBuf {
public:
    virtual ~FrameBuf() = default;
    // Opens the display, the window and the frame; nonzero on success. Never ends the program.
    virtual int OpenDisplay(int width, int height, int depth) = 0;
    // Releases everything OpenDisplay made.
    virtual void CloseDisplay() = 0;
    // Copies the whole frame to the window at (0, 0).
    virtual void BlitFrame() = 0;
    // Copies the frame as a ring whose picture starts at pixel (x, y).
    virtual void BlitFrame4(int x, int y) = 0;
    virtual void ToggleFullScreen() = 0;
    // 768 bytes of red, green, blue: a 256-entry colour map for 8-bit displays.
    virtual void CreatePalette(unsigned char* rgb) = 0;
    virtual void SetPalette() = 0;
    virtual void DestroyPalette() = 0;
    // The frame's first pixel, or null while the display is closed.
    virtual std::uint16_t* GetFramePtr() = 0;
    // Handles every pending window-system event, then returns.
    virtual void HandleEvents() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // What the idle main loop waits for from the window system: its connection, or the word that
    // events wait already. A frame buffer without one gives nothing to watch.
    virtual WAIT_DESCRIPTOR WaitDescriptor() { return {}; }
};

// The one frame buffer, made by the program entry; null before and after.
extern FrameBuf* frameBuf;

// The frame's pixels while the main bitmap is allocated, else null. The renderer draws into it
// (as GraphicManager::pMainBitmap); DoMainBlit shows it.
extern std::uint16_t* mainBitmap;

// The ring offset of the world view in the frame: view pixel (x, y) lives at linear position
// (drawOffset + y * screenWidth + x) modulo screenWidth * screenHeight. The renderer scrolls it;
// DoMainBlit unrolls the ring from it.
extern std::int32_t drawOffset;
extern std::int32_t drawOffsetX;  // drawOffset mod screenWidth
extern std::int32_t drawOffsetY;  // drawOffset / screenWidth

// A new, closed frame buffer for this platform (owned by the caller) that hands its input to
// `targets`, which must outlive it.
FrameBuf* CreateFrameBuf(InputTargets& targets);

// Display depths: 555 and 565 pixels.
constexpr int DEPTH_555 = 15;
constexpr int DEPTH_565 = 16;

// The depth a display is asked for first: 16 when use565 is set, else 15.
int PreferredDepth();
// The depth asked for when the preferred one is refused.
int OtherDepth(int depth);
// Opens the display at the preferred depth, or else once more at the other one; nonzero when
// either opened.
int OpenAtEitherDepth(FrameBuf& frameBuffer, int width, int height);

// Fits the frame to screenWidth x screenHeight, reopening the display (a new window) when the
// size changed, and points mainBitmap at it; then the whole frame is repainted
// (platformHooks.repaintWholeFrame). When no display opens at the new size the program ends with
// status 1.
void AllocateMainBitmap();
// Forgets the main bitmap (mainBitmap becomes null); the frame itself stays.
void FreeMainBitmap();
