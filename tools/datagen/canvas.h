#pragma once
// A picture of 16-bit 555 pixels that the art writers draw into before encoding it. Pixel 0 is
// transparent in every art format, so the colour helpers never make 0: black is 0x0001.

#include <cstdint>
#include <string_view>
#include <vector>

namespace datagen {

// A 555 colour of 5-bit components, never 0.
constexpr std::uint16_t Rgb(int r, int g, int b)
{
    const auto clamp = [](int c) { return c < 0 ? 0 : (c > 31 ? 31 : c); };
    const int value = clamp(r) << 10 | clamp(g) << 5 | clamp(b);
    return static_cast<std::uint16_t>(value != 0 ? value : 1);
}

// The colour with each component scaled by percent / 100 (never 0).
std::uint16_t Shade(std::uint16_t colour, int percent);
// A deterministic value 0-255 for a position and a seed (texture noise).
int Noise(int x, int y, int seed);

struct Point {
    double x;
    double y;
};

class Canvas {
public:
    Canvas(int width, int height, std::uint16_t fill = 0);

    int Width() const { return width; }
    int Height() const { return height; }
    // 0 outside the picture.
    std::uint16_t At(int x, int y) const
    {
        return Inside(x, y) ? pixels[Offset(x, y)] : 0;
    }
    // Drawing outside the picture is cut away.
    void Set(int x, int y, std::uint16_t colour)
    {
        if (Inside(x, y))
            pixels[Offset(x, y)] = colour;
    }
    // Rectangles are [x0, x1) x [y0, y1).
    void FillRect(int x0, int y0, int x1, int y1, std::uint16_t colour);
    void FrameRect(int x0, int y0, int x1, int y1, int thickness, std::uint16_t colour);
    void FillEllipse(double cx, double cy, double rx, double ry, std::uint16_t colour);
    // Fills the pixels whose centres lie inside the polygon (even-odd rule).
    void FillPolygon(const std::vector<Point>& points, std::uint16_t colour);
    void Line(double x0, double y0, double x1, double y1, double thickness, std::uint16_t colour);
    // Capital letters, digits and some punctuation in a 5 x 7 font (lower case is drawn in
    // capitals), each glyph `scale` pixels per dot and 6 x scale wide.
    void Text(int x, int y, std::string_view text, std::uint16_t colour, int scale = 1);
    void CentredText(int centreX, int y, std::string_view text, std::uint16_t colour, int scale = 1);
    static int TextWidth(std::string_view text, int scale = 1);

    const std::vector<std::uint16_t>& Pixels() const { return pixels; }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::size_t Offset(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }

    int width;
    int height;
    std::vector<std::uint16_t> pixels;
};

}  // namespace datagen
