#pragma once
// GameAreaEdgeGump: one of the four borders around the game area (top, bottom, left, right), by
// which the player drags the game area inside the main window. Each is a strip tiled from gump
// art 2700 (the top and bottom) or 2701 (the sides), placed relative to the game area; dragging
// one moves the game area (screenLeft, screenTop), never out of the main window.

#include <cstdint>

#include "gui/gump.h"

class GameAreaEdgeGump : public CGump {
public:
    static constexpr const char* NAME = "GameAreaEdgeGump";
    static constexpr const char* FRAME_TAG = "GameAreaEdge frame0";
    static constexpr int HORIZONTAL_ART = 2700;
    static constexpr int VERTICAL_ART = 2701;
    enum Edge { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3 };

    // The strip of edge `which`, sized and placed for the game area of now; not linked. Its frame
    // goes with the window.
    explicit GameAreaEdgeGump(Edge which);

    void HandleLButtonDown(int x, int y) override;
    void HandleLButtonUp(int x, int y) override;
    void HandleCapturedMouseMove(int x, int y) override;
    bool WantScreenOffset() override { return true; }
    bool IsGameAreaEdgeGump() override { return true; }
    bool IsTransparent() override { return false; }
    bool IsDisposable() override { return false; }

    std::int32_t dragging = 0;
    std::int32_t grabX = 0;
    std::int32_t grabY = 0;

private:
    GameAreaEdgeGump(Edge which, const RECT& place);
    // The strip's rectangle relative to the game area, from the sizes of its two pieces.
    static RECT PlaceOf(Edge which);
    void TilePieces(Edge which);
};

// Creates the edges top, bottom, left and right, in that order, each linked as the topmost
// top-level window.
void CreateGameAreaEdgeGumps();
