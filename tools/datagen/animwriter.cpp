#include "datagen/animwriter.h"

#include <cmath>

#include "datagen/canvas.h"
#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

using namespace world;

enum Paint { OUTLINE = 0, SKIN, SHIRT, TROUSERS, HAIR, EYES, BELT, SHOES };

constexpr int FIGURE_WIDTH = 40;
constexpr int FIGURE_HEIGHT = 64;
constexpr int DEATH_WIDTH = 100;
constexpr double PI = 3.14159265358979;

// Figures are drawn into a canvas of palette index + 1 (so 0 stays transparent).
void Limb(Canvas& figure, double x0, double y0, double x1, double y1, Paint paint)
{
    figure.Line(x0, y0, x1, y1, 4, static_cast<std::uint16_t>(paint + 1));
}

// A person standing, walking or running; `swing` moves the arms and legs (-1 to 1), `lean`
// tilts the body forwards. The face shows the direction: 0 towards the viewer, 2 to the left,
// 4 away.
Canvas Person(int direction, double swing, double lean)
{
    Canvas figure(FIGURE_WIDTH, FIGURE_HEIGHT);
    const auto paint = [](Paint p) { return static_cast<std::uint16_t>(p + 1); };
    const double cx = FIGURE_WIDTH / 2.0 - lean;
    Limb(figure, 17, 40, 17 + swing * 6, 60, TROUSERS);
    Limb(figure, 23, 40, 23 - swing * 6, 60, TROUSERS);
    figure.FillRect(static_cast<int>(14 + swing * 6), 59, static_cast<int>(20 + swing * 6), 63, paint(SHOES));
    figure.FillRect(static_cast<int>(20 - swing * 6), 59, static_cast<int>(26 - swing * 6), 63, paint(SHOES));
    figure.FillRect(static_cast<int>(cx - 7), 17, static_cast<int>(cx + 7), 40, paint(SHIRT));
    figure.FillRect(static_cast<int>(cx - 7), 37, static_cast<int>(cx + 7), 40, paint(BELT));
    Limb(figure, cx - 8, 19, cx - 9 - swing * 6, 36, SHIRT);
    Limb(figure, cx + 8, 19, cx + 9 + swing * 6, 36, SHIRT);
    figure.FillEllipse(cx, 10, 7, 7, paint(OUTLINE));
    figure.FillEllipse(cx, 10, 6, 6, paint(direction == 4 ? HAIR : SKIN));
    figure.FillRect(static_cast<int>(cx - 6), 3, static_cast<int>(cx + 6), 6, paint(HAIR));
    if (direction < 4) {
        const double shift = direction == 0 ? 0 : (direction == 2 ? -4 : -2);
        figure.FillRect(static_cast<int>(cx - 3 + shift), 9, static_cast<int>(cx - 1 + shift), 11, paint(EYES));
        if (direction != 2)
            figure.FillRect(static_cast<int>(cx + 1 + shift), 9, static_cast<int>(cx + 3 + shift), 11, paint(EYES));
    }
    return figure;
}

// The standing figure sinking to the ground: at step k of death it is squashed to a lower
// height and spread wider about its feet.
Canvas Fallen(int direction, int step)
{
    const Canvas standing = Person(direction, 0, 0);
    Canvas fallen(DEATH_WIDTH, FIGURE_HEIGHT);
    const double lower = 1.0 - 0.16 * step, wider = 1.0 + 0.3 * step;
    for (int y = 0; y < FIGURE_HEIGHT; ++y) {
        for (int x = 0; x < DEATH_WIDTH; ++x) {
            const double sx = FIGURE_WIDTH / 2.0 + (x + 0.5 - DEATH_WIDTH / 2.0) / wider;
            const double sy = FIGURE_HEIGHT - (FIGURE_HEIGHT - (y + 0.5)) / lower;
            fallen.Set(x, y, standing.At(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
        }
    }
    return fallen;
}

AnimFrame FromCanvas(const Canvas& figure)
{
    AnimFrame frame{figure.Width(), figure.Height(), figure.Width() / 2, {}};
    for (const std::uint16_t value : figure.Pixels())
        frame.indices.push_back(static_cast<int>(value) - 1);
    return frame;
}

void WriteFrame(ByteWriter& bytes, const AnimFrame& frame)
{
    bytes.I16(frame.centreX);
    bytes.I16(0);
    bytes.I16(frame.width);
    bytes.I16(frame.height);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width;) {
            const auto at = [&](int column) { return frame.indices[static_cast<std::size_t>(y * frame.width + column)]; };
            if (at(x) < 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < frame.width && at(x) >= 0)
                ++x;
            const std::uint32_t runX = static_cast<std::uint32_t>(start - frame.centreX) & 0x3FF;
            const std::uint32_t runY = static_cast<std::uint32_t>(y - frame.height) & 0x3FF;
            bytes.U32(runX << 22 | runY << 12 | static_cast<std::uint32_t>(x - start));
            for (int column = start; column < x; ++column)
                bytes.U8(static_cast<std::uint32_t>(at(column)));
        }
    }
    bytes.U32(ANIM_FRAME_END);
}

}  // namespace

std::vector<std::uint16_t> AnimPalette()
{
    std::vector<std::uint16_t> palette(ANIM_PALETTE_COLOURS);
    const std::uint16_t paints[] = {Rgb(2, 2, 2),    Rgb(28, 21, 16), Rgb(6, 10, 26), Rgb(12, 8, 4),
                                    Rgb(20, 14, 4),  Rgb(31, 31, 31), Rgb(16, 16, 16), Rgb(8, 5, 2)};
    for (int i = 0; i < ANIM_PALETTE_COLOURS; ++i)
        palette[static_cast<std::size_t>(i)] = Rgb(i % 32, (i * 3) % 32, (i * 7) % 32);
    for (std::size_t i = 0; i < std::size(paints); ++i)
        palette[i] = paints[i];
    for (int grey = 0; grey < 32; ++grey)
        palette[static_cast<std::size_t>(ANIM_FIRST_GREY + grey)] = static_cast<std::uint16_t>(grey << 10 | grey << 5 | grey);
    return palette;
}

AnimFrame HumanFrame(int action, int direction, int frame)
{
    switch (action) {
    case body::ACTION_WALK:
        return FromCanvas(Person(direction, std::sin(frame * 2 * PI / 9), 0));
    case body::ACTION_RUN:
        return FromCanvas(Person(direction, 1.4 * std::sin(frame * 2 * PI / 9), 2));
    case body::ACTION_DIE:
        return FromCanvas(Fallen(direction, frame));
    default:
        return FromCanvas(Person(direction, 0, 0));
    }
}

Bytes EncodeAnimRecord(const std::vector<AnimFrame>& frames)
{
    ByteWriter record;
    for (const std::uint16_t colour : AnimPalette())
        record.U16(colour);
    record.U32(static_cast<std::uint32_t>(frames.size()));
    const std::size_t tableAt = record.Size();
    record.Zeros(4 * frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        record.PatchU32(tableAt + 4 * k, static_cast<std::uint32_t>(record.Size() - 2 * ANIM_PALETTE_COLOURS));
        WriteFrame(record, frames[k]);
    }
    return record.Take();
}

void WriteAnimations(OutputDir& out)
{
    IndexedFile animations(ANIM_INDEX_ENTRIES);
    for (const BodyAction& action : HUMAN_ACTIONS) {
        for (int direction = 0; direction < body::DIRECTIONS; ++direction) {
            std::vector<AnimFrame> frames;
            for (int k = 0; k < action.frames; ++k)
                frames.push_back(HumanFrame(action.action, direction, k));
            animations.Set(static_cast<std::size_t>(AnimEntry(body::HUMAN, action.action, direction)),
                           EncodeAnimRecord(frames));
        }
    }
    out.Write("anim.idx", animations.IndexBytes());
    out.Write("anim.mul", animations.DataBytes());
}

}  // namespace datagen
