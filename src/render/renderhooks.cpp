/*
 * Turns the renderer's requests into calls on the window classes, the game socket and the effect
 * gumps. The functions keep no state of their own: they work through GraphicManager::pMapGump and
 * CApp::pSock, and SetWorldViewActive and SendPlayAsGhost do nothing while theirs is null.
 * CreateWorldView therefore has to run before SetWorldViewActive has an effect.
 */
#include "render/renderhooks.h"

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "ingame/deathmenugump.h"
#include "ingame/mapgump.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"

namespace {

constexpr std::uint8_t PLAY_AS_GHOST = 2;

}  // namespace

void RenderHooks::FitWindowsToScreen()
{
    CGumpManager::ResizeWindow();
}

void RenderHooks::CreateWorldView()
{
    GraphicManager::pMapGump = EK_NEW CMapGump;
    GraphicManager::pMapGump->active = 0;
}

void RenderHooks::SetWorldViewActive(bool active)
{
    if (GraphicManager::pMapGump != nullptr)
        GraphicManager::pMapGump->active = active ? 1 : 0;
}

void RenderHooks::DrawWindowsAndShowFrame()
{
    RECT screen{0, 0, screenWidth, screenHeight};
    CGumpManager::DrawAllGumps(&screen, 1);
}

void RenderHooks::ShowTextInMiddle(const char* text, int hue, int font)
{
    CBarkGump* shown = CBarkGump::Create(nullptr, text, hue, font, nullptr, 0);
    if (shown == nullptr)
        return;
    // Half the text's size is taken off the middle of the view: with a half width of 320 and a
    // text 101 wide, x becomes 320 - 50 = 270.
    shown->x = shown->unclampedX = GraphicManager::getGameplayWindowPixelWidthHalved() - shown->width / 2;
    shown->y = shown->unclampedY = GraphicManager::getGameplayWindowPixelHeightHalved() - shown->height / 2;
}

void RenderHooks::SendPlayAsGhost()
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_DEATH> death;
    PacketManager::MakePacket(&death, PLAY_AS_GHOST);
    CApp::pSock->SendPacket(&death);
}

void RenderHooks::OpenDeathMenu()
{
    ::OpenDeathMenu();
}

ATTACHED_EFFECT RenderHooks::AttachedEffect(const CGump* effect)
{
    // The cast is unchecked, so effect must be non-null and really a CMissileGump.
    const auto* fixed = static_cast<const CMissileGump*>(effect);
    return {fixed->art, fixed->angle, fixed->nextOnMobile};
}
