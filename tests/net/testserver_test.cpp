// The scripted test server itself: its scenario format and its program.
#include <gtest/gtest.h>

#include "scenario.h"
#include "support/testsupport.h"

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
    EXPECT_EQ(scenario.steps[2].seedCheck, testserver::SeedCheck::Value);
    EXPECT_EQ(scenario.steps[2].value, 0x7F000001u);
    EXPECT_EQ(scenario.steps[3].value, 0x80u);
    EXPECT_EQ(scenario.steps[3].bytes, (std::vector<std::uint8_t>{0x80, 'a', 'b', 0, 0}));
    EXPECT_EQ(scenario.steps[5].value, 0x12345678u);
    EXPECT_EQ(scenario.steps[5].line, 7);
}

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

TEST(TestServerScenario, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"listen a\nfly away\n", "line 2: unknown command 'fly'"},
        {"send 8\n", "line 1: bad byte token '8'"},
        {"send \"abc\n", "line 1: unterminated text"},
        {"expect\n", "line 1: expect needs a packet type"},
        {"compress maybe\n", "line 1: compress takes on or off"},
        {"ack-steps\n", "line 1: ack-steps needs a number of steps"},
        {"ack-steps 3 1ff\n", "line 1: bad notoriety"},
    };
    for (const Case& test : cases) {
        testserver::Scenario scenario;
        std::string error;
        EXPECT_FALSE(testserver::ParseScenario(test.text, scenario, error)) << test.text;
        EXPECT_EQ(error, test.error);
    }
}

TEST(TestServerProgram, PrintsItsPortsAndReportsTheRun)
{
    ektest::TempDir dir;
    ektest::writeFile(dir.file("scenario.txt"), "listen login\nlisten game 0\nsleep 1\n");
    const ektest::ProcessResult result = ektest::runProcess({TESTSERVER_PROGRAM, "scenario.txt", "2000"}, dir.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = ektest::splitLines(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    EXPECT_EQ(lines[0].rfind("listen game ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("listen login ", 0), 0u);
    EXPECT_EQ(lines[2], "ok\n");
}

TEST(TestServerProgram, FailsWhenNoClientComes)
{
    ektest::TempDir dir;
    ektest::writeFile(dir.file("scenario.txt"), "listen login\naccept login\n");
    const ektest::ProcessResult result = ektest::runProcess({TESTSERVER_PROGRAM, "scenario.txt", "100"}, dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("failed: line 2: no connection to login\n"), std::string::npos) << result.out;
}

}  // namespace
