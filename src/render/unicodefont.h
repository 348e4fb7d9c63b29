#pragma once
// UTF-16 text: three 1-bit Unicode fonts, font 0 in "unifont.mul" and fonts 1 and 2 in
// "unifont1.mul" and "unifont2.mul", mapped read-only on the first use of any measuring or
// drawing function below (each file is required: a missing one is fatal) and read in place.
//
// A font file starts with u32 glyphOffset[65536], the byte offset of each unit's glyph from the
// start of the file (0: no glyph); a glyph is {i8 xOffset, i8 yOffset, i8 width, i8 height} and
// its rows of ceil(width / 8) bytes, bit 7 leftmost, 1 lit. A file shorter than its offset table,
// a glyph that would end past the file, and a negative width or height all mean "no glyph".
//
// Texts are 0-terminated arrays of units in host order. The current font, the width of a space
// (U+0020, which needs no glyph) and the anti-aliasing switch are process-wide: a drawer saves
// them with the getters, sets its own and puts them back. Every line is 18 pixels high and drawn
// with its top on the given row; the reported baseline offset is always 0.
//
// Advance of a unit: the space width for the space, xOffset + width + 1 for a glyph, 1 for a
// unit without one. Drawn, a unit without glyph moves nothing, and with anti-aliasing on every
// glyph advances one pixel less (its first lit pixel in each row is drawn at half intensity).
//
// Line breaking: a line ends before a line feed or carriage return (which is dropped), or where
// the next unit would pass the wrap width: after the unit before the last space seen (at index 2
// or later), else before the unit that does not fit; a space at the break is dropped. When
// already the first unit of a line does not fit, the rest of the text is one line.
//
// Destinations: `pixels` is the pixel block of a bitmap buffer (BitmapPixels of it) and `pitch`
// its row length; drawing stays inside `clip` (the whole buffer when null) and the buffer. The
// colour is written as given (the display's pixel format). While suppressFilter (fontmanager.h)
// is 0 the drawn text is passed through the obscene-word filter first.

#include <cstdint>

#include "foundation/rect.h"

class CMMF;

constexpr int NUM_UNICODE_FONTS = 3;
constexpr int UNICODE_LINE_HEIGHT = 18;

// The mapped start of each font file, null until the fonts are loaded (or when its file maps to
// nothing), and the mappings themselves.
extern const std::uint8_t* unicodeFontData[NUM_UNICODE_FONTS];
extern CMMF* unicodeFontFile[NUM_UNICODE_FONTS];
// 1 once all three files are mapped.
extern int unicodeFontLoaded;
// The current font, 0 to 2.
extern int unicodeFontNum;
extern int UnicodeSpaceWidth;
extern bool UnicodeAntiAliasing;

// Maps the three font files unless they are mapped already. A file that cannot be opened stops
// the program ("LoadUnicodeFont(): cannot open file '%s'.\n").
void LoadUnicodeFonts();
// Unmaps the fonts; the next use maps them again. The current font becomes 0.
void UnloadUnicodeFonts();

// The text as the drawers draw it: `text` itself, or, while suppressFilter is 0 and obscene words
// are listed, a masked copy in one buffer reused by every call (valid until the next).
const std::uint16_t* UnicodeDrawnForm(const std::uint16_t* text);

// Makes font n current; font 0 for a number outside 0-2 or a font not mapped (in particular
// before the fonts are loaded). It loads nothing.
void UnicodeSetFontNum(int n);
int UnicodeGetFontNum();
void UnicodeSetAntiAliasing(bool on);
// A width outside 1 to 20 is shown as unreasonable, and set all the same.
void UnicodeSetSpaceWidth(int width);
int UnicodeGetSpaceWidth();

// A drawer's font, space width and anti-aliasing, current while the scope lives; the settings it
// found are put back at its end. It maps the fonts first, so that the font can be chosen.
class UnicodeFontScope {
public:
    UnicodeFontScope(int font, int spaceWidth, bool antiAliasing);
    ~UnicodeFontScope();
    UnicodeFontScope(const UnicodeFontScope&) = delete;
    UnicodeFontScope& operator=(const UnicodeFontScope&) = delete;

private:
    int savedFont;
    int savedSpaceWidth;
    bool savedAntiAliasing;
};

// The space, or a unit with a glyph in the current font.
bool UnicodeValidChar(std::uint16_t c);
int UnicodeCharWidth(std::uint16_t c);
// Width = the advances of the valid units; height 18; baseline 0. A null text measures as empty.
// Null outputs are skipped.
void UnicodeCalcInfo(const std::uint16_t* text, int* width, int* height, int* baseline);
// The advances of the first n units (fewer when the text ends first).
int UnicodeGetStringWidth(int n, const std::uint16_t* text);
// The advances of the units before the first space or the end.
int UnicodeWordWidth(const std::uint16_t* text);
// The widest line (valid units only), 18 x the number of lines, baseline 0; a null text leaves
// the outputs untouched.
void UnicodeCalcInfoWrap(const std::uint16_t* text, int wrapWidth, int* width, int* height, int* baseline);
// The index of the unit under pixel offset x of a one-line text (0 up to the first unit's end).
int UnicodeGetPosAtX(const std::uint16_t* text, int x);
// Where unit `index` (0 to the text's length) of the wrapped text lies: y = 18 x its line, x the
// advances of its line's units before it. An index on the separator dropped at a break answers
// the end of the line before it. (0, 0) for a null text.
void UnicodeGetStringWrapEndXY(int index, const std::uint16_t* text, int wrapWidth, int* x, int* y);
// The last unit index whose position lies at or above and left of (x, y); 0 when none.
int UnicodeGetWrapPosAtXY(const std::uint16_t* text, int wrapWidth, int x, int y);

// One line with its top on row y, the pen starting at x.
void UnicodeDrawText(std::uint16_t* pixels, int pitch, const std::uint16_t* text, int x, int y, int colour,
                     const RECT* clip);
// As UnicodeDrawText, the units at indexes from to to (both included, every unit counted from 0)
// in rangeColour; -1, -1 for no range.
void UnicodeDrawTextColorRange(std::uint16_t* pixels, int pitch, const std::uint16_t* text, int x, int y, int colour,
                               const RECT* clip, int rangeColour, int from, int to);
// The wrapped text, line k with its top on row y + 18k.
void UnicodeDrawTextWrap(std::uint16_t* pixels, int wrapWidth, int pitch, const std::uint16_t* text, int x, int y,
                         int colour, const RECT* clip);
// As UnicodeDrawTextWrap with a colour range given in indexes of the whole text.
void UnicodeDrawTextWrapColorRange(std::uint16_t* pixels, int wrapWidth, int pitch, const std::uint16_t* text, int x,
                                   int y, int colour, const RECT* clip, int rangeColour, int from, int to);
