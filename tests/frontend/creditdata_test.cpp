// The credits file: the sample "credits.dat" read into its lines, colours, fonts and songs; the
// line ends and the length limit; the directives and their arguments; the defaults that outlive a
// roll; files with nothing to roll.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "datagen/frontendfileswriter.h"
#include "foundation/filemanager.h"
#include "frontend/creditdata.h"
#include "support/testsupport.h"
#include "world/datafiles.h"

namespace {

// Runs text through CCreditData::Parse and checks the resulting lines, songs and defaults. Read
// flattens what the parser holds into plain Line values, so that a whole file is compared in one
// expectation, while data keeps the parsed state for checks afterwards. The default colour and
// font are statics of CreditLine, shared by every reader and changed by directives, so each test
// starts from known values and the fixture puts the earlier ones back.
class CreditFile : public testing::Test {
protected:
    CreditFile() : savedColor(CreditLine::defaultColor), savedFont(CreditLine::defaultFont)
    {
        CreditLine::defaultColor = CreditLine::FIRST_DEFAULT_COLOR;
        CreditLine::defaultFont = 0;
    }
    ~CreditFile() override
    {
        // Runs even when an ASSERT ends the test early, so changed defaults don't leak into later
        // tests.
        CreditLine::defaultColor = savedColor;
        CreditLine::defaultFont = savedFont;
    }

    struct Line {
        std::u16string text;
        int colour;
        int font;
        bool operator==(const Line&) const = default;
    };
    // The lines read from a file's text, or nothing when it gave none.
    std::vector<Line> Read(const std::string& file)
    {
        std::vector<Line> lines;
        // A refused file and one without lines both come back empty; a test that must tell them
        // apart has to call Parse itself.
        if (!data.Parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()))
            return lines;
        for (int i = 0; i < data.GetNumCredits(); ++i) {
            const CreditLine* line = data.GetLine(i);
            std::u16string text;
            // chars() is tested for null before it is read, so a line without text becomes an
            // empty string.
            for (const std::uint16_t* at = line->text.chars(); at != nullptr && *at != 0; ++at)
                text += static_cast<char16_t>(*at);
            lines.push_back({text, line->color, line->font});
        }
        return lines;
    }

    CCreditData data;
    std::int32_t savedColor;
    std::int32_t savedFont;
};

constexpr int D = CreditLine::FIRST_DEFAULT_COLOR;

TEST_F(CreditFile, TheSampleFileGivesItsLinesColoursFontsAndSongs)
{
    std::vector<Line> expected;
    for (const datagen::CreditText& text : datagen::CreditTexts())
        expected.push_back({std::u16string(text.text.begin(), text.text.end()), text.colour, text.font});
    EXPECT_EQ(Read(datagen::CreditsFile()), expected);
    ASSERT_EQ(data.Songs().GetNumSongs(), static_cast<int>(datagen::CreditSongs().size()));
    // NextSong steps first and then returns, so the third check expects the list to wrap from the
    // second song to the first.
    EXPECT_EQ(data.Songs().GetCurrentSong(), datagen::CreditSongs()[0]);
    EXPECT_EQ(data.Songs().NextSong(), datagen::CreditSongs()[1]);
    EXPECT_EQ(data.Songs().NextSong(), datagen::CreditSongs()[0]);
    EXPECT_EQ(data.GetLine(data.GetNumCredits()), nullptr);
    EXPECT_EQ(data.GetLine(-1), nullptr);
}

TEST_F(CreditFile, LinesEndAtCrLfCrLfOrLfCrAndKeepTheirSpaces)
{
    // A mixed pair is one line end: "c\r\nd\n\re" gives c, d and e with no empty line between.
    EXPECT_EQ(Read("a\rb\nc\r\nd\n\re"),
              (std::vector<Line>{{u"a", D, 0}, {u"b", D, 0}, {u"c", D, 0}, {u"d", D, 0}, {u"e", D, 0}}));
    // Two equal characters are two ends, hence two empty lines, but the final "\n" opens no
    // further line.
    EXPECT_EQ(Read("\n\n  two  \n"), (std::vector<Line>{{u"", D, 0}, {u"", D, 0}, {u"  two  ", D, 0}}));
    EXPECT_EQ(Read("\xe9t\xe9"), (std::vector<Line>{{u"\u00e9t\u00e9", D, 0}}));
    // The characters over the limit are dropped up to the line end; they don't spill into a line
    // of their own, so only two lines result.
    const std::vector<Line> cut = Read(std::string(300, 'x') + "\nnext");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].text, std::u16string(CCreditData::MAX_LINE_CHARS, u'x'));
    EXPECT_EQ(cut[1].text, u"next");
}

TEST_F(CreditFile, DirectivesSetTheNextLineOrTheDefaults)
{
    const int red = GetColorVal("#ff0000"), green = GetColorVal("#00ff00");
    // The mark needs a separator: "! " and "!=" start directives, while "!color" stays text.
    // Colour and font last for one text line and add up over successive directive lines. An
    // unknown word, a bad font or a missing argument leaves the default and doesn't spoil the rest
    // of the line. 65280 is 0xFF00, the same green as #00ff00.
    struct Case {
        const char* file;
        std::vector<Line> lines;
    } const cases[] = {
        {"! color #ff0000\nred\nplain", {{u"red", red, 0}, {u"plain", D, 0}}},
        {"! font 2\n! color #ff0000\nboth\nplain", {{u"both", red, 2}, {u"plain", D, 0}}},
        {"!=color #ff0000 font 1\nx", {{u"x", red, 1}}},
        {"!color #ff0000\n", {{u"!color #ff0000", D, 0}}},
        {"! colour #ff0000 font 1\nx", {{u"x", D, 1}}},
        {"! font 7\nx", {{u"x", D, 0}}},
        {"! font -1\nx", {{u"x", D, 0}}},
        {"! font many\nx", {{u"x", D, 0}}},
        {"! color -42\nx", {{u"x", -42, 0}}},
        {"! color 65280\nx", {{u"x", green, 0}}},
        {"! color\nx", {{u"x", D, 0}}},
        {"! font 1 color\nx", {{u"x", D, 1}}},
        {"! song 4 defaultfont 2\na\n! defaultcolor #00ff00\nb\nc", {{u"a", D, 2}, {u"b", green, 2}, {u"c", green, 2}}},
    };
    for (const Case& c : cases) {
        // Needed per case, since a defaultcolor or defaultfont directive would otherwise carry
        // over into the next one.
        CreditLine::defaultColor = D;
        CreditLine::defaultFont = 0;
        EXPECT_EQ(Read(c.file), c.lines) << c.file;
    }
}

TEST_F(CreditFile, TheDefaultsStayForTheNextRoll)
{
    ASSERT_FALSE(Read("! defaultcolor #00ff00 defaultfont 1\nx").empty());
    // A separate reader shows that the defaults belong to CreditLine and not to the CCreditData
    // that parsed them.
    CCreditData next;
    const std::string file = "y";
    ASSERT_TRUE(next.Parse(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    EXPECT_EQ(next.GetLine(0)->color, GetColorVal("#00ff00"));
    EXPECT_EQ(next.GetLine(0)->font, 1);
    CreditLine line;
    EXPECT_EQ(line.color, GetColorVal("#00ff00"));
    line.font = 2;
    line.width = 9;
    // Reset goes back to the current default font, 1 here, and not to the initial 0.
    line.Reset();
    EXPECT_EQ(line.font, 1);
    EXPECT_EQ(line.width, 0);
}

TEST_F(CreditFile, SongsAfterThe32ndAreDropped)
{
    std::string file = "!";
    for (int i = 1; i <= 40; ++i)
        file += " song " + std::to_string(i);
    file += "\nx";
    ASSERT_FALSE(Read(file).empty());
    EXPECT_EQ(data.Songs().GetNumSongs(), CSongList::MAX_SONGS);
    // 31 steps from the first song reach the last one kept, number 32.
    for (int i = 1; i < CSongList::MAX_SONGS; ++i)
        data.Songs().NextSong();
    EXPECT_EQ(data.Songs().GetCurrentSong(), 32);
    EXPECT_EQ(CSongList().GetCurrentSong(), -1);
}

TEST_F(CreditFile, AFileWithoutTextLinesOrWithoutBytesRollsNothing)
{
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("! color #ff0000\n! song 3\n").empty());
    EXPECT_EQ(data.GetNumCredits(), 0);
}

TEST_F(CreditFile, LoadReadsCreditsDatThroughTheFileServiceAndMeasuresItsLines)
{
    {
        // Declared before cwd and so destroyed after it: the directory outlives its use as the
        // working directory.
        const ektest::TempDir empty;
        const ektest::ScopedChdir cwd(empty.path());
        FileManager::shutdown();
        FileManager::startup();
        EXPECT_FALSE(data.Load());
    }
    const ektest::ScopedChdir cwd(datatest::SharedSample().path());
    // The manager is started again after the change of directory, so that this load doesn't run on
    // the one started in the empty directory.
    FileManager::shutdown();
    FileManager::startup();
    ASSERT_TRUE(data.Load());
    EXPECT_EQ(data.GetNumCredits(), static_cast<int>(datagen::CreditTexts().size()));
    EXPECT_EQ(data.GetLine(0)->height, 18);
    EXPECT_GT(data.GetLine(0)->width, 0);
    EXPECT_EQ(data.GetLine(1)->width, 0);
    FileManager::shutdown();
}

}  // namespace
