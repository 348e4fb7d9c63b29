// The help pages between step 4 and the create request: the pages in order with the pages of the
// chosen skills, those without a usable picture passed over both ways, Previous on the first page
// back to step 4, Finish and the end of the pages sending the character, and a page's texts drawn
// over its picture, reaching the screen with the repaint after the picture's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creationtest.h"
#include "datagen/helppages.h"
#include "foundation/languagemanager.h"
#include "gumpreference.h"
#include "render/unicodefont.h"
#include "unicodereference.h"

namespace {

using namespace creationtest;

constexpr int FINISH_ART = 1304;
// The page buttons, a point inside each.
constexpr int NEXT_X = 610, NEXT_Y = 420;
constexpr int PREVIOUS_X = 560, PREVIOUS_Y = 420;
constexpr int FINISH_X = 585, FINISH_Y = 458;

class Tutorial : public CreationTest {
protected:
    Tutorial() { LanguageManager::startup(); }
    ~Tutorial() override { LanguageManager::shutdown(); }

    // Creation up to the help pages with these skills chosen.
    void OpenPages(const std::vector<int>& skills)
    {
        OpenCreation();
        TypeInto(Stats()->nameField, "Ashby");
        ClickButton(Stats(), 1215);
        Skills()->SetSkills({skills[0], skills[1], skills[2]}, {33, 33, 34});
        ClickButton(Skills(), 1232);
        ClickButton(Looks(), 1268);
        ClickButton(City(), FINISH_ART);
        ASSERT_NE(Help(), nullptr);
    }
    static CTutorialGump* Help() { return CTutorialGump::shown; }
    // The pages shown, by their picture names, pressing Next until the pages end.
    static std::vector<std::string> PagesByNext()
    {
        std::vector<std::string> shown;
        while (Help() != nullptr) {
            char picture[32] = {}, section[32] = {};
            if (Help()->PageFiles(picture, section))
                shown.emplace_back(section);
            ClickAt(NEXT_X, NEXT_Y);
        }
        return shown;
    }
    static bool RequestSent()
    {
        const auto* status = static_cast<const CWaitingGump*>(CGumpManager::pLoginStatusGump);
        return status != nullptr && std::string(status->text) == "Creating character... ";
    }
    static std::vector<std::uint16_t> FramePixels()
    {
        std::uint16_t* frame = Help()->CurrentFrame();
        return {BitmapPixels(frame), BitmapPixels(frame) + CTutorialGump::WIDTH * CTutorialGump::HEIGHT};
    }
};

// The page's picture with its texts, composed from the generator's picture and texts and the
// font files read apart from the client.
rendertest::Picture ReferencePage(const datagen::HelpPage& page)
{
    rendertest::Picture picture{page.width, page.height, datagen::HelpPicture(page)};
    const RECT clip{0, 0, page.width - 1, page.height - 1};
    for (const datagen::LanguageText& text : datagen::HelpTexts(page)) {
        const guitest::RefUnicodeFont font(datatest::SharedSample().path(), text.font, CTutorialGump::TEXT_SPACE_WIDTH);
        const auto colour =
            static_cast<std::uint16_t>((text.red >> 3) << 10 | (text.green >> 3) << 5 | text.blue >> 3);
        font.Draw(picture, text.x, text.y, std::u16string(text.text.begin(), text.text.end()), colour, clip);
    }
    return picture;
}

TEST_F(Tutorial, ThePagesFollowInOrderWithTheChosenSkillsAndPassOverUnusablePictures)
{
    // Skill 7's picture is of the wrong size: its page is passed over.
    OpenPages({4, 7, 5});
    EXPECT_STREQ(Help()->name, "tutorial gump");
    EXPECT_EQ(PagesByNext(),
              (std::vector<std::string>{"1gen", "2gen", "3gen", "4gen", "5gen", "6gen", "skill05", "skill06"}));
    EXPECT_TRUE(RequestSent());
    EXPECT_EQ(CTutorialGump::shown, nullptr);
}

TEST_F(Tutorial, WithEverySkillPictureMissingTheLastGeneralPageEndsThePages)
{
    OpenPages({0, 1, 2});
    EXPECT_EQ(PagesByNext(), (std::vector<std::string>{"1gen", "2gen", "3gen", "4gen", "5gen", "6gen"}));
    EXPECT_TRUE(RequestSent());
}

TEST_F(Tutorial, PreviousPassesOverUnusablePicturesAndOnTheFirstPageReturnsToStepFour)
{
    OpenPages({4, 7, 5});
    for (int n = 0; n < 7; ++n)
        ClickAt(NEXT_X, NEXT_Y);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->pageIndex, 8);
    ClickAt(PREVIOUS_X, PREVIOUS_Y);
    EXPECT_EQ(Help()->pageIndex, 6);
    for (int n = 0; n < 6; ++n)
        ClickAt(PREVIOUS_X, PREVIOUS_Y);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->pageIndex, 0);
    ClickAt(PREVIOUS_X, PREVIOUS_Y);
    EXPECT_EQ(Help(), nullptr);
    EXPECT_FALSE(RequestSent());
    EXPECT_EQ(City()->active, 1);
    EXPECT_EQ(City()->sidePictures[0]->active, 1);
    EXPECT_EQ(City()->sidePictures[1]->active, 1);
}

TEST_F(Tutorial, FinishOnTheFirstPageSendsTheCharacter)
{
    OpenPages({4, 5, 7});
    ClickAt(FINISH_X, FINISH_Y);
    EXPECT_EQ(Help(), nullptr);
    EXPECT_TRUE(RequestSent());
}

TEST_F(Tutorial, AGeneralPageShowsItsTextsWithTheSecondRepaint)
{
    OpenPages({4, 5, 7});
    MouseManager::OnMove(4, 470);
    const datagen::HelpPage& first = datagen::HelpPages().front();
    EXPECT_EQ(FramePixels(), datagen::HelpPicture(first));
    const int savedSpace = UnicodeGetSpaceWidth();
    UnicodeSetAntiAliasing(true);
    RECT whole{0, 0, screenWidth, screenHeight};
    CGumpManager::DrawAllGumps(&whole, 1);
    // The first repaint shows the picture alone.
    const rendertest::Picture shownFirst = guitest::Cut(capture.shown, screenWidth, 0, 100, 640, 80);
    EXPECT_EQ(shownFirst, guitest::Cut(datagen::HelpPicture(first), 640, 0, 100, 640, 80));
    CGumpManager::DrawAllGumps(&whole, 1);
    const rendertest::Picture expected = ReferencePage(first);
    EXPECT_EQ(guitest::Cut(FramePixels(), 640, 0, 0, 640, 480), expected);
    EXPECT_EQ(guitest::Cut(capture.shown, screenWidth, 0, 100, 640, 80), guitest::Cut(expected.pixels, 640, 0, 100, 640, 80));
    EXPECT_TRUE(guitest::MatchesGolden(expected, "creation_help_page"));
    // The drawing state of the Unicode fonts is as it was.
    EXPECT_TRUE(UnicodeAntiAliasing);
    EXPECT_EQ(UnicodeGetSpaceWidth(), savedSpace);
    UnicodeSetAntiAliasing(false);
}

TEST_F(Tutorial, ASkillPageShowsThePictureOfItsSkill)
{
    OpenPages({4, 5, 7});
    for (int n = 0; n < 6; ++n)
        ClickAt(NEXT_X, NEXT_Y);
    char picture[32] = {}, section[32] = {};
    ASSERT_TRUE(Help()->PageFiles(picture, section));
    EXPECT_STREQ(picture, "skill05.tga");
    EXPECT_STREQ(section, "skill05");
    EXPECT_EQ(FramePixels(), datagen::HelpPicture(datagen::HelpPages()[6]));
    // Skill id 0 is "skill01".
    Skills()->SetSkills({0, 5, 7}, {33, 33, 34});
    ASSERT_TRUE(Help()->PageFiles(picture, section));
    EXPECT_STREQ(picture, "skill01.tga");
}

}  // namespace
