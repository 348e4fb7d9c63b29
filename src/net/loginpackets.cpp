/*
 * Turns pieces of login packets into client state and reports the two ways a login stops early.
 * Character slots go from the packet into the fixed fields of CApp and on to the current login
 * screens, the next login key goes into memory and the saved configuration, and an empty server
 * list ends in a message. The windows are reached through CLoginScreens::Current(), so the same
 * code runs with or without real screens.
 */
#include "net/loginpackets.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/config.h"
#include "foundation/ekreport.h"
#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "net/packet.h"

namespace {

// A text into a 30-byte store, 0-padded; a text of 30 characters fills it.
void StoreField(char (&store)[CApp::NAME_BYTES], const char* text)
{
    const std::size_t length = strnlen(text, CApp::NAME_BYTES);
    // Clearing the whole field first keeps the tail of an older, longer text out: a 4-letter name
    // leaves 26 zero bytes behind it.
    std::memset(store, 0, sizeof store);
    std::memcpy(store, text, length);
}

}  // namespace

void ReadCharacterSlots(PDSTRUCT* packet, int* offset, SlotCopy copy)
{
    CLoginScreens& screens = CLoginScreens::Current();
    for (int slot = 0; slot < CApp::NUM_CHARACTER_SLOTS; ++slot) {
        char name[CApp::NAME_BYTES + 1];
        char password[CApp::NAME_BYTES + 1];
        GetFromPacket(packet, offset, name, CApp::NAME_BYTES);
        GetFromPacket(packet, offset, password, CApp::NAME_BYTES);
        // Only the password needs emptying, since the name is empty already; both stores below
        // then become 30 zero bytes.
        if (copy == SlotCopy::NAMED && name[0] == '\0')
            password[0] = '\0';
        // The stores are 30-byte fields: a name of 30 characters fills one without a terminator.
        StoreField(CApp::characterNames[slot], name);
        StoreField(CApp::characterPasswords[slot], password);
        if (name[0] != '\0')
            screens.AddChar(name, password, slot);
    }
}

void StoreNextLoginKey(std::uint8_t key)
{
    CApp::nextLoginKey = key;
    // The largest key, 255, needs three digits and the terminator, which is exactly four bytes.
    char text[4];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(key));
    saveConfigDirective(CFG_NEXT_LOGIN_KEY, text);
}

void ReportServersDown()
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    if (!screens.AccountLoginExists())
        return;
    screens.DeactivateAccountLogin();
    screens.ShowError("The Solvan Online servers are currently down, please try again in a few moments.",
                      LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, false);
    attemptedLogin = 0;
    if (CApp::pSock != nullptr)
        CApp::pSock->Close();
}

void RefusePacket(const char* handler, const PDSTRUCT* packet, const char* why)
{
    EKReport::warning("PacketManager::HandlePacket(%s): packet 0x%02X of %d bytes refused: %s.\n", handler,
                      packet->Type(), packet->size, why);
}
