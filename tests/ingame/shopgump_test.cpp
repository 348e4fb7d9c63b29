// The vendor list: the buy window the server opens over a vendor's priced goods and the sell
// window of its sell list, the bill's arithmetic behind both (caps, steps, removals), the list's
// rows as painted and as pressed, its scrolling, the world's changes to the goods, the deal sent
// and the server's answers to it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/buttongump.h"
#include "gui/thumbgump.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "vendortest.h"
#include "windowpicture.h"

namespace {

using namespace vendortest;
using LINES = std::vector<std::pair<std::uint32_t, int>>;

// The step depends on how many calls have shared one counter, which the function raises itself:
// calls 1 to 9 return 1, calls 10 to 19 return 2, calls 20 to 49 return 5 and later ones 10.
TEST(QuantityStep, CountsUpToAHundredAndGrowsByTens)
{
    struct STEPS {
        int firstCall, lastCall, step;
    };
    const STEPS expected[] = {{1, 9, 1}, {10, 19, 2}, {20, 49, 5}, {50, 130, 10}};
    std::int32_t counter = 0;
    int call = 1;
    // The call number carries over from one range to the next, so the four rows describe a single
    // run of 130 calls on the same counter.
    for (const STEPS& range : expected)
        for (; call <= range.lastCall; ++call)
            ASSERT_EQ(QuantityStep(counter), range.step) << "call " << call;
    // The counter stops at 100 although 130 calls were made, so a long run of steps cannot make it
    // grow without bound.
    EXPECT_EQ(counter, 100);
}

class BuyWindow : public VendorTest {};

TEST_F(BuyWindow, TheServerOpensItBesideItsBillOverTheGoodsInListOrder)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->bill, nullptr);
    EXPECT_EQ(shop->sellMode, 0);
    EXPECT_EQ(std::make_pair(shop->x, shop->y), std::make_pair(150, 5));
    EXPECT_EQ(std::make_pair(shop->bill->x, shop->bill->y), std::make_pair(320, 219));
    EXPECT_EQ(shop->gumpArt, CShopGump::BUY_ART);
    EXPECT_EQ(shop->bill->gumpArt, CBillGump::BUY_ART);
    // The vendor keeps a pointer to its shop in slot 0. The closing tests below expect it to be
    // null again, since a stale pointer would outlive the window.
    EXPECT_EQ(vendor->windows[0], shop);
    std::vector<std::string> names;
    std::vector<std::uint32_t> prices;
    for (const CShopGump::ROW& row : shop->Rows()) {
        names.push_back(row.name);
        prices.push_back(row.price);
    }
    // The arrows came without a name: they show the name of their tile.
    EXPECT_EQ(names, (std::vector<std::string>{"an arrow", "a chest", "an orb", "a stool"}));
    EXPECT_EQ(prices, (std::vector<std::uint32_t>{2, 300, 10, 25}));
    EXPECT_EQ(shop->topSerial, ARROWS);
    EXPECT_EQ(shop->selectedSerial, ARROWS);
    // Opening the same vendor again must leave one pair on the screen, the same two windows as
    // before, with the bill ahead of the shop in the top-level list.
    OpenBuyWindow();
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{shop->bill, shop}));
}

TEST_F(BuyWindow, AVendorWithoutGoodsOpensNothing)
{
    // Here the container itself is gone, so no window opens. A container that exists but is empty
    // still gives a window, as WithoutGoodsTheThumbAndTheScrollButtonsMoveNothing shows.
    stock->Release();
    EXPECT_EQ(OpenBuyWindow(), nullptr);
    EXPECT_TRUE(TopLevel().empty());
}

TEST_F(BuyWindow, TheBillsArithmeticCapsEachLine)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    struct CASE {
        const char* what;
        std::uint8_t layer;
        std::uint32_t serial;
        std::vector<int> deltas;
        int quantity;  // 0: no line
    };
    // The deltas of a case are applied in turn to an empty bill. Five orbs are for sale, so 3 + 4
    // = 7 is cut to 5; the stool is in layer 27, where 5 + 3 still gives 1; two chests less two
    // leave 0, which removes the line. Orbs asked for on layer 27 are not found, because they lie
    // in the layer-26 container.
    const CASE cases[] = {
        {"a first step makes a line", 26, ORBS, {1}, 1},
        {"a layer-26 line stops at the amount", 26, ORBS, {3, 4}, 5},
        {"a layer-27 line stops at one", 27, STOOL, {5, 3}, 1},
        {"a line below one goes", 26, CHESTS, {2, -2}, 0},
        {"no line starts from nothing", 26, CHESTS, {-1}, 0},
        {"a step on the wrong layer finds no item", 27, ORBS, {1}, 0},
    };
    for (const CASE& c : cases) {
        // The cases share one shop, so the bill is emptied first; otherwise the orbs of the first
        // case would count towards the second.
        shop->ClearLines();
        for (const int delta : c.deltas)
            shop->AddShopItem(c.layer, c.serial, delta);
        EXPECT_EQ(shop->GetItemQuantity(c.serial), c.quantity) << c.what;
    }
}

TEST_F(BuyWindow, ALineStopsAtNineHundredNinetyNine)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // The amount is raised well past the limit so that the stock does not stop the line first: 990
    // + 10 = 1000 is cut to 999, and at 2 gold each the total is 1998.
    CObjectManager::GetDynamicObjById(ARROWS)->amount = 5000;
    shop->AddShopItem(26, ARROWS, 990);
    shop->AddShopItem(26, ARROWS, 10);
    EXPECT_EQ(shop->GetItemQuantity(ARROWS), 999);
    EXPECT_EQ(shop->bill->total, 999u * 2);
}

TEST_F(BuyWindow, RemovingTheBillsTopLineMovesItToTheNextOrThePreviousLine)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // The bill keeps its lines in the order they were added, here orbs, chests, arrows, and the
    // first one added is the top line.
    for (const std::uint32_t serial : {ORBS, CHESTS, ARROWS})
        shop->AddShopItem(26, serial, 1);
    CBillGump* bill = shop->bill;
    EXPECT_EQ(bill->topLine->serial, ORBS);
    // Removing the top line moves the top to the line after it, the chests. Further down, the
    // arrows are both the top and the last line, so their removal has no next line to go to and
    // falls back to the previous one.
    shop->AddShopItem(26, ORBS, -1);
    EXPECT_EQ(bill->topLine->serial, CHESTS);
    bill->Scroll(1);
    EXPECT_EQ(bill->topLine->serial, ARROWS);
    shop->AddShopItem(26, ARROWS, -1);
    EXPECT_EQ(bill->topLine->serial, CHESTS);
    EXPECT_EQ(Lines(shop), (LINES{{CHESTS, 1}}));
}

TEST_F(BuyWindow, GoodsTheWorldChangesFixTheBill)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(26, ORBS, 5);
    shop->AddShopItem(26, CHESTS, 2);
    ASSERT_EQ(shop->bill->total, 5u * 10 + 2 * 300);
    CDynamicObj* orbs = CObjectManager::GetDynamicObjById(ORBS);
    // Writing the amount directly tells the bill nothing, so FixBill has to follow. It cuts the
    // line from 5 to 3 and the total from 650 to 630, and reports the new quantity.
    orbs->amount = 3;
    shop->FixBill(ORBS);
    EXPECT_EQ(LastSystemLine(), "an orb dropped to quantity (3).");
    EXPECT_EQ(shop->bill->total, 3u * 10 + 2 * 300);
    // Releasing the item needs no FixBill call: the release itself takes the line off the bill and
    // leaves a message, and the total falls from 630 to 30.
    CObjectManager::GetDynamicObjById(CHESTS)->Release();
    EXPECT_EQ(LastSystemLine(), "Item removed from shopping list.");
    EXPECT_EQ(Lines(shop), (LINES{{ORBS, 3}}));
    EXPECT_EQ(shop->bill->total, 30u);
}

TEST_F(BuyWindow, WhileTheDealIsOnItsWayTheGoodsLeaveTheBillAlone)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(26, CHESTS, 1);
    shop->AddShopItem(26, ORBS, 1);
    // The flag is set by hand, without sending a deal, to put the window in the state it has
    // between FinishDeal and the server's answer.
    shop->dealSent = 1;
    const std::string before = LastSystemLine();
    // The server deletes a billed item, then reports the player's gold: the bill repaints
    // without the line rather than reading the item that is gone.
    CObjectManager::GetDynamicObjById(CHESTS)->Release();
    EXPECT_EQ(LastSystemLine(), before);
    // The gold field is 32 bits wide, and 70000 would not fit in 16. Its arrival makes the bill
    // repaint, and that repaint drops the line of the released chest, leaving one orb at 10 gold.
    Dispatch(testserver::Writer(0x11)
                 .U32(charactertest::PLAYER)
                 .Text("Wanderer", 30)
                 .U16(50).U16(50).U8(0).U8(1).U8(0)
                 .U16(40).U16(30).U16(20).U16(50).U16(50).U16(20).U16(20)
                 .U32(70000).U16(5).U16(90)
                 .Variable());
    EXPECT_EQ(shop->gold, 70000u);
    EXPECT_EQ(Lines(shop), (LINES{{ORBS, 1}}));
    EXPECT_EQ(shop->bill->total, 10u);
}

// The list's rows: the first row reaches 62 pixels below the press line when it is 44 high or
// lower (art or text), and a taller row its height and a separator.
TEST_F(BuyWindow, PressesFindTheRowsAcrossTheFortyFourPixelLine)
{
    // The item put last comes first in the container, so the chests are row 0 and the orbs row 1.
    // The test reads the rows back instead of relying on that order.
    Put(stock, ORBS, sample::item::ORB, 5);
    Put(stock, CHESTS, sample::item::CHEST, 2);
    PriceGoods();
    CShopGump* shop = OpenBuyWindow();
    ASSERT_NE(shop, nullptr);
    const std::vector<CShopGump::ROW> rows = shop->Rows();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<int> heights;
    for (const CShopGump::ROW& row : rows) {
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(row.art);
        ASSERT_NE(art, nullptr);
        heights.push_back(ArtHeight(art));
    }
    constexpr int PRESS_TOP = 64;
    // A short row reaches 44 + 18 = 62 pixels down, and a row of height 50 would reach 68. The
    // first row's range includes both ends: when short, it runs from y 64 to y 126.
    const int firstReach = heights[0] > 43 ? heights[0] + 18 : 62;
    const int secondStart = PRESS_TOP + firstReach + 1;
    // The second row has no extra pixel. If both rows are short it starts at 127 and its last line
    // is 127 + 62 - 1 = 188.
    const int secondReach = heights[1] > 43 ? heights[1] + 18 : 62;
    struct PRESS {
        int y;
        std::uint32_t picked;  // 0: none
    };
    const PRESS presses[] = {
        {PRESS_TOP - 1, 0},
        {PRESS_TOP, rows[0].serial},
        {PRESS_TOP + firstReach, rows[0].serial},
        {secondStart, rows[1].serial},
        {secondStart + secondReach - 1, rows[1].serial},
    };
    for (const PRESS& press : presses) {
        // The selection is cleared before each press, so that a press which finds no row shows up
        // as 0 instead of keeping the row picked before it.
        shop->selectedSerial = 0;
        shop->HandleLButtonDown(100, press.y);
        shop->HandleLButtonUp(100, press.y);
        // Neighbouring presses hit the same row. Forgetting the last click keeps two of them from
        // being taken together as a double click.
        shop->press.click = {};
        EXPECT_EQ(shop->selectedSerial, press.picked) << "y " << press.y;
        EXPECT_EQ(shop->press.picked, press.picked != 0 ? 1 : 0) << "y " << press.y;
    }
}

TEST_F(BuyWindow, DoubleClicksOnARowStepFasterUntilAScrollButtonIsPressed)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // With 900 arrows for sale the stock does not cap the line, so the quantity shows the sum of
    // the steps alone.
    CObjectManager::GetDynamicObjById(ARROWS)->amount = 900;
    // Two clicks on the first row make one double click, and the next click starts a new pair: 22
    // clicks give 11 steps, not 21.
    const auto doubleClick = [shop] {
        for (int i = 0; i < 2; ++i) {
            shop->HandleLButtonDown(100, 70);
            shop->HandleLButtonUp(100, 70);
        }
    };
    for (int i = 0; i < 11; ++i)
        doubleClick();
    // The steps follow QuantityStep: the first nine double clicks add 1 each and the tenth and
    // eleventh add 2 each, which makes 13.
    EXPECT_EQ(shop->GetItemQuantity(ARROWS), 9 + 2 * 2);
    // The scroll button is known by its action, as the children carry no names. The list is
    // already at its top, so pressing it leaves the arrows under the mouse and just restarts the
    // step count: the next double click adds 1, giving 14.
    for (CGump* child = shop->pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->action == &CGump::ScrollShopUp) {
            child->HandleLButtonDown(1, 1);
            child->HandleLButtonUp(1, 1);
        }
    doubleClick();
    EXPECT_EQ(shop->GetItemQuantity(ARROWS), 14);
}

TEST_F(BuyWindow, ScrollingPassesIntoTheSecondContainerAndStopsAtTheEnds)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->Scroll(-1);
    EXPECT_EQ(shop->topSerial, ARROWS);
    // The first three goods lie in the stock container and the stool in the second one, so the
    // third step crosses from one to the other. The fourth step finds nothing further and stays on
    // the stool.
    const std::uint32_t expected[] = {CHESTS, ORBS, STOOL, STOOL};
    for (const std::uint32_t serial : expected) {
        shop->Scroll(1);
        EXPECT_EQ(shop->topSerial, serial);
    }
    // The thumb stands at the top row's share of the travel, row 3 of 4. With a travel length of
    // 99 that is 100 * 3 / 4 = 75, so the last row does not put it at the very end.
    EXPECT_EQ(shop->thumb->TravelPosition(), (shop->thumb->TravelLength() + 1) * 3 / 4);
    shop->HandleThumbMove(0, 100, shop->thumb);
    EXPECT_EQ(shop->topSerial, ARROWS);
    // The position equals the range here, which taken as a plain share would point one row past
    // the end; it has to give the last row instead.
    shop->HandleThumbMove(100, 100, shop->thumb);
    EXPECT_EQ(shop->topSerial, STOOL);
}

TEST_F(BuyWindow, WithoutGoodsTheThumbAndTheScrollButtonsMoveNothing)
{
    // The window is opened without putting goods in the containers. With no rows there is nothing
    // to divide the travel by and no item to be the top one, which is why topSerial stays 0.
    CShopGump* shop = OpenBuyWindow();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->Rows().empty());
    shop->HandleThumbMove(50, 100, shop->thumb);
    shop->Scroll(1);
    EXPECT_EQ(shop->topSerial, 0u);
    EXPECT_EQ(shop->thumb->TravelPosition(), 0);
}

TEST_F(BuyWindow, TheDealOfThreeLinesIsTwentyNineBytesAndTheServerClosesThePair)
{
    ASSERT_TRUE(sent.Connected());
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(26, ORBS, 2);
    shop->AddShopItem(26, CHESTS, 1);
    shop->AddShopItem(27, STOOL, 1);
    shop->FinishDeal();
    const std::vector<Bytes> deals = Sent(0x3B);
    ASSERT_EQ(deals.size(), 1u);
    // The head takes 8 bytes: the packet number, the length in two bytes, the vendor's serial in
    // four and a byte that is 2 here although there are three lines. Each line takes 7: layer,
    // serial and a two-byte quantity, high byte first. That gives 8 + 3 * 7 = 29.
    EXPECT_EQ(deals[0], (Bytes{0x3B, 0, 29, 0, 0, 0x05, 0x01, 2,
                               26, 0x40, 0, 0x05, 0x21, 0, 2,
                               26, 0x40, 0, 0x05, 0x22, 0, 1,
                               27, 0x40, 0, 0x05, 0x24, 0, 1}));
    EXPECT_EQ(shop->dealSent, 1);
    // An answer of 1 ends the waiting but keeps the pair, so the shop can still be read. An answer
    // of 0 deletes it, and from there the test must not touch the shop pointer.
    Dispatch(VendorResponder::DealAnswer(VENDOR, 1));
    EXPECT_EQ(shop->dealSent, 0);
    Dispatch(VendorResponder::DealAnswer(VENDOR, 0));
    EXPECT_TRUE(TopLevel().empty());
    // The closing answer also empties both containers, so goods of an old visit are not left on
    // the vendor.
    EXPECT_EQ(stock->contents, nullptr);
    EXPECT_EQ(singles->contents, nullptr);
    EXPECT_EQ(vendor->windows[0], nullptr);
}

TEST_F(BuyWindow, AnAnswerForAnotherVendorOrWithAnotherFlagLeavesThePair)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // The second mobile really exists, so the answer is turned down for not belonging to this
    // shop's vendor and not for naming an unknown serial.
    CMobile* other = EK_NEW CMobile(0x00000502, sample::body::HUMAN, 0);
    Dispatch(VendorResponder::DealAnswer(0x00000502, 0));
    Dispatch(VendorResponder::DealAnswer(VENDOR, 7));
    // The answer loses its last byte and its length byte is lowered to match. The packet is
    // therefore consistent in itself but too short for its fields, and must not close the pair.
    Bytes cut = VendorResponder::DealAnswer(VENDOR, 0);
    cut.pop_back();
    cut[2] = static_cast<std::uint8_t>(cut.size());
    Dispatch(cut);
    EXPECT_EQ(TopLevel(), (std::vector<CGump*>{shop->bill, shop}));
    other->Release();
}

TEST_F(BuyWindow, EitherWindowClosesThePairAndEscapeClosesBoth)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->bill->HandleRButtonUp(5, 5);
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(vendor->windows[0], nullptr);
    shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    CGumpManager::HandleEscape();
    EXPECT_TRUE(TopLevel().empty());
}

TEST_F(BuyWindow, AVendorWhoLeavesTheWorldTakesThePairWithHim)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    shop->AddShopItem(26, ORBS, 1);
    // The vendor is placed in the world before he is released. The pointer is cleared because the
    // object is gone, and the goods in his containers go with him, as the failed lookup of the
    // orbs shows.
    vendor->ToWorld(Coords(sample::START_X + 1, sample::START_Y, 0));
    vendor->Release();
    vendor = nullptr;
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ORBS), nullptr);
}

TEST_F(BuyWindow, DraggingEitherWindowMovesThePair)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // The window moves by the distance from the press point: (30, 40) less (10, 10) is (20, 30),
    // taking the shop from (150, 5) to (170, 35). The bill moves by the same amount, so the gap
    // between the two stays.
    shop->HandleLButtonDown(10, 10);
    shop->HandleCapturedMouseMove(30, 40);
    shop->HandleLButtonUp(30, 40);
    EXPECT_EQ(std::make_pair(shop->x, shop->y), std::make_pair(170, 35));
    EXPECT_EQ(std::make_pair(shop->bill->x, shop->bill->y), std::make_pair(340, 249));
    shop->bill->HandleLButtonDown(10, 10);
    shop->bill->HandleCapturedMouseMove(0, 5);
    shop->bill->HandleLButtonUp(0, 5);
    EXPECT_EQ(std::make_pair(shop->x, shop->y), std::make_pair(160, 30));
}

// The buy list's picture: the art, then row by row from the top item a separator (but before the
// first), the offer's text and what is left to buy, and its art, the selected row in hue 33; a
// closing separator after the last row.
windowpicture::Picture ExpectedBuyList(const CShopGump* shop, const std::vector<CShopGump::ROW>& rows)
{
    using namespace windowpicture;
    Picture picture = Blank(BitmapWidth(shop->frames[0].pBMP), shop->height);
    Art(picture, CShopGump::BUY_ART, 0, 0);
    const RECT clip{32, 60, 227, 235};
    const auto separator = [&](int y) {
        const int left = guitest::SampleGump(57).width, middle = guitest::SampleGump(58).width;
        const int right = guitest::SampleGump(59).width;
        Art(picture, 57, clip.left, y, clip);
        // The middle piece is repeated and may run under the right end, which is drawn last and
        // covers the excess.
        for (int x = clip.left + left; x < clip.right - right; x += middle)
            Art(picture, 58, x, y, clip);
        Art(picture, 59, clip.right - right, y, clip);
    };
    int y = 66;
    for (std::size_t i = 0; i < rows.size() && y < clip.bottom; ++i) {
        if (i != 0) {
            // A separator takes its 18 pixels even when it no longer fits and is not drawn, so the
            // rows below keep their places.
            if (y + 18 < clip.bottom)
                separator(y);
            y += 18;
        }
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(rows[i].art);
        const int band = std::max(ArtHeight(art), 44);
        const Text text(9, i == 0 ? 33 : 543);
        const std::string line = rows[i].name + " at " + std::to_string(rows[i].price) + "gp";
        text.Draw(picture, clip.left + 50, y + 2 + text.Baseline(line), line, clip);
        // A layer-27 item shows 1 whatever its amount. The other rows show the full amount, which
        // holds because the bill is empty in this picture.
        const std::string left = std::to_string(rows[i].layer == 27 ? 1 : rows[i].amount);
        text.Draw(picture, clip.right - text.Width(left), y + band - 29 + text.Baseline(left), left, clip);
        SetSkipDest(picture.pixels.data(), picture.width);
        // Art lower than 44 pixels is centred in the band: art 20 high starts (44 - 20) / 2 = 12
        // pixels down. Taller art starts at the row's top.
        DoDrawSkip(pixcpy, SkipDrawHandler::GetArtAddress(rows[i].art), &clip, clip.left,
                   ArtHeight(art) > 43 ? y : y + (44 - ArtHeight(art)) / 2);
        y += band;
    }
    if (y < clip.bottom)
        separator(y);
    return picture;
}

TEST_F(BuyWindow, TheBuyListMatchesItsGoldenPicture)
{
    CShopGump* shop = OpenGoods();
    ASSERT_NE(shop, nullptr);
    // The lower price makes the chest's line a digit shorter; the checks below hold it to
    // TEXT_WRAP. The price is written directly, so the window has to be redrawn by hand.
    CObjectManager::GetDynamicObjById(CHESTS)->vendorPrice = 30;
    shop->RedrawFrame();
    const std::vector<CShopGump::ROW> rows = shop->Rows();
    for (const CShopGump::ROW& row : rows) {
        // Rows of one line as high as their art: the picture does not hang on the wrapping of text.
        int w = 0, h = 0, baseline = 0;
        const std::string line = row.name + " at " + std::to_string(row.price) + "gp";
        FontManager::CalcInfo(CShopGump::FONT, line.c_str(), &w, &h, &baseline);
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(row.art);
        ASSERT_NE(art, nullptr);
        ASSERT_GE(ArtHeight(art), h);
        ASSERT_LE(w, CShopGump::TEXT_WRAP);
    }
    const windowpicture::Picture expected = ExpectedBuyList(shop, rows);
    // The golden file guards the picture built here, and the window is then compared with that
    // picture. A change of look has to be made in both places.
    EXPECT_TRUE(guitest::MatchesGolden(expected, "vendor_buy_list"));
    EXPECT_TRUE(windowpicture::FrameOf(shop) == expected);
}

class SellWindow : public VendorTest {
protected:
    CShopGump* OpenSellList()
    {
        // A row gives serial, art, hue, amount, price and name. The second has an empty name, so
        // its row shows the name of its tile.
        Dispatch(VendorResponder::SellList(VENDOR, {{0x40000531, sample::item::ORB, 0, 3, 40, "an orb"},
                                                    {0x40000532, sample::item::ARROW, 0x22, 50, 1, ""}}));
        return FirstShop();
    }
};

TEST_F(SellWindow, TheSellListOpensItsPairAndReplacesAnOpenOne)
{
    CShopGump* first = OpenSellList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sellMode, 1);
    EXPECT_EQ(first->gumpArt, CShopGump::SELL_ART);
    EXPECT_EQ(first->bill->gumpArt, CBillGump::SELL_ART);
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(100, 0));
    ASSERT_EQ(first->sellRows.size(), 2u);
    EXPECT_EQ(first->sellRows[1].hue, 0x22);
    EXPECT_EQ(first->Rows()[1].name, "an arrow");
    EXPECT_EQ(first->Rows()[0].art, FIRST_ITEM_ART + sample::item::ORB);
    // The second list replaces the first pair, so the test reads the new window from here on and
    // not the first pointer.
    CShopGump* second = OpenSellList();
    EXPECT_EQ(TopLevel().size(), 2u);
    EXPECT_EQ(TopLevel()[0], second->bill);
}

TEST_F(SellWindow, TheDealOfThreeLinesIsTwentySevenBytes)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(VendorResponder::SellList(VENDOR, {{0x40000531, sample::item::ORB, 0, 3, 40, "an orb"},
                                                {0x40000532, sample::item::ARROW, 0, 50, 1, "arrows"},
                                                {0x40000533, sample::item::CHEST, 0, 1, 90, "a chest"}}));
    CShopGump* shop = FirstShop();
    ASSERT_NE(shop, nullptr);
    // In the sell window a line is named by its row number instead of layer and serial. Five orbs
    // are asked for but three are held, so the total is 120 + 20 + 90 = 230.
    shop->AddShopItem(0, 5);
    shop->AddShopItem(1, 20);
    shop->AddShopItem(2, 1);
    EXPECT_EQ(Lines(shop), (LINES{{0x40000531, 3}, {0x40000532, 20}, {0x40000533, 1}}));
    EXPECT_EQ(shop->bill->total, 3u * 40 + 20 + 90);
    shop->FinishDeal();
    const std::vector<Bytes> deals = Sent(0x9F);
    ASSERT_EQ(deals.size(), 1u);
    // This head takes 9 bytes and ends in a two-byte line count. A line has no layer and takes 6
    // bytes, so the whole is 9 + 3 * 6 = 27.
    EXPECT_EQ(deals[0], (Bytes{0x9F, 0, 27, 0, 0, 0x05, 0x01, 0, 3,
                               0x40, 0, 0x05, 0x31, 0, 3,
                               0x40, 0, 0x05, 0x32, 0, 20,
                               0x40, 0, 0x05, 0x33, 0, 1}));
}

TEST_F(SellWindow, ListsThatDoNotFitTheirPacketOpenNothing)
{
    struct CASE {
        const char* what;
        Bytes packet;
    };
    Bytes counted = VendorResponder::SellList(VENDOR, {{0x40000531, sample::item::ORB, 0, 3, 40, "an orb"}});
    Bytes tooMany = counted;
    // Bytes 7 and 8 hold the row count, so the list now claims 255 rows while carrying one.
    tooMany[8] = 0xFF;
    Bytes longName = counted;
    // The row starts at byte 9 and its name length follows 12 bytes later, at 21 and 22. The new
    // low byte claims 64 characters, far more than the packet holds.
    longName[22] = 0x40;
    const CASE cases[] = {
        {"a count past the end", tooMany},
        {"a name past the end", longName},
        {"no rows", VendorResponder::SellList(VENDOR, {})},
        {"an unknown vendor", VendorResponder::SellList(0x00000777, {{1, 1, 0, 1, 1, "x"}})},
    };
    for (const CASE& c : cases) {
        Dispatch(c.packet);
        EXPECT_TRUE(TopLevel().empty()) << c.what;
    }
}

class PriceList : public VendorTest {};

TEST_F(PriceList, EntriesPairWithTheGoodsInOrderAndTheRestLoseTheirPrices)
{
    // The chests are put in last and so come first in the container; the first price entry is
    // therefore theirs, and the third entry finds no item and is ignored.
    CDynamicObj* orbs = Put(stock, ORBS, sample::item::ORB, 5);
    CDynamicObj* chests = Put(stock, CHESTS, sample::item::CHEST, 2);
    Dispatch(VendorResponder::PriceList(STOCK, {{7, "chests"}, {9, "orbs"}, {11, "extra"}}));
    EXPECT_EQ(chests->vendorPrice, 7u);
    EXPECT_STREQ(chests->vendorName, "chests");
    EXPECT_EQ(orbs->vendorPrice, 9u);
    // The shorter list covers the chests alone. An empty name is kept as null and not as an empty
    // string, and the orbs, left without an entry, lose both price and name.
    Dispatch(VendorResponder::PriceList(STOCK, {{3, ""}}));
    EXPECT_EQ(chests->vendorPrice, 3u);
    EXPECT_EQ(chests->vendorName, nullptr);
    EXPECT_EQ(orbs->vendorPrice, 0u);
    EXPECT_EQ(orbs->vendorName, nullptr);
}

TEST_F(PriceList, ANameWithoutItsTerminatorLosesItsLastByteAndBadListsAreDropped)
{
    CDynamicObj* orbs = Put(stock, ORBS, sample::item::ORB, 5);
    // The name length counts the terminator. This name has none among its three bytes, so its last
    // byte is given up for it and "or" remains.
    Dispatch(testserver::Writer(0x74).U32(STOCK).U8(1).U32(4).U8(3).U8('o').U8('r').U8('b').Variable());
    EXPECT_STREQ(orbs->vendorName, "or");
    Bytes tooMany = VendorResponder::PriceList(STOCK, {{8, "orb"}});
    // Byte 7 is the entry count, after the packet number, length and container serial. The
    // following list names the orbs themselves as the container. Both carry the price 8, so the
    // old price of 4 shows that neither was applied.
    tooMany[7] = 200;
    Dispatch(tooMany);
    Dispatch(VendorResponder::PriceList(ORBS, {{8, "orb"}}));
    EXPECT_EQ(orbs->vendorPrice, 4u);
}

}  // namespace
