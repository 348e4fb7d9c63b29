// The world-view window over the sample world drawn into a 640 x 480 view: the mouse through the
// real mouse manager (presses, releases, moves and ticks at times the test sets), the objects under
// the pointer found by the renderer's picking, and what it sends read at the other end of a real
// connection; and the path walker.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gui/barkgump.h"
#include "guitest.h"
#include "net/worldpackets.h"
#include "ingame/mapgump.h"
#include "net/clientsock.h"
#include "net/steprequests.h"
#include "net/targeting.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/objectdrawing.h"
#include "sentpackets.h"
#include "world/corpse.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

using namespace guitest;
using Bytes = std::vector<std::uint8_t>;

// In these tests mobiles have low serials and items serials from 0x40000000 up.
constexpr std::uint32_t PLAYER = 0x100;
constexpr std::uint32_t CHEST = 0x40000001;
constexpr std::uint32_t HUMAN = 0x201;
constexpr int X = sample::START_X, Y = sample::START_Y;

// The serial goes high byte first: Serial(0x09, 0x201) is 09 00 00 02 01.
Bytes Serial(std::uint8_t type, std::uint32_t serial)
{
    return {type, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
}

// A status window for the drag of a health bar.
class StatusWindow : public CGump {
public:
    explicit StatusWindow(CDynamicObj* mobile) : CGump(10, 10, nullptr, mobile, 2, 100, 50)
    {
        // The drag test expects the window to be held at x 30, which is half of this minimum width
        // and not of the full 100.
        minWidth = 60;
        minHeight = 20;
    }
    bool IsStatusGump() override { return true; }
};

// Has the signature of the status opener in gumpOpeners, so the drag under test creates this plain
// window; the second argument is not needed.
CGump* OpenStatusWindow(CDynamicObj* mobile, int)
{
    return EK_NEW StatusWindow(mobile);
}

// Builds the world, the player and the world-view window without a game server; what the client
// sends is read through the sent member.
class WorldView : public WindowTest {
protected:
    // Both globals are copied before the body installs the step requests and before a test changes
    // the query flag; the destructor puts them back.
    WorldView() : savedMoveHooks(moveHooks), savedQuery(bNotorietyQuery)
    {
        windowHooks.inGame = [] { return true; };
        InstallStepRequests();
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MoveManager::ResetAll();
        CApp::UserID = PLAYER;
        pPlayerObject = EK_NEW CPlayer(PLAYER, sample::body::HUMAN, 0);
        pPlayerObject->direction = 4;
        pPlayerObject->ToWorld(Coords(X, Y, 0));
        MapManager::point_at(X, Y, 0, 0);
        pPlayerObject->FixDrawVals();
        // A step along x moves 22 pixels right and 22 down on the screen, a step along y 22 left
        // and 22 down; mapWidth shifts the result so that it does not go negative. Taking off half
        // the view puts the player's cell at its centre, 320 by 240.
        theScreenX = (X - Y + MapManager::mapWidth) * 22 - WIDTH / 2;
        theScreenY = (X + Y) * 22 + 22 - HEIGHT / 2;
        DrawManager::CalcPopAltitude();
        mapGump = EK_NEW CMapGump;
        GraphicManager::pMapGump = mapGump;
        // The clock stands still until Tick moves it, so the times between presses are exact.
        testNow = 100000;
    }
    ~WorldView() override
    {
        // Paths, steps and targeting end first. The windows go before the world objects, because a
        // window such as a status bar points at its mobile, and the player goes after both.
        PathManager::DeInit();
        MoveManager::ResetAll();
        UnTarget();
        targetFunc = nullptr;
        CObjectManager::inDrag = 0;
        CGumpManager::shutdown();
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        delete pPlayerObject;
        pPlayerObject = nullptr;
        CApp::UserID = 0;
        moveHooks = savedMoveHooks;
        bNotorietyQuery = savedQuery;
        theScreenX = theScreenY = 0;
    }

    static CDynamicObj* PlaceItem(std::uint32_t serial, std::uint16_t graphic, int dx, int dy)
    {
        // The graphic decides the class, because corpses and containers are types of their own and
        // behave differently when clicked; the rest comes from the general factory.
        CDynamicObj* item = graphic == CORPSE_OBJ ? EK_NEW CCorpse(serial, CORPSE_OBJ)
                            : CObjectManager::IsContainer(graphic)
                                ? EK_NEW CContainerObj(serial, graphic, 0, 1)
                                : NewDynamicObj(serial, graphic, 0);
        // A corpse has its amount set to the body it is drawn as, so this has to be in place
        // before it enters the world.
        if (graphic == CORPSE_OBJ)
            item->amount = sample::body::HUMAN;
        item->ToWorld(Coords(X + dx, Y + dy, 0));
        return item;
    }
    // Notoriety 1 is the innocent that the tests of the confirmation question depend on.
    static CMobile* PlaceMobile(std::uint32_t serial, int dx, int dy, int notoriety = 1)
    {
        auto* mobile = EK_NEW CMobile(serial, sample::body::HUMAN, 0);
        mobile->direction = 4;
        mobile->idle = 1;
        mobile->notoriety = notoriety;
        mobile->ToWorld(Coords(X + dx, Y + dy, 0));
        return mobile;
    }

    // A screen point where the picking finds the item.
    static std::optional<std::pair<int, int>> PointOver(const CDrawItem* item, bool skipLand = true)
    {
        // Tries each point of the item's rectangle, row by row, because its corners or centre may
        // be transparent or lie behind something else.
        for (int y = item->rect.top; y < item->rect.bottom; ++y)
            for (int x = item->rect.left; x < item->rect.right; ++x) {
                // The rectangle is in scrolled world pixels. Taking off the scroll gives view
                // coordinates, which the picking wants; adding the view's corner on return gives
                // the window coordinates that the mouse manager wants.
                const int vx = x - theScreenX, vy = y - theScreenY;
                if (vx < 0 || vy < 0 || vx >= WIDTH || vy >= HEIGHT)
                    continue;
                if (DrawManager::GetDrawItemAtScreenLoc(vx, vy, skipLand ? 1 : 0) == item)
                    return std::make_pair(vx + screenLeft, vy + screenTop);
            }
        // An item that is hidden or out of view has no such point, so callers check the result
        // before using it.
        return std::nullopt;
    }

    static void Tick(std::uint32_t milliseconds)
    {
        // The time moves first, so that Update sees the waiting periods as already over.
        testNow += milliseconds;
        MouseManager::Update();
    }
    static void Press(std::pair<int, int> at)
    {
        // The move comes first so that the mouse manager knows the pointer's place when the button
        // goes down.
        MouseManager::OnMove(at.first, at.second);
        MouseManager::OnLButtonDown(at.first, at.second);
    }
    static void Release(std::pair<int, int> at) { MouseManager::OnLButtonUp(at.first, at.second); }

    CMapGump* mapGump = nullptr;
    // Take hands over the packets since the last call, so each expectation covers only the actions
    // just before it.
    nettest::SentPackets sent;

private:
    MOVE_HOOKS savedMoveHooks;
    bool savedQuery;
};

TEST_F(WorldView, TwoQuickPressesAreOneDoubleClickAndSlowOnesTwoSingleClicks)
{
    ASSERT_TRUE(sent.Connected());
    const auto chest = PointOver(PlaceItem(CHEST, sample::item::CHEST, 2, 0));
    ASSERT_TRUE(chest);
    Press(*chest);
    Release(*chest);
    // The second press comes after 100 ms and makes a double click. The 300 ms that follow show
    // that neither press is also reported as a single click.
    Tick(100);
    Press(*chest);
    Release(*chest);
    Tick(300);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x06, CHEST)});

    Press(*chest);
    Release(*chest);
    Tick(200);
    EXPECT_TRUE(sent.Take().empty()) << "a single click waits for the double-click time";
    // Now 260 ms have passed since the release. Nothing was sent at 200, so the double-click time
    // lies between the two.
    Tick(60);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x09, CHEST)});
    // The earlier click has been settled, so this press starts a new one and does not complete a
    // double click.
    Press(*chest);
    Release(*chest);
    Tick(300);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x09, CHEST)});
}

TEST_F(WorldView, APressHeldStillPicksUpWhatWasUnderThePress)
{
    ASSERT_TRUE(sent.Connected());
    const auto chest = PointOver(PlaceItem(CHEST, sample::item::CHEST, 1, 1));
    ASSERT_TRUE(chest);
    Press(*chest);
    // Less than the drag distance away, then held past the double-click time.
    MouseManager::OnMove(chest->first + 3, chest->second);
    // The pointer moved only 3 pixels, so it is the time and not the distance that starts the
    // drag.
    Tick(300);
    EXPECT_EQ(CObjectManager::inDrag, 1);
    // Picking up takes the chest out of the world at once, without waiting for an answer.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(CHEST), nullptr);
    const std::vector<Bytes> packets = sent.Take();
    ASSERT_EQ(packets.size(), 1u);
    // Only the type and the serial are compared; the packet goes on after them.
    EXPECT_EQ(Bytes(packets[0].begin(), packets[0].begin() + 5), Serial(0x07, CHEST));
    Release(*chest);
    EXPECT_EQ(mapGump->dragging, 0);
}

TEST_F(WorldView, UnderTheTargetCursorAClickTargetsAtOnce)
{
    ASSERT_TRUE(sent.Connected());
    CMobile* human = PlaceMobile(HUMAN, -2, 1);
    const auto at = PointOver(human);
    ASSERT_TRUE(at);
    PacketStorage<PDSTRUCT_TARGET> request;
    // The request is built and dispatched locally as if the server had sent it, which turns the
    // target cursor on.
    PacketManager::MakePacket(&request, 0, 0x777, 1, 0, 0, 0, 0, 0);
    ASSERT_TRUE(FinishPacket(&request));
    PacketManager::Dispatch(&request);
    ASSERT_EQ(isTargeting, 1);
    MouseManager::OnMove(at->first, at->second);
    // The cursor mode and the highlighted mobile are worked out in Update, not in the move itself.
    MouseManager::Update();
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_TARGET);
    EXPECT_EQ(mapOnMobile, human);
    Press(*at);
    Release(*at);
    // No time has passed since the press: with the target cursor a click does not wait for a
    // possible double click.
    const std::vector<Bytes> packets = sent.Take();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0], 0x6C);
    // Bytes 7 to 10 are the target's serial, 0x201.
    EXPECT_EQ(Bytes(packets[0].begin() + 7, packets[0].begin() + 11), Bytes({0, 0, 0x02, 0x01}));
    EXPECT_EQ(isTargeting, 0);
}

TEST_F(WorldView, AHarmfulTargetOnAnInnocentIsConfirmedFirst)
{
    ASSERT_TRUE(sent.Connected());
    // With this flag on, the same request on a mobile of notoriety 1 brings up a question instead
    // of an answer.
    bNotorietyQuery = true;
    CMobile* human = PlaceMobile(HUMAN, -2, 1, 1);
    const auto at = PointOver(human);
    ASSERT_TRUE(at);
    PacketStorage<PDSTRUCT_TARGET> request;
    PacketManager::MakePacket(&request, 0, 0x777, 1, 0, 0, 0, 0, 0);
    ASSERT_TRUE(FinishPacket(&request));
    PacketManager::Dispatch(&request);
    mapGump->HandleSingleLeftClick(at->first, at->second);
    // Targeting is already over while the question is open; the chosen mobile is kept in targetId
    // until the player answers.
    EXPECT_EQ(isTargeting, 0);
    EXPECT_EQ(targetId, HUMAN);
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    EXPECT_TRUE(sent.Take().empty());
    // Yes: the answer names the mobile.
    (CGumpManager::modalGump->*(&CGump::DoTarget))();
    const std::vector<Bytes> packets = sent.Take();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(Bytes(packets[0].begin() + 7, packets[0].begin() + 11), Bytes({0, 0, 0x02, 0x01}));
    EXPECT_EQ(CGumpManager::modalGump, nullptr);

    // No: the request is cancelled.
    PacketManager::Dispatch(&request);
    // Opens the question directly, without a click, since only the cancelled answer matters here.
    QueryTarget(HUMAN);
    (CGumpManager::modalGump->*(&CGump::CancelTarget))();
    const std::vector<Bytes> cancel = sent.Take();
    ASSERT_EQ(cancel.size(), 1u);
    // A cancelled target has serial 0, and the two bytes after it are FF.
    EXPECT_EQ(Bytes(cancel[0].begin() + 7, cancel[0].begin() + 13), Bytes({0, 0, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(isTargeting, 0);
}

TEST_F(WorldView, TheRightButtonWalksTowardThePointerWhileHeld)
{
    ASSERT_TRUE(sent.Connected());
    // Right of the centre on the screen: north-east on the map.
    MouseManager::OnMove(320 + 100, 240);
    MouseManager::OnRButtonDown(320 + 100, 240);
    // The press alone sends nothing that is checked here; the request is looked for after an
    // update of the mouse manager.
    Tick(50);
    std::vector<Bytes> packets = sent.Take();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0], 0x02);
    // Moving right on the screen is one cell more in x and one less in y: the vertical parts
    // cancel out, which gives direction 1, north-east.
    EXPECT_EQ(packets[0][1] & 7, 1);
    // Held: no further request until the step is answered and animated.
    Tick(50);
    EXPECT_TRUE(sent.Take().empty());
    MouseManager::OnRButtonUp(320 + 100, 240);
    EXPECT_EQ(mapGump->rightDown, 0);
}

TEST_F(WorldView, ADoubleClickOnOneOfThreeCorpsesOnACellOpensAllThree)
{
    ASSERT_TRUE(sent.Connected());
    // All three are placed on the same cell, with serials from 0x40000010 to 0x40000012.
    for (std::uint32_t n = 0; n < 3; ++n)
        PlaceItem(0x40000010 + n, CORPSE_OBJ, 1, 2);
    // The picking has to find the corpse placed last; the double click on it must then also reach
    // the two others on its cell.
    CDrawItem* top = CObjectManager::GetDynamicObjById(0x40000012);
    const auto at = PointOver(top);
    ASSERT_TRUE(at);
    mapGump->HandleDoubleLeftClick(static_cast<CObj*>(CObjectManager::GetObjAtScreenLoc(at->first, at->second)));
    const std::vector<Bytes> packets = sent.Take();
    EXPECT_EQ(packets.size(), 3u);
    for (const Bytes& packet : packets)
        EXPECT_EQ(packet[0], 0x06);
}

TEST_F(WorldView, InWarModeADoubleClickOnAnInnocentAsksFirst)
{
    ASSERT_TRUE(sent.Connected());
    CMobile* human = PlaceMobile(HUMAN, 2, 2, 1);
    mapGump->HandleDoubleLeftClick(human);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x06, HUMAN)}) << "in peace the mobile is used";

    pPlayerObject->warMode = 1;
    // With the query off, the attack request 0x05 goes out at once; the same double click in peace
    // sent 0x06.
    bNotorietyQuery = false;
    mapGump->HandleDoubleLeftClick(human);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x05, HUMAN)});

    bNotorietyQuery = true;
    mapGump->HandleDoubleLeftClick(human);
    // Nothing may be sent before the answer. The mobile's serial waits in attackId, and the Yes
    // below sends the attack.
    EXPECT_TRUE(sent.Take().empty());
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    EXPECT_EQ(attackId, HUMAN);
    // Yes.
    CGump* question = CGumpManager::modalGump;
    (question->*(&CGump::DoAttack))();
    EXPECT_EQ(sent.Take(), std::vector<Bytes>{Serial(0x05, HUMAN)});
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
}

TEST_F(WorldView, ADoubleRightClickWalksAFoundPathOrSaysItCannot)
{
    ASSERT_TRUE(sent.Connected());
    CDrawItem* goal = PlaceItem(CHEST, sample::item::CHEST, 3, 3);
    // Land takes part in this picking, so the point found belongs to the chest even when the
    // ground could be hit.
    const auto at = PointOver(goal, false);
    ASSERT_TRUE(at);
    MouseManager::OnMove(at->first, at->second);
    // The clock does not move between the two presses, so they count as a double click.
    MouseManager::OnRButtonDown(at->first, at->second);
    MouseManager::OnRButtonUp(at->first, at->second);
    MouseManager::OnRButtonDown(at->first, at->second);
    MouseManager::OnRButtonUp(at->first, at->second);
    EXPECT_EQ(PathManager::isDoingPath, 1);
    ASSERT_NE(pPlayerObject->pBarks, nullptr);
    EXPECT_STREQ(pPlayerObject->pBarks->text.chars(), "Pathfinding!");
    // Ends the first path so that the flag checked after the second search can only come from that
    // search.
    PathManager::DeInit();

    // A goal walled in on every side cannot be reached, not even next to it.
    CDrawItem* walled = PlaceItem(CHEST + 1, sample::item::CHEST, -3, 3);
    for (int d = 0; d < 8; ++d) {
        // The eight neighbours clockwise from north. All of them need a post, because a path may
        // also end beside its goal.
        constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        NewStaticObj(sample::item::WALL_POST)->ToWorld(Coords(X - 3 + DX[d], Y + 3 + DY[d], 0));
    }
    const auto inside = PointOver(walled, false);
    ASSERT_TRUE(inside);
    mapGump->HandleDoubleRightClick(inside->first, inside->second);
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_STREQ(pPlayerObject->pBarks->text.chars(), "Can't get there");

    // While a step is still animated nothing is searched.
    MoveManager::Move_Player(3, 0, 1);
    // Makes sure that a step really is still queued; otherwise the next double click would be
    // allowed to search.
    ASSERT_LT(MoveManager::MoveQueuePos, MoveManager::MoveQueueSize);
    // With the earlier messages gone, a null pointer at the end proves that nothing was said,
    // neither success nor failure.
    pPlayerObject->EraseBarks();
    mapGump->HandleDoubleRightClick(at->first, at->second);
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_EQ(pPlayerObject->pBarks, nullptr);
}

TEST_F(WorldView, DraggingFromAMobileGrabsItsHealthBarUnlessThePlayerIsAGhost)
{
    ASSERT_TRUE(sent.Connected());
    // The drag opens health bars through this hook, so the window it creates is the test's own.
    gumpOpeners.status = OpenStatusWindow;
    CMobile* human = PlaceMobile(HUMAN, -1, -2);
    const auto at = PointOver(human);
    ASSERT_TRUE(at);
    mapGump->HandleLeftDragStart(at->first, at->second);
    ASSERT_NE(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(MouseManager::pCapture->IsStatusGump());
    EXPECT_EQ(MouseManager::pCapture->pObj, human);
    // The new bar is held at half of its minimum width of 60, wherever on the mobile the drag
    // began.
    EXPECT_EQ(MouseManager::pCapture->pressX, 30);
    EXPECT_EQ(sent.Take(), std::vector<Bytes>({{0x34, 0xED, 0xED, 0xED, 0xED, 0x04, 0, 0, 0x02, 0x01}}));
    // Lets go of the bar, so that what the next drag captures is its own result.
    MouseManager::SetCapture(nullptr);

    // The bar that is open is the one taken.
    CGump* open = CGumpManager::GumpIsOpen(human, 0, 0, CGumpManager::contains);
    mapGump->HandleLeftDragStart(at->first, at->second);
    EXPECT_EQ(MouseManager::pCapture, open);
    EXPECT_EQ(TopLevel().size(), 6u);  // the world view, its four edges and one bar
    MouseManager::SetCapture(nullptr);
    // Throws away what the second drag sent, so that the ghost's check starts from nothing.
    sent.Take();

    // A ghost drags nothing.
    pPlayerObject->objectType = 402;
    mapGump->HandleLeftDragStart(at->first, at->second);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    EXPECT_TRUE(sent.Take().empty());
}

TEST_F(WorldView, TheHighlightsFollowThePointerAndForgetWhatHasGone)
{
    CDynamicObj* chest = PlaceItem(CHEST, sample::item::CHEST, 2, 0);
    const auto at = PointOver(chest);
    ASSERT_TRUE(at);
    MouseManager::OnMove(at->first, at->second);
    // The move only stores the position; the highlights are expected after the update.
    MouseManager::Update();
    EXPECT_EQ(mapOnObj, chest);
    EXPECT_EQ(MouseManager::GetCurMode(), MOUSE_NORMAL);
    // The popup help asks for the server object under the pointer, unless a window covers it.
    EXPECT_EQ(HoveredServerObject(at->first, at->second), chest);
    // A 10 by 10 window around the pointer covers the chest, so the help must find nothing there.
    RecordingGump* cover = Window(at->first - 5, at->second - 5, 10, 10);
    EXPECT_EQ(HoveredServerObject(at->first, at->second), nullptr);
    delete cover;
    // The chest leaves the world while it is still highlighted. After the next update neither the
    // global nor the window may keep the old pointer.
    chest->Release();
    MouseManager::OnMove(5, 5);
    MouseManager::Update();
    EXPECT_EQ(mapOnObj, nullptr);
    EXPECT_EQ(mapGump->onObj, nullptr);
}

struct WalkRequest {
    int direction;
    int sequence;
};
// A global because the hook is a plain function and cannot carry state; each PathWalker test
// starts by clearing it.
std::vector<WalkRequest> walkRequests;

void RecordWalkRequest(std::uint8_t direction, std::uint8_t sequence)
{
    // Only the three direction bits are kept, so the tests can compare directions directly. The
    // sequence is needed to acknowledge the step.
    walkRequests.push_back({direction & 7, sequence});
}

// Takes the place of the mouse in these tests: the move code is told that the pointer asks for
// walking.
bool Walking()
{
    return true;
}

// The player at the crossroads facing east, its walk requests recorded instead of sent.
class PathWalker : public nettest::WalkingWorldPackets {
protected:
    PathWalker()
    {
        walkRequests.clear();
        moveHooks.sendWalkRequest = RecordWalkRequest;
        moveHooks.pointerIndicatesWalking = Walking;
        // The move manager asks for steps only while connected.
        CApp::pSock = EK_NEW CClientSock;
    }
    ~PathWalker() override
    {
        delete CApp::pSock;
        CApp::pSock = nullptr;
    }

    // One tick of the walk as the server answers it: the walker asks, every request is
    // acknowledged, the step animation runs to its end.
    static void Tick()
    {
        // Marks where the new requests begin, so that none is acknowledged twice.
        const std::size_t before = walkRequests.size();
        PathFindUpdate();
        // Read right after the walker may have added a step and before the acknowledgements or the
        // animation can change the queue.
        maxQueued = std::max(maxQueued, MoveManager::MoveQueueSize);
        // The size is read again each time round, so a request made while another is being
        // acknowledged is answered as well.
        for (std::size_t i = before; i < walkRequests.size(); ++i)
            MoveManager::Handle_Receive_Move(walkRequests[i].sequence);
    }
    static void Animate()
    {
        // Stops when the queue is empty; the limit of 20 frames keeps a step that never finishes
        // from hanging the test.
        for (int frame = 0; frame < 20 && MoveManager::MoveQueueSize > 0; ++frame)
            MoveManager::Update();
    }

    static inline int maxQueued = 0;
};

TEST_F(PathWalker, APathWhoseFirstStepNeedsATurnTurnsAndThenWalksToItsEnd)
{
    // Two cells north-east, then one north: the player faces east, so the first request turns it.
    NODE* goal = PathManager::FindPath(nettest::CENTRE_X, nettest::CENTRE_Y, 0, nettest::CENTRE_X + 2, nettest::CENTRE_Y - 3, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    PathManager::StartWalk(goal);
    // The counter is static and would otherwise keep the value of an earlier walk.
    maxQueued = 0;
    for (int tick = 0; tick < 40 && PathManager::isDoingPath != 0; ++tick) {
        Tick();
        // Animating on every second tick only lets steps pile up, so the queue's limit is put to
        // the test.
        if (tick % 2 == 1)
            Animate();
    }
    // The path may be over as soon as its last step is asked for, so the steps still queued are
    // played out before the position is checked.
    Animate();
    EXPECT_EQ(PathManager::isDoingPath, 0);
    EXPECT_EQ(MapManager::mapx, nettest::CENTRE_X + 2);
    EXPECT_EQ(MapManager::mapy, nettest::CENTRE_Y - 3);
    // Two cells east and three north take two diagonal steps and one straight one, and the turn
    // adds a request: four at least.
    ASSERT_GE(walkRequests.size(), 4u);
    // A turn first (the facing changes from east), then steps in the path's directions.
    EXPECT_NE(walkRequests[0].direction, 2);
    // A request in a direction the player does not face only turns it, so the same direction is
    // asked for again to take the step.
    EXPECT_EQ(walkRequests[0].direction, walkRequests[1].direction);
    EXPECT_LE(maxQueued, 3);
}

TEST_F(PathWalker, NothingIsAskedWhileThreeStepsAreQueued)
{
    NODE* goal = PathManager::FindPath(nettest::CENTRE_X, nettest::CENTRE_Y, 0, nettest::CENTRE_X + 6, nettest::CENTRE_Y, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    PathManager::StartWalk(goal);
    // The update is called directly, so nothing is acknowledged or animated and the queue cannot
    // empty.
    for (int tick = 0; tick < 10; ++tick)
        PathFindUpdate();
    // The goal is six cells east, the way the player already faces, so no turn is needed. Ten
    // updates would be enough for the whole path; stopping at three requests is therefore the
    // queue's limit, and the path stays active for the rest.
    EXPECT_EQ(MoveManager::MoveQueueSize, 3);
    EXPECT_EQ(walkRequests.size(), 3u);
    EXPECT_EQ(PathManager::isDoingPath, 1);
}

}  // namespace
