/*
 * Loads the 8-bit fonts, measures, wraps and draws text with them in 16-bit pixel buffers, and
 * draws lines and filled rectangles. The fonts sit in fontList, where null marks an absent one;
 * startup fills it and shutdown empties it. Text calls look the font up through FontOf, measure
 * lines with Measure and put pixels down through DrawGlyph. Wrapped measuring, wrapped drawing and
 * caret placing take their lines from LineBreaker, so they agree on the breaks when given the same
 * width and indent.
 */
#include "render/fontmanager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/assertion.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/pixelops.h"
#include "render/unicodefont.h"
#include "world/verdata.h"

int suppressFilter = 0;
CFont* FontManager::fontList[FontManager::NUM_FONTS] = {};

namespace {

constexpr const char* FONTS_FILE = "fonts.mul";
// Width, height and descent, one byte each.
constexpr std::size_t GLYPH_HEADER_BYTES = 3;
// The most "fonts.mul" can hold: 25 fonts of 224 glyphs, each of 255 x 255 pixels.
constexpr std::size_t MAX_GLYPH_BYTES = GLYPH_HEADER_BYTES + 255 * 255 * sizeof(std::uint16_t);
// The 1 is the presence byte of each font. The limit serves a warning and does not stop the load.
constexpr std::size_t MAX_FONTS_FILE_BYTES =
    FontManager::NUM_FONTS * (1 + static_cast<std::size_t>(CFont::NUM_GLYPHS) * MAX_GLYPH_BYTES);
constexpr const char* GLYPH_TAG = "font glyph";
constexpr int LAST_CHAR = CFont::FIRST_CHAR + CFont::NUM_GLYPHS - 1;
constexpr char DOT = '.';
constexpr int ELLIPSIS_DOTS = 3;

// Null for a number out of range as well as for an absent font, so callers need one test for both.
CFont* FontOf(int font)
{
    return font >= 0 && font < FontManager::NUM_FONTS ? FontManager::fontList[font] : nullptr;
}

// A plain char may be signed, and codes above 127 would then turn negative and miss their glyphs.
unsigned char CharAt(const char* text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

int WidthOf(const CFont& font, int c)
{
    const std::uint16_t* glyph = font.Glyph(c);
    return glyph != nullptr ? BitmapWidth(glyph) : 0;
}

// The baseline row counts as part of the ascent. With an ascent of 10 and a descent of 3 the line
// is 13 rows high and its baseline is row 9 from the top; a line without glyphs has height 0 and
// baseline -1.
struct Metrics {
    int width = 0;
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
    int Baseline() const { return ascent - 1; }
};

// Ascent and descent are maximised apart, so a line can be higher than its highest glyph: one of
// 10 rows with descent 0 beside one of 9 rows with descent 4 gives 10 + 4 = 14. Characters without
// a glyph take no room.
Metrics Measure(const CFont& font, std::string_view text)
{
    Metrics metrics;
    for (const char ch : text) {
        const int c = static_cast<unsigned char>(ch);
        const std::uint16_t* glyph = font.Glyph(c);
        if (glyph == nullptr)
            continue;
        const int descent = font.descent[c - CFont::FIRST_CHAR];
        metrics.width += BitmapWidth(glyph);
        metrics.ascent = std::max(metrics.ascent, BitmapHeight(glyph) - descent);
        metrics.descent = std::max(metrics.descent, descent);
    }
    return metrics;
}

// One glyph into the drawing area (the clip already cut to the destination buffer).
int DrawGlyph(const CFont& font, int x, int y, int hue, int c, std::uint16_t* pixels, int bufW, const RECT& area)
{
    const std::uint16_t* glyph = font.Glyph(c);
    if (glyph == nullptr)
        return 0;
    const int w = BitmapWidth(glyph), h = BitmapHeight(glyph);
    // Across, a glyph is drawn whole or not at all, while its rows are clipped one by one. The
    // right edge is exclusive, and the sum is made in 64 bits so that a far-off x cannot overflow.
    if (area.left > x || static_cast<std::int64_t>(x) + w - 1 >= area.right)
        return 0;
    // y is the baseline row. A glyph of 12 rows with descent 3 at y = 20 starts at 21 - 9 = 12, so
    // nine rows end on row 20 and three hang below it.
    const std::int64_t top = static_cast<std::int64_t>(y) + 1 - (h - font.descent[c - CFont::FIRST_CHAR]);
    // Rows are counted within the glyph. One wholly above or below the area gets firstRow >
    // lastRow and paints nothing, yet its width is still answered so that the text moves on.
    const std::int64_t firstRow = std::max<std::int64_t>(0, area.top - top);
    const std::int64_t lastRow = std::min<std::int64_t>(h - 1, area.bottom - 1 - top);
    // tp_pixcpy_hue is passed no hue, so the hue is left in drawSkipParam before the rows are
    // copied. Hues count from 1 here because 0 means unhued.
    if (hue != 0 && font.partialHue == 0)
        drawSkipParam = hue - 1;
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        std::uint16_t* dst = pixels + (top + r) * bufW + x;
        const std::uint16_t* src = glyph + BITMAP_HEADER_WORDS + r * w;
        if (hue == 0)
            tp_pixcpy(dst, src, w);
        else if (font.partialHue == 0)
            tp_pixcpy_hue(dst, src, w);
        else
            tp_memcpy_w_phue(dst, src, w, hue - 1);
        if (use565)
            convertOpaque555To565(dst, src, w);
    }
    return w;
}

// Characters from x on, each where the one before ended, up to the first that draws nothing.
void DrawLineOfText(const CFont& font, int x, int y, int hue, std::string_view text, std::uint16_t* pixels, int bufW,
                    const RECT& area)
{
    for (const char ch : text) {
        const int drawn = DrawGlyph(font, x, y, hue, static_cast<unsigned char>(ch), pixels, bufW, area);
        // A missing glyph answers 0 just as one that does not fit across the area does, and either
        // ends the line.
        if (drawn == 0)
            return;
        x += drawn;
    }
}

// The lines of a wrapped text, one at a time, from a work copy of it.
class LineBreaker {
public:
    // The text must not be null, as a std::string is built from it; the callers test that first. A
    // negative indent counts as none.
    LineBreaker(int font, const char* text, int wrapWidth, int indent)
        : font(font), wrapWidth(wrapWidth), indent(std::max(indent, 0)), work(text)
    {
    }

    // The line handed out last was the last one.
    bool AtEnd() const { return done; }

    // The next line, and in `dropped` 1 when the space after it was dropped; false after the
    // last line.
    bool Next(std::string_view& line, int& dropped)
    {
        if (done)
            return false;
        // Lines are views into `work`, which this call may rewrite, so a line is valid only until
        // the next call of Next.
        TakePending();
        const std::string_view rest = std::string_view(work).substr(start);
        // This is the index of the line's last character, counted from the front of the rest with
        // its indent spaces. With 4 of them a break at 2 is moved to 4, which takes the spaces and
        // one real character, so each line makes progress.
        int brk = FontManager::GetWordWrapBreak(font, work.c_str() + start, wrapWidth);
        // A break inside the indent would give the same line again and again.
        if (brk >= 0 && brk < leading)
            brk = leading;
        // A break of -1 means that the rest fits, or that its first character alone is wider than
        // wrapWidth; either way the rest goes out whole and ends the walk. An empty text thus
        // gives one empty line.
        if (brk < 0 || static_cast<std::size_t>(brk) + 1 >= rest.size()) {
            line = rest;
            dropped = 0;
            done = true;
            return true;
        }
        line = rest.substr(0, static_cast<std::size_t>(brk) + 1);
        // Only one space is dropped, and a second one starts the next line. For "ab cd" broken
        // after "ab", brk is 1, the line has 2 characters and pending becomes 3.
        dropped = rest[line.size()] == ' ' ? 1 : 0;
        pending = line.size() + static_cast<std::size_t>(dropped);
        return true;
    }

private:
    // Removes the line handed out last, and puts the indent in front of the rest.
    void TakePending()
    {
        // Nothing is pending before the first line, which is why that line gets no indent.
        if (pending == 0)
            return;
        if (indent > 0) {
            // The spaces overwrite the used text in place and start stays where it is: "ab cd"
            // with 3 pending and an indent of 2 becomes two spaces and "cd".
            work.replace(start, pending, static_cast<std::size_t>(indent), ' ');
            leading = indent;
        } else {
            start += pending;
        }
        pending = 0;
    }

    int font;
    int wrapWidth;
    int indent;
    std::string work;
    std::size_t start = 0;
    std::size_t pending = 0;
    int leading = 0;  // indent spaces at the front of the rest
    bool done = false;
};

// The ellipsis draw of either text width: `CharOf(i)` gives character i as an 8-bit code (0 for
// one without a glyph of the 8-bit font).
template <typename CharOf>
void DrawEllipsis(const CFont& font, int x, int y, int hue, std::size_t length, CharOf charOf, std::uint16_t* pixels,
                  int bufW, const RECT& area)
{
    std::int64_t width = 0;
    for (std::size_t i = 0; i < length; ++i)
        width += WidthOf(font, charOf(i));
    // The full width is compared first, so a text that just fits keeps its last characters and
    // gets no dots.
    const bool truncated = x + width > area.right;
    if (truncated) {
        const int dotWidth = WidthOf(font, DOT);
        // Characters are given up from the end until the dots fit as well. With x 10, a right edge
        // of 100 and dots 4 wide, the kept text may be at most 78 wide.
        while (length > 0 && x + width + ELLIPSIS_DOTS * dotWidth > area.right)
            width -= WidthOf(font, charOf(--length));
    }
    // Unlike in DrawLineOfText, a character that draws nothing is passed over and the next one
    // takes its place.
    for (std::size_t i = 0; i < length; ++i)
        x += DrawGlyph(font, x, y, hue, charOf(i), pixels, bufW, area);
    for (int dot = 0; truncated && dot < ELLIPSIS_DOTS; ++dot)
        x += DrawGlyph(font, x, y, hue, DOT, pixels, bufW, area);
}

// Leaves null in every slot, so calling it again on an empty list does nothing.
void FreeFonts()
{
    for (CFont*& font : FontManager::fontList) {
        delete font;
        font = nullptr;
    }
}

// The glyph records of a font are taken a record part at a time, each as a cursor of its own:
// `next(count)` answers the next `count` bytes, or a cursor holding fewer when the bytes end.
template <typename NextBytes>
CFont* ReadGlyphs(NextBytes next)
{
    CFont* font = EK_NEW CFont;
    for (int i = 0; i < CFont::NUM_GLYPHS; ++i) {
        ByteCursor header = next(GLYPH_HEADER_BYTES);
        // The declarators are evaluated from left to right, which keeps the reads in the order of
        // the bytes.
        const int width = header.U8(), height = header.U8(), descent = header.U8();
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                  sizeof(std::uint16_t);
        // The three header values are already copied out, which matters with FontFileBytes: this
        // call reuses the buffer that the header cursor reads from.
        ByteCursor colours = header.Ok() ? next(bytes) : ByteCursor(nullptr, 0);
        // Fewer bytes than the header promises fail the whole font, and deleting it also releases
        // the glyphs made so far.
        if (!header.Ok() || colours.Remaining() != bytes) {
            delete font;
            return nullptr;
        }
        font->descent[i] = descent;
        // A glyph of width 0 stays null and is treated like a character the font lacks.
        if (width == 0)
            continue;
        std::uint16_t* g = CreateBitmapBuffer(width, height, GLYPH_TAG);
        for (std::size_t p = 0; p < bytes / sizeof(std::uint16_t); ++p)
            BitmapPixels(g)[p] = colours.U16();
        font->glyph[i] = g;
    }
    return font;
}

// The bytes of an image in memory.
auto InMemory(ByteCursor& records)
{
    // Captures the cursor by reference: the reads advance the caller's cursor, which must outlive
    // the returned function.
    return [&records](std::size_t count) {
        const std::uint8_t* const bytes = records.Take(count);
        return ByteCursor(bytes, bytes != nullptr ? count : 0);
    };
}

// The bytes of the open fonts file, read as the fonts need them and never past its end, so that
// a file however large costs no more than the fonts it holds. Each cursor lies in one buffer,
// valid until the next call.
class FontFileBytes {
public:
    FontFileBytes(std::FILE* fp, std::size_t size) : fp(fp), left(size) {}

    ByteCursor operator()(std::size_t count)
    {
        // A request beyond the end is shortened, not refused; the reader notices from the short
        // cursor.
        if (count > left)
            count = left;
        left -= count;
        chunk.resize(count);
        // A negative result from the read counts as no bytes.
        const int got = count > 0 ? FileManager::read(chunk.data(), 1, static_cast<int>(count), fp) : 0;
        return ByteCursor(chunk.data(), static_cast<std::size_t>(std::max(got, 0)));
    }

private:
    std::FILE* fp;
    std::size_t left;
    std::vector<std::uint8_t> chunk;
};

// Per font a presence byte and, when it is not 0, its glyph records. A font cut short by the end
// of the bytes, and all after it, stay absent (logged); false then.
template <typename NextBytes>
bool ReadFontList(NextBytes next)
{
    // The old fonts go first, so that after an early end the remaining slots are null instead of
    // holding fonts from an earlier load.
    FreeFonts();
    for (int number = 0; number < FontManager::NUM_FONTS; ++number) {
        ByteCursor presence = next(1);
        const std::uint8_t present = presence.U8();
        if (!presence.Ok()) {
            EKReport::warning("FontManager::LoadFonts: '%s' ends before font %d; the fonts from there on are "
                              "absent.\n",
                              FONTS_FILE, number);
            return false;
        }
        if (present == 0)
            continue;
        FontManager::fontList[number] = ReadGlyphs(next);
        // Glyph records have no fixed size, so once one is cut short there is no telling where the
        // next font would begin.
        if (FontManager::fontList[number] == nullptr) {
            EKReport::warning("FontManager::LoadFonts: '%s' ends inside font %d; it and the fonts after it are "
                              "left out.\n",
                              FONTS_FILE, number);
            return false;
        }
    }
    return true;
}

// The line walk shared by the line drawers: plot(x, y) for every pixel from (x1, y1) to (x2, y2).
template <typename Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot)
{
    // A single point also ends here and is plotted once, which keeps `steps` below from being 0 as
    // a divisor.
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            plot(x1, y);
        return;
    }
    if (y1 == y2) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            plot(x, y1);
        return;
    }
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1, dy = static_cast<std::int64_t>(y2) - y1;
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    // The walk takes one pixel per step along the longer axis, so the line has no gaps; a line at
    // 45 degrees goes along y.
    const bool alongY = std::abs(dx) <= std::abs(dy);
    // 16.16 fixed point across the shorter axis, truncated toward zero as the step is.
    const std::int64_t step = (alongY ? dx : dy) * 65536 / steps;
    const int unit = alongY ? (dy > 0 ? 1 : -1) : (dx > 0 ? 1 : -1);
    std::int64_t across = static_cast<std::int64_t>(alongY ? x1 : y1) * 65536;
    int along = alongY ? y1 : x1;
    // From (0, 0) to (4, 2) the step is 2 * 65536 / 4 = 32768, so y runs 0, 0, 1, 1, 2 while x
    // goes from 0 to 4. The <= makes the walk cover the far end too.
    for (std::int64_t i = 0; i <= steps; ++i, along += unit, across += step) {
        const int other = static_cast<int>(across >> 16);
        if (alongY)
            plot(other, along);
        else
            plot(along, other);
    }
}

// plot(pixel) for every pixel of the line that lies inside the buffer.
template <typename Change>
void ChangeLine(int x1, int y1, int x2, int y2, std::uint16_t* buffer, Change change)
{
    const int width = BitmapWidth(buffer), height = BitmapHeight(buffer);
    std::uint16_t* pixels = BitmapPixels(buffer);
    // Clipping is done pixel by pixel, so the part inside keeps the slope of the whole line.
    // `change` gets the pixel and its index in the buffer.
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            change(pixels[static_cast<std::ptrdiff_t>(y) * width + x], static_cast<std::int64_t>(y) * width + x);
    });
}

}  // namespace

CFont::CFont()
{
    EKReport::message("CFont::CFont(): begin.\n");
}

CFont::~CFont()
{
    EKReport::rawMessage("CFont::~CFont()\n");
    for (std::uint16_t*& g : glyph) {
        if (g != nullptr)
            ReleaseBitmapBuffer(g, GLYPH_TAG);
        g = nullptr;
    }
}

// Takes the glyph records without a presence byte and leaves the cursor behind the last one read.
// The caller owns the font; null means that the bytes ran out.
CFont* CFont::Read(ByteCursor& records)
{
    return ReadGlyphs(InMemory(records));
}

// Any int may be asked for; codes outside the font's range answer null, the same as an empty
// glyph.
const std::uint16_t* CFont::Glyph(int c) const
{
    return c >= FIRST_CHAR && c <= LAST_CHAR ? glyph[c - FIRST_CHAR] : nullptr;
}

// y is the baseline row. Answers the width to move on by, or 0 when the glyph is missing or does
// not fit across the clip.
int CFont::DrawChar(int x, int y, int hue, int c, std::uint16_t* pixels, int bufW, const RECT* clip) const
{
    return DrawGlyph(*this, x, y, hue, c, pixels, bufW, BitmapDrawArea(pixels, bufW, clip));
}

void FontManager::startup()
{
    EKReport::rawMessage("FontManager::startup: starting...\n");
    FreeFonts();
    LoadFonts();
    // Must follow the load, which creates the CFont objects that hold this setting.
    for (std::size_t font = 0; font < std::size(fFontPHue); ++font)
        if (fontList[font] != nullptr)
            fontList[font]->partialHue = fFontPHue[font];
    // Registered after the load, because loading frees every font and would throw away a patch
    // applied earlier.
    verDataReceivers.font = PatchFont;
    EKReport::rawMessage("FontManager::startup: started.\n");
}

void FontManager::shutdown()
{
    EKReport::rawMessage("FontManager::shutdown: stopping...\n");
    SaveFonts();
    // Cleared before the fonts are freed, so that no later patch puts a font back into the emptied
    // list.
    verDataReceivers.font = nullptr;
    FreeFonts();
    UnloadUnicodeFonts();
    EKReport::rawMessage("FontManager::shutdown: stopped.\n");
}

int FontManager::LoadFonts()
{
    std::FILE* fp = FileManager::open(FONTS_FILE, "rb");
    if (fp == nullptr)
        EKReport::fatal("FontManager::LoadFonts: cannot open '%s'.\n", FONTS_FILE);
    // A failed size query counts as an empty file, which leaves all fonts absent with a warning.
    const auto size = static_cast<std::size_t>(std::max(FileManager::getOpenFileSize(fp), 0));
    if (size > MAX_FONTS_FILE_BYTES)
        EKReport::warning("FontManager::LoadFonts: '%s' is larger than the %zu bytes that 25 fonts can hold; only "
                          "what its fonts take is read.\n",
                          FONTS_FILE, MAX_FONTS_FILE_BYTES);
    (void)ReadFontList(FontFileBytes(fp, size));
    FileManager::close(fp);
    // Answers 1 even when the file ended early: the fonts read before that point stay in use, and
    // the warning has been logged.
    return 1;
}

// Replaces the whole font list, also when the bytes turn out to be too short.
bool FontManager::ReadFonts(const std::uint8_t* bytes, std::size_t size)
{
    ByteCursor file(bytes, size);
    return ReadFontList(InMemory(file));
}

bool FontManager::PatchFont(int font, const std::uint8_t* data, std::size_t length)
{
    if (font < 0 || font >= NUM_FONTS)
        return false;
    ByteCursor records(data, length);
    // The new font is read completely before the old one is deleted, so data that is cut short
    // leaves the old font in place. Callers must not keep a CFont pointer across a successful
    // patch.
    CFont* patched = CFont::Read(records);
    if (patched == nullptr)
        return false;
    delete fontList[font];
    fontList[font] = patched;
    return true;
}

bool FontManager::ValidFont(int font)
{
    return FontOf(font) != nullptr;
}

int FontManager::GetCharWidth(int font, int c)
{
    const CFont* f = FontOf(font);
    return f != nullptr ? WidthOf(*f, c) : 0;
}

int FontManager::GetCharHeight(int font, int c)
{
    const CFont* f = FontOf(font);
    const std::uint16_t* glyph = f != nullptr ? f->Glyph(c) : nullptr;
    return glyph != nullptr ? BitmapHeight(glyph) : 0;
}

bool FontManager::ValidChar(int font, int c)
{
    return GetCharWidth(font, c) != 0;
}

// Stops after n characters or at the terminator, whichever comes first.
int FontManager::GetStringWidth(int font, int n, const char* text)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return 0;
    int width = 0;
    for (int i = 0; i < n && text[i] != '\0'; ++i)
        width += WidthOf(*f, CharAt(text, static_cast<std::size_t>(i)));
    return width;
}

// Measures the text as one line. Each result pointer may be null, and nothing is written when
// false is answered.
bool FontManager::CalcInfo(int font, const char* text, int* width, int* height, int* baseline)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return false;
    const Metrics metrics = Measure(*f, text);
    if (width != nullptr)
        *width = metrics.width;
    if (height != nullptr)
        *height = metrics.Height();
    if (baseline != nullptr)
        *baseline = metrics.Baseline();
    return true;
}

int FontManager::SaveFonts()
{
    return 0;
}

// Answers the index of the last character that stays on the line, or -1 for no break. With
// characters 10 wide and a wrapWidth of 95, "hello big world" passes the limit at the space at
// index 9 and answers 8, keeping "hello big". A word without a space before it is cut: "abcdef" at
// 35 answers 2.
int FontManager::GetWordWrapBreak(int font, const char* text, int wrapWidth)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return -1;
    int lastBreak = -1, total = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        total += WidthOf(*f, CharAt(text, static_cast<std::size_t>(i)));
        // Noted before the width test, so that a space which itself passes the limit still serves
        // as the break. Spaces at index 0 or 1 do not count.
        if (text[i] == ' ' && i > 1)
            lastBreak = i - 1;
        if (total > wrapWidth)
            return lastBreak != -1 ? lastBreak : i - 1;
    }
    return -1;
}

bool FontManager::CalcInfoWrap(int font, const char* text, int wrapWidth, int* width, int* height, int* baseline,
                               int indent)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return false;
    LineBreaker lines(font, text, wrapWidth, indent);
    std::string_view line;
    int dropped = 0, widest = 0, total = 0, first = 0;
    for (bool firstLine = true; lines.Next(line, dropped); firstLine = false) {
        const Metrics metrics = Measure(*f, line);
        widest = std::max(widest, metrics.width);
        total += metrics.Height();
        // The baseline answered is the first line's; as long as it is 0, the next line's takes its
        // place.
        if (firstLine || first == 0)
            first = metrics.Baseline();
    }
    if (width != nullptr)
        *width = widest;
    if (height != nullptr)
        *height = total;
    if (baseline != nullptr)
        *baseline = first;
    return true;
}

int FontManager::GetPosAtX(int font, const char* text, int x)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    int pos = 0, w = WidthOf(*f, CharAt(text, 0));
    // Each passed character's width is taken off x. With characters 10 wide, x = 25 leaves 15,
    // then 5, and answers 2; x = 10 still answers 0, and an x beyond the text answers its length.
    while (x > w && pos < length) {
        x -= w;
        ++pos;
        if (pos < length)
            w = WidthOf(*f, CharAt(text, static_cast<std::size_t>(pos)));
    }
    return pos;
}

void FontManager::GetStringWrapEndXY(int font, int index, const char* text, int wrapWidth, int* x, int* y)
{
    int atX = 0, atY = 0;
    const CFont* f = FontOf(font);
    if (f != nullptr && text != nullptr) {
        // With no indent the line breaker leaves the characters as they are, so `consumed` counts
        // indices of the caller's text.
        LineBreaker lines(font, text, wrapWidth, 0);
        std::string_view line;
        int dropped = 0, consumed = 0, top = 0;
        while (lines.Next(line, dropped)) {
            const int length = static_cast<int>(line.size());
            const int offset = index - consumed;
            // The last line also holds the end of the text; the space dropped after a line
            // places the caret at that line's end.
            const bool onLine = offset >= 0 && (offset < length || lines.AtEnd());
            // For "ab cd" wrapped after "ab", index 2 is the dropped space and lands at the end of
            // the first line, while index 3 starts the second. An index past the text is held to
            // its end, and y is the line's top, not its baseline.
            if (onLine || (offset == length && dropped != 0)) {
                atX = Measure(*f, line.substr(0, static_cast<std::size_t>(std::min(offset, length)))).width;
                atY = top;
                break;
            }
            top += Measure(*f, line).Height();
            consumed += length + dropped;
        }
    }
    if (x != nullptr)
        *x = atX;
    if (y != nullptr)
        *y = atY;
}

int FontManager::GetWrapPosAtXY(int font, const char* text, int wrapWidth, int x, int y)
{
    if (FontOf(font) == nullptr || text == nullptr)
        return 0;
    // Searches backwards for the last index whose caret is neither right of nor below the point,
    // so a point beyond a line's end gives that end. Each try wraps the text anew, which makes
    // long texts costly.
    for (int i = static_cast<int>(std::strlen(text)); i >= 0; --i) {
        int atX = 0, atY = 0;
        GetStringWrapEndXY(font, i, text, wrapWidth, &atX, &atY);
        if (atX <= x && atY <= y)
            return i;
    }
    return 0;
}

// y is the baseline row of the line, unlike in DrawStringBufWrap. A null text draws nothing and
// still answers 1; 0 means a missing font.
int FontManager::DrawStringBuf(int x, int y, int font, int hue, const char* text, std::uint16_t* pixels, int bufW,
                               const RECT* clip)
{
    const CFont* f = FontOf(font);
    if (f == nullptr) {
        ErrorMessage("Missing Font!", "Error", 0);
        return 0;
    }
    if (text != nullptr)
        DrawLineOfText(*f, x, y, hue, text, pixels, bufW, BitmapDrawArea(pixels, bufW, clip));
    return 1;
}

int FontManager::DrawStringBufWrap(int x, int y, int font, int hue, const char* text, int wrapWidth,
                                   std::uint16_t* pixels, int bufW, const RECT* clip, int indent, int lineAdvance)
{
    const CFont* f = FontOf(font);
    if (f == nullptr || text == nullptr)
        return 0;
    const RECT area = BitmapDrawArea(pixels, bufW, clip);
    LineBreaker lines(font, text, wrapWidth, indent);
    std::string_view line;
    int dropped = 0, drawnHeight = 0;
    while (lines.Next(line, dropped)) {
        const Metrics metrics = Measure(*f, line);
        // y is the top of the whole text, so each line adds its own baseline: at y = 100 with
        // ascent 10 and descent 3 it is drawn at 109, and the next line's top is 113, or 100 +
        // lineAdvance when that is not 0.
        DrawLineOfText(*f, x, y + drawnHeight + metrics.Baseline(), hue, line, pixels, bufW, area);
        drawnHeight += lineAdvance != 0 ? lineAdvance : metrics.Height();
    }
    return drawnHeight;
}

int FontManager::DrawStringBufEllips(int x, int y, int font, int hue, const char* text, std::uint16_t* pixels,
                                     int bufW, const RECT* clip)
{
    const CFont* f = FontOf(font);
    if (f == nullptr) {
        ErrorMessage("Missing Font!", "Error", 0);
        return 0;
    }
    if (text == nullptr)
        return 1;
    DrawEllipsis(*f, x, y, hue, std::strlen(text), [text](std::size_t i) { return CharAt(text, i); }, pixels, bufW,
                 BitmapDrawArea(pixels, bufW, clip));
    return 1;
}

int FontManager::DrawStringBufEllips(int x, int y, int font, int hue, const std::uint16_t* text,
                                     std::uint16_t* pixels, int bufW, const RECT* clip)
{
    const CFont* f = FontOf(font);
    if (f == nullptr) {
        ErrorMessage("Missing Font!", "Error", 0);
        return 0;
    }
    if (text == nullptr)
        return 1;
    // Codes above the font's range become 0 instead of being cut to 8 bits, which would turn
    // 0x0141 into the letter 0x41.
    const auto charOf = [text](std::size_t i) { return text[i] <= LAST_CHAR ? static_cast<int>(text[i]) : 0; };
    DrawEllipsis(*f, x, y, hue, static_cast<std::size_t>(UnicodeStrlen(text)), charOf, pixels, bufW,
                 BitmapDrawArea(pixels, bufW, clip));
    return 1;
}

void FontManager::DrawLine(int x1, int y1, int x2, int y2, std::uint16_t colour, std::uint16_t* buffer)
{
    ChangeLine(x1, y1, x2, y2, buffer, [colour](std::uint16_t& p, std::int64_t) { p = colour; });
}

void FontManager::DrawWhiteLine_TL(int x1, int y1, int x2, int y2, std::uint16_t* buffer)
{
    ChangeLine(x1, y1, x2, y2, buffer, [](std::uint16_t& p, std::int64_t) {
        // The new value is computed from the pixel already there, so the background has to be
        // drawn first.
        p = static_cast<std::uint16_t>(((p & mask1ColorBit) >> 1) + mask3ColorBit);
    });
}

void FontManager::DrawLineFromBuf(int x1, int y1, int x2, int y2, std::uint16_t* buffer, const std::uint16_t* source)
{
    const std::int64_t held = static_cast<std::int64_t>(BitmapWidth(source)) * BitmapHeight(source);
    const std::uint16_t* from = source + BITMAP_HEADER_WORDS;
    // The index counts in rows of `buffer`, so `source` must have the same width for a pixel to
    // come from the same place. Pixels past the end of the source stay as they are.
    ChangeLine(x1, y1, x2, y2, buffer, [held, from](std::uint16_t& p, std::int64_t at) {
        if (at < held)
            p = from[at];
    });
}

// Both corners belong to the rectangle: x1 = 4 and x2 = 9 fill 6 pixels in each row. The asserts
// require an even x1 and an odd x2, hence an even width.
int FontManager::DrawRect(int x1, int y1, int x2, int y2, std::uint16_t colour, std::uint16_t* buffer)
{
    EK_ASSERT(x1%2==0);
    EK_ASSERT(x2%2==1);
    const int width = BitmapWidth(buffer), height = BitmapHeight(buffer);
    // Clipped to the buffer; a rectangle wholly to its left or right ends with left > right and
    // fills nothing.
    const int left = std::max(x1, 0), right = std::min(x2, width - 1);
    std::uint16_t* pixels = BitmapPixels(buffer);
    for (int y = std::max(y1, 0); y <= std::min(y2, height - 1) && left <= right; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * width + left, right - left + 1, colour);
    return 1;
}
