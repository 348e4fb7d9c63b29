#pragma once
// What the window framework asks of the layers above it: the game state and the help and chat
// requests of the network layer, the world view's picking, the windows of the in-game and options
// layers that CGumpManager::OpenGump makes by gump art id, the windows that the window layout
// file reopens, and what the drag window asks of the windows it drops into. The owners of those parts fill the entries
// when they start; a null entry is done without, as each entry says.

#include <cstdint>

class CDrawItem;
class CDynamicObj;
class CGump;
class CObj;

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

    // The target cursor of the player commands: whether one is open with a function to call
    // (isTargeting and targetFunc); the kind of its request (targMode: 1 harmful, 2 beneficial, 0
    // any); calling its function with the chosen object; closing it (UnTarget, targMode 0); opening
    // one for a mobile whose choice calls `chosen` (Target, targType 2). Null entries: no cursor is
    // open, none opens, nothing is chosen or closed.
    bool (*targeting)() = nullptr;
    int (*targetKind)() = nullptr;
    void (*chooseTarget)(CDrawItem* object) = nullptr;
    void (*closeTarget)() = nullptr;
    void (*targetMobile)(void (*chosen)(CDrawItem* object)) = nullptr;
    // Asks the player whether to target an innocent all the same (QueryTarget); null asks nothing.
    void (*queryTarget)(std::uint32_t serial) = nullptr;
    // Asks the server for a mobile's name (0x98); null sends nothing.
    void (*requestMobileName)(std::uint32_t serial) = nullptr;
    // The world view's double click on an object (use, or attack in war mode); null does nothing.
    void (*worldDoubleClick)(CObj* object) = nullptr;

    // The server's text prompt (bTextEntryHack): whether one waits for the speech line, and its
    // answer (0x9A with the prompt's serial and id, ok and the text), which ends it. Null: none
    // waits, nothing is sent.
    bool (*textPromptPending)() = nullptr;
    void (*answerTextPrompt)(int ok, const char* text) = nullptr;

    // Leaves the game for the main menu, as a message box's return to the menu asks: the logout,
    // a new connection object, the application's state reset, the desktop saved and cleared, the
    // main menu shown. Null: the box only closes.
    void (*returnToMainMenu)() = nullptr;
    // The player is in the world of a game server (the login confirmation came); null answers
    // false.
    bool (*inWorld)() = nullptr;
    // Raises the open chat window, or else asks the server to open chat with an empty chat name
    // (packet 0xB5) when the connection is open; null sends nothing.
    void (*sendChatOpen)() = nullptr;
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

// The windows of the in-game and options layers that the window layout file (desktop.cpp) makes
// or reads beyond those of OpenGump. A null entry makes nothing, or reads as nothing there.
struct DESKTOP_WINDOWS {
    // A spell icon casting spell 0-63, at (x, y), unlinked.
    CGump* (*spellIcon)(int x, int y, int spell) = nullptr;
    // The spell 0-63 of a spell icon window.
    int (*spellOfIcon)(CGump* icon) = nullptr;
    // The combat-style window at (x, y), unlinked.
    CGump* (*fighting)(int x, int y) = nullptr;
    // The chat window's left-right and top-bottom split positions.
    void (*chatSplits)(CGump* chat, std::int32_t* leftRight, std::int32_t* topBottom) = nullptr;
};
extern DESKTOP_WINDOWS desktopWindows;

// What the drag window asks of the windows it drops into (the paperdoll and the container window
// of the in-game layer). A null entry answers as a window that takes nothing.
struct DRAG_TARGETS {
    // The worn layer under a point of a paperdoll window (its coordinates), or -1.
    int (*paperdollLayerAt)(CGump* paperdoll, int x, int y) = nullptr;
    // Shows `layer` of a paperdoll window as the one the carried item would go on (-1: none) and
    // redraws the window.
    void (*highlightPaperdoll)(CGump* paperdoll, int layer) = nullptr;
    // A container window places the carried item at (x, y) of itself (into a container there,
    // onto a matching pile, or at the point held inside its item area) and sends the drop; true
    // when it did.
    bool (*takeDraggedObject)(CGump* container, int x, int y) = nullptr;
};
extern DRAG_TARGETS dragTargets;
