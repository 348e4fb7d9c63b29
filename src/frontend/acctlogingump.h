#pragma once
// CAcctLoginGump: the account login screen: the account name, the password (shown as stars), the
// switch that remembers the password, OK and Cancel. Opened by the main menu's Play, which fills
// in the stored account (and the stored password while it is remembered); after OK it waits,
// inactive, behind the login status window until the login server answers.
//
// There is at most one: CGumpManager::pAcctLoginGump, set by CGump::PlayGame and cleared by the
// destructor. The typed password lives only in the field, CApp::acctPassword and, while
// remembering is on, scrambled in "ek.cfg"; it is never logged or shown.

#include "frontend/frontendgump.h"

class CInputControl;
class CToggleControl;

class CAcctLoginGump : public CFrontEndGump {
public:
    static constexpr const char* NAME = "AcctLogin gump";
    static constexpr int ART = 1040;
    static constexpr int X = 128, Y = 108;
    static constexpr int FIELD_CHARS = 30;

    // The screen with its fields, buttons and checkbox (ticked as skipAcctLogin says); no field
    // has the keyboard. The caller stores and links it.
    CAcctLoginGump();
    ~CAcctLoginGump() override;

    void HandleLButtonDown(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void HandleUpdate(CGump*) override {}
    void HandleUpdate(int*) override {}
    void OpenListBox(CGump*) override {}
    // Moves the keyboard between the two fields; nothing when neither has it.
    void HandleTab() override;
    // OK and Cancel.
    void HandleEnter() override;
    void HandleEscape() override;
    // The pressed field becomes the selected one.
    void HandleFieldClick(CGump* field) override;

    CInputControl* account = nullptr;
    CInputControl* password = nullptr;
    CToggleControl* remember = nullptr;
};

// The texts of the screen's steps.
inline constexpr const char* CONNECTING_TEXT = "Connecting... ";
inline constexpr const char* CANNOT_CONNECT_TEXT =
    "Couldn't connect to Solvan Online.  Please try again in a few moments.";
