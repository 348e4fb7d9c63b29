#pragma once
// The frame buffer on the X Window System: one display connection, one window with its
// window-manager hints, and the frame as an image in MIT shared memory when the server offers it.
// A server with a 15- or 16-bit TrueColor visual shows the frame as it is; a server with neither
// (most of today's, which offer only 24 bits) gets each blitted piece converted to its own pixels,
// while the frame and every drawing routine stay 16-bit. The same class empties the X event queue
// and hands the translated input to its InputTargets.

#include <cstdint>
#include <memory>

#include "platform/framebuf.h"

class InputTargets;

// The depth last asked of OpenDisplay (read by the cursor code).
extern int hackDepth;

class X_FrameBuf final : public FrameBuf {
public:
    // A closed frame buffer; `targets` receives the input of every later window and must outlive it.
    explicit X_FrameBuf(InputTargets& targets);
    ~X_FrameBuf() override;
    X_FrameBuf(const X_FrameBuf&) = delete;
    X_FrameBuf& operator=(const X_FrameBuf&) = delete;

    // Depth 15 or 16 (8 would choose a palette visual). Refuses a second opening.
    int OpenDisplay(int width, int height, int depth) override;
    void CloseDisplay() override;
    void BlitFrame() override;
    // 0 <= x < width and 0 <= y < height; anything else is refused with an error line.
    void BlitFrame4(int x, int y) override;
    void ToggleFullScreen() override;
    // Only a palette visual takes a colour map; on any other the call is refused with a warning.
    void CreatePalette(unsigned char* rgb) override;
    void SetPalette() override;
    void DestroyPalette() override;
    std::uint16_t* GetFramePtr() override;
    void HandleEvents() override;
    int GetWidth() override;
    int GetHeight() override;
    // The display connection's descriptor; ready when events wait in Xlib's queue already.
    WAIT_DESCRIPTOR WaitDescriptor() override;

    // How the open frame reaches the window.
    bool UsesSharedMemory() const;
    bool UsesSharedPixmap() const;
    bool ConvertsPixels() const;
    // The window's X id, 0 while closed.
    std::uint32_t GetWindowId() const;

    struct Session;  // the X resources of one opening

private:
    InputTargets& targets;
    std::unique_ptr<Session> session;
    // The display connection of an opening that failed, kept for the next one: an X server that
    // resets when its last client leaves would drop or delay a connection made right after.
    std::unique_ptr<Session> spareConnection;
    int open = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int bytesPerPixel = 0;
};
