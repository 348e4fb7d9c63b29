#pragma once
// What the window framework asks of the layers above it: the game state and the help request of
// the network layer, the world view's picking, and the windows of the in-game and options layers
// that CGumpManager::OpenGump makes by gump art id. The owners of those parts fill the entries
// when they start; a null entry is done without, as each entry says.

#include <cstdint>

class CDynamicObj;
class CGump;

struct WINDOW_HOOKS {
    // The game has started (the login completed); null answers false.
    bool (*inGame)() = nullptr;
    // Asks the server for the popup help of an object (packet 0xB6 with flag 0); null sends nothing.
    void (*sendHelpRequest)(std::uint32_t serial) = nullptr;
    // The server object under a screen point of the world view, or null; null finds none.
    CDynamicObj* (*objectUnderPoint)(int x, int y) = nullptr;
    // The minimap's per-tick redraw check and blink; null skips them.
    void (*updateRadar)(CGump* radar) = nullptr;
    // Shows a system message (the journal's TextManager::ShowTextMessage); null shows nothing.
    void (*systemMessage)(int hue, int font, const char* text) = nullptr;
};
extern WINDOW_HOOKS windowHooks;

// The windows that OpenGump makes for the ids of its table. Each answers the window made, unlinked
// (OpenGump links it), or null; a null entry opens nothing.
struct GUMP_OPENERS {
    // 7: the journal.
    CGump* (*journal)() = nullptr;
    // 8: a mobile's status window; `minimized` 1 for the small health bar.
    CGump* (*status)(CDynamicObj* mobile, int minimized) = nullptr;
    // 10: a mobile's paperdoll of the art's size at (x, y).
    CGump* (*paperdoll)(int x, int y, CGump* parent, CDynamicObj* mobile, int width, int height) = nullptr;
    // 48: a vendor's buy window.
    CGump* (*shop)(int x, int y, CDynamicObj* vendor) = nullptr;
    // 49: the amount picker of a pile.
    CGump* (*amountPicker)(int x, int y, CDynamicObj* pile) = nullptr;
    // 5000: the options window.
    CGump* (*options)() = nullptr;
    // 5010 and 5011: the minimap in one of its sizes.
    CGump* (*radar)(int x, int y, int id) = nullptr;
    // Any other id, cascading: a container window showing gump art `art`.
    CGump* (*container)(int x, int y, CGump* parent, CDynamicObj* object, int width, int height, int art) = nullptr;
};
extern GUMP_OPENERS gumpOpeners;
