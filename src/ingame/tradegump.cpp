/*
 * Runs the window of a trade between the player and a partner: two container windows as children,
 * both names drawn into the frame's bitmap, and an acceptance box for each party. The sides are
 * found through their containers' serials at each use instead of being stored, so a container that
 * has gone yields null, not a stale pointer. A click on the player's box only sends a request;
 * SetAccepted is what sets both boxes to a given state. The destructor cuts the link to the
 * partner, then deletes the sides, then releases the containers, and that order must stay.
 */
#include "ingame/tradegump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/mousemanager.h"
#include "gui/togglecontrol.h"
#include "ingame/containergump.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"

namespace {

// A trade container, unless its destruction is under way: the trading partner may be among what
// it releases, and the trade his release ends must neither show it nor release it again.
CContainerObj* ContainerOf(std::uint32_t serial)
{
    // Serial 0 stands for no object and is not looked up. The object's kind is tested before the
    // cast, so the serial of something else gives null.
    CDynamicObj* const object = serial != 0 ? CObjectManager::GetDynamicObjById(serial) : nullptr;
    CContainerObj* const container =
        object != nullptr && object->IsContainer() ? static_cast<CContainerObj*>(object) : nullptr;
    return container != nullptr && container->releasing == 0 ? container : nullptr;
}

// The third measure (the baseline) of a text in the window's font.
int Baseline(const char* text)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(CTradeGump::FONT, text, &w, &h, &baseline);
    return baseline;
}

}  // namespace

// Both the flag and the name must match before the cast, so another window that answers
// IsTradeGump gives null.
CTradeGump* AsTradeWindow(CGump* window)
{
    return window != nullptr && window->IsTradeGump() && std::strcmp(window->name, CTradeGump::NAME) == 0
               ? static_cast<CTradeGump*>(window)
               : nullptr;
}

// Needs no window, so it can be asked before one is made. The constructor takes its sizes from
// these two pieces of art, and a width of 0 would leave nothing to show.
bool CTradeGump::CanOpen()
{
    return GumpArtSize(FRAME_ART).width > 0 && GumpArtSize(SIDE_ART).width > 0;
}

// The partner is remembered by serial, 0 for none, so that the destructor can look him up again
// instead of following a pointer to someone already gone.
CTradeGump::CTradeGump(CMobile* partner, std::uint32_t ownSerial, std::uint32_t theirSerial, const char* theirName)
    : CGump(0, 0, nullptr, partner, 1, GumpArtSize(FRAME_ART).width, GumpArtSize(FRAME_ART).height),
      partnerSerial(partner != nullptr ? partner->serial : 0),
      ownContainer(ownSerial),
      partnerContainer(theirSerial)
{
    name = NAME;
    gumpArt = FRAME_ART;
    // A name too long for the array is cut and still terminated.
    if (theirName != nullptr)
        std::snprintf(partnerName, sizeof partnerName, "%s", theirName);
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    // The art is copied into a bitmap of the window's own because the names are drawn on top of
    // it.
    if (frames[0].pBMP != nullptr)
        CopyGumpToBuf(tp_pixcpy, FRAME_ART, 0, 0, BitmapPixels(frames[0].pBMP), rowStride, height);
    DrawNames();
    MakeSide(ownContainer, OWN_SIDE_X, OWN_SIDE_Y);
    MakeSide(partnerContainer, PARTNER_SIDE_X, PARTNER_SIDE_Y);
    ownBox = MakeBox(OWN_BOX_X, OWN_BOX_Y, false);
    partnerBox = MakeBox(PARTNER_BOX_X, PARTNER_BOX_Y, true);
    // This link back is what the destructor clears, and only if it still points to this window, so
    // a newer trade window of the same partner keeps its link.
    if (partner != nullptr)
        partner->pTradeGump = this;
}

CTradeGump::~CTradeGump()
{
    // The window and its partner forget each other first: a container the server named may be the
    // partner himself, whose release would otherwise close this window a second time.
    if (CDynamicObj* const partner = CObjectManager::GetDynamicObjById(partnerSerial);
        partner != nullptr && partner->IsMobile() && static_cast<CMobile*>(partner)->pTradeGump == this)
        static_cast<CMobile*>(partner)->pTradeGump = nullptr;
    ForgetShownObject();
    pObj = nullptr;
    // The sides go next: both may show one container, or another window its own, so that once the
    // containers are released no side is left to read one.
    DeleteChildren();
    // Each serial is looked up just before its release, so a container that the first release has
    // already freed or begun to release is not released twice.
    for (const std::uint32_t serial : {ownContainer, partnerContainer})
        if (CContainerObj* const container = ContainerOf(serial))
            container->Release();
}

void CTradeGump::DrawNames()
{
    if (frames[0].pBMP == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const RECT clip{0, 0, width, height};
    // The player's name takes its baseline from the fixed text "Aq". The partner's uses the
    // measure of the name itself, which is needed anyway for its width.
    FontManager::DrawStringBuf(OWN_NAME_X, Baseline("Aq") + OWN_NAME_Y, FONT, HUE, CApp::name, pixels, rowStride,
                               &clip);
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(FONT, partnerName, &w, &h, &baseline);
    // Right-aligned: a name 60 pixels wide starts 60 pixels left of PARTNER_NAME_RIGHT.
    FontManager::DrawStringBuf(PARTNER_NAME_RIGHT - w, baseline + PARTNER_NAME_Y, FONT, HUE, partnerName, pixels,
                               rowStride, &clip);
}

// A serial that cannot be shown costs only its side: the reason is logged and the window still
// opens.
void CTradeGump::MakeSide(std::uint32_t serial, int sideX, int sideY)
{
    CContainerObj* const container = ContainerOf(serial);
    if (container == nullptr) {
        EKReport::warning("CTradeGump::CTradeGump: 0x%08X is no container; its side is empty.\n", serial);
        return;
    }
    // A container has one window: a second would be left showing it once it is released.
    if (container->pContainerGump != nullptr && IsLiveGump(container->pContainerGump, __FILE__, __LINE__)) {
        EKReport::warning("CTradeGump::CTradeGump: 0x%08X is shown already; its side is empty.\n", serial);
        return;
    }
    const GumpSize size = GumpArtSize(SIDE_ART);
    auto* side = EK_NEW CContainerGump(sideX, sideY, this, container, 1, size.width, size.height, SIDE_ART);
    // Side accepts a container window only if this link names the trade, so without it OwnSide
    // would stay null and SendTrade would send nothing.
    side->tradeWindow = this;
    side->PutInGump(this);
}

CToggleControl* CTradeGump::MakeBox(int boxX, int boxY, bool locked)
{
    auto* box = EK_NEW CToggleControl(boxX, boxY, this, BOX_OFF_ART, BOX_ON_ART, FONT, HUE, "", false, BOX_OFF_ART,
                                      BOX_ON_ART);
    box->hoverOffArt = BOX_OFF_HOVER_ART;
    box->hoverOnArt = BOX_ON_HOVER_ART;
    box->locked = locked ? 1 : 0;
    // The hover art and the lock are set after the box was constructed, so it is drawn again with
    // them.
    box->RedrawFrame();
    box->PutInGump(this);
    return box;
}

// Null when the container is gone or being released, when it has no window, or when its window
// belongs to something other than this trade.
CContainerGump* CTradeGump::Side(std::uint32_t serial) const
{
    CContainerObj* const container = ContainerOf(serial);
    CContainerGump* const side = container != nullptr ? AsContainerWindow(container->pContainerGump) : nullptr;
    return side != nullptr && side->tradeWindow == this ? side : nullptr;
}

CContainerGump* CTradeGump::OwnSide() const
{
    return Side(ownContainer);
}

CContainerGump* CTradeGump::PartnerSide() const
{
    return Side(partnerContainer);
}

// Does nothing without a connection or once the player's own side is gone. The partner's side is
// not required.
void CTradeGump::SendTrade(std::uint8_t action, std::uint32_t value) const
{
    if (CApp::pSock == nullptr || OwnSide() == nullptr)
        return;
    PacketStorage<PDSTRUCT_TRADE> packet;
    PacketManager::MakePacket(&packet, action, ownContainer, value, 0);
    CApp::pSock->SendPacket(&packet);
}

void CTradeGump::SendCancel() const
{
    SendTrade(CANCEL, 0);
}

// Both boxes must exist, as they do once the constructor has run. Nothing is sent from here.
void CTradeGump::SetAccepted(bool own, bool partner)
{
    for (const auto& [box, state] : {std::pair{ownBox, own}, std::pair{partnerBox, partner}}) {
        box->state = state;
        box->RedrawFrame();
    }
}

// The box has already switched when this runs, so its state is what the player wants. A click on
// an empty box sends 1, and the box is then emptied again until SetAccepted fills it. The
// partner's box is ignored.
void CTradeGump::HandleUpdate(CGump* control)
{
    if (control != ownBox || OwnSide() == nullptr || CApp::pSock == nullptr)
        return;
    SendTrade(ACCEPT, ownBox->state ? 1 : 0);
    ownBox->state = !ownBox->state;
    ownBox->RedrawFrame();
}

void CTradeGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    // While the trade can still be cancelled, the request is sent and the window stays open.
    // Otherwise SendCancel would send nothing, so the window closes itself.
    if (OwnSide() != nullptr && CApp::pSock != nullptr) {
        SendCancel();
        return;
    }
    delete this;
}

// The press point stays fixed for the whole drag, and moves are measured from it: pressed at (40,
// 10), a move to (45, 12) shifts the window by (5, 2).
void CTradeGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressed = 1;
    pressX = px;
    pressY = py;
}

void CTradeGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CTradeGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}
