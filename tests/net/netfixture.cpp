#include "netfixture.h"

#include "app/app.h"
#include "app/loginservers.h"
#include "platform/platform.h"

namespace nettest {

std::vector<Bytes>& Dispatched()
{
    static std::vector<Bytes> dispatched;
    return dispatched;
}

namespace {

void Record(const PDSTRUCT* packet)
{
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
    linkLossHooks = LINK_LOSS_HOOKS{};
    programShutdown = 0;
    delete CApp::pSock;
    CApp::pSock = nullptr;
    ClearLoginServers();
    currentLoginServ = -1;
    currentBackupLoginServ = -1;
    Dispatched().clear();
}

}  // namespace

void NetTest::SetUp()
{
    ResetNetworkState();
    PacketManager::SetDispatchObserver(&Record);
}

void NetTest::TearDown()
{
    PacketManager::SetDispatchObserver(nullptr);
    CClientSock::DeleteRetired();
    ResetNetworkState();
}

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

ServerRun::ServerRun(const std::string& text, int timeoutMilliseconds) : server(Parse(text))
{
    EXPECT_TRUE(server.Listen()) << server.Failure();
    thread = std::thread([this, timeoutMilliseconds] { played = server.Run(timeoutMilliseconds); });
}

ServerRun::~ServerRun()
{
    if (thread.joinable())
        thread.join();
}

bool ServerRun::Finish()
{
    thread.join();
    return played;
}

}  // namespace nettest
