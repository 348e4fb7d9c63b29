#pragma once
// The 8-bit fonts: up to 25 bitmap fonts read once from "fonts.mul" (and replaced by the font
// patches of "verdata.mul"), and the measuring, wrapping and drawing of 8-bit text with them.
//
// Font numbers are 0 to 24 in every operation; any other number, from a server or a setting, is
// an absent font. Characters are unsigned bytes: 32 to 255 have glyphs (width 0 where the font
// has none); codes below 32 have none, measure 0 and end a drawn string.
//
// Metrics of a string: width = the sum of its glyph widths; ascent = the largest (height -
// descent) of its glyphs and descent the largest descent, both at least 0; height = ascent +
// descent; baseline offset = ascent - 1. Text is drawn with y on the baseline: a glyph drawn at
// (x, y) covers rows y + 1 - (height - descent) to y + descent, so a caller that wants the text's
// top on row t draws at t + the baseline offset ("Aq" gives a font's line height and offset).
//
// Wrapping: a text is cut into lines at a pixel width by GetWordWrapBreak; the space at a break is
// dropped; with an indent, every line after the first starts with that many spaces, and each line
// takes at least one character of the text, however narrow the width.
//
// Destinations: `pixels` is always the pixel block of a bitmap buffer (BitmapPixels of it) and
// `bufW` its row length; a draw stays inside `clip` (the whole buffer when null) and inside the
// buffer, whatever the clip says. Hues are hue numbers, 0 for none (see HueManager).
//
// 8-bit text is drawn as given: the obscene-word filter masks received speech where it arrives
// and UTF-16 text where it is drawn (unicodefont.h), not the program's own 8-bit texts.

#include <cstddef>
#include <cstdint>

#include "foundation/bytecursor.h"
#include "foundation/rect.h"

// Nonzero: UTF-16 text is drawn exactly as given, without masking listed obscene words (text
// fields set it while they draw what the player types).
extern int suppressFilter;

// Sets suppressFilter for its lifetime: text fields draw what the player types unmasked, since the
// obscene-word filter is for what others say.
class UnfilteredDrawing {
public:
    UnfilteredDrawing() : saved(suppressFilter) { suppressFilter = 1; }
    ~UnfilteredDrawing() { suppressFilter = saved; }
    UnfilteredDrawing(const UnfilteredDrawing&) = delete;
    UnfilteredDrawing& operator=(const UnfilteredDrawing&) = delete;

private:
    int saved;
};

// The partial-hue flags of fonts 0 to 8 as the font manager's start-up sets them (fonts 0, 1, 2,
// 3 and 7 hue only their grey pixels); fonts 9 to 24, and every patched font, have flag 0.
constexpr std::int32_t fFontPHue[] = {1, 1, 1, 1, 0, 0, 0, 1, 0};

// One loaded font. It owns its glyphs.
class CFont {
public:
    static constexpr int FIRST_CHAR = 32;
    static constexpr int NUM_GLYPHS = 224;  // characters 32 to 255

    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // A font of the 224 glyph records {u8 width, u8 height, u8 descent, width x height u16 555
    // pixels} read from `records`; null, with the cursor failed, when they run past its bytes.
    [[nodiscard]] static CFont* Read(ByteCursor& records);

    // The glyph of character c (a bitmap buffer), null for a code outside 32-255 or a width of 0.
    const std::uint16_t* Glyph(int c) const;

    // Draws one glyph with its baseline on row y; the glyph is drawn whole across or not at all,
    // its rows cut at the clip's top and bottom. Returns the glyph's width, also when every row
    // was cut away, or 0 when nothing could be drawn (no glyph, or it does not fit across).
    int DrawChar(int x, int y, int hue, int c, std::uint16_t* pixels, int bufW, const RECT* clip) const;

    // 0: a hue recolours every glyph pixel; non-zero: only the grey ones.
    std::int32_t partialHue = 0;
    std::uint16_t* glyph[NUM_GLYPHS] = {};
    std::int32_t descent[NUM_GLYPHS] = {};
};

class FontManager {
public:
    static constexpr int NUM_FONTS = 25;

    // Loads "fonts.mul" (fatal when it cannot be opened), sets the partial-hue flags and makes
    // PatchFont the receiver of the patch file's fonts.
    static void startup();
    // Frees the fonts and the Unicode fonts' mappings.
    static void shutdown();
    // The font editor's save; there is none here: 0.
    static int SaveFonts();

    // Reads "fonts.mul" through the file service; returns 1.
    static int LoadFonts();
    // Replaces every font with those of a whole "fonts.mul" image: per font a presence byte and,
    // when it is not 0, its glyph records. A font cut short by the end of the bytes, and all
    // after it, stay absent (logged). False when the image was cut short.
    static bool ReadFonts(const std::uint8_t* bytes, std::size_t size);
    // Replaces font `font` with the 224 glyph records of a patch (partial-hue flag 0). False,
    // with nothing changed, for a number outside 0-24 or records that run past `length`.
    [[nodiscard]] static bool PatchFont(int font, const std::uint8_t* data, std::size_t length);

    // Loaded and numbered 0 to 24.
    static bool ValidFont(int font);
    // 0 for an invalid font or a character without glyph.
    static int GetCharWidth(int font, int c);
    static int GetCharHeight(int font, int c);
    // The font draws c (a glyph of width above 0); text fields accept only such characters.
    static bool ValidChar(int font, int c);
    // Of the first n characters (fewer when the text ends first); 0 for an invalid font.
    static int GetStringWidth(int font, int n, const char* text);
    // The metrics of the whole text (every character, those after a code below 32 included).
    // False, with the outputs untouched, for an invalid font or a null text. Null outputs are
    // skipped.
    static bool CalcInfo(int font, const char* text, int* width, int* height, int* baseline);
    // Index of the last character of the first line at wrapWidth pixels: the character before
    // the last space (at index 2 or later) that fits, else the last one that fits; -1 when the
    // whole text fits or already its first character does not.
    static int GetWordWrapBreak(int font, const char* text, int wrapWidth);
    // The widest line, the sum of the line heights, and the baseline offset of the first line (of
    // the first later line whose offset is not 0 when that one's is 0). False for an invalid font
    // or a null text.
    static bool CalcInfoWrap(int font, const char* text, int wrapWidth, int* width, int* height, int* baseline,
                             int indent);
    // The index of the character under pixel offset x of a one-line text: 0 for x <= 0, the
    // text's length beyond its end.
    static int GetPosAtX(int font, const char* text, int x);
    // Where character `index` (0 to the text's length) of the wrapped text lies: y the top of its
    // line below the text's top, x the width of its line's characters before it. An index on the
    // space dropped at a break answers the end of the line before it. (0, 0) for an invalid font
    // or a null text.
    static void GetStringWrapEndXY(int font, int index, const char* text, int wrapWidth, int* x, int* y);
    // The last character index whose position lies at or above and left of (x, y); 0 when none.
    static int GetWrapPosAtXY(int font, const char* text, int wrapWidth, int x, int y);

    // Draws one line from x on, each character where the one before ended, up to the first
    // character that draws nothing. 0, with "Missing Font!" shown, for a font not loaded.
    static int DrawStringBuf(int x, int y, int font, int hue, const char* text, std::uint16_t* pixels, int bufW,
                             const RECT* clip);
    // Draws the wrapped text with its top on row y, each line at y + the heights of the lines
    // above it (lineAdvance each when not 0) + its own baseline offset. Returns the total height;
    // 0 for an invalid font or a null text.
    static int DrawStringBufWrap(int x, int y, int font, int hue, const char* text, int wrapWidth,
                                 std::uint16_t* pixels, int bufW, const RECT* clip, int indent, int lineAdvance);
    // Draws one line cut with three dots where it would pass the clip's (or the buffer's) right
    // edge. 0, with "Missing Font!" shown, for a font not loaded.
    static int DrawStringBufEllips(int x, int y, int font, int hue, const char* text, std::uint16_t* pixels,
                                   int bufW, const RECT* clip);
    // The same for UTF-16 units: units 32 to 255 use the glyphs of the 8-bit font, others have none.
    static int DrawStringBufEllips(int x, int y, int font, int hue, const std::uint16_t* text,
                                   std::uint16_t* pixels, int bufW, const RECT* clip);

    // Lines in a whole bitmap buffer between two points, both included; points outside the
    // buffer are skipped. A one-colour line; a line halfway to white; a line whose pixels are
    // taken from the same places of `source` (read with the destination's width).
    static void DrawLine(int x1, int y1, int x2, int y2, std::uint16_t colour, std::uint16_t* buffer);
    static void DrawWhiteLine_TL(int x1, int y1, int x2, int y2, std::uint16_t* buffer);
    static void DrawLineFromBuf(int x1, int y1, int x2, int y2, std::uint16_t* buffer, const std::uint16_t* source);
    // Fills columns x1 to x2 of rows y1 to y2 of a whole bitmap buffer, cut to the buffer; x1
    // must be even and x2 odd (an assertion). Returns 1.
    static int DrawRect(int x1, int y1, int x2, int y2, std::uint16_t colour, std::uint16_t* buffer);

    // Indexed by font number; null for an absent font.
    static CFont* fontList[NUM_FONTS];
};
