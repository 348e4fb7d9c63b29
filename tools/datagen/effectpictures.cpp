/*
 * Draws the frames of the effects and stamps each with its id and frame number. The CYCLES table
 * drives the item art: the list of graphics, the membership test and the choice of picture all
 * read it, so they cannot disagree about which ids are effects. A cycle added to the table is
 * drawn as an explosion unless EffectPicture gets a branch for it. The bolts are gump art and
 * bypass the table.
 */
#include "datagen/effectpictures.h"

#include <string>

#include "datagen/sampleworld.h"

namespace datagen {

namespace {

namespace effect = world::effect;

constexpr std::uint16_t WHITE = Rgb(31, 31, 31);
constexpr std::uint16_t BLACK = Rgb(0, 0, 0);
constexpr int EXPLOSION_SIZE = 64;
constexpr int FIREBALL_WIDTH = 36;
constexpr int FIREBALL_HEIGHT = 36;

// A cycle covers the consecutive ids from first to first + frames - 1.
struct Cycle {
    std::uint16_t first;
    int frames;
};
constexpr Cycle CYCLES[] = {
    {effect::PLACE_EXPLOSION, effect::PLACE_EXPLOSION_FRAMES},
    {effect::MOBILE_EXPLOSION, effect::MOBILE_EXPLOSION_FRAMES},
    {effect::FIREBALL, effect::FIREBALL_FRAMES},
};

const Cycle* CycleOf(std::uint16_t graphic)
{
    for (const Cycle& cycle : CYCLES)
        if (graphic >= cycle.first && graphic < cycle.first + cycle.frames)
            return &cycle;
    return nullptr;
}

// The id on one line and "F" with the frame on the next, black on a white plate.
void Label(Canvas& picture, int top, int id, int frame)
{
    const std::string idText = std::to_string(id);
    std::string frameText(1, 'F');
    frameText += std::to_string(frame);
    // The plate is as wide as the id needs: five digits take 5 * 6 - 1 = 29 pixels, plus 2, which
    // still fits the 36 pixels of a fireball. Its 18 rows hold two lines of 7 dots, starting at
    // rows 1 and 10.
    const int width = Canvas::TextWidth(idText) + 2;
    const int left = (picture.Width() - width) / 2;
    picture.FillRect(left, top, left + width, top + 18, WHITE);
    picture.CentredText(picture.Width() / 2, top + 1, idText, BLACK);
    picture.CentredText(picture.Width() / 2, top + 10, frameText, BLACK);
}

Canvas Explosion(std::uint16_t graphic, const Cycle& cycle)
{
    const int frame = graphic - cycle.first;
    Canvas picture(EXPLOSION_SIZE, EXPLOSION_SIZE);
    // Counting from frame + 1 makes the last frame reach exactly 1, where the radius is 8 + 22 =
    // 30 and stays inside the half size of 32.
    const double grow = static_cast<double>(frame + 1) / cycle.frames;
    const double centre = EXPLOSION_SIZE / 2.0, outer = 8 + 22 * grow;
    const bool atMobile = cycle.first == effect::MOBILE_EXPLOSION;
    picture.FillEllipse(centre, centre, outer, outer, atMobile ? Rgb(24, 4, 28) : Rgb(31, 10, 0));
    picture.FillEllipse(centre, centre, outer * 0.65, outer * 0.65, atMobile ? Rgb(30, 16, 31) : Rgb(31, 24, 2));
    Label(picture, EXPLOSION_SIZE / 2 - 9, graphic, frame);
    return picture;
}

Canvas Fireball(std::uint16_t graphic)
{
    const int frame = graphic - effect::FIREBALL;
    Canvas picture(FIREBALL_WIDTH, FIREBALL_HEIGHT);
    // The radius switches between 8 and 9 from frame to frame. Centred on row 9, the larger ball
    // fills rows 0 to 17, and the label starts right below at 36 - 18 = 18.
    picture.FillEllipse(FIREBALL_WIDTH / 2.0, 9, 8 + frame % 2, 8 + frame % 2, Rgb(31, 8, 0));
    picture.FillEllipse(FIREBALL_WIDTH / 2.0, 9, 4, 4, Rgb(31, 28, 8));
    Label(picture, FIREBALL_HEIGHT - 18, graphic, frame);
    return picture;
}

}  // namespace

std::vector<std::uint16_t> EffectArtGraphics()
{
    std::vector<std::uint16_t> graphics;
    for (const Cycle& cycle : CYCLES)
        for (int k = 0; k < cycle.frames; ++k)
            graphics.push_back(static_cast<std::uint16_t>(cycle.first + k));
    return graphics;
}

bool IsEffectArt(std::uint16_t graphic)
{
    return CycleOf(graphic) != nullptr;
}

Canvas EffectPicture(std::uint16_t graphic)
{
    const Cycle* const cycle = CycleOf(graphic);
    // A graphic outside every cycle still gets a valid picture, a single white pixel.
    if (cycle == nullptr)
        return Canvas(1, 1, WHITE);
    if (cycle->first == effect::FIREBALL)
        return Fireball(graphic);
    return Explosion(graphic, *cycle);
}

Canvas BoltPicture(int frame)
{
    Canvas picture(effect::BOLT_WIDTH, effect::BOLT_HEIGHT);
    double x = effect::BOLT_WIDTH / 2.0, y = 0;
    // Each step goes down 14 to 23 rows, so the loop ends. The last one may pass the bottom edge
    // by a few rows, which the canvas cuts off.
    while (y < effect::BOLT_HEIGHT - 20) {
        // Noise depends on frame and height alone, so each run draws the same bolt for a frame.
        // The bends stay between x = 8 and x = 32.
        const double nextX = 8 + Noise(frame, static_cast<int>(y), 7) % 25;
        const double nextY = y + 14 + Noise(frame, static_cast<int>(y), 8) % 10;
        picture.Line(x, y, nextX, nextY, 4, Rgb(16, 24, 31));
        // The thin white core must follow the wider blue line, which would otherwise cover it.
        picture.Line(x, y, nextX, nextY, 2, WHITE);
        x = nextX;
        y = nextY;
    }
    Label(picture, effect::BOLT_HEIGHT - 18, effect::FIRST_BOLT_GUMP + frame, frame);
    return picture;
}

}  // namespace datagen
