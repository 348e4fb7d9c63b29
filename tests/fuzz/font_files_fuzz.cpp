// Fuzz target of the font readers: whatever "fonts.mul", a font patch or a Unicode font file
// holds, the fonts are read, measured, wrapped and drawn entirely inside their bytes and inside a
// small bitmap buffer.
//
// Input: byte 0 chooses the form (bit 0 clear: 8-bit, set: Unicode; bit 1 anti-aliasing; bit 2
// the 565 display; bit 3 shortens the Unicode file below its offset table); bytes 1-4 place the
// text and its clip. 8-bit: the rest is a "fonts.mul" image, and, from byte 5 on, also the glyph
// records of a patch of font byte 5 % 26 - 1. Unicode: byte 5 counts up to 16 entries of
// {u16 unit, u32 offset from the end of the offset table}, and the bytes after them follow the
// offset table in "unifont.mul" ("unifont1.mul" and "unifont2.mul" are one byte each).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/filemanager.h"
#include "foundation/littleendian.h"
#include "fuzzsupport.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/unicodefont.h"

namespace {

constexpr int SIDE = 48;
constexpr std::size_t HEADER_BYTES = 5;
constexpr std::size_t OFFSET_TABLE_BYTES = 65536 * 4;
constexpr std::size_t UNICODE_ENTRY_BYTES = 6;
constexpr int MAX_UNICODE_ENTRIES = 16;
constexpr const char* CANVAS_TAG = "fuzz canvas";

// The Unicode font files, in memory where the system has it (fuzzsupport.h).
const fuzz::ScratchDirectory& FontDirectory()
{
    static const fuzz::ScratchDirectory directory("fonts");
    return directory;
}

void Write(const char* name, const std::vector<std::uint8_t>& bytes)
{
    FontDirectory().write(name, bytes.data(), bytes.size());
}

bool Prepare()
{
    FileManager::startup();
    FileManager::addSearchPath(FontDirectory().path().c_str(), true, false);
    Write("unifont1.mul", {0});
    Write("unifont2.mul", {0});
    return true;
}

// A canvas and a clip anywhere around it, from the placing bytes.
struct Target {
    std::uint16_t* buffer = CreateBitmapBuffer(SIDE, SIDE, CANVAS_TAG);
    RECT clip;
    int x;
    int y;

    explicit Target(const std::uint8_t* place)
        : clip{place[0] % 64 - 8, place[1] % 64 - 8, place[0] % 64 - 8 + place[2] % 80, place[1] % 64 - 8 + place[3] % 80},
          x(static_cast<std::int8_t>(place[2]) / 2),
          y(static_cast<std::int8_t>(place[3]) / 2)
    {
    }
    ~Target() { ReleaseBitmapBuffer(buffer, CANVAS_TAG); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    std::uint16_t* Pixels() const { return BitmapPixels(buffer); }
};

// Every character code once, in short strings, and a wrapped text with spaces.
std::vector<std::string> EightBitTexts()
{
    std::vector<std::string> texts;
    for (int first = 1; first < 256; first += 15) {
        std::string text;
        for (int c = first; c < first + 15 && c < 256; ++c)
            text += static_cast<char>(c);
        texts.push_back(text);
    }
    texts.push_back("ab cd  e\xE9 fgh ijkl mn o");
    return texts;
}

void DrawEightBit(int font, const Target& target, int width)
{
    static const std::vector<std::string> texts = EightBitTexts();
    for (const std::string& text : texts) {
        const char* t = text.c_str();
        int w = 0, h = 0, b = 0;
        FontManager::CalcInfo(font, t, &w, &h, &b);
        FontManager::CalcInfoWrap(font, t, width, &w, &h, &b, width % 4);
        FontManager::DrawStringBuf(target.x, target.y, font, font, t, target.Pixels(), SIDE, &target.clip);
        FontManager::DrawStringBufWrap(target.x, target.y, font, 0, t, width, target.Pixels(), SIDE, &target.clip,
                                       width % 3, width % 2 * 9);
        FontManager::DrawStringBufEllips(target.x, target.y, font, 7, t, target.Pixels(), SIDE, &target.clip);
        FontManager::GetStringWrapEndXY(font, width % 16, t, width, &w, &h);
        (void)FontManager::GetPosAtX(font, t, width);
    }
    (void)FontManager::GetWrapPosAtXY(font, texts.back().c_str(), width, width, width);
}

void FuzzEightBit(const std::uint8_t* data, std::size_t size)
{
    const Target target(data + 1);
    const int width = data[1] % 64;
    FontManager::ReadFonts(data + HEADER_BYTES, size - HEADER_BYTES);
    if (size > HEADER_BYTES + 1)
        (void)FontManager::PatchFont(data[HEADER_BYTES] % 26 - 1, data + HEADER_BYTES + 1, size - HEADER_BYTES - 1);
    for (int font = 0; font < FontManager::NUM_FONTS; ++font)
        if (FontManager::ValidFont(font))
            DrawEightBit(font, target, width);
}

void FuzzUnicode(const std::uint8_t* data, std::size_t size)
{
    const int entries = std::min<int>(data[HEADER_BYTES] % (MAX_UNICODE_ENTRIES + 1),
                                      static_cast<int>((size - HEADER_BYTES - 1) / UNICODE_ENTRY_BYTES));
    const std::uint8_t* entry = data + HEADER_BYTES + 1;
    const std::uint8_t* payload = entry + entries * UNICODE_ENTRY_BYTES;
    // One buffer for every input: a fresh one of this size costs more than the input's reading.
    static std::vector<std::uint8_t> file;
    file.assign(OFFSET_TABLE_BYTES, 0);
    file.insert(file.end(), payload, data + size);
    std::vector<std::uint16_t> text;
    for (int i = 0; i < entries; ++i, entry += UNICODE_ENTRY_BYTES) {
        const std::uint16_t unit = LoadU16LE(entry);
        const std::uint32_t offset = static_cast<std::uint32_t>(OFFSET_TABLE_BYTES) + LoadU32LE(entry + 2);
        for (int b = 0; b < 4; ++b)
            file[static_cast<std::size_t>(unit) * 4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(offset >> (8 * b));
        text.push_back(unit);
        text.push_back(i % 3 == 0 ? ' ' : (i % 5 == 0 ? '\n' : unit));
    }
    text.push_back(0);
    if (data[0] & 8)
        file.resize(file.size() % OFFSET_TABLE_BYTES / 2 + entries);
    Write("unifont.mul", file);
    UnloadUnicodeFonts();
    const Target target(data + 1);
    const int width = data[1] % 64;
    UnicodeSetAntiAliasing((data[0] & 2) != 0);
    int w = 0, h = 0, b = 0;
    UnicodeCalcInfo(text.data(), &w, &h, &b);
    UnicodeCalcInfoWrap(text.data(), width, &w, &h, &b);
    UnicodeDrawText(target.Pixels(), SIDE, text.data(), target.x, target.y, 0x7FFF, &target.clip);
    UnicodeDrawTextWrapColorRange(target.Pixels(), width, SIDE, text.data(), target.x, target.y, 0x7FFF, &target.clip,
                                  0x1F, 1, width % 8);
    UnicodeGetStringWrapEndXY(width % 12, text.data(), width, &w, &h);
    (void)UnicodeGetWrapPosAtXY(text.data(), width, width, width);
    (void)UnicodeGetPosAtX(text.data(), width);
    for (int font = 0; font < FontManager::NUM_FONTS; ++font)
        if (FontManager::ValidFont(font))
            FontManager::DrawStringBufEllips(target.x, target.y, font, 0, text.data(), target.Pixels(), SIDE, &target.clip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    if (size < HEADER_BYTES + 1)
        return 0;
    use565 = (data[0] & 4) != 0;
    if (data[0] & 1)
        FuzzUnicode(data, size);
    else
        FuzzEightBit(data, size);
    return 0;
}
