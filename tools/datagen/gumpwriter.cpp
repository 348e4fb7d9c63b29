#include "datagen/gumpwriter.h"

#include <cstdlib>
#include <string>

#include "datagen/effectpictures.h"
#include "datagen/indexedfile.h"

namespace datagen {

namespace {

using world::Gump;
using world::GumpKind;

constexpr std::uint16_t WHITE = Rgb(31, 31, 31);
constexpr std::uint16_t BLACK = Rgb(0, 0, 0);

// A colour of its own for each window, from its id.
std::uint16_t PanelColour(int id)
{
    return Rgb(6 + id % 7, 8 + (id / 7) % 6, 14 + (id / 3) % 9);
}

void Bevel(Canvas& picture, std::uint16_t face, bool raised)
{
    const int w = picture.Width(), h = picture.Height();
    picture.FillRect(0, 0, w, h, face);
    picture.FillRect(0, 0, w, 1, raised ? Shade(face, 150) : Shade(face, 50));
    picture.FillRect(0, 0, 1, h, raised ? Shade(face, 150) : Shade(face, 50));
    picture.FillRect(0, h - 1, w, h, raised ? Shade(face, 50) : Shade(face, 150));
    picture.FillRect(w - 1, 0, w, h, raised ? Shade(face, 50) : Shade(face, 150));
}

void Background(Canvas& picture, const Gump& gump)
{
    const int w = picture.Width(), h = picture.Height();
    for (int y = 0; y < h; ++y)
        picture.FillRect(0, y, w, y + 1, Rgb(2 + y * 6 / h, 3 + y * 4 / h, 8 + y * 10 / h));
    if (gump.id >= world::gump::CHEST_FIRST && gump.id < world::gump::CHEST_FIRST + 16) {
        // The chest opens over the sixteen pictures: its lid rises with the picture's number.
        const int step = gump.id - world::gump::CHEST_FIRST;
        picture.FillRect(220, 260, 420, 360, Rgb(18, 10, 4));
        picture.FrameRect(220, 260, 420, 360, 4, Rgb(28, 22, 4));
        const int lid = 260 - step * 6;
        picture.FillRect(220, lid - 30, 420, lid, Rgb(20, 12, 5));
        picture.FrameRect(220, lid - 30, 420, lid, 4, Rgb(28, 22, 4));
        picture.FillRect(224, lid, 416, 260, Rgb(31, 27, 8));
        picture.CentredText(w / 2, 400, std::to_string(step), WHITE, 3);
    }
    picture.CentredText(w / 2, 40, gump.label, WHITE, 4);
}

void Panel(Canvas& picture, const Gump& gump)
{
    const std::uint16_t face = PanelColour(gump.id);
    Bevel(picture, face, true);
    picture.FrameRect(3, 3, picture.Width() - 3, picture.Height() - 3, 1, Shade(face, 60));
    // The label and the id go along the bottom edge, where windows place no children.
    picture.Text(6, picture.Height() - 12, gump.label, Shade(face, 190));
    const std::string id = std::to_string(gump.id);
    picture.Text(picture.Width() - Canvas::TextWidth(id) - 5, picture.Height() - 12, id, Shade(face, 160));
}

// The minimap's face: where the map area's mask colour lies, the map is drawn.
void Map(Canvas& picture, const Gump& gump)
{
    Panel(picture, gump);
    const int w = picture.Width(), h = picture.Height();
    const int reach = w / 2 - world::MAP_AREA_INSET;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(x - w / 2) + std::abs(y - h / 2) <= reach)
                picture.Set(x, y, world::MAP_AREA_COLOUR);
}

void Button(Canvas& picture, const Gump& gump)
{
    const bool pressed = gump.kind == GumpKind::ButtonPressed;
    const std::uint16_t face = gump.kind == GumpKind::ButtonHover ? Rgb(12, 20, 28)
                                                                  : (pressed ? Rgb(6, 10, 16) : Rgb(9, 15, 22));
    Bevel(picture, face, !pressed);
    const int offset = pressed ? 1 : 0;
    picture.CentredText(picture.Width() / 2 + offset, (picture.Height() - 7) / 2 + offset, gump.label,
                        gump.kind == GumpKind::ButtonHover ? Rgb(31, 31, 12) : WHITE);
}

// A sunken well whose border tells its state: grey when normal, dimmer while empty, blue under
// the pointer, and a wider yellow one with a lighter well while it has the keyboard or is chosen.
void Field(Canvas& picture, const Gump& gump)
{
    const bool selected = gump.kind == GumpKind::FieldSelected;
    Bevel(picture, selected ? Rgb(5, 5, 8) : Rgb(3, 3, 5), false);
    std::uint16_t border = Rgb(16, 16, 18);
    if (gump.kind == GumpKind::FieldEmpty)
        border = Rgb(9, 9, 11);
    if (gump.kind == GumpKind::FieldHover)
        border = Rgb(12, 20, 30);
    if (selected)
        border = Rgb(31, 27, 6);
    picture.FrameRect(1, 1, picture.Width() - 1, picture.Height() - 1, selected ? 2 : 1, border);
}

void Check(Canvas& picture, const Gump& gump)
{
    Bevel(picture, Rgb(24, 24, 24), false);
    if (gump.label == "ON") {
        picture.Line(3, 3, picture.Width() - 3, picture.Height() - 3, 2, BLACK);
        picture.Line(picture.Width() - 3, 3, 3, picture.Height() - 3, 2, BLACK);
    }
    if (gump.id % 2 == 0)
        picture.FrameRect(0, 0, picture.Width(), picture.Height(), 1, Rgb(31, 28, 6));
}

// A frame piece: its position in a 3 x 3 frame is its order among the nine; the outer sides of
// the frame get a dark border.
void Piece(Canvas& picture, const Gump& gump)
{
    const bool tooltip = gump.label == "TOOLTIP";
    const int position = tooltip ? gump.id - world::gump::TOOLTIP_FIRST : 4;
    const std::uint16_t fill = tooltip ? Rgb(30, 29, 20) : PanelColour(gump.id);
    const std::uint16_t border = tooltip ? Rgb(10, 8, 2) : Shade(fill, 50);
    const int w = picture.Width(), h = picture.Height();
    picture.FillRect(0, 0, w, h, fill);
    if (position / 3 == 0)
        picture.FillRect(0, 0, w, 2, border);
    if (position / 3 == 2)
        picture.FillRect(0, h - 2, w, h, border);
    if (position % 3 == 0)
        picture.FillRect(0, 0, 2, h, border);
    if (position % 3 == 2)
        picture.FillRect(w - 2, 0, w, h, border);
    if (!tooltip)
        picture.Text(2, 2, gump.label, WHITE);
}

// The colour of each place of a nine-piece frame, so that a piece drawn in a wrong place shows.
constexpr std::uint16_t FRAME_PLACE_COLOURS[9] = {
    Rgb(28, 4, 4), Rgb(30, 16, 2), Rgb(28, 28, 2), Rgb(4, 24, 4), Rgb(12, 14, 18),
    Rgb(2, 24, 24), Rgb(4, 8, 28), Rgb(18, 4, 26), Rgb(28, 4, 20),
};

// A frame piece: the colour of its place, a dark border on the frame's outer sides, its place as a
// digit and a light corner dot that shows which way up it is.
void FramePiece(Canvas& picture, const Gump& gump)
{
    const int place = gump.id % 10;
    const std::uint16_t colour = FRAME_PLACE_COLOURS[place];
    const std::uint16_t fill = gump.label == "COURSE" ? Shade(colour, 70) : colour;
    const std::uint16_t border = Shade(fill, 40);
    const int w = picture.Width(), h = picture.Height();
    picture.FillRect(0, 0, w, h, fill);
    if (place / 3 == 0)
        picture.FillRect(0, 0, w, 2, border);
    if (place / 3 == 2)
        picture.FillRect(0, h - 2, w, h, border);
    if (place % 3 == 0)
        picture.FillRect(0, 0, 2, h, border);
    if (place % 3 == 2)
        picture.FillRect(w - 2, 0, w, h, border);
    picture.Text(w / 2 - 2, h / 2 - 3, std::to_string(place), WHITE);
    picture.Set(2, 2, Shade(fill, 180));
}

// An ornament: odd ids a diamond, even ids a ring, each in a colour of its own, on transparency.
void Ornament(Canvas& picture, const Gump& gump)
{
    const double w = picture.Width(), h = picture.Height();
    const std::uint16_t colour = Rgb(31 - gump.id % 9, 10 + gump.id % 13, 6 + gump.id % 7);
    if (gump.id % 2 == 1) {
        picture.FillPolygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, colour);
        return;
    }
    picture.FillEllipse(w / 2, h / 2, w / 2, h / 2, colour);
    picture.FillEllipse(w / 2, h / 2, w / 4, h / 4, 0);
}

// A highlight bar's end: a half disc on the outer side, square on the inner one.
void Cap(Canvas& picture, const Gump& gump)
{
    const int w = picture.Width(), h = picture.Height();
    const std::uint16_t colour = Rgb(20, 20, 8);
    const bool left = gump.label == "LEFT";
    const double radius = h / 2.0;
    picture.FillEllipse(left ? radius : w - radius, radius, radius, radius, colour);
    if (left)
        picture.FillRect(static_cast<int>(radius), 0, w, h, colour);
    else
        picture.FillRect(0, 0, static_cast<int>(w - radius), h, colour);
}

void Icon(Canvas& picture, const Gump& gump)
{
    const std::uint16_t colour = Rgb(10 + gump.id % 20, 31 - gump.id % 17, 8 + gump.id % 13);
    // "ARROW" pictures point up at odd ids and down at even ones; "UP" and "DOWN" say it.
    if (gump.label == "ARROW" || gump.label == "UP" || gump.label == "DOWN") {
        const double w = picture.Width(), h = picture.Height();
        const bool up = gump.label == "UP" || (gump.label == "ARROW" && gump.id % 2 == 1);
        picture.FillPolygon(up ? std::vector<Point>{{w / 2, 1}, {w - 1, h - 1}, {1, h - 1}}
                               : std::vector<Point>{{1, 1}, {w - 1, 1}, {w / 2, h - 1}},
                            colour);
        return;
    }
    Bevel(picture, colour, true);
    // A spell's icon shows its spell's number (the icons begin at 2240 with spell 0).
    if (gump.label == "SPELL")
        picture.CentredText(picture.Width() / 2, (picture.Height() - 7) / 2, std::to_string(gump.id - 2240), BLACK);
}

// A figure of the paperdoll and of the creation portrait, on a transparent background: the body
// stands from y 40 down (the portrait shows the figure from there), what is worn lies over its
// part of the body, hair and facial hair are in greys so that their hue colours them.
void Figure(Canvas& picture, const Gump& gump)
{
    const double w = picture.Width(), h = picture.Height();
    const double cx = w / 2, headY = h * 0.26, headRy = h * 0.08;
    if (gump.label == "BODY") {
        const std::uint16_t skin = Rgb(28, 21, 16), shade = Rgb(27, 20, 15);
        picture.FillEllipse(cx, headY, w * 0.1, headRy, skin);
        picture.FillRect(static_cast<int>(cx - w * 0.04), static_cast<int>(headY + headRy - 2),
                         static_cast<int>(cx + w * 0.04), static_cast<int>(h * 0.37), skin);
        picture.FillPolygon({{w * 0.33, h * 0.36}, {w * 0.67, h * 0.36}, {w * 0.62, h * 0.94}, {w * 0.38, h * 0.94}},
                            shade);
        picture.FillRect(static_cast<int>(w * 0.25), static_cast<int>(h * 0.37), static_cast<int>(w * 0.32),
                         static_cast<int>(h * 0.64), skin);
        picture.FillRect(static_cast<int>(w * 0.68), static_cast<int>(h * 0.37), static_cast<int>(w * 0.75),
                         static_cast<int>(h * 0.64), skin);
        return;
    }
    // Hair on the head (its length by the style, longer in the female form), a beard under the face.
    const int style = gump.id % 10;
    if (gump.label == "HAIR") {
        const double length = h * (0.02 + 0.01 * style) + (gump.id >= world::hair::FEMALE_GUMP ? h * 0.08 : 0);
        picture.FillEllipse(cx, headY - headRy * 0.6, w * 0.11, headRy * 0.55, Rgb(20, 20, 20));
        picture.FillRect(static_cast<int>(cx - w * 0.11), static_cast<int>(headY - headRy * 0.6),
                         static_cast<int>(cx - w * 0.07), static_cast<int>(headY + length),
                         Rgb(14 + style, 14 + style, 14 + style));
        picture.FillRect(static_cast<int>(cx + w * 0.07), static_cast<int>(headY - headRy * 0.6),
                         static_cast<int>(cx + w * 0.11), static_cast<int>(headY + length),
                         Rgb(14 + style, 14 + style, 14 + style));
        return;
    }
    if (gump.label == "BEARD") {
        picture.FillEllipse(cx, headY + headRy * 0.8, w * (0.04 + 0.006 * style), headRy * (0.3 + 0.05 * style),
                            Rgb(16 + style, 16 + style, 16 + style));
        return;
    }
    // A pack on the back, beside the body; a robe from the shoulders down, shorter in its female
    // form.
    if (gump.label == "PACK") {
        picture.FillRect(static_cast<int>(w * 0.76), static_cast<int>(h * 0.38), static_cast<int>(w * 0.92),
                         static_cast<int>(h * 0.56), PanelColour(gump.id));
        return;
    }
    if (gump.label == "ROBE" || gump.label == "FEMALE ROBE") {
        const double hem = gump.label == "ROBE" ? 0.9 : 0.8;
        picture.FillPolygon({{w * 0.3, h * 0.36}, {w * 0.7, h * 0.36}, {w * 0.76, h * hem}, {w * 0.24, h * hem}},
                            PanelColour(gump.id));
        return;
    }
    // A piece of clothing: a band across its part of the body in a colour of its own.
    const double top = h * (0.38 + (gump.id % 5) * 0.11);
    picture.FillRect(static_cast<int>(w * 0.33), static_cast<int>(top), static_cast<int>(w * 0.67),
                     static_cast<int>(top + h * 0.08), PanelColour(gump.id));
}

// A light piece of a window's face in a shade of its own, its id in its top left corner so that
// each piece, and each copy of a repeated one, shows where it lies.
void Sheet(Canvas& picture, const Gump& gump)
{
    const std::uint16_t face = Rgb(27 - gump.id % 3, 26 - gump.id % 4, 21 + gump.id % 5);
    const int w = picture.Width(), h = picture.Height();
    picture.FillRect(0, 0, w, h, face);
    picture.FrameRect(0, 0, w, h, 1, Shade(face, 80));
    picture.Text(2, 2, std::to_string(gump.id), Shade(face, 55));
}

// A tab: a face of its own colour with its label; the front tab (label ending in "+") is bright
// with a white rim, the others dim.
void Tab(Canvas& picture, const Gump& gump)
{
    const bool front = !gump.label.empty() && gump.label.back() == '+';
    const std::uint16_t face = PanelColour(gump.id * 5);
    Bevel(picture, front ? Shade(face, 160) : Shade(face, 70), true);
    if (front)
        picture.FrameRect(0, 0, picture.Width(), picture.Height(), 2, WHITE);
    const std::string_view label = front ? gump.label.substr(0, gump.label.size() - 1) : gump.label;
    picture.CentredText(picture.Width() / 2, picture.Height() / 2 - 7, label, front ? WHITE : Shade(WHITE, 60), 2);
}

// A swatch's frame, two pixels wide, around a transparent middle.
void Swatch(Canvas& picture, const Gump&)
{
    picture.FrameRect(0, 0, picture.Width(), picture.Height(), 2, Rgb(6, 6, 8));
}

}  // namespace

Canvas GumpPicture(const Gump& gump)
{
    Canvas picture(gump.width, gump.height);
    switch (gump.kind) {
    case GumpKind::Background:
        Background(picture, gump);
        break;
    case GumpKind::Panel:
        Panel(picture, gump);
        break;
    case GumpKind::Button:
    case GumpKind::ButtonPressed:
    case GumpKind::ButtonHover:
        Button(picture, gump);
        break;
    case GumpKind::Field:
    case GumpKind::FieldEmpty:
    case GumpKind::FieldHover:
    case GumpKind::FieldSelected:
        Field(picture, gump);
        break;
    case GumpKind::Check:
        Check(picture, gump);
        break;
    case GumpKind::Piece:
        Piece(picture, gump);
        break;
    case GumpKind::Icon:
        Icon(picture, gump);
        break;
    case GumpKind::Figure:
        Figure(picture, gump);
        break;
    case GumpKind::FramePiece:
        FramePiece(picture, gump);
        break;
    case GumpKind::Ornament:
        Ornament(picture, gump);
        break;
    case GumpKind::Cap:
        Cap(picture, gump);
        break;
    case GumpKind::Map:
        Map(picture, gump);
        break;
    case GumpKind::Sheet:
        Sheet(picture, gump);
        break;
    case GumpKind::Tab:
        Tab(picture, gump);
        break;
    case GumpKind::Swatch:
        Swatch(picture, gump);
        break;
    case GumpKind::Bolt:
        picture = BoltPicture(gump.id - world::effect::FIRST_BOLT_GUMP);
        break;
    }
    return picture;
}

Bytes EncodeGump(const Canvas& picture)
{
    ByteWriter runs;
    std::vector<std::uint32_t> rowOffsets;
    const std::uint32_t tableWords = static_cast<std::uint32_t>(picture.Height());
    const std::vector<std::uint16_t>& pixels = picture.Pixels();
    const std::size_t width = static_cast<std::size_t>(picture.Width());
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.Height()); ++row) {
        rowOffsets.push_back(tableWords + static_cast<std::uint32_t>(runs.Size() / 4));
        const std::uint16_t* line = pixels.data() + row * width;
        for (std::size_t x = 0; x < width;) {
            const std::size_t start = x;
            while (x < width && line[x] == line[start])
                ++x;
            runs.U32(static_cast<std::uint32_t>(x - start) << 16 | line[start]);
        }
    }
    ByteWriter record(4 * rowOffsets.size() + runs.Size());
    for (const std::uint32_t offset : rowOffsets)
        record.U32(offset);
    record.Append(runs.Data());
    return record.Take();
}

void WriteGumps(OutputDir& out)
{
    IndexedFile gumps(world::gump::INDEX_ENTRIES);
    for (const Gump& gump : world::Gumps())
        gumps.Set(static_cast<std::size_t>(gump.id), EncodeGump(GumpPicture(gump)),
                  static_cast<std::uint32_t>(gump.width) << 16 | static_cast<std::uint32_t>(gump.height));
    out.Write("gumpidx.mul", gumps.IndexBytes());
    out.Write("gumpart.mul", gumps.DataBytes());
}

}  // namespace datagen
