/*
 * Puts the login road's requests on the screen with real windows. Waiting and message boxes share
 * one slot, CGumpManager::pLoginStatusGump, so a new box replaces the old one. The server chooser
 * is filled here once and then works through serverChooserHooks, which lead back to the selection,
 * sorting and abandoning functions; InstallServerChooserHooks therefore has to run before the
 * chooser is used.
 */
#include "net/loginwindows.h"

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputwindow.h"
#include "gui/mousemanager.h"
#include "gui/scrollchoicegump.h"
#include "gui/waitinggump.h"
#include "net/clientsock.h"
#include "net/gameservers.h"
#include "net/loginroad.h"
#include "net/netglobals.h"
#include "net/pingtest.h"

namespace {

// The pointers are read at the moment of the call, so the result is null for NONE and also for a
// window whose pointer is not set.
CGump* WindowOf(LoginWindow window)
{
    switch (window) {
    case LoginWindow::NONE:
        return nullptr;
    case LoginWindow::MAIN_MENU:
        return CGumpManager::pMainMenuGump;
    case LoginWindow::ACCOUNT_LOGIN:
        return CGumpManager::pAcctLoginGump;
    case LoginWindow::CHARACTER_LIST:
        return CGumpManager::pLoginGump;
    case LoginWindow::CITY_CHOICE:
        return CGumpManager::pCityChoiceGump;
    }
    return nullptr;
}

ServerSortKey KeyOf(ServerSortKind kind)
{
    switch (kind) {
    case SORT_TIME_ZONE:
        return ServerSortKey::TIME_ZONE;
    case SORT_FULLNESS:
        return ServerSortKey::FULLNESS;
    case SORT_CONNECTION:
        return ServerSortKey::CONNECTION;
    }
    return ServerSortKey::TIME_ZONE;
}

void SortChooser(CScrollChoiceGump* chooser, ServerSortKind kind)
{
    const ServerSortKey key = KeyOf(kind);
    // The pings must be measured before SortServers, so that the order by connection rests on
    // fresh results. The other two sorts skip the test, which blocks the main loop.
    if (key == ServerSortKey::CONNECTION)
        TestPings();
    const SERVER_ORDER sorted = SortServers(key);
    chooser->RemoveAllItems();
    for (const int server : sorted.order) {
        // The line's text is valid only for a short time, so each line is added as soon as it is
        // fetched.
        const SERVER_CHOICE line = SortedServerChoice(server);
        chooser->AddItem(line.value, line.text, line.hue);
    }
    // Only the mark of the chosen sort is renewed; the other entries of `marks` keep their values.
    chooser->marks[kind] = sorted.mark;
    chooser->RedrawFrame();
}

void AbandonLogin()
{
    if (CApp::pSock != nullptr)
        CApp::pSock->Close();
    attemptedLogin = 0;
}

}  // namespace

// The sort and abandon functions are local to this unit, so the hooks are the chooser's way to
// them. The whole structure is assigned at once, replacing any hooks set before.
void InstallServerChooserHooks()
{
    serverChooserHooks = SERVER_CHOOSER_HOOKS{
        .select = SelectGameServer,
        .sort = SortChooser,
        .abandon = AbandonLogin,
    };
}

// Deleting a null pointer does nothing, so this may be called with no box open.
void CLoginWindows::CloseLoginStatus()
{
    // The box's destructor clears the pointer.
    delete CGumpManager::pLoginStatusGump;
}

bool CLoginWindows::LoginStatusShown()
{
    return CGumpManager::pLoginStatusGump != nullptr;
}

void CLoginWindows::ShowWaiting(const char* text, LoginWindow behind, bool cancellable)
{
    // The old box must go before the new one is stored: its destructor clears pLoginStatusGump and
    // would otherwise wipe out the new pointer.
    CloseLoginStatus();
    auto* box = EK_NEW CWaitingGump(-1, -1, text, WindowOf(behind), 1, 1, 0, false);
    // Button() may return null, so it is checked first; a cancellable box keeps its button as
    // built.
    if (CButtonGump* cancel = box->Button(); cancel != nullptr && !cancellable)
        cancel->active = 0;
    CGumpManager::pLoginStatusGump = box;
    box->PutInGump(nullptr);
}

void CLoginWindows::ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu)
{
    CloseLoginStatus();
    // The returned box is kept as the login status window, so the next CloseLoginStatus deletes
    // it.
    CGumpManager::pLoginStatusGump =
        CGumpManager::ErrorGump(text, WindowOf(owner), static_cast<int>(style), toMainMenu ? 1 : 0, false);
}

void CLoginWindows::ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM& form)
{
    auto* chooser = EK_NEW CScrollChoiceGump(CGumpManager::pMainMenuGump, form.art);
    for (int n = 0; n < count; ++n)
        chooser->AddItem(entries[n].value, entries[n].text, entries[n].hue);
    chooser->SetHeader(form.heading);
    if (form.listBottom != 0)
        chooser->listArea.bottom = form.listBottom;
    // Drawn only after the lines, the heading and the list's lower edge are set, so that one
    // redraw shows them all.
    chooser->RedrawFrame();
    chooser->PutInGump(nullptr);
    CGumpManager::modalGump = chooser;
}

void CLoginWindows::RedrawSpeechLine()
{
    // The input window may not exist yet, in which case there is nothing to redraw.
    if (CApp::pInputWindow != nullptr)
        CApp::pInputWindow->DrawTextLine();
}

// The cursor mode is asked again at once, so that the cursor shows the wait while the test blocks
// the main loop and the plain pointer once it ends.
void CLoginWindows::SetWaitCursor(bool waiting)
{
    if (waiting)
        MouseManager::SetWait();
    else
        MouseManager::ReleaseWait();
    MouseManager::SetMouseMode(MOUSE_POINTER);
}
