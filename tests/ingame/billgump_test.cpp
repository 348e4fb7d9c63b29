// The vendor bill: its total (summed wide, kept saturated), the steps of its line buttons, the
// buttons laid out over the lines shown, clearing, and the signature that sends the deal; and its
// picture against a golden one painted by the test from the sample set's art and fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "gui/buttongump.h"
#include "gui/thumbgump.h"
#include "vendortest.h"
#include "windowpicture.h"

namespace {

using namespace vendortest;

// The fixture behind the bill tests. The signature test writes CApp::name, a global that outlives
// the test, so the destructor empties it and no later test signs with a left-over name.
class Bill : public VendorTest {
protected:
    ~Bill() override { CApp::name[0] = '\0'; }

    // A sell list of `count` rows of one arrow kind each, every row on the bill once.
    CShopGump* SellRows(int count)
    {
        std::vector<VendorResponder::SELL_ROW> rows;
        // Serials and prices rise together with the row: row 0 is 0x40000541 at 10, row 4 is
        // 0x40000545 at 14. The tests below rely on these numbers for the scroll order and for the
        // total.
        for (int i = 0; i < count; ++i)
            rows.push_back({0x40000541u + static_cast<std::uint32_t>(i), sample::item::ARROW, 0, 900,
                            static_cast<std::uint16_t>(10 + i), "arrows " + std::to_string(i + 1)});
        Dispatch(VendorResponder::SellList(VENDOR, rows));
        CShopGump* shop = FirstShop();
        // A shop window that did not open is handed back as null, so callers assert on the result
        // before using it.
        if (shop != nullptr)
            for (int i = 0; i < count; ++i)
                shop->AddShopItem(i, 1);
        return shop;
    }
    static std::vector<int> ButtonRows(const CBillGump* bill)
    {
        std::vector<int> rows;
        // Collects the height of each button pair and checks on the way that the two buttons of a
        // pair stand level. One number per pair is then enough for the callers to compare.
        for (const CBillGump::LINE_BUTTONS& pair : bill->lineButtons) {
            EXPECT_EQ(pair.more->y, pair.less->y);
            rows.push_back(pair.more->y);
        }
        // Sorted because callers compare positions from top to bottom, whatever order the bill
        // keeps its pairs in.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(Bill, TheTotalIsSummedWideAndKeptAtTheLargestAmount)
{
    struct CASE {
        std::uint32_t price;
        int quantity;
        std::uint32_t total;
    };
    // 4 x 1,000,000,000 still fits in 32 bits, whose largest value is 4,294,967,295. 5 x
    // 1,000,000,000 does not and would wrap round to 705,032,704, so the total has to stop at
    // 0xFFFFFFFF.
    const CASE cases[] = {
        {10, 3, 30},
        {1000000000u, 4, 4000000000u},
        {1000000000u, 5, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 999, 0xFFFFFFFFu},
    };
    // The stock holds 999 pieces because the last case puts that many on the bill.
    Put(stock, ARROWS, sample::item::ARROW, 999);
    CShopGump* shop = OpenBuyWindow();
    ASSERT_NE(shop, nullptr);
    CDynamicObj* arrows = CObjectManager::GetDynamicObjById(ARROWS);
    for (const CASE& c : cases) {
        // Each case starts from an empty bill, so the total comes from its own line alone. The
        // price is set on the item before the line is added.
        shop->ClearLines();
        arrows->vendorPrice = c.price;
        shop->AddShopItem(26, ARROWS, c.quantity);
        EXPECT_EQ(shop->bill->total, c.total) << c.price << " x " << c.quantity;
    }
}

TEST_F(Bill, HoldingALinesMoreButtonStepsFasterAndEachHoldStartsAgain)
{
    Put(stock, ARROWS, sample::item::ARROW, 999);
    CShopGump* shop = OpenBuyWindow();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(26, ARROWS, 1);
    CBillGump* bill = shop->bill;
    ASSERT_EQ(bill->lineButtons.size(), 1u);
    CButtonGump* more = bill->lineButtons[0].more;
    // Starting from 1, calls 1 to 9 add 1 each (10), calls 10 to 19 add 2 (30), calls 20 to 49 add
    // 5 (180), and call 50 adds 10 (190). The rows check both sides of each change of step.
    struct AFTER {
        int calls;
        int quantity;
    };
    // One call on the press, the others as the held button repeats.
    const AFTER expected[] = {{1, 2}, {9, 10}, {10, 12}, {19, 30}, {20, 35}, {49, 180}, {50, 190}};
    // The press makes the first step itself, so the count starts at 1. The loop then calls the
    // button's action on the bill directly, in place of the repeats of a held button, and needs no
    // clock.
    more->HandleLButtonDown(2, 2);
    int calls = 1;
    for (const AFTER& after : expected) {
        for (; calls < after.calls; ++calls)
            (bill->*more->action)();
        EXPECT_EQ(shop->GetItemQuantity(ARROWS), after.quantity) << after.calls << " calls";
    }
    more->HandleLButtonUp(2, 2);
    // After the release the step is back to 1, so a press on the other button takes 190 to 189 and
    // not to 180.
    bill->lineButtons[0].less->HandleLButtonDown(2, 2);
    EXPECT_EQ(shop->GetItemQuantity(ARROWS), 189);
}

TEST_F(Bill, TheLessButtonOfALastPieceRemovesTheLineAndItsButtons)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(27, STOOL, 1);
    ASSERT_EQ(shop->bill->lineButtons.size(), 1u);
    // The pressed button belongs to the line it removes. Once the press returns the pair is out of
    // lineButtons, so index 0 must not be used again.
    shop->bill->lineButtons[0].less->HandleLButtonDown(2, 2);
    EXPECT_EQ(shop->billLines, nullptr);
    EXPECT_TRUE(shop->bill->lineButtons.empty());
    EXPECT_EQ(shop->bill->total, 0u);
}

TEST_F(Bill, OfFiveLinesTheThreeShownCarryButtonsAndScrollingMovesThem)
{
    CShopGump* shop = SellRows(5);
    ASSERT_NE(shop, nullptr);
    CBillGump* bill = shop->bill;
    // Lines are 28 pixels apart and their buttons lie 8 below each line's top at 68, 96 and 124. A
    // fourth pair would stand at 160, below the list's end at 155, which is why a line that is
    // partly visible gets none.
    EXPECT_EQ(ButtonRows(bill), (std::vector<int>{76, 104, 132}));
    for (const CBillGump::LINE_BUTTONS& pair : bill->lineButtons) {
        EXPECT_EQ(pair.more->x, 186);
        EXPECT_EQ(pair.less->x, 206);
        // The button carries the serial of its line as its value, which ties a press to the right
        // line.
        EXPECT_EQ(pair.more->value, static_cast<std::int32_t>(pair.serial));
    }
    bill->Scroll(1);
    // The heights stay as they were; what changes is the lines behind them. Serials ending in 541
    // to 543 give way to 542 to 544.
    EXPECT_EQ(ButtonRows(bill), (std::vector<int>{76, 104, 132}));
    std::vector<std::uint32_t> serials;
    for (const CBillGump::LINE_BUTTONS& pair : bill->lineButtons)
        serials.push_back(pair.serial);
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, (std::vector<std::uint32_t>{0x40000542, 0x40000543, 0x40000544}));
    // One line down out of five puts the thumb at one fifth of its travel, with the length taken
    // one larger before the division.
    EXPECT_EQ(bill->thumb->TravelPosition(), (bill->thumb->TravelLength() + 1) / 5);
}

TEST_F(Bill, ClearingEmptiesTheBillEvenWhileSigning)
{
    CShopGump* shop = SellRows(4);
    ASSERT_NE(shop, nullptr);
    CBillGump* bill = shop->bill;
    // Scrolling first gives the clearing something to undo: a top line other than the first and a
    // thumb away from 0. The second scroll comes during signing and must leave the top line at
    // 0x40000542.
    bill->Scroll(1);
    bill->StartFinishDeal();
    bill->Scroll(1);
    EXPECT_EQ(bill->topLine->serial, 0x40000542u);
    bill->ClearDeal();
    EXPECT_EQ(shop->billLines, nullptr);
    EXPECT_EQ(bill->topLine, nullptr);
    EXPECT_TRUE(bill->lineButtons.empty());
    EXPECT_EQ(bill->thumb->TravelPosition(), 0);
}

// The signature grows six pixels a tick until the name (at most 124 pixels of it) shows whole;
// then the deal goes.
TEST_F(Bill, TheSignatureTakesTicksByTheNamesWidth)
{
    ASSERT_TRUE(sent.Connected());
    const windowpicture::Text font5(5, 902);
    // The three names cover the cases of the width: an empty name signed as "NoName", a short one,
    // and 29 wide letters that run into the limit of 124.
    for (const std::string& name : {std::string(), std::string("Odo K"), std::string(29, 'W')}) {
        std::snprintf(CApp::name, sizeof CApp::name, "%s", name.c_str());
        const std::string signer = name.empty() ? "NoName" : name;
        // The expected width is measured with the test's own reading of the font, plus 2 pixels,
        // and then cut to 124.
        const int width = std::min(font5.Width(signer) + 2, 124);
        Put(stock, ARROWS, sample::item::ARROW, 10);
        CShopGump* shop = OpenBuyWindow();
        ASSERT_NE(shop, nullptr);
        shop->AddShopItem(26, ARROWS, 1);
        CBillGump* bill = shop->bill;
        EXPECT_EQ(CBillGump::SignatureWidth(), width) << signer;
        bill->StartFinishDeal();
        int ticks = 0;
        // The limit of 100 ticks ends the loop if signing never finishes. The widest signature
        // needs 21 ticks, since 20 reach 120 and the next one is held at 124 instead of 126.
        while (bill->signing != 0 && ticks < 100) {
            bill->HandleAnimate();
            ++ticks;
            EXPECT_EQ(bill->progress, std::min(6 * ticks, width));
        }
        // This is the width divided by 6 and rounded up: (124 + 5) / 6 gives 21.
        EXPECT_EQ(ticks, (width + 5) / 6) << signer;
        EXPECT_EQ(shop->dealSent, 1);
        EXPECT_EQ(Sent(0x3B).size(), 1u);
        // The server's answer closes the windows, so the next name starts with no shop open.
        Dispatch(VendorResponder::DealAnswer(VENDOR, 0));
        EXPECT_TRUE(TopLevel().empty());
    }
}

TEST_F(Bill, WhileSigningTheStepsAndTheScrollingWait)
{
    CShopGump* shop = SellRows(2);
    ASSERT_NE(shop, nullptr);
    CBillGump* bill = shop->bill;
    bill->StartFinishDeal();
    // The buttons are still there during signing, but neither a press on one, nor a scroll, nor
    // BuyMore may change the bill, so the quantity stays 1 and the top line stays the first.
    bill->lineButtons[0].more->HandleLButtonDown(2, 2);
    bill->Scroll(1);
    shop->BuyMore();
    EXPECT_EQ(shop->GetItemQuantity(0x40000541), 1);
    EXPECT_EQ(bill->topLine->serial, 0x40000541u);
}

// The bill of five sell lines scrolled to the top: four lines show (the fourth cut by the list),
// each its quantity, name and price, and the total.
windowpicture::Picture ExpectedFiveLineBill(const CBillGump* bill)
{
    using namespace windowpicture;
    // Only the size is taken from the bill under test; what is painted comes from the sample art
    // and fonts.
    Picture picture = Blank(BitmapWidth(bill->frames[0].pBMP), bill->height);
    Art(picture, CBillGump::SELL_ART, 0, 0);
    const Text text(9, 543);
    // Names are cut at 187, about where the line buttons begin, while quantities and prices may
    // run on to 227. Both areas end at 155, which leaves the fourth line, starting at 152, just 3
    // pixels.
    const RECT lines{34, 68, 227, 155};
    const RECT names{34, 68, 187, 155};
    for (int i = 0; i < 4; ++i) {
        const int top = 68 + 28 * i;
        const std::string price = "at " + std::to_string(10 + i) + " g.p.";
        const std::string name = "arrows " + std::to_string(i + 1);
        text.Draw(picture, 34, top + text.Baseline("1"), "1", lines);
        text.Draw(picture, 64, top + text.Baseline(name), name, names);
        text.Draw(picture, 64, top + 13 + text.Baseline(price), price, lines);
    }
    const Text total(9, 902);
    // 60 is 10 + 11 + 12 + 13 + 14, so the fifth line counts although it is not shown.
    total.Draw(picture, 188, 172 + total.Baseline("60"), "60", {0, 0, bill->width, bill->height});
    return picture;
}

TEST_F(Bill, AFiveLineBillMatchesItsGoldenPicture)
{
    CShopGump* shop = SellRows(5);
    ASSERT_NE(shop, nullptr);
    const windowpicture::Picture expected = ExpectedFiveLineBill(shop->bill);
    // The painted picture is held against the stored one first and the window against the painted
    // one second, so a failure tells whether the test's drawing or the window has changed.
    EXPECT_TRUE(guitest::MatchesGolden(expected, "vendor_bill_five_lines"));
    EXPECT_TRUE(windowpicture::FrameOf(shop->bill) == expected);
}

}  // namespace
