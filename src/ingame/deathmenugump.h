#pragma once
// CDeathMenuGump: after the player's death and the fade of the world view, the question whether to
// play on as a ghost or to be resurrected on the spot with penalties. It is the modal window while
// it is open; Escape, the general clean-ups and a right click leave it. Play As Ghost answers and
// closes it; Resurrect With Penalties answers and waits for the server's death packet, which
// deletes it.

#include "gui/gump.h"

class CDeathMenuGump : public CGump {
public:
    static constexpr const char* NAME = "DeathMenu gump";
    static constexpr const char* FRAME_TAG = "death menu frame";
    static constexpr int ART = 5100;
    static constexpr int WIDTH = 280;
    static constexpr int HEIGHT = 100;

    // Centred on the game area, drawn, with its two buttons; the creator links it and makes it
    // the modal window.
    CDeathMenuGump();
    // Clears the modal window when it is this one.
    ~CDeathMenuGump() override;

    void DrawGump(RECT* clip) override;
    bool InThisGump(int x, int y) override;
    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleRButtonUp(int x, int y) override;
    void HandleMouseMove(int x, int y) override;
    void MouseUpdate() override {}
    bool IsDisposable() override { return false; }
    bool IsDeathMenuGump() override { return true; }

    // The answers (the death packet's choices 2 and 1).
    void ChoosePlayAsGhost();
    void ChooseResurrect();
};

// Opens the death menu as the modal window (the end of the death fade).
void OpenDeathMenu();
