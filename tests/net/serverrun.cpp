/*
 * Turns scenario texts and files into what ServerRun plays, and fails the running test on a parse
 * error or an empty file.
 */
#include "serverrun.h"

#include "support/testsupport.h"

namespace nettest {

testserver::Scenario ParseScenario(const std::string& text)
{
    testserver::Scenario scenario;
    std::string error;
    EXPECT_TRUE(testserver::ParseScenario(text, scenario, error)) << error;
    return scenario;
}

std::string ScenarioFile(const std::string& name)
{
    const std::string text = ektest::readFile(std::string(SCENARIO_DIR) + "/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

}  // namespace nettest
