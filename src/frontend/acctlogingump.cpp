/*
 * Takes an account name and password from the player, makes sure there is a connection to a login
 * server, sends the login and then stores the account settings. OK and Enter both end in
 * FinishAcctLogin, Cancel and Escape both in CancelAcctLogin. The typed texts go from the two
 * fields into the CApp buffers, where the login and the saved settings read them. skipAcctLogin
 * carries the checkbox into the configuration, so it must be taken from the checkbox before the
 * settings are saved.
 */
#include "frontend/acctlogingump.h"

#include <cstring>

#include "app/app.h"
#include "app/config.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "frontend/mainmenugump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/togglecontrol.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "platform/platform.h"

namespace {

constexpr int FIELD_FONT = 2;
constexpr int CHECKBOX_FONT = 1;
constexpr int TEXT_HUE = 902;

constexpr CFrontEndGump::TEXT_FIELD_FORM ACCOUNT_FIELD = {219, 138, 1055, 1041, 1042, 1056, 5, 1,
                                                          CAcctLoginGump::FIELD_CHARS, FIELD_FONT, false};
constexpr CFrontEndGump::TEXT_FIELD_FORM PASSWORD_FIELD = {217, 173, 1057, 1043, 1044, 1058, 7, 2,
                                                           CAcctLoginGump::FIELD_CHARS, FIELD_FONT, true};

constexpr int OK_X = 371, OK_Y = 222, OK_ART = 1048;
constexpr int CANCEL_X = 161, CANCEL_Y = 222, CANCEL_ART = 1045;
// Given in screen coordinates: the constructor subtracts the window's corner, so with the window
// at 128, 108 the box sits at 133, 104 inside it.
constexpr int CHECKBOX_X = 261, CHECKBOX_Y = 212;
constexpr int CHECK_OFF = 1051, CHECK_OFF_HOVER = 1052, CHECK_ON = 1053, CHECK_ON_HOVER = 1054;

void CopyField(char* to, std::size_t size, const CInputControl* field)
{
    CopyBounded(to, size, field->text);
}

// What the account login leaves in "ek.cfg": the account, and the password scrambled only while
// it is remembered.
void SaveAccountSettings()
{
    saveConfigDirective(CFG_ACCT_ID, CApp::acctFirstName);
    if (!skipAcctLogin) {
        saveConfigDirective(CFG_REMEMBER_ACCT_PW, "no");
        saveConfigDirective(CFG_ACCT_PASSWORD, "");
        return;
    }
    saveConfigDirective(CFG_REMEMBER_ACCT_PW, "yes");
    char scrambled[CApp::NAME_BYTES] = {};
    // EncryptROT13 changes its buffer in place, so it gets a copy and CApp::acctPassword stays as
    // typed. NAME_BYTES bytes are read, so that array must be at least this long.
    std::memcpy(scrambled, CApp::acctPassword, sizeof scrambled);
    EncryptROT13(scrambled);
    saveConfigDirective(CFG_ACCT_PASSWORD, scrambled);
    std::memset(scrambled, 0, sizeof scrambled);
}

// The waiting window drawn before the blocking connect; false, with the message shown, when no
// login server answered.
bool ConnectFromTheScreen(CGump* screen)
{
    CLoginScreens& screens = CLoginScreens::Current();
    screen->active = 0;
    screens.ShowWaiting(CONNECTING_TEXT, LoginWindow::MAIN_MENU, false);
    RECT whole{0, 0, screenWidth, screenHeight};
    // The connect blocks: this is what the player sees meanwhile.
    CGumpManager::DrawAllGumps(&whole, 1);
    const bool connected = ConnectLoginServer() != 0;
    // The waiting window goes on success and failure alike, and before an error window is shown.
    screens.CloseLoginStatus();
    if (!connected)
        screens.ShowError(CANNOT_CONNECT_TEXT, LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, false);
    return connected;
}

}  // namespace

CAcctLoginGump::CAcctLoginGump() : CFrontEndGump(ART, X, Y, NAME)
{
    account = AddTextField(ACCOUNT_FIELD);
    password = AddTextField(PASSWORD_FIELD);
    AddButton(OK_X, OK_Y, OK_ART, &CGump::FinishAcctLogin);
    AddButton(CANCEL_X, CANCEL_Y, CANCEL_ART, &CGump::CancelAcctLogin);
    remember = EK_NEW CToggleControl(CHECKBOX_X - x, CHECKBOX_Y - y, this, CHECK_OFF, CHECK_ON, CHECKBOX_FONT, TEXT_HUE,
                                     "", skipAcctLogin, CHECK_OFF, CHECK_ON);
    remember->hoverOffArt = CHECK_OFF_HOVER;
    remember->hoverOnArt = CHECK_ON_HOVER;
    remember->PutInGump(this);
}

CAcctLoginGump::~CAcctLoginGump()
{
    // Cleared just when it names this screen, so destroying another instance would leave the
    // registered one reachable.
    if (CGumpManager::pAcctLoginGump == this)
        CGumpManager::pAcctLoginGump = nullptr;
}

void CAcctLoginGump::HandleLButtonDown(int, int)
{
    MoveToTop(0);
}

void CAcctLoginGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CAcctLoginGump::HandleTab()
{
    TabBetween(account, password);
}

void CAcctLoginGump::HandleEnter()
{
    FinishAcctLogin();
}

void CAcctLoginGump::HandleEscape()
{
    CancelAcctLogin();
}

void CAcctLoginGump::HandleFieldClick(CGump* field)
{
    SelectPressedField(field, account, password);
}

void CGump::FinishAcctLogin()
{
    auto* screen = static_cast<CAcctLoginGump*>(this);
    CApp::acctLastName[0] = '\0';
    CopyField(CApp::acctFirstName, sizeof CApp::acctFirstName, screen->account);
    CopyField(CApp::acctPassword, sizeof CApp::acctPassword, screen->password);
    skipAcctLogin = screen->remember->state;
    // A failed connect ends here: the CApp buffers and skipAcctLogin already hold the new input,
    // but no login is sent and the configuration keeps its old values.
    if (!CApp::pSock->IsOpen() && !ConnectFromTheScreen(screen))
        return;
    Do_AcctLogin(CApp::acctFirstName, CApp::acctPassword, CApp::nextLoginKey);
    SaveAccountSettings();
    skipAcctLogin = screen->remember->state;
    active = 0;
}

// Deletes the screen first, so the steps after it may use nothing but globals and statics. The
// destructor has cleared pAcctLoginGump by the time the main menu returns.
void CGump::CancelAcctLogin()
{
    delete this;
    ReturnToTheMainMenuWindow();
    attemptedLogin = 0;
    gotUserServer = 0;
    if (CApp::pSock != nullptr)
        CApp::pSock->Close();
    setWindowText("");
}
