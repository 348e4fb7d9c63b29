/*
 * Isolates each network test from the shared state of the program and from other hosts.
 * NetTest::SetUp resets the globals, hooks the dispatch observer, installs a fresh RecordedScreens
 * and replaces the login connector; TearDown undoes the hooks and resets again. While a test runs,
 * dispatched packets collect in Dispatched() and screen calls in the object behind Screens().
 * ServerRun plays a scenario on a second thread, and its result may be read once that thread is
 * joined.
 */
#include "netfixture.h"

#include <memory>

#include "app/app.h"
#include "app/loginservers.h"
#include "foundation/ekreport.h"
#include "gui/gumpmanager.h"
#include "gui/sequence.h"
#include "gui/weathermanager.h"
#include "net/loginroad.h"
#include "platform/platform.h"
#include "support/testsupport.h"
#include "world/worldview.h"

namespace nettest {

namespace {

constexpr std::uint32_t LOOPBACK = 0x7F000001u;

// Owns the recorder of the running test. CLoginScreens is handed only the raw pointer, so it must
// be uninstalled before this is reset.
std::unique_ptr<RecordedScreens>& InstalledScreens()
{
    static std::unique_ptr<RecordedScreens> screens;
    return screens;
}

}  // namespace

int ConnectToLoopbackOnly(CClientSock* sock, std::uint32_t ip, std::uint16_t port)
{
    // The replacement comes before the check; otherwise ELSEWHERE would be refused like every
    // other foreign address. The port is passed on unchanged, so it must be one that a local
    // server listens on.
    if (ip == ELSEWHERE)
        ip = LOOPBACK;
    if (ip != LOOPBACK) {
        EKReport::error("nettest: a connection to %08x refused; the tests reach 127.0.0.1 only.\n", ip);
        return 0;
    }
    return sock->Connect(ip, port);
}

RecordedScreens& Screens()
{
    // Valid only between SetUp and TearDown; outside them the pointer is null.
    return *InstalledScreens();
}

// Compares whole lines: "AddChar Hero" doesn't match a recorded "AddChar Hero 0".
bool RecordedScreens::Called(const std::string& call) const
{
    for (const std::string& made : calls)
        if (made == call)
            return true;
    return false;
}

RecordedScreens::MESSAGE RecordedScreens::LastMessage() const
{
    return messages.empty() ? MESSAGE{"", LoginWindow::NONE, MessageStyle::PLAIN, false} : messages.back();
}

void RecordedScreens::CloseLoginStatus()
{
    Record("CloseLoginStatus");
    loginStatus = false;
}

void RecordedScreens::ShowWaiting(const char* text, LoginWindow behind, bool cancellable)
{
    // Whether the wait can be cancelled is kept only in this line, as MESSAGE has no member for
    // it.
    Record(std::string("ShowWaiting ") + text + (cancellable ? " (cancellable)" : ""));
    messages.push_back({text, behind, MessageStyle::LOGIN, false});
    loginStatus = true;
}

void RecordedScreens::ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu)
{
    Record(std::string("ShowError ") + text + " | " + LoginWindowName(owner) + (toMainMenu ? " | to main menu" : ""));
    messages.push_back({text, owner, style, toMainMenu});
    loginStatus = true;
}

void RecordedScreens::DeactivateAccountLogin()
{
    Record("DeactivateAccountLogin");
}

void RecordedScreens::ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM& form)
{
    Record("ShowServerChooser");
    // The list is replaced, not extended, and the entry texts are copied into strings that don't
    // depend on the caller's array.
    chooser.clear();
    for (int n = 0; n < count; ++n)
        chooser.push_back({entries[n].value, entries[n].text, entries[n].hue});
    chooserForm = form;
    // The form is copied member by member, so its heading would still point to the caller's text.
    // Clearing it keeps a pointer that may have expired out of the record.
    chooserForm.heading = nullptr;
}

void RecordedScreens::NewCharacterList()
{
    Record("NewCharacterList");
    characters.clear();
}

// The password is left unnamed and appears in neither record.
void RecordedScreens::AddChar(const char* name, const char*, int slot)
{
    Record(std::string("AddChar ") + name + " " + std::to_string(slot));
    characters.push_back({name, slot});
}

void RecordedScreens::RemoveChar(int slot)
{
    Record("RemoveChar " + std::to_string(slot));
    for (auto at = characters.begin(); at != characters.end(); ++at) {
        if (at->slot == slot) {
            // Erasing invalidates the iterator, so the loop must end here. Only the first entry
            // with the slot goes; an unknown slot leaves the list as it was, though the call is
            // still recorded.
            characters.erase(at);
            return;
        }
    }
}

void RecordedScreens::ShowCharacterList()
{
    Record("ShowCharacterList");
}

void RecordedScreens::ActivateCharacterList()
{
    Record("ActivateCharacterList");
}

void RecordedScreens::CloseCharacterList()
{
    Record("CloseCharacterList");
}

void RecordedScreens::CharacterListEnter()
{
    Record("CharacterListEnter");
}

void RecordedScreens::CloseFrontEnd()
{
    Record("CloseFrontEnd");
    loginStatus = false;
}

void RecordedScreens::CloseHintWindow()
{
    Record("CloseHintWindow");
}

bool RecordedScreens::DeferStartToHintWindow()
{
    Record("DeferStartToHintWindow");
    return hintWindow;
}

void RecordedScreens::SetLoggingIn(bool loggingIn)
{
    Record(std::string("SetLoggingIn ") + (loggingIn ? "1" : "0"));
}

void RecordedScreens::GotoMainMenu()
{
    Record("GotoMainMenu");
}

void RecordedScreens::ActivateWorldView()
{
    Record("ActivateWorldView");
}

void RecordedScreens::RedrawSpeechLine()
{
    Record("RedrawSpeechLine");
}

void RecordedScreens::ClearDesktop()
{
    Record("ClearDesktop");
}

void RecordedScreens::LoadDesktop()
{
    Record("LoadDesktop");
}

void RecordedScreens::SetWaitCursor(bool waiting)
{
    Record(std::string("SetWaitCursor ") + (waiting ? "1" : "0"));
}

std::vector<Bytes>& Dispatched()
{
    static std::vector<Bytes> dispatched;
    return dispatched;
}

namespace {

void Record(const PDSTRUCT* packet)
{
    // Copies the bytes, because the packet only points to them and the buffer may be reused after
    // the dispatch.
    Dispatched().emplace_back(packet->data, packet->data + packet->size);
}

void ResetNetworkState()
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
    // The hooks are emptied before the socket is deleted, so none set by a finished test is in
    // place when it goes.
    linkLossHooks = LINK_LOSS_HOOKS{};
    programShutdown = 0;
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ClearLoginServers();
    currentLoginServ = -1;
    currentBackupLoginServ = -1;
    Dispatched().clear();
    // The effects, weather, sequences and light that a test's packets started end with it.
    ResetSequenceRecorder();
    CGumpManager::ResetMissiles();
    WeatherManager::StopAllWeather();
    WeatherManager::currentIntensity = 0;
    darkness = 0;
}

}  // namespace

void NetTest::SetUp()
{
    // Clears what earlier code left behind before the observer starts to record.
    ResetNetworkState();
    PacketManager::SetDispatchObserver(&Record);
    InstalledScreens() = std::make_unique<RecordedScreens>();
    CLoginScreens::Install(InstalledScreens().get());
    loginConnector = ConnectToLoopbackOnly;
}

void NetTest::TearDown()
{
    PacketManager::SetDispatchObserver(nullptr);
    // The observer is already off, so nothing in the cleanup is recorded. Retired sockets are
    // deleted here separately, since the reset deletes only the current one.
    CClientSock::DeleteRetired();
    ResetNetworkState();
    // Uninstalls the screens before the next line destroys them, so that CLoginScreens never holds
    // a dangling pointer.
    CLoginScreens::Install(nullptr);
    InstalledScreens().reset();
}

// The length counts the 3 header bytes and must be at least 3. Byte i holds fill + i, cut to 8
// bits, so type 0x1C with length 5 and fill 0 gives 1C 00 05 03 04.
Bytes VariablePacket(std::uint8_t type, int length, std::uint8_t fill)
{
    Bytes bytes(static_cast<std::size_t>(length));
    bytes[0] = type;
    bytes[1] = static_cast<std::uint8_t>(length >> 8);
    bytes[2] = static_cast<std::uint8_t>(length);
    for (int i = 3; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fill + i);
    return bytes;
}

Bytes FixedPacket(std::uint8_t type, std::uint8_t fill)
{
    // The size comes from the table, so the type must be one of fixed length.
    Bytes bytes(static_cast<std::size_t>(FixedPacketLength(type)));
    bytes[0] = type;
    for (std::size_t i = 1; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(fill + i);
    return bytes;
}

Bytes Join(const std::vector<Bytes>& packets)
{
    Bytes joined;
    for (const Bytes& packet : packets)
        joined.insert(joined.end(), packet.begin(), packet.end());
    return joined;
}

namespace {

testserver::Scenario Parse(const std::string& text)
{
    testserver::Scenario scenario;
    std::string error;
    EXPECT_TRUE(testserver::ParseScenario(text, scenario, error)) << error;
    return scenario;
}

}  // namespace

// A scenario that doesn't parse is reported by Parse, and the server is still built from what it
// returned.
ServerRun::ServerRun(const std::string& text, int timeoutMilliseconds) : server(Parse(text))
{
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns. The thread keeps this pointer, so the object must stay in place.
    EXPECT_TRUE(server.Listen()) << server.Failure();
    thread = std::thread([this, timeoutMilliseconds] { played = server.Run(timeoutMilliseconds); });
}

ServerRun::~ServerRun()
{
    // Destroying a std::thread that is still joinable ends the program, so a test that leaves
    // early waits here. After Finish there is nothing left to join.
    if (thread.joinable())
        thread.join();
}

bool ServerRun::Finish()
{
    // The join also makes the thread's write to played visible here. A second call skips it and
    // gives the same answer.
    if (thread.joinable())
        thread.join();
    return played;
}

std::string ScenarioFile(const std::string& name)
{
    const std::string text = ektest::readFile(std::string(SCENARIO_DIR) + "/" + name);
    // Reports a missing or empty scenario under its file name, before it can show up as an odd
    // server failure.
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

std::string RelayedElsewhere(std::string scenario)
{
    // Matches only lines that begin with "relay " after a line break, so one on the very first
    // line is left alone. The address goes in at the end of the line, or of the text if no break
    // follows: "relay game" gets it after "game". The position of the match lies before the
    // insertion and so stays valid for the next search.
    for (std::size_t at = scenario.find("\nrelay "); at != std::string::npos; at = scenario.find("\nrelay ", at + 1)) {
        const std::size_t end = scenario.find('\n', at + 1);
        scenario.insert(end == std::string::npos ? scenario.size() : end, " 192.0.2.1");
    }
    return scenario;
}

}  // namespace nettest
