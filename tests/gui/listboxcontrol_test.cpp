// The drop-down list: its growth with its entries (150 pixels for 10, only the visible rows when
// it scrolls), staying on the screen, widening for a long text, the highlight under the held
// mouse (a row redrawn alone looks as when everything is redrawn), the release that writes the
// entry into the field only when it changes it, and scrolling past its ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/inputcontrol.h"
#include "gui/listboxcontrol.h"
#include "gumpreference.h"
#include "guitest.h"
#include "render/fontmanager.h"

namespace {

using namespace guitest;

constexpr unsigned short ART = 2480;
constexpr int FONT = 1;
constexpr int HUE = 902;

class DropDown : public WindowTest {
protected:
    DropDown() : owner(Window(0, 0, 300, 100))
    {
        field = EK_NEW CInputControl(5, 5, owner, static_cast<unsigned short>(200), static_cast<unsigned short>(20),
                                     CInputControl::LIST, 40, FONT, 0, 0, 0, 0);
        field->PutInGump(owner);
    }

    CListBoxControl* Open(int entries, unsigned char visibleRows, int y = 40)
    {
        auto* list = EK_NEW CListBoxControl(20, y, ART, 0, nullptr, FONT, HUE, visibleRows);
        list->pField = field;
        for (int n = 0; n < entries; ++n)
            list->AddItem(static_cast<unsigned int>(10 + n), ("row " + std::to_string(n)).c_str());
        list->RedrawFrame(-1);
        list->active = 1;
        list->PutInGump(nullptr);
        return list;
    }

    static int EndsHeight() { return SampleGump(ART).height + SampleGump(ART + 4).height; }

    static std::vector<std::uint16_t> Pixels(const CListBoxControl* list)
    {
        const std::uint16_t* frame = list->frames[0].pBMP;
        return {frame + BITMAP_HEADER_WORDS, frame + BITMAP_HEADER_WORDS + list->width * list->height};
    }

    RecordingGump* owner;
    CInputControl* field;
};

TEST_F(DropDown, TenEntriesMakeItOneHundredFiftyPixelsTallerThanItsEnds)
{
    EXPECT_EQ(Open(10, 0)->height, EndsHeight() + 150);
    CListBoxControl* scrolling = Open(10, 5);
    EXPECT_EQ(scrolling->height, EndsHeight() + 75);
    EXPECT_EQ(scrolling->active, 1);
    auto* fresh = EK_NEW CListBoxControl(0, 0, ART, 0, nullptr, FONT, HUE, 0);
    EXPECT_EQ(fresh->active, 0);  // inactive until its opener shows it
    EXPECT_STREQ(fresh->name, "ListBoxControl gump");
    delete fresh;
}

TEST_F(DropDown, AListThatWouldPassTheBottomMovesUp)
{
    CListBoxControl* list = Open(10, 0, 400);
    EXPECT_EQ(list->y + list->height, 480);
    CListBoxControl* scrolling = Open(8, 5, 420);
    EXPECT_EQ(scrolling->y + scrolling->height, 460);
    CListBoxControl* huge = Open(40, 0, 10);
    EXPECT_EQ(huge->y, 0);
}

TEST_F(DropDown, ALongTextWidensTheListAboutItsMiddle)
{
    auto* list = EK_NEW CListBoxControl(100, 40, ART, 0, nullptr, FONT, HUE, 0);
    const int width0 = list->width;
    const std::string text(38, 'W');
    list->AddItem(1, text.c_str());
    const int textWidth = FontManager::GetStringWidth(FONT, 64, text.c_str());
    ASSERT_GT(textWidth, width0 - 12);
    EXPECT_EQ(list->width, textWidth + 12);
    EXPECT_EQ(list->x, 100 - (textWidth + 12 - width0) / 2);
    // Texts are cut to their 40 characters.
    list->AddItem(2, std::string(90, 'i').c_str());
    EXPECT_EQ(std::string(list->texts[1]), std::string(40, 'i'));
    delete list;
}

TEST_F(DropDown, AtMostAHundredEntries)
{
    auto* list = EK_NEW CListBoxControl(0, 0, ART, 0, nullptr, FONT, HUE, 5);
    for (int n = 0; n < CListBoxControl::MAX_ENTRIES; ++n)
        EXPECT_TRUE(list->AddItem(static_cast<unsigned int>(n), "x"));
    EXPECT_FALSE(list->AddItem(100, "x"));
    EXPECT_EQ(list->count, CListBoxControl::MAX_ENTRIES);
    delete list;
}

TEST_F(DropDown, TheHeldMouseHighlightsARowAndARowRedrawnAloneLooksAsAWholeRedraw)
{
    CListBoxControl* list = Open(6, 0);
    const std::vector<std::uint16_t> plain = Pixels(list);
    const int top = SampleGump(ART).height;
    list->HandleCapturedMouseMove(20, top + 2 * 15 + 3);
    EXPECT_EQ(list->highlighted, 2);
    const std::vector<std::uint16_t> rowByRow = Pixels(list);
    EXPECT_NE(rowByRow, plain);
    list->RedrawFrame(-1);
    EXPECT_EQ(Pixels(list), rowByRow);
    // Moving on repaints the old row plain again.
    list->HandleCapturedMouseMove(20, top + 4 * 15 + 3);
    EXPECT_EQ(list->highlighted, 4);
    list->HandleCapturedMouseMove(-5, top + 3);
    EXPECT_EQ(list->highlighted, -1);
    EXPECT_EQ(Pixels(list), plain);
}

TEST_F(DropDown, ReleasingOnAnEntryWritesItIntoTheFieldAndCloses)
{
    CListBoxControl* list = Open(6, 0);
    const int top = SampleGump(ART).height;
    list->HandleCapturedMouseMove(20, top + 3 * 15 + 3);
    list->HandleLButtonUp(20, top + 3 * 15 + 3);
    EXPECT_EQ(field->value, 13);
    EXPECT_STREQ(field->text, "row 3");
    EXPECT_EQ(owner->updates, (std::vector<CGump*>{field}));
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
    // The entry the field holds already tells nobody; a release outside every entry changes nothing.
    list = Open(6, 0);
    list->HandleCapturedMouseMove(20, top + 3 * 15 + 3);
    list->HandleLButtonUp(20, top + 3);
    EXPECT_EQ(owner->updates.size(), 1u);
    list = Open(6, 0);
    list->HandleLButtonUp(-20, -20);
    EXPECT_EQ(field->value, 13);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
}

// A list pushed up over its field opens with a row under the pointer: the release of the press
// that opened it takes nothing; once the pointer moved, a release takes the row under it.
TEST_F(DropDown, TheReleaseOfTheOpeningPressTakesNoRow)
{
    const int top = SampleGump(ART).height;
    CListBoxControl* list = Open(6, 0);
    list->HoldStillAt(20, top + 2 * 15 + 3);
    list->HandleCapturedMouseMove(20, top + 2 * 15 + 3);
    EXPECT_EQ(list->highlighted, -1);
    list->HandleLButtonUp(20, top + 2 * 15 + 3);
    EXPECT_EQ(field->value, 0);
    EXPECT_TRUE(owner->updates.empty());
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{owner}));
    list = Open(6, 0);
    list->HoldStillAt(20, top + 2 * 15 + 3);
    list->HandleCapturedMouseMove(20, top + 2 * 15 + 4);
    EXPECT_EQ(list->highlighted, 2);
    list->HandleLButtonUp(20, top + 2 * 15 + 4);
    EXPECT_EQ(field->value, 12);
}

TEST_F(DropDown, AScrollingListScrollsWhileTheMouseIsBeyondItsEnds)
{
    CListBoxControl* list = Open(12, 5);
    const std::vector<std::uint16_t> atTop = Pixels(list);
    MouseManager::OnMove(list->x + 10, list->y + list->height + 20);
    for (int i = 0; i < 20; ++i)
        list->MouseUpdate();
    EXPECT_EQ(list->firstVisible, 7);  // the last five shown
    EXPECT_NE(Pixels(list), atTop);
    MouseManager::OnMove(list->x + 10, list->y - 20);
    for (int i = 0; i < 20; ++i)
        list->MouseUpdate();
    EXPECT_EQ(list->firstVisible, 0);
    EXPECT_EQ(Pixels(list), atTop);
}

TEST_F(DropDown, AFieldThatGoesIsForgotten)
{
    CListBoxControl* list = Open(3, 0);
    delete owner;
    EXPECT_EQ(list->pField, nullptr);
    list->highlighted = 1;
    list->HandleLButtonUp(0, 0);
    EXPECT_TRUE(TopLevel().empty());
}

}  // namespace
