#pragma once
// Shared helpers of the network tests: the dispatched packets, seen through the dispatch observer,
// and a fixture that puts the shared network state back to its start before and after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/clientsock.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "testserver.h"

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

// Every packet that reached PacketManager::Dispatch since the fixture started, in order.
std::vector<Bytes>& Dispatched();

// The login screens as the network tests see them: every operation the login road asks is
// recorded as one line ("ShowWaiting Verifying Account... "), the windows exist as the test says.
class RecordedScreens : public CLoginScreens {
public:
    struct MESSAGE {
        std::string text;
        LoginWindow owner;
        MessageStyle style;
        bool toMainMenu;
    };
    struct CHOICE {
        std::uint16_t value;
        std::string text;
        std::uint16_t hue;
        bool operator==(const CHOICE&) const = default;
    };
    struct CHARACTER {
        std::string name;
        int slot;
        bool operator==(const CHARACTER&) const = default;
    };

    // Which windows exist, as the test sets them (only the login status follows the calls).
    bool accountLogin = true;
    bool characterList = true;
    bool loginStatus = false;
    bool hintWindow = false;

    std::vector<std::string> calls;
    std::vector<MESSAGE> messages;      // ShowError and ShowWaiting, in order
    std::vector<CHOICE> chooser;        // the last server chooser
    SERVER_CHOOSER_FORM chooserForm{};
    std::vector<CHARACTER> characters;  // the characters of the list, as added and removed

    bool Called(const std::string& call) const;
    // The last message shown, or an empty one.
    MESSAGE LastMessage() const;

    void CloseLoginStatus() override;
    bool LoginStatusShown() override { return loginStatus; }
    void ShowWaiting(const char* text, LoginWindow behind, bool cancellable) override;
    void ShowError(const char* text, LoginWindow owner, MessageStyle style, bool toMainMenu) override;
    bool AccountLoginExists() override { return accountLogin; }
    void DeactivateAccountLogin() override;
    void ShowServerChooser(const SERVER_CHOICE* entries, int count, const SERVER_CHOOSER_FORM& form) override;
    void NewCharacterList() override;
    void AddChar(const char* name, const char* password, int slot) override;
    void RemoveChar(int slot) override;
    void ShowCharacterList() override;
    bool CharacterListExists() override { return characterList; }
    void ActivateCharacterList() override;
    void CloseCharacterList() override;
    void CharacterListEnter() override;
    void CloseFrontEnd() override;
    void CloseHintWindow() override;
    bool DeferStartToHintWindow() override;
    void SetLoggingIn(bool loggingIn) override;
    void GotoMainMenu() override;
    void ActivateWorldView() override;
    void RedrawSpeechLine() override;
    void ClearDesktop() override;
    void LoadDesktop() override;
    void SetWaitCursor(bool waiting) override;

private:
    void Record(const std::string& call) { calls.push_back(call); }
};

// The screens the fixture installed for the running test.
RecordedScreens& Screens();

// Puts the network state back, installs fresh RecordedScreens and lets the login road connect
// only to 127.0.0.1 (a packet that names another address is refused with a log line).
class NetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A variable packet of the given type and total length, its fields filled with a counting pattern.
Bytes VariablePacket(std::uint8_t type, int length, std::uint8_t fill = 0);
// A fixed packet of the given type with its table length.
Bytes FixedPacket(std::uint8_t type, std::uint8_t fill = 0);

Bytes Join(const std::vector<Bytes>& packets);

// The text of a scenario file of tools/testserver/scenarios.
std::string ScenarioFile(const std::string& name);

// A game server elsewhere: 192.0.2.1, of the range kept for documentation. The tests' connector
// takes the client there to 127.0.0.1, so that a relay to it makes a new connection whatever
// this host's own address is (a relay to the client's own address keeps the connection).
constexpr std::uint32_t ELSEWHERE = 0xC0000201u;
// The scenario with each of its relays (none given "own") sent to ELSEWHERE.
std::string RelayedElsewhere(std::string scenario);
// The connector of the tests (loginConnector): 127.0.0.1, and ELSEWHERE taken there; every other
// address is refused with an error line.
int ConnectToLoopbackOnly(CClientSock* sock, std::uint32_t ip, std::uint16_t port);

// A test server playing its scenario in a thread of its own.
class ServerRun {
public:
    explicit ServerRun(const std::string& text, int timeoutMilliseconds = 8000);
    ~ServerRun();
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    std::uint16_t Port(const char* name = "login") const { return server.Port(name); }
    // Waits for the end of the scenario; true when it was played whole. Only then may the test
    // read what the server received.
    bool Finish();
    const testserver::TestServer& Server() const { return server; }

private:
    testserver::TestServer server;
    std::thread thread;
    bool played = false;
};

}  // namespace nettest
