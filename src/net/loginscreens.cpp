#include "net/loginscreens.h"

#include "foundation/ekreport.h"
#include "gui/gumpmanager.h"

namespace {

CLoginScreens standIn;
CLoginScreens* installed = nullptr;

void Asked(const char* what)
{
    EKReport::message("CLoginScreens: no login screens: %s\n", what);
}

}  // namespace

const char* LoginWindowName(LoginWindow window)
{
    switch (window) {
    case LoginWindow::NONE:
        return "none";
    case LoginWindow::MAIN_MENU:
        return "main menu";
    case LoginWindow::ACCOUNT_LOGIN:
        return "account login";
    case LoginWindow::CHARACTER_LIST:
        return "character list";
    case LoginWindow::CITY_CHOICE:
        return "city choice";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

CLoginScreens& CLoginScreens::Current()
{
    return installed != nullptr ? *installed : standIn;
}

// Takes effect at the next Current() call; a reference fetched earlier still leads to the previous
// screens.
void CLoginScreens::Install(CLoginScreens* screens)
{
    installed = screens;
}

void CLoginScreens::CloseLoginStatus()
{
    Asked("close the login status window");
}

bool CLoginScreens::LoginStatusShown()
{
    return false;
}

void CLoginScreens::ShowWaiting(const char* text, LoginWindow behind, bool cancellable)
{
    EKReport::message("CLoginScreens: no login screens: waiting window \"%s\" before the %s%s\n", text,
                      LoginWindowName(behind), cancellable ? ", cancellable" : "");
}

// The owner appears only in the log line, since the box is opened with a null owner. The
// enumerators' values are passed on as the style number, so PLAIN must stay 0 and LOGIN 1.
void CLoginScreens::ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu)
{
    EKReport::message("CLoginScreens: no login screens: message \"%s\" before the %s\n", text, LoginWindowName(owner));
    CGumpManager::ErrorGump(text, nullptr, static_cast<int>(style), toMainMenu ? 1 : 0, false);
}

bool CLoginScreens::AccountLoginExists()
{
    return false;
}

void CLoginScreens::DeactivateAccountLogin()
{
    Asked("deactivate the account login screen");
}

// Lists the entries in the log and picks none, so SelectGameServer is not called from here. The
// form has no use without a window and stays unnamed.
void CLoginScreens::ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM&)
{
    for (int n = 0; n < count; ++n)
        EKReport::message("CLoginScreens: no login screens: game server %u \"%s\"\n",
                          static_cast<unsigned>(entries[n].value), entries[n].text);
}

void CLoginScreens::NewCharacterList()
{
    Asked("new character list");
}

// The password parameter is left unnamed and stays out of the log.
void CLoginScreens::AddChar(const char* name, const char*, int slot)
{
    EKReport::message("CLoginScreens: no login screens: character %d \"%s\"\n", slot, name);
}

void CLoginScreens::RemoveChar(int) {}

void CLoginScreens::ShowCharacterList()
{
    Asked("show the character list");
}

bool CLoginScreens::CharacterListExists()
{
    return false;
}

void CLoginScreens::ActivateCharacterList() {}

void CLoginScreens::CloseCharacterList() {}

void CLoginScreens::CharacterListEnter()
{
    Asked("play the selected character");
}

void CLoginScreens::CloseFrontEnd()
{
    Asked("close the front-end windows");
}

void CLoginScreens::CloseHintWindow() {}

bool CLoginScreens::DeferStartToHintWindow()
{
    return false;
}

void CLoginScreens::SetLoggingIn(bool) {}

void CLoginScreens::GotoMainMenu()
{
    Asked("return to the main menu");
}

void CLoginScreens::ActivateWorldView()
{
    Asked("activate the world view");
}

void CLoginScreens::RedrawSpeechLine() {}

// This and LoadDesktop do real work even in the base class, so StartGame restores the layout
// through any screens that do not override them.
void CLoginScreens::ClearDesktop()
{
    CGumpManager::ClearDesktop();
}

void CLoginScreens::LoadDesktop()
{
    CGumpManager::LoadDesktop();
}

void CLoginScreens::SetWaitCursor(bool) {}
