/*
 * Drives windows over one X connection, opened in the constructor and closed in the destructor: it
 * finds windows by title, reads their pixels, sends them synthetic input and binds keysyms to
 * spare keycodes. The key, button and close helpers each fill in an event and pass it to Send,
 * which addresses and delivers it. Codes returned by MapKeys can serve as the keycode for SendKey.
 * The library check at the end stands apart and needs no display.
 */
#include "xtestdisplay.h"

#include <dlfcn.h>

#include <X11/Xutil.h>

#include <cstring>

XTestDisplay::XTestDisplay() : connection(XOpenDisplay(nullptr)) {}

XTestDisplay::~XTestDisplay()
{
    if (connection != nullptr)
        XCloseDisplay(connection);
}

// Pixels come back row by row, so (x, y) is at y * width + x: with width 4, (1, 2) is element 9. A
// failed capture gives an empty vector.
std::vector<std::uint32_t> XTestDisplay::ReadWindow(Window window, int width, int height) const
{
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return pixels;
}

void XTestDisplay::Send(Window window, XEvent event) const
{
    event.xany.window = window;
    event.xany.display = connection;
    // With an event mask of 0 and no propagation, the server delivers the event to the client that
    // created the window.
    XSendEvent(connection, window, False, 0, &event);
    // Waits until the server has processed the request; False keeps events already queued on this
    // connection.
    XSync(connection, False);
}

void XTestDisplay::SendKey(Window window, int type, unsigned int keycode, unsigned int state) const
{
    XEvent event{};
    event.xkey.type = type;
    event.xkey.root = DefaultRootWindow(connection);
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    event.xkey.state = state;
    Send(window, event);
}

void XTestDisplay::SendButton(Window window, int type, unsigned int button, int x, int y) const
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.root = DefaultRootWindow(connection);
    event.xbutton.same_screen = True;
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    Send(window, event);
}

void XTestDisplay::SendCloseRequest(Window window, const char* messageType) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 32;
    // Format 32 means the payload is read as longs, hence data.l below.
    event.xclient.message_type = XInternAtom(connection, messageType, False);
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Send(window, event);
}

Window XTestDisplay::FindWindow(const std::string& name) const
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) == 0)
        return 0;
    // Only direct children of the root are examined, and the first exact title match ends the
    // search.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        if (XFetchName(connection, children[i], &title) != 0 && title != nullptr) {
            if (name == title)
                found = children[i];
            XFree(title);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::vector<unsigned int> XTestDisplay::MapKeys(const std::vector<unsigned long>& keysyms) const
{
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(connection, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(connection, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    std::vector<unsigned int> codes;
    std::size_t next = 0;
    // Walks down from the highest keycode, taking only rows with no symbols. Result i belongs to
    // keysyms[i]; if free codes run out, the result is shorter than the input.
    for (int code = maxCode; code >= minCode && next < keysyms.size(); --code) {
        KeySym* row = map + static_cast<std::ptrdiff_t>(code - minCode) * perCode;
        bool unused = true;
        for (int i = 0; i < perCode; ++i)
            unused = unused && row[i] == NoSymbol;
        if (!unused)
            continue;
        KeySym symbol = keysyms[next++];
        XChangeKeyboardMapping(connection, code, 1, &symbol, 1);
        codes.push_back(static_cast<unsigned int>(code));
    }
    XFree(map);
    XSync(connection, False);
    return codes;
}

bool IsLibraryLoaded(const char* soname)
{
    // RTLD_NOLOAD yields a handle only if the library is already resident, and that handle adds a
    // reference which dlclose must release.
    void* library = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (library != nullptr)
        ::dlclose(library);
    return library != nullptr;
}
