// The four edges of the game area: their places and pictures from the sample set's border pieces,
// and dragging the game area by them inside the main window.

#include <gtest/gtest.h>

#include "guitest.h"
#include "ingame/gameareaedgegump.h"
#include "render/gumpart.h"

namespace {

using namespace guitest;

constexpr int PIECE = 16;  // the sample set's border pieces 2700 and 2701 are 16 x 16

class GameAreaEdges : public WindowTest {
protected:
    GameAreaEdges()
    {
        UseScreen(800, 600);
        screenLeft = 80;
        screenTop = 60;
        CreateGameAreaEdgeGumps();
    }

    // Edge `which` of the top-level list (made top, bottom, left, right: the right one is topmost).
    static GameAreaEdgeGump* Edge(int which)
    {
        std::vector<CGump*> windows = TopLevel();
        return static_cast<GameAreaEdgeGump*>(windows[windows.size() - 1 - static_cast<std::size_t>(which)]);
    }
};

TEST_F(GameAreaEdges, TheFourEdgesFrameTheGameArea)
{
    ASSERT_EQ(TopLevel().size(), 4u);
    struct Place {
        int x, y, width, height;
    };
    const Place places[] = {
        {-PIECE, -PIECE, 640 + 2 * PIECE, PIECE},
        {-PIECE, 480, 640 + 2 * PIECE, PIECE},
        {-PIECE, 0, PIECE, 480},
        {640, 0, PIECE, 480},
    };
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        const GameAreaEdgeGump* edge = Edge(which);
        EXPECT_TRUE(const_cast<GameAreaEdgeGump*>(edge)->IsGameAreaEdgeGump());
        EXPECT_STREQ(edge->name, "GameAreaEdgeGump");
        EXPECT_EQ(edge->x, places[which].x);
        EXPECT_EQ(edge->y, places[which].y);
        EXPECT_EQ(edge->width, places[which].width);
        EXPECT_EQ(edge->height, places[which].height);
        // Relative to the game area on the screen.
        EXPECT_EQ(const_cast<GameAreaEdgeGump*>(edge)->ScreenRect().left, 80 + places[which].x);
    }
}

TEST_F(GameAreaEdges, EachEdgeIsTiledFromItsPieceAndTheLastPieceIsCut)
{
    for (const int which : {0, 2}) {
        const GameAreaEdgeGump* edge = Edge(which);
        const int art = which == 0 ? GameAreaEdgeGump::HORIZONTAL_ART : GameAreaEdgeGump::VERTICAL_ART;
        const std::uint16_t* pixels = BitmapPixels(edge->CurrentFrame());
        int mismatches = 0;
        for (int y = 0; y < edge->height; ++y)
            for (int x = 0; x < edge->width; ++x)
                mismatches += pixels[y * edge->width + x] != GetGumpPixelAt(art, x % PIECE, y % PIECE) ? 1 : 0;
        EXPECT_EQ(mismatches, 0) << which;
        EXPECT_NE(pixels[0], 0);
    }
}

TEST_F(GameAreaEdges, DraggingAnEdgeMovesTheGameAreaInsideTheWindow)
{
    // The top edge at screen (64, 44) and up.
    MouseManager::OnLButtonDown(100, 50);
    ASSERT_EQ(MouseManager::pCapture, Edge(0));
    MouseManager::OnMove(130, 70);
    MouseManager::Update();
    EXPECT_EQ(screenLeft, 110);
    EXPECT_EQ(screenTop, 80);
    MouseManager::OnMove(135, 72);
    MouseManager::Update();
    EXPECT_EQ(screenLeft, 115);
    EXPECT_EQ(screenTop, 82);
    // Far to the left and up: it stops at the window's corner; far down and right at the far one.
    MouseManager::OnMove(-500, -500);
    MouseManager::Update();
    EXPECT_EQ(screenLeft, 0);
    EXPECT_EQ(screenTop, 0);
    MouseManager::OnMove(2000, 2000);
    MouseManager::Update();
    EXPECT_EQ(screenLeft, 800 - 640);
    EXPECT_EQ(screenTop, 600 - 480);
    EXPECT_NE(fScreenInvalid, 0);
    MouseManager::OnLButtonUp(2000, 2000);
    EXPECT_EQ(Edge(0)->dragging, 0);
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    MouseManager::OnMove(100, 100);
    MouseManager::Update();
    EXPECT_EQ(screenLeft, 800 - 640);
}

}  // namespace
