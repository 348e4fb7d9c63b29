// Step 1 of character creation: the screen New opens, the templates and the attributes they give,
// the sliders that keep the attributes at 65 between 10 and 45, the template chooser, and what OK
// and Cancel do with the name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creationtest.h"

namespace {

using namespace creationtest;

constexpr int KEY_TAB = 9;

class CharStat : public CreationTest {
protected:
    CharStat() { OpenCreation(); }

    static std::vector<int> Attributes()
    {
        return {Stats()->Attribute(CCharStatGump::STRENGTH), Stats()->Attribute(CCharStatGump::DEXTERITY),
                Stats()->Attribute(CCharStatGump::INTELLIGENCE)};
    }
    static std::vector<int> Column()
    {
        std::vector<int> shown;
        for (const CInputControl* row : Stats()->column)
            shown.push_back(row->value);
        return shown;
    }
    static std::vector<int> SkillsAndValues()
    {
        std::vector<int> chosen;
        for (int n = 0; n < CInitSkillGump::NUM_CHOICES; ++n) {
            chosen.push_back(Skills()->Skill(n));
            chosen.push_back(Skills()->Value(n));
        }
        return chosen;
    }
    static void UseTemplate(int number)
    {
        Stats()->templateHolder->value = number;
        Stats()->HandleUpdate(Stats()->templateHolder);
    }
    static void SetAttributes(int strength, int dexterity, int intelligence)
    {
        Stats()->SetVars(strength, dexterity, intelligence, 0, 1, 2, 34, 33, 33);
    }
    // The slider moved as far along its track as `offset` of `length`.
    static void MoveSlider(int which, int offset)
    {
        CThumbGump* slider = Stats()->sliders[which];
        Stats()->HandleThumbMove(offset, slider->TravelLength(), slider);
    }
};

TEST_F(CharStat, NewOpensStepOneOverAHiddenStepTwo)
{
    ASSERT_NE(Stats(), nullptr);
    ASSERT_NE(Skills(), nullptr);
    EXPECT_STREQ(Stats()->name, "CharStat gump");
    EXPECT_EQ(Stats()->x, 120);
    EXPECT_EQ(Stats()->y, 102);
    EXPECT_EQ(Stats()->active, 1);
    EXPECT_EQ(Skills()->active, 0);
    EXPECT_EQ(Skills()->sidePictures[0]->active, 0);
    EXPECT_EQ(Stats()->sidePictures[0]->active, 1);
    EXPECT_EQ(list->active, 0);
    EXPECT_EQ(TopLevel().front(), Stats());
    // The template holder belongs to the screen without being one of its children.
    EXPECT_EQ(Stats()->templateHolder->pParent, nullptr);
    // One of the default templates is applied.
    const int chosen = Stats()->templateHolder->value;
    EXPECT_NE(std::find(std::begin(defaultTemplates), std::end(defaultTemplates), chosen), std::end(defaultTemplates));
    EXPECT_EQ(Skills()->Skill(0), charTemplates[chosen - 1].skills[0]);
}

// Each template's shares scaled to the total: its attributes, and its skills in step 2.
TEST_F(CharStat, EachTemplateGivesItsAttributesAndSkills)
{
    struct CASE {
        int number;
        std::vector<int> attributes;
        std::vector<int> skills;
    };
    const CASE cases[] = {
        {1, {13, 19, 33}, {0, 34, 26, 33, 36, 33}},  {2, {16, 16, 33}, {2, 33, 35, 34, 39, 33}},
        {3, {13, 22, 30}, {21, 33, 30, 34, 36, 33}}, {4, {13, 29, 23}, {9, 33, 22, 33, 29, 34}},
        {5, {32, 16, 17}, {4, 33, 5, 33, 7, 34}},    {6, {16, 32, 17}, {5, 33, 8, 34, 31, 33}},
        {7, {13, 19, 33}, {1, 33, 17, 34, 19, 33}},  {8, {21, 21, 23}, {10, 33, 31, 33, 38, 34}},
        {9, {13, 26, 26}, {2, 33, 20, 34, 39, 33}},  {10, {13, 32, 20}, {28, 33, 24, 33, 33, 34}},
        {11, {13, 26, 26}, {3, 33, 24, 33, 37, 34}}, {12, {13, 19, 33}, {3, 33, 4, 33, 12, 34}},
        {13, {24, 25, 16}, {4, 33, 5, 33, 27, 34}},  {14, {16, 16, 33}, {23, 33, 25, 34, 26, 33}},
    };
    for (const CASE& c : cases) {
        UseTemplate(c.number);
        EXPECT_EQ(Attributes(), c.attributes) << c.number;
        EXPECT_EQ(Column(), (std::vector<int>{c.attributes[0], c.attributes[2], c.attributes[1]})) << c.number;
        EXPECT_EQ(SkillsAndValues(), c.skills) << c.number;
        EXPECT_STREQ(Skills()->skillFields[0]->text, skillNames[c.skills[0]]) << c.number;
        for (int which = 0; which < CCharStatGump::NUM_ATTRIBUTES; ++which)
            EXPECT_EQ(Stats()->sliders[which]->TravelPosition(),
                      std::min((Stats()->sliders[which]->TravelLength() + 1) * (c.attributes[which] - 10) / 35,
                               Stats()->sliders[which]->TravelLength()))
                << c.number;
    }
    // Numbers outside the chooser's change nothing.
    for (const int number : {0, 15, -1}) {
        UseTemplate(number);
        EXPECT_EQ(Attributes(), (std::vector<int>{16, 16, 33})) << number;
    }
}

TEST_F(CharStat, ATemplateWithoutStepTwoSetsTheAttributesOnly)
{
    delete CGumpManager::pInitSkillGump;
    ASSERT_EQ(Skills(), nullptr);
    UseTemplate(5);
    EXPECT_EQ(Attributes(), (std::vector<int>{32, 16, 17}));
}

// Shares above the total are scaled, and the third never stays below 10.
TEST_F(CharStat, SharesAreScaledToTheTotal)
{
    struct CASE {
        std::vector<int> shares;
        std::vector<int> attributes;
    };
    const CASE cases[] = {
        {{22, 21, 22}, {22, 21, 22}},
        {{100, 100, 0}, {27, 28, 10}},
        {{200, 0, 0}, {45, 10, 10}},
        {{1000, 1, 1}, {45, 10, 10}},
    };
    for (const CASE& c : cases) {
        SetAttributes(c.shares[0], c.shares[1], c.shares[2]);
        EXPECT_EQ(Attributes(), c.attributes) << c.shares[0] << " " << c.shares[1];
    }
}

TEST_F(CharStat, SliderMovesKeepTheTotalAndTheBounds)
{
    struct CASE {
        const char* what;
        std::vector<int> start;
        int slider;
        int value;  // the moved attribute's new value
        std::vector<int> expected;
    };
    const CASE cases[] = {
        {"strength to its left end", {32, 16, 17}, CCharStatGump::STRENGTH, 10, {10, 27, 28}},
        {"an odd deficit gives the odd point to the second", {33, 16, 16}, CCharStatGump::STRENGTH, 10, {10, 27, 28}},
        {"intelligence without room below takes nothing", {10, 45, 10}, CCharStatGump::STRENGTH, 20, {20, 35, 10}},
        {"dexterity without room above passes the rest on", {10, 45, 10}, CCharStatGump::INTELLIGENCE, 20, {10, 35, 20}},
        {"a full deficit fills the other two", {45, 10, 10}, CCharStatGump::STRENGTH, 10, {10, 27, 28}},
        {"dexterity at the top", {10, 10, 45}, CCharStatGump::DEXTERITY, 45, {10, 45, 10}},
    };
    for (const CASE& c : cases) {
        SetAttributes(c.start[0], c.start[1], c.start[2]);
        CThumbGump* slider = Stats()->sliders[c.slider];
        // The offset that stands for the value: the first one whose index reaches it.
        int offset = 0;
        while (offset < slider->TravelLength() && offset * 35 / slider->TravelLength() + 10 < c.value)
            ++offset;
        MoveSlider(c.slider, offset);
        EXPECT_EQ(Attributes(), c.expected) << c.what;
        EXPECT_EQ(Column(), (std::vector<int>{c.expected[0], c.expected[2], c.expected[1]})) << c.what;
    }
}

TEST_F(CharStat, EverySliderPositionFromEveryStartKeepsSixtyFiveWithinTenToFortyFive)
{
    const std::vector<std::vector<int>> starts = {{22, 21, 22}, {10, 10, 45}, {45, 10, 10}, {10, 45, 10}, {21, 21, 23}};
    for (const std::vector<int>& start : starts)
        for (int which = 0; which < CCharStatGump::NUM_ATTRIBUTES; ++which)
            for (int offset = 0; offset <= Stats()->sliders[which]->TravelLength(); ++offset) {
                SetAttributes(start[0], start[1], start[2]);
                MoveSlider(which, offset);
                const std::vector<int> got = Attributes();
                EXPECT_EQ(got[0] + got[1] + got[2], 65) << which << " " << offset;
                for (const int value : got) {
                    EXPECT_GE(value, 10) << which << " " << offset;
                    EXPECT_LE(value, 45) << which << " " << offset;
                }
            }
}

TEST_F(CharStat, ATrackOfLengthZeroGivesTheLowestValueWithoutDividing)
{
    SetAttributes(22, 21, 22);
    Stats()->HandleThumbMove(7, 0, Stats()->sliders[CCharStatGump::STRENGTH]);
    EXPECT_EQ(Attributes(), (std::vector<int>{10, 27, 28}));
}

TEST_F(CharStat, ADragAndAPressOnTheTrackMoveTheSliders)
{
    SetAttributes(22, 21, 22);
    CThumbGump* strength = Stats()->sliders[CCharStatGump::STRENGTH];
    const RECT track = strength->ScreenRect();
    const int start = track.left - strength->TravelPosition();
    Drag(strength, start + strength->TravelLength());
    EXPECT_EQ(Attributes()[0], 45);
    EXPECT_EQ(Attributes()[1] + Attributes()[2], 20);
    // A press on the intelligence track, left of its thumb, takes the thumb there.
    CThumbGump* intelligence = Stats()->sliders[CCharStatGump::INTELLIGENCE];
    const int trackStart = intelligence->ScreenRect().left - intelligence->TravelPosition();
    const int y = intelligence->ScreenRect().top + 3;
    SetAttributes(10, 10, 45);
    ClickAt(trackStart + 2, y);
    EXPECT_EQ(Attributes()[2], 10);
    EXPECT_EQ(Attributes()[0] + Attributes()[1], 55);
}

TEST_F(CharStat, TheTemplateChooserListsTheFourteenAndHidesTheSidePicture)
{
    ClickButton(Stats(), 1212);
    ASSERT_NE(Chooser(), nullptr);
    EXPECT_EQ(Chooser()->gumpArt, 1226);
    const std::vector<std::string> expected = {"Alchemist", "Animal Handler", "Assassin", "Bard", "Blacksmith",
                                               "Bowyer", "Healer", "Ranger", "Shepherd", "Thief",
                                               "Tinker", "Trader", "Warrior", "Wizard"};
    EXPECT_EQ(ChooserTexts(), expected);
    EXPECT_EQ(Stats()->sidePictures[0]->active, 0);
    Choose("Warrior");
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Stats()->templateHolder->value, 13);
    EXPECT_EQ(Attributes(), (std::vector<int>{24, 25, 16}));
    EXPECT_EQ(Stats()->sidePictures[0]->active, 1);
}

TEST_F(CharStat, OkRefusesShortAndUnacceptableNamesAndGoesOnWithAGoodOne)
{
    struct CASE {
        const char* name;
        const char* message;  // null: accepted
    };
    const CASE cases[] = {
        {"", "Your character name is too short."},
        {"A", "Your character name is too short."},
        {"Lord Ash", "Unacceptable name."},
        {"4ever", "Unacceptable name."},
        {"Al", nullptr},
    };
    for (const CASE& c : cases) {
        TypeInto(Stats()->nameField, c.name);
        ClickButton(Stats(), 1215);
        if (c.message == nullptr)
            break;
        CWaitingGump* box = TopBox();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_STREQ(box->text, c.message) << c.name;
        EXPECT_EQ(box->pOwner, Stats()) << c.name;
        EXPECT_EQ(Stats()->active, 0) << c.name;
        Key(13);
        EXPECT_EQ(Stats()->active, 1) << c.name;
    }
    EXPECT_STREQ(CApp::name, "Al");
    EXPECT_EQ(Stats()->active, 0);
    EXPECT_EQ(Stats()->sidePictures[0]->active, 0);
    EXPECT_EQ(Skills()->active, 1);
    EXPECT_EQ(Skills()->sidePictures[0]->active, 1);
}

TEST_F(CharStat, TabMovesTheKeyboardBetweenNameAndPasswordAndThePasswordShowsStars)
{
    TypeInto(Stats()->nameField, "Ashby");
    EXPECT_TRUE(Stats()->nameField->Focused());
    Key(KEY_TAB);
    EXPECT_TRUE(Stats()->passwordField->Focused());
    Type("0123456789abcdefXYZ");
    EXPECT_STREQ(Stats()->passwordField->text, "0123456789abcdef");
    EXPECT_EQ(Stats()->passwordField->password, 1);
    Key(KEY_TAB);
    EXPECT_TRUE(Stats()->nameField->Focused());
    EXPECT_EQ(Stats()->nameField->highlight, 1);
    EXPECT_EQ(Stats()->passwordField->highlight, 0);
}

TEST_F(CharStat, CancelEndsTheWholeCreationAndBringsTheListBack)
{
    ClickButton(Stats(), 1215);
    Key(13);
    TypeInto(Stats()->nameField, "Ashby");
    ClickButton(Stats(), 1215);
    ASSERT_EQ(Skills()->active, 1);
    Skills()->HandleEscape();
    ASSERT_EQ(Stats()->active, 1);
    const std::size_t before = TopLevel().size();
    Key(27);
    EXPECT_EQ(CGumpManager::pCharStatGump, nullptr);
    EXPECT_EQ(CGumpManager::pInitSkillGump, nullptr);
    EXPECT_EQ(list->active, 1);
    // The two screens and their two side pictures are gone, nothing else.
    EXPECT_EQ(TopLevel().size(), before - 4);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{list});
}

TEST_F(CharStat, CancelWithEveryStepOpenDeletesThemAllWithTheirSidePictures)
{
    TypeInto(Stats()->nameField, "Ashby");
    ClickButton(Stats(), 1215);
    Skills()->SetSkills({4, 5, 7}, {33, 33, 34});
    ClickButton(Skills(), 1232);
    ClickButton(Looks(), 1268);
    ASSERT_NE(City(), nullptr);
    // Back from step 4 to step 1, every step staying.
    ClickButton(City(), 1301);
    ClickButton(Looks(), 1265);
    ClickButton(Skills(), 1235);
    ASSERT_EQ(Stats()->active, 1);
    EXPECT_EQ(TopLevel().size(), 11u);
    ClickButton(Stats(), 1218);
    for (const CGump* screen : {CGumpManager::pCharStatGump, CGumpManager::pInitSkillGump,
                                CGumpManager::pCharCreationGump, CGumpManager::pCityChoiceGump})
        EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{list});
    EXPECT_EQ(list->active, 1);
}

TEST_F(CharStat, CancelWithoutTheListMakesANewOne)
{
    delete list;
    list = nullptr;
    ClickButton(Stats(), 1218);
    ASSERT_NE(CGumpManager::pLoginGump, nullptr);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{CGumpManager::pLoginGump});
    list = static_cast<CLoginGump*>(CGumpManager::pLoginGump);
}

}  // namespace
