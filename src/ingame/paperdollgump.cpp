/*
 * Composes a mobile's figure, title and worn items into a frame bitmap and turns presses on it
 * into looking, using, targeting and dragging items. AssembleToBuffer paints the layers in the
 * order of eqSorted, and GetPaperdollItem searches the same table backwards so that the item
 * painted last is hit first. The frame is rebuilt only when needsRebuild is set, before drawing or
 * hit testing. The mouse handlers share pressedLayer and the click timer, which decide between
 * moving the window, dragging an item and clicking. The button actions at the end are CGump
 * members that work on the window's pObj or on the player.
 */
#include "ingame/paperdollgump.h"

#include <algorithm>
#include <cstring>

#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "gui/yesnogump.h"
#include "ingame/statusgump.h"
#include "net/combatmode.h"
#include "net/packetmanager.h"
#include "net/sendpacket.h"
#include "net/playeractions.h"
#include "net/targeting.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/huemanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/serverrequests.h"
#include "world/tiledata.h"

namespace {

constexpr std::uint32_t PARTIAL_HUE_FLAG = 0x40000;
constexpr int HAIR_LAYER = 11;
constexpr int BEARD_LAYER = 16;
constexpr std::uint16_t MALE_BODY = 400, FEMALE_BODY = 401, MALE_GHOST = 402, FEMALE_GHOST = 403;
constexpr std::uint16_t SEER_BODY = 987;
constexpr int MALE_BODY_ART = 12, FEMALE_BODY_ART = 13;
constexpr int SEER_HUE = 1002;
constexpr int SEER_ROBE_ART = 50987;
constexpr int HIGHEST_HIT_ANIMATION = 65525;
constexpr int MINIMIZE_LEFT = 223, MINIMIZE_TOP = 258, MINIMIZE_RIGHT = 245, MINIMIZE_BOTTOM = 280;
constexpr int STATUS_BUTTON_Y = 233;
constexpr int PROFILE_TEXT_HUE = 946, PROFILE_TEXT_FONT = 3;
constexpr int DEAD_TEXT_HUE = 946, DEAD_TEXT_FONT = 3;
constexpr std::uint16_t USABLE_WHEN_DEAD = 51;
constexpr const char* LOG_OUT_QUESTION = "Quit         Solvan Online?";

struct DOLL_BUTTON {
    int y;
    CButtonGump::Action action;
    int up;
    int down;
    int hover;
};
// These are added to the player's own doll only; STATUS_BUTTON below goes on every doll.
constexpr DOLL_BUTTON OWN_BUTTONS[] = {
    {44, &CGump::CallGM, 2031, 2032, 2033},
    {71, &CGump::OpenOptions, 2006, 2007, 2008},
    {98, &CGump::LogOut, 2009, 2010, 2011},
    {124, &CGump::OpenTextGump, 2012, 2013, 2014},
    {151, &CGump::OpenSkillsGump, 2015, 2016, 2017},
    {179, &CGump::OpenChatGump, 2018, 2019, 2020},
};
constexpr DOLL_BUTTON STATUS_BUTTON = {STATUS_BUTTON_Y, &CGump::RequestMobileStat, 2027, 2028, 2029};
constexpr int WAR_BUTTON_Y = 205;
constexpr int ID_JOURNAL = 7;
constexpr int ID_OPTIONS = 5000;

CButtonGump* AddButton(CGump* owner, const DOLL_BUTTON& button)
{
    auto* made = EK_NEW CButtonGump(CPaperdollGump::BUTTON_X, button.y, owner, CButtonGump::PUSH, 0, button.action,
                                    button.up, button.down, 0);
    made->hoverArt = button.hover;
    made->PutInGump(owner);
    return made;
}

// Both parts are needed, since HandleSingleLeftClick calls targetFunc without a further check.
bool Targeting()
{
    return isTargeting != 0 && targetFunc != nullptr;
}

bool PlayerIsGhost()
{
    return pPlayerObject != nullptr && pPlayerObject->IsGhost();
}

int ItemArt(const CDynamicObj* item)
{
    return GetItemTile(item->TileNumber()).animation + CPaperdollGump::ITEM_ART_OFFSET;
}

// The hue index of a hue number for the hued copies (its low 14 bits, or none).
void UseHue(int hue)
{
    // drawSkipParam is shared by the hued copies, so it has to be set just before the copy it is
    // meant for; a later call replaces it.
    drawSkipParam = HueManager::HueIndex(hue);
}

// Besides choosing the operation this sets the hue for it, so call it only for the copy that
// follows. As an argument of CopyGumpToBuf it is evaluated before the copy begins. Hue 0 leaves
// drawSkipParam alone, because the plain copy is chosen.
PixelOp WornItemOp(std::uint16_t hue, std::uint32_t tileFlags)
{
    if (hue == 0)
        return tp_pixcpy;
    UseHue(hue);
    return (tileFlags & PARTIAL_HUE_FLAG) != 0 ? tp_pixcpy_phue : tp_pixcpy_hue;
}

// Follows WornItemOp, side effect included, but picks from the tp_pixcpy_tl operations used for
// the item on the cursor.
PixelOp CarriedItemOp(std::uint16_t hue, std::uint32_t tileFlags)
{
    if (hue == 0)
        return tp_pixcpy_tl;
    UseHue(hue);
    return (tileFlags & PARTIAL_HUE_FLAG) != 0 ? tp_pixcpy_tl_phue : tp_pixcpy_tl_hue;
}

// The request form of the profile packet (0xB8); nothing without a connection.
void RequestProfile(std::uint32_t serial)
{
    SendPacketOf<PDSTRUCT_CHAR_PROFILE>(serial);
}

}  // namespace

// A width of 0 counts as a missing picture. The constructor sizes both forms of the window from
// these two pictures.
bool PaperdollArtExists()
{
    return GumpArtSize(CPaperdollGump::OWN_ART).width > 0 && GumpArtSize(CPaperdollGump::MINIMIZED_ART).width > 0;
}

// Accepts null, and gives null for every window that fails either the class test or the name test.
CPaperdollGump* AsPaperdollWindow(CGump* window)
{
    return window != nullptr && window->IsPaperdollGump() && std::strcmp(window->name, CPaperdollGump::NAME) == 0
               ? static_cast<CPaperdollGump*>(window)
               : nullptr;
}

CPaperdollGump::CPaperdollGump(int theX, int theY, CGump*, CDynamicObj* mobile, const char* theTitle, int war)
    : CGump(theX, theY, nullptr, mobile, 2, GumpArtSize(OWN_ART).width, GumpArtSize(OWN_ART).height)
{
    name = NAME;
    gumpArt = -1;
    // The null test matters: without it a doll with no mobile would count as the player's own
    // while there is no player object.
    ownDoll = mobile != nullptr && mobile == pPlayerObject ? 1 : 0;
    CopyBounded(title, sizeof title, theTitle != nullptr ? theTitle : "");
    const GumpSize small = GumpArtSize(MINIMIZED_ART);
    minWidth = small.width;
    minHeight = small.height;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
    // The small form is painted once, here; only frame 0 is ever reassembled.
    CopyGumpToBuf(tp_pixcpy, MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
    DESKTOP_ITEM saved;
    // A saved desktop entry overrides the position the caller gave and can bring the doll up
    // minimized.
    if (CGumpManager::TakeDesktopItem(DSK_PAPERDOLL, &saved)) {
        x = saved.x;
        y = saved.y;
        if (saved.minimized != 0)
            MinimizeParentGump();
    }
    if (ownDoll != 0)
        AddOwnButtons(war);
    AddButton(this, STATUS_BUTTON);
    // The mobile gets a link back to its doll; a window without a mobile has nothing to link.
    if (CMobile* const shown = Mobile())
        shown->pContainerGump = this;
}

CPaperdollGump::~CPaperdollGump()
{
    DeleteAttachedTexts();
}

void CPaperdollGump::AddOwnButtons(int war)
{
    for (const DOLL_BUTTON& button : OWN_BUTTONS)
        AddButton(this, button);
    warButton = AddButton(this, {WAR_BUTTON_Y, &CGump::ToggleCombatMode, PEACE_UP, PEACE_DOWN, PEACE_HOVER});
    ShowWarMode(war);
    (EK_NEW CButtonGump(MINIMIZE_LEFT, MINIMIZE_TOP, MINIMIZE_RIGHT, MINIMIZE_BOTTOM, this, CButtonGump::PUSH, 0,
                        &CGump::MinimizeParentGump, 0))
        ->PutInGump(this);
}

// Texts owned by this doll point at it through pOwner, so they have to go before the doll does.
void CPaperdollGump::DeleteAttachedTexts()
{
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (window->IsBarkGump() && static_cast<CBarkGump*>(window)->pOwner == this)
            delete window;
}

CMobile* CPaperdollGump::Mobile() const
{
    return pObj != nullptr && pObj->IsMobile() ? static_cast<CMobile*>(pObj) : nullptr;
}

// The three pictures change together so that hovering or pressing never shows the other mode. Only
// the player's own doll has a war button, and on the others this does nothing.
void CPaperdollGump::ShowWarMode(int war)
{
    if (warButton == nullptr)
        return;
    warButton->gumpArt = war != 0 ? WAR_UP : PEACE_UP;
    warButton->downArt = war != 0 ? WAR_DOWN : PEACE_DOWN;
    warButton->hoverArt = war != 0 ? WAR_HOVER : PEACE_HOVER;
}

// Marks the layer where the item on the cursor would go; AssembleToBuffer draws that item there if
// the layer shows nothing. Layer -1 matches no layer and so removes the mark.
void CPaperdollGump::Highlight(int layer)
{
    pressedLayer = layer;
    RedrawFrame();
}

void CPaperdollGump::AssembleToBuffer()
{
    needsRebuild = 0;
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    ClearBitmap(frame);
    CopyGumpToBuf(tp_pixcpy, ownDoll != 0 ? OWN_ART : OTHER_ART, 0, 0, pixels, w, h);
    const RECT titleClip{0, 0, w, h - TITLE_BOTTOM_MARGIN};
    FontManager::DrawStringBufWrap(TITLE_X, ownDoll != 0 ? OWN_TITLE_Y : OTHER_TITLE_Y, TITLE_FONT, TITLE_HUE, title,
                                   TITLE_WRAP, pixels, w, &titleClip, 0, TITLE_LINE_ADVANCE);
    CMobile* const mobile = Mobile();
    // A doll without a mobile keeps just its background and title.
    if (mobile == nullptr)
        return;
    CopyGumpToBuf(tp_pixcpy, PROFILE_ART, PROFILE_X, PROFILE_Y, pixels, w, h);
    bool drewBody = false;
    DrawBody(pixels, drewBody);
    const bool female = mobile->objectType == FEMALE_BODY;
    // Later layers cover earlier ones. A mobile whose body has no figure picture, such as body
    // 200, shows none of its worn items, and only the backpack layer is looked at.
    for (const int layer : eqSorted) {
        if (!drewBody && layer != CMobile::LAYER_BACKPACK)
            continue;
        const CDynamicObj* const item = mobile->equippedItem[layer];
        // An item hidden by other clothing counts as not shown.
        const bool shown = item != nullptr && !IsWearableHidden(layer, mobile->equippedItem);
        if (shown)
            DrawWornItem(item, female, pixels);
        else if (layer == pressedLayer)
            DrawCarriedItem(pixels);
    }
    mobile->Dirty();
}

// People draw their body in the skin hue (grey pixels only); the seer draws its own over it.
void CPaperdollGump::DrawBody(std::uint16_t* pixels, bool& drewBody)
{
    const CMobile* const mobile = Mobile();
    const int w = BitmapWidth(frames[0].pBMP), h = BitmapHeight(frames[0].pBMP);
    const std::uint16_t body = mobile->objectType;
    const bool seer = body == SEER_BODY;
    // -1 stands for a body without a figure. Ghosts share the pictures of the living: 402 gives 12
    // like 400, and 403 gives 13 like 401.
    int art = -1;
    if (body == MALE_BODY || body == MALE_GHOST || seer)
        art = MALE_BODY_ART;
    else if (body == FEMALE_BODY || body == FEMALE_GHOST)
        art = FEMALE_BODY_ART;
    if (art < 0)
        return;
    drewBody = true;
    // The seer's figure takes the fixed hue 1002, and the mobile's own hue goes to the robe
    // picture instead. With a mobile hue of 0 the robe is copied plain over the hued figure.
    const int hue = seer ? SEER_HUE : mobile->hue;
    if (hue != 0)
        UseHue(hue);
    CopyGumpToBuf(hue != 0 ? tp_pixcpy_phue : tp_pixcpy, art, FIGURE_X, FIGURE_Y, pixels, w, h);
    if (!seer)
        return;
    // drawSkipParam still holds the figure's hue here, so the robe's has to be set anew.
    if (mobile->hue != 0)
        UseHue(mobile->hue);
    CopyGumpToBuf(mobile->hue != 0 ? tp_pixcpy_phue : tp_pixcpy, SEER_ROBE_ART, FIGURE_X, FIGURE_Y, pixels, w, h);
}

// A female doll wears the female picture of an item where there is one.
void CPaperdollGump::DrawWornItem(const CDynamicObj* item, bool female, std::uint16_t* pixels)
{
    const int w = BitmapWidth(frames[0].pBMP), h = BitmapHeight(frames[0].pBMP);
    const ITEM_TILE_DATA& tile = GetItemTile(item->TileNumber());
    int art = tile.animation + ITEM_ART_OFFSET;
    // A width of 0 means the item has no female picture, and the ordinary one chosen above stays.
    if (female && GumpArtSize(tile.animation + FEMALE_ART_OFFSET).width > 0)
        art = tile.animation + FEMALE_ART_OFFSET;
    CopyGumpToBuf(WornItemOp(item->hue, tile.flags), art, FIGURE_X, FIGURE_Y, pixels, w, h);
}

void CPaperdollGump::DrawCarriedItem(std::uint16_t* pixels)
{
    const int w = BitmapWidth(frames[0].pBMP), h = BitmapHeight(frames[0].pBMP);
    // The dragged item is described by lockedType and lockedHue rather than by an object. It is
    // drawn with the ordinary picture, also on a female doll.
    const ITEM_TILE_DATA& tile = GetItemTile(CObjectManager::lockedType);
    CopyGumpToBuf(CarriedItemOp(CObjectManager::lockedHue, tile.flags), tile.animation + ITEM_ART_OFFSET, FIGURE_X,
                  FIGURE_Y, pixels, w, h);
}

// Hit with the male picture, also on a female doll; hidden items are found all the same.
int CPaperdollGump::GetPaperdollItem(int px, int py, int withBackpack)
{
    const CMobile* const mobile = Mobile();
    // Points left of or above the figure are turned away here, so the pixel lookup below gets no
    // negative coordinates. A minimized doll has no items to hit.
    if (mobile == nullptr || minimized != 0 || px < FIGURE_X || py < FIGURE_Y)
        return -1;
    for (int i = NUM_SORTED_LAYERS - 1; i >= 0; --i) {
        const int layer = eqSorted[i];
        const CDynamicObj* const item = mobile->equippedItem[layer];
        // Hair and beard are passed over, so a click on them reaches whatever lies beneath. The
        // backpack counts only when the caller asks for it.
        if (item == nullptr || layer == HAIR_LAYER || layer == BEARD_LAYER ||
            (withBackpack == 0 && layer == CMobile::LAYER_BACKPACK))
            continue;
        const int animation = GetItemTile(item->TileNumber()).animation;
        if (animation == 0 || animation > HIGHEST_HIT_ANIMATION)
            continue;
        // Pixel value 0 is a gap in the picture, and the search goes on to the layer below. A
        // point 10 right and 20 down from the figure's corner tests pixel (10, 20) of each
        // picture.
        if (GetGumpPixelAt(ItemArt(item), px - FIGURE_X, py - FIGURE_Y) != 0)
            return layer;
    }
    return -1;
}

void CPaperdollGump::DrawGump(RECT* clip)
{
    // An inactive doll keeps its rebuild flag, so the work waits until it is shown or hit tested.
    if (active != 0 && needsRebuild != 0)
        AssembleToBuffer();
    DrawFrameOfForm(clip, false);
}

// The picture is what is hit: it is brought up to date first.
bool CPaperdollGump::InThisGump(int px, int py)
{
    if (needsRebuild != 0)
        AssembleToBuffer();
    return OnFrameOfForm(px, py);
}

void CPaperdollGump::HandleLButtonDown(int px, int py)
{
    leftDown = 1;
    pressX = px;
    pressY = py;
    MoveToTop(0);
    clicks.Press();
    // The backpack is left out, so a press on it gives -1 and dragging moves the window. The click
    // handlers include it, which is how it can still be looked at or opened.
    pressedLayer = GetPaperdollItem(px, py, 0);
}

// An empty part of the doll moves it from the first pixel; a worn item is dragged off after the
// threshold.
void CPaperdollGump::HandleCapturedMouseMove(int px, int py)
{
    if (leftDown == 0)
        return;
    if (clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE)) {
        // Starting a drag may end in this window being deleted, so its members are read again only
        // if the watch says it still exists.
        GumpWatch self(this);
        HandleLeftDragStart();
        if (!self.Alive())
            return;
    }
    // After an item drag pressedLayer still holds that layer, so the doll stays where it is.
    if (pressedLayer == -1)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CPaperdollGump::HandleLButtonUp(int px, int py)
{
    leftDown = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        // A double click can run code that closes the doll; the cleanup below is then skipped, as
        // it would write to a deleted object.
        GumpWatch self(this);
        HandleDoubleLeftClick(px, py);
        if (!self.Alive())
            return;
    }
    pressedLayer = -1;
    MouseManager::SetCapture(nullptr);
}

void CPaperdollGump::MouseUpdate()
{
    if (!clicks.Expired())
        return;
    // The time ran out after one press. A button still held makes it a drag even without movement;
    // a released one makes it a single click, taken at the point of the press and not at the
    // pointer's present place.
    if (leftDown != 0) {
        clicks.dragging = 1;
        HandleLeftDragStart();
    } else {
        HandleSingleLeftClick(pressX, pressY);
    }
}

void CPaperdollGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CPaperdollGump::HandleMouseMove(int px, int py)
{
    if (Targeting())
        MouseManager::SetMouseMode(MOUSE_TARGET);
    else
        CGump::HandleMouseMove(px, py);
}

bool CPaperdollGump::OnProfileScroll(int px, int py) const
{
    const GumpSize scroll = GumpArtSize(PROFILE_ART);
    // The whole rectangle counts, including gaps in the scroll's picture.
    return px >= PROFILE_X && py >= PROFILE_Y && px <= PROFILE_X + scroll.width && py <= PROFILE_Y + scroll.height;
}

void CPaperdollGump::HandleSingleLeftClick(int px, int py)
{
    CMobile* const mobile = Mobile();
    const int layer = GetPaperdollItem(px, py, 1);
    if (layer == -1) {
        // The hint hangs on the player's backpack: without one there is nothing to show it on.
        CDynamicObj* const pack =
            pPlayerObject != nullptr ? pPlayerObject->equippedItem[CMobile::LAYER_BACKPACK] : nullptr;
        if (OnProfileScroll(px, py) && pack != nullptr)
            pack->Bark("Character Profile", PROFILE_TEXT_HUE, PROFILE_TEXT_FONT, this, 0);
        return;
    }
    // A layer other than -1 means GetPaperdollItem found both a mobile and an item in that layer,
    // so neither needs a null test here.
    CDynamicObj* const item = mobile->equippedItem[layer];
    if (Targeting())
        targetFunc(item);
    else
        ServerRequests::SendLook(item->serial);
}

void CPaperdollGump::HandleDoubleLeftClick(int px, int py)
{
    if (Targeting())
        return;
    // Comes before the hit test: a double click on the small form only restores the doll.
    if (minimized != 0) {
        MaximizeParentGump();
        return;
    }
    CMobile* const mobile = Mobile();
    const int layer = GetPaperdollItem(px, py, 1);
    if (layer == -1) {
        if (OnProfileScroll(px, py) && mobile != nullptr)
            RequestProfile(mobile->serial);
        return;
    }
    CDynamicObj* const item = mobile->equippedItem[layer];
    // A ghost can use only items of type 51; for the rest the player object shows the refusal as
    // its own text.
    if (PlayerIsGhost() && item->objectType != USABLE_WHEN_DEAD) {
        pPlayerObject->Bark("I am dead and cannot do that.", DEAD_TEXT_HUE, DEAD_TEXT_FONT, nullptr, 0);
        return;
    }
    // Objects whose serial lacks the item bit are left alone without a message.
    if ((item->serial & CDynamicObj::ITEM_SERIAL_BIT) != 0)
        CObjectManager::UseObject(item);
}

// Items come off the player's own doll only, and never off a ghost.
void CPaperdollGump::HandleLeftDragStart()
{
    CMobile* const mobile = Mobile();
    // pressedLayer is an array index below, so -1 has to be stopped here.
    if (mobile == nullptr || pressedLayer < 0 || ownDoll == 0 || PlayerIsGhost())
        return;
    CDynamicObj* const item = mobile->equippedItem[pressedLayer];
    // The layer is looked up again because the item may have gone since the press, and only one
    // item can be dragged at a time.
    if (item == nullptr || CObjectManager::inDrag != 0)
        return;
    // The press ends here: with leftDown at 0 further captured moves are ignored, and the fresh
    // timer keeps this press from also being taken as a click.
    leftDown = 0;
    clicks = {};
    RedrawFrame();
    CObjectManager::GetObject(item, 0);
}

// ---- The buttons.

void CGump::RequestMobileStat()
{
    CDynamicObj* const mobile = pObj;
    if (mobile == nullptr || !mobile->IsMobile())
        return;
    const bool player = mobile == pPlayerObject;
    // An open status window is raised instead of a second one being made, and only the player's
    // own is also maximized. The status query goes out in both cases.
    if (CGump* open = CGumpManager::GumpIsOpen(mobile, 0, 0, CGumpManager::contains)) {
        if (player)
            open->MaximizeParentGump();
        open->MoveToTop(0);
    } else {
        (EK_NEW CStatusGump(mobile, player ? 0 : 1))->PutInGump(nullptr);
    }
    ServerRequests::SendStatusQuery(mobile->serial);
}

void CGump::ToggleCombatMode()
{
    // The null test keeps a window without an object from matching a missing player.
    if (pObj != nullptr && pObj == pPlayerObject)
        ToggleCombat(-1);
}

void CGump::OpenTextGump()
{
    CGumpManager::OpenGump(nullptr, ID_JOURNAL, nullptr, 0);
}

void CGump::OpenSkillsGump()
{
    // Nothing opens here; only the request is sent, and without a player there is no serial to ask
    // for.
    if (pPlayerObject != nullptr)
        ServerRequests::SendSkillsQuery(pPlayerObject->serial);
}

void CGump::OpenChatGump()
{
    // An open chat window is just raised. Otherwise the hook asks for one, and while no hook is
    // set the button does nothing.
    if (CGumpManager::pChatGump != nullptr)
        CGumpManager::pChatGump->MoveToTop(0);
    else if (windowHooks.sendChatOpen != nullptr)
        windowHooks.sendChatOpen();
}

void CGump::OpenOptions()
{
    CGumpManager::OpenGump(nullptr, ID_OPTIONS, nullptr, 0);
}

void CGump::CallGM()
{
    DoHelpRequest();
}

// Only puts up the question; leaving is left to GotoMainMenu, which the question window receives
// as its first action.
void CGump::LogOut()
{
    (EK_NEW CYesNoGump(LOG_OUT_QUESTION, &CGump::GotoMainMenu, &CGump::CloseParentGump, this))->PutInGump(nullptr);
}
