// The connection against the scripted test server on 127.0.0.1, run in a thread of the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/loginservers.h"
#include "foundation/memorymanager.h"
#include "netfixture.h"
#include "platform/platform.h"
#include "serverwire.h"
#include "testserver.h"

namespace {

using nettest::Bytes;
using nettest::Dispatched;
using nettest::ServerRun;

constexpr std::uint32_t LOOPBACK = 0x7F000001u;

// Gives the plain bytes the server should have after deciphering. The password and the last
// argument must match those in SendAccountLogin, or the comparisons fail. Only PacketLength bytes
// are returned, as the storage may be larger than the packet.
Bytes AccountLogin(const char* account)
{
    PacketStorage<PDSTRUCT_ACCT_LOGIN_REQ> packet;
    PacketManager::MakePacket(&packet, account, "secret", std::uint8_t{7});
    EXPECT_TRUE(FinishPacket(&packet));
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// SendPacket puts the packet into the connection's output; a later ForceAllSend, DoSend or poll
// pass puts it on the wire.
void SendAccountLogin(CClientSock* sock, const char* account)
{
    PacketStorage<PDSTRUCT_ACCT_LOGIN_REQ> packet;
    PacketManager::MakePacket(&packet, account, "secret", std::uint8_t{7});
    sock->SendPacket(&packet);
}

class Loopback : public nettest::NetTest {};

TEST_F(Loopback, SeedIsTheLocalAddressWhileNoneIsSet)
{
    // The seed steps carry no value, because the local address is known only once the client has
    // connected. The recorded seeds are compared after the run instead.
    ServerRun run("listen login\naccept login\nseed\nexpect 80\naccept login\nseed\n");
    std::unique_ptr<CClientSock> first{EK_NEW CClientSock};
    ASSERT_EQ(first->Connect(LOOPBACK, run.Port()), 1);
    EXPECT_EQ(connectionSeed, first->LocalAddress());
    SendAccountLogin(first.get(), "admin");
    first->ForceAllSend();
    // The first connection stays alive meanwhile, since its LocalAddress is still needed for the
    // comparison below.
    std::unique_ptr<CClientSock> second{EK_NEW CClientSock};
    ASSERT_EQ(second->Connect(LOOPBACK, run.Port()), 1);
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    const auto& seeds = run.Server().Seeds();
    ASSERT_EQ(seeds.size(), 2u);
    EXPECT_EQ(seeds[0], first->LocalAddress());
    EXPECT_EQ(seeds[1], seeds[0]);
    ASSERT_EQ(run.Server().Packets().size(), 1u);
    EXPECT_EQ(run.Server().Packets()[0].bytes, AccountLogin("admin"));
}

TEST_F(Loopback, RelayKeyIsTheSeedOfEveryConnection)
{
    // Set before either Connect, so this value is sent instead of the local address. The script
    // names it for both connections.
    connectionSeed = 0x12345678u;
    ServerRun run("listen login\naccept login\nseed 12345678\nexpect 80\naccept login\nseed 12345678\nexpect 80\n");
    for (int connection = 0; connection < 2; ++connection) {
        // The socket lives for one pass, so the first connection is gone before the second is
        // made.
        std::unique_ptr<CClientSock> sock{EK_NEW CClientSock};
        ASSERT_EQ(sock->Connect(LOOPBACK, run.Port()), 1);
        SendAccountLogin(sock.get(), connection == 0 ? "first" : "second");
        sock->ForceAllSend();
    }
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    ASSERT_EQ(run.Server().Packets().size(), 2u);
    EXPECT_EQ(run.Server().Packets()[1].bytes, AccountLogin("second"));
}

TEST_F(Loopback, PacketAppendedBeforeConnectIsNeverSent)
{
    ServerRun run("listen login\naccept login\nseed\nexpect 80\nwait-close\n");
    {
        // The inner block destroys the socket before Finish is called; the script ends with
        // wait-close and would otherwise still be waiting for the client.
        std::unique_ptr<CClientSock> sock{EK_NEW CClientSock};
        PacketStorage<PDSTRUCT_PING> ping;
        PacketManager::MakePacket(&ping, 0);
        sock->SendPacket(&ping);
        // The ping is two bytes, its id and one argument. Connect must drop them: the script
        // expects packet 80 first, and the packet count at the end must be 1.
        EXPECT_EQ(sock->OutputCount(), 2);
        ASSERT_EQ(sock->Connect(LOOPBACK, run.Port()), 1);
        EXPECT_EQ(sock->OutputCount(), 0);
        SendAccountLogin(sock.get(), "admin");
        sock->ForceAllSend();
    }
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    EXPECT_EQ(run.Server().Packets().size(), 1u);
}

TEST_F(Loopback, ManyPacketsArriveDecipheredAndInOrder)
{
    std::string scenario = "listen login\naccept login\nseed\n";
    for (int i = 0; i < 3000; ++i)
        scenario += "expect 03\n";
    ServerRun run(scenario);
    std::unique_ptr<CClientSock> sock{EK_NEW CClientSock};
    ASSERT_EQ(sock->Connect(LOOPBACK, run.Port()), 1);
    std::vector<Bytes> sent;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 96 and the letter changes with each packet, so an empty text is
        // covered and neighbours that changed places would be noticed. Packet 100, for example,
        // holds three times the letter w.
        const std::string text(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        PacketStorage<PDSTRUCT_SPEECH> speech;
        PacketManager::MakePacket(&speech, std::uint8_t{0}, std::uint16_t{946}, std::uint16_t{3}, text.c_str(),
                                  static_cast<int>(text.size()));
        sock->SendPacket(&speech);
        // Taken after SendPacket, when the packet has its final length. The comparison below
        // relies on the enciphering leaving the packet's own bytes as they were.
        sent.emplace_back(speech.data, speech.data + PacketLength(&speech));
        // Flushing once the output is more than half full keeps room for the next speech packet,
        // which is far shorter than the other half.
        if (sock->OutputCount() > CClientSock::BUFFER_SIZE / 2)
            sock->ForceAllSend();
    }
    sock->ForceAllSend();
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    ASSERT_EQ(run.Server().Packets().size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(run.Server().Packets()[i].bytes, sent[i]) << i;
}

// Polls until `done` or the time is up, as the main loop would.
template <typename Done>
void PollUntil(CClientSock* sock, Done done, int milliseconds = 5000)
{
    // Running out of time is not reported here, so callers have to check the outcome themselves.
    // The condition is tested before each poll, and none is made if it already holds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        sock->SelectPoll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(Loopback, GameServerInputIsDecodedAndDispatched)
{
    // Six packets are sent but four dispatched: 33 01 and 33 00 only open and close the group
    // around 1d. The first has 37 bytes, counting z4 and z6 as four and six: 9 up to the first z4,
    // 10 up to the second, then 4, 8 and 6.
    ServerRun run("listen game\naccept game\nseed\ncompress on\n"
                  "send 1b 00000001 z4 0190 0064 00c8 0000 02 00 z4 0000 0000 1800 1000 z6\n"
                  "send 33 01\nsend 1d 40000001\nsend 33 00\nsend 55\nsend 73 00\nwait-close\n");
    // Set before any input is given, because the earlier bytes below are already in the compressed
    // form of the game stream.
    connectedToUserserv = 1;
    auto sock = std::unique_ptr<CClientSock>(EK_NEW CClientSock);
    // What an earlier stream left, an unfinished code, a packet waiting for its end and a group,
    // does not reach the new connection.
    const Bytes earlier = testserver::HuffmanCompress(Bytes{0x33, 0x01, 0x1C, 0x00, 0x40, 0xA6}.data(), 6);
    // Leaving out the last compressed byte cuts the stream inside a code, so the decoder is left
    // with an unfinished one.
    sock->AcceptInput(earlier.data(), static_cast<int>(earlier.size()) - 1);
    EXPECT_GT(sock->InputCount(), 0);
    ASSERT_EQ(sock->Connect(LOOPBACK, run.Port("game")), 1);
    PollUntil(sock.get(), [] { return Dispatched().size() >= 4; });
    sock.reset();
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    ASSERT_EQ(Dispatched().size(), 4u);
    EXPECT_EQ(Dispatched()[0].size(), 37u);
    EXPECT_EQ(Dispatched()[1], (Bytes{0x1D, 0x40, 0x00, 0x00, 0x01}));
    EXPECT_EQ(Dispatched()[2], Bytes{0x55});
    EXPECT_EQ(Dispatched()[3], (Bytes{0x73, 0x00}));
}

// Holds every descriptor below FD_SETSIZE, so that the next one made is FD_SETSIZE itself.
class LowDescriptorsTaken {
public:
    // Any early return leaves ok false, and the destructor still closes what was collected and
    // restores the saved limit.
    LowDescriptorsTaken()
    {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        saved = limit;
        // A process can raise its soft limit only as far as the hard one. The 16 descriptors above
        // FD_SETSIZE leave room for the sockets made while this object lives.
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < FD_SETSIZE + 16)
            return;
        limit.rlim_cur = FD_SETSIZE + 16;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return;
        for (;;) {
            // open returns the lowest free number, so the first one at or above FD_SETSIZE proves
            // that all below are taken. That one is closed again to leave its number for the
            // connection under test.
            const int fd = ::open("/dev/null", O_RDONLY);
            if (fd < 0)
                return;
            if (fd >= FD_SETSIZE) {
                ::close(fd);
                break;
            }
            held.push_back(fd);
        }
        ok = true;
    }
    ~LowDescriptorsTaken()
    {
        for (const int fd : held)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    // A copy would close the same descriptors a second time.
    LowDescriptorsTaken(const LowDescriptorsTaken&) = delete;
    LowDescriptorsTaken& operator=(const LowDescriptorsTaken&) = delete;

    bool ok = false;

private:
    rlimit saved{};
    std::vector<int> held;
};

TEST_F(Loopback, AConnectionAboveTheSelectLimitIsPolled)
{
    ServerRun run("listen login\naccept login\nseed\nsend 1d 40000001\nexpect 73\nwait-close\n");
    // Made after the server run and destroyed before it. It needs a name: a temporary would give
    // the descriptors back at the end of the statement.
    const LowDescriptorsTaken taken;
    if (!taken.ok)
        GTEST_SKIP() << "the process may not open " << FD_SETSIZE << " descriptors";
    auto sock = std::unique_ptr<CClientSock>(EK_NEW CClientSock);
    ASSERT_EQ(sock->Connect(LOOPBACK, run.Port()), 1);
    // An fd_set covers only the numbers 0 to FD_SETSIZE - 1, so with a lower descriptor the rest
    // of the test would prove nothing.
    ASSERT_GE(sock->WaitDescriptor().descriptor, FD_SETSIZE);
    PacketStorage<PDSTRUCT_PING> ping;
    PacketManager::MakePacket(&ping, 0);
    sock->SendPacket(&ping);
    // Waits for both directions: the packet from the server dispatched and the ping written out.
    PollUntil(sock.get(), [&] { return !Dispatched().empty() && sock->OutputCount() == 0; });
    sock.reset();
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], (Bytes{0x1D, 0x40, 0x00, 0x00, 0x01}));
}

TEST_F(Loopback, TheIdleLoopWaitsOnAnOpenConnectionAndNotOnAClosedOne)
{
    // The four members after the name set up the situation, the last three are the expected
    // answer. watched stands for two results at once, a valid descriptor and an interest in
    // reading.
    struct Case {
        const char* name;
        bool connected;
        bool output;
        int attempted;
        int shutdown;
        bool watched;
        bool write;
        bool ready;
    };
    const Case cases[] = {
        {"closed, no login", false, false, 0, 0, false, false, false},
        // The lost-link step runs on every pass while a login is attempted.
        {"closed on the login road", false, false, 1, 0, false, false, true},
        {"closed while shutting down", false, false, 1, 1, false, false, false},
        {"open, nothing to send", true, false, 0, 0, true, false, false},
        {"open, output waiting", true, true, 1, 0, true, true, false},
    };
    for (const Case& test : cases) {
        ServerRun run("listen login\naccept login\nseed\nwait-close\n");
        auto sock = std::unique_ptr<CClientSock>(EK_NEW CClientSock);
        if (test.connected) {
            ASSERT_EQ(sock->Connect(LOOPBACK, run.Port()), 1) << test.name;
        }
        if (test.output) {
            PacketStorage<PDSTRUCT_PING> ping;
            PacketManager::MakePacket(&ping, 0);
            // The ping is deliberately not flushed, since waiting output is what makes the
            // descriptor watched for writing.
            sock->SendPacket(&ping);
        }
        attemptedLogin = test.attempted;
        programShutdown = test.shutdown;
        const WAIT_DESCRIPTOR wait = sock->WaitDescriptor();
        EXPECT_EQ(wait.descriptor >= 0, test.watched) << test.name;
        EXPECT_EQ(wait.read, test.watched) << test.name;
        EXPECT_EQ(wait.write, test.write) << test.name;
        EXPECT_EQ(wait.ready, test.ready) << test.name;
        // Put back before the connection is torn down, so that neither value reaches the next
        // case.
        attemptedLogin = 0;
        programShutdown = 0;
        if (!test.connected) {
            // The scenario's client never comes: a connection of its own ends it.
            CClientSock other;
            other.Connect(LOOPBACK, run.Port());
        }
        sock.reset();
        EXPECT_TRUE(run.Finish()) << test.name << ": " << run.Server().Failure();
    }
}

// The login road as the lost-link step sees it: the test plays the windows and the account login,
// and counts the passes at which the connection in CApp::pSock was replaced.
struct LoginRoad {
    int pass = 0;
    int shown = 0;
    // Stays at -1 until a loss has been shown.
    int firstLossPass = -1;
    std::vector<int> reconnectPasses;
};
// The hooks below capture nothing and reach the record through this variable. It outlives a single
// test, so InstallLoginRoad resets it.
LoginRoad road;

void InstallLoginRoad()
{
    road = LoginRoad{};
    // Nothing lowers shown again, so after the first loss the status window counts as open.
    // Further losses on the same road are therefore expected to leave the count at 1.
    linkLossHooks.loginStatusShown = [] { return road.shown > 0; };
    linkLossHooks.showConnectionLost = [] {
        ++road.shown;
        road.firstLossPass = road.pass;
    };
    linkLossHooks.logInAgain = [] { SendAccountLogin(CApp::pSock, "again"); };
}

// Connects the road's first connection to the test server, which is also the one login server.
void StartOnTheRoad(std::uint16_t port)
{
    // The list holds the test server alone, so choosing a login server for a reconnect leads back
    // to it.
    AddLoginServer(("127.0.0.1," + std::to_string(port)).c_str(), false);
    currentLoginServ = 0;
    CApp::pSock = EK_NEW CClientSock;
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(CApp::pSock->Connect(LOOPBACK, port), 1);
}

// Runs poll passes on whatever connection CApp::pSock holds until `done`.
template <typename Done>
void PlayPasses(Done done, int milliseconds = 8000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Kept for comparison only. The poll may put another connection into CApp::pSock, so the
        // old pointer must not be used after it.
        CClientSock* polled = CApp::pSock;
        polled->SelectPoll();
        if (CApp::pSock != polled)
            road.reconnectPasses.push_back(road.pass);
        // Advanced after the recording, so a loss and a reconnect within one poll carry the same
        // pass number. The check of reconnectPasses[0] against firstLossPass depends on this.
        ++road.pass;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(Loopback, LostLinkOnTheLoginRoadReconnectsAtOnceThenEvery13Passes)
{
    // The first reconnect is accepted and dropped again after its login; from then on nobody
    // listens, so further attempts fail and the retry interval can be measured.
    ServerRun run("listen login\naccept login\nseed\nexpect 80\nclose\n"
                  "accept login\nseed\nexpect 80\nclose\nunlisten login\n",
                  15000);
    InstallLoginRoad();
    attemptedLogin = 1;
    StartOnTheRoad(run.Port());
    SendAccountLogin(CApp::pSock, "admin");
    PlayPasses([] { return road.reconnectPasses.size() >= 4; }, 15000);
    const bool played = run.Finish();
    ASSERT_TRUE(played) << run.Server().Failure();
    ASSERT_EQ(run.Server().Packets().size(), 2u);
    EXPECT_EQ(run.Server().Packets()[1].bytes, AccountLogin("again"));
    EXPECT_EQ(road.shown, 1);
    ASSERT_EQ(road.reconnectPasses.size(), 4u);
    EXPECT_EQ(road.reconnectPasses[0], road.firstLossPass);
    // The gap between the first two reconnects is not checked, because it depends on when the
    // server drops the second connection. The later ones must lie exactly RECONNECT_PASSES apart.
    EXPECT_EQ(road.reconnectPasses[2] - road.reconnectPasses[1], CClientSock::RECONNECT_PASSES);
    EXPECT_EQ(road.reconnectPasses[3] - road.reconnectPasses[2], CClientSock::RECONNECT_PASSES);
}

TEST_F(Loopback, LostLinkInTheGameDoesNotReconnect)
{
    ServerRun run("listen login\naccept login\nseed\nexpect 80\nclose\n");
    InstallLoginRoad();
    attemptedLogin = 1;
    inGame = 1;
    StartOnTheRoad(run.Port());
    SendAccountLogin(CApp::pSock, "admin");
    // Polling goes on for more than two retry intervals after the loss, so a reconnect that merely
    // came late would be seen too.
    PlayPasses([] { return road.shown > 0 && road.pass > road.firstLossPass + 2 * CClientSock::RECONNECT_PASSES; });
    const bool played = run.Finish();
    ASSERT_TRUE(played) << run.Server().Failure();
    EXPECT_EQ(road.shown, 1);
    EXPECT_TRUE(road.reconnectPasses.empty());
}

TEST_F(Loopback, LostLinkWithoutALoginShowsNothing)
{
    ServerRun run("listen login\naccept login\nseed\nclose\n");
    InstallLoginRoad();
    // No login is marked as attempted here, so the loss closes the connection without a window or
    // a reconnect.
    StartOnTheRoad(run.Port());
    PlayPasses([] { return !CApp::pSock->IsOpen(); });
    const bool played = run.Finish();
    // Sending on the closed connection neither ends the process nor reports anything.
    SendAccountLogin(CApp::pSock, "late");
    CApp::pSock->ForceAllSend();
    CApp::pSock->SelectPoll();
    EXPECT_FALSE(CApp::pSock->IsOpen());
    ASSERT_TRUE(played) << run.Server().Failure();
    EXPECT_EQ(road.shown, 0);
    EXPECT_TRUE(road.reconnectPasses.empty());
}

TEST_F(Loopback, SendToAServerThatClosedFindsTheLinkLost)
{
    ServerRun run("listen login\naccept login\nseed\nclose\n");
    InstallLoginRoad();
    // With inGame set no reconnect follows the loss, so IsOpen below keeps speaking of the
    // connection that was lost.
    inGame = 1;
    attemptedLogin = 1;
    StartOnTheRoad(run.Port());
    // Finishing the script first makes sure the server has closed before anything is sent.
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    // Only sending: the first send after the close is answered with a reset, a later one fails.
    for (int i = 0; i < 50 && CApp::pSock->IsOpen(); ++i) {
        SendAccountLogin(CApp::pSock, "admin");
        // DoSend is used instead of SelectPoll, so that the loss is found by sending and not by
        // reading the end of the stream. The pause gives the reset time to arrive; 50 rounds take
        // about half a second.
        CApp::pSock->DoSend();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(CApp::pSock->IsOpen());
    EXPECT_EQ(road.shown, 1);
}

}  // namespace
