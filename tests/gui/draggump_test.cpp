// The drag window over the real world model and picking: an item picked up from the sample world
// and released on a container, a pile, a mobile, the paperdoll, a container window, a spell book,
// the ground near and far, behind a wall, a table and a wall top. Each drop gives the exact drop
// or wear request the server receives, or the refusal sound with the drag going on. And the
// picture the window carries, the paperdoll highlight and the right button over the world view.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "datagen/artpictures.h"
#include "gui/draggump.h"
#include "gumpreference.h"
#include "guitest.h"
#include "platform/soundmanager.h"
#include "render/bitmapbuffer.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/skipdrawhandler.h"
#include "render/thelightthingie.h"
#include "wirecapture.h"
#include "world/containerobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/serverrequests.h"

namespace {

using namespace guitest;
namespace item = datagen::world::item;
namespace body = datagen::world::body;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t PLAYER = 0x00000100;
constexpr int X0 = datagen::world::START_X, Y0 = datagen::world::START_Y;
// The view ends short of the 640 x 480 screen. Points such as 630, 30 and 620, 460 lie outside it,
// where only a window opened there can take a release.
constexpr int VIEW_W = 600, VIEW_H = 440;

struct Point {
    int x;
    int y;
};

// The world view as the drag window meets it: the game area (all but a strip at the right and the
// bottom of the screen, where no window is), taking dragged items and recording the right button.
class WorldViewStandIn : public CGump {
public:
    WorldViewStandIn() : CGump(0, 0, nullptr, nullptr, 0, VIEW_W, VIEW_H) {}
    bool IsMapGump() override { return true; }
    bool ReceivesDraggedObjects() override { return true; }
    // The whole rectangle counts as the window, since there is no picture to test against.
    bool InThisGump(int x, int y) override { return x >= 0 && y >= 0 && x < width && y < height; }
    // Presses, releases and captured moves go into one list, so a test can check their order among
    // each other.
    void HandleRButtonDown(int x, int y) override { events.push_back("down " + Place(x, y)); }
    void HandleRButtonUp(int x, int y) override { events.push_back("up " + Place(x, y)); }
    void HandleCapturedMouseMove(int x, int y) override { events.push_back("move " + Place(x, y)); }
    void MouseUpdate() override { ++updates; }
    static std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> events;
    int updates = 0;
};

// A window of the in-game layer that shows an object: a paperdoll, a container, a spell book.
class ObjectWindow : public RecordingGump {
public:
    enum class Kind { PAPERDOLL, CONTAINER, SPELL_BOOK };
    // With the place 610, 10 used in the tests, a pointer at 630, 30 is inside the window, 20
    // pixels from its left and top edges.
    ObjectWindow(Kind theKind, CDynamicObj* object, int x, int y) : RecordingGump(x, y, 100, 100), kind(theKind)
    {
        pObj = object;
    }
    bool IsPaperdollGump() override { return kind == Kind::PAPERDOLL; }
    bool IsContainerGump() override { return kind == Kind::CONTAINER; }
    bool IsSpellBookGump() override { return kind == Kind::SPELL_BOOK; }
    // True for every kind, so a refusal over such a window comes from the rules of the drop and
    // not from the window.
    bool ReceivesDraggedObjects() override { return true; }
    Kind kind;
};

// High byte first, unlike the layout file. The bytes come in by value and go back out, so a packet
// can be started and ended with the same call.
Bytes Serial(Bytes bytes, std::uint32_t serial)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(serial >> shift));
    return bytes;
}

// Fourteen bytes: the type, the item's serial, x and y in two bytes each, one byte of height and
// the serial of the container, which is FFFFFFFF for the ground.
Bytes DropPacket(std::uint32_t serial, std::uint16_t x, std::uint16_t y, std::int8_t z, std::uint32_t container)
{
    Bytes bytes = Serial({0x08}, serial);
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x),
                               static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                               static_cast<std::uint8_t>(z)});
    return Serial(bytes, container);
}

// FFFF for both x and y stands for a drop without a chosen place in the container.
Bytes IntoPacket(std::uint32_t serial, std::uint32_t container)
{
    return DropPacket(serial, 0xFFFF, 0xFFFF, 0, container);
}

// Ten bytes: the type, the item's serial, the layer and the serial of the mobile that is to wear
// it.
Bytes EquipPacket(std::uint32_t serial, std::uint8_t layer, std::uint32_t mobile)
{
    Bytes bytes = Serial({0x13}, serial);
    bytes.push_back(layer);
    return Serial(bytes, mobile);
}

// Every sound asked for, by number (each answers with an entry that has samples).
std::vector<int> sounds;
const std::uint8_t* SoundEntry(int id)
{
    // Static, because the sound code receives a pointer to these bytes after the call has
    // returned.
    static const std::uint8_t entry[12] = {0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    sounds.push_back(id);
    return entry;
}

// The layers the paperdoll stand-in shows under any point, and the highlights it was given.
int layerUnderPoint = -1;
// A layer number is a highlight put on, -1 is one taken off.
std::vector<int> highlights;

CDynamicObj* Item(std::uint32_t serial, std::uint16_t graphic, int x, int y, std::uint16_t amount = 1)
{
    CDynamicObj* object = NewDynamicObj(serial, graphic, 0);
    object->amount = amount;
    object->ToWorld(Coords(x, y, 0));
    return object;
}

// Picks an item up from the cell next to the player: the drag window opens with it.
CDragGump* PickUp(std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount = 1, std::uint16_t taken = 0)
{
    // The item starts one cell away on both axes, well within reach. `taken` is passed on as the
    // amount to lift from a pile.
    CObjectManager::GetObject(Item(serial, graphic, X0 + 1, Y0 - 1, amount), taken);
    // EXPECT and not ASSERT, as a fatal assertion can only stand in a function that returns
    // nothing.
    EXPECT_NE(CObjectManager::pDragGump, nullptr);
    return static_cast<CDragGump*>(CObjectManager::pDragGump);
}

// The first view point of a rectangle (view pixels, cut to the view), row by row, that passes the
// test.
std::optional<Point> Find(const RECT& area, const std::function<bool(Point)>& test)
{
    // The right and bottom edges are exclusive, as in the rectangles themselves. Cutting to the
    // view keeps the search away from points the world view does not own.
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, VIEW_H); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, VIEW_W); ++x)
            if (test({x, y}))
                return Point{x, y};
    return std::nullopt;
}

// Where an item's picture lies in the view.
RECT ViewRect(const CDrawItem* item)
{
    // An item's rectangle is kept in the coordinates of the whole map picture, so the screen's
    // origin is taken off to get view pixels.
    return {item->rect.left - theScreenX, item->rect.top - theScreenY, item->rect.right - theScreenX,
            item->rect.bottom - theScreenY};
}

// Around the diamond of a flat cell at height 0, in the view.
RECT CellRect(int x, int y)
{
    // The top corner of the cell's diamond. With the origin the fixture sets, the player's own
    // cell gives 320, 218. Adding the map width keeps x - y from going negative.
    const int cornerX = (x - y + MapManager::mapWidth) * 22 - theScreenX, cornerY = (x + y) * 22 - theScreenY;
    // A cell is 44 pixels wide and high. The rectangle takes 2 pixels more on each side, and the
    // search test then decides which points really belong to the cell.
    return {cornerX - 24, cornerY - 2, cornerX + 24, cornerY + 46};
}

// With a null object this asks for the opposite: that no object lies under the point.
bool OnObject(Point p, const CDrawItem* object)
{
    return CObjectManager::GetObjAtScreenLoc(p.x, p.y) == object;
}

// How far the ground drop looks from the pointer: half the picture less half a cell.
Point DropOffset(const CDragGump* drag)
{
    // 22 is half a cell of 44. A picture 60 pixels wide looks 60 / 2 - 22 = 8 pixels to the right
    // of the pointer, and one of 44 looks exactly at it.
    return {drag->width / 2 - 22, drag->height / 2 - 22};
}

// What the ground drop of the drag window's picture finds for a pointer at p.
CDrawItem* GroundUnder(Point p, const CDragGump* drag)
{
    const Point offset = DropOffset(drag);
    // The same shifted point the release uses, so a scene can tell beforehand which item or land
    // the drop will meet.
    return DrawManager::GetDrawItemAtScreenLoc(p.x + offset.x, p.y + offset.y, 0);
}

// A pointer over no object whose ground drop finds `wanted` (found by the test `finds`) within
// the area of the view.
std::optional<Point> GroundDropOn(const CDragGump* drag, const RECT& area, const std::function<bool(CDrawItem*)>& finds)
{
    const Point offset = DropOffset(drag);
    // The search runs over the points q where the drop looks, since the wanted area is known for
    // those. The pointer p is found by going back by the offset.
    const std::optional<Point> drop = Find(area, [&](Point q) {
        const Point p{q.x - offset.x, q.y - offset.y};
        // Both conditions are needed: with an object under the pointer, the release could go to
        // that object instead of the ground.
        return finds(DrawManager::GetDrawItemAtScreenLoc(q.x, q.y, 0)) && OnObject(p, nullptr);
    });
    if (!drop)
        return std::nullopt;
    // Returns the pointer and not the point found, because the pointer is what the test moves.
    return Point{drop->x - offset.x, drop->y - offset.y};
}

// A pointer over open land whose ground drop lands on the land of cell (x, y).
std::optional<Point> OverLand(const CDragGump* drag, int x, int y)
{
    // Checks the terrain and its cell, so a point where something covers the land of that cell is
    // passed over.
    return GroundDropOn(drag, CellRect(x, y), [&](CDrawItem* ground) {
        return ground != nullptr && ground->IsTerrain() && ground->locX == x && ground->locY == y;
    });
}

void MoveAndRelease(Point p)
{
    // A move, a tick and the release, as in play. The tick lets the drag window follow the pointer
    // before the button goes up.
    MouseManager::OnMove(p.x, p.y);
    MouseManager::Update();
    MouseManager::OnLButtonUp(p.x, p.y);
}

constexpr std::uint32_t CARRIED = 0x40000010;

// The orb is the plain case: a single item that is neither worn nor stacked, so no layer or amount
// affects the drop.
CDragGump* PickUpOrb()
{
    return PickUp(CARRIED, item::ORB);
}

class Dragging : public WindowTest {
protected:
    Dragging() : savedSound(SoundManager::isSoundOn), savedWorld(SoundManager::world)
    {
        GraphicManager::gameplayWindowPixelWidth = 640;
        GraphicManager::gameplayWindowPixelHeight = 480;
        HueManager::startup();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        pPlayerObject = EK_NEW CPlayer(PLAYER, body::HUMAN, 0);
        pPlayerObject->ToWorld(Coords(X0, Y0, 0));
        MapManager::point_at(X0, Y0, 0, 0);
        // Puts the middle of the player's cell at 320, 240, the centre of the 640 x 480 picture.
        // CellRect and ViewRect rely on this origin.
        theScreenX = (X0 - Y0 + MapManager::mapWidth) * 22 - 320;
        theScreenY = (X0 + Y0) * 22 + 22 - 240;
        DrawManager::CalcPopAltitude();
        // Opened before any other window, so it lies at the bottom and the windows of a scene
        // cover it.
        world = EK_NEW WorldViewStandIn;
        world->PutInGump(nullptr);
        SoundManager::isSoundOn = true;
        SoundManager::world.soundIndexEntry = SoundEntry;
        // A stream still marked as playing from an earlier test could affect whether the next
        // sound is asked for.
        for (StreamBuf& stream : SoundManager::streams)
            stream.soundId = StreamBuf::FREE;
        sounds.clear();
        highlights.clear();
        layerUnderPoint = -1;
        // Answers the same layer for any point. A scene sets layerUnderPoint before the release,
        // and -1 means that no worn item lies there.
        dragTargets.paperdollLayerAt = [](CGump*, int, int) { return layerUnderPoint; };
        dragTargets.highlightPaperdoll = [](CGump*, int layer) { highlights.push_back(layer); };
    }
    ~Dragging() override
    {
        // The windows go while the player and the hooks are still in place, as they may point to
        // the one and call the other. An open drag window ends its drag here.
        while (CGumpManager::contains != nullptr)
            delete CGumpManager::contains;
        dragTargets = DRAG_TARGETS{};
        SoundManager::isSoundOn = savedSound;
        SoundManager::world = savedWorld;
        for (StreamBuf& stream : SoundManager::streams)
            stream.soundId = StreamBuf::FREE;
        // The pointer is cleared after the delete, so nothing in the steps below can reach the
        // player that is gone.
        delete pPlayerObject;
        pPlayerObject = nullptr;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
        theScreenX = theScreenY = 0;
    }

    WorldViewStandIn* world;

private:
    bool savedSound;
    SoundWorld savedWorld;
};

// One release of the table: the scene it sets, where the pointer goes, and what must follow.
struct Expected {
    Point pointer;
    std::vector<Bytes> packets;  // after the pick-up request
    bool refused = false;        // the refusal sound, and the drag goes on
};

// The name becomes part of the test's name. The scene runs inside the test body, when the fixture
// has built its world, and returns what the release must lead to.
struct DropCase {
    const char* name;
    std::function<Expected(Dragging&)> scene;
};

class Drops : public Dragging, public testing::WithParamInterface<DropCase> {
public:
    // A refusal sends nothing after the pick-up request, so the packet list is empty.
    static Expected Refused(Point p) { return {p, {}, true}; }
};

// Called while the tests are being registered, before any fixture exists. The scenes may therefore
// touch the world only inside their lambdas.
std::vector<DropCase> DropCases()
{
    return {
        {"IntoAChestInTheWorld",
         [](Dragging&) {
             auto* chest = EK_NEW CContainerObj(0x40000020, item::CHEST, 0, 1);
             chest->ToWorld(Coords(X0 + 1, Y0 + 1, 0));
             PickUpOrb();
             // The picture's rectangle has empty corners and may be partly covered, so the point
             // is searched for with the same picking the release uses.
             const auto p = Find(ViewRect(chest), [&](Point q) { return OnObject(q, chest); });
             EXPECT_TRUE(p);
             return Expected{*p, {IntoPacket(CARRIED, 0x40000020)}};
         }},
        {"OntoAPileOfTheSameGraphicAndHue",
         [](Dragging&) {
             CDynamicObj* pile = Item(0x40000021, item::ARROW, X0 + 2, Y0, 12);
             // Five of the twenty arrows are lifted. The carried part keeps the serial of the item
             // picked up.
             CObjectManager::GetObject(Item(CARRIED, item::ARROW, X0 + 1, Y0 - 1, 20), 5);
             const auto p = Find(ViewRect(pile), [&](Point q) { return OnObject(q, pile); });
             EXPECT_TRUE(p);
             // A drop on a pile names the pile as the container but carries the pile's own cell,
             // where a chest gets FFFF for both.
             return Expected{*p, {DropPacket(CARRIED, X0 + 2, Y0, 0, 0x40000021)}};
         }},
        {"OntoAnItemOfAnotherKind",
         [](Dragging&) {
             CDynamicObj* bread = Item(0x40000022, item::BREAD, X0 + 2, Y0, 3);
             // The arrows and the bread are both amounts, so only the differing graphic can be the
             // reason for the refusal.
             CObjectManager::GetObject(Item(CARRIED, item::ARROW, X0 + 1, Y0 - 1, 20), 5);
             const auto p = Find(ViewRect(bread), [&](Point q) { return OnObject(q, bread); });
             EXPECT_TRUE(p);
             return Drops::Refused(*p);
         }},
        {"OntoAMobileItIsGiven",
         [](Dragging&) {
             auto* mobile = EK_NEW CMobile(0x00000200, body::HUMAN, 0);
             mobile->ToWorld(Coords(X0 + 2, Y0 + 1, 0));
             PickUpOrb();
             const auto p = Find(ViewRect(mobile), [&](Point q) { return OnObject(q, mobile); });
             EXPECT_TRUE(p);
             // A mobile is addressed like a container: its serial, and no place.
             return Expected{*p, {IntoPacket(CARRIED, 0x00000200)}};
         }},
        {"OnTheGroundNearby",
         [](Dragging&) {
             // The item is picked up before the point is searched for, because the offset of the
             // ground drop depends on the size of the carried picture.
             const CDragGump* drag = PickUpOrb();
             const auto p = OverLand(drag, X0 + 2, Y0 + 1);
             EXPECT_TRUE(p);
             return Expected{*p, {DropPacket(CARRIED, X0 + 2, Y0 + 1, 0, 0xFFFFFFFF)}};
         }},
        {"OnTheGroundThreeCellsAway",
         [](Dragging&) {
             const CDragGump* drag = PickUpOrb();
             // Three cells on both axes at once are still within reach, while four on one axis
             // alone are refused in the next case. So the larger of the two differences counts,
             // not their sum.
             const auto p = OverLand(drag, X0 + 3, Y0 - 3);
             EXPECT_TRUE(p);
             return Expected{*p, {DropPacket(CARRIED, X0 + 3, Y0 - 3, 0, 0xFFFFFFFF)}};
         }},
        {"OnTheGroundFourCellsAway",
         [](Dragging&) {
             const CDragGump* drag = PickUpOrb();
             const auto p = OverLand(drag, X0 + 4, Y0);
             EXPECT_TRUE(p);
             return Drops::Refused(*p);
         }},
        {"BehindAWall",
         [](Dragging&) {
             // The wall stands on the diagonal between the player and the target cell. The case
             // before last accepts the same target without it, so the blocked line causes the
             // refusal.
             NewStaticObj(item::WALL_ALONG_Y)->ToWorld(Coords(X0 + 2, Y0 - 2, 0));
             const CDragGump* drag = PickUpOrb();
             const auto p = OverLand(drag, X0 + 3, Y0 - 3);
             EXPECT_TRUE(p);
             return Drops::Refused(*p);
         }},
        {"OnATableAtItsTop",
         [](Dragging&) {
             // The stairs graphic serves as the table: a static object low enough to put something
             // on.
             CObj* table = NewStaticObj(item::STAIRS);
             table->ToWorld(Coords(X0, Y0 + 2, 0));
             const CDragGump* drag = PickUpOrb();
             const auto p =
                 Find(ViewRect(table), [&](Point q) { return OnObject(q, table) && GroundUnder(q, drag) == table; });
             EXPECT_TRUE(p);
             // The height sent is 5, the top of the object, and the container is still the ground.
             return Expected{*p, {DropPacket(CARRIED, X0, Y0 + 2, 5, 0xFFFFFFFF)}};
         }},
        {"OnAWallTooHighToHoldIt",
         [](Dragging&) {
             CObj* wall = NewStaticObj(item::WALL_ALONG_X);
             wall->ToWorld(Coords(X0 + 1, Y0 + 2, 0));
             const CDragGump* drag = PickUpOrb();
             // The pointer itself is over no object and only the shifted point meets the wall, so
             // this goes through the ground drop and fails there.
             const auto p = GroundDropOn(drag, ViewRect(wall), [&](CDrawItem* found) { return found == wall; });
             EXPECT_TRUE(p);
             return Drops::Refused(*p);
         }},
        {"OntoTheFreeLayerOfThePaperdoll",
         [](Dragging& test) {
             auto* doll = EK_NEW ObjectWindow(ObjectWindow::Kind::PAPERDOLL, pPlayerObject, 610, 10);
             doll->PutInGump(nullptr);
             (void)test;
             PickUp(CARRIED, item::HAT);
             // The layer 6 in the request comes from the hat, not from the pointer:
             // layerUnderPoint is still -1 here.
             return Expected{{630, 30}, {EquipPacket(CARRIED, 6, PLAYER)}};
         }},
        {"IntoTheBackpackOnThePaperdoll",
         [](Dragging&) {
             auto* pack = EK_NEW CContainerObj(0x40000030, item::BACKPACK, 0, 1);
             EXPECT_TRUE(pack->ToEquipped(pPlayerObject, 21));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::PAPERDOLL, pPlayerObject, 610, 10))->PutInGump(nullptr);
             // Tells the drag window that the pointer is over the worn backpack, so the orb goes
             // into that container although it cannot be worn.
             layerUnderPoint = 21;
             PickUpOrb();
             return Expected{{630, 30}, {IntoPacket(CARRIED, 0x40000030)}};
         }},
        {"OntoAPaperdollWhoseLayerIsTaken",
         [](Dragging&) {
             CDynamicObj* worn = NewDynamicObj(0x40000031, item::HAT, 0);
             // The same layer the carried hat would need. With it taken, the release that sent the
             // wear request two cases earlier is refused.
             EXPECT_TRUE(worn->ToEquipped(pPlayerObject, 6));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::PAPERDOLL, pPlayerObject, 610, 10))->PutInGump(nullptr);
             PickUp(CARRIED, item::HAT);
             return Drops::Refused({630, 30});
         }},
        {"IntoAContainerWindowWithinReach",
         [](Dragging&) {
             auto* chest = EK_NEW CContainerObj(0x40000020, item::CHEST, 0, 1);
             chest->ToWorld(Coords(X0 + 1, Y0 + 1, 0));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::CONTAINER, chest, 610, 10))->PutInGump(nullptr);
             // The container window places the item at the point and sends the drop itself.
             dragTargets.takeDraggedObject = [](CGump* window, int x, int y) {
                 // Sends the coordinates it was given, so the packet shows what the hook received:
                 // 630 - 610 = 20 and 30 - 10 = 20, counted from the window's corner.
                 ServerRequests::SendDrop(CObjectManager::lockedId, static_cast<std::uint16_t>(x),
                                          static_cast<std::uint16_t>(y), 0, window->pObj->serial);
                 return true;
             };
             PickUpOrb();
             return Expected{{630, 30}, {DropPacket(CARRIED, 20, 20, 0, 0x40000020)}};
         }},
        {"IntoAContainerWindowOutOfReach",
         [](Dragging&) {
             auto* chest = EK_NEW CContainerObj(0x40000020, item::CHEST, 0, 1);
             chest->ToWorld(Coords(X0 + 6, Y0, 0));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::CONTAINER, chest, 610, 10))->PutInGump(nullptr);
             // The hook would accept the item. The refusal must therefore come from the distance
             // to the chest, six cells away, before the window is asked.
             dragTargets.takeDraggedObject = [](CGump*, int, int) { return true; };
             PickUpOrb();
             return Drops::Refused({630, 30});
         }},
        {"AScrollIntoASpellBook",
         [](Dragging&) {
             auto* book = EK_NEW CContainerObj(0x40000040, 3834, 0, 1);
             // The book is worn, so the player has it at hand and no distance on the ground comes
             // into it.
             EXPECT_TRUE(book->ToEquipped(pPlayerObject, 1));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::SPELL_BOOK, book, 610, 10))->PutInGump(nullptr);
             PickUp(CARRIED, 3827);
             return Expected{{630, 30}, {IntoPacket(CARRIED, 0x40000040)}};
         }},
        {"AnOrbIntoASpellBook",
         [](Dragging&) {
             auto* book = EK_NEW CContainerObj(0x40000040, 3834, 0, 1);
             EXPECT_TRUE(book->ToEquipped(pPlayerObject, 1));
             (EK_NEW ObjectWindow(ObjectWindow::Kind::SPELL_BOOK, book, 610, 10))->PutInGump(nullptr);
             // The same book and the same point as in the case before. Only the carried item
             // differs, so it decides the refusal.
             PickUpOrb();
             return Drops::Refused({630, 30});
         }},
    };
}

TEST_P(Drops, EachReleaseSendsItsRequestOrIsRefused)
{
    // Made before the scene runs, so the pick-up request is captured as well and must be the first
    // packet.
    WireCapture wire;
    const Expected expected = GetParam().scene(*this);
    ASSERT_NE(CObjectManager::pDragGump, nullptr);
    MoveAndRelease(expected.pointer);
    std::vector<Bytes> packets = wire.Packets();
    // Fatal, since front() on an empty list would be undefined.
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.front()[0], 0x07);  // the pick-up request
    packets.erase(packets.begin());
    EXPECT_EQ(packets, expected.packets);
    // Compares the whole list: exactly one refusal sound, or no sound at all for an accepted drop.
    EXPECT_EQ(sounds, expected.refused ? std::vector<int>{CDragGump::REFUSAL_SOUND} : std::vector<int>{});
    EXPECT_EQ(CObjectManager::pDragGump != nullptr, expected.refused);
    // The window and the flag must agree: both remain after a refusal and both are gone after a
    // drop.
    EXPECT_EQ(CObjectManager::inDrag, expected.refused ? 1 : 0);
}

// GoogleTest takes only letters, digits and underscores in these names, and they must differ,
// which is why the table uses words run together.
INSTANTIATE_TEST_SUITE_P(Table, Drops, testing::ValuesIn(DropCases()), [](const auto& info) { return info.param.name; });

// The picture as the generator drew the item's art: each copy over the ones before it.
rendertest::Picture ReferencePicture(std::uint16_t art, bool pile)
{
    const datagen::Canvas canvas = datagen::ItemPicture(art);
    // A pile is larger by the offset in both directions, so that the shifted second copy fits.
    const int extra = pile ? CDragGump::PILE_OFFSET : 0;
    const int w = canvas.Width() + extra, h = canvas.Height() + extra;
    rendertest::Picture picture{w, h, std::vector<std::uint16_t>(static_cast<std::size_t>(w * h), 0)};
    // The copy at the offset is drawn last and wins where the two overlap. Zero pixels are
    // skipped, so the first copy shows through its gaps.
    for (const int offset : pile ? std::vector<int>{0, extra} : std::vector<int>{0})
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (const std::uint16_t p = canvas.At(x, y))
                    picture.pixels[static_cast<std::size_t>((y + offset) * w + x + offset)] = p;
    return picture;
}

rendertest::Picture Carried(const CDragGump* drag)
{
    const std::uint16_t* pixels = BitmapPixels(drag->CurrentFrame());
    // The rows follow each other without padding, so width times height pixels are the whole
    // picture. They are copied and outlive the window.
    return {drag->width, drag->height, std::vector<std::uint16_t>(pixels, pixels + drag->width * drag->height)};
}

TEST_F(Dragging, TheWindowShowsTheItemsArtAndAPileAsTwoCopies)
{
    const CDragGump* orb = PickUp(CARRIED, item::ORB);
    EXPECT_TRUE(Carried(orb) == ReferencePicture(item::ORB, false));
    // Ends the first drag, as there is one drag window at a time and the next pick-up has to open
    // its own.
    delete orb;
    const CDragGump* arrows = PickUp(CARRIED + 1, item::ARROW, 20, 5);
    EXPECT_TRUE(Carried(arrows) == ReferencePicture(item::ARROW, true));
    delete arrows;
    // A single arrow is no pile.
    const CDragGump* arrow = PickUp(CARRIED + 2, item::ARROW, 1);
    EXPECT_TRUE(Carried(arrow) == ReferencePicture(item::ARROW, false));
}

TEST_F(Dragging, GenericArtShowsTheAmountAndNeverAPile)
{
    struct Case {
        std::uint16_t amount;
        std::uint16_t art;
    };
    std::uint32_t serial = CARRIED;
    // The art follows the amount in three steps: one coin, a few and a heap, each the next
    // graphic. The picture is a single copy even for 50, because the art already shows the number.
    for (const Case c : {Case{1, item::GOLD_COIN}, Case{3, item::GOLD_COIN + 1}, Case{50, item::GOLD_COIN + 2}}) {
        const CDragGump* coins = PickUp(serial++, item::GOLD_COIN, c.amount, c.amount);
        EXPECT_TRUE(Carried(coins) == ReferencePicture(c.art, false)) << c.amount;
        delete coins;
    }
}

TEST_F(Dragging, AGraphicWithoutArtShowsTheFirstItemArt)
{
    // A number the sample art has no picture for. The window falls back to the first item art
    // instead of staying empty.
    const CDragGump* unknown = PickUp(CARRIED, 0x3FF0);
    EXPECT_TRUE(Carried(unknown) == ReferencePicture(item::UNKNOWN, false));
}

TEST_F(Dragging, OnA565DisplayThePictureIsConvertedOnce)
{
    const bool saved = use565;
    // Set before the pick-up, because the picture is made when the window opens.
    use565 = true;
    const CDragGump* orb = PickUp(CARRIED, item::ORB);
    rendertest::Picture expected = ReferencePicture(item::ORB, false);
    // Each pixel is converted a single time here. A second conversion by the window would shift
    // the colour bits again and the pictures would differ.
    for (std::uint16_t& p : expected.pixels)
        p = convert555To565(p);
    EXPECT_TRUE(Carried(orb) == expected);
    use565 = saved;
}

TEST_F(Dragging, ThePictureIsCentredOnThePointerAndFollowsIt)
{
    // Moved before the pick-up, so the place of the new window shows where it opens and not where
    // it follows to.
    MouseManager::OnMove(300, 200);
    CDragGump* orb = PickUp(CARRIED, item::ORB);
    EXPECT_EQ(CGumpManager::contains, orb);
    // The capture is what brings moves and the release to the drag window when the pointer is over
    // other windows.
    EXPECT_EQ(MouseManager::pCapture, orb);
    EXPECT_EQ(orb->x, 300 - orb->width / 2);
    EXPECT_EQ(orb->y, 200 - orb->height / 2);
    MouseManager::OnMove(350, 260);
    MouseManager::Update();
    EXPECT_EQ(orb->x, 350 - orb->width / 2);
    EXPECT_EQ(orb->y, 260 - orb->height / 2);
}

TEST_F(Dragging, AReleaseOverNothingThatTakesItemsKeepsTheItemInHand)
{
    CDragGump* orb = PickUpOrb();
    // Outside the 600 x 440 view and with no window there. Finding no taker is not a refusal, so
    // no sound is played.
    MoveAndRelease({620, 460});
    EXPECT_EQ(CObjectManager::pDragGump, orb);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(MouseManager::pCapture, orb);
    // A plain window does not take items either.
    Window(600, 0, 40, 40);
    // Inside the plain window just opened, which covers 600 to 639 across and 0 to 39 down.
    MoveAndRelease({620, 20});
    EXPECT_EQ(CObjectManager::pDragGump, orb);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Dragging, AWearableItemHighlightsAPaperdollWithItsLayerFree)
{
    auto* doll = EK_NEW ObjectWindow(ObjectWindow::Kind::PAPERDOLL, pPlayerObject, 610, 10);
    doll->PutInGump(nullptr);
    CDragGump* hat = PickUp(CARRIED, item::HAT);
    EXPECT_EQ(CDragGump::ItemLayer(), 6);
    MouseManager::OnMove(630, 30);
    MouseManager::Update();
    EXPECT_EQ(hat->highlightedPaperdoll, doll);
    EXPECT_EQ(highlights, std::vector<int>{6});
    MouseManager::OnMove(640, 40);
    MouseManager::Update();
    // Moving on within the same paperdoll does not highlight again. The list still holds the
    // single 6.
    EXPECT_EQ(highlights, std::vector<int>{6});
    MouseManager::OnMove(300, 200);
    MouseManager::Update();
    EXPECT_EQ(hat->highlightedPaperdoll, nullptr);
    // Leaving the paperdoll takes the highlight off with -1.
    EXPECT_EQ(highlights, (std::vector<int>{6, -1}));
    // Closing the highlighted paperdoll while dragging leaves nothing behind.
    MouseManager::OnMove(630, 30);
    MouseManager::Update();
    // Deleted while highlighted. The drag window must drop its pointer at once, or its own end
    // would reach a window that is gone.
    delete doll;
    EXPECT_EQ(hat->highlightedPaperdoll, nullptr);
    delete hat;
    // The last entry is the highlight put on before the paperdoll closed. No -1 follows it, as
    // there is no window left to take it off.
    EXPECT_EQ(highlights, (std::vector<int>{6, -1, 6}));
}

TEST_F(Dragging, AnItemThatCannotBeWornHighlightsNothing)
{
    auto* doll = EK_NEW ObjectWindow(ObjectWindow::Kind::PAPERDOLL, pPlayerObject, 610, 10);
    doll->PutInGump(nullptr);
    CDragGump* orb = PickUpOrb();
    EXPECT_EQ(CDragGump::ItemLayer(), -1);
    MouseManager::OnMove(630, 30);
    MouseManager::Update();
    EXPECT_EQ(orb->highlightedPaperdoll, nullptr);
    // A layer past the mobile's layers is no layer.
    CObjectManager::itemTileData[item::HAT].quality = CMobile::NUM_LAYERS;
    // ItemLayer reads the type being dragged, so setting it is enough to ask about the hat while
    // the window still carries the orb.
    CObjectManager::lockedType = item::HAT;
    EXPECT_EQ(CDragGump::ItemLayer(), -1);
    // The tile data is shared with the other tests, which rely on the hat's layer 6.
    CObjectManager::itemTileData[item::HAT].quality = 6;
    EXPECT_TRUE(highlights.empty());
}

TEST_F(Dragging, TheRightButtonStillWalksOverTheWorldView)
{
    CDragGump* orb = PickUpOrb();
    MouseManager::OnMove(200, 100);
    MouseManager::OnRButtonDown(200, 100);
    // The drag window holds the capture and so gets the press first. It passes it to the world
    // view and remembers that the button is down.
    EXPECT_EQ(orb->rightHeld, 1);
    MouseManager::OnMove(210, 110);
    MouseManager::Update();
    MouseManager::OnRButtonUp(210, 110);
    EXPECT_EQ(orb->rightHeld, 0);
    // The press and the release come with a move each; the tick's moves (the captured one and
    // the one over the picture itself) follow the pointer too.
    EXPECT_EQ(world->events, (std::vector<std::string>{"move 200,100", "down 200,100", "move 210,110",
                                                       "move 210,110", "move 210,110", "up 210,110"}));
    // While the button is held the world view also gets its regular updates, not just the moves.
    EXPECT_GT(world->updates, 0);
    // Off the world view the right button goes nowhere.
    world->events.clear();
    // This point lies beyond the view, and no other window is there, so neither the press nor the
    // release may reach the world view's list.
    MouseManager::OnMove(620, 460);
    MouseManager::OnRButtonDown(620, 460);
    MouseManager::OnRButtonUp(620, 460);
    EXPECT_TRUE(world->events.empty());
}

TEST_F(Dragging, TheEndOfTheDragClearsTheDragState)
{
    CDragGump* orb = PickUpOrb();
    EXPECT_EQ(CObjectManager::inDrag, 1);
    // Deleting the window is the whole end of a drag: its destructor resets the flag, the pointer
    // and the mouse capture checked below.
    delete orb;
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_EQ(CObjectManager::pDragGump, nullptr);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // The drag window has also left the list of top-level windows, and the world view is the only
    // one remaining.
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{world});
}

}  // namespace
