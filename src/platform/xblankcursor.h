#pragma once
// The empty X cursor of the client's window (the software cursor is drawn over the window), made
// from plain protocol requests. Xlib's own bitmap and cursor calls load the cursor theme library
// at their first use, which then reads the user's resources and the theme's index files and asks
// the server for its render extension, all at the start and for a cursor nobody sees.

#include <X11/Xlib.h>

namespace xblank {

// The side of the cursor's square bitmap and its hot spot, in its middle.
constexpr unsigned int CURSOR_SIZE = 8;
constexpr int CURSOR_HOT_SPOT = 4;

// A CURSOR_SIZE x CURSOR_SIZE bitmap (depth 1) on the screen of `drawable`, every bit 0.
Pixmap CreateBlankBitmap(Display* display, Drawable drawable);

// A cursor whose mask is empty: it shows no pixel wherever it is.
Cursor CreateInvisibleCursor(Display* display, Drawable drawable);

}  // namespace xblank
