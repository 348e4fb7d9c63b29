#pragma once
// CMainMenuGump: the first window the player sees and the one every failed or abandoned login road
// comes back to: Intro, Docs, Account, Play, Setup, Quit and Credits over art 1281. With the
// setting ChestOpening on it opens with a chest animation of CHEST_TICKS window-manager ticks
// played in a full-screen picture above every window, during which the menu takes no click.
//
// There is at most one: CGumpManager::pMainMenuGump, set by whoever creates it (OpenMainMenu) and
// cleared by its destructor.

#include <cstdint>

#include "frontend/frontendgump.h"

class CMainMenuGump : public CFrontEndGump {
public:
    static constexpr const char* NAME = "MainMenu gump";
    static constexpr int ART = 1281;
    static constexpr int X = 106, Y = 117;
    static constexpr int BACKGROUND_ART = 1000;
    // The chest: the background under it, its first picture and the ticks it plays.
    static constexpr int CHEST_BACKGROUND_ART = 1415;
    static constexpr int CHEST_FIRST_ART = 1400;
    static constexpr int CHEST_TICKS = 20;
    // From this many ticks left on, the chest shows art CHEST_BACKGROUND_ART - ticks.
    static constexpr int CHEST_MOVING_TICKS = 14;

    // Builds the menu and its buttons, clears the game area and sets the background (and the chest
    // picture with ChestOpening on). The caller links it; OpenMainMenu does it all.
    CMainMenuGump();
    // Deletes the chest picture and clears CGumpManager::pMainMenuGump.
    ~CMainMenuGump() override;

    // No hit while the chest opens.
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    // The chest's next picture, and its end.
    void HandleAnimate() override;

    // The full-screen picture of the chest, or null once it has gone.
    CGump* chestOverlay = nullptr;
    std::int32_t chestTicks = 0;
};

// Creates a main menu, stores it in CGumpManager::pMainMenuGump and links it as the topmost window.
CMainMenuGump* OpenMainMenu();
// The main menu made active again, or opened when there is none.
void ReturnToTheMainMenuWindow();

// The return to the main menu from any point of the login road or the game: the logout (waiting at
// most LOGOUT_SEND_TIMEOUT_MS for it to leave), a new unconnected CApp::pSock, the login state
// cleared, the application reset, the character's window layout saved and every window closed,
// the world view made inactive, the window title emptied and the screen cleared, and a fresh main
// menu. Afterwards exactly one main menu exists. Safe to call from a window that it deletes and
// from inside the connection's poll.
void GotoMainMenu();
