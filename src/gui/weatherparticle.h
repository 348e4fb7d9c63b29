#pragma once
// CWeatherParticle: one drop of rain or flake of snow, a passive 3 x 3 picture placed relative to
// the game area (CMapAlignedDumbGump) and linked as a top-level window, so that the window
// framework draws it over the world like any window. No click reaches it and Escape never closes
// it; WeatherManager moves it each tick and places it anew when its life ends or it leaves the
// view.

#include <cstdint>

#include "gui/mapaligneddumbgump.h"

class CWeatherParticle : public CMapAlignedDumbGump {
public:
    static constexpr int SIZE = 3;
    static constexpr const char* NAME = "weather particle";

    // A particle at (x, y) of the game area showing `picture` (SIZE x SIZE pixels in 555, row by
    // row, shown in the display's format); not linked yet.
    CWeatherParticle(int x, int y, const std::uint16_t* picture);
    // Tells the weather when other code deletes the particle.
    ~CWeatherParticle() override;

    // Draws gump art `art` over the picture at (0, 0), cut to its 3 x 3 pixels.
    void PaintArt(int art);

    std::int32_t life = 0;
    std::int32_t xSpeed = 0;  // pixels to the left per tick
    std::int32_t ySpeed = 0;  // pixels down per tick
};
