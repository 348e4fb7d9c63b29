// The answers on the way from the server chooser to the world: the relay 0x8C to the game server,
// the characters and starting places 0xA9, the character list after a deletion 0x86, the answer
// to a deletion or password change 0x85, and the refusal of the game login 0x53.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/loginpackets.h"
#include "net/loginroad.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/startingplaces.h"
#include "platform/platform.h"

namespace {

// Carries the login from the relay to the character list and shows the refusals met on the way.
// The relay handler settles which connection CApp::pSock is, then sends the account login over it
// with the seed the relay brought. The packet with characters and places builds the list. The
// later answers work on that list through CLoginScreens::Current(); the updated slots and the
// deletion result are ignored while it does not exist. Both packets that carry character slots are
// measured before they change a window or stored state.
constexpr int RELAY_ATTEMPTS = 3;
// 0xA9: the count, the five slots, the place count, 63 bytes per place.
constexpr int CITIES_AND_CHARS_PLACES_AT = 304;
// One number byte and two texts of PLACE_TEXT_CHARS, as ReadPlaceRows takes them. The size check
// of 0xA9 relies on this figure, so the two must change together.
constexpr int PLACE_ROW_BYTES = 63;
// 0x86: the count and the five slots.
constexpr int ALL_CHARACTERS_BYTES = 304;

constexpr const char* COULD_NOT_ATTACH =
    "The client could not attach to the game server. It must have been taken down, please wait a few minutes and "
    "try again.";

// The socket is closed but stays in CApp::pSock, unlike after a failed relay, where a new one is
// put there.
void ReportServerFull()
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.ShowWaiting("The server you have selected is full, sorry for the inconvenience.  Please use another "
                        "server or try again later.",
                        LoginWindow::MAIN_MENU, true);
    attemptedLogin = 0;
    gotUserServer = 0;
    if (CApp::pSock != nullptr)
        CApp::pSock->Close();
}

// A new connection to the game server in CApp::pSock, the login server's retired; false, with the
// road ended, when the game server cannot be reached.
bool ConnectToGameServer(std::uint32_t address, std::uint16_t port)
{
    // The new socket belongs to this function until a try succeeds, and CApp::pSock is not touched
    // before that. The tries follow one another on the same socket, and the first success ends
    // them.
    CClientSock* relayed = EK_NEW CClientSock;
    for (int attempt = 0; attempt < RELAY_ATTEMPTS; ++attempt) {
        if (loginConnector(relayed, address, port) != 0) {
            // The login server's connection is the one whose input runs this handler.
            CClientSock::Retire(CApp::pSock);
            CApp::pSock = relayed;
            return true;
        }
    }
    delete relayed;
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.ShowError(COULD_NOT_ATTACH, LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, true);
    // The login connection is given up too, and a new, unconnected socket takes its place, so that
    // CApp::pSock does not go on pointing at the retired one.
    CClientSock::Retire(CApp::pSock);
    CApp::pSock = EK_NEW CClientSock;
    attemptedLogin = 0;
    screens.SetLoggingIn(true);
    gotUserServer = 0;
    return false;
}

void ReadPlaceRows(PDSTRUCT* packet, int* offset, int places)
{
    std::vector<PLACE_ROW> rows(static_cast<std::size_t>(places));
    for (PLACE_ROW& row : rows) {
        // GetFromPacket takes its width from the pointer's type, so the number is read through a
        // one-byte variable, whatever the type of row.number.
        std::uint8_t number = 0;
        GetFromPacket(packet, offset, &number);
        GetFromPacket(packet, offset, row.city, PLACE_TEXT_CHARS);
        GetFromPacket(packet, offset, row.place, PLACE_TEXT_CHARS);
        row.number = number;
    }
    StoreStartingPlaces(rows);
}

// One refusal of the game login: its message with the character list behind it, and without one.
struct LOGIN_REFUSAL {
    std::uint8_t code;
    const char* withList;
    // Null means no separate wording: the handler falls back on withList, except for code 1, where
    // it ends the program first.
    const char* withoutList;
    bool withoutListToMainMenu;
};

// Rows are found by code, not by position. Codes 3 and 4 have no row, so they get the
// could-not-attach message, like any code above 7.
const LOGIN_REFUSAL LOGIN_REFUSALS[] = {
    {0, "Incorrect password.", "You entered an incorrect password.  Closing...", true},
    {1, "This character does not exist anymore.  You will have to recreate it.", nullptr, false},
    {2, "This character already exists.\nPlaying...", "This character already exists.\nPlaying...", false},
    {5,
     "Another character from this account is currently online in this world.  You must either log in as that "
     "character or wait for it to time out.",
     nullptr, false},
    {6,
     "An error has occurred in the synchronization between the login servers and this world.  Please close your "
     "client and try again.",
     nullptr, false},
    {7,
     "You have been idle for too long.  If you do not do anything in the next minute, you will be logged out.",
     nullptr, false},
};
constexpr std::uint8_t CHARACTER_GONE = 1;

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_USER_SERVER* packet)
{
    int offset = 0;
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    std::uint32_t key = 0;
    GetFromPacket(packet, &offset, &address);
    GetFromPacket(packet, &offset, &port);
    GetFromPacket(packet, &offset, &key);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(USER_SERVER)"))
        return;
    connectionSeed = key;
    if (address == 0) {
        ReportServerFull();
        return;
    }
    setWindowText("Connecting...");
    // A relay to this client's own address, at whatever port, keeps the connection: the login
    // goes on over it, compressed from now on. Servers that serve the game on the login
    // connection relay this way.
    const bool ownAddress = CApp::pSock != nullptr && address == CApp::pSock->LocalAddress();
    // Past this line CApp::pSock is not null: either its address matched or ConnectToGameServer
    // has put the new socket there. On failure the error is already on screen.
    if (!ownAddress && !ConnectToGameServer(address, port))
        return;
    PacketStorage<PDSTRUCT_POSTLOGIN> login;
    PacketManager::MakePacket(&login, connectionSeed, CApp::acctFirstName, CApp::acctPassword);
    CApp::pSock->SendPacket(&login);
    gotUserServer = 1;
    connectedToUserserv = 1;
}

void PacketManager::HandlePacket(PDSTRUCT_CITIES_AND_CHARS* packet)
{
    constexpr const char* HANDLER = "CITIES_AND_CHARS";
    // The index 304 counts from the packet's first byte, header included, so at least 305 bytes
    // are needed to hold the place count. The offset used further down starts after the header.
    if (packet->size < CITIES_AND_CHARS_PLACES_AT + 1) {
        RefusePacket(HANDLER, packet, "it is shorter than its character slots");
        return;
    }
    // The count is taken from the raw bytes, ahead of the sequential reads, so that the whole
    // packet is measured before the screens change. Two places need 304 + 1 + 126 = 431 bytes.
    const int places = packet->data[CITIES_AND_CHARS_PLACES_AT];
    if (CITIES_AND_CHARS_PLACES_AT + 1 + PLACE_ROW_BYTES * places > packet->size) {
        RefusePacket(HANDLER, packet, "its place count runs past its end");
        return;
    }
    CLoginScreens& screens = CLoginScreens::Current();
    SetAccountWindowTitle();
    screens.NewCharacterList();
    int offset = 0;
    std::uint8_t characters = 0;
    GetFromPacket(packet, &offset, &characters);
    CApp::numCharacters = characters;
    ReadCharacterSlots(packet, &offset, SlotCopy::ALL);
    ++offset;  // the place count, read already
    // With no places in the packet, StoreStartingPlaces is not called at all.
    if (places > 0)
        ReadPlaceRows(packet, &offset, places);
    screens.CloseLoginStatus();
    screens.DeactivateAccountLogin();
    screens.ShowCharacterList();
}

void PacketManager::HandlePacket(PDSTRUCT_ALL_CHARACTERS* packet)
{
    if (packet->size < ALL_CHARACTERS_BYTES) {
        RefusePacket("ALL_CHARACTERS", packet, "it is shorter than its character slots");
        return;
    }
    CLoginScreens& screens = CLoginScreens::Current();
    if (!screens.CharacterListExists())
        return;
    // Every slot is cleared before the new ones are read, so a character missing from the packet
    // does not linger in the list.
    for (int slot = 0; slot < CApp::NUM_CHARACTER_SLOTS; ++slot)
        screens.RemoveChar(slot);
    int offset = 0;
    std::uint8_t characters = 0;
    GetFromPacket(packet, &offset, &characters);
    CApp::numCharacters = characters;
    ReadCharacterSlots(packet, &offset, SlotCopy::NAMED);
    screens.CloseLoginStatus();
    screens.ActivateCharacterList();
}

void PacketManager::HandlePacket(PDSTRUCT_CHG_CHAR_RESULT* packet)
{
    // The server's code is the index, so the order of the entries must not change. Codes 0 to 4
    // have a text here; 5 and above get the general one.
    static const char* const MESSAGES[] = {
        "That character password is invalid.",
        "That character does not exist.",
        "That character is being played right now.",
        "That character is not old enough to delete. The character must be 7 days old before it can be deleted.",
        "That character is currently queued for backup and cannot be deleted.",
    };
    int offset = 0;
    std::uint8_t code = 0;
    GetFromPacket(packet, &offset, &code);
    CLoginScreens& screens = CLoginScreens::Current();
    if (!screens.CharacterListExists())
        return;
    screens.CloseLoginStatus();
    const char* message = code < std::size(MESSAGES) ? MESSAGES[code] : "Couldn't carry out your request.";
    screens.ShowError(message, LoginWindow::CHARACTER_LIST, MessageStyle::LOGIN, false);
}

void PacketManager::HandlePacket(PDSTRUCT_LOGIN_REJECT* packet)
{
    int offset = 0;
    std::uint8_t code = 0;
    GetFromPacket(packet, &offset, &code);
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseHintWindow();
    screens.CloseLoginStatus();
    const bool listShown = screens.CharacterListExists();
    const LOGIN_REFUSAL* refusal = nullptr;
    for (const LOGIN_REFUSAL& row : LOGIN_REFUSALS)
        if (row.code == code)
            refusal = &row;

    if (refusal == nullptr) {
        screens.ShowError(COULD_NOT_ATTACH, listShown ? LoginWindow::CHARACTER_LIST : LoginWindow::ACCOUNT_LOGIN,
                          MessageStyle::LOGIN, false);
        return;
    }
    if (listShown) {
        screens.ShowError(refusal->withList, LoginWindow::CHARACTER_LIST, MessageStyle::LOGIN, false);
        if (code == CHARACTER_GONE) {
            // The slot must be removed while currentChar still names it. The choice then moves one
            // back: 3 becomes 2, and 0 stays 0.
            screens.RemoveChar(CApp::currentChar);
            CApp::currentChar = std::max(0, CApp::currentChar - 1);
        }
        return;
    }
    // There is no list to return to, so the program ends once the message has been shown.
    if (code == CHARACTER_GONE) {
        ErrorMessage("Character does not exist.\n Closing...", "Access Denied!", 0);
        std::exit(0);
    }
    const char* text = refusal->withoutList != nullptr ? refusal->withoutList : refusal->withList;
    screens.ShowError(text, LoginWindow::NONE, MessageStyle::LOGIN, refusal->withoutListToMainMenu);
}
