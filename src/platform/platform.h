#pragma once
// The small platform services that the rest of the client calls as if they were operating-system
// functions, and the process-wide state of the program entry and the main window.
//
// Times are 32-bit unsigned millisecond counts that wrap: compare two of them only by unsigned
// subtraction.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <mutex>

class FrameBuf;

// Nonzero ends the main loop. The mouse thread and the stop signals' handler reach it too, so it
// is atomic.
extern std::atomic<int> programShutdown;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets programShutdown");

// SIGTERM, SIGINT and SIGHUP become the window's close request from now on: they set
// programShutdown, so that the main loop ends and the program shuts down in its normal order.
void TakeStopSignalsAsCloseRequest();

// Held by the frame blit and by every window-system call that may meet the mouse thread, which
// draws the cursor into the window under it.
extern std::mutex glb_MouseRedrawSection;

// Size of the main window and of its frame, and the gameplay area's top-left corner in it.
extern int screenWidth;
extern int screenHeight;
extern int screenLeft;
extern int screenTop;

// The gameplay area: the smallest window, held whole inside a larger one.
constexpr int GAME_AREA_WIDTH = 640;
constexpr int GAME_AREA_HEIGHT = 480;

// Moves screenLeft and screenTop so that the gameplay area lies inside the window, never above
// or left of it.
void KeepGameAreaInWindow();

// Settings read by the program entry and the window (see the configuration directives).
extern bool use565;             // open a 16-bit (565) display first
extern bool mouseThread;        // run the mouse thread
extern bool frameSkipping;      // a late tick first runs once without drawing
extern bool doShowIntro;        // show the intro animation at start-up
extern bool allowWindowResize;  // the window manager may resize the window

// The player's time zone, set at start-up: whole hours east of Greenwich, in the unit and sign of
// the time-zone byte that the game servers report.
extern int myTimeZone;

// The wall clock: seconds x 1000 + microseconds / 1000, truncated to 32 bits. The only clock of
// the client.
std::uint32_t GetTickCount();
// Seconds since the epoch, as `time` gives them, from the same clock source as GetTickCount.
std::time_t GetClockSeconds();

// Where GetTickCount and GetClockSeconds read the time. A null member reads the system clock;
// tests install clocks of their own.
struct ClockSource {
    std::uint32_t (*milliseconds)();
    std::time_t (*seconds)();
};
void SetClockSource(ClockSource source);

// Hours east of Greenwich of the local time zone now.
int LocalTimeZoneHours();

// Suspends the calling thread for at least `milliseconds`.
void SleepMilliseconds(std::uint32_t milliseconds);

// The working directory's absolute path in `buffer` (`capacity` bytes, terminator included):
// `buffer`, or null when it cannot be found or does not fit.
char* GetWorkingDirectory(char* buffer, std::size_t capacity);

// What the platform asks of the layers above it (src/gui, src/render). The composition root sets
// the entries at start-up; a null entry is skipped.
struct PLATFORM_HOOKS {
    // Around every blit of the frame, with glb_MouseRedrawSection held: the software cursor goes
    // into the frame before it is shown and comes out after (MouseManager::HandleMainDrawStart
    // and HandleMainDrawEnd).
    void (*beforeBlit)() = nullptr;
    void (*afterBlit)() = nullptr;
    // Shows a text the player must read in a message window (CGumpManager::ErrorGump, no owner).
    void (*showMessage)(const char* text) = nullptr;
    // At the end of every AllocateMainBitmap, once the frame fits the window: the renderer starts
    // a repaint of the whole frame with a ring offset that fits it (RepaintWholeFrame).
    void (*repaintWholeFrame)() = nullptr;
};
extern PLATFORM_HOOKS platformHooks;

// The report of last resort: "caption: text" on standard error; a nonzero `fatal` then ends the
// process at once with status 1, without the shut-down chain.
void ErrorMessage(const char* text, const char* caption, int fatal);

// Milliseconds within which a second press makes a double click.
std::uint32_t GetDoubleClickTime();

// Shows the finished frame: the ring frame buffer unrolled from its picture start. Does nothing
// while no frame exists.
void DoMainBlit();

// What a loop of its own (the credits roll) takes from the main window's event queue.
enum class PendingEvent { NONE, KEY_PRESS, OTHER };
// Takes one pending event of the main window off the queue, with glb_MouseRedrawSection held,
// and says whether it was a key press; NONE while no event waits or no window is open.
PendingEvent TakePendingEvent();

// Resizes the main window to width x height (x and y are ignored); nothing while it is closed.
void ResizeMainWindow(int x, int y, int width, int height);
// The size of the display the main window is on; false, leaving both untouched, while no window
// is open.
bool GetDisplaySize(int* width, int* height);

// Platform hooks with fixed answers on this platform.
void GetMainWindowPos(int* x, int* y);  // both 0
int OpenWebBrowser(const char* url);    // no browser: tells the player so (showMessage), answers 0
void ShowIntroAnim();
void PasteClipboard();
void SwitchToWindowedMode();
// The full-screen setting applied: this platform keeps its window.
void SetFullScreenMode(int on);
void setWindowText(const char* text);
