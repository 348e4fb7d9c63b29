// The sign window: its art with the text inside the art's text area, the title kept within its
// bytes, dragging, and the right click that closes it.

#include <gtest/gtest.h>

#include <string>

#include "gui/signgump.h"
#include "gumpreference.h"
#include "guitest.h"

namespace {

using namespace guitest;

class Sign : public WindowTest {};

constexpr int ART = 2320;  // a panel of the sample set; its text area is the default one

TEST_F(Sign, TheTextIsWrittenInsideTheArtsTextArea)
{
    const std::string title(700, 'T');
    auto* sign = EK_NEW CSignGump(100, 100, ART, title.c_str(),
                                  "Here lies the road to the old mill, closed since the flood of the year before.",
                                  nullptr);
    sign->PutInGump(nullptr);
    EXPECT_EQ(std::string(sign->title), std::string(CSignGump::TITLE_BYTES - 1, 'T'));
    RECT area{};
    CGumpManager::GetGumpClientRect(ART, &area);
    const RefImage art = SampleGump(ART);
    ASSERT_EQ(sign->width, art.width);
    const std::uint16_t* pixels = BitmapPixels(sign->frames[0].pBMP);
    int inside = 0, outside = 0;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const bool changed = pixels[y * art.width + x] != art.At(x, y);
            const bool inArea = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            (inArea ? inside : outside) += changed ? 1 : 0;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    rendertest::WritePng(std::string(GUI_ARTIFACT_DIR) + "/sign.png",
                         Cut(std::vector<std::uint16_t>(pixels, pixels + art.width * art.height), art.width, 0, 0,
                             art.width, art.height));
    EXPECT_TRUE(sign->IsSignGump());
    EXPECT_TRUE(sign->IsDisposable());
}

TEST_F(Sign, ItIsDraggedAndARightClickClosesIt)
{
    auto* sign = EK_NEW CSignGump(100, 100, ART, "", "text", nullptr);
    sign->PutInGump(nullptr);
    MouseManager::SetCapture(sign);
    sign->HandleLButtonDown(10, 10);
    sign->HandleCapturedMouseMove(30, 15);
    EXPECT_EQ(sign->x, 120);
    EXPECT_EQ(sign->y, 105);
    sign->HandleLButtonUp(30, 15);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    sign->HandleRButtonUp(1, 1);
    EXPECT_TRUE(TopLevel().empty());
}

}  // namespace
