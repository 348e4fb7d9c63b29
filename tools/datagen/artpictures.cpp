/*
 * Draws the sample art in code, one Canvas per land tile, texture, item graphic or cursor.
 * ItemPicture picks a helper by graphic number. Helpers for things standing in a map cell size
 * their canvas with PictureFor and place shapes through IsoPainter, which turns cell coordinates
 * into pixels; the lightning, figures and cursors use plain pixel coordinates instead. Land tiles
 * and textures both take their pixels from LandColour, so a ground type looks alike in both. The
 * two list functions name the numbers to draw, and the picture functions are then called once per
 * number.
 */
#include "datagen/artpictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datagen/effectpictures.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

using namespace world;

constexpr int PIXELS_PER_UNIT = 4;  // one unit of height lifts a picture by 4 pixels

// Channels run from 0 to 31. These are the base colours; Shade derives the darker sides, joints
// and seams from them, so changing one here recolours the whole object.
constexpr std::uint16_t STONE = Rgb(19, 19, 18);
constexpr std::uint16_t WOOD = Rgb(20, 12, 5);
constexpr std::uint16_t DARK_WOOD = Rgb(13, 7, 3);
constexpr std::uint16_t ROOF_RED = Rgb(23, 6, 4);
constexpr std::uint16_t LEAF_GREEN = Rgb(4, 20, 4);
constexpr std::uint16_t IRON = Rgb(5, 5, 6);
constexpr std::uint16_t GOLD = Rgb(31, 25, 4);
constexpr std::uint16_t WHITE = Rgb(31, 31, 31);
constexpr std::uint16_t BLACK = Rgb(0, 0, 0);

// Draws into an item picture in cell coordinates: u runs east (right and down on the screen),
// v runs south (left and down), e is the height in pixels; (0, 0, 0) is the diamond's top corner.
class IsoPainter {
public:
    // The cell's diamond is centred across the canvas and sits on its bottom edge. A canvas 80
    // wide gives originX 18, which still puts the diamond's top corner in the middle, at x = 40.
    // The size is read only here, and the canvas is held by reference, so it must outlive the
    // painter.
    explicit IsoPainter(Canvas& target)
        : canvas(target), originX(target.Width() / 2 - LAND_TILE_SIZE / 2), originY(target.Height() - LAND_TILE_SIZE)
    {
    }

    // Height is simply subtracted from y, since a raised point moves straight up on the screen. On
    // a 44 x 64 canvas originY is 20, so At(0, 0, 0) is (22, 20), At(1, 1, 0) is (22, 64), just
    // under the last row, and At(0.5, 0.5, 10) is (22, 32).
    Point At(double u, double v, double e) const
    {
        return {originX + 22 + 22 * u - 22 * v, originY + 22 * u + 22 * v - e};
    }

    // A box with its south-west face darkest, its south-east face lighter and its top lightest.
    void Box(double u0, double u1, double v0, double v1, double e0, double e1, std::uint16_t colour) const
    {
        // Only the three faces turned to the viewer are painted: v = v1, u = u1 and the top at e1.
        // Nothing tracks depth, so a later box covers an earlier one, and callers must paint from
        // back to front and from the bottom up.
        canvas.FillPolygon({At(u0, v1, e0), At(u1, v1, e0), At(u1, v1, e1), At(u0, v1, e1)}, Shade(colour, 60));
        canvas.FillPolygon({At(u1, v0, e0), At(u1, v1, e0), At(u1, v1, e1), At(u1, v0, e1)}, Shade(colour, 80));
        canvas.FillPolygon({At(u0, v0, e1), At(u1, v0, e1), At(u1, v1, e1), At(u0, v1, e1)}, colour);
    }

    void LineBetween(Point a, Point b, std::uint16_t colour) const { canvas.Line(a.x, a.y, b.x, b.y, 1.0, colour); }

private:
    Canvas& canvas;
    int originX;
    int originY;
};

// The height is the room in pixels above the 44 rows of the cell's diamond. It has to reach the
// highest e used at the back corner, because At(0, 0, height) lands on row 0.
Canvas PictureFor(int height, int width = LAND_TILE_SIZE)
{
    return Canvas(width, LAND_TILE_SIZE + height);
}

// Walls stand on the north (v = 0) or west (u = 0) edge of their cell and are 0.22 of a cell
// thick. A graphic that is none of the three tested here is drawn as the wall along y, so
// ItemPicture must pass only wall graphics.
Canvas Wall(std::uint16_t graphic)
{
    const int top = WALL_HEIGHT * PIXELS_PER_UNIT;
    Canvas picture = PictureFor(top);
    const IsoPainter paint(picture);
    const std::uint16_t mortar = Shade(STONE, 45);
    if (graphic == item::WALL_POST) {
        paint.Box(0, 0.22, 0, 0.22, 0, top, STONE);
    } else if (graphic == item::WALL_CORNER) {
        paint.Box(0, 0.22, 0, 1, 0, top, STONE);
        // Starts at u = 0.22, where the first arm ends, so that the two arms meet without
        // overlapping.
        paint.Box(0.22, 1, 0, 0.22, 0, top, STONE);
    } else if (graphic == item::WALL_ALONG_X) {
        paint.Box(0, 1, 0, 0.22, 0, top, STONE);
        // Joints run every 16 pixels, which is 4 units of height, on the long face the viewer
        // sees. The ground line and the top edge get none.
        for (int e = 16; e < top; e += 16)
            paint.LineBetween(paint.At(0, 0.22, e), paint.At(1, 0.22, e), mortar);
    } else {
        paint.Box(0, 0.22, 0, 1, 0, top, STONE);
        for (int e = 16; e < top; e += 16)
            paint.LineBetween(paint.At(0.22, 0, e), paint.At(0.22, 1, e), mortar);
    }
    return picture;
}

// One slab covering the whole cell, used for floor, deck and roof with only height and colour
// changed. Two spare rows are left above it.
Canvas Planks(double height, std::uint16_t colour)
{
    Canvas picture = PictureFor(static_cast<int>(height) + 2);
    const IsoPainter paint(picture);
    paint.Box(0, 1, 0, 1, 0, height, colour);
    // Draws three seams, at v = 0.25, 0.5 and 0.75. Quarters are exact in a double, so the loop
    // reaches exactly 1 and stops before drawing a seam on the slab's edge.
    for (double v = 0.25; v < 1; v += 0.25)
        paint.LineBetween(paint.At(0, v, height), paint.At(1, v, height), Shade(colour, 55));
    return picture;
}

// A thin panel along the cell's north edge. The knob is placed at v = 0.15, on the panel's visible
// face, and must be painted after the box or it would be covered.
Canvas Door()
{
    Canvas picture = PictureFor(WALL_HEIGHT * PIXELS_PER_UNIT);
    const IsoPainter paint(picture);
    paint.Box(0, 1, 0, 0.15, 0, 76, WOOD);
    const Point knob = paint.At(0.8, 0.15, 36);
    picture.FillEllipse(knob.x, knob.y, 2.5, 2.5, GOLD);
    return picture;
}

// Three stacked slabs with tops at 7, 14 and 20 pixels. Each is shallower from the south than the
// one below, so the steps climb towards the north, and painting upwards leaves the front of each
// tread visible.
Canvas Stairs()
{
    Canvas picture = PictureFor(22);
    const IsoPainter paint(picture);
    paint.Box(0, 1, 0, 1, 0, 7, STONE);
    paint.Box(0, 1, 0, 0.66, 7, 14, STONE);
    paint.Box(0, 1, 0, 0.33, 14, 20, STONE);
    return picture;
}

Canvas LampPost()
{
    Canvas picture = PictureFor(86);
    const IsoPainter paint(picture);
    paint.Box(0.45, 0.55, 0.45, 0.55, 0, 70, IRON);
    const Point lamp = paint.At(0.5, 0.5, 77);
    // The lamp's centre is 77 with radius 8, so its lower edge at 69 just overlaps the post's top
    // at 70. The smaller yellow disc on top leaves an iron rim 2 pixels wide.
    picture.FillEllipse(lamp.x, lamp.y, 8, 8, IRON);
    picture.FillEllipse(lamp.x, lamp.y, 6, 6, Rgb(31, 30, 12));
    return picture;
}

// Where a seat's back stands: the sitter faces away from it.
enum class SeatBack { None, West, North, South };

Canvas Seat(SeatBack back)
{
    Canvas picture = PictureFor(48);
    const IsoPainter paint(picture);
    // With a back, the legs end at 14, the seat fills 14 to 18 and the back rises from 18 to 44. A
    // stool's seat is 2 pixels lower.
    const double seat = back != SeatBack::None ? 14 : 12;
    // This order paints the leg at the back corner first and the front one last, and the seat then
    // covers all their tops.
    for (const double u : {0.2, 0.7})
        for (const double v : {0.2, 0.7})
            paint.Box(u, u + 0.1, v, v + 0.1, 0, seat, DARK_WOOD);
    paint.Box(0.2, 0.8, 0.2, 0.8, seat, seat + 4, WOOD);
    // The back goes on last. That matters for South, where it stands between the viewer and the
    // seat and has to hide part of it; the west and north backs rise behind the seat.
    if (back == SeatBack::West)
        paint.Box(0.2, 0.3, 0.2, 0.8, seat + 4, 44, DARK_WOOD);
    else if (back == SeatBack::North)
        paint.Box(0.2, 0.8, 0.2, 0.3, seat + 4, 44, DARK_WOOD);
    else if (back == SeatBack::South)
        paint.Box(0.2, 0.8, 0.7, 0.8, seat + 4, 44, Rgb(20, 4, 4));
    return picture;
}

Canvas Sign(std::string_view text, std::uint16_t board)
{
    Canvas picture = PictureFor(60);
    const IsoPainter paint(picture);
    paint.Box(0.45, 0.55, 0.45, 0.55, 0, 50, DARK_WOOD);
    const Point top = paint.At(0.5, 0.5, 50);
    // The board is measured in screen pixels, not cell coordinates, so it faces the viewer flat
    // and the text stays readable. It is 40 wide and 16 high, reaches from 10 above the post's top
    // to 6 below it, and so hides the top of the post.
    const int left = static_cast<int>(top.x) - 20, upper = static_cast<int>(top.y) - 10;
    picture.FillRect(left, upper, left + 40, upper + 16, Shade(board, 50));
    picture.FillRect(left + 1, upper + 1, left + 39, upper + 15, board);
    picture.CentredText(static_cast<int>(top.x), upper + 4, text, BLACK);
    return picture;
}

// Trunk and crown are separate pictures for separate graphics, meant to overlap in one cell. The
// trunk ends at 64, while the crown is centred at 80 with a vertical radius of 30 and so begins at
// 50, covering the trunk's end.
Canvas Tree(bool leaves)
{
    if (!leaves) {
        Canvas picture = PictureFor(68);
        IsoPainter(picture).Box(0.4, 0.6, 0.4, 0.6, 0, 64, DARK_WOOD);
        return picture;
    }
    // The crown is 68 pixels across, wider than a tile, hence the canvas of 80. IsoPainter keeps
    // the cell centred in it.
    Canvas picture = PictureFor(120, 80);
    const Point crown = IsoPainter(picture).At(0.5, 0.5, 80);
    picture.FillEllipse(crown.x, crown.y, 34, 30, Shade(LEAF_GREEN, 70));
    picture.FillEllipse(crown.x - 6, crown.y - 6, 26, 22, LEAF_GREEN);
    picture.FillEllipse(crown.x - 10, crown.y - 12, 10, 8, Rgb(10, 26, 8));
    return picture;
}

Canvas Campfire(int frame)
{
    Canvas picture = PictureFor(40);
    const IsoPainter paint(picture);
    paint.Box(0.2, 0.8, 0.4, 0.6, 0, 4, DARK_WOOD);
    paint.Box(0.4, 0.6, 0.2, 0.8, 0, 4, WOOD);
    const Point base = paint.At(0.5, 0.5, 4);
    // Frames 0 to 3 sway by -4.5, -1.5, 1.5 and 4.5 pixels and reach heights of 22, 28, 24 and 30,
    // so the flame leans across while it jumps up and down. The inner flame below uses half the
    // sway and 0.6 of the height.
    const double sway = (frame - 1.5) * 3, height = 22 + 5 * (frame % 2) + frame;
    picture.FillPolygon({{base.x - 10, base.y}, {base.x + sway, base.y - height}, {base.x + 10, base.y}},
                        Rgb(31, 12, 0));
    picture.FillPolygon({{base.x - 5, base.y}, {base.x + sway / 2, base.y - height * 0.6}, {base.x + 5, base.y}},
                        Rgb(31, 28, 6));
    return picture;
}

// A jagged line down a 40 x 200 canvas, not tied to a cell. Frame and current y feed the noise,
// with 7 and 8 keeping the x and y values apart, so the frames differ in shape.
Canvas Lightning(int frame)
{
    Canvas picture(40, 200);
    double x = 20, y = 0;
    while (y < 200) {
        // For a noise that is not negative, x stays within 8 to 32 and each segment drops 18 to 31
        // pixels. The last segment ends at row 200 or below, so Line must cope with points outside
        // the canvas.
        const double nextX = 8 + Noise(frame, static_cast<int>(y), 7) % 25, nextY = y + 18 + Noise(frame, static_cast<int>(y), 8) % 14;
        picture.Line(x, y, nextX, nextY, 4, Rgb(16, 24, 31));
        picture.Line(x, y, nextX, nextY, 2, WHITE);
        x = nextX;
        y = nextY;
    }
    return picture;
}

// Coins lie three to a row, 7 pixels apart, with each further row 5 pixels higher. Six coins make
// two rows; the two shades alternate so that neighbours can be told apart.
Canvas Coins(int count)
{
    Canvas picture = PictureFor(12);
    const Point centre = IsoPainter(picture).At(0.5, 0.5, 0);
    for (int i = 0; i < count; ++i)
        picture.FillEllipse(centre.x - 8 + (i % 3) * 7, centre.y - 2 - (i / 3) * 5, 4, 2.5, i % 2 != 0 ? GOLD : Shade(GOLD, 85));
    return picture;
}

// An ellipse over the cell's centre with a lighter spot to its upper left. The lift is the height
// of the ellipse's centre, so a lift equal to ry rests it on the ground: the backpack's 11 and 11
// span 0 to 22, with 26 pixels of room.
Canvas Blob(std::uint16_t colour, double rx, double ry, double lift)
{
    Canvas picture = PictureFor(static_cast<int>(lift + ry) + 4);
    const Point centre = IsoPainter(picture).At(0.5, 0.5, lift);
    picture.FillEllipse(centre.x, centre.y, rx, ry, colour);
    picture.FillEllipse(centre.x - rx / 3, centre.y - ry / 3, rx / 3, ry / 3, Shade(colour, 130));
    return picture;
}

Canvas Chest()
{
    Canvas picture = PictureFor(20);
    const IsoPainter paint(picture);
    paint.Box(0.15, 0.85, 0.25, 0.75, 0, 16, WOOD);
    paint.LineBetween(paint.At(0.15, 0.75, 10), paint.At(0.85, 0.75, 10), GOLD);
    return picture;
}

Canvas Arrow()
{
    Canvas picture = PictureFor(6);
    const IsoPainter paint(picture);
    const Point tail = paint.At(0.2, 0.5, 2), tip = paint.At(0.8, 0.5, 2);
    picture.Line(tail.x, tail.y, tip.x, tip.y, 1.5, WOOD);
    // The head's offsets are screen pixels fitted to a shaft that runs down to the right, as east
    // does here. Turning the shaft means working out new offsets.
    picture.FillPolygon({{tip.x, tip.y}, {tip.x - 5, tip.y - 5}, {tip.x - 6, tip.y + 1}}, IRON);
    return picture;
}

Canvas Blood()
{
    Canvas picture = PictureFor(4);
    const Point centre = IsoPainter(picture).At(0.5, 0.5, 0);
    picture.FillEllipse(centre.x, centre.y, 12, 5, Rgb(24, 0, 0));
    picture.FillEllipse(centre.x + 9, centre.y + 3, 4, 2, Rgb(28, 1, 1));
    return picture;
}

Canvas MapItem()
{
    Canvas picture = PictureFor(6);
    const IsoPainter paint(picture);
    paint.Box(0.2, 0.8, 0.3, 0.7, 0, 1, Rgb(29, 27, 20));
    paint.LineBetween(paint.At(0.3, 0.4, 1), paint.At(0.7, 0.6, 1), Rgb(8, 8, 20));
    return picture;
}

Canvas Mast()
{
    Canvas picture = PictureFor(124);
    const IsoPainter paint(picture);
    paint.Box(0.42, 0.58, 0.42, 0.58, 0, 120, WOOD);
    // The yard crosses the mast between 96 and 100 and is painted second, so it passes in front.
    paint.Box(0.1, 0.9, 0.45, 0.55, 96, 100, DARK_WOOD);
    return picture;
}

Canvas Tiller()
{
    Canvas picture = PictureFor(44);
    const IsoPainter paint(picture);
    paint.Box(0.3, 0.7, 0.3, 0.7, 0, 30, Rgb(10, 10, 20));
    const Point head = paint.At(0.5, 0.5, 36);
    picture.FillEllipse(head.x, head.y, 6, 6, Rgb(28, 21, 16));
    return picture;
}

Canvas Unknown()
{
    Canvas picture = PictureFor(30);
    const IsoPainter paint(picture);
    paint.Box(0.2, 0.8, 0.2, 0.8, 0, 24, Rgb(28, 0, 28));
    const Point top = paint.At(0.5, 0.5, 24);
    picture.CentredText(static_cast<int>(top.x), static_cast<int>(top.y) - 3, "?", WHITE);
    return picture;
}

// A mobile shown as an item: a small figure in a colour of its own.
Canvas Figure(int index)
{
    Canvas picture(24, 40);
    // The remainders keep red in 8 to 31, green in 6 to 29 and blue in 10 to 29, inside the
    // five-bit range. Index 5 gives (9, 13, 25).
    const std::uint16_t body = Rgb(8 + (index * 5) % 24, 6 + (index * 11) % 24, 10 + (index * 7) % 20);
    picture.FillEllipse(12, 26, 8, 12, body);
    picture.FillEllipse(12, 9, 6, 6, Shade(body, 130));
    // Gives a capital letter for indices 0 to 25 only; a larger figure count would run into other
    // characters.
    picture.CentredText(12, 22, std::string(1, static_cast<char>('A' + index)), WHITE);
    return picture;
}

// The grass, sand and dirt colours of both land tiles and textures.
std::uint16_t LandColour(std::uint16_t tile, int x, int y)
{
    // The tile number seeds the noise, so two ground types do not share a pattern. The remainder
    // varies most grounds by up to 3 steps per channel, which is why their base values leave room
    // below 31.
    const int n = Noise(x, y, tile) % 4;
    switch (tile) {
    case land::GRASS:
        return Rgb(4 + n, 17 + n, 3);
    case land::SAND:
        return Rgb(28 - n, 25 - n, 14);
    case land::DIRT:
        return Rgb(17 + n, 11 + n, 5);
    case land::WATER:
        return ((x + 2 * y) % 11 == 0) ? Rgb(12, 20, 31) : Rgb(3, 8, 22 + n % 2);
    case land::ROCK:
        return Rgb(14 + n, 13 + n, 12 + n);
    case land::COBBLE:
        return (x % 8 == 0 || y % 6 == 0) ? Rgb(9, 9, 9) : Rgb(20 + n, 20 + n, 21);
    case land::CAVE_FLOOR:
        return Rgb(9 + n, 7 + n, 5);
    case land::MARKER:
        return ((x / 4 + y / 4) % 2 == 0) ? Rgb(31, 0, 0) : WHITE;
    case land::OUT_OF_MAP:
        return Rgb(31, 0, 31);
    case land::VOID:
        return ((x + y) % 6 == 0) ? Rgb(8, 8, 8) : Rgb(4, 4, 4);
    default:
        return BLACK;
    }
}

}  // namespace

std::vector<std::uint16_t> LandArtTiles()
{
    std::vector<std::uint16_t> tiles;
    for (const LandTile& tile : LandTiles())
        tiles.push_back(tile.tile);
    return tiles;
}

std::vector<std::uint16_t> ItemArtGraphics()
{
    std::vector<std::uint16_t> graphics;
    for (const ItemTile& tile : ItemTiles())
        graphics.push_back(tile.graphic);
    for (int k = 0; k < item::LIGHTNING_FRAMES; ++k)
        graphics.push_back(static_cast<std::uint16_t>(item::LIGHTNING_FIRST + k));
    for (int k = 0; k < item::FIGURE_COUNT; ++k)
        graphics.push_back(static_cast<std::uint16_t>(item::FIGURE_FIRST + k));
    // Effect graphics may already be listed as item tiles, so each is added only if absent. The
    // search covers the effects added so far too, but repeats within the earlier groups are not
    // removed.
    for (const std::uint16_t graphic : EffectArtGraphics())
        if (std::find(graphics.begin(), graphics.end(), graphic) == graphics.end())
            graphics.push_back(graphic);
    return graphics;
}

Canvas LandTilePicture(std::uint16_t tile)
{
    Canvas picture(LAND_TILE_SIZE, LAND_TILE_SIZE);
    for (int row = 0; row < LAND_TILE_SIZE; ++row) {
        const int width = LandRowWidth(row);
        const int left = (LAND_TILE_SIZE - width) / 2;
        for (int x = left; x < left + width; ++x) {
            // The first and last pixel of each row are darkened, which outlines the diamond and
            // makes tile borders visible on the map. In row 0, two pixels wide, both are edge
            // pixels.
            const bool edge = x == left || x == left + width - 1;
            const std::uint16_t colour = LandColour(tile, x, row);
            picture.Set(x, row, edge ? Shade(colour, 75) : colour);
        }
    }
    return picture;
}

Canvas TexturePicture(std::uint16_t texture)
{
    // Rock is the one large texture, and WriteTextures derives the index entry's size flag from
    // this width. Any number without its own branch gets rock colours at 64 pixels.
    const int size = texture == texture::ROCK ? 128 : 64;
    const std::uint16_t tile = texture == texture::GRASS  ? land::GRASS
                               : texture == texture::DIRT ? land::DIRT
                               : texture == texture::SAND ? land::SAND
                                                          : land::ROCK;
    Canvas picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.Set(x, y, LandColour(tile, x, y));
    if (texture == texture::ROCK)
        for (int i = 0; i < 6; ++i)
            picture.Line(Noise(i, 0, 3) % 128, Noise(i, 1, 3) % 128, Noise(i, 2, 3) % 128, Noise(i, 3, 3) % 128, 1.5,
                         Rgb(7, 7, 7));
    return picture;
}

Canvas PatchedSignPicture(SignArt version)
{
    switch (version) {
    case SignArt::File:
        return Sign("OLD", Rgb(28, 4, 4));
    case SignArt::FirstPatch:
        return Sign("V1", Rgb(6, 10, 30));
    case SignArt::LatestPatch:
        return Sign("NEW", Rgb(6, 28, 6));
    }
    // Reached only by a value outside the three enumerators. With no default label, a compiler
    // that checks enum switches can point out a new version that lacks a case.
    return Sign("?", WHITE);
}

Canvas ItemPicture(std::uint16_t graphic)
{
    // Effects are tested first, so a graphic that is also an effect gets the effect's picture. The
    // number ranges follow, since their frames are computed from the offset to the first graphic;
    // the switch handles single graphics, and whatever is left becomes the magenta box with a
    // question mark.
    if (IsEffectArt(graphic))
        return EffectPicture(graphic);
    if (graphic >= item::LIGHTNING_FIRST && graphic < item::LIGHTNING_FIRST + item::LIGHTNING_FRAMES)
        return Lightning(graphic - item::LIGHTNING_FIRST);
    if (graphic >= item::FIGURE_FIRST && graphic < item::FIGURE_FIRST + item::FIGURE_COUNT)
        return Figure(graphic - item::FIGURE_FIRST);
    if (graphic >= item::CAMPFIRE && graphic < item::CAMPFIRE + item::CAMPFIRE_FRAMES)
        return Campfire(graphic - item::CAMPFIRE);
    if (graphic >= item::GOLD_COIN && graphic <= item::GOLD_COIN + 2)
        return Coins(graphic == item::GOLD_COIN ? 1 : (graphic == item::GOLD_COIN + 1 ? 3 : 6));
    switch (graphic) {
    case item::WALL_CORNER:
    case item::WALL_POST:
    case item::WALL_ALONG_X:
    case item::WALL_ALONG_Y:
        return Wall(graphic);
    case item::FLOOR:
        return Planks(2, WOOD);
    case item::DECK:
        return Planks(3, Rgb(17, 12, 6));
    case item::ROOF:
        return Planks(10, ROOF_RED);
    case item::DOOR:
        return Door();
    case item::STAIRS:
        return Stairs();
    case item::LAMP_POST:
        return LampPost();
    case item::CHAIR:
        return Seat(SeatBack::West);
    case item::CHAIR_SOUTH:
        return Seat(SeatBack::North);
    case item::THRONE:
        return Seat(SeatBack::South);
    case item::STOOL:
        return Seat(SeatBack::None);
    case item::PATCHED_SIGN:
        return PatchedSignPicture(SignArt::File);
    case item::HIDDEN_SIGN:
        return Sign("HIDE", Rgb(30, 28, 4));
    case item::BLINKING_SIGN:
        return Sign("ON", Rgb(31, 31, 10));
    case item::BLINKING_SIGN + 1:
        return Sign("OFF", Rgb(10, 10, 10));
    case item::HOUSE_SIGN:
        return Sign("HOUSE", WHITE);
    case item::TREE_TRUNK:
        return Tree(false);
    case item::TREE_LEAVES:
        return Tree(true);
    case item::ORB:
        return Blob(Rgb(6, 10, 30), 7, 7, 8);
    case item::CHEST:
        return Chest();
    case item::BACKPACK:
        return Blob(Rgb(16, 9, 4), 9, 11, 11);
    case item::BREAD:
        return Blob(Rgb(25, 17, 8), 9, 5, 4);
    case item::SHIRT:
        return Blob(Rgb(18, 18, 18), 10, 6, 3);
    case item::HAT:
        return Blob(Rgb(28, 3, 3), 7, 4, 3);
    case item::SWORD:
        return Blob(Rgb(30, 27, 4), 12, 2, 2);
    case item::SHIELD:
        return Blob(Rgb(4, 24, 6), 8, 8, 8);
    case item::HORSE:
        return Blob(Rgb(18, 11, 5), 14, 8, 10);
    case item::ARROW:
        return Arrow();
    case item::BLOOD:
        return Blood();
    case item::MAP_ITEM:
        return MapItem();
    case item::MAST:
        return Mast();
    case item::TILLER:
        return Tiller();
    case item::BOOK:
        return Blob(Rgb(22, 6, 6), 7, 5, 2);
    case item::BLANK_BOOK:
        return Blob(Rgb(26, 24, 18), 7, 5, 2);
    case item::SPELLBOOK:
        return Blob(Rgb(6, 8, 26), 7, 5, 2);
    case item::BULLETIN_BOARD:
        return Sign("BOARD", Rgb(16, 10, 4));
    default:
        return Unknown();
    }
}

// Pictures 0 to 22 are the red war set and 23 to 38 repeat shapes 0 to 15 in yellow, so k = 25 has
// the same shape as k = 2. Shapes 0 to 7 are arrows, 9 and 10 a framed cross, and the rest the
// pointer.
CursorArt CursorPicture(int k)
{
    constexpr int SIZE = 28;
    const bool war = k <= 22;
    const int shape = war ? k : k - 23;
    const std::uint16_t fill = war ? Rgb(28, 6, 4) : Rgb(30, 26, 8);
    Canvas picture(SIZE, SIZE);
    int hotX = 2, hotY = 2;
    // Where the picture's number goes: away from what the shape points at.
    Point number{20, 18};
    if (shape < 8) {
        // An arrow from the centre towards one of the eight directions of the pointer from the
        // game area's centre, as the mouse manager counts them: up first, clockwise.
        hotX = hotY = SIZE / 2;
        // Screen y grows downwards, so subtracting 90 degrees makes shape 0 point up and larger
        // shapes turn clockwise. Shape 2 has angle 0, giving dx = 1, dy = 0 and a tip at (25, 14).
        const double angle = (shape * 45.0 - 90.0) * 3.14159265358979 / 180.0;
        const double dx = std::cos(angle), dy = std::sin(angle);
        const Point tip{hotX + dx * 11, hotY + dy * 11};
        picture.Line(hotX, hotY, tip.x, tip.y, 3, fill);
        // The point is 2 pixels beyond the tip, and the other corners are 5 back and 5 to each
        // side along the perpendicular (-dy, dx). For shape 2 they are (27, 14), (20, 19) and (20,
        // 9).
        picture.FillPolygon({{tip.x + dx * 2, tip.y + dy * 2}, {tip.x - dx * 5 - dy * 5, tip.y - dy * 5 + dx * 5},
                             {tip.x - dx * 5 + dy * 5, tip.y - dy * 5 - dx * 5}},
                            fill);
        picture.FillEllipse(hotX, hotY, 2, 2, BLACK);
        number = {hotX - dx * 8, hotY - dy * 8 - 3};
    } else if (shape == 9 || shape == 10) {
        hotX = hotY = SIZE / 2;
        picture.FrameRect(6, 6, SIZE - 6, SIZE - 6, 2, fill);
        picture.Line(SIZE / 2, 3, SIZE / 2, SIZE - 3, 2, fill);
        picture.Line(3, SIZE / 2, SIZE - 3, SIZE / 2, 2, fill);
        number = {8, 19};
    } else {
        // The pointer: its tip is the hot spot.
        picture.FillPolygon({{2, 2}, {2, 20}, {7, 15}, {11, 23}, {14, 21}, {10, 14}, {17, 14}}, fill);
        picture.Line(2, 2, 2, 20, 1, BLACK);
    }
    // The picture's number k (art 24659 + k), so that a picture shows which one it is.
    const std::string digits = std::to_string(k);
    const int digitsWidth = Canvas::TextWidth(digits);
    // Keeps the digits and their shadow, one pixel right and down, inside the picture and off the
    // marker row and column. std::clamp needs its lower bound not above its upper one, so the
    // digits may be at most 25 pixels wide.
    const int left = std::clamp(static_cast<int>(number.x) - digitsWidth / 2, 1, SIZE - 2 - digitsWidth);
    const int top = std::clamp(static_cast<int>(number.y), 1, SIZE - 8);
    picture.Text(left + 1, top + 1, digits, BLACK);
    picture.Text(left, top, digits, WHITE);
    // The markers are set last so that no shape or digit can overwrite them. The rest of the top
    // row is nearly black rather than 0, because EncodeItemArt drops 0 as transparent.
    for (int x = 0; x < SIZE; ++x)
        picture.Set(x, 0, x == hotX ? CURSOR_MARKER : Rgb(0, 0, 1));
    // Starts at row 1 to leave the corner to the top row. The other pixels are cleared to 0, so
    // only the hot spot's row begins with a pixel in column 0.
    for (int y = 1; y < SIZE; ++y)
        picture.Set(0, y, y == hotY ? CURSOR_MARKER : 0);
    return {picture, hotX, hotY};
}

}  // namespace datagen
