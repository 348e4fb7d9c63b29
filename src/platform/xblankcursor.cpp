#include "platform/xblankcursor.h"

// The request macros and the request records of the core protocol.
#include <X11/Xlibint.h>

namespace xblank {

namespace {

constexpr unsigned int BITMAP_DEPTH = 1;

}  // namespace

// Xlib's request macros (GetReq, SyncHandle) work on a display named dpy.

Pixmap CreateBlankBitmap(Display* dpy, Drawable drawable)
{
    // An identifier is taken under the display's lock, where Xlib makes the next one ready.
    LockDisplay(dpy);
    const Pixmap bitmap = XAllocID(dpy);
    xCreatePixmapReq* request = nullptr;
    GetReq(CreatePixmap, request);
    request->depth = BITMAP_DEPTH;
    request->pid = static_cast<CARD32>(bitmap);
    request->drawable = static_cast<CARD32>(drawable);
    request->width = CURSOR_SIZE;
    request->height = CURSOR_SIZE;
    UnlockDisplay(dpy);
    SyncHandle();
    // A new pixmap's bits are undefined: they are cleared with a graphics context's default
    // foreground, 0.
    GC clear = XCreateGC(dpy, bitmap, 0, nullptr);
    XFillRectangle(dpy, bitmap, clear, 0, 0, CURSOR_SIZE, CURSOR_SIZE);
    XFreeGC(dpy, clear);
    return bitmap;
}

Cursor CreateInvisibleCursor(Display* dpy, Drawable drawable)
{
    const Pixmap blank = CreateBlankBitmap(dpy, drawable);
    LockDisplay(dpy);
    const Cursor cursor = XAllocID(dpy);
    xCreateCursorReq* request = nullptr;
    GetReq(CreateCursor, request);
    request->cid = static_cast<CARD32>(cursor);
    request->source = static_cast<CARD32>(blank);
    request->mask = static_cast<CARD32>(blank);
    request->foreRed = request->foreGreen = request->foreBlue = 0;
    request->backRed = request->backGreen = request->backBlue = 0;
    request->x = CURSOR_HOT_SPOT;
    request->y = CURSOR_HOT_SPOT;
    UnlockDisplay(dpy);
    SyncHandle();
    XFreePixmap(dpy, blank);
    return cursor;
}

}  // namespace xblank
