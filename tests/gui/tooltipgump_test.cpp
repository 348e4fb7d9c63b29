// Tool tips: the box's size (widened until it lies in landscape), its frame and outlined text (a
// golden picture), the 565 display, the frame art check, the tip's own mouse handling, and the
// drawing pass that shows a tip over a window the pointer has rested on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artset.h"
#include "chatart.h"
#include "foundation/languagemanager.h"
#include "gui/tooltipgump.h"
#include "gumpreference.h"
#include "languagetestsupport.h"
#include "render/bitmapbuffer.h"
#include "render/unicodefont.h"
#include "unicodereference.h"

namespace {

using namespace guitest;

// In the display's 555 form; the reference draws with it as it stands, and the 565 test converts
// it before comparing.
constexpr std::uint16_t TEXT_COLOUR = 0x0058;

// Integer division drops the remainder, so a size already on a multiple of 16 stays: 2 gives 16,
// 16 gives 16, 17 gives 32.
int RoundUp16(int value)
{
    return (value + 15) / 16 * 16;
}

// The lines of a text of words wrapped at `width` by whole words.
std::vector<std::u16string> WrapWords(const RefUnicodeFont& font, const std::vector<std::u16string>& words, int width)
{
    // A line stays open until a word no longer fits, so each line is as full as whole words allow.
    std::vector<std::u16string> lines;
    std::u16string line;
    for (const std::u16string& word : words) {
        const std::u16string longer = line.empty() ? word : line + u" " + word;
        // A word that starts a line is taken even when it is wider than the width; otherwise an
        // empty line would be pushed before it.
        if (line.empty() || font.Width(longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    // The last line is still open when the words run out. Without this push it would be lost, and
    // a list of no words would give no line at all.
    lines.push_back(line);
    return lines;
}

// What a tip of `lines` looks like, made from the frame pieces and the font files.
struct RefTip {
    int innerWidth = 0;
    int innerHeight = 0;
    // The text area's corner within the whole tip, so the 16 pixel frame is already counted in.
    int textX = 0;
    int textY = 0;
    rendertest::Picture work;     // the text area: text and outline
    rendertest::Picture picture;  // the whole tip
};

// `lines` as the text wraps at the chosen width, which sets the size; `drawn` as it wraps at the
// text area's width less 2, where it is drawn (the same lines, or fewer when the area came out
// wider).
RefTip ReferenceTip(const RefUnicodeFont& font, const std::vector<std::u16string>& lines,
                    const std::vector<std::u16string>& drawn)
{
    RefTip tip;
    int w = 0;
    for (const std::u16string& line : lines)
        w = std::max(w, font.Width(line));
    const int h = 18 * static_cast<int>(lines.size());
    // The 2 leaves one pixel on each side for the outline. A text 50 wide needs 52, which becomes
    // 64.
    tip.innerWidth = RoundUp16(w + 2);
    tip.innerHeight = RoundUp16(h + 2);
    // The text with its outline is centred in the rounded area: for a width of 50 this is 16 + (64
    // - 52) / 2 = 22.
    tip.textX = 16 + (tip.innerWidth - w - 2) / 2;
    tip.textY = 16 + (tip.innerHeight - h - 2) / 2;
    const int iw = tip.innerWidth, ih = tip.innerHeight;
    tip.work = {iw, ih, std::vector<std::uint16_t>(static_cast<std::size_t>(iw * ih), 0)};
    // The text keeps one pixel away from the area's edges, which leaves room for its outline.
    const RECT clip{1, 1, iw - 1, ih - 1};
    for (std::size_t i = 0; i < drawn.size(); ++i)
        font.Draw(tip.work, 1, 1 + 18 * static_cast<int>(i), drawn[i], TEXT_COLOUR, clip);
    // The outline: every empty neighbour of an inner text pixel becomes 1.
    rendertest::Picture outlined = tip.work;
    // The pass reads the text from one picture and writes the outline to a copy, so fresh outline
    // pixels are never taken for text. Starting at 1 and stopping one short keeps all eight
    // neighbours inside the area.
    for (int y = 1; y < ih - 1; ++y)
        for (int x = 1; x < iw - 1; ++x) {
            const std::uint16_t p = tip.work.pixels[static_cast<std::size_t>(y * iw + x)];
            if (p == 0 || p == 1)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    std::uint16_t& n = outlined.pixels[static_cast<std::size_t>((y + dy) * iw + x + dx)];
                    if (n == 0 && tip.work.pixels[static_cast<std::size_t>((y + dy) * iw + x + dx)] == 0)
                        n = 1;
                }
        }
    tip.work = outlined;
    const int W = iw + 32, H = ih + 32;
    tip.picture = {W, H, std::vector<std::uint16_t>(static_cast<std::size_t>(W * H), 0)};
    RefImage pieces[9];
    // The nine pieces lie row by row from the top left corner, which is why they are picked below
    // by row * 3 + column.
    for (int i = 0; i < 9; ++i)
        pieces[i] = SampleGump(ToolTipGump::FIRST_FRAME_ART + i);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Corners are used once, while edges and middle repeat every 16 pixels; the inner size
            // is a multiple of 16, so no tile is cut. With an inner width of 64, x = 40 falls in
            // the middle column at (40 - 16) % 16 = 8, and x = 85 in the right one at 85 - 16 - 64
            // = 5.
            const int column = x < 16 ? 0 : (x >= 16 + iw ? 2 : 1);
            const int row = y < 16 ? 0 : (y >= 16 + ih ? 2 : 1);
            const int px = column == 0 ? x : (column == 1 ? (x - 16) % 16 : x - 16 - iw);
            const int py = row == 0 ? y : (row == 1 ? (y - 16) % 16 : y - 16 - ih);
            tip.picture.pixels[static_cast<std::size_t>(y * W + x)] = pieces[row * 3 + column].At(px, py);
        }
    // The text area is laid over the frame with 0 as see-through. It is shifted, not cropped, yet
    // stays inside: rounding adds at most 15, so textX is at most 16 + 7 = 23, less than the 32
    // pixels the frame adds.
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (const std::uint16_t p = tip.work.pixels[static_cast<std::size_t>(y * iw + x)])
                tip.picture.pixels[static_cast<std::size_t>((tip.textY + y) * W + tip.textX + x)] = p;
    return tip;
}

// Tests here may switch the display format, a global that outlives a test, so the fixture saves it
// on entry and puts it back on exit.
class ToolTips : public WindowTest {
protected:
    ToolTips() : saved565(use565) {}
    ~ToolTips() override { use565 = saved565; }

    static ToolTipGump* Tip(int x, int y, const std::u16string& text)
    {
        // The converted text is a temporary that lasts only to the end of this statement, so its
        // pointer is good for the constructor call and no longer.
        return EK_NEW ToolTipGump(x, y, Units(text).data());
    }

    static rendertest::Picture Frame(ToolTipGump* tip)
    {
        // The pixels are copied, so the picture can still be compared after the tip is redrawn or
        // gone. The copy takes rows of exactly tip->width pixels.
        const std::uint16_t* pixels = BitmapPixels(tip->CurrentFrame());
        return {tip->width, tip->height, std::vector<std::uint16_t>(pixels, pixels + tip->width * tip->height)};
    }

    RefUnicodeFont tipFont{datatest::SharedSample().path(), 1, 8};

private:
    bool saved565;
};

TEST_F(ToolTips, AOneWordTipIsItsWordRoundedUpToTilesInsideTheFrame)
{
    LoadUnicodeFonts();
    // A font other than the tip's is chosen first, to show that making a tip leaves the caller's
    // font selected.
    UnicodeSetFontNum(2);
    ToolTipGump* tip = Tip(0, 0, u"Backpack");
    EXPECT_EQ(UnicodeGetFontNum(), 2);
    const int w = tipFont.Width(u"Backpack");
    // From 36 pixels on, one line of 18 is already twice as wide as high, so the tip is not
    // widened and the sizes expected below follow from the word alone.
    ASSERT_GE(w / 18, 2);
    EXPECT_EQ(tip->innerWidth, RoundUp16(w + 2));
    // One line needs 18 + 2 = 20 pixels, rounded up to 32; the 12 left over are split evenly,
    // hence the 6 in textY below.
    EXPECT_EQ(tip->innerHeight, 32);
    EXPECT_EQ(tip->GetFrameWidth(), RoundUp16(w + 2) + 32);
    EXPECT_EQ(tip->GetFrameHeight(), 64);
    EXPECT_EQ(tip->textY, 16 + 6);
    EXPECT_EQ(tip->rowStride, tip->width);
    // The constructor itself puts the tip at the head of the top-level windows; no PutInGump is
    // needed.
    EXPECT_EQ(CGumpManager::contains, tip);
}

TEST_F(ToolTips, AnEmptyTextGivesTheSmallestTip)
{
    // No text still counts as one line of width 0: 0 + 2 rounds to 16 and 18 + 2 to 32, and the
    // frame adds 32 to each.
    ToolTipGump* tip = Tip(0, 0, u"");
    EXPECT_EQ(tip->innerWidth, 16);
    EXPECT_EQ(tip->innerHeight, 32);
    EXPECT_EQ(tip->GetFrameWidth(), 48);
    EXPECT_EQ(tip->GetFrameHeight(), 64);
}

TEST_F(ToolTips, ATipMatchesItsGoldenPicture)
{
    // The reference is held against the golden picture first and the tip against the reference
    // after, so a failure tells whether the test's own drawing or the tip has changed.
    const RefTip expected = ReferenceTip(tipFont, {u"Backpack"}, {u"Backpack"});
    EXPECT_TRUE(MatchesGolden(expected.picture, "tool_tip"));
    ToolTipGump* tip = Tip(100, 80, u"Backpack");
    EXPECT_EQ(tip->textX, expected.textX);
    EXPECT_TRUE(Frame(tip) == expected.picture);
    // The same picture must also reach the screen at the tip's position, through the ordinary pass
    // over all windows.
    RECT screen{0, 0, 640, 480};
    CGumpManager::DrawAllGumps(&screen, 1);
    EXPECT_TRUE(Cut(capture.shown, 640, 100, 80, tip->width, tip->height) == expected.picture);
}

TEST_F(ToolTips, AnAlmostSquareWrapWidensByTilesUntilTheBoxLiesInLandscape)
{
    const std::vector<std::u16string> words = {u"one", u"two", u"three", u"four", u"five", u"six", u"seven",
                                               u"eight", u"nine", u"ten", u"eleven", u"twelve"};
    int wrap = 0;
    for (const std::u16string& word : words)
        wrap = std::max(wrap, tipFont.Width(word));
    // The wrap width starts at the widest single word, the narrowest width at which no word sticks
    // out.
    const int first = wrap;
    std::vector<std::u16string> lines = WrapWords(tipFont, words, wrap);
    // The division is in whole numbers, so the loop ends once the width is at least 36 times the
    // line count: with 3 lines, 107 / 54 is 1 and goes on, 108 / 54 is 2 and stops. The lines must
    // be wrapped anew after each step, since a wider box may need fewer.
    while (wrap / (18 * static_cast<int>(lines.size())) < 2) {
        wrap += 16;
        lines = WrapWords(tipFont, words, wrap);
    }
    // Guards on the sample words: at least one widening step must have run and more than one line
    // must remain, or the test would prove nothing about either.
    ASSERT_GT(wrap, first);
    ASSERT_GT(lines.size(), 1u);
    int widest = 0;
    for (const std::u16string& line : lines)
        widest = std::max(widest, tipFont.Width(line));
    // The area is rounded up from the widest line, so drawing may have more room than the wrap
    // that set the size: a widest line of 100 gives an area of 112 and a drawing width of 110.
    const std::vector<std::u16string> drawn = WrapWords(tipFont, words, RoundUp16(widest + 2) - 2);
    const RefTip expected = ReferenceTip(tipFont, lines, drawn);
    ToolTipGump* tip = Tip(0, 0, u"one two three four five six seven eight nine ten eleven twelve");
    EXPECT_EQ(tip->innerWidth, expected.innerWidth);
    EXPECT_EQ(tip->innerHeight, expected.innerHeight);
    EXPECT_EQ(tip->textX, expected.textX);
    EXPECT_EQ(tip->textY, expected.textY);
    EXPECT_TRUE(Frame(tip) == expected.picture);
}

TEST_F(ToolTips, OnA565DisplayTheTextLandsConvertedAndTheOutlineUnchanged)
{
    // Set before the tip is made, so that all its drawing is done for the 565 display.
    use565 = true;
    const RefTip expected = ReferenceTip(tipFont, {u"Backpack"}, {u"Backpack"});
    ToolTipGump* tip = Tip(0, 0, u"Backpack");
    const rendertest::Picture frame = Frame(tip);
    int text = 0, outline = 0;
    for (int y = 0; y < expected.innerHeight; ++y)
        for (int x = 0; x < expected.innerWidth; ++x) {
            // The reference's text area tells text from outline by their 555 values; its position
            // in the frame comes from adding textX and textY.
            const std::uint16_t want = expected.work.pixels[static_cast<std::size_t>(y * expected.innerWidth + x)];
            const std::uint16_t got =
                frame.pixels[static_cast<std::size_t>((expected.textY + y) * frame.width + expected.textX + x)];
            if (want == TEXT_COLOUR) {
                EXPECT_EQ(got, convert555To565(TEXT_COLOUR));
                ++text;
            } else if (want == 1) {
                EXPECT_EQ(got, 1);
                ++outline;
            }
        }
    // Both kinds of pixel must have been met, or the loop would pass without comparing anything.
    EXPECT_GT(text, 0);
    EXPECT_GT(outline, 0);
}

TEST_F(ToolTips, ATipGoesOnARightReleaseOrWhenThePointerLeavesIt)
{
    ToolTipGump* tip = Tip(10, 10, u"Chest");
    // The later window takes the head of the list, so the press on the tip below has something to
    // overtake.
    RecordingGump* other = Window(0, 0, 50, 50);
    ASSERT_EQ(CGumpManager::contains, other);
    tip->HandleLButtonDown(1, 1);
    EXPECT_EQ(CGumpManager::contains, tip);
    tip->SetPosition(40, 50);
    EXPECT_EQ(tip->x, 40);
    EXPECT_EQ(tip->y, 50);
    // The release deletes the tip, so the pointer must not be used from here on; the second case
    // makes a tip of its own.
    tip->HandleRButtonUp(1, 1);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{other});
    Tip(10, 10, u"Chest")->HandleMouseMoveAway();
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{other});
}

// One frame piece, the top right corner, is 16 x 15 here instead of 16 x 16. The set is a
// function's static because the base constructor needs its path before any member of this class
// exists.
class WrongTipArt : public WindowTest {
protected:
    static const ArtSet& Set()
    {
        static const ArtSet set({{ToolTipGump::FIRST_FRAME_ART + 2, {16, 15}}});
        return set;
    }
    WrongTipArt() : WindowTest(Set().path()) {}
};

TEST_F(WrongTipArt, FrameArtOfTheWrongSizeStopsTheProgram)
{
    EXPECT_FALSE(ToolTipGump::TestGraphicData());
    // The constructor ends the process, so it runs in a child process of the death test, which
    // checks the exit code and the message.
    EXPECT_EXIT((void)EK_NEW ToolTipGump(0, 0, Units(u"Chest").data()), testing::ExitedWithCode(1),
                "Gump Tooltip art is wrong size!");
}

// The drawing of all windows shows a tip from the texts of the tool-tip sections.
class TipTrigger : public WindowTest {
protected:
    static constexpr int ART = 2080;  // 280 x 36 in the sample set; its text is gt_2000's 80th
    static const ArtSet& Set()
    {
        static const ArtSet set({});
        return set;
    }
    TipTrigger() : WindowTest(Set().path())
    {
        // 81 texts make index 80 the last one, and 2080 - 2000 = 80 is the text that the windows'
        // art asks for.
        std::vector<std::string> texts(81, "nothing");
        texts[80] = "Journal";
        ektest::writeFile(Set().path() + "/gt_2000.enu",
                          texttest::iff::sectionFile("enu", 1, "gt_2000", 81, texttest::iff::textChunk(texts)));
        // The texts are written before the restart, so that the startup finds them.
        LanguageManager::shutdown();
        LanguageManager::startup();
        useToolTips = true;
    }
    ~TipTrigger() override { LanguageManager::shutdown(); }

    void DrawFrame()
    {
        RECT screen{0, 0, 640, 480};
        CGumpManager::DrawAllGumps(&screen, 1);
    }
};

TEST_F(TipTrigger, ATipShowsInTheFirstFrameAfterTheDelayOverTheWindowAndLivesOnePass)
{
    RecordingGump* window = Window(40, 60, 280, 36, 0x1234);
    window->gumpArt = ART;
    RecordingGump* other = Window(400, 300, 100, 100, 0x1234);
    other->gumpArt = ART;
    const RefTip expected = ReferenceTip(RefUnicodeFont(Set().path(), 1, 8), {u"Journal"}, {u"Journal"});
    MouseManager::OnMove(100, 70);
    DrawFrame();
    // The delay counts from the first frame drawn with the pointer over the window, and exactly
    // 1000 is not yet enough: the window's own colour still shows at the pointer.
    testNow += 1000;
    DrawFrame();
    EXPECT_EQ(Cut(capture.shown, 640, 100, 70, 4, 4).pixels, std::vector<std::uint16_t>(16, 0x1234));
    // Another window restarts the delay.
    MouseManager::OnMove(420, 320);
    DrawFrame();
    testNow += 1001;
    DrawFrame();
    // Right of 320 and below 240 the tip opens to the left of and above the pointer, over the
    // corner of the other window where its own pixels are see-through.
    const int w = expected.picture.width, h = expected.picture.height;
    rendertest::Picture composite = expected.picture;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint16_t& p = composite.pixels[static_cast<std::size_t>(y * w + x)];
            // The tip's bottom right corner is at 420, 320 and the window starts at 400, 300, so
            // they share the tip's last 20 columns and rows; there a see-through pixel shows the
            // window.
            if (p == 0 && 420 - w + x >= 400 && 320 - h + y >= 300)
                p = 0x1234;
        }
    EXPECT_TRUE(Cut(capture.shown, 640, 420 - w, 320 - h, w, h) == composite);
    // The tip is gone once the pass that drew it ends, leaving only the two windows.
    EXPECT_EQ(CGumpManager::toolTipTranslation, nullptr);
    EXPECT_EQ(TopLevel().size(), 2u);
}

}  // namespace
