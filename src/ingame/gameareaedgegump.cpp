/*
 * Frames the game area with four tiled strips and lets the player drag the area by them. Each
 * strip computes its place from the area's size and its art, then fills its frame once. A press
 * records where the pointer holds the area, captured moves turn pointer travel into a shift of the
 * shared screenLeft and screenTop, and the release ends the drag. The strips' own places are
 * relative to the area, so a drag does not have to change them.
 */
#include "ingame/gameareaedgegump.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"

namespace {

// The shift that keeps [at + shift, at + shift + size) inside [0, limit); none when the area is
// larger than the window.
int KeepInside(int wanted, int at, int size, int limit)
{
    const int lowest = -at;
    // With the area at 100, 800 wide, in a window of 1024, the shift may run from -100 to 124, so
    // a wanted 200 becomes 124. For an area larger than the window the upper bound is raised to
    // the lower one, which std::clamp needs, and the area is put at 0.
    const int highest = std::max(lowest, limit - size - at);
    return std::clamp(wanted, lowest, highest);
}

}  // namespace

RECT GameAreaEdgeGump::PlaceOf(Edge which)
{
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    GetGumpDimensions(HORIZONTAL_ART, &w1, &h1);
    GetGumpDimensions(VERTICAL_ART, &w2, &h2);
    const int w = GraphicManager::getGameplayWindowPixelWidth();
    const int h = GraphicManager::getGameplayWindowPixelHeight();
    switch (which) {
    case TOP:
        // The top and bottom strips also span the corners: with sides 10 wide, a top 8 high and an
        // area 800 wide this is {-10, -8, 810, 0}, a strip of 820 x 8.
        return {-w2, -h1, w + w2, 0};
    case BOTTOM:
        return {-w2, h, w + w2, h + h1};
    case LEFT:
        return {-w2, 0, 0, h};
    case RIGHT:
        return {w, 0, w + w2, h};
    }
    return {0, 0, 0, 0};
}

// The place is worked out first and handed on, because the base class needs both position and size
// when it is built.
GameAreaEdgeGump::GameAreaEdgeGump(Edge which) : GameAreaEdgeGump(which, PlaceOf(which)) {}

GameAreaEdgeGump::GameAreaEdgeGump(Edge which, const RECT& place)
    : CGump(place.left, place.top, nullptr, nullptr, 1, place.right - place.left, place.bottom - place.top)
{
    name = NAME;
    AllocateFrameBitmaps(FRAME_TAG);
    TilePieces(which);
}

// The pieces lie side by side from the strip's start; the last is cut by the strip's end.
void GameAreaEdgeGump::TilePieces(Edge which)
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    const bool horizontal = which == TOP || which == BOTTOM;
    const int art = horizontal ? HORIZONTAL_ART : VERTICAL_ART;
    int pieceWidth = 0, pieceHeight = 0;
    GetGumpDimensions(art, &pieceWidth, &pieceHeight);
    const int step = horizontal ? pieceWidth : pieceHeight;
    // A step of zero would keep the loop below from ending.
    if (step <= 0)
        return;
    const int length = horizontal ? width : height;
    for (int at = 0; at < length; at += step)
        CopyGumpToBuf(pixcpy, art, horizontal ? at : 0, horizontal ? 0 : at, BitmapPixels(frame), width, height);
}

void GameAreaEdgeGump::HandleLButtonDown(int px, int py)
{
    grabX = px - screenLeft;
    grabY = py - screenTop;
    dragging = 1;
}

void GameAreaEdgeGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
}

// The game area follows the pointer but stays inside the main window.
void GameAreaEdgeGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging == 0)
        return;
    const int w = GraphicManager::getGameplayWindowPixelWidth();
    const int h = GraphicManager::getGameplayWindowPixelHeight();
    const int dx = KeepInside(px - screenLeft - grabX, screenLeft, w, screenWidth);
    const int dy = KeepInside(py - screenTop - grabY, screenTop, h, screenHeight);
    if (dx == 0 && dy == 0)
        return;
    // The grab offset gives back what the area gained, so screenLeft + grabX stays the coordinate
    // of the press. Pressed at 10 with the area at 100, grabX is -90; a move to 15 shifts by 5,
    // leaving 105 and -95, which still add up to 10.
    grabX -= dx;
    grabY -= dy;
    screenLeft += dx;
    screenTop += dy;
    InvalidateScreen();
}

void CreateGameAreaEdgeGumps()
{
    for (const GameAreaEdgeGump::Edge which :
         {GameAreaEdgeGump::TOP, GameAreaEdgeGump::BOTTOM, GameAreaEdgeGump::LEFT, GameAreaEdgeGump::RIGHT})
        (EK_NEW GameAreaEdgeGump(which))->PutInGump(nullptr);
}
