// Runs the program entry in the working directory it is started in, with a frame buffer of its
// own in place of the window system's, and reports on standard output what the entry did with it.
// Scenarios: "run" (every depth opens), "refuse-16" (a 16-bit display is refused), "refuse-all"
// (no display opens), "no-frame-buffer" (the frame buffer cannot be made).

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "client/entry.h"
#include "foundation/memorymanager.h"
#include "platform/fakeframebuf.h"
#include "platform/framebuf.h"
#include "platform/platform.h"

namespace {

constexpr std::uint32_t RUN_MILLISECONDS = 300;

const char* scenario = "run";
int ticks = 0;

class ProbeFrameBuf final : public FakeFrameBuf {
public:
    ~ProbeFrameBuf() override { std::printf("frame buffer deleted after %d passes\n", passes); }
    int OpenDisplay(int width, int height, int depth) override
    {
        std::printf("OpenDisplay %dx%dx%d\n", width, height, depth);
        if (std::strcmp(scenario, "refuse-all") == 0)
            return 0;
        return std::strcmp(scenario, "refuse-16") == 0 && depth == 16 ? 0 : 1;
    }
    // The window closes after a while of running.
    void HandleEvents() override
    {
        if (passes++ == 0)
            start = GetTickCount();
        if (GetTickCount() - start > RUN_MILLISECONDS)
            programShutdown = 1;
    }

private:
    int passes = 0;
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
    const int result = ClientMain(createProbeFrameBuf, COUNTING_WORK);
    std::printf("ticks %d\n", ticks);
    std::printf("speech line %s, socket %s\n", CApp::pInputWindow == nullptr ? "deleted" : "kept",
                CApp::pSock == nullptr ? "deleted" : "kept");
    std::printf("returned %d\n", result);
    std::fflush(stdout);
    return result;
}
