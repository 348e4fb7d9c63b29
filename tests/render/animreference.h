#pragma once
// A reference painter of animation frames for the pictures of the mobile tests, written apart from
// the client's drawing: it paints the frames the generator draws (datagen::AnimationFrame, palette
// indices and the shared palette, hue ramps as the generator writes them) straight from the rules
// of the format: the anchor at the frame's bottom centre, mirrored facings from the columns read
// right to left, the hue modes, the shadow squashed to the even rows and sheared.

#include <cstdint>
#include <vector>

#include "datagen/animwriter.h"
#include "datagen/hueswriter.h"
#include "pngimage.h"

namespace rendertest {

class AnimReference {
public:
    explicit AnimReference(Picture& picture) : out(picture), palette(datagen::AnimPalette()) {}

    // Paints frame `frame` of an animation's action in a stored direction, its anchor at view
    // pixel (ax, ay), with a hue word (bits 0-13 hue 1-3000, 0x4000 shade, 0x8000 greys only).
    void Frame(int animation, int action, int direction, int frame, bool mirror, int ax, int ay, int hueWord)
    {
        const datagen::AnimFrame f = datagen::AnimationFrame(animation, action, direction, frame);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (const int index = f.At(x, y); index >= 0)
                    Paint(Column(f, x, mirror, ax), ay - f.height + y,
                          palette[static_cast<std::size_t>(index)], hueWord);
    }

    // The frame's shadow: the even rows above the anchor at half their height, each moved right by
    // half its height; every covered pixel halved.
    void Shadow(int animation, int action, int direction, int frame, bool mirror, int ax, int ay)
    {
        const datagen::AnimFrame f = datagen::AnimationFrame(animation, action, direction, frame);
        for (int y = 0; y < f.height; ++y) {
            const int above = y - f.height;  // negative: rows above the anchor
            if (above % 2 != 0)
                continue;
            const int half = above / 2;
            for (int x = 0; x < f.width; ++x)
                if (f.At(x, y) >= 0)
                    if (std::uint16_t* p = At(Column(f, x, mirror, ax) - half, ay + half))
                        *p = static_cast<std::uint16_t>((*p & 0x7BDE) >> 1);
        }
    }

    // What a palette colour becomes over `beneath` under a hue word.
    static std::uint16_t Hued(std::uint16_t beneath, std::uint16_t c, int hueWord)
    {
        const int hue = hueWord & 0x3FFF;
        if (hue < 1 || hue > 3000)
            return c;
        const bool shade = (hueWord & 0x4000) != 0, partial = (hueWord & 0x8000) != 0;
        const bool grey = ((c >> 10) & 31) == ((c >> 5) & 31) && ((c >> 5) & 31) == (c & 31);
        if (partial && !grey)
            return c;
        if (!shade)
            return datagen::HueColour(hue, (c >> 10) & 31);
        int level = 23 - ((c >> 10) & 31);
        level = level < 0 ? 0 : level;
        const auto darker = [level](int k) { return k * (32 - level) / 32; };
        return static_cast<std::uint16_t>(darker((beneath >> 10) & 31) << 10 | darker((beneath >> 5) & 31) << 5 |
                                          darker(beneath & 31));
    }

private:
    static int Column(const datagen::AnimFrame& f, int x, bool mirror, int ax)
    {
        return mirror ? ax + f.centreX - 1 - x : ax - f.centreX + x;
    }

    std::uint16_t* At(int x, int y)
    {
        if (x < 0 || y < 0 || x >= out.width || y >= out.height)
            return nullptr;
        return &out.pixels[static_cast<std::size_t>(y * out.width + x)];
    }

    void Paint(int x, int y, std::uint16_t colour, int hueWord)
    {
        if (std::uint16_t* p = At(x, y))
            *p = Hued(*p, colour, hueWord);
    }

    Picture& out;
    std::vector<std::uint16_t> palette;
};

}  // namespace rendertest
