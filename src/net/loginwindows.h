#pragma once
// The login road's windows of the window framework, until the front-end screens exist: the
// waiting and message windows (CWaitingGump) that become CGumpManager::pLoginStatusGump, the
// game-server chooser (CScrollChoiceGump in its server-list form, owned by the main menu) with its
// choice and sorts, the wait cursor of the ping test and the speech line's redraw. The other
// screens stay with the stand-in of CLoginScreens. The composition root installs one; the front
// end derives its screens from it.

#include "net/loginscreens.h"

class CLoginWindows : public CLoginScreens {
public:
    void CloseLoginStatus() override;
    bool LoginStatusShown() override;
    void ShowWaiting(const char* text, LoginWindow behind, bool cancellable) override;
    void ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu) override;
    void ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM& form) override;
    void RedrawSpeechLine() override;
    void SetWaitCursor(bool waiting) override;
};

// Fills serverChooserHooks (gui/scrollchoicegump.h): the choice goes through SelectGameServer,
// the sorts refill the chooser in the orders of net/gameservers.h (the sort by connection after
// TestPings), and closing it without a choice closes CApp::pSock and clears attemptedLogin.
void InstallServerChooserHooks();
