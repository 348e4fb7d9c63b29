/*
 * Checks the invisible cursor on a virtual X server: that the server accepts it, that its bitmap
 * is all zeros, and that making it does not pull in the cursor library. X errors arrive later than
 * the calls that cause them, so a handler counts them and the tests force a round trip with XSync
 * before reading the count. The library check comes first because a library, once loaded, would
 * spoil it for the rest of the process.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "xvfbserver.h"

// Xlib last: its macros must not meet the headers above.
#include "platform/xblankcursor.h"
#include "xtestdisplay.h"

#include <X11/Xutil.h>

namespace {

constexpr const char* CURSOR_LIBRARY = "libXcursor.so.1";

// Global because an Xlib error handler is a plain function that receives no pointer of the
// caller's.
int errorsSeen = 0;

// Replaces Xlib's default handler, which would end the process at the first error.
int countError(Display*, XErrorEvent*)
{
    ++errorsSeen;
    return 0;
}

// The bits of a depth-1 pixmap, row by row.
std::vector<unsigned long> BitmapBits(Display* display, Pixmap bitmap)
{
    // Returns an empty list when the image can't be read, so callers must check the size before
    // they compare.
    XImage* image = XGetImage(display, bitmap, 0, 0, xblank::CURSOR_SIZE, xblank::CURSOR_SIZE, 1, XYPixmap);
    std::vector<unsigned long> bits;
    if (image == nullptr)
        return bits;
    for (unsigned int y = 0; y < xblank::CURSOR_SIZE; ++y)
        for (unsigned int x = 0; x < xblank::CURSOR_SIZE; ++x)
            bits.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
    XDestroyImage(image);
    return bits;
}

class BlankCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.error();
        ASSERT_NE(display, nullptr);
        errorsSeen = 0;
        previousHandler = XSetErrorHandler(countError);
    }
    void TearDown() override
    {
        // Without a display no handler was installed, so there is nothing to put back or close.
        if (display == nullptr)
            return;
        XSetErrorHandler(previousHandler);
        XCloseDisplay(display);
    }

    // Declared before the display because members are initialised in this order: the server must
    // be up before the connection is tried.
    ektest::XvfbServer server{ektest::XvfbOptions{}};
    Display* display = server.running() ? XOpenDisplay(nullptr) : nullptr;
    XErrorHandler previousHandler = nullptr;
};

// Before any bitmap of Xlib's own in this process: making the cursor loads no cursor library.
TEST_F(BlankCursor, IsAcceptedByTheServerAndLoadsNoCursorLibrary)
{
    ASSERT_FALSE(IsLibraryLoaded(CURSOR_LIBRARY));
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    const Cursor cursor = xblank::CreateInvisibleCursor(display, window);
    XDefineCursor(display, window, cursor);
    XMapWindow(display, window);
    // Requests are buffered, so only after this round trip has the handler seen every error they
    // caused.
    XSync(display, False);
    EXPECT_NE(cursor, 0u);
    EXPECT_EQ(errorsSeen, 0);
    EXPECT_FALSE(IsLibraryLoaded(CURSOR_LIBRARY));
    XFreeCursor(display, cursor);
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(errorsSeen, 0);
}

TEST_F(BlankCursor, ItsBitmapHoldsTheBitsOfXlibsBitmapOfZeros)
{
    const Window root = DefaultRootWindow(display);
    // A bitmap of ones freed just before, whose memory the server may hand out again: a new
    // pixmap's bits are whatever they were.
    const Pixmap ones = XCreatePixmap(display, root, xblank::CURSOR_SIZE, xblank::CURSOR_SIZE, 1);
    XGCValues setBits{};
    setBits.foreground = 1;
    GC fill = XCreateGC(display, ones, GCForeground, &setBits);
    XFillRectangle(display, ones, fill, 0, 0, xblank::CURSOR_SIZE, xblank::CURSOR_SIZE);
    XFreeGC(display, fill);
    XFreePixmap(display, ones);
    const Pixmap blank = xblank::CreateBlankBitmap(display, root);
    // One bit per pixel, so eight pixels share a byte.
    static const char zeros[xblank::CURSOR_SIZE * xblank::CURSOR_SIZE / 8] = {};
    const Pixmap xlibs = XCreateBitmapFromData(display, root, zeros, xblank::CURSOR_SIZE, xblank::CURSOR_SIZE);

    Window ignoredRoot = 0;
    int x = -1, y = -1;
    unsigned int width = 0, height = 0, border = 1, depth = 0;
    ASSERT_NE(XGetGeometry(display, blank, &ignoredRoot, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(width, xblank::CURSOR_SIZE);
    EXPECT_EQ(height, xblank::CURSOR_SIZE);
    EXPECT_EQ(depth, 1u);

    const std::vector<unsigned long> bits = BitmapBits(display, blank);
    // Two failed reads would both be empty and compare equal; the size check rules that out.
    ASSERT_EQ(bits.size(), static_cast<std::size_t>(xblank::CURSOR_SIZE * xblank::CURSOR_SIZE));
    EXPECT_EQ(bits, BitmapBits(display, xlibs));
    EXPECT_EQ(bits, std::vector<unsigned long>(bits.size(), 0));
    XFreePixmap(display, blank);
    XFreePixmap(display, xlibs);
    XSync(display, False);
    EXPECT_EQ(errorsSeen, 0);
}

}  // namespace
