/*
 * Turns radians into a 256-step angle and draws the item art of an effect fixed on a mobile into
 * the frame.
 */
#include "render/effectart.h"

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/worldview.h"

namespace {

// The turn's scale: a half turn is 128 steps of a pi taken as 3.14152.
constexpr float HALF_TURN_STEPS = 128.0f;
constexpr float HALF_TURN_RADIANS = 3.14152f;

}  // namespace

std::uint8_t degrees(float radians)
{
    // The step through int lets negative angles wrap: 1.6 gives 65.19 and so 65, while -1.6 gives
    // -65 and so 191.
    return static_cast<std::uint8_t>(static_cast<int>(radians * HALF_TURN_STEPS / HALF_TURN_RADIANS));
}

void DrawMissile(std::uint16_t graphic, std::uint8_t, const RECT* rect, const RECT* clip)
{
    const std::uint16_t* art = SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART + graphic);
    if (art == nullptr)
        return;
    SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
    DoDrawSkip(pixcpy, art, clip, rect->left - theScreenX, rect->top - theScreenY);
}
