#pragma once
// The tests' own connection to their X server: reading back what a window shows, sending it
// events as another client would, finding windows and changing the server's keyboard.

#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>

class XTestDisplay {
public:
    XTestDisplay();
    ~XTestDisplay();
    XTestDisplay(const XTestDisplay&) = delete;
    XTestDisplay& operator=(const XTestDisplay&) = delete;

    Display* display() const { return connection; }
    bool connected() const { return connection != nullptr; }

    // The pixel values of a width x height window, row by row.
    std::vector<std::uint32_t> ReadWindow(Window window, int width, int height) const;
    // Sends an event to the client that made the window.
    void Send(Window window, XEvent event) const;
    void SendKey(Window window, int type, unsigned int keycode, unsigned int state) const;
    void SendButton(Window window, int type, unsigned int button, int x, int y) const;
    void SendCloseRequest(Window window, const char* messageType = "WM_PROTOCOLS") const;
    // The first top-level window titled `name`, 0 when there is none.
    Window FindWindow(const std::string& name) const;
    // Puts each key symbol at index 0 of a key code of its own; the key codes in the same order.
    std::vector<unsigned int> MapKeys(const std::vector<unsigned long>& keysyms) const;

private:
    Display* connection;
};

// Whether the shared library `soname` (as "libXcursor.so.1") is loaded into this process.
bool IsLibraryLoaded(const char* soname);
