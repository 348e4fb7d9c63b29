// The server's item menu: slides over pictures of many widths end, each tick moving the strip;
// three slides and a double click on the second picture shown answer the fifth entry; a right
// click answers nothing chosen; the hovered picture's name (the server's, else the tile name); the
// question cut to its field; and without a connection the menu closes without an answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guitest.h"
#include "ingame/objpickergump.h"
#include "net/clientsock.h"
#include "gui/inputcontrol.h"
#include "sentpackets.h"
#include "world/tiledata.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace item = datagen::world::item;

// The expected packets spell both values out high byte first: 0x40 0x00 0x07 0x00 for the serial,
// then 0x01 0x02 for the id.
constexpr std::uint32_t MENU = 0x40000700;
constexpr std::uint16_t MENU_ID = 0x0102;
// HUES runs parallel to this list, so the two must keep the same length and order. Index 4 pairs
// CHEST with hue 33, which the double-click test expects in its answer.
constexpr std::uint16_t GRAPHICS[] = {item::ORB, item::BREAD, item::ARROW, item::GOLD_COIN, item::CHEST, item::STOOL};
constexpr std::uint16_t HUES[] = {0, 5, 0, 0, 33, 0};

struct SlideCase {
    int width;
    bool right;
};

class StripSlides : public testing::TestWithParam<SlideCase> {};

TEST_P(StripSlides, EveryTickMovesTheStripAndTheSlideEnds)
{
    const int w = GetParam().width;
    STRIP_SLIDE slide = GetParam().right ? STRIP_SLIDE::Right(w) : STRIP_SLIDE::Left(w);
    int ticks = 0;
    // The bound turns a slide that never ends into a failed check instead of a hang: at width 8
    // the loop gives up after 10 ticks, which is over the limit of 8 below.
    for (bool ended = false; !ended && ticks <= w + 1; ++ticks) {
        const int before = slide.offset;
        ended = slide.Tick(w);
        EXPECT_NE(slide.offset, before);
        EXPECT_EQ(slide.offset > before, GetParam().right);
    }
    // The ending tick is counted too, since the increment runs after the body.
    EXPECT_LE(ticks, w);
    if (GetParam().right)
        EXPECT_GE(slide.offset, w - 1);
    else
        EXPECT_LT(slide.offset, 1);
}

INSTANTIATE_TEST_SUITE_P(Widths, StripSlides,
                         testing::Values(SlideCase{8, false}, SlideCase{9, false}, SlideCase{44, false},
                                         SlideCase{8, true}, SlideCase{9, true}, SlideCase{44, true},
                                         SlideCase{2, true}, SlideCase{2, false}, SlideCase{5, false},
                                         SlideCase{120, true}));

class ItemMenu : public guitest::WindowTest {
protected:
    // This body runs before the member `sent` is destroyed, so the windows are shut down while the
    // packet recorder still exists.
    ~ItemMenu() override { CGumpManager::shutdown(); }

    static CObjPickerGump* Open(const char* question = "Which one?", const char* const* names = nullptr)
    {
        auto* menu = EK_NEW CObjPickerGump(0, 0, question, MENU, MENU_ID, static_cast<int>(std::size(GRAPHICS)),
                                           GRAPHICS, HUES, names);
        menu->PutInGump(nullptr);
        return menu;
    }
    // Starts one slide and plays its ticks until `scrolling` falls back to 0. At an end of the
    // strip, where no slide starts, the loop runs no tick; the cap of 200 keeps a stuck slide from
    // hanging the test.
    static void Slide(CObjPickerGump* menu, bool right)
    {
        right ? menu->SlideRight() : menu->SlideLeft();
        for (int tick = 0; tick < 200 && menu->scrolling != 0; ++tick)
            menu->HandleAnimate();
    }
    // Relative to the window, so callers add menu->y; PictureX already includes menu->x.
    static int StripY() { return (CObjPickerGump::STRIP.top + CObjPickerGump::STRIP.bottom) / 2; }
    // A screen point over the n-th picture shown.
    static int PictureX(CObjPickerGump* menu, int shown)
    {
        // Adds up the widths of the entries left of the wanted one, starting at firstShown. With
        // firstShown 3 and shown 1 only entry 3 is skipped, and the final 2 pixels step inside
        // entry 4.
        int x = CObjPickerGump::STRIP.left;
        for (int entry = menu->firstShown; entry < menu->firstShown + shown; ++entry)
            x += menu->EntryWidth(entry);
        return menu->x + x + 2;
    }
    std::vector<Bytes> Answers()
    {
        // Keeps only packets whose first byte is 0x7D, so other traffic does not disturb the
        // comparisons.
        std::vector<Bytes> answers;
        for (const Bytes& packet : sent.Take())
            if (packet[0] == 0x7D)
                answers.push_back(packet);
        return answers;
    }

    nettest::SentPackets sent;
};

TEST_F(ItemMenu, ThreeSlidesAndADoubleClickOnTheSecondPictureAnswerTheFifthEntry)
{
    ASSERT_TRUE(sent.Connected());
    CObjPickerGump* menu = Open();
    for (int i = 0; i < 3; ++i)
        Slide(menu, true);
    EXPECT_EQ(menu->firstShown, 3);
    // One step back and one forward must cancel out: firstShown goes from 3 to 2 and returns to 3.
    Slide(menu, false);
    Slide(menu, true);
    ASSERT_EQ(menu->firstShown, 3);
    // With entry 3 leftmost, the second picture is index 4, the chest. The answer counts entries
    // from one, hence 0x00 0x05 in the packet.
    const int x = PictureX(menu, 1);
    Click(x, menu->y + StripY());
    Click(x, menu->y + StripY());
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(Answers(), (std::vector<Bytes>{{0x7D, 0x40, 0x00, 0x07, 0x00, 0x01, 0x02, 0x00, 0x05,
                                              item::CHEST >> 8, item::CHEST & 0xFF, 0x00, 33}}));
}

TEST_F(ItemMenu, TheStripStopsAtItsEnds)
{
    CObjPickerGump* menu = Open();
    Slide(menu, false);
    EXPECT_EQ(menu->firstShown, 0);
    // Eight slides are asked for but only five can move the strip from index 0 to 5, so the last
    // three must leave the last picture in place.
    for (std::size_t i = 0; i < std::size(GRAPHICS) + 2; ++i)
        Slide(menu, true);
    EXPECT_EQ(menu->firstShown, static_cast<int>(std::size(GRAPHICS)) - 1);
}

TEST_F(ItemMenu, ARightClickAnswersNothingChosen)
{
    ASSERT_TRUE(sent.Connected());
    CObjPickerGump* menu = Open();
    MouseManager::OnRButtonDown(menu->x + 10, menu->y + 10);
    MouseManager::OnRButtonUp(menu->x + 10, menu->y + 10);
    EXPECT_TRUE(TopLevel().empty());
    // The serial and id are still sent; entry, picture and hue are all zero, and since entries
    // count from one, entry 0 cannot be mistaken for a choice.
    EXPECT_EQ(Answers(), (std::vector<Bytes>{{0x7D, 0x40, 0x00, 0x07, 0x00, 0x01, 0x02, 0, 0, 0, 0, 0, 0}}));
}

TEST_F(ItemMenu, ThePictureUnderThePointerIsNamedByTheServerOrByItsTile)
{
    // An empty name and a null one must both fall back to the tile's name: entry 1 tests the empty
    // string, entry 2 the null pointer.
    const char* const names[] = {"a glowing orb", "", nullptr, "coins", "", ""};
    CObjPickerGump* menu = Open("Which one?", names);
    const auto hover = [&](int shown) {
        MouseManager::OnMove(PictureX(menu, shown), menu->y + StripY());
        MouseManager::Update();
        return std::string(menu->nameField->text);
    };
    EXPECT_EQ(hover(0), "a glowing orb");
    EXPECT_EQ(hover(2), GetPluralizedName(item::ARROW, 0));
    EXPECT_EQ(hover(3), "coins");
    MouseManager::OnMove(menu->x + 100, menu->y + 10);
    MouseManager::Update();
    EXPECT_EQ(hover(1), GetPluralizedName(item::BREAD, 0));
}

TEST_F(ItemMenu, ALongQuestionIsCutToItsField)
{
    const std::string question(200, 'q');
    CObjPickerGump* menu = Open(question.c_str());
    // Building a string from the field reads up to its terminating zero, so this also checks that
    // the cut text is terminated after 79 characters.
    EXPECT_EQ(std::string(menu->question), question.substr(0, 79));
}

TEST_F(ItemMenu, WithoutAConnectionTheMenuClosesWithoutAnAnswer)
{
    delete CApp::pSock;
    // Nulled as well as deleted, so that the menu finds no socket rather than a dangling pointer.
    CApp::pSock = nullptr;
    CObjPickerGump* menu = Open();
    menu->HandleRButtonUp(0, 0);
    EXPECT_TRUE(TopLevel().empty());
}

}  // namespace
