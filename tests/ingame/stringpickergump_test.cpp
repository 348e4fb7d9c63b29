// The server's text menu: its layout from the measured texts, centred; the radio rule (the box
// that is on stays on, another turns it off); OK without a choice asks for one and sends nothing;
// OK answers the chosen choice and its value, Cancel and a right click answer 0; the modal window
// is given up when the menu closes.

#include <gtest/gtest.h>

#include <vector>

#include "gui/togglecontrol.h"
#include "gui/waitinggump.h"
#include "guitest.h"
#include "ingame/stringpickergump.h"
#include "sentpackets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The packets carry this serial high byte first, as 40 00 07 01, and the menu id as 00 09.
constexpr std::uint32_t MENU = 0x40000701;
constexpr std::uint16_t MENU_ID = 9;
constexpr std::uint16_t VALUES[] = {11, 22, 33};
// The texts run parallel to VALUES. The middle one is long enough to wrap at the choices' width,
// so the rows differ in height.
constexpr const char* TEXTS[] = {"Walk", "Ride a horse across the painted hills of the sample world and back", "Stay"};

class TextMenu : public guitest::WindowTest {
protected:
    // Windows close in the destructor's body, which runs before the members go, so `sent` still
    // exists if a closing menu answers.
    ~TextMenu() override { CGumpManager::shutdown(); }

    static CStringPickerGump* Open()
    {
        auto* menu = EK_NEW CStringPickerGump("Where to?", MENU, MENU_ID, 3, VALUES, TEXTS);
        menu->PutInGump(nullptr);
        // The test makes the menu modal itself; the menu's part is to give this up when it closes.
        CGumpManager::modalGump = menu;
        return menu;
    }
    static void ClickBox(CStringPickerGump* menu, int choice)
    {
        CToggleControl* box = menu->boxes[static_cast<std::size_t>(choice)];
        // Box positions are relative to the menu, so the menu's own are added; 2 pixels more put
        // the pointer inside the box.
        Click(menu->x + box->x + 2, menu->y + box->y + 2);
    }
    static std::vector<bool> States(const CStringPickerGump* menu)
    {
        std::vector<bool> states;
        for (const CToggleControl* box : menu->boxes)
            states.push_back(box->state);
        return states;
    }
    static int TextHeight(const char* text, int wrap)
    {
        int w = 0, h = 0, baseline = 0;
        FontManager::CalcInfoWrap(1, text, wrap, &w, &h, &baseline, 0);
        return h;
    }
    std::vector<Bytes> Answers()
    {
        // Keeps only the 0x7D packets, so other traffic on the connection does not disturb the
        // comparison.
        std::vector<Bytes> answers;
        for (const Bytes& packet : sent.Take())
            if (packet[0] == 0x7D)
                answers.push_back(packet);
        return answers;
    }

    nettest::SentPackets sent;
};

TEST_F(TextMenu, TheMenuIsLaidOutByItsTextsAndCentred)
{
    CStringPickerGump* menu = Open();
    // The question wraps at 360 and each choice at 330. Every choice adds its height plus 6 to
    // both sums, which start 70 apart (106 against 36), so 70 pixels remain under the last row.
    int height = 106 + TextHeight("Where to?", 360);
    int boxY = TextHeight("Where to?", 360) + 36;
    for (int choice = 0; choice < 3; ++choice) {
        EXPECT_EQ(menu->boxes[static_cast<std::size_t>(choice)]->y, boxY);
        EXPECT_EQ(menu->boxes[static_cast<std::size_t>(choice)]->x, 20);
        boxY += TextHeight(TEXTS[choice], 330) + 6;
        height += TextHeight(TEXTS[choice], 330) + 6;
    }
    // Makes sure the long text really wraps; with equal heights the layout check would prove less.
    EXPECT_GT(TextHeight(TEXTS[1], 330), TextHeight(TEXTS[0], 330));
    EXPECT_EQ(menu->width, 400);
    EXPECT_EQ(menu->height, height);
    EXPECT_EQ(menu->x, (640 - 400) / 2);
    EXPECT_EQ(menu->y, (480 - height) / 2);
}

TEST_F(TextMenu, TheBoxThatIsOnStaysOnAndAnotherTurnsItOff)
{
    CStringPickerGump* menu = Open();
    ClickBox(menu, 1);
    EXPECT_EQ(States(menu), (std::vector<bool>{false, true, false}));
    ClickBox(menu, 1);
    EXPECT_EQ(States(menu), (std::vector<bool>{false, true, false}));
    ClickBox(menu, 2);
    EXPECT_EQ(States(menu), (std::vector<bool>{false, false, true}));
}

TEST_F(TextMenu, OKWithoutAChoiceAsksForOneAndSendsNothing)
{
    ASSERT_TRUE(sent.Connected());
    CStringPickerGump* menu = Open();
    menu->FinishStringPicker();
    ASSERT_EQ(TopLevel().size(), 2u);
    // The front window comes first in the list, so the request lies over the menu, which stays
    // open.
    EXPECT_TRUE(TopLevel()[0]->IsWaitingGump());
    EXPECT_EQ(TopLevel()[1], menu);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(TextMenu, OKAnswersTheChoiceAndItsValue)
{
    ASSERT_TRUE(sent.Connected());
    CStringPickerGump* menu = Open();
    ClickBox(menu, 2);
    menu->FinishStringPicker();
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
    // After the serial and the id come the choice counted from 1 (box 2 is sent as 3), its value
    // 33 from VALUES[2], and two zero bytes.
    EXPECT_EQ(Answers(), (std::vector<Bytes>{{0x7D, 0x40, 0x00, 0x07, 0x01, 0x00, 0x09, 0x00, 0x03, 0x00, 33, 0, 0}}));
}

TEST_F(TextMenu, CancelAndARightClickAnswerNothingChosen)
{
    ASSERT_TRUE(sent.Connected());
    CStringPickerGump* menu = Open();
    // A box is on when Cancel is called, which shows that Cancel ignores the choice.
    ClickBox(menu, 0);
    menu->CancelStringPicker();
    // The first menu has closed, so the pointer is set to a new one for the right click.
    menu = Open();
    MouseManager::OnRButtonDown(menu->x + 10, menu->y + 10);
    MouseManager::OnRButtonUp(menu->x + 10, menu->y + 10);
    EXPECT_TRUE(TopLevel().empty());
    // Choice and value are zero, but serial and id are still filled in.
    const Bytes none{0x7D, 0x40, 0x00, 0x07, 0x01, 0x00, 0x09, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Answers(), (std::vector<Bytes>{none, none}));
}

}  // namespace
