// The client left idle: the whole program entry runs on the sample data set in an X server of its
// own (Xvfb, 640 x 480 at 16 bits) for 10 s with nothing happening, and reports the CPU time it
// took (goal: under 5% of one core), the timing of its frames and ticks (a frame every 100 ms on
// the 50 ms tick grid), and then how soon pointer input sent by another X client reaches the
// client's input targets (goal: within 1-2 ms).
//
// Counters: idle_cpu_percent; frames, frame_interval_ms (mean), frame_interval_min_ms and _max_ms;
// grid_spread_ms, how far apart the frames fell from the 50 ms tick grid (0: all on it); and
// input_events, input_latency_ms (mean), input_latency_max_ms.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "ownxserver.h"
#include "sampleset.h"
#include "client/entry.h"
#include "foundation/memorymanager.h"
#include "client/clientinputtargets.h"
#include "platform/framebuf.h"
#include "platform/inputtargets.h"
#include "platform/platform.h"
#include "platform/xframebuf.h"

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto IDLE_TIME = std::chrono::seconds(10);
constexpr int INPUT_EVENTS = 40;
constexpr auto INPUT_SPACING = std::chrono::milliseconds(53);
constexpr auto INPUT_GRACE = std::chrono::milliseconds(300);
constexpr std::uint32_t TICK_MS = 50;
// Probe events carry this y, and their sequence number as x.
constexpr int PROBE_Y = 7;

// What the run measured; filled by the main loop's thread and the sender, read after the run.
struct Measurements {
    double idleCpuSeconds = 0;
    double idleSeconds = 0;
    std::vector<Clock::time_point> frameTimes;
    std::vector<std::uint32_t> frameTicks;
    std::array<std::atomic<std::int64_t>, INPUT_EVENTS> sentAt{};  // steady-clock nanoseconds, 0 unsent
    std::array<std::int64_t, INPUT_EVENTS> handledAt{};
};

Measurements measured;
// The sender waits, sends, or gives up when the client did not run.
enum class InputPhase { Waiting, Sending, Abandoned };
std::atomic<InputPhase> inputPhase{InputPhase::Waiting};
std::atomic<bool> inputSent{false};
std::atomic<std::uint32_t> windowId{0};

std::int64_t Nanoseconds(Clock::time_point at)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The program's own targets, with the arrival of each probe event noted first.
class ProbeTargets final : public InputTargets {
public:
    void MouseLButtonDown(std::int16_t x, std::int16_t y) override { real().MouseLButtonDown(x, y); }
    void MouseLButtonUp(std::int16_t x, std::int16_t y) override { real().MouseLButtonUp(x, y); }
    void MouseRButtonDown(std::int16_t x, std::int16_t y) override { real().MouseRButtonDown(x, y); }
    void MouseRButtonUp(std::int16_t x, std::int16_t y) override { real().MouseRButtonUp(x, y); }
    void MouseMove(std::int16_t x, std::int16_t y) override
    {
        if (y == PROBE_Y && x >= 0 && x < INPUT_EVENTS && measured.handledAt[static_cast<std::size_t>(x)] == 0)
            measured.handledAt[static_cast<std::size_t>(x)] = Nanoseconds(Clock::now());
        real().MouseMove(x, y);
    }
    int CombatRequestPending() override { return real().CombatRequestPending(); }
    bool PlayerInWarMode() override { return real().PlayerInWarMode(); }
    void ToggleCombat(int mode) override { real().ToggleCombat(mode); }
    bool MacroKeyFieldHasFocus() override { return real().MacroKeyFieldHasFocus(); }
    void MacroKeyFieldChanged() override { real().MacroKeyFieldChanged(); }
    const MACRO* Macros() override { return real().Macros(); }
    void ExecuteMacro(int index) override { real().ExecuteMacro(index); }
    bool WindowHasFocus() override { return real().WindowHasFocus(); }
    void FocusedWindowChar(int ch) override { real().FocusedWindowChar(ch); }
    void SpeechLineKeyDown(int code, int longParam) override { real().SpeechLineKeyDown(code, longParam); }
    void HandleChar(int ch) override { real().HandleChar(ch); }
    void ResizeWindow() override { real().ResizeWindow(); }

private:
    static InputTargets& real() { return ProgramInputTargets(); }
};

ProbeTargets probeTargets;

// The program's X11 frame buffer, timing its frames and running the phases of the probe: 10 s
// idle, then the input events, then the window closes.
class ProbeFrameBuf final : public FrameBuf {
public:
    ProbeFrameBuf() : x(probeTargets) {}

    int OpenDisplay(int width, int height, int depth) override
    {
        const int opened = x.OpenDisplay(width, height, depth);
        windowId = x.GetWindowId();
        return opened;
    }
    void CloseDisplay() override { x.CloseDisplay(); }
    void BlitFrame() override { x.BlitFrame(); }
    void BlitFrame4(int col, int row) override
    {
        x.BlitFrame4(col, row);
        if (phase == Phase::Idle) {
            measured.frameTimes.push_back(Clock::now());
            measured.frameTicks.push_back(GetTickCount());
        }
    }
    void ToggleFullScreen() override { x.ToggleFullScreen(); }
    void CreatePalette(unsigned char* rgb) override { x.CreatePalette(rgb); }
    void SetPalette() override { x.SetPalette(); }
    void DestroyPalette() override { x.DestroyPalette(); }
    std::uint16_t* GetFramePtr() override { return x.GetFramePtr(); }
    int GetWidth() override { return x.GetWidth(); }
    int GetHeight() override { return x.GetHeight(); }
    WAIT_DESCRIPTOR WaitDescriptor() override { return x.WaitDescriptor(); }

    void HandleEvents() override
    {
        NextPhase();
        x.HandleEvents();
    }

private:
    enum class Phase { Starting, Idle, Input, Closing };

    void NextPhase()
    {
        const Clock::time_point now = Clock::now();
        switch (phase) {
        case Phase::Starting:
            phase = Phase::Idle;
            phaseStart = now;
            cpuAtStart = CpuSeconds();
            break;
        case Phase::Idle:
            if (now - phaseStart < IDLE_TIME)
                break;
            measured.idleCpuSeconds = CpuSeconds() - cpuAtStart;
            measured.idleSeconds = std::chrono::duration<double>(now - phaseStart).count();
            phase = Phase::Input;
            inputPhase = InputPhase::Sending;
            break;
        case Phase::Input:
            if (!inputSent)
                break;
            phase = Phase::Closing;
            phaseStart = now;
            break;
        case Phase::Closing:
            if (now - phaseStart >= INPUT_GRACE)
                programShutdown = 1;
            break;
        }
    }

    X_FrameBuf x;
    Phase phase = Phase::Starting;
    Clock::time_point phaseStart;
    double cpuAtStart = 0;
};

FrameBuf* CreateProbeFrameBuf()
{
    return EK_NEW ProbeFrameBuf();
}

// Pointer moves sent to the client's window by another client of the X server, as a window
// manager or the server itself would deliver them.
void SendInput()
{
    while (inputPhase == InputPhase::Waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (inputPhase == InputPhase::Abandoned)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        inputSent = true;
        return;
    }
    for (int n = 0; n < INPUT_EVENTS; ++n) {
        std::this_thread::sleep_for(INPUT_SPACING);
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.window = windowId;
        event.xmotion.x = n;
        event.xmotion.y = PROBE_Y;
        event.xmotion.same_screen = True;
        measured.sentAt[static_cast<std::size_t>(n)] = Nanoseconds(Clock::now());
        XSendEvent(display, windowId, False, PointerMotionMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    inputSent = true;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void ReportFrames(benchmark::State& state)
{
    const std::vector<Clock::time_point>& times = measured.frameTimes;
    if (times.size() < 2)
        return;
    double shortest = 1e9, longest = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        shortest = std::min(shortest, Milliseconds(times[i] - times[i - 1]));
        longest = std::max(longest, Milliseconds(times[i] - times[i - 1]));
    }
    // Each frame's place on the tick grid of the first one, between -TICK_MS / 2 and TICK_MS / 2.
    int earliest = 0, latest = 0;
    for (const std::uint32_t tick : measured.frameTicks) {
        const int offset = static_cast<int>((tick - measured.frameTicks.front() + TICK_MS / 2) % TICK_MS) -
                           static_cast<int>(TICK_MS / 2);
        earliest = std::min(earliest, offset);
        latest = std::max(latest, offset);
    }
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["frame_interval_ms"] = Milliseconds(times.back() - times.front()) / static_cast<double>(times.size() - 1);
    state.counters["frame_interval_min_ms"] = shortest;
    state.counters["frame_interval_max_ms"] = longest;
    state.counters["grid_spread_ms"] = latest - earliest;
}

void ReportInput(benchmark::State& state)
{
    double total = 0, longest = 0;
    int handled = 0;
    for (std::size_t n = 0; n < INPUT_EVENTS; ++n) {
        const std::int64_t sent = measured.sentAt[n];
        if (sent == 0 || measured.handledAt[n] == 0)
            continue;
        const double latency = static_cast<double>(measured.handledAt[n] - sent) / 1e6;
        total += latency;
        longest = std::max(longest, latency);
        ++handled;
    }
    state.counters["input_events"] = handled;
    state.counters["input_latency_ms"] = handled > 0 ? total / handled : 0;
    state.counters["input_latency_max_ms"] = longest;
}

void BM_IdleClient(benchmark::State& state)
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
    std::thread sender(SendInput);
    int result = 1;
    for (auto _ : state)
        result = ClientMain(CreateProbeFrameBuf);
    InputPhase waiting = InputPhase::Waiting;
    inputPhase.compare_exchange_strong(waiting, InputPhase::Abandoned);
    sender.join();
    if (result != 0) {
        state.SkipWithError("the client did not run");
        return;
    }
    state.counters["idle_cpu_percent"] = 100 * measured.idleCpuSeconds / measured.idleSeconds;
    ReportFrames(state);
    ReportInput(state);
}
// The program entry starts its services once per process: one run.
BENCHMARK(BM_IdleClient)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
