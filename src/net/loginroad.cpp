/*
 * Carries a login from the first connection to the running game and out again. ConnectLoginServer
 * walks the server lists through ChooseServer, which leaves the address in serverIP and serverPort
 * for loginConnector. The later steps first put a waiting window up through CLoginScreens and then
 * send their request, whose answer is handled elsewhere. The steps share CApp::pSock,
 * attemptedLogin and curServerName, which SelectGameServer writes and the window title reads.
 */
#include "net/loginroad.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/loginservers.h"
#include "foundation/ekreport.h"
#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/loginserver.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/sendpacket.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

char curServerName[SERVER_NAME_BYTES] = {};

namespace {

// Wraps the member call in a plain function, because loginConnector is an ordinary function
// pointer and cannot hold a member function.
int ConnectSocket(CClientSock* sock, std::uint32_t ip, std::uint16_t port)
{
    return sock->Connect(ip, port);
}

// Tries every entry of one list once, from a random one on; true when connected.
bool ConnectToList(int backup)
{
    const int count = backup != 0 ? numBackupLoginServs : numLoginServs;
    // A reference, because ChooseServer reads the same global: moving `entry` is what makes the
    // next call pick the next server.
    int& entry = backup != 0 ? currentBackupLoginServ : currentLoginServ;
    if (count <= 0)
        return false;
    entry = random(count);
    for (int tried = 0; tried < count; ++tried) {
        // ChooseServer has to run first, as it fills serverIP and serverPort; when it returns
        // false the connection attempt is skipped and the loop moves on.
        if (ChooseServer(backup) && loginConnector(CApp::pSock, serverIP, serverPort) != 0)
            return true;
        // Wraps at the end of the list: with three entries and a start at 2 the order is 2, 0, 1.
        // A success returns before this step, so `entry` then still names the connected server.
        entry = (entry + 1) % count;
    }
    return false;
}

}  // namespace

LoginConnector loginConnector = ConnectSocket;

int ConnectLoginServer()
{
    attemptedLogin = 1;
    // CApp::pSock must point to a socket object before the call. An open one counts as success,
    // and neither the lists nor the server numbers are touched.
    if (CApp::pSock->IsOpen())
        return 1;
    if (numLoginServs <= 0 && numBackupLoginServs <= 0) {
        EKReport::error("ConnectLoginServer: no login server is configured.\n");
        attemptedLogin = 0;
        return 0;
    }
    std::srand(GetTickCount());
    // An empty list gives false at once, so a configuration with only backup servers goes straight
    // on to the second list.
    const bool connected = ConnectToList(0);
    // The lost-link step reconnects to this one.
    if (numLoginServs > 0)
        currentLoginServ = random(numLoginServs);
    // The backup list is tried only when the first list gave no connection, because || stops at
    // the first true value.
    if (connected || ConnectToList(1))
        return 1;
    attemptedLogin = 0;
    return 0;
}

void Do_AcctLogin(const char* account, const char* password, std::uint8_t key)
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.ShowWaiting("Verifying Account... ", LoginWindow::ACCOUNT_LOGIN, false);
    SendPacketOf<PDSTRUCT_ACCT_LOGIN_REQ>(account, password, key);
}

void SelectGameServer(std::uint16_t value, const char* name)
{
    SendPacketOf<PDSTRUCT_VEYLMARCH_SELECT>(value);
    // At most 79 characters are copied and strncpy adds no terminator to a longer name, so the
    // last byte is set by hand.
    std::strncpy(curServerName, name, SERVER_NAME_BYTES - 1);
    curServerName[SERVER_NAME_BYTES - 1] = '\0';
    isConnected = 0;
}

void Do_PreLogin(const char* name, const char* password, int slot)
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.ShowWaiting("Entering Veylmarch... ", LoginWindow::CHARACTER_LIST, false);
    SendPacketOf<PDSTRUCT_PRELOGIN>(name, password, static_cast<std::uint32_t>(slot));
}

void Do_Login()
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.CloseLoginStatus();
    screens.ShowWaiting("Creating character... ", LoginWindow::CITY_CHOICE, false);
    // The arguments are matched by position, so their order must stay in step with what
    // PDSTRUCT_LOGIN takes.
    SendPacketOf<PDSTRUCT_LOGIN>(CApp::name, CApp::password, CApp::gender, CApp::s, CApp::d, CApp::i,
                                 CApp::scolor, CApp::hstyle, CApp::hcolor, CApp::facialhairstyle,
                                 CApp::facialhaircolor, CApp::skill1, CApp::skill1val, CApp::skill2, CApp::skill2val,
                                 CApp::skill3, CApp::skill3val, static_cast<std::uint8_t>(CApp::veylmarch), CApp::city,
                                 static_cast<std::uint32_t>(CApp::currentChar));
}

void StartGame()
{
    CLoginScreens& screens = CLoginScreens::Current();
    CApp::LoadMacros();
    screens.ActivateWorldView();
    inGame = 1;
    screens.RedrawSpeechLine();
    // The desktop is cleared before the saved layout is loaded; the other way round the loaded
    // windows would be cleared again.
    screens.ClearDesktop();
    screens.LoadDesktop();
}

void SendLogout()
{
    CClientSock* const sock = CApp::pSock;
    if (sock == nullptr)
        return;
    // The road is being left: a send that fails now is no lost link to recover from.
    attemptedLogin = 0;
    PacketStorage<PDSTRUCT_LOGOUT> logout;
    PacketManager::MakePacket(&logout);
    sock->SendPacket(&logout);
    // Not an unbounded blocking push: a server that takes nothing must not hold the client.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LOGOUT_SEND_TIMEOUT_MS);
    // DoSend comes first in the condition, so it runs at least once even if the deadline has
    // passed. A nonzero result is taken as work left, and the 1 ms sleep keeps the wait from
    // spinning. The steady clock does not jump when the system time is changed.
    while (sock->DoSend() != 0 && std::chrono::steady_clock::now() < deadline)
        SleepMilliseconds(1);
}

void RequestMobileNames()
{
    // The window is moved to the scroll position theScreenX, theScreenY, so it can be compared
    // directly with the items' rectangles.
    const RECT view{theScreenX, theScreenY, theScreenX + GraphicManager::getGameplayWindowPixelWidth(),
                    theScreenY + GraphicManager::getGameplayWindowPixelHeight()};
    const auto onScreen = [&view](const CDrawItem* item) {
        // Two rectangles overlap when neither lies wholly beyond an edge of the other. Touching
        // counts: with view.left at 100, an item whose right edge is 100 is still asked for.
        return item->rect.right >= view.left && item->rect.left <= view.right && item->rect.bottom >= view.top &&
               item->rect.top <= view.bottom;
    };
    for (const CMobile* mobile = CObjectManager::masterMobileList; mobile != nullptr; mobile = mobile->pNextMobile)
        if ((mobile->status & CDynamicObj::STATUS_HIDDEN) == 0 && mobile->objectType != 0 && !mobile->IsPlayer() &&
            onScreen(mobile))
            SendPacketOf<PDSTRUCT_REQ_LOOK>(mobile->serial);
    for (const CDynamicObj* object = CObjectManager::masterDynamicObjectList; object != nullptr;
         object = object->pNextDynamic)
        if (object->IsCorpse() && onScreen(object))
            SendPacketOf<PDSTRUCT_REQ_LOOK>(object->serial);
}

void SetAccountWindowTitle()
{
    std::string title = CApp::acctFirstName;
    if (CApp::acctLastName[0] != '\0')
        title += std::string(" ") + CApp::acctLastName;
    // With the names "First" and "Last" and the server "North" the title becomes "First Last
    // (North)"; without a last name the space before it goes too.
    if (gotUserServer != 0)
        title += std::string(" (") + curServerName + ")";
    setWindowText(title.c_str());
}
