// The chat window's drop-down lists: as wide as their widest row, ten rows high at most and never
// shorter than their scroll bar, held within the window (also after it shrinks), scrolled by their
// arrows, and gone with a right click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chattest.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/chatscrollbar.h"
#include "gui/thumbgump.h"
#include "options/chatpulldown.h"
#include "render/gumpart.h"
#include "unicodereference.h"

namespace {

using namespace chattest;

constexpr int H = 16, V = 16, BW = 12, BH = 12;

class ChatDropDowns : public ChatWindows {
protected:
    // Puts the pointer at one known spot before the test body, wherever an earlier test left it.
    ChatDropDowns() { MouseManager::OnMove(639, 479); }

    // The window already holds one conference when it opens, so the loop sends one message fewer
    // than `count`: 12 sends the names B to L. The box is pressed last, when all the rows exist.
    ChatGump* WithConferences(int count)
    {
        ChatGump* chat = Open();
        for (int i = 1; i < count; ++i)
            Dispatch(ChatMessage(1000, u"Conference " + std::u16string(1, static_cast<char16_t>(u'A' + i))));
        chat->HandleButtonPress(ChatGump::CONFERENCE_BOX);
        return chat;
    }

    // Measures text apart from the window code, so the expected width doesn't come from the code
    // under test.
    guitest::RefUnicodeFont font{datatest::SharedSample().path(), 2, 6};
};

TEST_F(ChatDropDowns, ALongListShowsTenRowsAndScrollsByItsArrows)
{
    ChatGump* chat = WithConferences(12);
    ChatPulldown* list = chat->conferencePulldown;
    // Stops the test here on null, as the lines below dereference the list.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->pParent, chat);
    EXPECT_EQ(list->height, 2 * H + 10 * 18);
    int widest = 0;
    for (int i = 0; i < chat->numConferences; ++i)
        widest = std::max(widest, font.Width(Text(chat->conferences[i].shown)));
    EXPECT_EQ(list->width, widest + 2 * V + BW + 6);
    EXPECT_EQ(list->textBox->scrollPos, 0);
    // Twelve rows take 216 pixels and ten show 180, which leaves 36, or two rows, to scroll.
    EXPECT_EQ(list->textBox->scrollRange, 12 * 18 - 10 * 18);
    // The down arrow at the bottom of the bar.
    int x = 3, y = list->scrollBar->height - 3;
    // Turns the point from the bar's own coordinates into screen coordinates, in place, as the
    // click needs.
    list->scrollBar->GumpToScreenCoords(&x, &y);
    guitest::WindowTest::Click(x, y);
    EXPECT_EQ(list->textBox->scrollPos, 18);
    EXPECT_GT(list->scrollBar->thumb->y, list->scrollBar->thumb->travelMinY);
}

TEST_F(ChatDropDowns, AShortListIsStillAsHighAsItsScrollBarNeeds)
{
    ChatGump* chat = WithConferences(1);
    ChatPulldown* list = chat->conferencePulldown;
    // One row of 18 is lower than the two arrows alone (24), so the bar sets the height here.
    const int bar = 2 * BH + GumpArtSize(ChatScrollBar::THUMB_ART).height;
    EXPECT_EQ(list->height, 2 * H + bar);
    EXPECT_EQ(list->scrollBar->height, bar);
    EXPECT_GE(list->scrollBar->thumb->travelMaxY, list->scrollBar->thumb->travelMinY);
}

TEST_F(ChatDropDowns, AListNeverReachesPastTheWindowAlsoAfterItShrinks)
{
    ChatGump* chat = WithConferences(12);
    chat->HandleButtonPress(ChatGump::COMMAND_BOX);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {300, 150}, {120, 100}, {93, 98}}) {
        chat->HandleResize(w, h, ChatGump::RESIZE_WINDOW);
        // Both pointers are read from the window again after each resize, not kept across it.
        for (ChatPulldown* list : {chat->conferencePulldown, chat->commandPulldown}) {
            SCOPED_TRACE(w);
            // Compared with the window's real size, which may differ from the one asked for.
            EXPECT_LE(list->width, chat->width);
            EXPECT_LE(list->y + list->height, chat->height);
            // A list 30 high would leave 30 - 32 = -2 for the text, hence the floor of 1.
            EXPECT_EQ(list->textBox->height, std::max(list->height - 2 * H, 1));
        }
        EXPECT_EQ(chat->commandPulldown->x, chat->GetLeftRightSplitPos());
    }
    RECT screen{0, 0, WIDTH, HEIGHT};
    // Draws both open lists at the last, smallest size; nothing is compared, the drawing only has
    // to complete.
    CGumpManager::DrawAllGumps(&screen, 1);
}

TEST_F(ChatDropDowns, ARightClickOnAListClosesItAndTheWindowForgetsIt)
{
    ChatGump* chat = WithConferences(3);
    // In the list's own coordinates, beyond its 16-pixel edges.
    int x = 40, y = 20;
    chat->conferencePulldown->GumpToScreenCoords(&x, &y);
    MouseManager::OnMove(x, y);
    MouseManager::OnRButtonDown(x, y);
    MouseManager::OnRButtonUp(x, y);
    EXPECT_EQ(chat->conferencePulldown, nullptr);
    EXPECT_EQ(TheChatGump(), chat);
}

}  // namespace
