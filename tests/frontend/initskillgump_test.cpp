// Step 2 of character creation: the skill choosers and what they leave out, the sliders that keep
// the values at 100 between 0 and 50, OK with the same skill twice or three different ones, Back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "creationtest.h"

namespace {

using namespace creationtest;

// Starts each test at step two by the player's own road: creation is opened, a name is typed into
// step one and its OK button, 1215, is pressed.
class InitSkill : public CreationTest {
protected:
    InitSkill()
    {
        OpenCreation();
        TypeInto(Stats()->nameField, "Ashby");
        ClickButton(Stats(), 1215);
    }

    static std::vector<int> Values()
    {
        return {Skills()->Value(0), Skills()->Value(1), Skills()->Value(2)};
    }
    // Sets the values directly, without a slider. Skills 0, 1 and 2 differ, so the same-skill
    // check cannot interfere.
    static void SetValues(int a, int b, int c)
    {
        Skills()->SetSkills({0, 1, 2}, {a, b, c});
    }
    // Calls the slider handler with an offset and the track length, as a move of the thumb would,
    // so no mouse position is needed.
    static void MoveSlider(int which, int offset)
    {
        CThumbGump* slider = Skills()->sliders[which];
        Skills()->HandleThumbMove(offset, slider->TravelLength(), slider);
    }
};

TEST_F(InitSkill, OkOfStepOneShowsItWithSkillsOfItsTemplate)
{
    ASSERT_EQ(Skills()->active, 1);
    EXPECT_STREQ(Skills()->name, "InitSkill gump");
    EXPECT_EQ(Skills()->x, 98);
    EXPECT_EQ(Skills()->y, 101);
    EXPECT_EQ(Skills()->valueFields[0]->x, 301);
    EXPECT_EQ(Skills()->valueFields[2]->x, 303);
    // The template holder counts from 1, hence the `chosen - 1` when its entry in charTemplates is
    // read.
    const int chosen = Stats()->templateHolder->value;
    for (int n = 0; n < CInitSkillGump::NUM_CHOICES; ++n) {
        EXPECT_EQ(Skills()->Skill(n), charTemplates[chosen - 1].skills[n]) << n;
        EXPECT_STREQ(Skills()->skillFields[n]->text, skillNames[Skills()->Skill(n)]) << n;
    }
}

TEST_F(InitSkill, TheChoosersListTheSkillsByNameWithoutThoseANewCharacterMayNotStartWith)
{
    ClickButton(Skills(), 1241);
    ASSERT_NE(Chooser(), nullptr);
    EXPECT_EQ(Chooser()->gumpArt, 1228);
    // The side picture is hidden while the chooser is open and returns once a skill is chosen.
    EXPECT_EQ(Skills()->sidePictures[0]->active, 0);
    const std::vector<std::string> offered = ChooserTexts();
    EXPECT_EQ(offered.size(), std::size_t{47});
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    for (const char* refused : {"Stealth", "Remove Trap", "Necromancy"})
        EXPECT_EQ(std::find(offered.begin(), offered.end(), refused), offered.end()) << refused;
    Choose("Mining");
    EXPECT_EQ(Chooser(), nullptr);
    // Skill() gives the index into skillNames, not the place in the sorted chooser.
    EXPECT_EQ(Skills()->Skill(1), 41);
    EXPECT_STREQ(Skills()->skillFields[1]->text, "Mining");
    EXPECT_EQ(Skills()->sidePictures[0]->active, 1);
    // The refusal ignores case and covers the empty name, but it compares whole names: "Stealthy"
    // passes although it begins with "Stealth".
    for (const char* name : {"stealth", "REMOVE TRAP", "NecroMancy", ""})
        EXPECT_FALSE(StartingSkillAllowed(name)) << name;
    EXPECT_TRUE(StartingSkillAllowed("Stealthy"));
}

TEST_F(InitSkill, SliderMovesKeepTheTotalAndTheBounds)
{
    struct CASE {
        const char* what;
        std::vector<int> start;
        int slider;
        bool toTheRightEnd;
        std::vector<int> expected;
    };
    // The other two values share the change, and an odd unit goes to the later one. In the first
    // case 34 to 50 takes 16, 8 from each 33. In the second, 50 to 0 frees 50: value 2 has room
    // for 5 of its 25, so value 3 gets 45 and reaches 50. In the last, 25 to 50 takes 25: 12 from
    // value 1 (25 to 13) and 13 from value 3 (50 to 37).
    const CASE cases[] = {
        {"slider 1 to its right end", {34, 33, 33}, 0, true, {50, 25, 25}},
        {"the share value 2 cannot take goes to value 3", {50, 45, 5}, 0, false, {0, 50, 50}},
        {"slider 3 to its left end", {34, 33, 33}, 2, false, {50, 50, 0}},
        {"slider 2 to its right end takes from both", {25, 25, 50}, 1, true, {13, 50, 37}},
    };
    for (const CASE& c : cases) {
        SetValues(c.start[0], c.start[1], c.start[2]);
        MoveSlider(c.slider, c.toTheRightEnd ? Skills()->sliders[c.slider]->TravelLength() : 0);
        EXPECT_EQ(Values(), c.expected) << c.what;
        // The two other sliders follow their values; the moved one is where the mouse took it.
        for (int n = 0; n < CInitSkillGump::NUM_CHOICES; ++n) {
            if (n == c.slider)
                continue;
            // A value of 50 scales to one past the track's end, so it is clamped. With a length of
            // 100, value 25 gives 101 * 25 / 50 = 50, and value 50 gives 101, cut to 100.
            EXPECT_EQ(Skills()->sliders[n]->TravelPosition(),
                      std::min((Skills()->sliders[n]->TravelLength() + 1) * c.expected[n] / 50,
                               Skills()->sliders[n]->TravelLength()))
                << c.what << " " << n;
        }
    }
}

TEST_F(InitSkill, EverySliderPositionFromEveryStartKeepsAHundredWithinZeroToFifty)
{
    // Several starts already have values at 0 or 50, so one neighbour often cannot take its share
    // and the rest must pass to the other.
    const std::vector<std::vector<int>> starts = {{34, 33, 33}, {50, 50, 0}, {0, 50, 50}, {50, 45, 5}, {33, 33, 34}};
    for (const std::vector<int>& start : starts)
        for (int which = 0; which < CInitSkillGump::NUM_CHOICES; ++which)
            for (int offset = 0; offset <= Skills()->sliders[which]->TravelLength(); ++offset) {
                // Set again for each offset, so every move is judged from the same start and not
                // from the result of the one before.
                SetValues(start[0], start[1], start[2]);
                MoveSlider(which, offset);
                const std::vector<int> got = Values();
                EXPECT_EQ(got[0] + got[1] + got[2], 100) << which << " " << offset;
                for (const int value : got) {
                    EXPECT_GE(value, 0) << which << " " << offset;
                    EXPECT_LE(value, 50) << which << " " << offset;
                }
            }
    // A track of length 0 never divides.
    SetValues(34, 33, 33);
    // With no track the moved value becomes 0 whatever the offset. The 34 it frees splits into 17
    // and 17, which takes both 33s to 50.
    Skills()->HandleThumbMove(9, 0, Skills()->sliders[0]);
    EXPECT_EQ(Values(), (std::vector<int>{0, 50, 50}));
}

TEST_F(InitSkill, ADraggedSliderFollowsTheMouse)
{
    SetValues(34, 33, 33);
    CThumbGump* first = Skills()->sliders[0];
    // Taking the travel position off the thumb's left edge gives the screen x of offset 0. Adding
    // the track length to that gives the x of the right end.
    const int trackStart = first->ScreenRect().left - first->TravelPosition();
    Drag(first, trackStart + first->TravelLength());
    EXPECT_EQ(Values(), (std::vector<int>{50, 25, 25}));
}

TEST_F(InitSkill, OkWithTheSameSkillTwiceSaysSoAndWithThreeGoesOnToStepThree)
{
    // The values add up to 100, so the repeated skill 4 is the only thing to complain about.
    Skills()->SetSkills({4, 4, 7}, {33, 33, 34});
    ClickButton(Skills(), 1232);
    CWaitingGump* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text, "You have two of the same skill.");
    EXPECT_EQ(box->loginStyle, 1);
    EXPECT_EQ(Skills()->active, 0);
    EXPECT_EQ(Looks(), nullptr);
    // Enter closes the message and makes step two active again, which the next press of OK needs.
    Key(13);
    ASSERT_EQ(Skills()->active, 1);
    Skills()->SetSkills({4, 5, 7}, {33, 33, 34});
    ClickButton(Skills(), 1232);
    ASSERT_NE(Looks(), nullptr);
    EXPECT_EQ(Skills()->active, 0);
    EXPECT_EQ(Skills()->sidePictures[0]->active, 0);
    EXPECT_EQ(Looks()->active, 1);
    // Its side pictures lie over its edges.
    const std::vector<CGump*> top = TopLevel();
    // The list runs from the front window to the back, so the smaller index is the window on top.
    EXPECT_LT(std::find(top.begin(), top.end(), Looks()->sidePictures[0]) - top.begin(),
              std::find(top.begin(), top.end(), Looks()) - top.begin());
}

TEST_F(InitSkill, BackShowsStepOneAgainKeepingTheValues)
{
    Skills()->SetSkills({3, 9, 12}, {50, 40, 10});
    ClickButton(Skills(), 1235);
    EXPECT_EQ(Skills()->active, 0);
    EXPECT_EQ(Stats()->active, 1);
    EXPECT_EQ(Stats()->sidePictures[0]->active, 1);
    // Going forward again shows the same step two window, so the chosen values survive instead of
    // being filled from the template.
    ClickButton(Stats(), 1215);
    EXPECT_EQ(Values(), (std::vector<int>{50, 40, 10}));
    EXPECT_EQ(Skills()->Skill(1), 9);
    // Without step 1, Back does nothing.
    delete CGumpManager::pCharStatGump;
    // The escape handler stands in for the Back button. Step two has to stay active here, as there
    // is no earlier step to show in its place.
    Skills()->HandleEscape();
    EXPECT_EQ(Skills()->active, 1);
}

}  // namespace
