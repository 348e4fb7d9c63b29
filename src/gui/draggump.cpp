/*
 * Shows the carried item at the mouse pointer and turns a release of the left button into a drop
 * or equip request to the server. The constructor takes the mouse capture, builds the picture from
 * the locked fields of CObjectManager and centres it on the pointer; captured moves keep it
 * centred and update the paperdoll highlight. A release looks up the window under the pointer and
 * goes through DropOnWorld or DropOnWindow, whose Drop result decides whether the gump deletes
 * itself, plays the refusal sound or stays as it is. Right button events are passed on to the
 * world view. The locked fields are read afresh at each step, so they must still describe the
 * carried item when the button is released.
 */
#include "gui/draggump.h"

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/bitmapbuffer.h"
#include "render/drawmanager.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/containerobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/serverrequests.h"
#include "world/tiledata.h"

DRAG_TARGETS dragTargets;

namespace {

constexpr int DRAG_FRAMES = 1;
constexpr const char* FRAME_TAG = "drag gump frame";
// Sent as both coordinates when the item goes into a mobile, container or book with no particular
// spot.
constexpr std::uint16_t NO_PLACE = 0xFFFF;
// Takes the place of a container serial when the item is put on a map cell.
constexpr std::uint32_t ON_THE_GROUND = 0xFFFFFFFF;
// Amounts up to these show the first and the second of a generic item's three pictures.
constexpr int ONE_PICTURE = 1;
constexpr int FEW_PICTURE = 5;
// The ground under the picture's foot: its centre less half a land cell.
constexpr int HALF_CELL = 22;
// The player reaches this far up to see a cell; an item is put down this far from the centre.
constexpr int EYE_HEIGHT = 12;
constexpr int GROUND_REACH = 3;

// Includes the frame, unlike the art number, so the flesh, blood and pile tests look at the
// frame's own tile.
int CarriedTile()
{
    return CObjectManager::lockedType + CObjectManager::lockedFrame;
}

// The item art of the carried item, before the fallback to art 16384.
int ItemArtNumber()
{
    const int type = CObjectManager::lockedType;
    if (CObjectManager::HasGenericArt(type)) {
        const int quantity = CObjectManager::lockedQuantity;
        // With generic art a quantity of 1 shows the type's own picture, 2 to 5 the next one and 6
        // or more the one after that.
        return FIRST_ITEM_ART + type + (quantity <= ONE_PICTURE ? 0 : (quantity <= FEW_PICTURE ? 1 : 2));
    }
    if (censorFlesh && IsFleshType(CarriedTile()))
        return CDragGump::CENSORED_FLESH_ART;
    return FIRST_ITEM_ART + type;
}

// Item art exists only for the graphics the tile data describes.
const std::uint16_t* ItemArt(int art)
{
    // The range is tested before the lookup, so a number outside the tile records never reaches
    // GetArtAddress and takes the fallback below.
    const std::uint16_t* record =
        art >= FIRST_ITEM_ART && art < FIRST_ITEM_ART + NUM_TILE_RECORDS ? SkipDrawHandler::GetArtAddress(art) : nullptr;
    return record != nullptr ? record : SkipDrawHandler::GetArtAddress(FIRST_ITEM_ART);
}

// Censored blood comes before hue, so a hued blood item is still censored. For a hued item this
// also sets the global drawSkipParam, so call it just before drawing.
PixelOp ItemPixelOp()
{
    if (censorBlood && IsBloodType(CarriedTile()))
        return pixcpy_censor;
    if (CObjectManager::lockedHue == 0)
        return pixcpy;
    // Hue 0 means unhued, so the parameter counts from the first real hue: hue 1 becomes 0.
    drawSkipParam = CObjectManager::lockedHue - 1;
    return (GetItemTile(CObjectManager::lockedType).flags & TileFlag::PARTIAL_HUE) != 0 ? pixcpy_phue : pixcpy_hue;
}

CMobile* MobileOf(const CGump* window)
{
    CDynamicObj* const object = window->pObj;
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

void SendDropInto(std::uint32_t container)
{
    ServerRequests::SendDrop(CObjectManager::lockedId, NO_PLACE, NO_PLACE, 0, container);
}

// Clamps before narrowing, since a bare cast would turn a height of 130 into -126 instead of 127.
std::int8_t ToHeight(int z)
{
    return static_cast<std::int8_t>(std::clamp(z, -128, 127));
}

}  // namespace

CDragGump::CDragGump() : CGump(0, 0, nullptr, nullptr, DRAG_FRAMES, 1, 1)
{
    name = NAME;
    CGumpManager::fPprdollFix = 0;
    MouseManager::SetCapture(this);
    MakePicture();
    int mouseX = 0, mouseY = 0;
    MouseManager::GetMousePos(&mouseX, &mouseY);
    // Needs the size set by MakePicture, so the picture must be built before the gump is placed.
    x = normalX = mouseX - width / 2;
    y = normalY = mouseY - height / 2;
    PutInGump(nullptr);
    CApp::SetCursor(MouseManager::GetCurMode());
    // The point passed is the middle of the picture, so the move shifts it by nothing; the call is
    // here to set the highlight if the drag begins over a paperdoll.
    HandleCapturedMouseMove(mouseX - x, mouseY - y);
}

// Ends the drag state. The drag pointer and the mouse capture are released only if they still
// belong to this gump, so a successor's claim survives.
CDragGump::~CDragGump()
{
    CObjectManager::inDrag = 0;
    if (CObjectManager::pDragGump == this)
        CObjectManager::pDragGump = nullptr;
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    SetHighlight(nullptr, -1);
}

// Gives the layer a wearable item goes on, taken from the tile's quality field, or -1. The upper
// bound keeps the result valid as an index into equippedItem.
int CDragGump::ItemLayer()
{
    const ITEM_TILE_DATA& tile = GetItemTile(CObjectManager::lockedType);
    if ((tile.flags & TileFlag::WEARABLE) == 0 || tile.quality >= CMobile::NUM_LAYERS)
        return -1;
    return tile.quality;
}

void CDragGump::MakePicture()
{
    const int type = CObjectManager::lockedType;
    // Types in the figure range are drawn from gump art, not item art, and never get the pile or
    // hue treatment below.
    if (type >= FIRST_FIGURE_GRAPHIC && type <= LAST_FIGURE_GRAPHIC) {
        const int art = type - FIGURE_ART_OFFSET;
        int w = 0, h = 0;
        GetGumpDimensions(art, &w, &h);
        // At least one pixel each way, so that missing art still gives a frame that can be
        // allocated.
        width = rowStride = std::max(w, 1);
        height = std::max(h, 1);
        AllocateFrameBitmaps(FRAME_TAG);
        CopyGumpToBuf(tp_pixcpy, art, 0, 0, BitmapPixels(CurrentFrame()), width, height);
        return;
    }
    const int art = ItemArtNumber();
    // A pile is drawn as two copies of the same art. Generic art is left out because its picture
    // already depends on the quantity.
    const bool pile = !CObjectManager::HasGenericArt(type) && CObjectManager::lockedQuantity > 1 &&
                      (GetItemTile(CarriedTile()).flags & TileFlag::STACKABLE) != 0;
    const std::uint16_t* record = ItemArt(art);
    const int extra = pile ? PILE_OFFSET : 0;
    // Room for the second copy, which lies PILE_OFFSET to the right and down, is added to both
    // sides.
    width = rowStride = std::max((record != nullptr ? ::ArtWidth(record) : 0) + extra, 1);
    height = std::max((record != nullptr ? ::ArtHeight(record) : 0) + extra, 1);
    AllocateFrameBitmaps(FRAME_TAG);
    DrawItemPicture(BitmapPixels(CurrentFrame()), art, pile);
}

// The run-length art is drawn unconverted, so on a 565 display its pixels are converted here,
// once; gump art converts itself as it is drawn.
void CDragGump::DrawItemPicture(std::uint16_t* pixels, int art, bool pile)
{
    const PixelOp op = ItemPixelOp();
    const RECT whole{0, 0, width, height};
    const std::uint16_t* record = ItemArt(art);
    SetSkipDest(pixels, width);
    DoDrawSkip(op, record, &whole, 0, 0);
    if (pile)
        DoDrawSkip(op, record, &whole, PILE_OFFSET, PILE_OFFSET);
    if (use565)
        for (int i = 0; i < width * height; ++i)
            pixels[i] = convert555To565(pixels[i]);
}

// Clears the pointer without calling the highlight hook, which SetHighlight would do with the old
// window.
void CDragGump::ForgetOwner(CGump* window)
{
    if (window == highlightedPaperdoll)
        highlightedPaperdoll = nullptr;
}

// Moves the highlight from one paperdoll to another, switching the old one off with layer -1
// first. A call with the same paperdoll does nothing, even if the layer differs. The pointer is
// kept up to date without a hook too, because DropOnPaperdoll tests it before equipping.
void CDragGump::SetHighlight(CGump* paperdoll, int layer)
{
    if (paperdoll == highlightedPaperdoll)
        return;
    CGump* const old = highlightedPaperdoll;
    highlightedPaperdoll = paperdoll;
    if (dragTargets.highlightPaperdoll == nullptr)
        return;
    if (old != nullptr)
        dragTargets.highlightPaperdoll(old, -1);
    if (paperdoll != nullptr)
        dragTargets.highlightPaperdoll(paperdoll, layer);
}

// A paperdoll that cannot take the item leaves the highlight where it is.
void CDragGump::UpdateHighlight(CGump* under)
{
    if (under == nullptr || !under->IsPaperdollGump()) {
        SetHighlight(nullptr, -1);
        return;
    }
    if (under == highlightedPaperdoll)
        return;
    const int layer = ItemLayer();
    const CMobile* const wearer = MobileOf(under);
    // The highlight needs a wearable item, a mobile and a free layer, and so stands for permission
    // to equip on release.
    if (layer >= 0 && wearer != nullptr && wearer->equippedItem[layer] == nullptr)
        SetHighlight(under, layer);
}

CGump* CDragGump::WindowAt(int screenX, int screenY)
{
    return CGumpManager::GetGumpAt(screenX, screenY, this, 0);
}

CGump* CDragGump::WorldView()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsMapGump())
            return window;
    return nullptr;
}

// Hands an event to the world view only where it is the window found at that point, so a window
// lying over the map keeps the event from it.
void CDragGump::PassToWorldView(int screenX, int screenY, void (CGump::*event)(int, int))
{
    CGump* const world = WorldView();
    if (world == nullptr || WindowAt(screenX, screenY) != world)
        return;
    int wx = screenX, wy = screenY;
    world->ScreenToGumpCoords(&wx, &wy);
    (world->*event)(wx, wy);
}

void CDragGump::HandleCapturedMouseMove(int px, int py)
{
    // Taken before the move, because the same gump coordinates name another screen point once the
    // gump has shifted.
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    // Brings the centre back under the pointer: with a width of 40 and px at 25 the gump moves 5
    // to the right.
    MoveGumpRelative(px - width / 2, py - height / 2, 1, nullptr, 0);
    // The calls that follow leave this class through hooks, so the gump checks that it still
    // exists before reading rightHeld.
    const GumpWatch self(this);
    UpdateHighlight(WindowAt(sx, sy));
    if (self.Alive() && rightHeld != 0)
        PassToWorldView(sx, sy, &CGump::HandleCapturedMouseMove);
}

// A move that arrives without capture takes the capture back and is then handled as a captured
// one.
void CDragGump::HandleMouseMove(int px, int py)
{
    MouseManager::SetCapture(this);
    HandleCapturedMouseMove(px, py);
}

void CDragGump::HandleRButtonDown(int px, int py)
{
    // While this is set, captured moves are passed on to the world view as well.
    rightHeld = 1;
    GumpToScreenCoords(&px, &py);
    const GumpWatch self(this);
    // The move goes first so that the world view has the current position when the button event
    // comes; it may end this gump, hence the check between the two.
    PassToWorldView(px, py, &CGump::HandleCapturedMouseMove);
    if (self.Alive())
        PassToWorldView(px, py, &CGump::HandleRButtonDown);
}

void CDragGump::HandleRButtonUp(int px, int py)
{
    rightHeld = 0;
    GumpToScreenCoords(&px, &py);
    const GumpWatch self(this);
    PassToWorldView(px, py, &CGump::HandleCapturedMouseMove);
    if (self.Alive())
        PassToWorldView(px, py, &CGump::HandleRButtonUp);
}

// Forwarded wherever the pointer is, without the window test of PassToWorldView.
void CDragGump::MouseUpdate()
{
    if (CGump* world = WorldView())
        world->MouseUpdate();
}

void CDragGump::HandleLButtonUp(int px, int py)
{
    GumpToScreenCoords(&px, &py);
    CGump* const window = WindowAt(px, py);
    if (window == nullptr || !window->ReceivesDraggedObjects())
        return;
    const GumpWatch self(this);
    const Drop drop = window->IsMapGump() ? DropOnWorld(window, px, py) : DropOnWindow(window, px, py);
    // A refused item stays in hand with a sound, and an IGNORED result leaves it in hand silently.
    // After SENT the gump may already be gone, so it is deleted only if still alive.
    if (drop == Drop::REFUSED)
        DoPlaySound(REFUSAL_SOUND, 0, 0);
    else if (drop == Drop::SENT && self.Alive())
        delete this;
}

CDragGump::Drop CDragGump::DropOnWindow(CGump* window, int screenX, int screenY)
{
    if (window->IsPaperdollGump())
        return DropOnPaperdoll(window, screenX, screenY);
    CDynamicObj* const object = window->pObj;
    if (window->IsContainerGump()) {
        int wx = screenX, wy = screenY;
        window->ScreenToGumpCoords(&wx, &wy);
        // The hook's answer settles the result; no drop request is made here for a container
        // window.
        const bool taken = object != nullptr && object->WithinReach() && dragTargets.takeDraggedObject != nullptr &&
                           dragTargets.takeDraggedObject(window, wx, wy);
        return taken ? Drop::SENT : Drop::REFUSED;
    }
    if (window->IsSpellBookGump() && object != nullptr && IsScroll(CObjectManager::lockedType)) {
        SendDropInto(object->serial);
        return Drop::SENT;
    }
    return Drop::REFUSED;
}

CDragGump::Drop CDragGump::DropOnPaperdoll(CGump* paperdoll, int screenX, int screenY)
{
    CMobile* const wearer = MobileOf(paperdoll);
    if (wearer == nullptr)
        return Drop::REFUSED;
    int px = screenX, py = screenY;
    paperdoll->ScreenToGumpCoords(&px, &py);
    const int layer = dragTargets.paperdollLayerAt != nullptr ? dragTargets.paperdollLayerAt(paperdoll, px, py) : -1;
    CDynamicObj* const worn = layer >= 0 && layer < CMobile::NUM_LAYERS ? wearer->equippedItem[layer] : nullptr;
    // A worn container under the pointer takes the item before equipping is considered.
    if (worn != nullptr && worn->IsContainer()) {
        SetHighlight(nullptr, -1);
        SendDropInto(worn->serial);
        return Drop::SENT;
    }
    // Equipping relies on the highlight set during the moves, which was granted when the layer was
    // free.
    if (paperdoll != highlightedPaperdoll || ItemLayer() < 0)
        return Drop::REFUSED;
    SetHighlight(nullptr, -1);
    ServerRequests::SendEquip(CObjectManager::lockedId, static_cast<std::uint8_t>(ItemLayer()), wearer->serial);
    return Drop::SENT;
}

// Tries the object under the pointer first; the ground is used if there is none or if it is a
// surface that lets the item through.
CDragGump::Drop CDragGump::DropOnWorld(CGump* world, int screenX, int screenY)
{
    int vx = screenX, vy = screenY;
    world->ScreenToGumpCoords(&vx, &vy);
    CDrawItem* const item = CObjectManager::GetObjAtScreenLoc(vx, vy);
    if (item != nullptr && item->IsObj()) {
        const Drop drop = DropOnObject(static_cast<CObj*>(item));
        if (drop != Drop::IGNORED)
            return drop;
    }
    return DropOnGround(world, screenX, screenY);
}

// IGNORED: the object lets the item through to the ground drop (a surface).
CDragGump::Drop CDragGump::DropOnObject(CObj* object)
{
    if (!object->WithinReach())
        return Drop::REFUSED;
    if (object->IsMobile()) {
        SendDropInto(static_cast<CDynamicObj*>(object)->serial);
        return Drop::SENT;
    }
    if (object->IsContainer()) {
        RECT area{};
        CGumpManager::GetGumpClientRect(CGumpManager::GetGumpNum(object->objectType), &area);
        // The carried picture must fit the container's client area both ways: one 50 wide is
        // refused by an area from 44 to 90, which is 46 wide.
        if (width > area.right - area.left || height > area.bottom - area.top)
            return Drop::REFUSED;
        SendDropInto(static_cast<CDynamicObj*>(object)->serial);
        return Drop::SENT;
    }
    const std::uint32_t stackable = TileFlag::STACKABLE;
    // Joins two piles when both are stackable, have an amount and share type and hue. The object
    // must be dynamic, since its serial is sent as the target.
    if (object->IsDynamic() && object->amount != 0 && (GetItemTile(object->TileNumber()).flags & stackable) != 0 &&
        (CObjectManager::lockedFlags & stackable) != 0 && CObjectManager::lockedQuantity != 0 &&
        object->objectType == CObjectManager::lockedType && object->hue == CObjectManager::lockedHue) {
        ServerRequests::SendDrop(CObjectManager::lockedId, static_cast<std::uint16_t>(object->locX),
                                 static_cast<std::uint16_t>(object->locY), ToHeight(object->locZ),
                                 static_cast<CDynamicObj*>(object)->serial);
        return Drop::SENT;
    }
    if ((object->GetFlags() & TileFlag::SURFACE) == 0)
        return Drop::REFUSED;
    return Drop::IGNORED;
}

CDragGump::Drop CDragGump::DropOnGround(CGump* world, int screenX, int screenY)
{
    // Half the picture is added to the pointer and half a cell taken off: a 60 by 44 picture at
    // 300, 200 looks at 308, 200.
    int vx = screenX + width / 2 - HALF_CELL, vy = screenY + height / 2 - HALF_CELL;
    world->ScreenToGumpCoords(&vx, &vy);
    CDrawItem* const item = DrawManager::GetDrawItemAtScreenLoc(vx, vy, 0);
    if (item == nullptr)
        return Drop::IGNORED;
    const int cellX = item->locX, cellY = item->locY;
    // Measured on each axis by itself, so a cell 3 away both ways is within reach and one 4 away
    // on either axis is not.
    if (std::abs(cellX - MapManager::mapx) > GROUND_REACH || std::abs(cellY - MapManager::mapy) > GROUND_REACH)
        return Drop::REFUSED;
    const CPlayer* const player = pPlayerObject;
    // Sight is tested to the cell at height 0, whatever height the item will end up at.
    if (player == nullptr ||
        MapManager::LineOfSight(Coords(player->locX, player->locY, player->locZ + EYE_HEIGHT), Coords(cellX, cellY, 0),
                                static_cast<int>(TileFlag::BLOCKING)) == 0)
        return Drop::REFUSED;
    int z = 0;
    if (!DropHeight(item, z))
        return Drop::REFUSED;
    ServerRequests::SendDrop(CObjectManager::lockedId, static_cast<std::uint16_t>(cellX),
                             static_cast<std::uint16_t>(cellY), ToHeight(z), ON_THE_GROUND);
    return Drop::SENT;
}

// Walks back through prev from the picked item until terrain, a surface or a blocking tile
// decides; other items are passed over. On false z is left unset, so the caller must not use it.
bool CDragGump::DropHeight(CDrawItem* item, int& z)
{
    for (CDrawItem* at = item; at != nullptr; at = at->prev) {
        if (at->IsTerrain()) {
            const std::int8_t* corners = MapManager::GetElevationsAt(at->locX, at->locY);
            // The mean of two opposite entries, rounded toward zero: 5 and 8 give 6.
            z = (corners[1] + corners[3]) / 2;
            return true;
        }
        const std::uint32_t flags = at->GetFlags();
        // Tested before blocking, so an object that is both a surface and blocking still takes the
        // item, on its top: a base of 10 and a height of 6 give 16.
        if ((flags & TileFlag::SURFACE) != 0 && at->IsObj()) {
            z = at->locZ + GetItemTile(static_cast<CObj*>(at)->TileNumber()).height;
            return true;
        }
        if ((flags & TileFlag::BLOCKING) != 0)
            return false;
    }
    // With nothing left in the list to decide, the item goes down at height 0.
    z = 0;
    return true;
}
