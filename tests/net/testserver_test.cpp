// The scripted test server itself: its scenario format and its program.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "scenario.h"
#include "support/testsupport.h"
#include "testserver.h"

namespace {

TEST(TestServerScenario, StepsAndBytesAreRead)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("# a login\nlisten login 0\naccept login\nseed 7f000001\n"
                                          "expect 80 80 \"ab\" z2\nsend 82 01\nrelay game 12345678\n"
                                          "compress on\nwait-close\n",
                                          scenario, error))
        << error;
    ASSERT_EQ(scenario.steps.size(), 8u);
    EXPECT_EQ(scenario.steps[0].kind, testserver::StepKind::Listen);
    // A seed command with a number asks for exactly that seed, so both the kind of check and the
    // value are stored.
    EXPECT_EQ(scenario.steps[2].seedCheck, testserver::SeedCheck::Value);
    EXPECT_EQ(scenario.steps[2].value, 0x7F000001u);
    // The first token after expect is the packet type and goes into value. Only the tokens after
    // it are collected in bytes: 80 gives 0x80, "ab" its two characters and z2 two zero bytes.
    EXPECT_EQ(scenario.steps[3].value, 0x80u);
    EXPECT_EQ(scenario.steps[3].bytes, (std::vector<std::uint8_t>{0x80, 'a', 'b', 0, 0}));
    EXPECT_EQ(scenario.steps[5].value, 0x12345678u);
    EXPECT_EQ(scenario.steps[5].line, 7);
}

// The notoriety is optional and travels as the step's single byte: it is 0x01 when left out, and
// 05 in the second command replaces it.
TEST(TestServerScenario, StepAcknowledgementsTakeACountAndANotoriety)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("ack-steps 4\nack-steps 2 05\n", scenario, error)) << error;
    ASSERT_EQ(scenario.steps.size(), 2u);
    EXPECT_EQ(scenario.steps[0].kind, testserver::StepKind::AckSteps);
    EXPECT_EQ(scenario.steps[0].value, 4u);
    EXPECT_EQ(scenario.steps[0].bytes, std::vector<std::uint8_t>{0x01});
    EXPECT_EQ(scenario.steps[1].value, 2u);
    EXPECT_EQ(scenario.steps[1].bytes, std::vector<std::uint8_t>{0x05});
}

// Parsing fails with a message that starts with the line of the fault, counted from 1. The first
// case has a good line before the bad one, which shows that the number is counted and not fixed.
TEST(TestServerScenario, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Several cases sit just outside a limit: a byte token of one digit, a notoriety of 1ff and a
    // light level of 256 do not fit one byte. The first missile has seven numbers where eight are
    // needed, so its speed is missing. The effect has all six of its numbers, but the height 200
    // is refused.
    const Case cases[] = {
        {"listen a\nfly away\n", "line 2: unknown command 'fly'"},
        {"send 8\n", "line 1: bad byte token '8'"},
        {"send \"abc\n", "line 1: unterminated text"},
        {"expect\n", "line 1: expect needs a packet type"},
        {"compress maybe\n", "line 1: compress takes on or off"},
        {"ack-steps\n", "line 1: ack-steps needs a number of steps"},
        {"ack-steps 3 1ff\n", "line 1: bad notoriety"},
        {"missile 14036 1 2 3 4 5 6\n", "line 1: missile needs a graphic, two places and a speed"},
        {"missile 14036 1 2 3 4 5 6 0 boom\n", "line 1: missile takes explode or nothing after the speed"},
        {"effect 14001 1 2 200 1 5\n", "line 1: effect needs a graphic, a place, a speed and a duration"},
        {"weather 1\n", "line 1: weather needs a type and a count"},
        {"weather 1 20 300\n", "line 1: bad temperature"},
        {"light 256\n", "line 1: light needs a level"},
        {"world 100\nclose\n", "line 2: only sends, sleeps and another world may follow world"},
        {"enter\n", "line 1: enter needs the player's serial"},
        {"enter 100 refuse\n", "line 1: enter takes only refuse and a code"},
        {"enter 100 refuse 100\n", "line 1: enter takes only refuse and a code"},
        {"enter 100 accept 02\n", "line 1: enter takes only refuse and a code"},
    };
    for (const Case& test : cases) {
        // Scenario and error are new for each case, so a message left by one case cannot satisfy
        // the next.
        testserver::Scenario scenario;
        std::string error;
        EXPECT_FALSE(testserver::ParseScenario(test.text, scenario, error)) << test.text;
        EXPECT_EQ(error, test.error);
    }
}

// The effect commands become the packets they name, sent like the bytes of a send step.
TEST(TestServerScenario, EffectCommandsSendTheirPackets)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("missile 14036 1064 1080 -1 1080 1064 20 3 explode\n"
                                          "effect 14001 1074 1070 0 1 255\nweather 1 40 -5\nlight 4\n",
                                          scenario, error))
        << error;
    ASSERT_EQ(scenario.steps.size(), 4u);
    for (const testserver::Step& step : scenario.steps)
        EXPECT_EQ(step.kind, testserver::StepKind::Send);
    using B = std::vector<std::uint8_t>;
    // Numbers of two bytes go out high byte first: graphic 14036 is 0x36D4, 1064 is 0x0428 and
    // 1080 is 0x0438. The height -1 becomes 0xFF, and the word explode sets the last byte to 1.
    EXPECT_EQ(scenario.steps[0].bytes, (B{0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0xD4, 0x04, 0x28, 0x04, 0x38, 0xFF,
                                          0x04, 0x38, 0x04, 0x28, 20, 3, 0, 0, 0, 0, 1}));
    // An effect at a place has 2 as its second byte and leaves the second place zero. The speed 1
    // and the duration 255 follow those five zero bytes.
    EXPECT_EQ(scenario.steps[1].bytes, (B{0x70, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0xB1, 0x04, 0x32, 0x04, 0x2E, 0,
                                          0, 0, 0, 0, 0, 1, 255, 0, 0, 0, 0}));
    // The temperature is a signed byte, so -5 is sent as 256 - 5 = 251, or 0xFB.
    EXPECT_EQ(scenario.steps[2].bytes, (B{0x65, 1, 40, 0xFB}));
    EXPECT_EQ(scenario.steps[3].bytes, (B{0x4F, 4}));
}

// What follows a world step plays alongside it, timed by the sleeps from the hand-over.
TEST(TestServerScenario, SendsAfterTheWorldStepAreTimedFromTheHandOver)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("send 55\nworld 100\nlight 4\nsleep 300\nsend 4f 02\nsleep 200\n"
                                          "weather 1 5\n",
                                          scenario, error))
        << error;
    // Only the first send and the world step remain in the main list. The light, the send and the
    // weather after world are stored in its alongside list, and the sleeps become times rather
    // than entries.
    ASSERT_EQ(scenario.steps.size(), 2u);
    const testserver::Step& world = scenario.steps[1];
    EXPECT_EQ(world.kind, testserver::StepKind::World);
    ASSERT_EQ(world.alongside.size(), 3u);
    EXPECT_EQ(world.alongside[0].afterMs, 0u);
    EXPECT_EQ(world.alongside[1].afterMs, 300u);
    EXPECT_EQ(world.alongside[1].bytes, (std::vector<std::uint8_t>{0x4F, 0x02}));
    // The sleeps add up: the weather comes after 300 and then 200 milliseconds, so its time is 500
    // and not 200.
    EXPECT_EQ(world.alongside[2].afterMs, 500u);
}

// The scenario accepts no client, so the program can reach its end alone, with just the short
// sleep to play.
TEST(TestServerProgram, PrintsItsPortsAndReportsTheRun)
{
    ektest::TempDir dir;
    ektest::writeFile(dir.file("scenario.txt"), "listen login\nlisten game 0\nsleep 1\n");
    const ektest::ProcessResult result = ektest::runProcess({TESTSERVER_PROGRAM, "scenario.txt", "2000"}, dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = ektest::splitLines(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    // The game port is printed before the login port although the scenario lists login first, so a
    // reader of this output must go by the name and not by the position. Only the start of each
    // line is compared, because the port numbers vary.
    EXPECT_EQ(lines[0].rfind("listen game ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("listen login ", 0), 0u);
    EXPECT_EQ(lines[2], "ok\n");
}

// With no client the accept step cannot be met. The program then exits with 1 and names the step's
// line on its standard output, where the port line comes first; hence the search instead of a full
// comparison.
TEST(TestServerProgram, FailsWhenNoClientComes)
{
    ektest::TempDir dir;
    ektest::writeFile(dir.file("scenario.txt"), "listen login\naccept login\n");
    const ektest::ProcessResult result = ektest::runProcess({TESTSERVER_PROGRAM, "scenario.txt", "100"}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("failed: line 2: no connection to login\n"), std::string::npos) << result.out;
}

// The digits must have the same form as in the report, lower case and without gaps. Otherwise the
// searches for passwords would find nothing whatever the report held; the searches for the names,
// made with this same function, guard against that.
std::string HexOf(const std::string& text)
{
    std::string hex;
    char pair[3];
    for (const char c : text) {
        // The cast keeps a negative char from being widened to an int with leading ff digits. The
        // buffer holds two digits and the closing zero.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

// The field types are deduced from the arguments, which is why callers write std::uint8_t{7} and
// not a plain 7, which would be an int.
template <typename Packet, typename... Fields>
void Send(CClientSock& sock, Fields... fields)
{
    PacketStorage<Packet> packet;
    PacketManager::MakePacket(&packet, fields...);
    sock.SendPacket(&packet);
}

// The client sends six kinds of packet that carry a password, while the server plays its scenario
// in a second thread. The report is read only after that thread has ended.
TEST(TestServerReport, NeverShowsAPassword)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("listen login\naccept login\nseed\nexpect 80\nexpect 91\nexpect 5d\n"
                                          "expect 00\nexpect 83\nexpect 84\nwait-close\n",
                                          scenario, error))
        << error;
    testserver::TestServer server(std::move(scenario));
    // Listening comes before the thread and the client start, so that the login port is open and
    // known when the client connects.
    ASSERT_TRUE(server.Listen()) << server.Failure();
    bool played = false;
    // The result is written in the server's thread and read only after join, so it needs no lock.
    std::thread run([&] { played = server.Run(8000); });
    {
        // The inner scope destroys the socket before the join. The scenario ends by waiting for
        // the connection to close, so a socket still open at the join would hold the run up.
        const std::unique_ptr<CClientSock> sock(EK_NEW CClientSock);
        ASSERT_EQ(sock->Connect(0x7F000001u, server.Port("login")), 1);
        Send<PDSTRUCT_ACCT_LOGIN_REQ>(*sock, "traveller", "hunter2", std::uint8_t{7});
        Send<PDSTRUCT_POSTLOGIN>(*sock, std::uint32_t{0x1234}, "traveller", "hunter2");
        Send<PDSTRUCT_PRELOGIN>(*sock, "Wanderer", "hunter2", std::uint32_t{1}, std::uint32_t{0x7F000001u});
        Send<PDSTRUCT_LOGIN>(*sock, "Wanderer", "hunter2", std::uint8_t{0}, std::uint8_t{30}, std::uint8_t{30},
                             std::uint8_t{20}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0},
                             std::uint16_t{0}, std::uint8_t{0}, std::uint8_t{50}, std::uint8_t{1}, std::uint8_t{50},
                             std::uint8_t{2}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{3}, std::uint32_t{0},
                             std::uint32_t{0x7F000001u});
        Send<PDSTRUCT_ACCT_DEL_CHAR>(*sock, "hunter2", std::uint32_t{2}, std::uint32_t{0x7F000001u});
        Send<PDSTRUCT_CHG_CHAR_PW>(*sock, "hunter2", "swordfish", std::uint32_t{2}, std::uint32_t{0x7F000001u});
        // Sends what is still queued before the socket goes away at the end of the scope.
        sock->ForceAllSend();
    }
    run.join();
    ASSERT_TRUE(played) << server.Failure();
    const std::string report = server.Report();
    EXPECT_EQ(report.find(HexOf("hunter2")), std::string::npos) << report;
    EXPECT_EQ(report.find(HexOf("swordfish")), std::string::npos) << report;
    // The rest is shown: the names, and every password field as its width of "**".
    EXPECT_NE(report.find(HexOf("traveller")), std::string::npos);
    EXPECT_NE(report.find(HexOf("Wanderer")), std::string::npos);
    const std::vector<std::string> lines = ektest::splitLines(report);
    // One line comes before the six packets, so packet n is found in lines[n + 1].
    ASSERT_EQ(lines.size(), 7u) << report;
    // Widths in bytes, each byte shown as two asterisks: 30 bytes give 60. The last packet has the
    // old and the new password side by side, which makes one run of 60 bytes, or 120 asterisks.
    const std::size_t maskedBytes[] = {30, 30, 30, 30, 30, 60};
    for (std::size_t n = 0; n < 6; ++n) {
        const std::string& line = lines[n + 1];
        const std::size_t first = line.find('*');
        ASSERT_NE(first, std::string::npos) << line;
        // The first other character after the mask marks its end, so the difference is the length
        // of the run.
        EXPECT_EQ(line.find_first_not_of('*', first) - first, 2 * maskedBytes[n]) << line;
        // Searching on from the end of the run must find no more asterisks: nothing but the
        // password is masked.
        EXPECT_EQ(line.find('*', line.find_first_not_of('*', first)), std::string::npos) << line;
    }
    // The recorded packets keep their bytes for the tests.
    ASSERT_EQ(server.Packets().size(), 6u);
    // The password starts after the type byte and the name field of 30 bytes, at 1 + 30 = 31, and
    // its seven characters end before 38. Masking therefore happens only in the report.
    const auto& login = server.Packets()[0].bytes;
    EXPECT_EQ(std::string(login.begin() + 31, login.begin() + 38), "hunter2");
}

// Served again, the road is played once more for each client that comes back: a play cut short (the
// client left before its end) and one played whole are followed by a third that waits.
TEST(TestServerServe, PlaysTheScenarioAgainAfterEachEnd)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("listen login\naccept login\nseed\nexpect 80\nexpect 80\n", scenario, error))
        << error;
    testserver::TestServer server(std::move(scenario));
    ASSERT_TRUE(server.Listen()) << server.Failure();
    // The callback fills this vector in the serving thread; the test reads it only after the join.
    std::vector<bool> plays;
    std::thread serving(
        [&] { server.Serve(4000, [&plays](int, bool whole, const std::string&) { plays.push_back(whole); }); });
    // A play needs two logins to reach its end. The first client sends one and leaves, so its play
    // is reported as not whole; the second sends both and completes its play.
    for (const int logins : {1, 2}) {
        // Each pass has its own socket, and its destruction at the end of the pass is how the
        // client leaves.
        const std::unique_ptr<CClientSock> sock(EK_NEW CClientSock);
        ASSERT_EQ(sock->Connect(0x7F000001u, server.Port("login")), 1);
        for (int n = 0; n < logins; ++n)
            Send<PDSTRUCT_ACCT_LOGIN_REQ>(*sock, "traveller", "hunter2", std::uint8_t{7});
        sock->ForceAllSend();
        // The first client goes away before the play's end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    serving.join();
    // The third play gets no client, yet its end is reported too. The test fixes only the first
    // two results.
    ASSERT_GE(plays.size(), 3u);
    EXPECT_FALSE(plays[0]);
    EXPECT_TRUE(plays[1]);
    // The records are kept from play to play: 1 + 2 logins make three packets, and the two clients
    // give two seeds.
    EXPECT_EQ(server.Packets().size(), 3u);
    EXPECT_EQ(server.Seeds().size(), 2u);
}

}  // namespace
