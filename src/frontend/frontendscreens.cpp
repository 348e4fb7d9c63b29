/*
 * Carries out the login code's requests on the real front-end windows. A character list is built
 * in two stages: NewCharacterList makes a hidden one, AddChar fills it, and ShowCharacterList puts
 * it in place of the shown one. The shown windows are reached through the pointers of
 * CGumpManager, while the list being filled is held only by pendingList. InstallFrontEnd has to
 * run before these functions are reached through the hooks.
 */
#include "frontend/frontendscreens.h"

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "frontend/charstatgump.h"
#include "frontend/logingump.h"
#include "frontend/mainmenugump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/scrollchoicegump.h"
#include "gui/waitinggump.h"
#include "gui/windowhooks.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "render/renderhooks.h"

namespace {

CFrontEndScreens frontEndScreens;
void (*abandonServerChoice)() = nullptr;

CLoginGump* ShownList()
{
    return static_cast<CLoginGump*>(CGumpManager::pLoginGump);
}

// The game-server chooser closed without a choice: the main menu comes back and the login ends.
void AbandonServerChoice()
{
    // The menu returns first; then the handler saved by InstallFrontEnd runs, if there was one.
    ReturnToTheMainMenuWindow();
    if (abandonServerChoice != nullptr)
        abandonServerChoice();
}

void ShowConnectionLost()
{
    CLoginScreens::Current().ShowError("Connection lost", LoginWindow::NONE, MessageStyle::PLAIN, true);
}

bool LoginStatusShown()
{
    return CGumpManager::pLoginStatusGump != nullptr;
}

void LogInAgain()
{
    Do_AcctLogin(CApp::acctFirstName, CApp::acctPassword, CApp::nextLoginKey);
}

}  // namespace

bool CFrontEndScreens::AccountLoginExists()
{
    return CGumpManager::pAcctLoginGump != nullptr;
}

void CFrontEndScreens::DeactivateAccountLogin()
{
    if (CGumpManager::pAcctLoginGump != nullptr)
        CGumpManager::pAcctLoginGump->active = 0;
}

// A list left from an unfinished fill is deleted first, since pendingList is its only owner.
void CFrontEndScreens::NewCharacterList()
{
    delete pendingList;
    pendingList = EK_NEW CLoginGump;
}

// The list being filled takes precedence over the shown one; with neither, the character is
// dropped.
void CFrontEndScreens::AddChar(const char* name, const char* password, int slot)
{
    CLoginGump* const list = pendingList != nullptr ? pendingList : ShownList();
    if (list != nullptr)
        list->AddChar(name, password, slot);
}

void CFrontEndScreens::RemoveChar(int slot)
{
    if (CLoginGump* const list = ShownList())
        list->RemoveChar(slot);
}

void CFrontEndScreens::ShowCharacterList()
{
    if (pendingList == nullptr)
        return;
    // The old list goes before the pointer changes; its destructor clears pLoginGump only while
    // that still points to it.
    delete CGumpManager::pLoginGump;
    CGumpManager::pLoginGump = pendingList;
    pendingList->PutInGump(nullptr);
    pendingList = nullptr;
}

bool CFrontEndScreens::CharacterListExists()
{
    return CGumpManager::pLoginGump != nullptr;
}

void CFrontEndScreens::ActivateCharacterList()
{
    if (CGumpManager::pLoginGump != nullptr)
        CGumpManager::pLoginGump->active = 1;
}

// The list's destructor sets pLoginGump to null, so a second call deletes nothing.
void CFrontEndScreens::CloseCharacterList()
{
    delete CGumpManager::pLoginGump;
}

void CFrontEndScreens::CharacterListEnter()
{
    if (CGumpManager::pLoginGump != nullptr)
        CGumpManager::pLoginGump->HandleEnter();
}

void CFrontEndScreens::CloseFrontEnd()
{
    CloseLoginStatus();
    delete pendingList;
    // The destructor of CLoginGump knows only pLoginGump, so pendingList must be cleared by hand.
    pendingList = nullptr;
    delete CGumpManager::pLoginGump;
    CloseCharacterCreation();
}

void CFrontEndScreens::CloseHintWindow()
{
    delete CGumpManager::pHintGump;
}

// True means that the hint window's button now starts the game in place of its former action. The
// IsWaitingGump test has to precede the cast to CWaitingGump. False leaves the start to the
// caller.
bool CFrontEndScreens::DeferStartToHintWindow()
{
    CGump* const hint = CGumpManager::pHintGump;
    if (hint == nullptr || !hint->IsWaitingGump())
        return false;
    CButtonGump* const button = static_cast<CWaitingGump*>(hint)->Button();
    if (button == nullptr)
        return false;
    button->action = &CGump::DoStartGame;
    return true;
}

void CFrontEndScreens::SetLoggingIn(bool loggingIn)
{
    CGumpManager::fLoggingIn = loggingIn ? 1 : 0;
}

// The leading :: selects the free function; without it the method would call itself without end.
void CFrontEndScreens::GotoMainMenu()
{
    ::GotoMainMenu();
}

void CFrontEndScreens::ActivateWorldView()
{
    RenderHooks::SetWorldViewActive(true);
}

void InstallFrontEnd()
{
    CLoginScreens::Install(&frontEndScreens);
    InstallServerChooserHooks();
    // The existing handler is saved before it is replaced, because AbandonServerChoice still calls
    // it.
    abandonServerChoice = serverChooserHooks.abandon;
    serverChooserHooks.abandon = AbandonServerChoice;
    windowHooks.returnToMainMenu = GotoMainMenu;
    linkLossHooks = LINK_LOSS_HOOKS{
        .loginStatusShown = LoginStatusShown,
        .showConnectionLost = ShowConnectionLost,
        .logInAgain = LogInAgain,
    };
}
