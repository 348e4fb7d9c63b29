// Golden pictures of text: strings drawn and wrapped in two 8-bit fonts of the sample set (a plain
// one and a hued outlined one) and in its first Unicode font, with indents, a fixed line advance,
// an ellipsis, line ends, a colour range and anti-aliasing.
//
// The stored pictures are made by the reference below, not by the drawing code: it reads the
// glyphs straight from "fonts.mul", "unifont.mul" and "hues.mul" with a decoder of its own and
// places them line by line as each case writes its lines down by hand. A test checks that the
// reference still makes the stored picture and that the client draws it. With EK_WRITE_GOLDEN
// set the reference rewrites the pictures; every picture the client draws is also written to the
// build folder for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pngimage.h"
#include "reftext.h"
#include "render/fontmanager.h"
#include "render/huemanager.h"
#include "render/unicodefont.h"
#include "texttest.h"
#include "world/datafiles.h"

namespace {

using rendertest::Picture;
using namespace reftext;

// ---- The cases.

enum class Kind { Line, Wrap, Ellipsis, Unicode };

struct Line16 {
    std::u16string text;
    int start;  // its index in the whole text
};

struct GoldenCase {
    const char* name;
    Kind kind;
    int width;
    int height;
    int font;
    int hue;
    std::string text;
    int wrapWidth;
    int indent;
    int lineAdvance;
    std::vector<std::string> lines;  // the 8-bit lines by hand; for the ellipsis, the part kept
    std::u16string wideText;
    std::vector<Line16> wideLines;
    int rangeFrom;
    int rangeTo;
    bool antiAliased;
    RECT clip;
};

constexpr int X = 2;
constexpr int Y = 2;
constexpr std::uint16_t WHITE = 0x7FFF;
constexpr std::uint16_t GREEN = 0x03E0;
constexpr int PLAIN_FONT = 1;
constexpr int OUTLINED_FONT = 3;  // partly hued: its grey letters take the hue, its outline stays
constexpr int SAMPLE_HUE = 33;

std::vector<GoldenCase> Cases()
{
    const RECT whole = {0, 0, 10000, 10000};
    return {
        {"text_line_plain", Kind::Line, 280, 14, PLAIN_FONT, 0, "The quick brown fox jumps over the lazy dog.", 0, 0,
         0, {"The quick brown fox jumps over the lazy dog."}, {}, {}, -1, -1, false, whole},
        {"text_line_latin1_hued", Kind::Line, 220, 20, OUTLINED_FONT, SAMPLE_HUE,
         "Wiz: Hello, \xC6rwyn! \xC7" "a va? \xFF \xA3" "5 \xBD", 0, 0, 0,
         {"Wiz: Hello, \xC6rwyn! \xC7" "a va? \xFF \xA3" "5 \xBD"}, {}, {}, -1, -1, false, whole},
        // Widths of 120: "Veylmarch sells bread," is 116 wide and the space after it reaches 120;
        // each later line starts with two spaces (8 pixels). Line heights differ: 9, 7, 9, 9.
        {"text_wrap_indent", Kind::Wrap, 130, 40, PLAIN_FONT, 0,
         "Veylmarch sells bread, cheese and fine swords to every traveller who passes.", 120, 2, 0,
         {"Veylmarch sells bread,", "  cheese and fine", "  swords to every", "  traveller who passes."}, {}, {},
         -1, -1, false, whole},
        // A word wider than the column breaks before the character that does not fit (the 25th,
        // at 153 pixels); the line advance is fixed at 16.
        {"text_wrap_long_word_hued", Kind::Wrap, 160, 52, OUTLINED_FONT, SAMPLE_HUE,
         "Antidisestablishmentarianism is long; so are notes.", 150, 0, 16,
         {"Antidisestablishmentaria", "nism is long; so are", "notes."}, {}, {}, -1, -1, false, whole},
        // Cut at a clip ending on column 100: the 19 characters up to and with the space after
        // "is" (90 pixels) and three 2-pixel dots fit.
        {"text_ellipsis", Kind::Ellipsis, 120, 14, PLAIN_FONT, 0, "A list row that is much too long for its column", 0,
         0, 0, {"A list row that is "}, {}, {}, -1, -1, false, {0, 0, 100, 14}},
        // At 120 pixels: the line feed after CR gives an empty line; "done" would end at 122.
        // Units 5 to 8 ("\u00fcber") in green.
        {"text_unicode_wrap_range", Kind::Unicode, 130, 94, 0, 0, "", 120, 0, 0, {},
         u"Caf\u00e9 \u00fcber alles\r\nPrice: 5\u20ac \u2192 \u03c0 \u2026 done and more words here",
         {{u"Caf\u00e9 \u00fcber alles", 0},
          {u"", 16},
          {u"Price: 5\u20ac \u2192 \u03c0 \u2026", 17},
          {u"done and more words", 33},
          {u"here", 53}},
         5, 8, false, whole},
        // Anti-aliased, its clip starting inside the first letter.
        {"text_unicode_antialiased", Kind::Unicode, 170, 22, 0, 0, "", 1000, 0, 0, {},
         u"Anti-aliased \u00c6\u00d8\u00c5 \u03a9 \u2190\u2191\u2192\u2193", {{u"Anti-aliased \u00c6\u00d8\u00c5 \u03a9 \u2190\u2191\u2192\u2193", 0}},
         -1, -1, true, {4, 0, 170, 22}},
    };
}

std::vector<std::uint16_t> Units(const std::u16string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

class TextGolden : public testing::TestWithParam<GoldenCase> {
protected:
    TextGolden() : cwd(datatest::SharedSample().path())
    {
        FileManager::shutdown();
        FileManager::startup();
        HueManager::startup();
        FontManager::startup();
        fontsFile = ektest::readFile("fonts.mul");
        huesFile = ektest::readFile("hues.mul");
        unifontFile = ektest::readFile("unifont.mul");
    }
    ~TextGolden() override
    {
        UnicodeSetAntiAliasing(false);
        FontManager::shutdown();
        FileManager::shutdown();
    }

    RefText8 Reference8(const GoldenCase& c) const
    {
        RefText8 ref;
        ref.glyphs = ReadRefFont(fontsFile, c.font);
        if (c.hue != 0)
            ref.ramp = ReadRamp(huesFile, c.hue);
        ref.partialHue = c.font == PLAIN_FONT || c.font == OUTLINED_FONT;
        return ref;
    }

    Picture Reference(const GoldenCase& c) const
    {
        Picture picture{c.width, c.height, std::vector<std::uint16_t>(static_cast<std::size_t>(c.width * c.height))};
        if (c.kind == Kind::Unicode) {
            const RefUnicode ref{unifontFile, c.antiAliased, 8};
            for (std::size_t k = 0; k < c.wideLines.size(); ++k) {
                const Line16& line = c.wideLines[k];
                ref.Draw(picture, X, Y + 18 * static_cast<int>(k), line.text, WHITE, GREEN, c.rangeFrom - line.start,
                         c.rangeTo - line.start, c.clip);
            }
            return picture;
        }
        const RefText8 ref = Reference8(c);
        int top = Y;
        for (const std::string& line : c.lines) {
            const auto [ascent, descent] = ref.Extent(line);
            const int pen = ref.Draw(picture, X, top + ascent - 1, line);
            if (c.kind == Kind::Ellipsis)
                ref.Draw(picture, pen, top + ascent - 1, "...");
            top += c.lineAdvance != 0 ? c.lineAdvance : ascent + descent;
        }
        return picture;
    }

    Picture Drawn(const GoldenCase& c) const
    {
        Canvas canvas(c.width, c.height);
        const RECT& clip = c.clip;
        switch (c.kind) {
        case Kind::Line: {
            int baseline = 0;
            FontManager::CalcInfo(c.font, c.text.c_str(), nullptr, nullptr, &baseline);
            FontManager::DrawStringBuf(X, Y + baseline, c.font, c.hue, c.text.c_str(), canvas.Pixels(), c.width, &clip);
            break;
        }
        case Kind::Wrap:
            FontManager::DrawStringBufWrap(X, Y, c.font, c.hue, c.text.c_str(), c.wrapWidth, canvas.Pixels(), c.width,
                                           &clip, c.indent, c.lineAdvance);
            break;
        case Kind::Ellipsis: {
            int baseline = 0;
            FontManager::CalcInfo(c.font, c.lines.front().c_str(), nullptr, nullptr, &baseline);
            FontManager::DrawStringBufEllips(X, Y + baseline, c.font, c.hue, c.text.c_str(), canvas.Pixels(), c.width,
                                             &clip);
            break;
        }
        case Kind::Unicode: {
            const int savedFont = UnicodeGetFontNum();
            const bool savedAntiAliasing = UnicodeAntiAliasing;
            UnicodeSetFontNum(c.font);
            UnicodeSetAntiAliasing(c.antiAliased);
            UnicodeDrawTextWrapColorRange(canvas.Pixels(), c.wrapWidth, c.width, Units(c.wideText).data(), X, Y, WHITE,
                                          &clip, GREEN, c.rangeFrom, c.rangeTo);
            UnicodeSetFontNum(savedFont);
            UnicodeSetAntiAliasing(savedAntiAliasing);
            break;
        }
        }
        Picture picture{c.width, c.height, {}};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.pixels.push_back(canvas.At(x, y));
        return picture;
    }

    using Canvas = texttest::Canvas;

    ektest::ScopedChdir cwd;
    std::string fontsFile;
    std::string huesFile;
    std::string unifontFile;
};

std::string GoldenPath(const std::string& name)
{
    return std::string(RENDER_GOLDEN_DIR) + "/" + name + ".png";
}

int Differences(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

TEST_P(TextGolden, TheReferenceMakesTheStoredPictureAndTheClientDrawsIt)
{
    const GoldenCase& c = GetParam();
    const Picture reference = Reference(c);
    if (std::getenv("EK_WRITE_GOLDEN") != nullptr) {
        ASSERT_TRUE(rendertest::WritePng(GoldenPath(c.name), reference));
    }
    Picture stored;
    ASSERT_TRUE(rendertest::ReadPng(GoldenPath(c.name), stored)) << "no golden picture " << GoldenPath(c.name);
    EXPECT_EQ(Differences(reference, stored), 0) << "the reference no longer makes " << c.name;
    const Picture drawn = Drawn(c);
    rendertest::WritePng(std::string(RENDER_ARTIFACT_DIR) + "/" + c.name + ".png", drawn);
    EXPECT_EQ(Differences(drawn, stored), 0) << "the client's drawing differs from " << c.name;
    EXPECT_GT(std::count_if(stored.pixels.begin(), stored.pixels.end(), [](std::uint16_t p) { return p != 0; }), 100);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextGolden, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
