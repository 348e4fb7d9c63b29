#pragma once
// CreditHandler: the credits roll of the main menu. The lines of "credits.dat" rise over gump art
// BACKGROUND_ART one pixel a frame at 30 frames a second, in a loop of its own on the main thread
// (no network, tick or window drawing meanwhile), until a key is pressed or the last line has
// left the top; then the main menu's background comes back. One handler lives for one roll.
//
// A frame is composed in a picture of its own of ROLL_WIDTH x ROLL_HEIGHT and copied into the
// view of the main bitmap, within the bitmap; the blit holds the mouse thread's lock.

#include <cstdint>

#include "frontend/creditdata.h"
#include "frontend/frametimer.h"

class CreditHandler {
public:
    static constexpr int BACKGROUND_ART = 1280;
    static constexpr int MENU_BACKGROUND_ART = 1000;
    static constexpr int ROLL_WIDTH = 640;
    static constexpr int ROLL_HEIGHT = 480;
    // The first line starts this far below the bottom edge.
    static constexpr int START_BELOW = 30;
    static constexpr int MAX_SLEEP_SLICE = 20;
    static constexpr const char* FRAME_TAG = "credits frame";

    CreditHandler();
    ~CreditHandler();
    CreditHandler(const CreditHandler&) = delete;
    CreditHandler& operator=(const CreditHandler&) = delete;

    // The whole roll: false, with nothing drawn, when "credits.dat" gives no line.
    bool ShowCredits();
    // Reads the lines and makes the frame's picture; false when there is nothing to roll.
    [[nodiscard]] bool Setup();
    // One frame: sleeps or skips as the pacer says, checks for a key, advances, draws and shows.
    void MainLoop();
    // One pixel of scrolling; the done flag when the last line has left the top.
    void AdvanceFrameData();
    // The background and the lines on screen into the frame's picture, and the picture into the
    // main bitmap.
    void DrawFrame();
    void ShowFrame();
    // Takes one pending event; a key press sets the done flag.
    void CheckMessages();
    // The game area cleared, the main menu's background drawn, the whole frame repainted.
    void Finish();

    // The frame's picture (a bitmap buffer), null before Setup.
    const std::uint16_t* Picture() const { return picture; }

    std::int32_t firstLine = 0;
    std::int32_t scrollPos = -START_BELOW;
    bool done = false;
    CCreditData data;
    CFrameTimer timer;

private:
    void CopyToMainBitmap();

    std::uint16_t* picture = nullptr;
};
