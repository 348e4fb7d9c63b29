/*
 * Makes the small picture window for one particle, converting its pixels to the display format,
 * and reports its deletion to WeatherManager.
 */
#include "gui/weatherparticle.h"

#include <array>

#include "gui/weathermanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

constexpr int NO_WORLD_ART = 0;
constexpr int NO_GUMP_ART = -1;
using PICTURE = std::array<std::uint16_t, CWeatherParticle::SIZE * CWeatherParticle::SIZE>;

// The 555 picture in the display's format.
PICTURE InDisplayFormat(const std::uint16_t* picture)
{
    PICTURE shown{};
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = use565 ? convert555To565(picture[i]) : picture[i];
    return shown;
}

}  // namespace

// The converted array is a temporary that lives only until the base constructor returns.
CWeatherParticle::CWeatherParticle(int atX, int atY, const std::uint16_t* picture)
    : CMapAlignedDumbGump(atX, atY, nullptr, SIZE, SIZE, NO_WORLD_ART, InDisplayFormat(picture).data(), NO_GUMP_ART)
{
    name = NAME;
}

CWeatherParticle::~CWeatherParticle()
{
    // Runs on every delete; WeatherManager's own deletes have emptied the slot beforehand, so
    // nothing is marked.
    WeatherManager::ParticleDeleted(this);
}

void CWeatherParticle::PaintArt(int art)
{
    // Without a current frame, nothing is drawn.
    if (std::uint16_t* bitmap = CurrentFrame())
        CopyGumpToBuf(pixcpy, art, 0, 0, BitmapPixels(bitmap), SIZE, SIZE);
}
