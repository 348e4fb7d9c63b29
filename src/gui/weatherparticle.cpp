#include "gui/weatherparticle.h"

#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

CWeatherParticle::CWeatherParticle(int atX, int atY, const std::uint16_t* picture)
    : CGump(atX, atY, nullptr, nullptr, 1, SIZE, SIZE)
{
    name = NAME;
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* const bitmap = CurrentFrame();
    if (bitmap == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(bitmap);
    for (int i = 0; i < SIZE * SIZE; ++i)
        pixels[i] = use565 ? convert555To565(picture[i]) : picture[i];
}

void CWeatherParticle::PaintArt(int art)
{
    if (std::uint16_t* bitmap = CurrentFrame())
        CopyGumpToBuf(pixcpy, art, 0, 0, BitmapPixels(bitmap), SIZE, SIZE);
}
