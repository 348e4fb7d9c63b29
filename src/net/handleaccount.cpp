// The login server's answers to the account login: the game-server list 0xA8, the older account
// answer 0x81 (the server list and starting places, and after a relay the characters) and the
// refusal 0x82. Every count is checked against the packet's length before an entry is read.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "net/gameservers.h"
#include "net/loginpackets.h"
#include "net/loginroad.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/startingplaces.h"

namespace {

// 0xA8: key, count, then 40 bytes per server.
constexpr int SERVER_LIST_HEADER_BYTES = 6;
// The name's 32 bytes leave 8 for the number, fullness, time zone and address.
constexpr int SERVER_ENTRY_BYTES = 40;
constexpr int SERVER_LIST_NAME_BYTES = 32;
// 0x81: count and key, the five slots, the server count, 17 bytes per server, the place count and
// 63 bytes per place.
constexpr int OLD_ANSWER_SERVERS_AT = 305;
// One byte for the number, then the name.
constexpr int OLD_SERVER_BYTES = 17;
constexpr int OLD_SERVER_NAME_BYTES = 16;
// One index byte, then 62 bytes for the city and place texts.
constexpr int PLACE_ROW_BYTES = 63;
constexpr int CHOOSER_LIST_ART = 1228;
constexpr int CHOOSER_SMALL_ART = 1226;
constexpr int CHOOSER_SMALL_LIST_BOTTOM = 205;
constexpr const char* CHOOSER_TIME_ZONE_HEADING = "Sorted by time zone.  Best service likely with first selection.";
constexpr const char* ACCOUNT_WEB_SITE = "accounts.solvan.example";

// The order holds indexes into the CApp arrays, so it must be built after the current list was
// stored.
void ShowChooser(const std::vector<int>& order, const SERVER_CHOOSER_FORM& form)
{
    std::vector<SERVER_CHOICE> entries;
    entries.reserve(order.size());
    for (const int server : order)
        entries.push_back(ListedServerChoice(server));
    CLoginScreens::Current().ShowServerChooser(entries.data(), static_cast<int>(entries.size()), form);
}

// Gives the same order as SortServers by time zone, without the mark. It reads the computed
// distances, so ComputeTimeZoneDistances must have run for the present list.
std::vector<int> TimeZoneOrder()
{
    const std::size_t count = static_cast<std::size_t>(CApp::numVeylmarchs);
    const std::vector<std::uint16_t> keys(CApp::timeZoneDiffs, CApp::timeZoneDiffs + count);
    return SelectionOrder(keys, std::span<const std::int8_t>(CApp::timeZone, count));
}

// Lists the servers as received, for an old answer whose names carry no zones.
void PacketOrder(std::vector<int>& order)
{
    order.resize(static_cast<std::size_t>(CApp::numVeylmarchs));
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = static_cast<int>(n);
}

// The old answer names its servers "name zone": when the first name ends in a digit every name is
// cut at its last space and the number after it taken as the zone; a name without a space keeps
// its name and an unknown zone. Answers whether the zones were given.
bool TakeTimeZonesFromNames()
{
    // The first name decides for the whole list. With "Alder 3" in front, a later "Birch -5"
    // becomes "Birch" with zone -5. The cut is made in place, in the copies that SetGameServerName
    // allocated.
    const char* first = CApp::VeylmarchList[0];
    const std::size_t firstLength = first != nullptr ? std::strlen(first) : 0;
    if (firstLength == 0 || first[firstLength - 1] < '0' || first[firstLength - 1] > '9')
        return false;
    for (int n = 0; n < CApp::numVeylmarchs; ++n) {
        char* name = CApp::VeylmarchList[n];
        char* space = name != nullptr ? std::strrchr(name, ' ') : nullptr;
        // The zone stays at UNKNOWN_TIME_ZONE, which the caller stored beforehand, so this server
        // sorts behind those with a zone.
        if (space == nullptr)
            continue;
        CApp::timeZone[n] = static_cast<std::int8_t>(std::atoi(space + 1));
        *space = '\0';
    }
    return true;
}

void EndTheAccountScreens()
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.CloseCharacterList();
    screens.DeactivateAccountLogin();
}

// The old answer from the login server: the key, the servers and the starting places.
void TakeOldAnswerBeforeRelay(PDSTRUCT_ACCT_LOGIN_OK* packet, std::uint8_t key, int servers, int places)
{
    StoreNextLoginKey(key);
    // GetFromPacket counts from the end of the packet header, while the constant counts from the
    // packet's first byte; the 1 steps over the server count, which the caller has read.
    int offset = OLD_ANSWER_SERVERS_AT - VARIABLE_HEADER_SIZE + 1;
    if (servers == 0) {
        ReportServersDown();
        return;
    }
    ReplaceGameServerList(servers);
    for (int n = 0; n < servers; ++n) {
        std::int8_t number = 0;
        char name[OLD_SERVER_NAME_BYTES + 1];
        GetFromPacket(packet, &offset, &number);
        GetFromPacket(packet, &offset, name, OLD_SERVER_NAME_BYTES);
        // The cast through int16_t keeps the sign: byte 0xFE becomes 0xFFFE, whose low byte makes
        // ListedServerChoice show 2 in the highlight hue.
        CApp::VeylmarchNums[n] = static_cast<std::uint16_t>(static_cast<std::int16_t>(number));
        CApp::timeZone[n] = UNKNOWN_TIME_ZONE;
        SetGameServerName(n, name);
    }
    ++offset;  // the place count, read already
    std::vector<PLACE_ROW> rows(static_cast<std::size_t>(places));
    // Rows start with their own number and empty texts because the packet may repeat an index:
    // with indexes 0, 2, 2, row 1 keeps this default and row 2 holds the last entry.
    for (int n = 0; n < places; ++n)
        rows[static_cast<std::size_t>(n)] = PLACE_ROW{static_cast<std::uint32_t>(n), {}, {}};
    for (int n = 0; n < places; ++n) {
        std::uint8_t index = 0;
        PLACE_ROW row{};
        GetFromPacket(packet, &offset, &index);
        GetFromPacket(packet, &offset, row.city, PLACE_TEXT_CHARS);
        GetFromPacket(packet, &offset, row.place, PLACE_TEXT_CHARS);
        row.number = index;
        // Stays within the rows because the caller ran PlaceIndexesFit on the same packet.
        rows[index] = row;
    }
    StoreStartingPlaces(rows);
    EndTheAccountScreens();

    std::vector<int> order;
    if (TakeTimeZonesFromNames()) {
        // Distances come first, as TimeZoneOrder sorts by them.
        ComputeTimeZoneDistances();
        order = TimeZoneOrder();
    } else {
        PacketOrder(order);
    }
    ShowChooser(order, {CHOOSER_SMALL_ART, CHOOSER_TIME_ZONE_HEADING, CHOOSER_SMALL_LIST_BOTTOM});
}

// The place indexes of the old answer must name rows of its own list.
bool PlaceIndexesFit(PDSTRUCT* packet, int placesAt, int places)
{
    // The index is the first byte of a row. Checking the whole list before anything is stored
    // means that a refused packet leaves the present server list untouched. With 3 places, index 2
    // is accepted and 3 refused.
    for (int n = 0; n < places; ++n)
        if (packet->data[placesAt + n * PLACE_ROW_BYTES] >= places)
            return false;
    return true;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_VEYLMARCH_LIST* packet)
{
    constexpr const char* HANDLER = "VEYLMARCH_LIST";
    int offset = 0;
    std::uint8_t key = 0;
    std::uint16_t count = 0;
    GetFromPacket(packet, &offset, &key);
    GetFromPacket(packet, &offset, &count);
    // Tested after the two reads and before the key or the count is used.
    if (PacketIsBad(packet, "PacketManager::HandlePacket(VEYLMARCH_LIST)"))
        return;
    // Three servers need 6 + 3 * 40 = 126 bytes. The sum is made in int, so the largest 16-bit
    // count does not wrap.
    if (SERVER_LIST_HEADER_BYTES + SERVER_ENTRY_BYTES * count > packet->size) {
        RefusePacket(HANDLER, packet, "its server count runs past its end");
        return;
    }

    SetAccountWindowTitle();
    // The key is kept even when the list turns out to be empty.
    StoreNextLoginKey(key);
    if (count == 0) {
        ReportServersDown();
        return;
    }
    // The fields below are read straight into these arrays, so the arrays must have their new size
    // first.
    ReplaceGameServerList(count);
    for (int n = 0; n < count; ++n) {
        char name[SERVER_LIST_NAME_BYTES + 1];
        GetFromPacket(packet, &offset, &CApp::VeylmarchNums[n]);
        GetFromPacket(packet, &offset, name, SERVER_LIST_NAME_BYTES);
        GetFromPacket(packet, &offset, &CApp::percentFull[n]);
        GetFromPacket(packet, &offset, &CApp::timeZone[n]);
        GetFromPacket(packet, &offset, &CApp::serverIPs[n]);
        // Of the 32 bytes at most 15 characters are kept.
        SetGameServerName(n, name);
    }
    EndTheAccountScreens();
    ComputeTimeZoneDistances();
    ShowChooser(TimeZoneOrder(), {CHOOSER_LIST_ART, nullptr, 0});
}

void PacketManager::HandlePacket(PDSTRUCT_ACCT_LOGIN_OK* packet)
{
    constexpr const char* HANDLER = "ACCT_LOGIN_OK";
    // The server count at offset 305 is read next, so at least 306 bytes are needed.
    if (packet->size < OLD_ANSWER_SERVERS_AT + 1) {
        RefusePacket(HANDLER, packet, "it is shorter than its character slots");
        return;
    }
    const int servers = packet->data[OLD_ANSWER_SERVERS_AT];
    // With 2 servers the place count lies at 305 + 1 + 34 = 340; with 3 places the packet must
    // then hold 340 + 1 + 189 = 530 bytes. Each count is read only once its own offset is known to
    // lie inside the packet.
    const int placeCountAt = OLD_ANSWER_SERVERS_AT + 1 + OLD_SERVER_BYTES * servers;
    if (placeCountAt >= packet->size) {
        RefusePacket(HANDLER, packet, "its server count runs past its end");
        return;
    }
    const int places = packet->data[placeCountAt];
    if (placeCountAt + 1 + PLACE_ROW_BYTES * places > packet->size) {
        RefusePacket(HANDLER, packet, "its place count runs past its end");
        return;
    }
    // The same packet type serves two moments: before the relay its servers and places are used,
    // after it its characters. Place indexes are therefore checked only in the first case, where
    // they select rows.
    const bool afterRelay = gotUserServer != 0;
    if (!afterRelay && !PlaceIndexesFit(packet, placeCountAt + 1, places)) {
        RefusePacket(HANDLER, packet, "a place index lies past its list");
        return;
    }

    CLoginScreens& screens = CLoginScreens::Current();
    SetAccountWindowTitle();
    int offset = 0;
    std::uint8_t characters = 0;
    std::uint8_t key = 0;
    GetFromPacket(packet, &offset, &characters);
    GetFromPacket(packet, &offset, &key);
    if (!afterRelay) {
        TakeOldAnswerBeforeRelay(packet, key, servers, places);
        return;
    }
    screens.NewCharacterList();
    CApp::numCharacters = characters;
    // The slots follow directly on the two bytes read above, so the offset must reach this call
    // unchanged.
    ReadCharacterSlots(packet, &offset, SlotCopy::ALL);
    screens.CloseLoginStatus();
    screens.DeactivateAccountLogin();
    screens.ShowCharacterList();
    if (autoLogIn)
        screens.CharacterListEnter();
}

void PacketManager::HandlePacket(PDSTRUCT_ACCT_LOGIN_FAIL* packet)
{
    struct REFUSAL {
        std::uint8_t code;
        const char* text;
    };
    static const REFUSAL REFUSALS[] = {
        {0, "Either the Account Name or Password you provided were incorrect.  If this is a new account your "
            "account may not be active yet, please try again shortly."},
        {1, "Someone is already using this account."},
        {3, "Your account credentials are invalid. Check your user ID and password and try again."},
    };
    constexpr std::uint8_t BLOCKED = 2;
    constexpr std::uint8_t BACK_TO_MAIN_MENU = 254;

    int offset = 0;
    std::uint8_t code = 0;
    GetFromPacket(packet, &offset, &code);
    CLoginScreens& screens = CLoginScreens::Current();
    // Done before the code is looked at, so each outcome below starts with the login status
    // closed.
    screens.CloseLoginStatus();
    if (code == BACK_TO_MAIN_MENU) {
        screens.GotoMainMenu();
        return;
    }
    // Kept out of the table because its text is put together at run time.
    if (code == BLOCKED) {
        const std::string text = std::string("Your account has been blocked. Please visit ") + ACCOUNT_WEB_SITE +
                                 " for information on reactivating your account.";
        screens.ShowError(text.c_str(), LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, false);
        return;
    }
    // A code without a row, such as 4, falls through to the general message, the one call here
    // that passes true as its last argument.
    for (const REFUSAL& refusal : REFUSALS) {
        if (refusal.code == code) {
            screens.ShowError(refusal.text, LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, false);
            return;
        }
    }
    screens.ShowError("There is some problem communicating with Talvor. Please restart Solvan Online and try again.",
                      LoginWindow::ACCOUNT_LOGIN, MessageStyle::LOGIN, true);
}
