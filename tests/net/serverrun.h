#pragma once
// The scripted test server playing a scenario in a thread of the test, on 127.0.0.1.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "scenario.h"
#include "testserver.h"

namespace nettest {

// A scenario parsed from its text (a parse error fails the test).
testserver::Scenario ParseScenario(const std::string& text);
// The text of a scenario file of tools/testserver/scenarios.
std::string ScenarioFile(const std::string& name);

class ServerRun {
public:
    explicit ServerRun(const std::string& text, int timeoutMilliseconds = 8000) : server(ParseScenario(text))
    {
        EXPECT_TRUE(server.Listen()) << server.Failure();
        thread = std::thread([this, timeoutMilliseconds] { played = server.Run(timeoutMilliseconds); });
    }
    ~ServerRun()
    {
        if (thread.joinable())
            thread.join();
    }
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    std::uint16_t Port(const char* name = "login") const { return server.Port(name); }
    // Waits for the end of the scenario; true when it was played whole.
    bool Finish()
    {
        if (thread.joinable())
            thread.join();
        return played;
    }
    const testserver::TestServer& Server() const { return server; }

private:
    testserver::TestServer server;
    std::thread thread;
    bool played = false;
};

}  // namespace nettest
