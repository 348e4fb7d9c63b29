// The client's start as a player meets it: the program (the real ekclient) started 10 times on
// the sample data set under an X server of the probe's own that does not reset when its clients
// leave (Xvfb, 640 x 480 at 16 bits), each time measured from its start until its log holds
// "Main Program Loop. Start."; beside it, the start of xdpyinfo on the same server, from its
// start to its end, also 10 times. Reported: the medians (startup_ms, xdpyinfo_ms) and their
// ratio (xdpyinfo_starts, goal: 5 or less), and the log's lines up to the main loop.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "ownxserver.h"
#include "sampleset.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RUNS = 10;
constexpr auto START_LIMIT = std::chrono::seconds(30);
constexpr const char* MAIN_LOOP_LINE = "Main Program Loop. Start.\n";
constexpr const char* LOG_FILE = "EKReport0.log";

pid_t Start(const char* program)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        bench::OwnXServer::Quiet();
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

std::string FileText(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The time from the client's start to the main loop's line in its log, or a negative time when
// it did not get there.
double TimeToMainLoop(const char* program, std::string& log)
{
    std::filesystem::remove(LOG_FILE);
    const auto start = Clock::now();
    const pid_t client = Start(program);
    double milliseconds = -1;
    while (Clock::now() - start < START_LIMIT) {
        log = FileText(LOG_FILE);
        if (log.find(MAIN_LOOP_LINE) != std::string::npos) {
            milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (::waitpid(client, nullptr, WNOHANG) == client)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);
    return milliseconds;
}

double TimeOfXdpyinfo()
{
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        bench::OwnXServer::Quiet();
        ::execlp("xdpyinfo", "xdpyinfo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartToTheMainLoop(benchmark::State& state)
{
    const bench::OwnXServer xServer;
    if (!xServer.running) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const bench::SampleFolder folder;
    if (!folder.ok) {
        state.SkipWithError(("cannot write the sample data set: " + folder.error).c_str());
        return;
    }
    std::vector<double> starts, xdpyinfos;
    std::string log;
    for (auto _ : state)
        for (int run = 0; run < RUNS; ++run) {
            starts.push_back(TimeToMainLoop(CLIENT_PROGRAM, log));
            xdpyinfos.push_back(TimeOfXdpyinfo());
        }
    if (std::any_of(starts.begin(), starts.end(), [](double ms) { return ms < 0; }) ||
        std::any_of(xdpyinfos.begin(), xdpyinfos.end(), [](double ms) { return ms < 0; })) {
        state.SkipWithError("the client or xdpyinfo did not run");
        return;
    }
    state.counters["startup_ms"] = Median(starts);
    state.counters["xdpyinfo_ms"] = Median(xdpyinfos);
    state.counters["xdpyinfo_starts"] = Median(starts) / Median(xdpyinfos);
    state.counters["log_lines"] = static_cast<double>(std::count(log.begin(), log.end(), '\n'));
}
BENCHMARK(BM_StartToTheMainLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
