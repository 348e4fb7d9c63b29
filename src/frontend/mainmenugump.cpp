#include "frontend/mainmenugump.h"

#include <algorithm>
#include <cstdlib>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "frontend/acctlogingump.h"
#include "frontend/credithandler.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mapaligneddumbgump.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/netglobals.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/renderhooks.h"
#include "render/gumpart.h"

namespace {

constexpr int CHEST_WIDTH = 640, CHEST_HEIGHT = 480;
constexpr int NO_WORLD_ART = 0;
constexpr int SETUP_PATH_CHARS = 200;
constexpr const char* DOCS_ADDRESS = "https://docs.solvan.example/";
constexpr const char* ACCOUNT_STATUS_ADDRESS = "https://accounts.solvan.example/status";

struct MENU_BUTTON {
    int screenX, screenY;
    int upArt;
    CButtonGump::Action action;
};
constexpr MENU_BUTTON MENU_BUTTONS[] = {
    {145, 199, 1014, &CGump::ShowIntro},
    {257, 130, 1020, &CGump::ViewDocs},
    {265, 155, 1023, &CGump::ViewAcctStatus},
    {253, 187, 1011, &CGump::PlayGame},
    {415, 199, 1017, &CGump::RunSetup},
    {258, 309, 1282, &CGump::QuitGame},
    {267, 285, 1285, &CGump::Credits},
};

// The chest's picture: whichever way it goes (the menu's last tick, or a window clearing that
// takes it first), the menu forgets it.
class CChestOverlayGump : public CMapAlignedDumbGump {
public:
    CChestOverlayGump() : CMapAlignedDumbGump(0, 0, nullptr, CHEST_WIDTH, CHEST_HEIGHT, NO_WORLD_ART, nullptr, -1)
    {
        ShowArt(CMainMenuGump::CHEST_FIRST_ART);
    }
    ~CChestOverlayGump() override
    {
        auto* menu = static_cast<CMainMenuGump*>(CGumpManager::pMainMenuGump);
        if (menu != nullptr && menu->chestOverlay == this)
            menu->chestOverlay = nullptr;
    }
    void ShowArt(int art)
    {
        std::uint16_t* frame = CurrentFrame();
        if (frame == nullptr)
            return;
        ClearBitmap(frame);
        CopyGumpToBuf(pixcpy, art, 0, 0, BitmapPixels(frame), BitmapWidth(frame), BitmapHeight(frame));
    }
};

}  // namespace

CMainMenuGump::CMainMenuGump() : CFrontEndGump(ART, X, Y, NAME)
{
    for (const MENU_BUTTON& button : MENU_BUTTONS)
        AddButton(button.screenX, button.screenY, button.upArt, button.action);
    ClearGameArea();
    if (!bChestOpening) {
        SetBackgroundGump(BACKGROUND_ART);
        return;
    }
    SetBackgroundGump(CHEST_BACKGROUND_ART);
    chestOverlay = EK_NEW CChestOverlayGump;
    chestOverlay->PutInGump(nullptr);
    chestTicks = CHEST_TICKS;
}

CMainMenuGump::~CMainMenuGump()
{
    // The overlay's destructor asks the menu pointer: it still names this menu here.
    delete chestOverlay;
    if (CGumpManager::pMainMenuGump == this)
        CGumpManager::pMainMenuGump = nullptr;
}

bool CMainMenuGump::InThisGump(int px, int py)
{
    return chestTicks == 0 && CFrontEndGump::InThisGump(px, py);
}

void CMainMenuGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
}

void CMainMenuGump::HandleMouseMove(int, int)
{
    MouseManager::SetMouseMode(MOUSE_POINTER);
}

void CMainMenuGump::HandleAnimate()
{
    if (chestTicks != 0) {
        if (chestOverlay != nullptr) {
            chestOverlay->MoveToTop(1);
            if (chestTicks <= CHEST_MOVING_TICKS)
                static_cast<CChestOverlayGump*>(chestOverlay)->ShowArt(CHEST_BACKGROUND_ART - chestTicks);
        }
        --chestTicks;
        return;
    }
    if (chestOverlay != nullptr) {
        SetBackgroundGump(BACKGROUND_ART);
        delete chestOverlay;
    }
}

CMainMenuGump* OpenMainMenu()
{
    auto* menu = EK_NEW CMainMenuGump;
    CGumpManager::pMainMenuGump = menu;
    menu->PutInGump(nullptr);
    // Above the menu from the start: raised first by the menu's tick, it would meet the walk over
    // the windows again and take two of its ticks at once.
    if (menu->chestOverlay != nullptr)
        menu->chestOverlay->MoveToTop(1);
    return menu;
}

void ReturnToTheMainMenuWindow()
{
    if (CGumpManager::pMainMenuGump != nullptr)
        CGumpManager::pMainMenuGump->active = 1;
    else
        OpenMainMenu();
}

void GotoMainMenu()
{
    if (CApp::pSock != nullptr) {
        SendLogout();
        // The poll of this connection may be what runs now: it goes once that ends.
        CClientSock::Retire(CApp::pSock);
        CApp::pSock = nullptr;
    }
    inGame = 0;
    attemptedLogin = 0;
    CGumpManager::fLoggingIn = 1;
    gotUserServer = 0;
    CApp::pSock = EK_NEW CClientSock;
    CApp::ResetAll();
    CGumpManager::SaveDesktop();
    // The layout is saved once: a later return from the front end must not write the empty
    // desktop over it.
    isConnected = 0;
    CGumpManager::ClearDesktop();
    RenderHooks::SetWorldViewActive(false);
    setWindowText("");
    ClearMainBitmap();
    delete CGumpManager::pMainMenuGump;
    OpenMainMenu();
}

void CGump::GotoMainMenu()
{
    ::GotoMainMenu();
}

void CGump::PlayGame()
{
    active = 0;
    auto* screen = EK_NEW CAcctLoginGump;
    CGumpManager::pAcctLoginGump = screen;
    if (CApp::acctFirstName[0] != '\0') {
        screen->account->SetText(CApp::acctFirstName);
        screen->account->RedrawFrame();
    }
    if (skipAcctLogin) {
        screen->password->SetText(CApp::acctPassword);
        screen->password->RedrawFrame();
    }
    screen->PutInGump(nullptr);
}

void CGump::ShowIntro()
{
    // The menu goes first, so that its chest plays again from the start.
    delete this;
    ShowIntroAnim();
    OpenMainMenu();
}

void CGump::ViewDocs()
{
    SwitchToWindowedMode();
    OpenWebBrowser(DOCS_ADDRESS);
}

void CGump::ViewAcctStatus()
{
    SwitchToWindowedMode();
    OpenWebBrowser(ACCOUNT_STATUS_ADDRESS);
}

void CGump::RunSetup()
{
    char path[SETUP_PATH_CHARS] = {};
    getInstallCDPath(path, SETUP_PATH_CHARS);
    if (path[0] != '\0')
        return;
    active = 0;
    CGumpManager::ErrorGump("CD path not found!", CGumpManager::pMainMenuGump, 1, 0, false);
}

void CGump::Credits()
{
    CreditHandler roll;
    if (!roll.ShowCredits())
        EKReport::message("CGump::Credits: there is no credits roll to show; the main menu stays.\n");
}

void CGump::QuitGame()
{
    std::exit(0);
}

void CGump::DoStartGame()
{
    StartGame();
}
