// Runs the program entry in the working directory it is started in, with a frame buffer of its
// own in place of the window system's, and reports on standard output what the entry did with it.
// Scenarios: "run" (every depth opens), "refuse-16" (a 16-bit display is refused), "refuse-all"
// (no display opens), "no-frame-buffer" (the frame buffer cannot be made), "wake" (the frame
// buffer's events arrive on a pipe, written every few milliseconds by another thread).

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/app.h"
#include "client/entry.h"
#include "foundation/memorymanager.h"
#include "platform/fakeframebuf.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"

namespace {

constexpr std::uint32_t RUN_MILLISECONDS = 300;
constexpr int WAKE_WRITES = 20;
constexpr auto WAKE_SPACING = std::chrono::milliseconds(7);

const char* scenario = "run";
int ticks = 0;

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
        if (passes++ == 0)
            start = GetTickCount();
        loopRuns = true;
        if (eventPipe[0] >= 0) {
            TakeEvents();
            return;
        }
        if (GetTickCount() - start > RUN_MILLISECONDS)
            programShutdown = 1;
    }
    WAIT_DESCRIPTOR WaitDescriptor() override
    {
        if (eventPipe[0] < 0)
            return {};
        return {eventPipe[0], true, false, false};
    }

private:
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
    std::thread writer;
    if (std::strcmp(scenario, "wake") == 0) {
        if (::pipe(eventPipe) != 0 || ::fcntl(eventPipe[0], F_SETFL, O_NONBLOCK) != 0)
            return 2;
        writer = std::thread(WriteEvents);
    }
    const int result = ClientMain(createProbeFrameBuf, COUNTING_WORK);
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
