#pragma once
// The frame entry of the renderer and its main bitmap, and the ring in which the frame buffer
// holds the world view: view pixel (x, y) lives at linear position
// (drawOffset + y * screenWidth + x) modulo screenWidth * screenHeight.

#include <cstdint>

class GraphicManager {
public:
    static void startup();
    static void shutdown();
    // Creates the world view and the main menu once the display is open.
    static void Graphic_Setup();
    // Draws the frame of this tick.
    static void Draw_Map_Isometric();
    static void Update_Animation();

    // The frame buffer's pixels, null while no frame exists.
    static std::uint16_t* pMainBitmap;
};

extern std::int32_t drawOffset;
extern std::int32_t drawOffsetX;  // drawOffset mod screenWidth
extern std::int32_t drawOffsetY;  // drawOffset / screenWidth
