/*
 * Measures and draws 16-bit text with bitmap glyphs read in place from the mapped unifont files.
 * FindGlyph looks units up in the current font, and both wrapped measuring and wrapped drawing
 * split text through ForEachLine, so they follow the same breaking rule. The current font, space
 * width and anti-aliasing are global state that applies to every later call; UnicodeFontScope sets
 * all three and puts them back. Fonts are mapped on first use, so they must be loaded before a
 * font number is chosen. Drawing passes the text through UnicodeDrawnForm first, while measuring
 * takes it as given.
 */
#include "render/unicodefont.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/littleendian.h"
#include "foundation/memorymanager.h"
#include "foundation/obscenefilter.h"
#include "foundation/unicode.h"
#include "platform/mmf.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"

const std::uint8_t* unicodeFontData[NUM_UNICODE_FONTS] = {};
CMMF* unicodeFontFile[NUM_UNICODE_FONTS] = {};
int unicodeFontLoaded = 0;
int unicodeFontNum = 0;
int UnicodeSpaceWidth = 8;
bool UnicodeAntiAliasing = false;

namespace {

// Each font file starts with one 4-byte offset for each of the 65536 possible units.
constexpr std::size_t OFFSET_TABLE_BYTES = 65536 * 4;
constexpr std::size_t GLYPH_HEADER_BYTES = 4;
constexpr std::uint16_t SPACE = 0x20;
constexpr std::uint16_t LINE_FEED = 10;
constexpr std::uint16_t CARRIAGE_RETURN = 13;
constexpr int MIN_REASONABLE_SPACE = 1;
constexpr int MAX_REASONABLE_SPACE = 20;
// Clears the lowest bit of each 5-bit component, so that shifting right by one halves all three
// without a bit sliding into the neighbour: 0x7FFF becomes 0x3DEF, each component going from 31 to
// 15.
constexpr std::uint16_t HALF_INTENSITY_MASK = 0x7BDE;
// As both ends of a range this matches no unit, since unit indices start at 0; taking a line's
// start off it only makes it more negative.
constexpr int NO_RANGE = -1;

// Kept in step with unicodeFontData; 0 while a font is not mapped.
std::size_t unicodeFontSize[NUM_UNICODE_FONTS] = {};

// Offsets and size are in pixels. The bits belong to the mapped font file and are lost when the
// fonts are unloaded; each row starts on a new byte, with the leftmost pixel in the highest bit.
struct Glyph {
    int xOffset;
    int yOffset;
    int width;
    int height;
    const std::uint8_t* bits;
};

// The glyph of a unit in the current font, read in place and checked against the file's size.
bool FindGlyph(std::uint16_t unit, Glyph& glyph)
{
    // An out-of-range font number falls back to font 0 instead of indexing past the arrays.
    const int font = unicodeFontNum >= 0 && unicodeFontNum < NUM_UNICODE_FONTS ? unicodeFontNum : 0;
    const std::uint8_t* data = unicodeFontData[font];
    const std::size_t size = unicodeFontSize[font];
    // Besides protecting the table lookup, this keeps size - GLYPH_HEADER_BYTES below from
    // wrapping round.
    if (data == nullptr || size < OFFSET_TABLE_BYTES)
        return false;
    const std::size_t offset = LoadU32LE(data + static_cast<std::size_t>(unit) * 4);
    // Offset 0 marks a unit without a glyph.
    if (offset == 0 || offset > size - GLYPH_HEADER_BYTES)
        return false;
    const std::uint8_t* header = data + offset;
    glyph = {static_cast<std::int8_t>(header[0]), static_cast<std::int8_t>(header[1]),
             static_cast<std::int8_t>(header[2]), static_cast<std::int8_t>(header[3]), header + GLYPH_HEADER_BYTES};
    // The header bytes are signed, so a stored size above 127 reads as negative and is refused.
    if (glyph.width < 0 || glyph.height < 0)
        return false;
    // A glyph 9 wide and 12 high takes 2 bytes a row, 24 in all.
    const std::size_t bitBytes = static_cast<std::size_t>(glyph.height) * static_cast<std::size_t>((glyph.width + 7) / 8);
    // Compared by subtraction, which can't wrap because the offset was checked above.
    return bitBytes <= size - offset - GLYPH_HEADER_BYTES;
}

bool HasGlyph(std::uint16_t unit)
{
    Glyph glyph;
    return FindGlyph(unit, glyph);
}

// The space has a set width, whatever the font holds for it. A glyph with xOffset 1 and width 6
// advances 8, including a one-pixel gap; a unit without a glyph counts as 1.
int Advance(std::uint16_t unit)
{
    if (unit == SPACE)
        return UnicodeSpaceWidth;
    Glyph glyph;
    return FindGlyph(unit, glyph) ? glyph.xOffset + glyph.width + 1 : 1;
}

// Leaves out units without a glyph, as DrawUnits does when it draws.
int ValidWidth(const std::uint16_t* text, int count)
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        if (text[i] == SPACE || HasGlyph(text[i]))
            width += Advance(text[i]);
    return width;
}

// Stops at the terminator, so count may be larger than the text is long.
int AdvanceOf(const std::uint16_t* text, int count)
{
    int width = 0;
    for (int i = 0; i < count && text[i] != 0; ++i)
        width += Advance(text[i]);
    return width;
}

bool IsSeparator(std::uint16_t unit)
{
    return unit == SPACE || unit == LINE_FEED || unit == CARRIAGE_RETURN;
}

// One line of a wrapped text: `length` units from `start`, then `dropped` separator units.
struct Line {
    int start;
    int length;
    int dropped;
    bool last;
};

// Finds one line from start. A line feed or carriage return ends it and is dropped, so the pair CR
// LF yields an extra empty line. With advances of 8 and a wrap width of 30, "ab cd" overflows at c
// and breaks at the space into "ab" and "cd", while "abcd" is cut into "abc" and "d".
Line LineFrom(const std::uint16_t* text, int start, int textLength, int wrapWidth)
{
    const std::uint16_t* rest = text + start;
    const int n = textLength - start;
    int total = 0, lastBreak = -1;
    for (int i = 0; i < n; ++i) {
        total += Advance(rest[i]);
        // Remembers the last unit before the space. A space in the first two positions is not
        // taken as a break.
        if (rest[i] == SPACE && i >= 2)
            lastBreak = i - 1;
        if (rest[i] == LINE_FEED || rest[i] == CARRIAGE_RETURN)
            return {start, i, 1, false};
        if (total <= wrapWidth)
            continue;
        // If even the first unit is too wide, the whole rest becomes the last line. An empty line
        // that drops nothing would leave start where it is, and ForEachLine would never end.
        if (lastBreak < 0 && i == 0)
            break;
        const int end = lastBreak >= 0 ? lastBreak : i - 1;
        // Drops the separator at the break, so that the next line doesn't start with it.
        return {start, end + 1, end + 1 < n && IsSeparator(rest[end + 1]) ? 1 : 0, false};
    }
    return {start, n, 0, true};
}

// visit(line, number) for every line of the wrapped text, until it answers false.
template <typename Visit>
void ForEachLine(const std::uint16_t* text, int wrapWidth, Visit visit)
{
    const int length = UnicodeStrlen(text);
    for (int start = 0, number = 0;; ++number) {
        const Line line = LineFrom(text, start, length, wrapWidth);
        if (!visit(line, number) || line.last)
            return;
        // Each line that isn't the last has a length or a dropped unit, so start always moves on.
        // An empty text still gives one empty line, and a text ending in a line feed gives an
        // empty last one.
        start += line.length + line.dropped;
    }
}

// The lit bits of one glyph with the pen at penX, inside the drawing area.
void DrawGlyph(std::uint16_t* pixels, int pitch, const Glyph& glyph, std::int64_t penX, std::int64_t top,
               std::uint16_t colour, const RECT& area)
{
    // Rows are padded to whole bytes.
    const int rowBytes = (glyph.width + 7) / 8;
    const auto half = static_cast<std::uint16_t>((colour & HALF_INTENSITY_MASK) >> 1);
    for (int r = 0; r < glyph.height; ++r) {
        // Positions are 64-bit, so large coordinates plus glyph offsets can't overflow before they
        // are clipped.
        const std::int64_t row = top + glyph.yOffset + r;
        if (row < area.top || row >= area.bottom)
            continue;
        const std::uint8_t* bits = glyph.bits + static_cast<std::ptrdiff_t>(r) * rowBytes;
        bool first = true;
        for (int k = 0; k < glyph.width; ++k) {
            const std::int64_t column = penX + glyph.xOffset + k;
            // Pixel 9 of a row is bit 0x40 of its second byte.
            if ((bits[k / 8] & (0x80 >> (k % 8))) == 0 || column < area.left || column >= area.right)
                continue;
            // With anti-aliasing, the first pixel drawn in each row takes half intensity. Pixels
            // clipped off at the left don't count as first.
            pixels[row * pitch + column] = UnicodeAntiAliasing && first ? half : colour;
            first = false;
        }
    }
}

// `count` units of one line with its top on row y; units from..to (of this line) in rangeColour.
void DrawUnits(std::uint16_t* pixels, int pitch, const std::uint16_t* text, int count, int x, int y, int colour,
               const RECT& area, int rangeColour, int from, int to)
{
    std::int64_t pen = x;
    for (int i = 0; i < count; ++i) {
        if (text[i] == SPACE) {
            pen += UnicodeSpaceWidth;
            continue;
        }
        Glyph glyph;
        if (!FindGlyph(text[i], glyph))
            continue;
        // Both ends of the range are included.
        const int ink = i >= from && i <= to ? rangeColour : colour;
        DrawGlyph(pixels, pitch, glyph, pen, y, static_cast<std::uint16_t>(ink), area);
        pen += glyph.xOffset + glyph.width + (UnicodeAntiAliasing ? 0 : 1);
    }
}

void DrawWrapped(std::uint16_t* pixels, int wrapWidth, int pitch, const std::uint16_t* text, int x, int y,
                 int colour, const RECT* clip, int rangeColour, int from, int to)
{
    LoadUnicodeFonts();
    if (text == nullptr)
        return;
    const RECT area = BitmapDrawArea(pixels, pitch, clip);
    // Masking comes before wrapping, so the filter sees the text whole rather than cut into lines.
    const std::uint16_t* drawn = UnicodeDrawnForm(text);
    ForEachLine(drawn, wrapWidth, [&](const Line& line, int number) {
        // Range indices count from the start of the whole text, so each line takes its own start
        // off: range 12 to 15 is 2 to 5 in a line that starts at 10.
        DrawUnits(pixels, pitch, drawn + line.start, line.length, x, y + UNICODE_LINE_HEIGHT * number, colour, area,
                  rangeColour, from - line.start, to - line.start);
        return true;
    });
}

const char* FontFileName(int font, char* buffer, std::size_t size)
{
    if (font == 0)
        std::snprintf(buffer, size, "unifont.mul");
    else
        std::snprintf(buffer, size, "unifont%d.mul", font);
    return buffer;
}

void MapFont(int font)
{
    char name[32];
    FontFileName(font, name, sizeof name);
    // Opened only to find out whether the file is there, so that a missing font is reported by
    // name before it is mapped.
    std::FILE* fp = FileManager::open(name, "rb");
    if (fp == nullptr)
        EKReport::fatal("LoadUnicodeFont(): cannot open file '%s'.\n", CApp::get_HDpath(name));
    FileManager::close(fp);
    unicodeFontFile[font] = EK_NEW CMMF(CApp::get_HDpath(name));
    unicodeFontData[font] = reinterpret_cast<const std::uint8_t*>(unicodeFontFile[font]->Open());
    unicodeFontSize[font] =
        unicodeFontData[font] != nullptr ? static_cast<std::size_t>(unicodeFontFile[font]->GetSize()) : 0;
}

}  // namespace

// Cheap to call again once the flag is set, which is why the functions below call it before they
// look up glyphs.
void LoadUnicodeFonts()
{
    if (unicodeFontLoaded != 0)
        return;
    for (int font = 0; font < NUM_UNICODE_FONTS; ++font)
        MapFont(font);
    unicodeFontLoaded = 1;
}

// Clearing the flag lets the next use map the files again. Space width and anti-aliasing keep
// their values.
void UnloadUnicodeFonts()
{
    for (int font = 0; font < NUM_UNICODE_FONTS; ++font) {
        delete unicodeFontFile[font];
        unicodeFontFile[font] = nullptr;
        unicodeFontData[font] = nullptr;
        unicodeFontSize[font] = 0;
    }
    unicodeFontLoaded = 0;
    unicodeFontNum = 0;
}

const std::uint16_t* UnicodeDrawnForm(const std::uint16_t* text)
{
    if (text == nullptr || suppressFilter != 0 || !ObsceneWordsListed())
        return text;
    // One buffer shared by all calls: a masked result holds only until the next call, and text
    // must not point into an earlier result. Without filtering the caller's own pointer comes
    // back.
    static std::vector<std::uint16_t> masked;
    // The extra unit copies the terminator.
    masked.assign(text, text + UnicodeStrlen(text) + 1);
    FilterObsceneText(masked.data());
    return masked.data();
}

// Falls back to font 0 when the number is out of range or that font isn't mapped.
void UnicodeSetFontNum(int n)
{
    unicodeFontNum = n >= 0 && n < NUM_UNICODE_FONTS && unicodeFontData[n] != nullptr ? n : 0;
}

int UnicodeGetFontNum()
{
    return unicodeFontNum;
}

UnicodeFontScope::UnicodeFontScope(int font, int spaceWidth, bool antiAliasing)
    : savedFont(unicodeFontNum), savedSpaceWidth(UnicodeSpaceWidth), savedAntiAliasing(UnicodeAntiAliasing)
{
    // Has to come before UnicodeSetFontNum, which would turn any font not yet mapped into font 0.
    // The old settings are already saved by the initialiser list.
    LoadUnicodeFonts();
    UnicodeSetFontNum(font);
    UnicodeSetSpaceWidth(spaceWidth);
    UnicodeSetAntiAliasing(antiAliasing);
}

UnicodeFontScope::~UnicodeFontScope()
{
    UnicodeSetFontNum(savedFont);
    UnicodeSetSpaceWidth(savedSpaceWidth);
    UnicodeSetAntiAliasing(savedAntiAliasing);
}

void UnicodeSetAntiAliasing(bool on)
{
    UnicodeAntiAliasing = on;
}

void UnicodeSetSpaceWidth(int width)
{
    if (width < MIN_REASONABLE_SPACE || width > MAX_REASONABLE_SPACE)
        ErrorMessage("Unreasonable width of space character.", "UnicodeSetSpaceWidth()", 0);
    UnicodeSpaceWidth = width;
}

int UnicodeGetSpaceWidth()
{
    return UnicodeSpaceWidth;
}

bool UnicodeValidChar(std::uint16_t c)
{
    LoadUnicodeFonts();
    // A space is valid even without a glyph, because its width is a setting.
    return c == SPACE || HasGlyph(c);
}

int UnicodeCharWidth(std::uint16_t c)
{
    LoadUnicodeFonts();
    return Advance(c);
}

// Measures the text as a single line; line breaks in it add no height. Null outputs are skipped,
// and a null text has width 0.
void UnicodeCalcInfo(const std::uint16_t* text, int* width, int* height, int* baseline)
{
    LoadUnicodeFonts();
    if (width != nullptr)
        *width = text != nullptr ? ValidWidth(text, UnicodeStrlen(text)) : 0;
    if (height != nullptr)
        *height = UNICODE_LINE_HEIGHT;
    if (baseline != nullptr)
        *baseline = 0;
}

int UnicodeGetStringWidth(int n, const std::uint16_t* text)
{
    LoadUnicodeFonts();
    return text != nullptr ? AdvanceOf(text, n) : 0;
}

// Only a space or the terminator ends the word; a line feed does not.
int UnicodeWordWidth(const std::uint16_t* text)
{
    LoadUnicodeFonts();
    int width = 0;
    for (; text != nullptr && *text != 0 && *text != SPACE; ++text)
        width += Advance(*text);
    return width;
}

// A null text leaves the outputs untouched, unlike in UnicodeCalcInfo. An empty text is one line
// high.
void UnicodeCalcInfoWrap(const std::uint16_t* text, int wrapWidth, int* width, int* height, int* baseline)
{
    LoadUnicodeFonts();
    if (text == nullptr)
        return;
    int widest = 0, lines = 0;
    ForEachLine(text, wrapWidth, [&](const Line& line, int) {
        widest = std::max(widest, ValidWidth(text + line.start, line.length));
        ++lines;
        return true;
    });
    if (width != nullptr)
        *width = widest;
    if (height != nullptr)
        *height = UNICODE_LINE_HEIGHT * lines;
    if (baseline != nullptr)
        *baseline = 0;
}

// Takes advances off x until the rest fits in a unit. With advances of 8, x = 20 leaves 12, then
// 4, and gives position 2; x = 8 still belongs to position 0. Beyond the end the result is the
// text's length.
int UnicodeGetPosAtX(const std::uint16_t* text, int x)
{
    LoadUnicodeFonts();
    if (text == nullptr)
        return 0;
    const int length = UnicodeStrlen(text);
    int w = Advance(text[0]);
    if (x <= w)
        return 0;
    int pos = 0;
    while (x > w && pos < length) {
        x -= w;
        ++pos;
        if (pos < length)
            w = Advance(text[pos]);
    }
    return pos;
}

// Gives the caret's place before unit index. For "ab cd" broken at the space, index 2 is the end
// of the first line and index 3 the start of the second. An index past the end is held at the end
// of the last line; a negative one or a null text gives 0, 0.
void UnicodeGetStringWrapEndXY(int index, const std::uint16_t* text, int wrapWidth, int* x, int* y)
{
    LoadUnicodeFonts();
    int atX = 0, atY = 0;
    if (text != nullptr)
        ForEachLine(text, wrapWidth, [&](const Line& line, int number) {
            const int offset = index - line.start;
            // The last line also holds the end of the text; a separator dropped after a line
            // places the caret at that line's end.
            const bool onLine = offset >= 0 && (offset < line.length || line.last);
            if (!onLine && !(offset == line.length && line.dropped != 0))
                return true;
            atX = AdvanceOf(text + line.start, std::min(offset, line.length));
            atY = UNICODE_LINE_HEIGHT * number;
            return false;
        });
    if (x != nullptr)
        *x = atX;
    if (y != nullptr)
        *y = atY;
}

int UnicodeGetWrapPosAtXY(const std::uint16_t* text, int wrapWidth, int x, int y)
{
    LoadUnicodeFonts();
    if (text == nullptr)
        return 0;
    // Searches backwards for the last caret position that is neither right of x nor below y, so a
    // point past a line's end gives that line's end. Each step wraps the text again from its
    // start, so the cost grows quickly with length.
    for (int i = UnicodeStrlen(text); i >= 0; --i) {
        int atX = 0, atY = 0;
        UnicodeGetStringWrapEndXY(i, text, wrapWidth, &atX, &atY);
        if (atX <= x && atY <= y)
            return i;
    }
    return 0;
}

void UnicodeDrawText(std::uint16_t* pixels, int pitch, const std::uint16_t* text, int x, int y, int colour,
                     const RECT* clip)
{
    UnicodeDrawTextColorRange(pixels, pitch, text, x, y, colour, clip, colour, NO_RANGE, NO_RANGE);
}

// Draws the text as one line, with units from to to, both included, in rangeColour.
void UnicodeDrawTextColorRange(std::uint16_t* pixels, int pitch, const std::uint16_t* text, int x, int y, int colour,
                               const RECT* clip, int rangeColour, int from, int to)
{
    LoadUnicodeFonts();
    if (text == nullptr)
        return;
    const std::uint16_t* drawn = UnicodeDrawnForm(text);
    DrawUnits(pixels, pitch, drawn, UnicodeStrlen(drawn), x, y, colour, BitmapDrawArea(pixels, pitch, clip),
              rangeColour, from, to);
}

void UnicodeDrawTextWrap(std::uint16_t* pixels, int wrapWidth, int pitch, const std::uint16_t* text, int x, int y,
                         int colour, const RECT* clip)
{
    DrawWrapped(pixels, wrapWidth, pitch, text, x, y, colour, clip, colour, NO_RANGE, NO_RANGE);
}

// The range counts units of the whole text, dropped separators included, and may run over several
// lines.
void UnicodeDrawTextWrapColorRange(std::uint16_t* pixels, int wrapWidth, int pitch, const std::uint16_t* text, int x,
                                   int y, int colour, const RECT* clip, int rangeColour, int from, int to)
{
    DrawWrapped(pixels, wrapWidth, pitch, text, x, y, colour, clip, rangeColour, from, to);
}
