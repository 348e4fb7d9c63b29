// UTF-16 overhead texts: the picture (the glyphs of the overhead texts' Unicode font one pixel in,
// in entry 30 of the hue's ramp, outlined in near-black) against a golden one made by the
// reference, the font put back, the language tag, the 8-bit form kept for the store, and the
// journal line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "gui/unicodebarkgump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "ingame/textmanager.h"
#include "reftext.h"
#include "render/unicodefont.h"
#include "world/mobile.h"

namespace {

using namespace guitest;

constexpr int HUE = 52;

class UnicodeBarks : public WindowTest {
protected:
    UnicodeBarks() : speaker(0x77, sample::body::HUMAN, 0)
    {
        TextManager::startup();
        speaker.rect = {200, 200, 240, 280};
    }
    ~UnicodeBarks() override
    {
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        TextManager::shutdown();
    }

    CMobile speaker;
};

// The text as the reference draws it in Unicode font 0, with the outline the test lays itself.
rendertest::Picture ReferenceText(const std::u16string& line, int hue)
{
    const std::string fonts = ektest::readFile(datatest::SharedSample().file("unifont.mul"));
    const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    const reftext::RefUnicode font{fonts, false, 8};
    int width = 0;
    for (const char16_t unit : line) {
        const reftext::RefUnicodeGlyph glyph = font.Of(unit);
        width += unit == u' ' ? font.spaceWidth : glyph.xOffset + glyph.width + 1;
    }
    rendertest::Picture picture{width + 2, 18 + 2, {}};
    picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
    // Hue table entry `hue` holds hue number hue + 1.
    const std::uint16_t colour = reftext::ReadRamp(hues, hue + 1)[30];
    font.Draw(picture, 1, 1, line, colour, colour, -1, -1, RECT{0, 0, picture.width, picture.height});
    const rendertest::Picture drawn = picture;
    for (int y = 1; y < picture.height - 1; ++y)
        for (int x = 1; x < picture.width - 1; ++x) {
            const std::uint16_t p = drawn.pixels[static_cast<std::size_t>(y * picture.width + x)];
            if (p == 0 || p == 1)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    std::uint16_t& n = picture.pixels[static_cast<std::size_t>((y + dy) * picture.width + x + dx)];
                    if (n == 0)
                        n = 1;
                }
        }
    return picture;
}

std::vector<std::uint16_t> Units(const std::u16string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

TEST_F(UnicodeBarks, TheTextIsDrawnOneInAndOutlinedAsTheReferenceDrawsIt)
{
    const std::u16string line = u"Hi \u00e9t\u00e9 42";
    const rendertest::Picture expected = ReferenceText(line, HUE);
    EXPECT_TRUE(MatchesGolden(expected, "unicode_bark"));
    LoadUnicodeFonts();
    UnicodeSetFontNum(2);
    CUnicodeBarkGump* text = CUnicodeBarkGump::Create(&speaker, Units(line).data(), HUE, 3, "deu", nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(UnicodeGetFontNum(), 2);  // put back
    const std::uint16_t* frame = text->frames[0].pBMP;
    const rendertest::Picture shown{BitmapWidth(frame), BitmapHeight(frame),
                                    std::vector<std::uint16_t>(frame + BITMAP_HEADER_WORDS,
                                                               frame + BITMAP_HEADER_WORDS +
                                                                   BitmapWidth(frame) * BitmapHeight(frame))};
    EXPECT_TRUE(shown == expected);
    EXPECT_STREQ(text->name, "unicode bark gump");
    EXPECT_STREQ(text->language, "deu");
    EXPECT_FALSE(text->IsNonDisposable());
    EXPECT_EQ(speaker.pBarks, text);
    UnicodeSetFontNum(0);
}

TEST_F(UnicodeBarks, TheStoreKeepsAnEightBitFormAndTheJournalTheText)
{
    const std::vector<std::uint16_t> units = Units(u"caf\u00e9 \u0416!");
    CUnicodeBarkGump* text = CUnicodeBarkGump::Create(&speaker, units.data(), HUE, 3, nullptr, nullptr);
    EXPECT_STREQ(text->text.chars(), "caf\xE9 ?!");
    EXPECT_STREQ(text->language, "enu");
    // The journal keeps the UTF-16 line itself.
    ASSERT_NE(TextManager::textbuf, nullptr);
    ASSERT_EQ(TextManager::textbuf->unicode, 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(TextManager::textbuf->wideText)),
              u"caf\u00e9 \u0416!");
}

TEST_F(UnicodeBarks, ALongLanguageIsCutToThreeLetters)
{
    const std::vector<std::uint16_t> units = Units(u"x");
    EXPECT_STREQ(CUnicodeBarkGump::Create(nullptr, units.data(), HUE, 3, "english", nullptr)->language, "eng");
}

}  // namespace
