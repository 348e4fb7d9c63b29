/*
 * Creates the frame buffer, opens it at one of two pixel depths and refits it when the screen size
 * changes. AllocateMainBitmap reopens the display if needed, fetches the pixel pointer again, then
 * asks for a repaint.
 */
#include "platform/framebuf.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "platform/windowpixels.h"
#include "platform/xframebuf.h"

FrameBuf* frameBuf = nullptr;
WindowPixels* windowPixels = nullptr;
std::uint16_t* mainBitmap = nullptr;
std::int32_t drawOffset = 0;
std::int32_t drawOffsetX = 0;
std::int32_t drawOffsetY = 0;

FrameBuf* CreateFrameBuf(InputTargets& targets)
{
    return EK_NEW X_FrameBuf(targets);
}

int PreferredDepth()
{
    return use565 ? DEPTH_565 : DEPTH_555;
}

int OtherDepth(int depth)
{
    // Subtracting from the sum swaps the pair: 31 - 15 is 16, and 31 - 16 is 15.
    return DEPTH_555 + DEPTH_565 - depth;
}

int OpenAtEitherDepth(FrameBuf& frameBuffer, int width, int height)
{
    const int first = PreferredDepth();
    if (frameBuffer.OpenDisplay(width, height, first) != 0)
        return 1;
    return frameBuffer.OpenDisplay(width, height, OtherDepth(first));
}

namespace {

void reopenAtScreenSize()
{
    frameBuf->CloseDisplay();
    const int firstDepth = PreferredDepth();
    if (OpenAtEitherDepth(*frameBuf, screenWidth, screenHeight) != 0)
        return;
    std::fprintf(stderr, "AllocateMainBitmap: Failed to initialize %dx%dx%d display.\n", screenWidth, screenHeight,
                 firstDepth);
    // Cleared before std::exit, so that exit handlers find no frame buffer.
    delete frameBuf;
    frameBuf = nullptr;
    std::exit(EXIT_FAILURE);
}

void fitFrameToScreen()
{
    // Held until the new pointer is stored, so other holders of this mutex never meet a
    // half-reopened frame.
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    KeepGameAreaInWindow();
    if (frameBuf->GetWidth() != screenWidth || frameBuf->GetHeight() != screenHeight)
        reopenAtScreenSize();
    // Needed even at an unchanged size, because FreeMainBitmap may have cleared it.
    mainBitmap = frameBuf->GetFramePtr();
}

}  // namespace

void AllocateMainBitmap()
{
    if (frameBuf != nullptr)
        fitFrameToScreen();
    else
        mainBitmap = nullptr;
    if (platformHooks.repaintWholeFrame != nullptr)
        platformHooks.repaintWholeFrame();
}

void FreeMainBitmap()
{
    mainBitmap = nullptr;
}
