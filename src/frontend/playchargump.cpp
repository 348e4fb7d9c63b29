/*
 * Asks for the character password in the shared dialog; OK makes the character selected in the
 * list the current one and starts its login, or shows an error when that line is empty.
 */
#include "frontend/playchargump.h"

#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "frontend/logingump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "net/loginroad.h"

CPlayCharGump::CPlayCharGump(const char* name, const char*)
    : CCharPasswordGump(name, NAME, "Play as %s?", &CGump::PlayChar)
{
}

void CGump::PlayChar()
{
    auto* const pLGump = static_cast<CLoginGump*>(CGumpManager::pLoginGump);
    EK_ASSERT(pLGump);
    auto* dialog = static_cast<CPlayCharGump*>(this);
    if (pLGump->SelectedName()[0] == '\0') {
        active = 0;
        CGumpManager::ErrorGump("No character to login with.", dialog, 1, 0, false);
        return;
    }
    // Fills CApp::name and CApp::currentChar, which Do_PreLogin is given below.
    pLGump->TakeSelectedCharacter();
    // strncpy adds no terminator when the text fills the buffer, hence the next line.
    std::strncpy(CApp::password, dialog->password->text, sizeof CApp::password - 1);
    CApp::password[sizeof CApp::password - 1] = '\0';
    // The dialog goes first (the list becomes active); nothing of it is used after.
    delete dialog;
    Do_PreLogin(CApp::name, CApp::password, CApp::currentChar);
}
