// Step 3 of character creation: the rules of gender, hair and facial hair, the sliders of the hues,
// and the live portrait, composed here from the sample set's art and hues as golden pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "creationtest.h"
#include "gumpreference.h"
#include "reftext.h"

namespace {

using namespace creationtest;
using guitest::MatchesGolden;
using guitest::RefImage;
using guitest::SampleGump;
namespace sample = datagen::world;

class CharCreation : public CreationTest {
protected:
    CharCreation()
    {
        OpenCreation();
        TypeInto(Stats()->nameField, "Ashby");
        ClickButton(Stats(), 1215);
        Skills()->SetSkills({4, 5, 7}, {33, 33, 34});
        ClickButton(Skills(), 1232);
    }

    // Moves slider `which` to the first offset that stands for `index` on a scale of `span`.
    static void SetIndex(int which, int index, int span)
    {
        CThumbGump* slider = Looks()->sliders[which];
        const int length = slider->TravelLength();
        int offset = 0;
        while (offset < length && offset * span / length < index)
            ++offset;
        Looks()->HandleThumbMove(offset, length, slider);
    }
    static void PickHair(const std::string& style)
    {
        ClickButton(Looks(), 1274);
        Choose(style);
    }
    static void PickFacialHair(const std::string& style)
    {
        ClickButton(Looks(), 1277);
        Choose(style);
    }
    static bool Shown(int slider) { return Looks()->sliders[slider]->active != 0; }

    static rendertest::Picture Portrait()
    {
        std::uint16_t* frame = Looks()->CurrentFrame();
        const int w = BitmapWidth(frame), h = BitmapHeight(frame);
        std::vector<std::uint16_t> pixels(BitmapPixels(frame), BitmapPixels(frame) + static_cast<std::size_t>(w) * h);
        return guitest::Cut(pixels, w, 0, 0, w, h);
    }
};

// The portrait as the screen should draw it, from the art and the hues read straight from the
// sample set's files.
class PortraitReference {
public:
    PortraitReference() : hues(ektest::readFile(datatest::SharedSample().file("hues.mul")))
    {
        const RefImage face = SampleGump(CCharCreationGump::ART);
        picture = {face.width, face.height, face.pixels};
    }

    // Art `art` with its top left at (x, y), hued with `hue` (a number) when it is not 0.
    void Lay(int art, int x, int y, int hue = 0)
    {
        const RefImage image = SampleGump(art);
        ASSERT_GT(image.width, 0) << "no gump art " << art;
        const std::vector<std::uint16_t> ramp = hue != 0 ? reftext::ReadRamp(hues, hue) : std::vector<std::uint16_t>{};
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                const std::uint16_t p = image.At(column, row);
                const int px = x + column, py = y + row;
                if (p == 0 || px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                picture.pixels[static_cast<std::size_t>(py * picture.width + px)] =
                    ramp.empty() ? p : ramp[static_cast<std::size_t>((p >> 10) & 31)];
            }
    }

    // The whole portrait: a gender, the skin hue and the styles with their hues as numbers sent
    // less one (the hue values of the screen).
    rendertest::Picture Compose(int gender, int skinHue, std::uint16_t hair, int hairHue, std::uint16_t facialHair,
                                int facialHairHue)
    {
        constexpr int ANCHOR_X = 232 - CCharCreationGump::X, ANCHOR_Y = -40;
        Lay(1263 + gender, 285 - CCharCreationGump::X, 221);
        // The screen passes the hue value itself as the hue index: hue number value + 1.
        Lay(12 + gender, ANCHOR_X, ANCHOR_Y, skinHue + 1);
        Lay(50434 + 10000 * gender, ANCHOR_X, ANCHOR_Y);
        if (hair != 0)
            Lay(Animation(hair) + (gender != 0 ? 60000 : 50000), ANCHOR_X, ANCHOR_Y, hairHue + 1);
        if (facialHair != 0)
            Lay(Animation(facialHair) + 50000, ANCHOR_X, ANCHOR_Y, facialHairHue + 1);
        Lay(50622, ANCHOR_X, ANCHOR_Y);
        Lay(gender != 0 ? 60449 : 50431, ANCHOR_X, ANCHOR_Y);
        Lay(50480 + 10000 * gender, ANCHOR_X, ANCHOR_Y);
        return picture;
    }

private:
    static int Animation(std::uint16_t item)
    {
        for (const sample::HairStyle& style : sample::HairStyles())
            if (style.item == item)
                return style.animation;
        ADD_FAILURE() << "no hair style " << item;
        return 0;
    }

    std::string hues;
    rendertest::Picture picture;
};

TEST_F(CharCreation, StepTwosOkOpensItAsAMaleWithShortHairInTheFirstHues)
{
    ASSERT_NE(Looks(), nullptr);
    EXPECT_STREQ(Looks()->name, "CharCreation gump");
    EXPECT_EQ(Looks()->Gender(), CCharCreationGump::MALE);
    EXPECT_EQ(Looks()->hairField->value, 0x203B);
    EXPECT_STREQ(Looks()->hairField->text, "Short");
    EXPECT_EQ(Looks()->facialHairField->value, 0);
    EXPECT_STREQ(Looks()->facialHairField->text, "NONE");
    EXPECT_EQ(Looks()->skinHue, 1001);
    EXPECT_EQ(Looks()->hairHue, 1101);
    EXPECT_EQ(Looks()->genderHolder->active, 0);
    EXPECT_TRUE(Shown(CCharCreationGump::HAIR_ROW));
    EXPECT_FALSE(Shown(CCharCreationGump::FACIAL_HAIR_ROW));
    EXPECT_FALSE(Shown(CCharCreationGump::FACIAL_HAIR_SHADE));
    EXPECT_EQ(Portrait(), PortraitReference().Compose(0, 1001, 0x203B, 1101, 0, 1101));
}

TEST_F(CharCreation, TheSlidersSetTheHues)
{
    // One row of skin hues: the shade covers the 56 hues from 1001 to 1056.
    SetIndex(CCharCreationGump::SKIN_SHADE, 55, 55);
    EXPECT_EQ(Looks()->skinHue, 1056);
    SetIndex(CCharCreationGump::SKIN_ROW, 0, 1);
    EXPECT_EQ(Looks()->skinHue, 1056);
    Looks()->HandleThumbMove(0, Looks()->sliders[CCharCreationGump::SKIN_SHADE]->TravelLength(),
                             Looks()->sliders[CCharCreationGump::SKIN_SHADE]);
    EXPECT_EQ(Looks()->skinHue, 1001);
    SetIndex(CCharCreationGump::HAIR_ROW, 5, 5);
    SetIndex(CCharCreationGump::HAIR_SHADE, 7, 7);
    EXPECT_EQ(Looks()->hairHue, 1101 + 8 * 5 + 7);
    SetIndex(CCharCreationGump::FACIAL_HAIR_ROW, 2, 5);
    SetIndex(CCharCreationGump::FACIAL_HAIR_SHADE, 1, 7);
    EXPECT_EQ(Looks()->facialHairHue, 1101 + 16 + 1);
    // A track of length 0 never divides.
    Looks()->HandleThumbMove(4, 0, Looks()->sliders[CCharCreationGump::HAIR_ROW]);
    EXPECT_EQ(Looks()->hairHue, 1101 + 7);
}

TEST_F(CharCreation, AMoveThatKeepsTheIndexDoesNotDrawThePortraitAgain)
{
    std::uint16_t* pixels = BitmapPixels(Looks()->CurrentFrame());
    CThumbGump* shade = Looks()->sliders[CCharCreationGump::HAIR_SHADE];
    const int length = shade->TravelLength();
    pixels[0] = 0x7C00;
    Looks()->HandleThumbMove(1, length, shade);  // still shade 0
    EXPECT_EQ(pixels[0], 0x7C00);
    Looks()->HandleThumbMove(length, length, shade);
    EXPECT_NE(pixels[0], 0x7C00);
    EXPECT_EQ(Looks()->hairHue, 1101 + 7);
}

TEST_F(CharCreation, AFemaleLosesTheBeardAndMayWearBuns)
{
    PickFacialHair("Long beard");
    EXPECT_EQ(Looks()->facialHairField->value, 0x203E);
    EXPECT_TRUE(Shown(CCharCreationGump::FACIAL_HAIR_ROW));
    PickHair("Long");
    ClickButton(Looks(), 1271);
    EXPECT_EQ(Looks()->Gender(), CCharCreationGump::FEMALE);
    EXPECT_EQ(Looks()->facialHairField->value, 0);
    EXPECT_STREQ(Looks()->facialHairField->text, "NONE");
    EXPECT_EQ(Looks()->hairField->value, 0x203B);
    EXPECT_EQ(Looks()->facialHairButton->disabled, 1);
    EXPECT_FALSE(Shown(CCharCreationGump::FACIAL_HAIR_ROW));
    EXPECT_FALSE(Shown(CCharCreationGump::FACIAL_HAIR_SHADE));
    ClickButton(Looks(), 1277);
    EXPECT_EQ(Chooser(), nullptr);
    ClickButton(Looks(), 1274);
    std::vector<std::string> styles = ChooserTexts();
    EXPECT_NE(std::find(styles.begin(), styles.end(), "Buns"), styles.end());
    Choose("Buns");
    EXPECT_EQ(Looks()->hairField->value, 0x2046);
    const rendertest::Picture expected = PortraitReference().Compose(1, 1001, 0x2046, 1101, 0, 1101);
    EXPECT_EQ(Portrait(), expected);
    EXPECT_TRUE(MatchesGolden(expected, "creation_female_with_buns"));
    // Back to male: the hair is short again, the beard's button works, its sliders wait for a style.
    ClickButton(Looks(), 1271);
    EXPECT_EQ(Looks()->hairField->value, 0x203B);
    EXPECT_EQ(Looks()->facialHairButton->disabled, 0);
    EXPECT_FALSE(Shown(CCharCreationGump::FACIAL_HAIR_ROW));
    ClickButton(Looks(), 1274);
    styles = ChooserTexts();
    EXPECT_EQ(std::find(styles.begin(), styles.end(), "Buns"), styles.end());
    EXPECT_EQ(styles.size(), std::size_t{10});
    Choose("Mohawk");
    PickFacialHair("Goatee");
    EXPECT_TRUE(Shown(CCharCreationGump::FACIAL_HAIR_ROW));
}

TEST_F(CharCreation, ABeardedMaleInChosenHues)
{
    SetIndex(CCharCreationGump::SKIN_SHADE, 20, 55);
    PickHair("Long");
    SetIndex(CCharCreationGump::HAIR_ROW, 2, 5);
    SetIndex(CCharCreationGump::HAIR_SHADE, 3, 7);
    PickFacialHair("Short beard/moustache");
    SetIndex(CCharCreationGump::FACIAL_HAIR_ROW, 4, 5);
    SetIndex(CCharCreationGump::FACIAL_HAIR_SHADE, 7, 7);
    // The whole name, though the field takes 10 characters when typed.
    EXPECT_STREQ(Looks()->facialHairField->text, "Short beard/moustache");
    EXPECT_EQ(Looks()->skinHue, 1021);
    EXPECT_EQ(Looks()->hairHue, 1120);
    EXPECT_EQ(Looks()->facialHairHue, 1140);
    const rendertest::Picture expected = PortraitReference().Compose(0, 1021, 0x203C, 1120, 0x204B, 1140);
    EXPECT_EQ(Portrait(), expected);
    EXPECT_TRUE(MatchesGolden(expected, "creation_bearded_male"));
}

TEST_F(CharCreation, HairNoneHidesItsSlidersAndDrawsNoHair)
{
    PickHair("NONE");
    EXPECT_EQ(Looks()->hairField->value, 0);
    EXPECT_FALSE(Shown(CCharCreationGump::HAIR_ROW));
    EXPECT_FALSE(Shown(CCharCreationGump::HAIR_SHADE));
    const rendertest::Picture expected = PortraitReference().Compose(0, 1001, 0, 1101, 0, 1101);
    EXPECT_EQ(Portrait(), expected);
    EXPECT_TRUE(MatchesGolden(expected, "creation_hair_none"));
    // A press on a hidden slider's track moves nothing.
    CThumbGump* row = Looks()->sliders[CCharCreationGump::HAIR_ROW];
    const RECT rect = row->ScreenRect();
    ClickAt(rect.left - row->TravelPosition() + row->TravelLength(), rect.top + 3);
    EXPECT_EQ(Looks()->hairHue, 1101);
}

TEST_F(CharCreation, BackShowsStepTwoAndOkOpensStepFour)
{
    ClickButton(Looks(), 1265);
    EXPECT_EQ(Looks()->active, 0);
    EXPECT_EQ(Looks()->sidePictures[0]->active, 0);
    EXPECT_EQ(Looks()->sidePictures[1]->active, 0);
    EXPECT_EQ(Skills()->active, 1);
    ClickButton(Skills(), 1232);
    EXPECT_EQ(Looks()->active, 1);
    EXPECT_EQ(Looks()->sidePictures[1]->active, 1);
    ClickButton(Looks(), 1268);
    ASSERT_NE(City(), nullptr);
    EXPECT_EQ(City()->active, 1);
    EXPECT_EQ(Looks()->active, 0);
    EXPECT_EQ(TopLevel().front(), City()->sidePictures[1]);
}

}  // namespace
