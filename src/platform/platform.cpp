/*
 * Holds the process-wide window, settings and shutdown state, and implements clocks, sleeping,
 * error reports and stop signals on POSIX calls. GetTickCount and GetClockSeconds go through the
 * replaceable clockSource, while LocalTimeZoneHours reads the system time directly. DoMainBlit
 * turns the ring offset into a start column and row for the frame buffer and runs the hooks around
 * the blit under the redraw mutex. Some window services have empty bodies here.
 */
#include "platform/platform.h"

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "foundation/ekreport.h"
#include "platform/framebuf.h"

std::atomic<int> programShutdown{0};
std::mutex glb_MouseRedrawSection;
PLATFORM_HOOKS platformHooks;

int screenWidth = 640;
int screenHeight = 480;
int screenLeft = 0;
int screenTop = 0;

bool use565 = false;
bool mouseThread = true;
bool frameSkipping = false;
bool doShowIntro = true;
bool allowWindowResize = true;

int myTimeZone = 0;

namespace {

constexpr std::uint32_t DOUBLE_CLICK_MILLISECONDS = 250;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Installed without SA_RESTART, so that the signal also ends the main loop's idle wait at once.
extern "C" void TakeStopSignal(int)
{
    programShutdown = 1;
}

ClockSource clockSource{nullptr, nullptr};

std::uint32_t systemMilliseconds()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // The sum is built in 64 bits, since seconds times 1000 exceeds 32 bits; the cast then keeps
    // the low 32 bits.
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                       static_cast<std::uint64_t>(now.tv_usec) / 1000u;
    return static_cast<std::uint32_t>(milliseconds);
}

}  // namespace

void KeepGameAreaInWindow()
{
    // The outer max decides when the window is narrower than the area: a width of 600 gives
    // min(screenLeft, -40), hence 0. A width of 800 allows 0 to 160.
    screenLeft = std::max(0, std::min(screenLeft, screenWidth - GAME_AREA_WIDTH));
    screenTop = std::max(0, std::min(screenTop, screenHeight - GAME_AREA_HEIGHT));
}

std::uint32_t GetTickCount()
{
    return clockSource.milliseconds != nullptr ? clockSource.milliseconds() : systemMilliseconds();
}

std::time_t GetClockSeconds()
{
    return clockSource.seconds != nullptr ? clockSource.seconds() : std::time(nullptr);
}

void SetClockSource(ClockSource source)
{
    clockSource = source;
}

int LocalTimeZoneHours()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return 0;
    // Division drops part hours toward zero: 19800 seconds gives 5, -12600 gives -3.
    return static_cast<int>(local.tm_gmtoff / SECONDS_PER_HOUR);
}

void SleepMilliseconds(std::uint32_t milliseconds)
{
    // nanosleep writes the unslept time back into `left`, so an interrupted sleep resumes with the
    // remainder.
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

char* GetWorkingDirectory(char* buffer, std::size_t capacity)
{
    return ::getcwd(buffer, capacity);
}

void ErrorMessage(const char* text, const char* caption, int fatal)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    if (fatal != 0) {
        // _Exit runs no exit handlers or destructors, so the log must be flushed first.
        EKReport::flush();
        std::_Exit(EXIT_FAILURE);
    }
}

std::uint32_t GetDoubleClickTime()
{
    return DOUBLE_CLICK_MILLISECONDS;
}

void DoMainBlit()
{
    if (mainBitmap == nullptr || frameBuf == nullptr)
        return;
    const std::lock_guard<std::mutex> lock(glb_MouseRedrawSection);
    if (platformHooks.beforeBlit != nullptr)
        platformHooks.beforeBlit();
    // The picture starts at the ring offset, moved back by the gameplay area's place in the window.
    int offset = drawOffset - screenLeft - screenTop * screenWidth;
    // With drawOffset 0, an 800 x 600 window and the area at (80, 60), the offset is -48080;
    // adding 480000 gives 431920, which is column 720 of row 539.
    if (offset < 0)
        offset += screenWidth * screenHeight;
    frameBuf->BlitFrame4(offset % screenWidth, offset / screenWidth);
    if (platformHooks.afterBlit != nullptr)
        platformHooks.afterBlit();
}

void GetMainWindowPos(int* x, int* y)
{
    *x = 0;
    *y = 0;
}

int OpenWebBrowser(const char*)
{
    if (platformHooks.showMessage != nullptr)
        platformHooks.showMessage("Web browser not found!");
    return 0;
}

void ShowIntroAnim() {}

void PasteClipboard() {}

void SwitchToWindowedMode() {}

void SetFullScreenMode(int) {}

void setWindowText(const char*) {}

void TakeStopSignalsAsCloseRequest()
{
    struct sigaction action {};
    action.sa_handler = TakeStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : STOP_SIGNALS)
        ::sigaction(signal, &action, nullptr);
}
