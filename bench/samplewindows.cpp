/*
 * Starts the window services over an opened sample data set and lends them a frame to draw into.
 * The destructor stops the window, mouse and font managers in reverse order; the data set, a
 * member, closes after that.
 */
#include "samplewindows.h"

#include "benchsupport.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"

namespace bench {

SampleWindows::SampleWindows(std::uint16_t background)
{
    if (!ok())
        return;
    if (PointerManager == nullptr)
        CreatePointerManager();
    HueManager::startup();
    FontManager::startup();
    MouseManager::startup();
    CGumpManager::startup();
    CGumpManager::fNoBitmap = 0;
    screenWidth = FRAME_WIDTH;
    screenHeight = FRAME_HEIGHT;
    frame.assign(FRAME_PIXELS, background);
    // Only the address is handed over, so resizing `frame` later could leave this pointer
    // dangling.
    GraphicManager::pMainBitmap = frame.data();
}

SampleWindows::~SampleWindows()
{
    if (!ok())
        return;
    CGumpManager::shutdown();
    MouseManager::shutdown();
    FontManager::shutdown();
    GraphicManager::pMainBitmap = nullptr;
}

}  // namespace bench
