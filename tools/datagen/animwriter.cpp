/*
 * Draws the sample bodies and worn items in code and writes them as run-length coded, paletted
 * animation records with an index. For each animation, action and direction, WriteAnimations
 * collects the frames from AnimationFrame, which picks a painter and converts its canvas to
 * palette indices, and EncodeAnimRecord packs them behind a palette. A person's body and worn
 * pieces are painted separately but from the same pose and in the same box, so they line up when
 * drawn over each other. The hair styles are aliased last, because they refer to entries stored
 * before.
 */
#include "datagen/animwriter.h"

#include <cmath>
#include <iterator>
#include <string>

#include "datagen/canvas.h"
#include "datagen/indexedfile.h"

namespace datagen {

namespace {

using namespace world;

// Palette indices of the paints; the canvases hold index + 1, so that 0 stays transparent.
enum Paint {
    OUTLINE = 0, SKIN, SHIRT, TROUSERS, HAIR, EYES, BELT, SHOES, LABEL, HAT_RED, BLADE, HILT, SHIELD_GREEN,
    SHIELD_RIM, HORSE_BROWN, HORSE_DARK, MONSTER_GREEN, ANIMAL_TAN, LONG_HAIR, SKIRT, NUM_PAINTS
};
// Holds one colour per Paint, in the order of the enum. An entry left out at the end would compile
// and become 0, so extend both together.
constexpr std::uint16_t PAINT_COLOURS[NUM_PAINTS] = {
    Rgb(2, 2, 2),   Rgb(28, 21, 16), Rgb(6, 10, 26),  Rgb(12, 8, 4),   Rgb(20, 14, 4),  Rgb(31, 31, 31),
    Rgb(16, 16, 16), Rgb(8, 5, 2),   Rgb(31, 31, 0),  Rgb(28, 3, 3),   Rgb(26, 26, 28), Rgb(30, 22, 2),
    Rgb(4, 24, 6),  Rgb(2, 12, 3),   Rgb(18, 11, 5),  Rgb(9, 5, 2),    Rgb(8, 22, 6),   Rgb(26, 20, 10),
    Rgb(24, 8, 14), Rgb(22, 4, 18),
};
// AnimPalette writes the greys after the paints, so a paint index reaching into the greys would
// lose its colour.
static_assert(NUM_PAINTS < ANIM_FIRST_GREY);

// SKIN is index 1 and is stored as 2; FromCanvas takes the 1 off again.
constexpr std::uint16_t Ink(int paint)
{
    return static_cast<std::uint16_t>(paint + 1);
}

// The ink of grey g (0-31).
constexpr std::uint16_t GreyInk(int g)
{
    return Ink(ANIM_FIRST_GREY + g);
}

// The painters' fixed coordinates assume this box: the middle is column 20 and the shoes end near
// the bottom row.
constexpr int PERSON_WIDTH = 40;
constexpr int PERSON_HEIGHT = 64;
constexpr int RIDER_LIFT = 16;  // a rider's feet lie this far above the mount's anchor
// Wide enough for a 40 pixel figure up to step 5 of Fallen, where it is spread 2.5 times.
constexpr int DEATH_WIDTH = 100;
constexpr double PI = 3.14159265358979;

// What part of a person a frame shows: the body, or one worn item.
enum class Piece { Body, Shirt, Hat, Sword, Shield, Hair, FacialHair };

// How a person stands in a frame: the face shows the direction (0 towards the viewer, 2 to the
// left, 4 away), `swing` moves the arms and legs (-1 to 1), `lean` tilts the body forwards.
struct Pose {
    int direction;
    double swing;
    double lean;
    bool female;
};

void Limb(Canvas& figure, double x0, double y0, double x1, double y1, int paint)
{
    figure.Line(x0, y0, x1, y1, 4, Ink(paint));
}

// Parts are painted from back to front, each covering what lies below it, so the order of the
// calls matters. Only the upper body follows cx; the legs and shoes keep fixed columns, so leaning
// leaves the feet in place.
void PaintBody(Canvas& figure, const Pose& pose)
{
    const double cx = PERSON_WIDTH / 2.0 - pose.lean, s = pose.swing;
    // The legs swing in opposite directions: at swing 1 the left foot moves from column 17 to 23
    // and the right one from 23 to 17.
    Limb(figure, 17, 40, 17 + s * 6, 60, TROUSERS);
    Limb(figure, 23, 40, 23 - s * 6, 60, TROUSERS);
    figure.FillRect(static_cast<int>(14 + s * 6), 59, static_cast<int>(20 + s * 6), 63, Ink(SHOES));
    figure.FillRect(static_cast<int>(20 - s * 6), 59, static_cast<int>(26 - s * 6), 63, Ink(SHOES));
    if (pose.female)
        figure.FillPolygon({{cx - 7, 36}, {cx + 7, 36}, {cx + 11, 50}, {cx - 11, 50}}, Ink(SKIRT));
    figure.FillRect(static_cast<int>(cx - 7), 17, static_cast<int>(cx + 7), 40, Ink(SHIRT));
    figure.FillRect(static_cast<int>(cx - 7), 37, static_cast<int>(cx + 7), 40, Ink(BELT));
    Limb(figure, cx - 8, 19, cx - 9 - s * 6, 36, SHIRT);
    Limb(figure, cx + 8, 19, cx + 9 + s * 6, 36, SHIRT);
    // Painted before the head, so that the face covers its middle and the hair shows at the sides
    // and below.
    if (pose.female)
        figure.FillRect(static_cast<int>(cx - 8), 4, static_cast<int>(cx + 8), 22, Ink(LONG_HAIR));
    figure.FillEllipse(cx, 10, 7, 7, Ink(OUTLINE));
    // The smaller disc leaves a ring of outline one pixel wide. Seen from behind, the disc takes
    // the hair's colour instead of skin.
    figure.FillEllipse(cx, 10, 6, 6, Ink(pose.direction == 4 ? (pose.female ? LONG_HAIR : HAIR) : SKIN));
    figure.FillRect(static_cast<int>(cx - 6), 3, static_cast<int>(cx + 6), 6, Ink(pose.female ? LONG_HAIR : HAIR));
    if (pose.direction < 4) {
        // The eyes move 4 pixels left in direction 2, where only one is drawn, and 2 pixels left
        // in directions 1 and 3.
        const double shift = pose.direction == 0 ? 0 : (pose.direction == 2 ? -4 : -2);
        figure.FillRect(static_cast<int>(cx - 3 + shift), 9, static_cast<int>(cx - 1 + shift), 11, Ink(EYES));
        if (pose.direction != 2)
            figure.FillRect(static_cast<int>(cx + 1 + shift), 9, static_cast<int>(cx + 3 + shift), 11, Ink(EYES));
    }
}

// A shirt over the body's own, in greys (a partial hue colours it), striped so that the ramp of
// a hue shows.
void PaintShirt(Canvas& figure, const Pose& pose)
{
    const double cx = PERSON_WIDTH / 2.0 - pose.lean, s = pose.swing;
    // Bands of three rows repeat greys 12, 18 and 24; row 18 starts a band of 12, row 21 one of
    // 18.
    for (int y = 16; y < 38; ++y)
        for (int x = static_cast<int>(cx - 8); x < static_cast<int>(cx + 8); ++x)
            figure.Set(x, y, GreyInk(12 + (y / 3) % 3 * 6));
    // The sleeves end in the same columns as the body's arms and so follow their swing, but stop
    // at row 30 instead of 36.
    figure.Line(cx - 8, 18, cx - 9 - s * 6, 30, 5, GreyInk(20));
    figure.Line(cx + 8, 18, cx + 9 + s * 6, 30, 5, GreyInk(20));
}

void PaintHat(Canvas& figure, const Pose& pose)
{
    const double cx = PERSON_WIDTH / 2.0 - pose.lean;
    figure.FillRect(static_cast<int>(cx - 9), 4, static_cast<int>(cx + 9), 7, Ink(HAT_RED));
    figure.FillRect(static_cast<int>(cx - 5), 0, static_cast<int>(cx + 5), 4, Ink(HAT_RED));
}

// Hair and facial hair in greys, so that their hue colours them: a cap of hair over the head, a
// beard under the face.
void PaintHair(Canvas& figure, const Pose& pose)
{
    const double cx = PERSON_WIDTH / 2.0 - pose.lean;
    figure.FillEllipse(cx, 6, 8, 4, GreyInk(18));
    figure.FillRect(static_cast<int>(cx - 8), 5, static_cast<int>(cx + 8), 8, GreyInk(14));
}

void PaintFacialHair(Canvas& figure, const Pose& pose)
{
    // The canvas stays blank, yet the frame is still written, so the beard has as many frames as
    // the body.
    if (pose.direction == 4)
        return;
    const double cx = PERSON_WIDTH / 2.0 - pose.lean;
    figure.FillEllipse(cx, 15, 5, 3, GreyInk(16));
}

void PaintSword(Canvas& figure, const Pose& pose)
{
    // This is the column where PaintBody ends the right arm, so the hilt stays in the hand through
    // every swing and lean.
    const double hx = PERSON_WIDTH / 2.0 - pose.lean + 9 + pose.swing * 6;
    figure.Line(hx, 36, hx + 8, 14, 2, Ink(BLADE));
    figure.Line(hx - 3, 35, hx + 3, 37, 2, Ink(HILT));
}

void PaintShield(Canvas& figure, const Pose& pose)
{
    // One pixel outside the end of the left arm, and moving with it.
    const double hx = PERSON_WIDTH / 2.0 - pose.lean - 10 - pose.swing * 6;
    figure.FillEllipse(hx, 30, 7, 9, Ink(SHIELD_RIM));
    figure.FillEllipse(hx, 30, 5, 7, Ink(SHIELD_GREEN));
}

Canvas Person(Piece piece, const Pose& pose)
{
    // Everything outside the chosen piece stays transparent, which lets a worn item be laid over
    // the body.
    Canvas figure(PERSON_WIDTH, PERSON_HEIGHT);
    switch (piece) {
    case Piece::Body:
        PaintBody(figure, pose);
        break;
    case Piece::Shirt:
        PaintShirt(figure, pose);
        break;
    case Piece::Hat:
        PaintHat(figure, pose);
        break;
    case Piece::Sword:
        PaintSword(figure, pose);
        break;
    case Piece::Shield:
        PaintShield(figure, pose);
        break;
    case Piece::Hair:
        PaintHair(figure, pose);
        break;
    case Piece::FacialHair:
        PaintFacialHair(figure, pose);
        break;
    }
    return figure;
}

// The standing figure raised by RIDER_LIFT, so that it sits on a mount drawn at the same anchor.
Canvas Lifted(const Canvas& standing)
{
    // The extra rows are added below the figure. WriteFrame counts rows from the bottom edge, so a
    // standing figure of 64 rows becomes one of 80 with its feet 16 higher.
    Canvas raised(standing.Width(), standing.Height() + RIDER_LIFT);
    for (int y = 0; y < standing.Height(); ++y)
        for (int x = 0; x < standing.Width(); ++x)
            raised.Set(x, y, standing.At(x, y));
    return raised;
}

// A figure sinking to the ground: at step k of death it is squashed to a lower height and spread
// wider about its feet.
Canvas Fallen(const Canvas& standing, int step, int width)
{
    Canvas fallen(width, standing.Height());
    // Step 0 leaves the figure's size unchanged; step 3 gives 0.52 of the height and 1.9 times the
    // width. The height factor is positive only up to step 6, which limits the number of death
    // frames.
    const double lower = 1.0 - 0.16 * step, wider = 1.0 + 0.3 * step;
    for (int y = 0; y < standing.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // Works backwards from each target pixel to its source, so stretching leaves no holes.
            // At step 3 and height 64, row 32 reads source row 3, and row 10 falls above the
            // figure.
            const double sx = standing.Width() / 2.0 + (x + 0.5 - width / 2.0) / wider;
            const double sy = standing.Height() - (standing.Height() - (y + 0.5)) / lower;
            // Rounding down matters for coordinates just below 0: a plain cast would turn -0.4
            // into 0 and repeat the edge pixels.
            fallen.Set(x, y, standing.At(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
        }
    }
    return fallen;
}

// The direction at the top left, the frame number at the top right.
void Label(Canvas& figure, int direction, int frame)
{
    figure.Text(1, 1, std::to_string(direction), Ink(LABEL));
    figure.Text(figure.Width() - 6, 1, std::to_string(frame), Ink(LABEL));
}

bool IsDeath(int action)
{
    return action == body::ACTION_DIE || action == body::ACTION_DIE_2;
}

bool IsMounted(int action)
{
    return action == body::ACTION_RIDE || action == body::ACTION_RIDE_FAST || action == body::ACTION_MOUNTED_STAND;
}

Pose PersonPose(int action, int direction, int frame, bool female)
{
    // Nine frames make one full stride of 40 degrees each, so frame 9 would equal frame 0 and the
    // cycle repeats without a doubled frame.
    const double phase = frame * 2 * PI / 9;
    switch (action) {
    case body::ACTION_WALK:
    case body::ACTION_WALK_ARMED:
    case body::ACTION_WAR_WALK:
        return {direction, std::sin(phase), 0, female};
    case body::ACTION_RUN:
    case body::ACTION_RUN_ARMED:
        return {direction, 1.4 * std::sin(phase), 2, female};
    case body::ACTION_FIDGET:
    case body::ACTION_FIDGET_2:
        // Follows 0, 1, 0, -1 over four frames, at half strength.
        return {direction, 0.5 * std::sin(frame * PI / 2), 0, female};
    case body::ACTION_SWING:
    case body::ACTION_SWING + 1:
    case body::ACTION_SWING + 2:
        // Frame 0 draws back (-0.8), frame 1 is upright and frame 2 strikes forward (0.8); later
        // frames would carry on in the same steps.
        return {direction, 0.8 * (frame - 1), 1.5 * (frame - 1), female};
    case body::ACTION_RIDE:
    case body::ACTION_RIDE_FAST:
        // The swing stays between 0.8 and 1, so the legs remain apart while riding.
        return {direction, 0.9 + 0.1 * std::sin(frame * PI / 2), 0, female};
    case body::ACTION_MOUNTED_STAND:
        return {direction, 0.9, 0, female};
    case body::ACTION_WAR_STAND:
    case body::ACTION_WAR_STAND_2H:
        return {direction, 0.3, -1, female};
    default:
        return {direction, 0, 0, female};
    }
}

Canvas PersonFrame(Piece piece, bool female, int action, int direction, int frame)
{
    // A dying figure keeps the pose of frame 0; its frame number serves as the step for Fallen
    // instead.
    Canvas figure = Person(piece, PersonPose(action, direction, IsDeath(action) ? 0 : frame, female));
    if (IsDeath(action))
        figure = Fallen(figure, frame, DEATH_WIDTH);
    else if (IsMounted(action))
        figure = Lifted(figure);
    // Labelled after the reshaping, so the digits are not squashed, and on the body only, so worn
    // items do not repeat them.
    if (piece == Piece::Body)
        Label(figure, direction, frame);
    return figure;
}

// The head of a beast by direction: towards the viewer it is in front of the body's middle, to
// the left at the left end, away from the viewer behind the middle.
Point HeadOf(int direction, double left, double middle, double top, double bottom)
{
    // For the horse (10, 36, 12, 32) the head goes from (36, 32) in direction 0 through (10, 22)
    // in direction 2 to (36, 12) in direction 4.
    switch (direction) {
    case 0:
        return {middle, bottom};
    case 1:
        return {(left + middle) / 2, bottom};
    case 2:
        return {left, (top + bottom) / 2};
    case 3:
        return {(left + middle) / 2, top};
    default:
        return {middle, top};
    }
}

Canvas Horse(int direction, int frame)
{
    Canvas horse(72, 48);
    // The action is not passed in, so each horse action shares this four-frame stride, and frame 0
    // stands still.
    const double s = std::sin(frame * PI / 2);
    for (const double x : {20.0, 28.0, 44.0, 52.0}) {
        // The two left legs move against the two right ones, by up to 4 pixels.
        const double kick = (x < 36 ? 1 : -1) * s * 4;
        horse.Line(x, 30, x + kick, 47, 4, Ink(HORSE_DARK));
    }
    horse.FillEllipse(36, 26, 22, 9, Ink(HORSE_BROWN));
    const Point head = HeadOf(direction, 10, 36, 12, 32);
    horse.FillEllipse(head.x, head.y, 7, 6, Ink(HORSE_DARK));
    Label(horse, direction, frame);
    return horse;
}

Canvas Monster(int action, int direction, int frame)
{
    Canvas monster(48, 48);
    const double s = action == body::MONSTER_WALK ? std::sin(frame * 2 * PI / 9) : 0;
    monster.Line(16, 36, 16 + s * 5, 47, 5, Ink(MONSTER_GREEN));
    monster.Line(32, 36, 32 - s * 5, 47, 5, Ink(MONSTER_GREEN));
    // The body widens by one pixel to each side per fidget frame.
    const double grow = action == body::MONSTER_FIDGET || action == body::MONSTER_FIDGET_2 ? frame : 0;
    monster.FillEllipse(24, 28, 16 + grow, 14, Ink(OUTLINE));
    monster.FillEllipse(24, 28, 15 + grow, 13, Ink(MONSTER_GREEN));
    const Point face = HeadOf(direction, 14, 24, 20, 30);
    // Facing away, the monster shows no eyes.
    if (direction < 4) {
        monster.FillRect(static_cast<int>(face.x) - 5, static_cast<int>(face.y) - 2, static_cast<int>(face.x) - 2,
                         static_cast<int>(face.y) + 1, Ink(EYES));
        monster.FillRect(static_cast<int>(face.x) + 2, static_cast<int>(face.y) - 2, static_cast<int>(face.x) + 5,
                         static_cast<int>(face.y) + 1, Ink(EYES));
    }
    const bool dying = action == body::MONSTER_DIE || action == body::MONSTER_DIE_2;
    if (dying)
        monster = Fallen(monster, frame, 80);
    Label(monster, direction, frame);
    return monster;
}

Canvas Animal(int action, int direction, int frame)
{
    Canvas animal(56, 36);
    const double s = action == body::ANIMAL_WALK || action == body::ANIMAL_RUN ? std::sin(frame * PI / 2) : 0;
    for (const double x : {16.0, 22.0, 34.0, 40.0})
        animal.Line(x, 22, x + s * 3 * (x < 28 ? 1 : -1), 35, 3, Ink(ANIMAL_TAN));
    animal.FillEllipse(28, 18, 18, 7, Ink(ANIMAL_TAN));
    // The tail's tip drops one row per frame in every action, so even a standing animal shows
    // which frame is drawn.
    animal.Line(46, 16, 53, 8 + frame, 2, Ink(ANIMAL_TAN));
    const Point head = HeadOf(direction, 8, 28, 10, 24);
    animal.FillEllipse(head.x, head.y, 6, 5, Ink(OUTLINE));
    const bool dying = action == body::ANIMAL_DIE || action == body::ANIMAL_DIE_2;
    if (dying)
        animal = Fallen(animal, frame, 90);
    Label(animal, direction, frame);
    return animal;
}

AnimFrame FromCanvas(const Canvas& figure)
{
    // The anchor is the middle column, 20 for a person and 50 for a fallen one. Fallen spreads
    // about the same middle, so the body does not jump sideways when the canvas widens.
    AnimFrame frame{figure.Width(), figure.Height(), figure.Width() / 2, {}};
    // Transparent 0 becomes -1, which WriteFrame skips.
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
            // Transparent pixels are not stored; the next run's own position accounts for the gap.
            if (frame.At(x, y) < 0) {
                ++x;
                continue;
            }
            const int start = x;
            // A run ends at the first transparent pixel or at the row's end, so it never crosses
            // into the next row.
            while (x < frame.width && frame.At(x, y) >= 0)
                ++x;
            // Offsets from the anchor are kept as 10-bit two's complement: column 17 with centre
            // 20 gives -3, stored as 0x3FD. Row 0 of a 64 row frame gives -64, stored as 0x3C0.
            const std::uint32_t runX = static_cast<std::uint32_t>(start - frame.centreX) & 0x3FF;
            const std::uint32_t runY = static_cast<std::uint32_t>(y - frame.height) & 0x3FF;
            // The column offset takes the top 10 bits, the row offset the next 10 and the length
            // the low 12, so a run must stay below 4096 pixels.
            bytes.U32(runX << 22 | runY << 12 | static_cast<std::uint32_t>(x - start));
            for (int column = start; column < x; ++column)
                bytes.U8(static_cast<std::uint32_t>(frame.At(column, y)));
        }
    }
    // No run count is stored, so this marker alone ends the frame, even one without any pixels.
    bytes.U32(ANIM_FRAME_END);
}

// The action tables differ in length and therefore in type; copying to a vector gives
// AnimationActions one return type.
template <std::size_t N>
std::vector<BodyAction> ListOf(const std::array<BodyAction, N>& actions)
{
    return std::vector<BodyAction>(actions.begin(), actions.end());
}

// Every animation number the data set holds.
constexpr int ANIMATIONS[] = {body::MONSTER,   body::ANIMAL,   body::HUMAN,       body::HUMAN_FEMALE,
                              body::SHIRT_ANIM, body::SHIRT_FEMALE_ANIM, body::HAT_ANIM, body::SWORD_ANIM,
                              body::SHIELD_ANIM, body::HORSE_ANIM, body::HAIR_ANIM, body::FACIAL_HAIR_ANIM};

}  // namespace

std::vector<std::uint16_t> AnimPalette()
{
    // Filled in three passes, where later ones win: a filler colour for every index, then the
    // paints from 0, then the 32 greys.
    std::vector<std::uint16_t> palette(ANIM_PALETTE_COLOURS);
    for (int i = 0; i < ANIM_PALETTE_COLOURS; ++i)
        palette[static_cast<std::size_t>(i)] = Rgb(i % 32, (i * 3) % 32, (i * 7) % 32);
    for (std::size_t i = 0; i < std::size(PAINT_COLOURS); ++i)
        palette[i] = PAINT_COLOURS[i];
    // Equal red, green and blue parts make a grey; 31 gives 0x7FFF.
    for (int grey = 0; grey < 32; ++grey)
        palette[static_cast<std::size_t>(ANIM_FIRST_GREY + grey)] = static_cast<std::uint16_t>(grey << 10 | grey << 5 | grey);
    return palette;
}

std::vector<BodyAction> AnimationActions(int animation)
{
    switch (animation) {
    case body::MONSTER:
        return ListOf(MONSTER_ACTIONS);
    case body::ANIMAL:
        return ListOf(ANIMAL_ACTIONS);
    case body::HORSE_ANIM:
        return ListOf(HORSE_ACTIONS);
    case body::HUMAN:
    case body::HUMAN_FEMALE:
    case body::SHIRT_ANIM:
    case body::SHIRT_FEMALE_ANIM:
    case body::HAT_ANIM:
    case body::SWORD_ANIM:
    case body::SHIELD_ANIM:
    case body::HAIR_ANIM:
    case body::FACIAL_HAIR_ANIM:
        return ListOf(HUMAN_ACTIONS);
    // An unknown number has no actions, so a loop over them writes nothing.
    default:
        return {};
    }
}

AnimFrame AnimationFrame(int animation, int action, int direction, int frame)
{
    switch (animation) {
    case body::MONSTER:
        return FromCanvas(Monster(action, direction, frame));
    case body::ANIMAL:
        return FromCanvas(Animal(action, direction, frame));
    case body::HORSE_ANIM:
        return FromCanvas(Horse(direction, frame));
    case body::HUMAN:
        return FromCanvas(PersonFrame(Piece::Body, false, action, direction, frame));
    case body::HUMAN_FEMALE:
        return FromCanvas(PersonFrame(Piece::Body, true, action, direction, frame));
    case body::SHIRT_ANIM:
    case body::SHIRT_FEMALE_ANIM:
        // PaintShirt does not read the pose's female flag, so both shirt animations get the same
        // pixels.
        return FromCanvas(PersonFrame(Piece::Shirt, animation == body::SHIRT_FEMALE_ANIM, action, direction, frame));
    case body::HAT_ANIM:
        return FromCanvas(PersonFrame(Piece::Hat, false, action, direction, frame));
    case body::SWORD_ANIM:
        return FromCanvas(PersonFrame(Piece::Sword, false, action, direction, frame));
    case body::SHIELD_ANIM:
        return FromCanvas(PersonFrame(Piece::Shield, false, action, direction, frame));
    case body::HAIR_ANIM:
        return FromCanvas(PersonFrame(Piece::Hair, false, action, direction, frame));
    case body::FACIAL_HAIR_ANIM:
        return FromCanvas(PersonFrame(Piece::FacialHair, false, action, direction, frame));
    default:
        return {};
    }
}

Bytes EncodeAnimRecord(const std::vector<AnimFrame>& frames)
{
    ByteWriter record;
    for (const std::uint16_t colour : AnimPalette())
        record.U16(colour);
    record.U32(static_cast<std::uint32_t>(frames.size()));
    const std::size_t tableAt = record.Size();
    // Reserves the offset table, since a frame's offset is known only once the frames before it
    // are written.
    record.Zeros(4 * frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Offsets count from the end of the palette, not from the start of the record. With 9
        // frames the first is 40: 4 bytes of count and 36 of table.
        record.PatchU32(tableAt + 4 * k, static_cast<std::uint32_t>(record.Size() - 2 * ANIM_PALETTE_COLOURS));
        WriteFrame(record, frames[k]);
    }
    return record.Take();
}

void WriteAnimations(OutputDir& out)
{
    IndexedFile animations(ANIM_INDEX_ENTRIES);
    for (const int animation : ANIMATIONS) {
        for (const BodyAction& action : AnimationActions(animation)) {
            for (int direction = 0; direction < body::DIRECTIONS; ++direction) {
                std::vector<AnimFrame> frames;
                for (int k = 0; k < action.frames; ++k)
                    frames.push_back(AnimationFrame(animation, action.action, direction, k));
                animations.Set(static_cast<std::size_t>(AnimEntry(animation, action.action, direction)),
                               EncodeAnimRecord(frames));
            }
        }
    }
    // Every hair style wears the one hair animation, every facial hair style the one beard.
    for (const HairStyle& style : HairStyles()) {
        const int drawn = style.facial ? body::FACIAL_HAIR_ANIM : body::HAIR_ANIM;
        // This style already owns the drawn frames, and an alias would point its entries at
        // themselves.
        if (style.animation == drawn)
            continue;
        for (const BodyAction& action : AnimationActions(drawn))
            for (int direction = 0; direction < body::DIRECTIONS; ++direction)
                animations.Alias(static_cast<std::size_t>(AnimEntry(style.animation, action.action, direction)),
                                 static_cast<std::size_t>(AnimEntry(drawn, action.action, direction)));
    }
    out.Write("anim.idx", animations.IndexBytes());
    out.Write("anim.mul", animations.DataBytes());
}

}  // namespace datagen
