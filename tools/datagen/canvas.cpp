/*
 * Draws shapes and text into one vector of pixels held row by row, later drawing covering earlier.
 * The shapes all end in Set or FillRect, which clip to the picture, so callers may pass
 * coordinates that lie partly or wholly outside it. Line hands its work to FillPolygon, or to
 * FillEllipse when it has no length, and Text draws one small rectangle for each lit dot of a
 * glyph.
 */
#include "datagen/canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace datagen {

namespace {

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int GLYPH_ADVANCE = 6;

struct Glyph {
    char character;
    // The rows follow each other without a separator, so the dot at (column, row) is character row
    // * 5 + column and each string needs exactly 35 characters.
    const char* rows;  // 7 rows of 5 dots, '#' set
};

constexpr Glyph GLYPHS[] = {
    {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
    {'C', ".###.#...##....#....#....#...#.###."}, {'D', "####.#...##...##...##...##...#####."},
    {'E', "######....#....####.#....#....#####"}, {'F', "######....#....####.#....#....#...."},
    {'G', ".###.#...##....#.####...##...#.####"}, {'H', "#...##...##...#######...##...##...#"},
    {'I', ".###...#....#....#....#....#...###."}, {'J', "..###...#....#....#.#..#.#..#..##.."},
    {'K', "#...##..#.#.#..##...#.#..#..#.#...#"}, {'L', "#....#....#....#....#....#....#####"},
    {'M', "#...###.###.#.##.#.##...##...##...#"}, {'N', "#...##...###..##.#.##..###...##...#"},
    {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
    {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
    {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
    {'W', "#...##...##...##.#.##.#.##.#.#.#.#."}, {'X', "#...##...#.#.#...#...#.#.#...##...#"},
    {'Y', "#...##...#.#.#...#....#....#....#.."}, {'Z', "#####....#...#...#...#...#....#####"},
    {'0', ".###.#...##..###.#.###..##...#.###."}, {'1', "..#...##....#....#....#....#...###."},
    {'2', ".###.#...#....#...#...#...#...#####"}, {'3', "####.....#....#.###.....#....#####."},
    {'4', "...#...##..#.#.#..#.#####...#....#."}, {'5', "######....####.....#....##...#.###."},
    {'6', "..##..#...#....####.#...##...#.###."}, {'7', "#####....#...#...#...#....#....#..."},
    {'8', ".###.#...##...#.###.#...##...#.###."}, {'9', ".###.#...##...#.####....#...#..##.."},
    {' ', "..................................."}, {'.', "..........................##...##.."},
    {',', ".....................##....#...#..."}, {'!', "..#....#....#....#....#.........#.."},
    {'?', ".###.#...#....#...#...#.........#.."}, {'-', "................###................"},
    {':', "......##...##........##...##......."}, {'/', "....#....#...#...#...#...#....#...."},
    {'\'', "..#....#...#......................."}, {'(', "...#...#...#....#....#.....#.....#."},
    {')', ".#.....#.....#....#....#...#...#..."}, {'+', ".......#....#..#####..#....#......."},
    {'#', ".#.#..#.#.#####.#.#.#####.#.#..#.#."}, {'=', "..........#####.....#####.........."},
    {'<', "...#...#...#...#.....#.....#.....#."}, {'>', ".#.....#.....#.....#...#...#...#..."},
};

const char* GlyphRows(char character)
{
    // toupper is only defined for values an unsigned char can hold, so a char above 127 must be
    // converted before the call.
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Glyph& glyph : GLYPHS)
        if (glyph.character == wanted)
            return glyph.rows;
    return "######...##...##...##...##...######";  // a box for anything else
}

}  // namespace

std::uint16_t Shade(std::uint16_t colour, int percent)
{
    // Multiplying before dividing keeps the precision: 31 at 50 percent gives 1550 / 100 = 15.
    // Above 100 percent Rgb limits the result, so 20 at 200 percent becomes 31 and not 40.
    const auto component = [&](int shift) { return ((colour >> shift) & 31) * percent / 100; };
    return Rgb(component(10), component(5), component(0));
}

int Noise(int x, int y, int seed)
{
    // The sums and products are unsigned, so they wrap in a defined way and negative coordinates
    // work too.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    // Only the low byte is returned, so the shifts fold higher bits down into it.
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

Canvas::Canvas(int pictureWidth, int pictureHeight, std::uint16_t fill)
    : width(pictureWidth), height(pictureHeight),
      pixels(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight), fill)
{
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, std::uint16_t colour)
{
    const int left = std::max(x0, 0), right = std::min(x1, width);
    // A rectangle wholly beside the picture ends here; otherwise Offset could point into another
    // row or past the end of the vector.
    if (left >= right)
        return;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(Offset(left, y)), right - left, colour);
}

// The four bands lie inside the rectangle and overlap at the corners, which does no harm since
// they share a colour.
void Canvas::FrameRect(int x0, int y0, int x1, int y1, int thickness, std::uint16_t colour)
{
    FillRect(x0, y0, x1, y0 + thickness, colour);
    FillRect(x0, y1 - thickness, x1, y1, colour);
    FillRect(x0, y0, x0 + thickness, y1, colour);
    FillRect(x1 - thickness, y0, x1, y1, colour);
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, std::uint16_t colour)
{
    // The cast cuts towards zero, so one extra pixel on each side makes sure no edge pixel is
    // missed; the test below rejects the surplus.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            // The pixel's centre is tested, not its corner. With cx 18 and rx 4, near the middle
            // row, x = 14 gives -0.875 and is drawn, x = 13 gives -1.125 and is not, so the
            // ellipse is 8 pixels wide.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Set(x, y, colour);
        }
    }
}

void Canvas::FillPolygon(const std::vector<Point>& points, std::uint16_t colour)
{
    if (points.size() < 3)
        return;
    double top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    std::vector<double> crossings;
    for (int y = std::max(static_cast<int>(std::floor(top)), 0); y < std::min(static_cast<int>(std::ceil(bottom)), height);
         ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // One end of the edge counts and the other does not, so a corner exactly on the scan
            // line is not counted twice where the outline passes through it. Level edges never
            // match, which also keeps the division below from dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings pair up as entry and exit. For 2.2 and 5.0 the first x is ceil(1.7) = 2
        // and the last is 4, because the centre 5.5 lies beyond the exit.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x)
                Set(x, y, colour);
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, std::uint16_t colour)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction to divide by, so a round dot of the line's thickness
    // is drawn.
    if (length == 0.0) {
        FillEllipse(x0, y0, thickness / 2, thickness / 2, colour);
        return;
    }
    // (nx, ny) is at right angles to the line and half the thickness long. From (0, 0) to (10, 0)
    // with thickness 4 it is (0, 2), which gives a band from y = -2 to y = 2.
    const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
}

void Canvas::Text(int x, int y, std::string_view text, std::uint16_t colour, int scale)
{
    for (const char character : text) {
        const char* rows = GlyphRows(character);
        for (int row = 0; row < GLYPH_HEIGHT; ++row)
            for (int column = 0; column < GLYPH_WIDTH; ++column)
                if (rows[row * GLYPH_WIDTH + column] == '#')
                    FillRect(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale,
                             colour);
        // The pen only moves right: there is no line break, and a newline character is drawn as
        // the box.
        x += GLYPH_ADVANCE * scale;
    }
}

void Canvas::CentredText(int centreX, int y, std::string_view text, std::uint16_t colour, int scale)
{
    Text(centreX - TextWidth(text, scale) / 2, y, text, colour, scale);
}

int Canvas::TextWidth(std::string_view text, int scale)
{
    // The blank column after the last glyph is not counted: two characters at scale 2 take (2 * 6
    // - 1) * 2 = 22 pixels.
    return text.empty() ? 0 : (static_cast<int>(text.size()) * GLYPH_ADVANCE - 1) * scale;
}

}  // namespace datagen
