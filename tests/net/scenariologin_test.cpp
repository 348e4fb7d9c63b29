// The scenario steps and tokens of the login road: padded texts, the account step, the UDP echo
// and the relay to the client's own address.
#include <gtest/gtest.h>

#include "scenario.h"

namespace {

TEST(ScenarioLoginSteps, PaddedTextFillsItsWidth)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The number after the slash is the field's width: "ab" in a width of 4 is followed by two
    // zero bytes, and 02 comes right after them.
    ASSERT_TRUE(testserver::ParseBytes("01 \"ab\"/4 02", bytes, error)) << error;
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x01, 'a', 'b', 0, 0, 0x02}));
    bytes.clear();
    // A text longer than its width is refused rather than cut, and so is a width that is not a
    // number.
    EXPECT_FALSE(testserver::ParseBytes("\"abc\"/2", bytes, error));
    EXPECT_FALSE(testserver::ParseBytes("\"abc\"/x", bytes, error));
}

TEST(ScenarioLoginSteps, AccountEchoAndOwnRelayAreRead)
{
    testserver::Scenario scenario;
    std::string error;
    ASSERT_TRUE(testserver::ParseScenario("account player sample 03\necho ping 0\nrelay login 1234abcd own\n", scenario,
                                          error))
        << error;
    ASSERT_EQ(scenario.steps.size(), 3u);
    EXPECT_EQ(scenario.steps[0].kind, testserver::StepKind::Account);
    EXPECT_EQ(scenario.steps[0].name, "player");
    EXPECT_EQ(scenario.steps[0].password, "sample");
    EXPECT_EQ(scenario.steps[0].value, 3u);
    EXPECT_EQ(scenario.steps[1].kind, testserver::StepKind::Echo);
    EXPECT_TRUE(scenario.steps[2].toOwnAddress);
    // In turn: the password is missing, 1ff does not fit into one byte, and the word after the
    // relay's key is not known.
    for (const char* bad : {"account player\n", "account player sample 1ff\n", "relay login 1 elsewhere\n"}) {
        testserver::Scenario refused;
        EXPECT_FALSE(testserver::ParseScenario(bad, refused, error)) << bad;
    }
}

}  // namespace
