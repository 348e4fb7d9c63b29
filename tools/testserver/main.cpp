// The scripted test server: testserver [--again] SCENARIO-FILE [TIMEOUT-MS]
// Prints "listen NAME PORT" for every listener once they are open, then plays the scenario and
// prints every seed and packet as it arrives (password fields masked), and "ok" or "failed:
// REASON". Exit status 0 when the whole scenario was played. With --again it plays the scenario
// again each time a play ends, until the time is up, printing "play N ok" or "play N failed:
// REASON" after each; its exit status is then 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "testserver.h"

int main(int argc, char** argv)
{
    const bool again = argc > 1 && std::strcmp(argv[1], "--again") == 0;
    if (again) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: testserver [--again] SCENARIO-FILE [TIMEOUT-MS]\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "testserver: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    testserver::Scenario scenario;
    std::string error;
    if (!testserver::ParseScenario(text.str(), scenario, error)) {
        std::fprintf(stderr, "testserver: %s\n", error.c_str());
        return 2;
    }
    const int timeout = argc > 2 ? std::atoi(argv[2]) : 10000;

    testserver::TestServer server(std::move(scenario));
    if (!server.Listen()) {
        std::printf("failed: %s\n", server.Failure().c_str());
        return 1;
    }
    for (const auto& [name, port] : server.Ports())
        std::printf("listen %s %u\n", name.c_str(), static_cast<unsigned>(port));
    std::fflush(stdout);
    // Flushed line by line, so that a script can follow the run in the output file.
    server.ReportEachLine([](const std::string& line) {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    });
    if (again) {
        server.Serve(timeout, [](int play, bool whole, const std::string& why) {
            if (whole)
                std::printf("play %d ok\n", play);
            else
                std::printf("play %d failed: %s\n", play, why.c_str());
            std::fflush(stdout);
        });
        return 0;
    }
    const bool played = server.Run(timeout);
    if (played)
        std::printf("ok\n");
    else
        std::printf("failed: %s\n", server.Failure().c_str());
    return played ? 0 : 1;
}
