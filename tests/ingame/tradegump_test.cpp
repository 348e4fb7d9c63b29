// The secure trade through the trade packet: a start opens the window with both sides and names
// (or, from an ignored player, declines); the own box sends the wish and waits for the server's
// update; the partner's box takes no clicks; Escape leaves the window and a right click asks for
// the cancel; the end releases the trade containers, also when the server deleted one first; only
// the own side gives and takes items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "gui/togglecontrol.h"
#include "guitest.h"
#include "ingame/containergump.h"
#include "ingame/tradegump.h"
#include "loopbackworld.h"
#include "net/packetmanager.h"
#include "render/gumpart.h"
#include "sentpackets.h"
#include "windowresponder.h"
#include "wirewriter.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testserver::Writer;
namespace sample = datagen::world;

// The mobiles have low serials and the items start at 0x40000000. A test below uses the difference
// to offer a trade from a serial that is no mobile.
constexpr std::uint32_t PARTNER = 0x00000301;
constexpr std::uint32_t OWN = 0x40000601;
constexpr std::uint32_t THEIRS = 0x40000602;
constexpr std::uint32_t WEARER = 0x00000302;
constexpr std::uint32_t BAG = 0x40000603;

// Takes the bytes by value because the packet points into a buffer it can change; that copy lives
// until Dispatch returns.
void Dispatch(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

// The meaning of the numbers depends on the action. A start carries the partner and the two
// containers, an accept carries the own container and then the states of the own and the partner's
// box, and a cancel needs just the container. Without a name the flag is 0 and the 30-byte field
// is left out.
Bytes Trade(std::uint8_t action, std::uint32_t serial, std::uint32_t first, std::uint32_t second,
            const char* name = nullptr)
{
    Writer trade(0x6F);
    trade.U8(action).U32(serial).U32(first).U32(second).U8(name != nullptr ? 1 : 0);
    if (name != nullptr)
        trade.Text(name, 30);
    return trade.Variable();
}

// What the client sent of the trade: action, serial, first value.
struct SENT_TRADE {
    std::uint32_t action, serial, value;
    bool operator==(const SENT_TRADE&) const = default;
};

class SecureTrade : public guitest::WindowTest {
protected:
    SecureTrade()
    {
        // The object manager must run before the objects are made, since the trade packets find
        // them by serial.
        CObjectManager::startup();
        std::snprintf(CApp::name, sizeof CApp::name, "%s", "Wanderer");
        partner = EK_NEW CMobile(PARTNER, sample::body::HUMAN, 0);
        own = EK_NEW CContainerObj(OWN, sample::item::BACKPACK, 0, 1);
        theirs = EK_NEW CContainerObj(THEIRS, sample::item::BACKPACK, 0, 1);
    }
    ~SecureTrade() override
    {
        // The windows go first, while the containers they show still exist.
        CGumpManager::shutdown();
        CApp::numIgnores = 0;
        // Looks the objects up by serial and not through the members, because a trade's end may
        // have released them already and left those pointers dangling.
        for (const std::uint32_t serial : {OWN, THEIRS, PARTNER})
            if (CDynamicObj* object = CObjectManager::GetDynamicObjById(serial))
                object->Release();
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }
    // Opens the usual trade through the packet. It returns null unless exactly one top-level
    // window came of it and that is a trade window, so callers assert on the result.
    CTradeGump* Start()
    {
        Dispatch(Trade(CTradeGump::START, PARTNER, OWN, THEIRS, "Tamsin"));
        const std::vector<CGump*> windows = TopLevel();
        return windows.size() == 1 ? AsTradeWindow(windows[0]) : nullptr;
    }
    // Calls the box's own handlers with coordinates inside the box, past the mouse manager, so a
    // locked box is tested by its own refusal.
    static void ClickBox(CToggleControl* box)
    {
        box->HandleLButtonDown(2, 2);
        box->HandleLButtonUp(2, 2);
    }
    std::vector<SENT_TRADE> SentTrades()
    {
        std::vector<SENT_TRADE> trades;
        for (const Bytes& packet : sent.Take())
            if (packet[0] == 0x6F)
                trades.push_back({packet[3], testserver::Field(packet, 4, 4), testserver::Field(packet, 8, 4)});
        return trades;
    }

    nettest::SentPackets sent;
    CMobile* partner = nullptr;
    CContainerObj* own = nullptr;
    CContainerObj* theirs = nullptr;
};

TEST_F(SecureTrade, AStartOpensBothSidesAndTheBoxes)
{
    CTradeGump* trade = Start();
    ASSERT_NE(trade, nullptr);
    // The links run both ways: the partner knows the trade window, and the side knows the window
    // it belongs to. The partner's link is what lets his leaving the world end the trade.
    EXPECT_EQ(partner->pTradeGump, trade);
    ASSERT_NE(trade->OwnSide(), nullptr);
    ASSERT_NE(trade->PartnerSide(), nullptr);
    EXPECT_EQ(trade->OwnSide()->x, CTradeGump::OWN_SIDE_X);
    EXPECT_EQ(trade->PartnerSide()->y, CTradeGump::PARTNER_SIDE_Y);
    EXPECT_EQ(trade->OwnSide()->gumpArt, CTradeGump::SIDE_ART);
    EXPECT_EQ(trade->OwnSide()->tradeWindow, trade);
    EXPECT_EQ(std::string(trade->partnerName), "Tamsin");
    EXPECT_FALSE(trade->ownBox->state);
    EXPECT_EQ(trade->partnerBox->locked, 1);
    EXPECT_EQ(trade->width, GumpArtSize(CTradeGump::FRAME_ART).width);
}

TEST_F(SecureTrade, TheOwnBoxSendsTheWishAndWaitsForTheServer)
{
    ASSERT_TRUE(sent.Connected());
    CTradeGump* trade = Start();
    ASSERT_NE(trade, nullptr);
    // The click only sends the wish; the box stays unticked until the server's accept packet sets
    // both boxes.
    ClickBox(trade->ownBox);
    EXPECT_FALSE(trade->ownBox->state);
    Dispatch(Trade(CTradeGump::ACCEPT, OWN, 1, 0));
    EXPECT_TRUE(trade->ownBox->state);
    EXPECT_FALSE(trade->partnerBox->state);
    // The second click asks for 0, but no answer arrives, so the box stays ticked.
    ClickBox(trade->ownBox);
    EXPECT_TRUE(trade->ownBox->state);
    EXPECT_EQ(SentTrades(), (std::vector<SENT_TRADE>{{2, OWN, 1}, {2, OWN, 0}}));
}

TEST_F(SecureTrade, ThePartnersBoxTakesNoClicks)
{
    ASSERT_TRUE(sent.Connected());
    CTradeGump* trade = Start();
    ASSERT_NE(trade, nullptr);
    ClickBox(trade->partnerBox);
    EXPECT_FALSE(trade->partnerBox->state);
    EXPECT_TRUE(SentTrades().empty());
}

TEST_F(SecureTrade, EscapeLeavesItAndARightClickAsksForTheCancelUntilTheServerEndsIt)
{
    ASSERT_TRUE(sent.Connected());
    CTradeGump* trade = Start();
    ASSERT_NE(trade, nullptr);
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{trade});
    // A right click on a side counts for the whole trade. It sends the cancel for the own
    // container, and the window stays until the server's own cancel comes in.
    trade->OwnSide()->HandleRButtonUp(5, 5);
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{trade});
    EXPECT_EQ(SentTrades(), (std::vector<SENT_TRADE>{{1, OWN, 0}}));
    Dispatch(Trade(CTradeGump::CANCEL, OWN, 0, 0));
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CObjectManager::GetDynamicObjById(OWN), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(THEIRS), nullptr);
    EXPECT_EQ(partner->pTradeGump, nullptr);
}

TEST_F(SecureTrade, AContainerTheServerDeletedFirstIsForgotten)
{
    ASSERT_TRUE(sent.Connected());
    CTradeGump* trade = Start();
    ASSERT_NE(trade, nullptr);
    // Releasing the container removes its side from the window, so no later step can reach the
    // deleted object.
    own->Release();
    EXPECT_EQ(trade->OwnSide(), nullptr);
    ASSERT_NE(trade->PartnerSide(), nullptr);
    ClickBox(trade->ownBox);
    // With the own container gone there is no serial to ask the server with, so the right click
    // closes the window at once and sends nothing. The partner's container is still released.
    trade->HandleRButtonUp(5, 5);
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_TRUE(SentTrades().empty());
    EXPECT_EQ(CObjectManager::GetDynamicObjById(THEIRS), nullptr);
}

// A container another window shows already (here the other side) makes no second side, which
// would be left showing it once the first trade's end released it.
TEST_F(SecureTrade, AContainerShownAlreadyMakesNoSecondSide)
{
    ASSERT_TRUE(sent.Connected());
    // Both sides name the same container, so only the first gets a side.
    Dispatch(Trade(CTradeGump::START, PARTNER, OWN, OWN, "Tamsin"));
    std::vector<CGump*> windows = TopLevel();
    ASSERT_EQ(windows.size(), 1u);
    CTradeGump* trade = AsTradeWindow(windows[0]);
    ASSERT_NE(trade, nullptr);
    int sides = 0;
    for (CGump* child = trade->pChild; child != nullptr; child = child->pNext)
        sides += child->IsContainerGump() ? 1 : 0;
    EXPECT_EQ(sides, 1);
    ASSERT_NE(trade->OwnSide(), nullptr);
    Dispatch(Trade(CTradeGump::CANCEL, OWN, 0, 0));
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CObjectManager::GetDynamicObjById(OWN), nullptr);
    // This container never belonged to the trade, so the end leaves it alone and the fixture
    // releases it.
    EXPECT_NE(CObjectManager::GetDynamicObjById(THEIRS), nullptr);
}

// A trade container the server named as the partner himself: releasing it at the trade's end
// releases the partner, whose trade window is then being deleted already.
TEST_F(SecureTrade, APartnerNamedAsATradeContainerIsReleasedWithTheTradeOnce)
{
    ASSERT_TRUE(sent.Connected());
    Dispatch(Trade(CTradeGump::START, PARTNER, OWN, PARTNER, "Tamsin"));
    ASSERT_EQ(TopLevel().size(), 1u);
    Dispatch(Trade(CTradeGump::CANCEL, OWN, 0, 0));
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(CObjectManager::GetDynamicObjById(OWN), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(PARTNER), nullptr);
    // The partner's release normally sends a cancel; here the trade is already ending, so nothing
    // may go out.
    EXPECT_TRUE(SentTrades().empty());
}

// A trade container released with the trading partner inside it: the partner's release ends the
// trade, whose end releases its containers, among them the one whose release is under way.
TEST_F(SecureTrade, AContainerBeingReleasedIsNotReleasedAgainByTheTradeItEnds)
{
    ASSERT_TRUE(sent.Connected());
    ASSERT_NE(Start(), nullptr);
    // Sets up the circle: releasing own releases the partner inside it, his release ends the
    // trade, and the trade's end turns to own again.
    partner->ToContainer(own, Coords(10, 10, 0));
    own->Release();
    EXPECT_TRUE(TopLevel().empty());
    for (const std::uint32_t serial : {OWN, THEIRS, PARTNER})
        EXPECT_EQ(CObjectManager::GetDynamicObjById(serial), nullptr) << serial;
}

// The same through what a mobile wears: the partner in a bag on a wearer the server named as a
// trade container; the wearer's release of the bag ends the trade.
TEST_F(SecureTrade, AWearerBeingReleasedIsNotReleasedAgainByTheTradeItsBagEnds)
{
    ASSERT_TRUE(sent.Connected());
    // Not in the fixture's list of objects to release, so the test must release the wearer and its
    // bag itself, as it does below.
    auto* wearer = EK_NEW CMobile(WEARER, sample::body::HUMAN, 0);
    Dispatch(Trade(CTradeGump::START, PARTNER, OWN, WEARER, "Tamsin"));
    ASSERT_EQ(TopLevel().size(), 1u);
    auto* bag = EK_NEW CContainerObj(BAG, sample::item::BACKPACK, 0, 1);
    ASSERT_TRUE(bag->ToEquipped(wearer, CMobile::LAYER_BACKPACK));
    partner->ToContainer(bag, Coords(10, 10, 0));
    // The release passes from the wearer to the bag, on to the partner in it, and through the
    // trade's end back to the wearer, which must not be released a second time.
    wearer->Release();
    EXPECT_TRUE(TopLevel().empty());
    for (const std::uint32_t serial : {OWN, WEARER, BAG, PARTNER})
        EXPECT_EQ(CObjectManager::GetDynamicObjById(serial), nullptr) << serial;
}

TEST_F(SecureTrade, APartnerWhoLeavesTheWorldEndsTheTrade)
{
    ASSERT_TRUE(sent.Connected());
    ASSERT_NE(Start(), nullptr);
    // The window closes at once without waiting for the server, which is still told by a cancel
    // for the own container.
    partner->Release();
    EXPECT_TRUE(TopLevel().empty());
    EXPECT_EQ(SentTrades(), (std::vector<SENT_TRADE>{{1, OWN, 0}}));
}

TEST_F(SecureTrade, ATradeOfferedByAnIgnoredPlayerIsDeclined)
{
    ASSERT_TRUE(sent.Connected());
    // The list counts only up to numIgnores, so both are set. The fixture's destructor puts the
    // count back to 0 for the next test.
    CApp::IgnoreIdList[0] = PARTNER;
    CApp::numIgnores = 1;
    Dispatch(Trade(CTradeGump::START, PARTNER, OWN, THEIRS, "Tamsin"));
    EXPECT_TRUE(TopLevel().empty());
    // The decline is an ordinary cancel and names the own container, not the partner.
    EXPECT_EQ(SentTrades(), (std::vector<SENT_TRADE>{{1, OWN, 0}}));
}

TEST_F(SecureTrade, ShortOrUnknownTradesOpenNothing)
{
    Bytes cut = Trade(CTradeGump::START, PARTNER, OWN, THEIRS, "Tamsin");
    // Ten bytes off the end cut into the name field. The length byte is then set to the new size,
    // so the packet agrees with itself and only its content is too short; the low byte is enough
    // for a size under 256.
    cut.resize(cut.size() - 10);
    cut[2] = static_cast<std::uint8_t>(cut.size());
    Dispatch(cut);
    // In turn: a start whose partner is an item, an accept with no trade open, and an action the
    // client doesn't know.
    Dispatch(Trade(CTradeGump::START, OWN, OWN, THEIRS));
    Dispatch(Trade(CTradeGump::ACCEPT, THEIRS, 1, 1));
    Dispatch(Trade(7, PARTNER, OWN, THEIRS));
    EXPECT_TRUE(TopLevel().empty());
}

}  // namespace

namespace {

class TradeLoopback : public loopbacktest::LoopbackWorld {};

// Searches the whole list, because in the connected world other windows stand beside the trade.
// AsTradeWindow gives null for those.
CTradeGump* OpenTrade()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (CTradeGump* trade = AsTradeWindow(window))
            return trade;
    return nullptr;
}

TEST_F(TradeLoopback, TheOwnBoxWaitsForTheServerWhichThenEndsTheTrade)
{
    ASSERT_TRUE(connected);
    // The chat word on which the sample world's server offers a trade.
    Type("trade");
    CApp::HandleChar(loopbacktest::ENTER);
    ASSERT_TRUE(PollUntil([] { return OpenTrade() != nullptr; }));
    CTradeGump* trade = OpenTrade();
    ASSERT_NE(trade->PartnerSide(), nullptr);
    EXPECT_NE(CObjectManager::GetDynamicObjById(testserver::WindowResponder::TRADE_OFFER), nullptr);
    // A real click at screen coordinates, four pixels inside the box, unlike the direct handler
    // calls in the tests above.
    Click({trade->x + CTradeGump::OWN_BOX_X + 4, trade->y + CTradeGump::OWN_BOX_Y + 4});
    EXPECT_FALSE(trade->ownBox->state);
    // The server answers the wish by ending the trade. The window is deleted then, so trade must
    // not be used after this line.
    ASSERT_TRUE(PollUntil([] { return OpenTrade() == nullptr; }));
    EXPECT_EQ(CObjectManager::GetDynamicObjById(testserver::WindowResponder::TRADE_OWN), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(testserver::WindowResponder::TRADE_OFFER), nullptr);
    ASSERT_TRUE(Disconnect());
    const std::vector<nettest::Bytes> wishes = Received(0x6F);
    // One click makes exactly one packet, with the accept action in byte 3 and the wish, 1, in the
    // four bytes from 8.
    ASSERT_EQ(wishes.size(), 1u);
    EXPECT_EQ(wishes[0][3], CTradeGump::ACCEPT);
    EXPECT_EQ(testserver::Field(wishes[0], 8, 4), 1u);
}

}  // namespace
