/*
 * Asks for the character password and, on OK, sends the delete request for the character selected
 * in the list. The dialog supplies only the typed password; DelChar reads the slot from the list
 * itself, so that list must still exist. The list ends up inactive whether or not there is a
 * socket to send on.
 */
#include "frontend/deletechargump.h"

#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/textcopy.h"
#include "frontend/logingump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/packetmanager.h"

CDeleteCharGump::CDeleteCharGump(const char* name, const char*)
    : CCharPasswordGump(name, NAME, "Permanently delete %s?", &CGump::DelChar)
{
}

void CGump::DelChar()
{
    auto* const pLGump = static_cast<CLoginGump*>(CGumpManager::pLoginGump);
    EK_ASSERT(pLGump);
    auto* dialog = static_cast<CDeleteCharGump*>(this);
    if (pLGump->SelectedName()[0] == '\0') {
        CGumpManager::ErrorGump("No character to delete.", nullptr, 1, 0, false);
        delete dialog;
        return;
    }
    // The password is copied out because the dialog holding its text is deleted before the packet
    // is built.
    char typed[CApp::NAME_BYTES] = {};
    CopyBounded(typed, sizeof typed, dialog->password->text);
    // The dialog goes first; nothing of it is used after.
    delete dialog;
    CLoginScreens::Current().ShowWaiting("Deleting character... ", LoginWindow::CHARACTER_LIST, false);
    if (CApp::pSock != nullptr) {
        PacketStorage<PDSTRUCT_ACCT_DEL_CHAR> request;
        PacketManager::MakePacket(&request, typed, static_cast<std::uint32_t>(pLGump->SelectedSlot()));
        CApp::pSock->SendPacket(&request);
    }
    std::memset(typed, 0, sizeof typed);
    pLGump->active = 0;
}
