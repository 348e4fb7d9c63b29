/*
 * Opens the real frame buffer on virtual X servers of several depths and checks what the server
 * shows, what input reaches the program and how resizing changes the shared globals. A second
 * connection acts as the outside observer: it reads window pixels and properties and sends events,
 * which the frame buffer takes up in HandleEvents and passes to recording targets. The blit tests
 * start a server per case, while the window tests share one 16-bit server. Settings, screen size
 * and bitmap pointers are program-wide, so each test holds an object that puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

#include "app/app.h"
#include "app/macrofile.h"
#include "client/clientinputtargets.h"
#include "foundation/filemanager.h"
#include "platform/framebuf.h"
#include "platform/idlewait.h"
#include "platform/keydispatch.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/windowpixels.h"
#include "platform/xframebuf.h"
#include "recordingtargets.h"
#include "render/dirtyrects.h"
#include "support/testsupport.h"
#include "xvfbserver.h"

// Xlib last: its macros must not meet the headers above.
#include "xtestdisplay.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Counts the calls of the XOpenDisplay below, the test's own connections included, so a test
// compares differences and not totals.
std::atomic<int> displaysOpened{0};

}  // namespace

// Every display connection this test program makes passes here, so that the tests can count them.
extern "C" Display* XOpenDisplay(const char* name)
{
    using Open = Display* (*)(const char*);
    // RTLD_NEXT finds the definition after this one in the search order, Xlib's own; a plain call
    // by name would recurse. The lookup happens once.
    static const auto next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "XOpenDisplay"));
    ++displaysOpened;
    return next(name);
}

namespace {

using Calls = std::vector<std::string>;

constexpr int WIDTH = 640;
constexpr const char* CURSOR_LIBRARY = "libXcursor.so.1";
constexpr int HEIGHT = 480;

// The settings and globals the frame buffer reads and writes, put back after each test.
class SavedGlobals {
public:
    // The shutdown flag is cleared rather than saved, because a close request handled in an
    // earlier test would stop the event loops of this one.
    SavedGlobals()
        : use565Was(use565), resizeWas(allowWindowResize), holdTabWas(holdTabForCombat), altWas(altKeyModNum),
          widthWas(screenWidth), heightWas(screenHeight), leftWas(screenLeft), topWas(screenTop)
    {
        programShutdown = 0;
    }
    ~SavedGlobals()
    {
        use565 = use565Was;
        allowWindowResize = resizeWas;
        holdTabForCombat = holdTabWas;
        altKeyModNum = altWas;
        screenWidth = widthWas;
        screenHeight = heightWas;
        screenLeft = leftWas;
        screenTop = topWas;
        programShutdown = 0;
        // These may point at a frame buffer local to the test, which is gone by now, so they are
        // cleared and not restored.
        frameBuf = nullptr;
        mainBitmap = nullptr;
    }

private:
    bool use565Was, resizeWas, holdTabWas;
    int altWas, widthWas, heightWas, leftWas, topWas;
};

// A pixel for every place of the frame that differs from its neighbours and from the pixels a
// whole number of rows away; 555 pixels keep their top bit clear.
std::uint16_t patternPixel(std::size_t i, bool layout565)
{
    // The upper half of the product's low 32 bits changes strongly from one index to the next.
    // Index 0 gives 0x9E3779B1 and so the pixel 0x9E37, or 0x1E37 with the top bit cleared.
    const auto hash = static_cast<std::uint32_t>((i + 1) * 2654435761u);
    const auto value = static_cast<std::uint16_t>(hash >> 16);
    return layout565 ? value : static_cast<std::uint16_t>(value & 0x7FFF);
}

// A different seed shifts the pattern, so a second fill can be told from a picture left over from
// the first.
void fillFrame(std::uint16_t* frame, bool layout565, std::size_t seed = 0)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(WIDTH * HEIGHT); ++i)
        frame[i] = patternPixel(i + seed, layout565);
}

// Repeats the top bits in the low ones so that full intensity stays full: 31 becomes 248 | 7 =
// 255, and 63 becomes 252 | 3 = 255. A plain shift would stop at 248 and 252.
std::uint32_t widen(std::uint32_t value, int bits)
{
    return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
}

// What the display shows for a frame pixel: the pixel itself, or on a 24-bit display its
// channels widened to eight bits.
std::uint32_t shownPixel(std::uint16_t pixel, bool layout565, bool converted)
{
    if (!converted)
        return pixel;
    // In 565, red lies in bits 11 to 15 and green in 5 to 10; in 555, red is in 10 to 14 and green
    // in 5 to 9. The 565 pixel 0xF800 is red 31, so it is shown as 0xFF0000.
    const std::uint32_t red = layout565 ? pixel >> 11 : (pixel >> 10) & 31;
    const std::uint32_t green = layout565 ? (pixel >> 5) & 63 : (pixel >> 5) & 31;
    const std::uint32_t blue = pixel & 31;
    return widen(red, 5) << 16 | widen(green, layout565 ? 6 : 5) << 8 | widen(blue, 5);
}

// Window pixel (x, y) shows the frame pixel that lies y * WIDTH + x after the ring's start.
::testing::AssertionResult showsUnrolledRing(const std::vector<std::uint32_t>& shown, const std::uint16_t* frame,
                                             int startX, int startY, bool layout565, bool converted)
{
    const std::size_t size = static_cast<std::size_t>(WIDTH * HEIGHT);
    // A failed read has the wrong size; without this check the loop would index past its end.
    if (shown.size() != size)
        return ::testing::AssertionFailure() << "read " << shown.size() << " pixels";
    // For a start of (37, 123) this is 123 x 640 + 37 = 78757, so window pixel 307200 - 78757 =
    // 228443 is the first to come from frame[0].
    const std::size_t start = static_cast<std::size_t>(startY * WIDTH + startX);
    std::size_t wrong = 0;
    std::size_t firstWrong = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The counter is raised only on a mismatch, because && skips it otherwise, and the index
        // is kept only for the first one.
        if (shown[i] != shownPixel(frame[(start + i) % size], layout565, converted) && wrong++ == 0)
            firstWrong = i;
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, the first at (" << firstWrong % WIDTH << ", "
                                         << firstWrong / WIDTH << ")";
}

// A picture to judge by eye: red grows to the right, green downwards, blue in squares of 32
// pixels. It is written into the ring as the renderer would, starting at (startX, startY).
void paintRingPicture(std::uint16_t* frame, int startX, int startY, bool layout565)
{
    const std::size_t size = static_cast<std::size_t>(WIDTH * HEIGHT);
    const std::size_t start = static_cast<std::size_t>(startY * WIDTH + startX);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t red = static_cast<std::uint32_t>(x * 31 / (WIDTH - 1));
            const std::uint32_t green = static_cast<std::uint32_t>(y * 31 / (HEIGHT - 1));
            const std::uint32_t blue = ((x / 32 + y / 32) % 2) * 31;
            // Green is computed with five bits in both layouts. In 565 it is shifted by 6 instead
            // of 5, which puts it in the upper five of the six green bits.
            const std::uint32_t pixel = layout565 ? red << 11 | green << 6 | blue : red << 10 | green << 5 | blue;
            frame[(start + static_cast<std::size_t>(y * WIDTH + x)) % size] = static_cast<std::uint16_t>(pixel);
        }
    }
}

// Needs xwd and convert on the machine. A picture that can't be made fails the test but does not
// stop it.
void keepScreenshot(const std::string& display, std::uint32_t window, const std::string& name)
{
    const std::string directory = EK_ARTIFACT_DIR;
    ektest::runShell("mkdir -p '" + directory + "'");
    const int status = ektest::runShell("xwd -display " + display + " -id " + std::to_string(window) +
                                        " -silent | convert xwd:- '" + directory + "/" + name + ".png'");
    EXPECT_EQ(status, 0) << "screenshot " << name;
}

// A server to start and what opening a frame buffer on it must lead to.
struct ServerCase {
    const char* name;
    ektest::XvfbOptions server;
    bool sharedMemory;  // the frame is expected in shared memory
    bool converted;     // and converted to the display's pixels
    bool layout565;     // use565 after opening
};

// Only the 24-bit servers need conversion, and only the 16-bit ones turn use565 on. Losing shared
// memory changes where the frame lives but not what is shown, so those rows must pass the same
// pixel checks.
const ServerCase SERVERS[] = {
    {"depth16", {16, true, false}, true, false, true},
    {"depth15", {15, true, false}, true, false, false},
    {"depth24", {24, true, false}, true, true, false},
    {"depth16WithoutSharedMemory", {16, false, false}, false, false, true},
    {"depth24WithoutSharedMemory", {24, false, false}, false, true, false},
    {"depth16ServerCannotAttach", {16, true, true}, false, false, true},
};

void PrintTo(const ServerCase& server, std::ostream* out)
{
    *out << server.name;
}

class FrameBlit : public ::testing::TestWithParam<ServerCase> {};

TEST_P(FrameBlit, OpensAsTheProgramDoesAndShowsTheRingUnrolledPixelForPixel)
{
    const ServerCase& server = GetParam();
    const SavedGlobals saved;
    // Starts false so that a true value after opening can only have come from the opening.
    use565 = false;
    const ektest::XvfbServer xvfb(server.server);
    // Starting such a server can be forbidden on the machine, which says nothing about the frame
    // buffer, so the case is skipped. Any other server that does not start is a failure.
    if (server.server.ownIpcNamespace && !xvfb.running())
        GTEST_SKIP() << "a server of its own IPC namespace needs unshare(1) with the right to use it";
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    const ektest::LogWatch log;
    RecordingTargets targets;
    X_FrameBuf frame(targets);
    ASSERT_NE(OpenAtEitherDepth(frame, WIDTH, HEIGHT), 0) << log.text();
    EXPECT_EQ(frame.UsesSharedMemory(), server.sharedMemory);
    EXPECT_EQ(frame.ConvertsPixels(), server.converted);
    EXPECT_EQ(use565, server.layout565);
    // Shared memory ids belong to one IPC namespace, so this server offers the extension but can't
    // attach the segment. The frame buffer must notice the refusal and fall back to a plain image.
    if (server.server.ownIpcNamespace) {
        EXPECT_TRUE(log.contains("EKReport::error: X_FrameBuf::OpenDisplay: FAIL_SHMATTACH.\n")) << log.text();
        EXPECT_TRUE(log.contains("shared memory failed; the frame is a plain image"));
    }
    if (server.converted) {
        EXPECT_TRUE(log.contains("EKReport::warning: X_FrameBuf::OpenDisplay: the display has no 15- or 16-bit"));
    }

    std::uint16_t* pixels = frame.GetFramePtr();
    ASSERT_NE(pixels, nullptr);
    fillFrame(pixels, server.layout565);
    // A connection of its own, so it sees a blit only once the frame buffer's requests have
    // reached the server.
    const XTestDisplay reader;
    ASSERT_TRUE(reader.connected());
    const Window window = frame.GetWindowId();

    frame.BlitFrame4(37, 123);
    EXPECT_TRUE(showsUnrolledRing(reader.ReadWindow(window, WIDTH, HEIGHT), pixels, 37, 123, server.layout565,
                                  server.converted));

    // Starting in the last column makes each window row straddle two frame rows.
    frame.BlitFrame4(WIDTH - 1, 0);
    EXPECT_TRUE(showsUnrolledRing(reader.ReadWindow(window, WIDTH, HEIGHT), pixels, WIDTH - 1, 0, server.layout565,
                                  server.converted));
    // Starting in the last row leaves only the first window row before the wrap; the other 479
    // come from the top of the frame.
    frame.BlitFrame4(0, HEIGHT - 1);
    EXPECT_TRUE(showsUnrolledRing(reader.ReadWindow(window, WIDTH, HEIGHT), pixels, 0, HEIGHT - 1, server.layout565,
                                  server.converted));
    // New pixels, so that a blit that did nothing would be caught. BlitFrame must show the same as
    // a ring that starts at (0, 0).
    fillFrame(pixels, server.layout565, 12345);
    frame.BlitFrame();
    EXPECT_TRUE(showsUnrolledRing(reader.ReadWindow(window, WIDTH, HEIGHT), pixels, 0, 0, server.layout565,
                                  server.converted));

    // Painted into the ring from the place the blit starts at, so the kept screenshot shows an
    // unbroken picture if the unrolling is right.
    paintRingPicture(pixels, 211, 307, server.layout565);
    frame.BlitFrame4(211, 307);
    EXPECT_TRUE(showsUnrolledRing(reader.ReadWindow(window, WIDTH, HEIGHT), pixels, 211, 307, server.layout565,
                                  server.converted));
    keepScreenshot(xvfb.name(), window, std::string("blit-ring-") + server.name);
}

INSTANTIATE_TEST_SUITE_P(Servers, FrameBlit, ::testing::ValuesIn(SERVERS),
                         [](const auto& info) { return std::string(info.param.name); });

// One 16-bit server for the window, the events and the keys.
class XWindow : public ::testing::Test {
protected:
    // Runs once for the whole suite. It can't fail a test by itself, so when the server does not
    // start it leaves the mapped lists empty and SetUp reports the error in each test.
    static void SetUpTestSuite()
    {
        server = new ektest::XvfbServer(ektest::XvfbOptions{});
        if (!server->running())
            return;
        const XTestDisplay keyboard;
        // Keys the server's keyboard lacks, each alone on a key code of its own, before any
        // frame buffer reads the keyboard.
        mappedSymbols = {XK_Clear, XK_Pause, XK_Scroll_Lock, XK_Print, XK_KP_Begin, XK_KP_Insert,
                         XK_KP_Delete, XK_F12, XK_eacute, XK_KP_Home, XK_KP_Next, XK_KP_Enter};
        // The codes stand in the order of the symbols. Fewer may come back than were asked for, so
        // keycode checks the index against this list as well.
        mappedCodes = keyboard.MapKeys(mappedSymbols);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // Tab handling is off by default here; the test for it turns it on itself.
    void SetUp() override
    {
        ASSERT_TRUE(server->running()) << server->error();
        ASSERT_TRUE(tester.connected());
        holdTabForCombat = false;
        KeySetup();
    }

    // Opens a frame buffer at 640 x 480 x 16 for `targets`.
    void open(X_FrameBuf& frame) { ASSERT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, DEPTH_565), 1); }

    // Handles events until `count` calls arrived or a second passed.
    void pump(X_FrameBuf& frame, std::size_t count)
    {
        // Polls because events travel through the server and arrive a little later. Running out of
        // time is no failure here; callers compare the calls afterwards. It also stops on a
        // shutdown request, so a test that goes on after one must clear the flag first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (targets.calls.size() < count && programShutdown == 0 && std::chrono::steady_clock::now() < deadline) {
            frame.HandleEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Looks among the keys the suite mapped before it asks Xlib. The result is 0 when no key
    // carries the symbol.
    unsigned int keycode(KeySym symbol) const
    {
        for (std::size_t i = 0; i < mappedSymbols.size(); ++i) {
            if (mappedSymbols[i] == symbol && i < mappedCodes.size())
                return mappedCodes[i];
        }
        return XKeysymToKeycode(tester.display(), symbol);
    }

    // Static because the server and its keyboard mapping are shared by all tests of the suite; the
    // members below them are made anew for each test.
    static ektest::XvfbServer* server;
    static std::vector<unsigned long> mappedSymbols;
    static std::vector<unsigned int> mappedCodes;
    // A frame buffer local to a test body is destroyed before the fixture's members, so the
    // globals go back only after the window has closed.
    const SavedGlobals saved;
    const XTestDisplay tester;
    RecordingTargets targets;
};

ektest::XvfbServer* XWindow::server = nullptr;
std::vector<unsigned long> XWindow::mappedSymbols;
std::vector<unsigned int> XWindow::mappedCodes;

// Opens the window once fixed and once resizable. The fixed one has its largest size equal to its
// smallest; the resizable one has no largest size and grows in steps of 4 pixels.
TEST_F(XWindow, IsTitledAndHintedAndAsksForTheCloseRequest)
{
    for (const bool resizable : {false, true}) {
        allowWindowResize = resizable;
        X_FrameBuf frame(targets);
        open(frame);
        const Window window = frame.GetWindowId();
        char* title = nullptr;
        ASSERT_NE(XFetchName(tester.display(), window, &title), 0);
        EXPECT_STREQ(title, "Solvan Online");
        XFree(title);
        char* iconName = nullptr;
        ASSERT_NE(XGetIconName(tester.display(), window, &iconName), 0);
        EXPECT_STREQ(iconName, "Solvan Online");
        XFree(iconName);

        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(tester.display(), window, &hints, &supplied), 0);
        EXPECT_EQ(hints.min_width, 640);
        EXPECT_EQ(hints.min_height, 480);
        if (resizable) {
            // The mask leaves out other hint flags, so their presence does not matter here. The
            // check of PMaxSize matters: with it set, a window manager would refuse to enlarge the
            // window.
            EXPECT_EQ(hints.flags & (PMinSize | PResizeInc | PMaxSize), PMinSize | PResizeInc);
            EXPECT_EQ(hints.width_inc, 4);
            EXPECT_EQ(hints.height_inc, 4);
        } else {
            EXPECT_EQ(hints.flags & (PMinSize | PResizeInc | PMaxSize), PMinSize | PMaxSize);
            EXPECT_EQ(hints.max_width, 640);
            EXPECT_EQ(hints.max_height, 480);
        }

        Atom* protocols = nullptr;
        int count = 0;
        ASSERT_NE(XGetWMProtocols(tester.display(), window, &protocols, &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(protocols[0], XInternAtom(tester.display(), "WM_DELETE_WINDOW", False));
        XFree(protocols);

        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(tester.display(), window, &attributes), 0);
        EXPECT_EQ(attributes.border_width, 3);
        EXPECT_EQ(attributes.depth, 16);
        EXPECT_EQ(attributes.map_state, IsViewable);
        // This mask makes the server send a ResizeRequest instead of resizing the window, so it
        // must be selected only when resizing is allowed. The field joins the masks of all
        // clients, which lets the test's connection see it.
        EXPECT_EQ((attributes.all_event_masks & ResizeRedirectMask) != 0, resizable);
    }
}

// The window's empty cursor is made without Xlib's cursor calls, which would load the cursor theme
// library and read the theme's files at every start.
TEST_F(XWindow, OpeningLoadsNoCursorLibrary)
{
    // Libraries stay loaded, so the test proves something only if nothing earlier in the process
    // has brought this one in.
    ASSERT_FALSE(IsLibraryLoaded(CURSOR_LIBRARY));
    X_FrameBuf frame(targets);
    open(frame);
    EXPECT_FALSE(IsLibraryLoaded(CURSOR_LIBRARY));
}

// A refused opening must leave neither a frame nor a window behind, since the caller may try the
// other depth next.
TEST_F(XWindow, ADepthTheServerLacksIsRefusedWhileItHasTheOther)
{
    X_FrameBuf frame(targets);
    EXPECT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, DEPTH_555), 0);
    EXPECT_EQ(frame.GetFramePtr(), nullptr);
    EXPECT_EQ(tester.FindWindow("Solvan Online"), 0u);
}

TEST_F(XWindow, TheDepthTriesOfOneOpeningShareOneConnection)
{
    // The server has 16 bits only: asked for 15 first, the frame buffer tries again at 16 on the
    // connection of its first try, so that a server which resets when its last client leaves
    // never sees the client go between the tries.
    use565 = false;
    X_FrameBuf frame(targets);
    // Taken after the fixture has connected, so only connections made by the frame buffer are
    // counted from here.
    const int before = displaysOpened;
    ASSERT_EQ(OpenAtEitherDepth(frame, WIDTH, HEIGHT), 1);
    EXPECT_EQ(displaysOpened - before, 1);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(tester.display(), frame.GetWindowId(), &attributes), 0);
    EXPECT_EQ(attributes.depth, 16);
    // One window: the failed try left none behind.
    EXPECT_EQ(tester.FindWindow("Solvan Online"), frame.GetWindowId());
    // A closed frame buffer opens a connection of its own again.
    frame.CloseDisplay();
    // The second opening adds exactly one more connection, although it too may need two tries.
    ASSERT_EQ(OpenAtEitherDepth(frame, WIDTH, HEIGHT), 1);
    EXPECT_EQ(displaysOpened - before, 2);
}

// Follows one event from the connection into Xlib's queue. A closed frame buffer has no descriptor
// and is never ready, so a wait on it can't end at once by mistake.
TEST_F(XWindow, TheIdleWaitWatchesTheConnectionAndEventsAlreadyQueued)
{
    X_FrameBuf closed(targets);
    EXPECT_EQ(closed.WaitDescriptor().descriptor, -1);
    EXPECT_FALSE(closed.WaitDescriptor().ready);

    X_FrameBuf frame(targets);
    open(frame);
    // Handles what opening the window caused; otherwise those events would make the idle state
    // look ready.
    frame.HandleEvents();
    const WAIT_DESCRIPTOR idle = frame.WaitDescriptor();
    ASSERT_GE(idle.descriptor, 0);
    EXPECT_TRUE(idle.read);
    EXPECT_FALSE(idle.ready);

    tester.SendButton(frame.GetWindowId(), ButtonPress, 1, 5, 6);
    const auto start = std::chrono::steady_clock::now();
    const WAIT_DESCRIPTOR sources[] = {idle};
    // Allowed to wait five seconds but expected back within two: the button event must wake it
    // through the descriptor, not the timeout.
    WaitForWork(sources, 5000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Taken off the connection by the queue test, the event waits in Xlib's queue, where the
    // descriptor no longer shows it.
    EXPECT_TRUE(frame.WaitDescriptor().ready);
    // Asked twice to show that the question does not use up the event; HandleEvents below still
    // delivers it.
    EXPECT_TRUE(frame.WaitDescriptor().ready);
    frame.HandleEvents();
    EXPECT_EQ(targets.calls, (Calls{"LDown 5,6"}));
    EXPECT_FALSE(frame.WaitDescriptor().ready);
}

// Before its first blit a window shows its black background, and the cursor reads black there,
// also in a window opened after another had shown a picture.
TEST_F(XWindow, BeforeTheFirstBlitTheCursorReadsTheBlackTheWindowShows)
{
    X_FrameBuf frame(targets);
    // The first round blits a picture and closes, and the second opens a new window on the same
    // object and must read black, with no trace of that picture.
    for (const bool blitBeforeClosing : {true, false}) {
        open(frame);
        ASSERT_NE(windowPixels, nullptr);
        // Filled with ones first, so that the zeros checked below must have been written by Read.
        std::vector<std::uint16_t> read(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xFFFF);
        ASSERT_TRUE(windowPixels->Read(0, 0, WIDTH, HEIGHT, read.data(), WIDTH));
        EXPECT_EQ(read, std::vector<std::uint16_t>(read.size(), 0));
        const std::vector<std::uint32_t> shown = tester.ReadWindow(frame.GetWindowId(), WIDTH, HEIGHT);
        EXPECT_EQ(shown, std::vector<std::uint32_t>(shown.size(), 0));
        if (blitBeforeClosing) {
            fillFrame(frame.GetFramePtr(), true);
            frame.BlitFrame4(0, 0);
        }
        frame.CloseDisplay();
    }
}

// Compares two views of the window: the pixels the server holds, read over the test's connection,
// and those the cursor code reads through windowPixels. They must agree after a blit and after a
// put.
TEST_F(XWindow, TheCursorReadsWhatTheWindowShowsAndPutsReachTheWindow)
{
    X_FrameBuf frame(targets);
    open(frame);
    ASSERT_NE(windowPixels, nullptr);
    fillFrame(frame.GetFramePtr(), true);
    frame.BlitFrame4(37, 123);

    // Rows of the window as the server holds them, and as the cursor reads them.
    const auto serverRect = [&](int x, int y, int w, int h) {
        const std::vector<std::uint32_t> all = tester.ReadWindow(frame.GetWindowId(), WIDTH, HEIGHT);
        std::vector<std::uint16_t> rect;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                rect.push_back(static_cast<std::uint16_t>(all[static_cast<std::size_t>(row) * WIDTH + column]));
        return rect;
    };
    const auto cursorRect = [&](int x, int y, int w, int h) {
        std::vector<std::uint16_t> rect(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        EXPECT_TRUE(windowPixels->Read(x, y, w, h, rect.data(), w));
        return rect;
    };
    // Ends exactly at the corner, 600 + 40 = 640 and 440 + 40 = 480, the last rectangle that still
    // fits.
    EXPECT_EQ(cursorRect(600, 440, 40, 40), serverRect(600, 440, 40, 40));
    EXPECT_EQ(cursorRect(0, 0, 13, 7), serverRect(0, 0, 13, 7));

    const std::vector<std::uint16_t> block(8 * 6, 0x1234);
    windowPixels->Put(100, 90, 8, 6, block.data(), 8);
    // Without the flush the put could still wait in the client's buffer when the other connection
    // reads the window.
    windowPixels->Flush();
    EXPECT_EQ(cursorRect(100, 90, 8, 6), block);
    // Four columns and two rows wider than the block on each side, so its surroundings are
    // compared as well.
    EXPECT_EQ(serverRect(96, 88, 16, 10), cursorRect(96, 88, 16, 10));

    std::uint16_t ignored[16 * 16];
    // 630 + 16 is 646 and beyond the width of 640. A rectangle that sticks out is refused as a
    // whole, not clipped.
    EXPECT_FALSE(windowPixels->Read(630, 470, 16, 16, ignored, 16));
    EXPECT_FALSE(windowPixels->Read(-1, 0, 16, 16, ignored, 16));
}

TEST_F(XWindow, AVisualWithTheRedMask565TurnsUse565On)
{
    use565 = false;
    X_FrameBuf frame(targets);
    open(frame);
    EXPECT_TRUE(use565);
}

// A second OpenDisplay must fail without harming the window already open. After closing, the
// window is gone and the frame pointer null, a blit does nothing, and the same object can be
// opened again.
TEST_F(XWindow, OpeningTwiceIsRefusedAndClosingReleasesTheWindow)
{
    X_FrameBuf frame(targets);
    open(frame);
    const ektest::LogWatch log;
    EXPECT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, DEPTH_565), 0);
    EXPECT_TRUE(log.contains("EKReport::error: X_FrameBuf::OpenDisplay: inited. will not open display.\n"));
    EXPECT_NE(tester.FindWindow("Solvan Online"), 0u);
    frame.CloseDisplay();
    XSync(tester.display(), False);
    EXPECT_EQ(tester.FindWindow("Solvan Online"), 0u);
    EXPECT_EQ(frame.GetFramePtr(), nullptr);
    frame.BlitFrame4(1, 1);  // nothing to show
    open(frame);
}

TEST_F(XWindow, WithoutADisplayNothingOpens)
{
    // Copied into a string because setenv may overwrite the memory getenv points to. The check
    // below is not fatal, so the old value is put back even when it fails; the rest of the suite
    // needs it.
    const std::string display = std::getenv("DISPLAY");
    ::setenv("DISPLAY", ":4095", 1);
    X_FrameBuf frame(targets);
    EXPECT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, DEPTH_565), 0);
    ::setenv("DISPLAY", display.c_str(), 1);
}

// The access bits of a segment and whether the kernel removes it once the last process has
// detached.
struct SharedSegment {
    int mode;
    bool markedForRemoval;
};

// The shared segments this process made, from the kernel's table.
std::vector<SharedSegment> ownSegments()
{
    std::vector<SharedSegment> segments;
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    // The first line holds the column titles; parsing it as a segment would throw in stol.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string key, id, perms, size, creator;
        fields >> key >> id >> perms >> size >> creator;
        // The fifth column is the process that created the segment. The table lists segments of
        // other programs too.
        if (std::stol(creator) != static_cast<long>(::getpid()))
            continue;
        // The column is in octal, with the removal mark above the nine access bits: 1600 gives
        // mode 0600 and the mark set.
        const int mode = std::stoi(perms, nullptr, 8);
        segments.push_back({mode & 0777, (mode & 01000) != 0});
    }
    return segments;
}

// Mode 0600 keeps other users from reading the picture. The removal mark is set while the segment
// is in use, so the kernel frees it on the last detach even if the program crashes.
TEST_F(XWindow, TheSharedFrameIsPrivateToItsUserAndGoneWithTheDisplay)
{
    X_FrameBuf frame(targets);
    open(frame);
    ASSERT_TRUE(frame.UsesSharedMemory());
    const std::vector<SharedSegment> segments = ownSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].mode, 0600);
    EXPECT_TRUE(segments[0].markedForRemoval);
    frame.CloseDisplay();
    EXPECT_TRUE(ownSegments().empty());
}

// On a true-colour visual the three palette calls must amount to a logged warning, and the blit at
// the end shows that the frame is still usable.
TEST_F(XWindow, APaletteIsRefusedOnATrueColorVisual)
{
    X_FrameBuf frame(targets);
    open(frame);
    unsigned char rgb[768] = {};
    const ektest::LogWatch log;
    frame.CreatePalette(rgb);
    frame.SetPalette();
    frame.DestroyPalette();
    EXPECT_TRUE(log.contains("EKReport::warning: X_FrameBuf::CreatePalette: the visual has no palette.\n"));
    XSync(tester.display(), False);
    frame.BlitFrame();
}

// Presses and releases differ by one in x, so a mix-up would show. Button 3, for example, must
// give "RDown 30,23" and then "RUp 31,23".
TEST_F(XWindow, TheFirstButtonIsTheLeftAndEveryOtherTheRight)
{
    X_FrameBuf frame(targets);
    open(frame);
    const Window window = frame.GetWindowId();
    Calls expected;
    for (unsigned int button = 1; button <= 5; ++button) {
        tester.SendButton(window, ButtonPress, button, 10 * button, 20 + button);
        tester.SendButton(window, ButtonRelease, button, 10 * button + 1, 20 + button);
        const std::string side = button == 1 ? "L" : "R";
        expected.push_back(side + "Down " + std::to_string(10 * button) + "," + std::to_string(20 + button));
        expected.push_back(side + "Up " + std::to_string(10 * button + 1) + "," + std::to_string(20 + button));
    }
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.x = 600;
    motion.xmotion.y = 470;
    tester.Send(window, motion);
    expected.push_back("Move 600,470");
    pump(frame, expected.size());
    EXPECT_EQ(targets.calls, expected);
}

// A key with its modifier mask and the calls its press must lead to.
struct XKeyCase {
    KeySym symbol;
    unsigned int state;
    Calls calls;
};

// The expected record of a key press: the key code, then the X symbol with one high bit set. For
// XK_a (97) that is "KeyDown 65 1073741921".
std::string keyDown(int code, KeySym symbol)
{
    return "KeyDown " + std::to_string(code) + " " + std::to_string(symbol | 0x40000000u);
}

// Some keys share a code and differ only in the symbol: period and Delete both give 46, minus and
// Insert both 45. Only keys that produce text add a Char call, and its value is a signed byte, so
// é (0xE9, 233) arrives as 233 - 256 = -23.
TEST_F(XWindow, KeyEventsArriveAsCodesAndSignedCharacters)
{
    ASSERT_EQ(mappedCodes.size(), mappedSymbols.size()) << "the server has too few free key codes";
    const std::vector<XKeyCase> cases = {
        {XK_a, 0, {keyDown(65, XK_a), "Char 97"}},
        {XK_a, ShiftMask, {keyDown(65, XK_a), "Char 65"}},
        {XK_a, ControlMask, {keyDown(65, XK_a), "Char 1"}},
        {XK_period, 0, {keyDown(46, XK_period), "Char 46"}},
        {XK_minus, 0, {keyDown(45, XK_minus), "Char 45"}},
        {XK_grave, 0, {keyDown(96, XK_grave), "Char 96"}},
        {XK_Delete, 0, {keyDown(46, XK_Delete), "Char 127"}},
        {XK_Insert, 0, {keyDown(45, XK_Insert)}},
        {XK_KP_Insert, 0, {keyDown(96, XK_KP_Insert)}},
        {XK_Tab, 0, {keyDown(9, XK_Tab), "Char 9"}},
        {XK_Return, 0, {keyDown(13, XK_Return), "Char 13"}},
        {XK_Escape, 0, {keyDown(27, XK_Escape), "Char 27"}},
        {XK_BackSpace, 0, {keyDown(8, XK_BackSpace), "Char 8"}},
        {XK_Clear, 0, {keyDown(12, XK_Clear), "Char 11"}},
        {XK_Pause, 0, {keyDown(19, XK_Pause)}},
        {XK_Scroll_Lock, 0, {keyDown(145, XK_Scroll_Lock)}},
        {XK_Print, 0, {keyDown(42, XK_Print)}},
        {XK_KP_Begin, 0, {keyDown(101, XK_KP_Begin)}},
        {XK_KP_Home, 0, {keyDown(36, XK_KP_Home)}},
        {XK_KP_Next, 0, {keyDown(34, XK_KP_Next)}},
        {XK_KP_Enter, 0, {keyDown(108, XK_KP_Enter), "Char 13"}},
        {XK_KP_Delete, 0, {keyDown(110, XK_KP_Delete)}},
        {XK_F1, 0, {keyDown(112, XK_F1)}},
        {XK_F12, 0, {keyDown(123, XK_F12)}},
        {XK_Home, 0, {keyDown(36, XK_Home)}},
        {XK_Up, 0, {keyDown(38, XK_Up)}},
        {XK_Shift_L, 0, {keyDown(16, XK_Shift_L)}},
        {XK_Control_L, 0, {keyDown(17, XK_Control_L)}},
        {XK_eacute, 0, {keyDown(0, XK_eacute), "Char -23"}},
    };
    X_FrameBuf frame(targets);
    open(frame);
    const Window window = frame.GetWindowId();
    Calls expected;
    for (const XKeyCase& key : cases) {
        const unsigned int code = keycode(key.symbol);
        ASSERT_NE(code, 0u) << "no key code for " << XKeysymToString(key.symbol);
        tester.SendKey(window, KeyPress, code, key.state);
        // The release adds nothing to the expected calls, so a release that reached the targets
        // would show up as an extra entry.
        tester.SendKey(window, KeyRelease, code, key.state);
        expected.insert(expected.end(), key.calls.begin(), key.calls.end());
    }
    // All keys are sent before any is handled, which also checks that their order is kept.
    pump(frame, expected.size());
    EXPECT_EQ(targets.calls, expected);
}

TEST_F(XWindow, AWindowWithTheFocusTakesThePeriodAsAnEditingKey)
{
    // With the focus in a text window the period leads to one Focus call in place of KeyDown and
    // Char, while the letter after it is handled as usual. Hence three calls for two keys.
    targets.windowFocused = true;
    X_FrameBuf frame(targets);
    open(frame);
    tester.SendKey(frame.GetWindowId(), KeyPress, keycode(XK_period), 0);
    tester.SendKey(frame.GetWindowId(), KeyPress, keycode(XK_q), 0);
    pump(frame, 3);
    EXPECT_EQ(targets.calls, (Calls{"Focus 57390", keyDown('Q', XK_q), "Char 113"}));
}

// None of the three settings is a usable modifier number, so each must be replaced by the one
// found on the server. The modifiers are numbered Shift 0, Lock 1, Control 2, Mod1 3.
TEST_F(XWindow, AltIsFoundInTheModifierMappingAtTheFirstKeyAndAWrongSettingIsLookedUpAgain)
{
    for (const int configured : {-1, 40, -7}) {
        altKeyModNum = configured;
        fAlt = 0;
        X_FrameBuf frame(targets);
        open(frame);
        // The targets are shared by the three rounds, and the counts given to pump assume an empty
        // list. Each press of B adds two calls, KeyDown and Char.
        targets.calls.clear();
        tester.SendKey(frame.GetWindowId(), KeyPress, keycode(XK_b), Mod1Mask);
        pump(frame, 2);
        EXPECT_EQ(altKeyModNum, 3) << configured;  // Alt_L sits in Mod1 on this server
        EXPECT_EQ(fAlt, 1);
        // Another modifier must clear the flag again; otherwise Alt would seem to be held after it
        // was let go.
        tester.SendKey(frame.GetWindowId(), KeyPress, keycode(XK_b), Mod4Mask);
        pump(frame, 4);
        EXPECT_EQ(fAlt, 0);
    }
}

TEST_F(XWindow, HoldingTabAsksForWarAndReleasingItForPeace)
{
    holdTabForCombat = true;
    X_FrameBuf frame(targets);
    open(frame);
    tester.SendKey(frame.GetWindowId(), KeyPress, keycode(XK_Tab), 0);
    pump(frame, 3);
    // Sets the mode the first Toggle asked for, so that the release finds the player at war and
    // asks for peace. The release adds only that one call.
    targets.warMode = true;
    tester.SendKey(frame.GetWindowId(), KeyRelease, keycode(XK_Tab), 0);
    pump(frame, 4);
    EXPECT_EQ(targets.calls, (Calls{"Toggle 1", keyDown(9, XK_Tab), "Char 9", "Toggle 0"}));
}

// Real key strokes from the keyboard, through the server's input, to the window with the focus.
TEST_F(XWindow, KeysTypedOnTheKeyboardReachTheWindow)
{
    X_FrameBuf frame(targets);
    open(frame);
    // The synthetic keyboard types into the focused window, and no window manager is there to set
    // the focus. The XSync makes the server take it before xdotool, a separate client, starts
    // typing.
    XSetInputFocus(tester.display(), frame.GetWindowId(), RevertToParent, CurrentTime);
    XSync(tester.display(), False);
    ASSERT_EQ(ektest::runShell("xdotool key shift+a period"), 0);
    // Five calls: one for Shift, which has no character, and two each for A and the period.
    pump(frame, 5);
    EXPECT_EQ(targets.calls,
              (Calls{keyDown(16, XK_Shift_L), keyDown(65, XK_a), "Char 65", keyDown(46, XK_period), "Char 46"}));
}

// The input targets of a test that runs the application's macros for their keys.
class MacroTargets : public RecordingTargets {
public:
    void ExecuteMacro(int index) override
    {
        // Records the call first, so the order seen by the test includes the macro, and then runs
        // the application's macro code.
        RecordingTargets::ExecuteMacro(index);
        CApp::ExecuteMacro(index);
    }
};

// A macro of the player's file runs for its key pressed on the keyboard: the A key says the
// macro's text and types nothing; B, without a macro, types its letter.
TEST_F(XWindow, AMacroKeyFromTheKeyboardSpeaksAndTypesNothing)
{
    const ektest::TempDir dir;
    ektest::writeFile(dir.file("macros.txt"), "a 0 0 0\nSay Hello from a key\n########\n");
    const ektest::ScopedChdir cwd(dir.path());
    // Restarted after the change of directory, so the macros are loaded with the file manager
    // running in the folder that holds the file.
    FileManager::shutdown();
    FileManager::startup();
    CApp::LoadMacros();
    // Static so that the lambda can use it without a capture. It therefore outlives the test and
    // must be cleared at the start.
    static std::vector<std::string> said;
    said.clear();
    appHooks.runMacroCommand = [](const MACRO_ITEM& item) {
        // A macro item may have no text, and building a string from a null pointer is undefined,
        // so null becomes an empty text.
        said.push_back(std::string(macroCmdNames[item.command]) + " " + (item.text != nullptr ? item.text : ""));
    };
    MacroTargets macroTargets;
    macroTargets.macros = CApp::macroList;
    X_FrameBuf frame(macroTargets);
    open(frame);
    XSetInputFocus(tester.display(), frame.GetWindowId(), RevertToParent, CurrentTime);
    XSync(tester.display(), False);
    ASSERT_EQ(ektest::runShell("xdotool key a b"), 0);
    // The fixture's pump counts the calls of the fixture's own targets, which stay empty here, so
    // the wait is written out for these.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (macroTargets.calls.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        frame.HandleEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(macroTargets.calls, (Calls{"Macro 0", keyDown('B', XK_b), "Char 98"}));
    EXPECT_EQ(said, std::vector<std::string>{"Say Hello from a key"});
    // The hook and the loaded macros are program-wide and would otherwise stay for the tests that
    // follow.
    appHooks = APP_HOOKS{};
    CApp::FreeMacros();
    FileManager::shutdown();
}

// Queues an unrelated client message, a click, the real close request and another click. The
// unrelated message is ignored, and handling stops at the close request, so the second click is
// not delivered yet.
TEST_F(XWindow, ACloseRequestEndsTheEventsAndLeavesTheRestQueued)
{
    X_FrameBuf frame(targets);
    open(frame);
    const Window window = frame.GetWindowId();
    tester.SendCloseRequest(window, "WM_SOMETHING_ELSE");
    tester.SendButton(window, ButtonPress, 1, 1, 2);
    tester.SendCloseRequest(window);
    tester.SendButton(window, ButtonPress, 1, 3, 4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (programShutdown == 0 && std::chrono::steady_clock::now() < deadline)
        frame.HandleEvents();
    EXPECT_EQ(programShutdown, 1);
    EXPECT_EQ(targets.calls, (Calls{"LDown 1,2"}));
    // pump does nothing while the flag is set, so it is cleared to show that the second click was
    // still queued.
    programShutdown = 0;
    pump(frame, 2);
    EXPECT_EQ(targets.calls, (Calls{"LDown 1,2", "LDown 3,4"}));
}

// The screen's left and top are where the game area of 640 by 480 starts inside the client; the
// last four fields are the values expected after the request.
struct ResizeCase {
    bool allowed;
    int left;
    int top;
    int width;
    int height;
    int expectedWidth;
    int expectedHeight;
    int expectedLeft;
    int expectedTop;
};

// The game area may start no further right than width - 640 and no lower than height - 480. At 800
// wide a left of 300 is pulled back to 160, while at 1000 by 700 the place (100, 50) still fits. A
// request for 300 by 200 is raised to 640 by 480, which leaves only (0, 0).
TEST_F(XWindow, AResizeRequestResizesTheClientKeepingTheGameAreaInside)
{
    const ResizeCase cases[] = {
        {true, 300, 0, 800, 600, 800, 600, 160, 0},
        {true, 100, 50, 1000, 700, 1000, 700, 100, 50},
        {true, 100, 50, 300, 200, 640, 480, 0, 0},
        {false, 100, 50, 800, 600, 640, 480, 100, 50},
    };
    for (const ResizeCase& c : cases) {
        allowWindowResize = c.allowed;
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        screenLeft = c.left;
        screenTop = c.top;
        targets.calls.clear();
        X_FrameBuf frame(targets);
        open(frame);
        XEvent request{};
        request.xresizerequest.type = ResizeRequest;
        request.xresizerequest.width = c.width;
        request.xresizerequest.height = c.height;
        tester.Send(frame.GetWindowId(), request);
        // Marks the end of the request: when resizing is not allowed there is no other call to
        // wait for, and its arrival proves the request has been handled.
        tester.SendButton(frame.GetWindowId(), ButtonPress, 1, 0, 0);
        pump(frame, c.allowed ? 2 : 1);
        EXPECT_EQ(targets.calls, c.allowed ? (Calls{"Resize", "LDown 0,0"}) : (Calls{"LDown 0,0"}));
        EXPECT_EQ(screenWidth, c.expectedWidth);
        EXPECT_EQ(screenHeight, c.expectedHeight);
        EXPECT_EQ(screenLeft, c.expectedLeft);
        EXPECT_EQ(screenTop, c.expectedTop);
    }
}

// Freeing the bitmap only clears the pointer here; allocating it again sees that the screen size
// has changed and makes a window and frame of the new size. The left edge is pulled in as well,
// from 300 to 800 - 640 = 160.
TEST_F(XWindow, TheMainBitmapFollowsTheScreenSizeThroughANewWindow)
{
    X_FrameBuf frame(targets);
    open(frame);
    frameBuf = &frame;
    screenWidth = WIDTH;
    screenHeight = HEIGHT;
    AllocateMainBitmap();
    EXPECT_EQ(mainBitmap, frame.GetFramePtr());

    screenWidth = 800;
    screenHeight = 600;
    screenLeft = 300;
    FreeMainBitmap();
    EXPECT_EQ(mainBitmap, nullptr);
    AllocateMainBitmap();
    EXPECT_EQ(frame.GetWidth(), 800);
    EXPECT_EQ(frame.GetHeight(), 600);
    EXPECT_EQ(mainBitmap, frame.GetFramePtr());
    EXPECT_EQ(screenLeft, 160);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(tester.display(), frame.GetWindowId(), &attributes), 0);
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
}

// The renderer's state that a new frame resets, put back after the test; the repaint hook set as
// the composition root sets it.
class SavedRing {
public:
    // The hook is needed because a resize asks for the repaint through it.
    SavedRing() : hookWas(platformHooks.repaintWholeFrame) { platformHooks.repaintWholeFrame = RepaintWholeFrame; }
    // Only the hook gets its old value back; the ring and the dirty list go to their empty state.
    ~SavedRing()
    {
        platformHooks.repaintWholeFrame = hookWas;
        drawOffset = drawOffsetX = drawOffsetY = 0;
        fScreenInvalid = 0;
        num_dirty_rects = 0;
    }
    SavedRing(const SavedRing&) = delete;
    SavedRing& operator=(const SavedRing&) = delete;

private:
    void (*hookWas)();
};

// After a resize the ring must start at 0, the pixels must be cleared and one dirty rectangle must
// cover the game area, whether the frame was kept or replaced. An offset of the old frame would
// make the next blit start in the wrong place.
TEST_F(XWindow, AResizeRepaintsTheWholeFrameWithARingThatFitsIt)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // The start-up sizing keeps the frame, a resize request makes a new one.
    const Case cases[] = {{"same size", WIDTH, HEIGHT}, {"larger window", 800, 600}};
    for (const Case& c : cases) {
        const SavedRing ring;
        allowWindowResize = true;
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        X_FrameBuf frame(ProgramInputTargets());
        // The program's own input targets, not recording ones, so that the resize runs through the
        // application's handling.
        open(frame);
        frameBuf = &frame;
        mainBitmap = frame.GetFramePtr();
        fillFrame(frame.GetFramePtr(), true);
        // A whole repaint still pending from before, and a ring offset of the old frame.
        drawOffset = WIDTH * HEIGHT - 7;
        // The flag is set while the dirty list is empty, so a repaint skipped because one seems to
        // be pending would leave the list empty and fail below.
        fScreenInvalid = 1;
        num_dirty_rects = 0;

        XEvent request{};
        request.xresizerequest.type = ResizeRequest;
        request.xresizerequest.width = c.width;
        request.xresizerequest.height = c.height;
        tester.Send(frame.GetWindowId(), request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The offset starts at 307193 and goes to 0 with the repaint, so it tells when the request
        // has been handled.
        while (drawOffset != 0 && std::chrono::steady_clock::now() < deadline) {
            frame.HandleEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Fatal because the count further down reads width x height pixels and would run past a
        // frame that had not grown.
        ASSERT_EQ(frame.GetWidth(), c.width) << c.name;
        EXPECT_EQ(mainBitmap, frame.GetFramePtr()) << c.name;
        EXPECT_EQ(drawOffset, 0) << c.name;
        EXPECT_EQ(fScreenInvalid, 1) << c.name;
        ASSERT_EQ(num_dirty_rects, 1) << c.name;
        const RECT& dirty = dirty_rects[0];
        EXPECT_EQ((std::vector<int>{dirty.left, dirty.top, dirty.right, dirty.bottom}),
                  (std::vector<int>{0, 0, GAME_AREA_WIDTH, GAME_AREA_HEIGHT}))
            << c.name;
        const std::uint16_t* pixels = frame.GetFramePtr();
        const std::size_t size = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
        // The pattern written before the request must be gone entirely; what remains is black.
        EXPECT_EQ(std::count(pixels, pixels + size, 0), static_cast<long>(size)) << c.name;
        // The frame buffer dies at the end of this round, so the globals must not keep pointing to
        // it.
        frameBuf = nullptr;
        mainBitmap = nullptr;
    }
}

// The size comes from the open connection. Without one the call fails and leaves the caller's
// variables alone.
TEST_F(XWindow, TheDisplaysSizeIsKnownWhileAWindowIsOpen)
{
    int width = -1, height = -1;
    EXPECT_FALSE(GetDisplaySize(&width, &height));
    EXPECT_EQ(width, -1);
    X_FrameBuf frame(targets);
    open(frame);
    ASSERT_TRUE(GetDisplaySize(&width, &height));
    // The suite's server was started with the same default options, so these hold its size.
    const ektest::XvfbOptions server;
    EXPECT_EQ(width, server.width);
    EXPECT_EQ(height, server.height);
}

TEST_F(XWindow, TheLayoutFileCanResizeTheWindow)
{
    X_FrameBuf frame(targets);
    open(frame);
    ResizeMainWindow(5, 5, 700, 520);
    XWindowAttributes attributes{};
    // The resize is sent over the frame buffer's connection and read over another, so it may take
    // a moment to show. The loop reads at least once and gives up after a second, leaving the
    // checks below to fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    do {
        XGetWindowAttributes(tester.display(), frame.GetWindowId(), &attributes);
    } while (attributes.width != 700 && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(attributes.width, 700);
    EXPECT_EQ(attributes.height, 520);
}

}  // namespace

namespace {

// Depth 8 chooses a palette visual, whose colour map the frame buffer builds from 768 bytes.
TEST(PaletteWindow, ShowsEightBitPixelsThroughItsOwnColourMap)
{
    const SavedGlobals saved;
    ektest::XvfbOptions options;
    options.depth = 8;
    const ektest::XvfbServer xvfb(options);
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    RecordingTargets targets;
    X_FrameBuf frame(targets);
    ASSERT_EQ(frame.OpenDisplay(WIDTH, HEIGHT, 8), 1);
    unsigned char rgb[768];
    for (int i = 0; i < 256; ++i) {
        // Three bytes per entry, red, green, blue. Red and green run in opposite directions and
        // blue is constant, so swapped channels or a shifted index would show.
        rgb[3 * i] = static_cast<unsigned char>(i);
        rgb[3 * i + 1] = static_cast<unsigned char>(255 - i);
        rgb[3 * i + 2] = 7;
    }
    frame.CreatePalette(rgb);
    frame.SetPalette();
    // At depth 8 a pixel is one byte, although the frame pointer is typed for 16-bit pixels.
    auto* pixels = reinterpret_cast<std::uint8_t*>(frame.GetFramePtr());
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        pixels[i] = static_cast<std::uint8_t>(i % 251);
    // The values run to 250 and the width is no multiple of 251, so each row starts 138 further on
    // than the one above and a shift by whole rows would be noticed.
    frame.BlitFrame();

    const XTestDisplay reader;
    const Window window = frame.GetWindowId();
    const std::vector<std::uint32_t> shown = reader.ReadWindow(window, WIDTH, HEIGHT);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(WIDTH * HEIGHT));
    // The window is read back as palette indices, not colours, so the frame's bytes are compared
    // directly. Every 97th pixel is enough, as the step walks through all columns.
    for (int i = 0; i < WIDTH * HEIGHT; i += 97)
        ASSERT_EQ(shown[i], static_cast<std::uint32_t>(i % 251)) << i;
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(reader.display(), window, &attributes), 0);
    XColor color{};
    color.pixel = 200;
    // Asks for entry 200 of the window's own colour map: red 200, green 255 - 200 = 55, blue 7.
    // The server's default map would give other values.
    XQueryColor(reader.display(), attributes.colormap, &color);
    // The server keeps the high byte of each 16-bit channel.
    EXPECT_EQ(color.red >> 8, 200);
    EXPECT_EQ(color.green >> 8, 55);
    EXPECT_EQ(color.blue >> 8, 7);
    frame.DestroyPalette();
}

}  // namespace
