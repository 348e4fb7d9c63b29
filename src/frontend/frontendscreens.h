#pragma once
// The front end as the login road sees it: CFrontEndScreens answers the road's questions about the
// screens (net/loginscreens.h) with the real windows (the account login screen, the character
// list, the hint window, the world view) on top of the waiting windows and the server chooser of
// CLoginWindows. InstallFrontEnd puts it in place together with the other ways the lower layers
// reach the front end: the message box's return to the main menu, the chooser closed without a
// choice, and the lost link's "Connection lost" and its new account login.

#include "net/loginwindows.h"

class CLoginGump;

class CFrontEndScreens : public CLoginWindows {
public:
    bool AccountLoginExists() override;
    void DeactivateAccountLogin() override;
    void NewCharacterList() override;
    void AddChar(const char* name, const char* password, int slot) override;
    void RemoveChar(int slot) override;
    void ShowCharacterList() override;
    bool CharacterListExists() override;
    void ActivateCharacterList() override;
    void CloseCharacterList() override;
    void CharacterListEnter() override;
    void CloseFrontEnd() override;
    void CloseHintWindow() override;
    bool DeferStartToHintWindow() override;
    void SetLoggingIn(bool loggingIn) override;
    void GotoMainMenu() override;
    void ActivateWorldView() override;

private:
    // The list being filled by a handler before it is shown, or null: it lives only during the
    // handler of one list packet.
    CLoginGump* pendingList = nullptr;
};

// Installs the front end's screens for the login road and its hooks in the lower layers.
void InstallFrontEnd();
