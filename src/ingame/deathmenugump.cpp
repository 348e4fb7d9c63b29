/*
 * Asks the player after death whether to go on as a ghost or be resurrected with penalties, and
 * sends the answer in a death packet. The picture and its two captions are drawn once, in the
 * constructor; the two buttons are child windows whose actions are CGump methods, which check the
 * window's kind and pass the call on. The ghost answer also deletes the window, while the
 * resurrect answer leaves it open. OpenDeathMenu links the window and makes it modal, and the
 * destructor takes that mark back.
 */
#include "ingame/deathmenugump.h"

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "render/bitmapbuffer.h"
#include "gui/framedrawing.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"

namespace {

constexpr int TEXT_FONT = 1;
constexpr int TEXT_HUE = 902;
constexpr int TEXT_X = 60;
constexpr int BUTTON_X = 20;
constexpr int GHOST_Y = 20;
constexpr int RESURRECT_Y = 60;
constexpr int BUTTON_ART = 5050, BUTTON_PRESSED_ART = 5051;
constexpr std::uint8_t RESURRECT_HERE = 1;
constexpr std::uint8_t PLAY_AS_GHOST = 2;

void SendDeathChoice(std::uint8_t choice)
{
    // Without a connection nothing is sent, yet ChoosePlayAsGhost still closes the window.
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_DEATH> packet;
    PacketManager::MakePacket(&packet, choice);
    CApp::pSock->SendPacket(&packet);
}

}  // namespace

// Half the window's size is taken off the centre of the game area: an area of 800 x 600 gives 400
// - 140 = 260 and 300 - 50 = 250.
CDeathMenuGump::CDeathMenuGump()
    : CGump(GraphicManager::getGameplayWindowPixelWidthHalved() - WIDTH / 2,
            GraphicManager::getGameplayWindowPixelHeightHalved() - HEIGHT / 2, nullptr, nullptr, 1, WIDTH, HEIGHT)
{
    name = NAME;
    gumpArt = ART;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    DrawResized(ART, frames[0].pBMP, 1);
    int w = 0, h = 0, t = 0;
    FontManager::CalcInfo(TEXT_FONT, "Aq", &w, &h, &t);
    const RECT clip{0, 0, width, height};
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    FontManager::DrawStringBuf(TEXT_X, t + GHOST_Y, TEXT_FONT, TEXT_HUE, "Play As Ghost", pixels, rowStride, &clip);
    FontManager::DrawStringBuf(TEXT_X, t + RESURRECT_Y, TEXT_FONT, TEXT_HUE, "Resurrect With Penalties", pixels,
                               rowStride, &clip);
    (EK_NEW CButtonGump(BUTTON_X, GHOST_Y, this, CButtonGump::PUSH, 0, &CGump::PlayAsGhost, BUTTON_ART,
                        BUTTON_PRESSED_ART, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(BUTTON_X, RESURRECT_Y, this, CButtonGump::PUSH, 0, &CGump::ResurrectHere, BUTTON_ART,
                        BUTTON_PRESSED_ART, 0))
        ->PutInGump(this);
}

CDeathMenuGump::~CDeathMenuGump()
{
    // Another window may be the modal one by now, so the pointer is cleared just when it names
    // this window; left set, it would point at freed memory.
    if (CGumpManager::modalGump == this)
        CGumpManager::modalGump = nullptr;
}

void CDeathMenuGump::DrawGump(RECT* clip)
{
    if (active != 0)
        CGump::DrawGump(clip);
}

bool CDeathMenuGump::InThisGump(int px, int py)
{
    return active != 0 && px >= 0 && py >= 0 && px < WIDTH && py < HEIGHT;
}

void CDeathMenuGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
}

void CDeathMenuGump::HandleLButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

void CDeathMenuGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

void CDeathMenuGump::HandleMouseMove(int, int)
{
    MouseManager::SetMouseMode(MOUSE_POINTER);
}

void CDeathMenuGump::ChoosePlayAsGhost()
{
    // The packet goes out before the deletion, and no member is used after it.
    SendDeathChoice(PLAY_AS_GHOST);
    delete this;
}

void CDeathMenuGump::ChooseResurrect()
{
    SendDeathChoice(RESURRECT_HERE);
}

void OpenDeathMenu()
{
    auto* menu = EK_NEW CDeathMenuGump;
    menu->PutInGump(nullptr);
    CGumpManager::modalGump = menu;
}

void CGump::PlayAsGhost()
{
    if (IsDeathMenuGump())
        static_cast<CDeathMenuGump*>(this)->ChoosePlayAsGhost();
}

void CGump::ResurrectHere()
{
    if (IsDeathMenuGump())
        static_cast<CDeathMenuGump*>(this)->ChooseResurrect();
}
