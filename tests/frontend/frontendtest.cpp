/*
 * Builds a login-stage environment around each test and turns simulated player actions into calls
 * on the mouse manager, the window list and CApp::HandleChar. Most of the state lives in globals,
 * so the constructor and destructor run the same reset, and the destructor also puts back the
 * hooks and the chest flag saved at the start. Clicks move a test clock, while PlayUntil measures
 * its limit on the real steady clock because it polls a socket.
 */
#include "frontendtest.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/loginservers.h"
#include "app/settings.h"
#include "client/layerhooks.h"
#include "frontend/frontendscreens.h"
#include "gui/mousemanager.h"
#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "gui/scrollchoicegump.h"

namespace fetest {

namespace {

constexpr std::uint32_t PAST_DOUBLE_CLICK_MS = 1000;

void ResetLoginState()
{
    attemptedLogin = 0;
    gotUserServer = 0;
    connectedToUserserv = 0;
    isConnected = 0;
    inGame = 0;
    connectionSeed = 0;
    serverIP = 0;
    serverPort = 0;
    waitedTicks = 0;
    ClearLoginServers();
    currentLoginServ = -1;
    currentBackupLoginServ = -1;
    CApp::acctFirstName[0] = '\0';
    CApp::acctPassword[0] = '\0';
    CApp::currentChar = 0;
    skipAcctLogin = false;
}

}  // namespace

const datatest::SampleSet& FrontEndSample()
{
    static const datatest::SampleSet sample;
    return sample;
}

std::string SettingLine(const char* key)
{
    std::ifstream file("ek.cfg");
    // The "=" belongs to the prefix, so asking for "Player" does not find "PlayerName=...".
    const std::string prefix = std::string(key) + "=";
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(prefix, 0) == 0)
            return line;
    }
    return "-";
}

FrontEndTest::FrontEndTest()
    : guitest::WindowTest(FrontEndSample().path()), savedAppHooks(appHooks), savedChest(bChestOpening)
{
    ResetLoginState();
    InstallLayerHooks();
    bChestOpening = false;
    CApp::pSock = EK_NEW CClientSock;
}

FrontEndTest::~FrontEndTest()
{
    // Deleting a window may take others with it, so the head is read anew each time instead of
    // following pNext.
    while (CGumpManager::contains != nullptr)
        delete CGumpManager::contains;
    delete CApp::pSock;
    CApp::pSock = nullptr;
    CClientSock::DeleteRetired();
    ResetLoginState();
    linkLossHooks = LINK_LOSS_HOOKS{};
    serverChooserHooks = SERVER_CHOOSER_HOOKS{};
    CLoginScreens::Install(nullptr);
    appHooks = savedAppHooks;
    bChestOpening = savedChest;
}

void FrontEndTest::ClickAt(int x, int y)
{
    guitest::testNow += PAST_DOUBLE_CLICK_MS;
    Tick();
    MouseManager::OnMove(x, y);
    MouseManager::OnLButtonDown(x, y);
    MouseManager::OnLButtonUp(x, y);
    Tick();
}

void FrontEndTest::DoubleClickAt(int x, int y)
{
    // The clock moves only before the pair, so both clicks carry the same test time.
    guitest::testNow += PAST_DOUBLE_CLICK_MS;
    Tick();
    MouseManager::OnMove(x, y);
    for (int click = 0; click < 2; ++click) {
        MouseManager::OnLButtonDown(x, y);
        MouseManager::OnLButtonUp(x, y);
    }
}

void FrontEndTest::Type(const std::string& text)
{
    // The cast keeps characters above 127 from arriving as negative codes where char is signed.
    for (const char c : text)
        CApp::HandleChar(static_cast<unsigned char>(c));
}

void FrontEndTest::Key(int code)
{
    CApp::HandleChar(code);
}

void FrontEndTest::Tick()
{
    MouseManager::Update();
    CGumpManager::Update();
}

bool FrontEndTest::PlayUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        // Checked after `done`, so a condition that already holds succeeds whatever the limit.
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (CApp::pSock != nullptr)
            CApp::pSock->SelectPoll();
        CClientSock::DeleteRetired();
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace fetest
