// The speech line: ": hello" and Enter said as an emote (the call recorded, the speech packet
// being the player commands' business), the mode prefixes, the limits, the server's text prompt,
// Ctrl+Q, the line's display against a golden picture, its caret following the keyboard focus,
// the UTF-16 form, and the words of a layout text (one_argument).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "gui/inputgump.h"
#include "gui/inputwindow.h"
#include "gumpreference.h"
#include "guitest.h"
#include "platform/keymap.h"
#include "reftext.h"
#include "render/fontmanager.h"

namespace {

using namespace guitest;

// Types characters into a CInputWindow and checks its mode, text and display, and what leaves it
// on Enter. The fixture replaces the application's hooks with ones that store speech in said or
// saidUnicode and prompt replies in answers, then puts the shared globals back when a test ends. A
// line goes to a pending prompt if there is one and is otherwise spoken, with the mode chosen by
// its prefix. The display tests compare its pixels with a reference drawn from the sample fonts
// and hues. The last table checks one_argument on its own and needs no window.
struct Said {
    std::string text;
    int mode;
    bool operator==(const Said&) const = default;
};

struct Answer {
    int ok;
    std::string text;
    bool operator==(const Answer&) const = default;
};

// These stand outside the fixture because the hooks are lambdas without captures and can reach
// only static storage; the fixture empties them before each test.
std::vector<Said> said;
std::vector<std::u16string> saidUnicode;
std::vector<Answer> answers;
bool promptPending = false;

class SpeechLine : public WindowTest {
protected:
    SpeechLine()
    {
        said.clear();
        saidUnicode.clear();
        answers.clear();
        promptPending = false;
        windowHooks.inGame = [] { return true; };
        windowHooks.textPromptPending = [] { return promptPending; };
        windowHooks.answerTextPrompt = [](int ok, const char* text) {
            answers.push_back({ok, text});
            // An answer ends the prompt, so the next line typed is speech again unless the test
            // sets the flag anew.
            promptPending = false;
        };
        // What the speech line says goes through the flood limiter (with room enough here) to the
        // speech packet's sender.
        spamLimit = 1000;
        // The count is global, so speech from earlier tests would otherwise use up part of the
        // limit.
        CApp::spamAccumulator = 0;
        appHooks.sendText = [](const char* text, int mode) { said.push_back({text, mode}); };
        appHooks.sendTextUnicode = [](const std::uint16_t* text, int) {
            // Reads units up to a zero, so the text handed over has to be terminated.
            saidUnicode.emplace_back(reinterpret_cast<const char16_t*>(text));
        };
        CApp::pInputWindow = line = EK_NEW CInputWindow();
    }
    // These globals outlive the test. A unicodeSpeech left on, for example, would send the next
    // test's speech to the other hook.
    ~SpeechLine() override
    {
        delete line;
        CApp::pInputWindow = nullptr;
        appHooks = APP_HOOKS{};
        unicodeSpeech = false;
        spamLimit = 30;
        fCtrl = 0;
        ignoreNextChar = 0;
    }

    void Type(const std::string& text)
    {
        // Passes bytes above 127 as negative numbers whatever the sign of plain char, so \xFC
        // arrives as -4.
        for (const char c : text)
            line->HandleChar(static_cast<signed char>(c));
    }

    // What the display shows now, as a picture.
    rendertest::Picture Shown() const
    {
        // Needs a display, which exists once something has been typed. The pixels are copied, so a
        // picture taken earlier can be compared after the line is drawn again.
        const std::uint16_t* frame = line->display->frames[0].pBMP;
        rendertest::Picture picture{BitmapWidth(frame), BitmapHeight(frame), {}};
        picture.pixels.assign(frame + BITMAP_HEADER_WORDS, frame + BITMAP_HEADER_WORDS + picture.width * picture.height);
        return picture;
    }

    CInputWindow* line;
};

TEST_F(SpeechLine, AColonAndASpaceMakeAnEmoteThatEnterSays)
{
    Type(": hello");
    EXPECT_EQ(line->mode, CInputWindow::EMOTE);
    EXPECT_STREQ(line->text, "hello");
    line->HandleChar(13);
    // The stars are added only to what is sent; the line and lastText hold the bare "hello".
    EXPECT_EQ(said, (std::vector<Said>{{"*hello*", 2}}));
    EXPECT_EQ(line->length, 0);
    EXPECT_EQ(line->mode, CInputWindow::NORMAL);
    EXPECT_STREQ(line->lastText, "hello");
    EXPECT_EQ(line->lastMode, CInputWindow::EMOTE);
}

struct PrefixCase {
    const char* typed;
    int mode;
    const char* text;
};

class Prefixes : public SpeechLine, public testing::WithParamInterface<PrefixCase> {};

TEST_P(Prefixes, TheFirstCharacterAndASpaceChooseTheMode)
{
    Type(GetParam().typed);
    EXPECT_EQ(line->mode, GetParam().mode);
    EXPECT_STREQ(line->text, GetParam().text);
}

// A prefix counts only as the first character with a space right after it, and both are then taken
// out of the text. So "! run" leaves "run" in mode 9, while "ab :" and "x:" stay as typed in mode
// 0. An apostrophe is removed the same way but gives mode 0.
INSTANTIATE_TEST_SUITE_P(Modes, Prefixes,
                         testing::Values(PrefixCase{"! run", 9, "run"}, PrefixCase{"; psst", 8, "psst"},
                                         PrefixCase{": nods", 2, "nods"}, PrefixCase{"' plain", 0, "plain"},
                                         PrefixCase{"a b", 0, "a b"}, PrefixCase{"ab :", 0, "ab :"},
                                         PrefixCase{"x:", 0, "x:"}));

TEST_F(SpeechLine, BackspaceToAnEmptyLineForgetsTheMode)
{
    // The prefix is gone from the text, which holds "ab". The first backspace leaves "a" and the
    // mode, the second empties the line and resets the mode, and the third finds nothing to
    // remove.
    Type("! ab");
    line->HandleChar(8);
    EXPECT_EQ(line->mode, CInputWindow::YELL);
    line->HandleChar(8);
    EXPECT_EQ(line->mode, CInputWindow::NORMAL);
    line->HandleChar(8);
    EXPECT_EQ(line->length, 0);
}

TEST_F(SpeechLine, EnterOnAnEmptyLineSaysNothing)
{
    // The prefix and space set a mode and leave the text empty, so Enter has nothing to send but
    // still resets the mode.
    Type("; ");
    line->HandleChar(13);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(line->mode, CInputWindow::NORMAL);
}

TEST_F(SpeechLine, TheLineStopsAt128CharactersAndAt600Pixels)
{
    Type(std::string(200, '.'));  // the period is narrow and never tested for a glyph
    EXPECT_EQ(line->length, CInputWindow::MAX_CHARS);
    line->HandleChar(13);
    Type(std::string(128, 'W'));
    int width = 0, h = 0, b = 0;
    FontManager::CalcInfo(CInputWindow::GLYPH_FONT, line->text, &width, &h, &b);
    // Fewer than 128 characters means that the width and not the count ended this line.
    EXPECT_LT(line->length, CInputWindow::MAX_CHARS);
    // The last character came while the line was at most 599 pixels wide.
    const std::string before(line->text, static_cast<std::size_t>(line->length - 1));
    FontManager::CalcInfo(CInputWindow::GLYPH_FONT, before.c_str(), &width, &h, &b);
    EXPECT_LE(width, CInputWindow::MAX_LINE_WIDTH);
    FontManager::CalcInfo(CInputWindow::GLYPH_FONT, line->text, &width, &h, &b);
    // The width is tested before a character is added, so the finished line may pass the limit by
    // part of its last character.
    EXPECT_GT(width, CInputWindow::MAX_LINE_WIDTH);
}

TEST_F(SpeechLine, OutsideTheGameNothingIsTyped)
{
    windowHooks.inGame = nullptr;
    Type("abc");
    EXPECT_EQ(line->length, 0);
}

TEST_F(SpeechLine, APendingPromptTakesTheLineAsItsAnswerAndNothingIsSaid)
{
    promptPending = true;
    Type("yes");
    line->HandleChar(13);
    EXPECT_EQ(answers, (std::vector<Answer>{{1, "yes"}}));
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(line->length, 0);
    // Called directly, with 0 as the first argument, this reaches the prompt's hook with that 0
    // and an empty text, where Enter gave 1.
    line->DoTextEntry(0, "");
    EXPECT_EQ(answers.back(), (Answer{0, ""}));
}

TEST_F(SpeechLine, CtrlQBringsTheLastLineBackOnlyOnAnEmptyLine)
{
    Type("! charge");
    line->HandleChar(13);
    fCtrl = 1;
    // 81 is the key code of Q. The key press is handled here, and the character it also produces
    // comes separately as code 17, Ctrl+Q.
    line->HandleKeyDown(81, 0);
    EXPECT_STREQ(line->text, "charge");
    EXPECT_EQ(line->length, 6);
    EXPECT_EQ(line->mode, CInputWindow::YELL);
    line->HandleChar(17);  // the key's control character is swallowed
    EXPECT_EQ(line->length, 6);
    line->HandleChar('!');
    EXPECT_STREQ(line->text, "charge!");
    // The line holds text now, so the last line must not replace what was typed.
    line->HandleKeyDown(81, 0);
    EXPECT_STREQ(line->text, "charge!");
}

TEST_F(SpeechLine, TheDisplayShowsThePrefixAndACaretAsTheReferenceDrawsThem)
{
    Type(": waves");
    const std::string fonts = ektest::readFile(datatest::SharedSample().file("fonts.mul"));
    const std::string hues = ektest::readFile(datatest::SharedSample().file("hues.mul"));
    const reftext::RefText8 text{reftext::ReadRefFont(fonts, CApp::emoteFont), reftext::ReadRamp(hues, CApp::emoteHue),
                                 fFontPHue[CApp::emoteFont] != 0};
    const auto reference = [&](const std::string& shown) {
        // The picture is as wide as the sum of its glyphs and as tall as ascent plus descent, on a
        // background of zeros, with the baseline on row ascent - 1. A difference in any of these
        // would make the comparison of whole pictures fail.
        const auto [ascent, descent] = text.Extent(shown);
        int width = 0;
        for (const char c : shown)
            width += text.Of(static_cast<unsigned char>(c)).width;
        rendertest::Picture picture{width, ascent + descent, {}};
        picture.pixels.assign(static_cast<std::size_t>(width * (ascent + descent)), 0);
        text.Draw(picture, 0, ascent - 1, shown);
        return picture;
    };
    const rendertest::Picture expected = reference("Emote: waves_");
    // Ties the reference to a stored picture as well, so a mistake in the reference's own drawing
    // can't pass just because the display agrees with it.
    EXPECT_TRUE(MatchesGolden(expected, "speech_line_emote"));
    ASSERT_NE(line->display, nullptr);
    EXPECT_TRUE(Shown() == expected);
    EXPECT_EQ(line->display->x, 0);
    // The line sits on the bottom edge of a screen 480 pixels high.
    EXPECT_EQ(line->display->y, 480 - expected.height);
    EXPECT_TRUE(line->display->IsInputGump());
    // While a window holds the keyboard the caret goes.
    RecordingGump* window = Window(0, 0, 10, 10);
    // Nothing is typed or drawn by hand after this, so the change of capture alone must redraw the
    // line.
    CGumpManager::EnableKybdCapture(window);
    EXPECT_TRUE(Shown() == reference("Emote: waves"));
}

TEST_F(SpeechLine, TheFrameCounterPutsTheRateBeforeTheLine)
{
    frameCounter = true;
    Type("a");
    // The clock moves 50 milliseconds between two draws, and 1000 / 50 gives the 20 in " 20 fps
    // a_" below.
    testNow += 50;
    line->DrawTextLine();
    frameCounter = false;
    const rendertest::Picture withRate = Shown();
    // Types nothing; the redraw after it, with the counter off, gives the plain line to compare
    // with.
    Type("");
    line->DrawTextLine();
    EXPECT_GT(withRate.width, Shown().width);
    int w = 0, h = 0, b = 0;
    FontManager::CalcInfo(CApp::speechFont, " 20 fps a_", &w, &h, &b);
    EXPECT_EQ(withRate.width, w);
}

TEST_F(SpeechLine, TheDisplayBelongsToTheLineAndForgetsItWhenDeleted)
{
    Type("x");
    CInputGump* display = line->display;
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->IsDisposable());
    // Escape closes disposable windows, and the display must not be one of them while the line
    // still points to it.
    CGumpManager::HandleEscape();
    EXPECT_EQ(line->display, display);
    delete display;
    // The display clears the line's pointer as it goes, and the next character finds none and
    // makes a new one.
    EXPECT_EQ(line->display, nullptr);
    Type("y");
    EXPECT_NE(line->display, nullptr);
}

TEST_F(SpeechLine, InUnicodeTheLineIsSaidInUnits)
{
    unicodeSpeech = true;
    Type("; ok");
    line->HandleChar(-23);  // é, as a signed byte
    line->HandleChar(13);
    EXPECT_EQ(saidUnicode, (std::vector<std::u16string>{u"ok\u00e9"}));
    // The hook for Unicode speech ignores the mode it gets, so the mode is checked through what
    // the line remembers.
    EXPECT_EQ(line->lastMode, CInputWindow::WHISPER);
    promptPending = true;
    Type("n\xFCn");
    line->HandleChar(13);
    EXPECT_EQ(answers, (std::vector<Answer>{{1, "nn"}}));  // units above 127 are dropped
}

struct WordCase {
    const char* source;
    std::size_t size;
    const char* word;
    const char* rest;
};

class OneArgument : public testing::TestWithParam<WordCase> {};

TEST_P(OneArgument, TakesTheNextWordInLowerCaseWithinItsBuffer)
{
    const WordCase& c = GetParam();
    char word[16];
    // The marks make a write past the given size visible. The sizes in the table are at most 8, so
    // word[c.size] lies within these 16 bytes.
    std::fill(std::begin(word), std::end(word), '#');
    const char* rest = one_argument(c.source, word, c.size);
    EXPECT_STREQ(word, c.word);
    EXPECT_STREQ(rest, c.rest);
    EXPECT_EQ(word[c.size], '#');  // nothing written past the buffer
}

// Leading spaces are skipped, and one space after the word is taken with it, so "a  b" leaves "
// b". With a size of 4 only "res" and the terminator fit, but the whole of "ResizePic" is passed
// over and the rest is "0 0".
INSTANTIATE_TEST_SUITE_P(Words, OneArgument,
                         testing::Values(WordCase{"  Page 1 text", 8, "page", "1 text"},
                                         WordCase{"LAST", 8, "last", ""}, WordCase{"", 8, "", ""},
                                         WordCase{"ResizePic 0 0", 4, "res", "0 0"},
                                         WordCase{"a  b", 8, "a", " b"}));

}  // namespace
