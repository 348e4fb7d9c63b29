// Runs the program entry in the working directory it is started in, with a frame buffer of its
// own in place of the window system's, and reports on standard output what the entry did with it.
// Scenarios: "run" (every depth opens), "refuse-16" (a 16-bit display is refused), "refuse-all"
// (no display opens), "no-frame-buffer" (the frame buffer cannot be made), "wake" (the frame
// buffer's events arrive on a pipe, written every few milliseconds by another thread), "hooks"
// (reports, once the loop runs, every hook of the lower layers left empty), and the closes in the
// sample world, which the player enters at the first pass, with the program's own tick: "chest"
// (the chest's window open with its items), "own-container" (a container window of the player
// itself), "sequence" (an effect sequence playing its missile), and "SIGTERM", "SIGINT" or
// "SIGHUP" (that signal is raised at the first pass).

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "client/entry.h"
#include "client/installedhooks.h"
#include "effectsteps.h"
#include "foundation/memorymanager.h"
#include "net/packet.h"
#include "net/packetmanager.h"
#include "platform/fakeframebuf.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "worldresponder.h"

namespace {

constexpr std::uint32_t RUN_MILLISECONDS = 300;
constexpr int WAKE_WRITES = 20;
constexpr auto WAKE_SPACING = std::chrono::milliseconds(7);

const char* scenario = "run";
// With "quit" after the scenario the run ends as the main menu's Quit ends it: std::exit(0) from
// inside the loop, which leaves the shut-down to the exit chain alone.
bool quitting = false;
int ticks = 0;

bool Is(const char* name)
{
    return std::strcmp(scenario, name) == 0;
}

bool InTheWorld()
{
    return Is("chest") || Is("own-container") || Is("sequence");
}

struct NAMED_SIGNAL {
    const char* name;
    int number;
};
constexpr NAMED_SIGNAL STOP_SIGNALS[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// The player of the sample world's road.
constexpr std::uint32_t PLAYER = 0x100;

void Dispatch(std::vector<std::uint8_t> packet)
{
    PDSTRUCT view(packet.data(), static_cast<int>(packet.size()));
    PacketManager::Dispatch(&view);
}

std::vector<std::uint8_t> Missile()
{
    std::vector<std::uint8_t> packet;
    std::string why;
    std::istringstream line("14036 1070 1070 0 1076 1076 0 1");
    testserver::ParseEffectCommand("missile", line, packet, why);
    return packet;
}

// What the server of the sample road sends: the world entry (the player at 1072, 1072, 0), the
// world around the player, and then what the scenario leaves open at the close.
void EnterTheSampleWorld()
{
    Dispatch({0x1B, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0x01, 0x90, 0x04, 0x30, 0x04, 0x30, 0x00, 0x00, 0x04, 0x00,
              0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0});
    Dispatch({0x55});
    testserver::WorldResponder server(PLAYER, false);
    for (const testserver::WirePacket& packet : server.Enter())
        Dispatch(packet);
    if (Is("chest")) {
        const std::uint32_t chest = testserver::WorldResponder::CHEST;
        for (const testserver::WirePacket& packet :
             server.Answer({0x06, static_cast<std::uint8_t>(chest >> 24), static_cast<std::uint8_t>(chest >> 16),
                            static_cast<std::uint8_t>(chest >> 8), static_cast<std::uint8_t>(chest)}))
            Dispatch(packet);
    }
    if (Is("own-container"))
        Dispatch({0x24, 0x00, 0x00, 0x01, 0x00, 0x00, 0x09});
    if (Is("sequence")) {
        Dispatch({0x7B, 0x00});
        Dispatch(Missile());
        Dispatch({0x7B, 0xFF});
    }
}

void ReportHooks()
{
    for (const std::string& fault : HookInstallationFaults())
        std::printf("hook fault: %s\n", fault.c_str());
    std::printf("hook tables checked %d\n", HookTablesChecked());
}

// The events of the "wake" scenario: one byte on the pipe per event.
int eventPipe[2] = {-1, -1};
std::atomic<bool> loopRuns{false};
std::atomic<bool> writesDone{false};

// Writes the events once the main loop runs.
void WriteEvents()
{
    while (!loopRuns && !writesDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int n = 0; n < WAKE_WRITES && !writesDone; ++n) {
        std::this_thread::sleep_for(WAKE_SPACING);
        const char event = 'e';
        if (::write(eventPipe[1], &event, 1) != 1)
            break;
    }
    writesDone = true;
}

class ProbeFrameBuf final : public FakeFrameBuf {
public:
    ~ProbeFrameBuf() override
    {
        std::printf("frame buffer deleted after %d passes\n", passes);
        if (eventPipe[0] >= 0)
            std::printf("passes with events %d\n", passesWithEvents);
    }
    int OpenDisplay(int width, int height, int depth) override
    {
        std::printf("OpenDisplay %dx%dx%d\n", width, height, depth);
        if (std::strcmp(scenario, "refuse-all") == 0)
            return 0;
        return std::strcmp(scenario, "refuse-16") == 0 && depth == 16 ? 0 : 1;
    }
    // The window closes after a while of running, or once every event was written and handled.
    void HandleEvents() override
    {
        if (passes++ == 0) {
            start = GetTickCount();
            FirstPass();
        }
        loopRuns = true;
        if (eventPipe[0] >= 0) {
            TakeEvents();
            return;
        }
        if (GetTickCount() - start <= RUN_MILLISECONDS)
            return;
        if (quitting) {
            std::fflush(stdout);
            std::exit(0);
        }
        programShutdown = 1;
    }
    WAIT_DESCRIPTOR WaitDescriptor() override
    {
        if (eventPipe[0] < 0)
            return {};
        return {eventPipe[0], true, false, false};
    }

private:
    static void FirstPass()
    {
        if (Is("hooks")) {
            ReportHooks();
            programShutdown = 1;
        }
        if (InTheWorld())
            EnterTheSampleWorld();
        for (const auto& [name, number] : STOP_SIGNALS)
            if (Is(name))
                std::raise(number);
    }

    void TakeEvents()
    {
        const bool done = writesDone;
        char events[WAKE_WRITES];
        const ssize_t taken = ::read(eventPipe[0], events, sizeof events);
        if (taken > 0)
            ++passesWithEvents;
        if (done && taken <= 0)
            programShutdown = 1;
    }

    int passes = 0;
    int passesWithEvents = 0;
    std::uint32_t start = 0;
};

FrameBuf* createProbeFrameBuf()
{
    if (std::strcmp(scenario, "no-frame-buffer") == 0)
        return nullptr;
    return EK_NEW ProbeFrameBuf();
}

void countTick()
{
    ++ticks;
}

constexpr TickStep COUNTING_WORK[] = {{countTick, TickStep::EVERY_TICK}};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        scenario = argv[1];
    quitting = argc > 2 && std::strcmp(argv[2], "quit") == 0;
    std::thread writer;
    if (std::strcmp(scenario, "wake") == 0) {
        if (::pipe(eventPipe) != 0 || ::fcntl(eventPipe[0], F_SETFL, O_NONBLOCK) != 0)
            return 2;
        writer = std::thread(WriteEvents);
    }
    const int result = ClientMain(createProbeFrameBuf, InTheWorld() ? ClientTickWork() : COUNTING_WORK);
    writesDone = true;
    if (writer.joinable())
        writer.join();
    std::printf("repaint hook %s\n", platformHooks.repaintWholeFrame == RepaintWholeFrame ? "installed" : "missing");
    std::printf("ticks %d\n", ticks);
    std::printf("speech line %s, socket %s\n", CApp::pInputWindow == nullptr ? "deleted" : "kept",
                CApp::pSock == nullptr ? "deleted" : "kept");
    std::printf("returned %d\n", result);
    std::fflush(stdout);
    return result;
}
