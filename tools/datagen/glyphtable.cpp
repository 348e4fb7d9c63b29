/*
 * Turns letters drawn as strings of '#' and '.' into GlyphArt values and keeps them in one map
 * keyed by character unit. Whole drawings are parsed as they stand, while accented letters are
 * assembled from a base drawing and a separate mark. Table() builds the map on its first call, and
 * the public functions read from it, so no set-up call is needed. The two unit lists are derived
 * from the map's keys, so a new row in either the drawings or the compositions reaches them
 * without further changes.
 */
#include "datagen/glyphtable.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace datagen {

namespace {

// One drawn glyph: its rows from the top, separated by spaces.
struct Drawing {
    // The key in the finished table. List a unit only once: of two entries, Drawn would take the
    // first, while BuildTable would keep the last.
    std::uint16_t unit;
    // How many of the last rows hang below the baseline. 'g' has 7 rows and a descent of 2, so 5
    // rows stand above it; ',' has 3 rows and a descent of 1, so 2 do.
    int descent;
    // Rows of one drawing must all be equally long: Parse takes the width from the first row
    // alone, and GlyphArt::Lit indexes every row up to that width.
    const char* rows;
};

// Blank rows count. Those at the bottom lift a sign off the baseline: '-' is one lit row over two
// blank ones, so it sits in the third row up. The space is spelled out as 7 rows of 3 dots because
// an empty string would parse to width 0, which means that there is no glyph.
constexpr Drawing DRAWINGS[] = {
    {' ', 0, "... ... ... ... ... ... ..."},
    {'!', 0, "# # # # # . #"},
    {'"', 0, "#.# #.# ... ... ... ... ..."},
    {'#', 0, ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#."},
    {'$', 0, "..#.. .#### #.#.. .###. ..#.# ####. ..#.."},
    {'%', 0, "##... ##..# ...#. ..#.. .#... #..## ...##"},
    {'&', 0, ".#... #.#.. #.#.. .#... #.#.# #..#. .##.#"},
    {'\'', 0, "# # . . . . ."},
    {'(', 0, "..# .#. #.. #.. #.. .#. ..#"},
    {')', 0, "#.. .#. ..# ..# ..# .#. #.."},
    {'*', 0, "..... ..#.. #.#.# .###. #.#.# ..#.. ....."},
    {'+', 0, "..... ..#.. ..#.. ##### ..#.. ..#.. ....."},
    {',', 1, ".# .# #."},
    {'-', 0, "#### .... ...."},
    {'.', 0, "#"},
    {'/', 0, "....# ...#. ...#. ..#.. .#... .#... #...."},
    {'0', 0, ".###. #...# #..## #.#.# ##..# #...# .###."},
    {'1', 0, "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'2', 0, ".###. #...# ....# ...#. ..#.. .#... #####"},
    {'3', 0, "####. ....# ....# .###. ....# ....# ####."},
    {'4', 0, "...#. ..##. .#.#. #..#. ##### ...#. ...#."},
    {'5', 0, "##### #.... ####. ....# ....# #...# .###."},
    {'6', 0, "..##. .#... #.... ####. #...# #...# .###."},
    {'7', 0, "##### ....# ...#. ..#.. .#... .#... .#..."},
    {'8', 0, ".###. #...# #...# .###. #...# #...# .###."},
    {'9', 0, ".###. #...# #...# .#### ....# ...#. .##.."},
    {':', 0, "# . . #"},
    {';', 1, ".# .. .. .# #."},
    {'<', 0, "...# ..#. .#.. #... .#.. ..#. ...#"},
    {'=', 0, "#### .... #### ...."},
    {'>', 0, "#... .#.. ..#. ...# ..#. .#.. #..."},
    {'?', 0, ".###. #...# ....# ...#. ..#.. ..... ..#.."},
    {'@', 0, ".###. #...# #.### #.#.# #.### #.... .####"},
    {'A', 0, ".###. #...# #...# ##### #...# #...# #...#"},
    {'B', 0, "####. #...# #...# ####. #...# #...# ####."},
    {'C', 0, ".###. #...# #.... #.... #.... #...# .###."},
    {'D', 0, "####. #...# #...# #...# #...# #...# ####."},
    {'E', 0, "##### #.... #.... ####. #.... #.... #####"},
    {'F', 0, "##### #.... #.... ####. #.... #.... #...."},
    {'G', 0, ".###. #...# #.... #.### #...# #...# .####"},
    {'H', 0, "#...# #...# #...# ##### #...# #...# #...#"},
    {'I', 0, "### .#. .#. .#. .#. .#. ###"},
    {'J', 0, "..### ...#. ...#. ...#. #..#. #..#. .##.."},
    {'K', 0, "#...# #..#. #.#.. ##... #.#.. #..#. #...#"},
    {'L', 0, "#.... #.... #.... #.... #.... #.... #####"},
    {'M', 0, "#...# ##.## #.#.# #.#.# #...# #...# #...#"},
    {'N', 0, "#...# #...# ##..# #.#.# #..## #...# #...#"},
    {'O', 0, ".###. #...# #...# #...# #...# #...# .###."},
    {'P', 0, "####. #...# #...# ####. #.... #.... #...."},
    {'Q', 0, ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'R', 0, "####. #...# #...# ####. #.#.. #..#. #...#"},
    {'S', 0, ".#### #.... #.... .###. ....# ....# ####."},
    {'T', 0, "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
    {'U', 0, "#...# #...# #...# #...# #...# #...# .###."},
    {'V', 0, "#...# #...# #...# #...# #...# .#.#. ..#.."},
    {'W', 0, "#...# #...# #...# #.#.# #.#.# #.#.# .#.#."},
    {'X', 0, "#...# #...# .#.#. ..#.. .#.#. #...# #...#"},
    {'Y', 0, "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.."},
    {'Z', 0, "##### ....# ...#. ..#.. .#... #.... #####"},
    {'[', 0, "### #.. #.. #.. #.. #.. ###"},
    {'\\', 0, "#.... .#... .#... ..#.. ...#. ...#. ....#"},
    {']', 0, "### ..# ..# ..# ..# ..# ###"},
    {'^', 0, "..#.. .#.#. #...# ..... ..... ..... ....."},
    {'_', 1, "#####"},
    {'`', 0, "#. .# .. .. .. .. .."},
    {'a', 0, ".###. ....# .#### #...# .####"},
    {'b', 0, "#.... #.... ####. #...# #...# #...# ####."},
    {'c', 0, ".### #... #... #... .###"},
    {'d', 0, "....# ....# .#### #...# #...# #...# .####"},
    {'e', 0, ".###. #...# ##### #.... .###."},
    {'f', 0, "..## .#.. #### .#.. .#.. .#.. .#.."},
    {'g', 2, ".#### #...# #...# #...# .#### ....# .###."},
    {'h', 0, "#.... #.... ####. #...# #...# #...# #...#"},
    {'i', 0, "# . # # # # #"},
    {'j', 2, "..# ... .## ..# ..# ..# ..# #.# .#."},
    {'k', 0, "#... #... #..# #.#. ##.. #.#. #..#"},
    {'l', 0, "##. .#. .#. .#. .#. .#. ###"},
    {'m', 0, "####. #.#.# #.#.# #.#.# #.#.#"},
    {'n', 0, "####. #...# #...# #...# #...#"},
    {'o', 0, ".###. #...# #...# #...# .###."},
    {'p', 2, "####. #...# #...# #...# ####. #.... #...."},
    {'q', 2, ".#### #...# #...# #...# .#### ....# ....#"},
    {'r', 0, "#.## ##.. #... #... #..."},
    {'s', 0, ".#### #.... .###. ....# ####."},
    {'t', 0, ".#.. #### .#.. .#.. .#.. ..##"},
    {'u', 0, "#...# #...# #...# #...# .####"},
    {'v', 0, "#...# #...# #...# .#.#. ..#.."},
    {'w', 0, "#...# #...# #.#.# #.#.# .#.#."},
    {'x', 0, "#...# .#.#. ..#.. .#.#. #...#"},
    {'y', 2, "#...# #...# #...# #...# .#### ....# .###."},
    {'z', 0, "##### ...#. ..#.. .#... #####"},
    {'{', 0, "..# .#. .#. #.. .#. .#. ..#"},
    {'|', 2, "# # # # # # # # #"},
    {'}', 0, "#.. .#. .#. ..# .#. .#. #.."},
    {'~', 0, "..... ..... .#... #.#.# ...#. ..... ....."},
    {0xA0, 0, "... ... ... ... ... ... ..."},
    {0xA1, 2, "# . # # # # #"},
    {0xA2, 1, "..#.. .#### #.#.. #.#.. .#### ..#.."},
    {0xA3, 0, "..##. .#..# .#... ###.. .#... .#... #####"},
    {0xA4, 0, "#...# .###. .#.#. .###. #...# ....."},
    {0xA5, 0, "#...# #...# .#.#. ##### ..#.. ##### ..#.."},
    {0xA6, 0, "# # # . # # #"},
    {0xA7, 0, ".### #... .##. #..# .##. ...# ###."},
    {0xA8, 0, "#.# ... ... ... ... ... ..."},
    {0xA9, 0, ".#####. #.....# #..##.# #.#...# #..##.# #.....# .#####."},
    {0xAA, 0, ".##. ...# .### #..# .### .... ####"},
    {0xAB, 0, "..#..# .#..#. #..#.. .#..#. ..#..#"},
    {0xAC, 0, "##### ....# ....# ..... ....."},
    {0xAD, 0, "### ... ..."},
    {0xAE, 0, ".#####. #.....# #.##..# #.#.#.# #.##..# #.#.#.# .#####."},
    {0xAF, 0, "##### ..... ..... ..... ..... ..... ....."},
    {0xB0, 0, ".#. #.# .#. ... ... ... ..."},
    {0xB1, 0, "..#.. ..#.. ##### ..#.. ..#.. ..... #####"},
    {0xB2, 0, "##. ..# .#. #.. ### ... ..."},
    {0xB3, 0, "##. ..# .#. ..# ##. ... ..."},
    {0xB4, 0, ".# #. .. .. .. .. .."},
    {0xB5, 2, "#..# #..# #..# #..# ###. #... #..."},
    {0xB6, 0, ".#### ###.# ###.# .##.# ..#.# ..#.# ..#.#"},
    {0xB7, 0, "# . ."},
    {0xB8, 2, ".# #."},
    {0xB9, 0, ".#. ##. .#. .#. ### ... ..."},
    {0xBA, 0, ".##. #..# #..# .##. .... #### ...."},
    {0xBB, 0, "#..#.. .#..#. ..#..# .#..#. #..#.."},
    {0xBC, 0, "#....#. #...#.. #..#... ..#.#.# .#..### #.....# ......#"},
    {0xBD, 0, "#....#. #...#.. #..#... ..#.##. .#....# #....#. ....###"},
    {0xBE, 0, "##...#. .#..#.. ##.#... ..#.#.# .#..### #.....# ......#"},
    {0xBF, 2, "..#.. ..... ..#.. .#... #.... #...# .###."},
    {0xC6, 0, ".##### #..#.. #..#.. ###### #..#.. #..#.. #..###"},
    {0xD0, 0, "####. .#..# .#..# ###.# .#..# .#..# ####."},
    {0xD7, 0, "..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {0xD8, 0, ".###. #..## #.#.# #.#.# #.#.# ##..# .###."},
    {0xDE, 0, "#.... ####. #...# #...# ####. #.... #...."},
    {0xDF, 0, ".##. #..# #..# #.#. #..# #..# #.#."},
    {0xE6, 0, ".##.##. ...#..# .###### #..#... .##.###"},
    {0xF0, 0, ".#.#. ..#.. .#.#. ....# .#### #...# .###."},
    {0xF7, 0, "..#.. ..... ##### ..... ..#.."},
    {0xF8, 0, ".###. #..## #.#.# ##..# .###."},
    {0xFE, 2, "#.... #.... ####. #...# #...# #...# ####. #.... #...."},
    // Beyond Latin-1: Greek letters, dashes, quotation marks, the bullet, the ellipsis, the euro
    // sign and the arrows.
    {0x03A9, 0, ".###. #...# #...# #...# .#.#. .#.#. ##.##"},
    {0x03B1, 0, ".##.# #..#. #..#. #..#. .##.#"},
    {0x03B2, 2, ".##. #..# ###. #..# #..# ###. #... #..."},
    {0x03C0, 0, "##### .#.#. .#.#. .#.#. .#..#"},
    {0x2013, 0, "##### ..... ....."},
    {0x2014, 0, "####### ....... ......."},
    {0x2018, 0, ".# #. ## .. .. .. .."},
    {0x2019, 0, "## .# #. .. .. .. .."},
    {0x201C, 0, ".#..# #..#. ##.## ..... ..... ..... ....."},
    {0x201D, 0, "##.## .#..# #..#. ..... ..... ..... ....."},
    {0x2022, 0, ".##. #### #### .##. ...."},
    {0x2026, 0, "#.#.#"},
    {0x20AC, 0, "..###. .#.... ####.. .#.... ####.. .#.... ..###."},
    {0x2190, 0, "..#... .#.... ###### .#.... ..#..."},
    {0x2191, 0, "..#.. .###. #.#.# ..#.. ..#.. ..#.. ..#.."},
    {0x2192, 0, "...#.. ....#. ###### ....#. ...#.."},
    {0x2193, 0, "..#.. ..#.. ..#.. ..#.. #.#.# .###. ..#.."},
};

// Latin-1 ends at 0xFF, so this first unit past it belongs to the group beyond and is compared
// with >=.
constexpr std::uint16_t FIRST_BEYOND_LATIN1 = 0x0100;

// The marks composed with a base letter: above it with one row of space, or (the cedilla) below
// its baseline.
enum class Mark { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla };

// A mark has no descent of its own; Compose decides from the kind of mark whether it goes above or
// below the letter.
struct MarkDrawing {
    Mark mark;
    const char* rows;
};

// The acute and the cedilla have the same dots, and only their placement in Compose tells them
// apart. Widths run from 2 to 4 columns, so a mark can be wider than its letter, as every mark is
// over the dotless i.
constexpr MarkDrawing MARKS[] = {
    {Mark::Grave, "#. .#"},      {Mark::Acute, ".# #."},       {Mark::Circumflex, ".#. #.#"},
    {Mark::Tilde, ".#.# #.#."},  {Mark::Diaeresis, "#.#"},     {Mark::Ring, ".#. #.# .#."},
    {Mark::Cedilla, ".# #."},
};

// The dotless i that carries the marks of the small i.
constexpr const char* DOTLESS_I = "# # # # #";

// A recipe for one accented letter. The base has to be a unit of DRAWINGS, since a base that is
// not found there comes back empty and would leave the mark standing alone.
struct Composed {
    std::uint16_t unit;
    char base;
    Mark mark;
};

// The units missing between 0xC0 and 0xFF, such as 0xC6, 0xD0 and 0xF7, are drawn whole in
// DRAWINGS; together the two tables cover that range without a gap.
constexpr Composed COMPOSED[] = {
    {0xC0, 'A', Mark::Grave},     {0xC1, 'A', Mark::Acute},     {0xC2, 'A', Mark::Circumflex},
    {0xC3, 'A', Mark::Tilde},     {0xC4, 'A', Mark::Diaeresis}, {0xC5, 'A', Mark::Ring},
    {0xC7, 'C', Mark::Cedilla},   {0xC8, 'E', Mark::Grave},     {0xC9, 'E', Mark::Acute},
    {0xCA, 'E', Mark::Circumflex}, {0xCB, 'E', Mark::Diaeresis}, {0xCC, 'I', Mark::Grave},
    {0xCD, 'I', Mark::Acute},     {0xCE, 'I', Mark::Circumflex}, {0xCF, 'I', Mark::Diaeresis},
    {0xD1, 'N', Mark::Tilde},     {0xD2, 'O', Mark::Grave},     {0xD3, 'O', Mark::Acute},
    {0xD4, 'O', Mark::Circumflex}, {0xD5, 'O', Mark::Tilde},    {0xD6, 'O', Mark::Diaeresis},
    {0xD9, 'U', Mark::Grave},     {0xDA, 'U', Mark::Acute},     {0xDB, 'U', Mark::Circumflex},
    {0xDC, 'U', Mark::Diaeresis}, {0xDD, 'Y', Mark::Acute},     {0xE0, 'a', Mark::Grave},
    {0xE1, 'a', Mark::Acute},     {0xE2, 'a', Mark::Circumflex}, {0xE3, 'a', Mark::Tilde},
    {0xE4, 'a', Mark::Diaeresis}, {0xE5, 'a', Mark::Ring},      {0xE7, 'c', Mark::Cedilla},
    {0xE8, 'e', Mark::Grave},     {0xE9, 'e', Mark::Acute},     {0xEA, 'e', Mark::Circumflex},
    {0xEB, 'e', Mark::Diaeresis}, {0xEC, 'i', Mark::Grave},     {0xED, 'i', Mark::Acute},
    {0xEE, 'i', Mark::Circumflex}, {0xEF, 'i', Mark::Diaeresis}, {0xF1, 'n', Mark::Tilde},
    {0xF2, 'o', Mark::Grave},     {0xF3, 'o', Mark::Acute},     {0xF4, 'o', Mark::Circumflex},
    {0xF5, 'o', Mark::Tilde},     {0xF6, 'o', Mark::Diaeresis}, {0xF9, 'u', Mark::Grave},
    {0xFA, 'u', Mark::Acute},     {0xFB, 'u', Mark::Circumflex}, {0xFC, 'u', Mark::Diaeresis},
    {0xFD, 'y', Mark::Acute},     {0xFF, 'y', Mark::Diaeresis},
};

// Splits the string at its spaces, one word to a row, so a blank row has to be written with dots
// to be kept.
GlyphArt Parse(const char* rows, int descent)
{
    GlyphArt art;
    art.descent = descent;
    std::istringstream words(rows);
    for (std::string row; words >> row;)
        art.rows.push_back(row);
    // An empty string gives no rows and width 0, the same value that stands for a missing glyph.
    art.width = art.rows.empty() ? 0 : static_cast<int>(art.rows.front().size());
    return art;
}

// Searches DRAWINGS directly instead of asking Table(): Compose calls this while Table() is still
// initialising its static map, and entering that initialisation again from the same thread is
// undefined behaviour.
GlyphArt Drawn(std::uint16_t unit)
{
    for (const Drawing& drawing : DRAWINGS)
        if (drawing.unit == unit)
            return Parse(drawing.rows, drawing.descent);
    // The default GlyphArt has width 0 and no rows, so a caller can tell a missing drawing from a
    // blank one such as the space.
    return {};
}

// The descent passed on is always 0 and is not read afterwards; Compose uses only the mark's rows,
// width and height.
GlyphArt MarkArt(Mark mark)
{
    for (const MarkDrawing& drawing : MARKS)
        if (drawing.mark == mark)
            return Parse(drawing.rows, 0);
    return {};
}

// The rows of `art` centred in `width` columns.
std::vector<std::string> Centred(const GlyphArt& art, int width)
{
    // Needs width >= art.width, as a negative difference would turn into a huge string length in
    // the casts below; Compose ensures it by passing the larger of both widths. An odd spare
    // column goes to the right: a mark 2 wide in 5 columns gets 1 dot on the left and 2 on the
    // right, so "#." becomes ".#...".
    const int left = (width - art.width) / 2;
    std::vector<std::string> rows;
    for (const std::string& row : art.rows)
        rows.push_back(std::string(static_cast<std::size_t>(left), '.') + row +
                       std::string(static_cast<std::size_t>(width - art.width - left), '.'));
    return rows;
}

// Pads letter and mark to a common width, then stacks their rows, so that the result keeps the
// equal row lengths that GlyphArt::Lit depends on.
GlyphArt Compose(const Composed& composed)
{
    // The drawn 'i' has its own dot, which would remain under the accent, so the bare stem
    // replaces it here.
    const GlyphArt base = composed.base == 'i' ? Parse(DOTLESS_I, 0) : Drawn(static_cast<std::uint16_t>(composed.base));
    const GlyphArt mark = MarkArt(composed.mark);
    GlyphArt art;
    // The mark can be the wider part: the stem of the small i is 1 column and the diaeresis 3,
    // which gives a glyph 3 wide with the stem in the middle column.
    art.width = std::max(base.width, mark.width);
    const std::vector<std::string> baseRows = Centred(base, art.width);
    const std::vector<std::string> markRows = Centred(mark, art.width);
    // The cedilla joins the letter directly, with no blank row between them.
    if (composed.mark == Mark::Cedilla) {
        art.rows = baseRows;
        art.rows.insert(art.rows.end(), markRows.begin(), markRows.end());
        // The added rows all lie below the baseline, so the descent grows by their number and the
        // letter stays in place. For 'C' that makes 7 + 2 = 9 rows with a descent of 2, and the
        // ascent is still 7.
        art.descent = base.descent + mark.Height();
        return art;
    }
    // Rows run from the top, so the order is mark, blank row, letter. 'A' with a grave has 2 + 1 +
    // 7 = 10 rows.
    art.rows = markRows;
    art.rows.push_back(std::string(static_cast<std::size_t>(art.width), '.'));
    art.rows.insert(art.rows.end(), baseRows.begin(), baseRows.end());
    // Rows added on top leave the baseline where it was and raise only the ascent: 'y' with an
    // acute has 10 rows and keeps its descent of 2, so its ascent goes from 5 to 8.
    art.descent = base.descent;
    return art;
}

// The map is an ordered one because DesignedUnits takes its ascending order straight from the
// iteration.
std::map<std::uint16_t, GlyphArt> BuildTable()
{
    std::map<std::uint16_t, GlyphArt> table;
    for (const Drawing& drawing : DRAWINGS)
        table[drawing.unit] = Parse(drawing.rows, drawing.descent);
    // Runs after the plain drawings, so a composition would replace a drawing listed for the same
    // unit.
    for (const Composed& composed : COMPOSED)
        table[composed.unit] = Compose(composed);
    return table;
}

// The map is built once, on the first call, and then stays unchanged until the program ends, so
// references and iterators into it remain valid between calls.
const std::map<std::uint16_t, GlyphArt>& Table()
{
    static const std::map<std::uint16_t, GlyphArt> table = BuildTable();
    return table;
}

}  // namespace

// Returns a copy, so a caller may alter its glyph without touching the shared table.
GlyphArt DesignedGlyph(std::uint16_t unit)
{
    // Uses find because the map is const and an unknown unit must not add an entry; such a unit
    // yields the empty glyph of width 0.
    const auto found = Table().find(unit);
    return found != Table().end() ? found->second : GlyphArt{};
}

// Collects the keys on the first call only; later calls return the same vector.
const std::vector<std::uint16_t>& DesignedUnits()
{
    static const std::vector<std::uint16_t> units = [] {
        std::vector<std::uint16_t> all;
        for (const auto& entry : Table())
            all.push_back(entry.first);
        return all;
    }();
    return units;
}

// Filters DesignedUnits, so the result is ascending too, starting at 0x03A9, and a drawing added
// at 0x0100 or above appears here by itself.
const std::vector<std::uint16_t>& UnitsBeyondLatin1()
{
    static const std::vector<std::uint16_t> units = [] {
        std::vector<std::uint16_t> beyond;
        for (const std::uint16_t unit : DesignedUnits())
            if (unit >= FIRST_BEYOND_LATIN1)
                beyond.push_back(unit);
        return beyond;
    }();
    return units;
}

}  // namespace datagen
