/*
 * Darkens the frame in place, one step per call, with fadingScreen as both step counter and lock:
 * while it is not 0, DirtyRect and InvalidateScreen ignore requests, so they cannot start a
 * repaint over the darkened picture. The last step releases the lock and hands over to the ghost
 * or menu hook.
 */
#include "render/deathfade.h"

#include "app/settings.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/renderhooks.h"

namespace {

constexpr int LAST_FADE_STEP = 31;
constexpr int TEXT_FROM_STEP = 16;
constexpr int DEATH_TEXT_HUE = 0;
constexpr int DEATH_TEXT_FONT = 3;

// One unit off every non-zero component.
std::uint16_t Faded(std::uint16_t p)
{
    std::uint16_t out = p;
    if (use565) {
        if ((p & 0xF800) != 0)
            out = static_cast<std::uint16_t>(out - 0x0800);
        // Green drops by 2 of its 64 levels, keeping pace with five-bit red and blue;
        // convert555To565 leaves the lowest green bit 0.
        if ((p & 0x07C0) != 0)
            out = static_cast<std::uint16_t>(out - 0x0040);
    } else {
        if ((p & 0x7C00) != 0)
            out = static_cast<std::uint16_t>(out - 0x0400);
        if ((p & 0x03E0) != 0)
            out = static_cast<std::uint16_t>(out - 0x0020);
    }
    if ((p & 0x001F) != 0)
        out = static_cast<std::uint16_t>(out - 1);
    return out;
}

void FadeView()
{
    std::uint16_t* const ring = GraphicManager::pMainBitmap;
    if (ring == nullptr)
        return;
    const int size = screenWidth * screenHeight;
    const int width = GraphicManager::getGameplayWindowPixelWidth();
    int position = drawOffset;
    for (int y = 0; y < GraphicManager::getGameplayWindowPixelHeight(); ++y) {
        for (int x = 0; x < width; ++x) {
            // Both position and x stay below the ring size, so one subtraction is enough to wrap.
            int at = position + x;
            if (at >= size)
                at -= size;
            ring[at] = Faded(ring[at]);
        }
        position += screenWidth;
        if (position >= size)
            position -= size;
    }
}

void EndFade()
{
    // Must be 0 before InvalidateScreen, which returns at once during a fade.
    fadingScreen = 0;
    InvalidateScreen();
    if (assumePlayAsGhost)
        RenderHooks::SendPlayAsGhost();
    else
        RenderHooks::OpenDeathMenu();
}

}  // namespace

void DeathFadeStep()
{
    FadeView();
    ++fadingScreen;
    if (fadingScreen == TEXT_FROM_STEP)
        RenderHooks::ShowTextInMiddle("You are dead.", DEATH_TEXT_HUE, DEATH_TEXT_FONT);
    // Starting from 1, the 31st call raises the counter to 32 and ends the fade.
    if (fadingScreen > LAST_FADE_STEP)
        EndFade();
}
