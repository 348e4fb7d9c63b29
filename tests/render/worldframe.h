#pragma once
// The world frame over the sample world: the data files open, the map pointed at a cell with the
// player standing there, and a frame buffer of the test's size in memory that the renderer draws
// into as its ring. Steps move the player, the map and the view as the movement code will.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "pngimage.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace rendertest {

namespace sample = datagen::world;

// The frame's globals as a test found them, put back when it ends.
class SavedFrameState {
public:
    SavedFrameState()
        : width(screenWidth), height(screenHeight), viewWidth(GraphicManager::gameplayWindowPixelWidth),
          viewHeight(GraphicManager::gameplayWindowPixelHeight), bitmap(GraphicManager::pMainBitmap),
          layout565(use565), circle(useCircleTrans)
    {
    }
    ~SavedFrameState()
    {
        screenWidth = width;
        screenHeight = height;
        GraphicManager::gameplayWindowPixelWidth = viewWidth;
        GraphicManager::gameplayWindowPixelHeight = viewHeight;
        GraphicManager::pMainBitmap = bitmap;
        use565 = layout565;
        useCircleTrans = circle;
        darkness = ambientLightLevel = 0;
        fScreenInvalid = fadingScreen = backgroundGumpNum = 0;
        num_dirty_rects = 0;
        drawOffset = drawOffsetX = drawOffsetY = 0;
        theScreenX = theScreenY = 0;
        MoveManager::MoveOffset = 0;
    }
    SavedFrameState(const SavedFrameState&) = delete;
    SavedFrameState& operator=(const SavedFrameState&) = delete;

private:
    int width, height, viewWidth, viewHeight;
    std::uint16_t* bitmap;
    bool layout565, circle;
};

// Sizes a frame of its own and starts the renderer's services over it.
inline void UseFrame(std::vector<std::uint16_t>& frame, int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    GraphicManager::gameplayWindowPixelWidth = width;
    GraphicManager::gameplayWindowPixelHeight = height;
    frame.assign(static_cast<std::size_t>(width * height), 0);
    GraphicManager::pMainBitmap = frame.data();
    fScreenInvalid = fadingScreen = backgroundGumpNum = 0;
    num_dirty_rects = 0;
    drawOffset = drawOffsetX = drawOffsetY = 0;
}

class WorldFrame : public datatest::SampleWorldTest {
protected:
    static constexpr int WIDTH = 440;
    static constexpr int HEIGHT = 330;

    explicit WorldFrame(int width = WIDTH, int height = HEIGHT,
                        const std::string& dataSet = datatest::SharedSample().path())
        : SampleWorldTest(dataSet)
    {
        UseFrame(frame, width, height);
        HueManager::startup();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        pPlayerObject = EK_NEW CPlayer(0x100, sample::body::HUMAN, 0);
    }

    ~WorldFrame() override
    {
        delete pPlayerObject;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
    }

    // The player enters the world at a cell; the view is centred on it and drawn whole.
    void EnterAt(int x, int y, int z)
    {
        // The drawn height of the player on flat ground, as its step code keeps it.
        pPlayerObject->drawZ = z;
        pPlayerObject->ToWorld(Coords(x, y, z));
        MapManager::point_at(x, y, z, 0);
        CentreView();
        DrawManager::CalcPopAltitude();
        InvalidateScreen();
        UpdateDirtyRects();
    }

    // One step of the player to an adjacent cell; the picture scrolls by the step and only what
    // came into view or changed is drawn.
    void Step(int dx, int dy)
    {
        const int x = pPlayerObject->locX + dx, y = pPlayerObject->locY + dy;
        const int z = pPlayerObject->locZ;
        pPlayerObject->RemoveFromDrawList();
        pPlayerObject->locX = static_cast<std::int16_t>(x);
        pPlayerObject->locY = static_cast<std::int16_t>(y);
        pPlayerObject->AddToDrawList();
        MapManager::move(dx, dy, z);
        const int oldX = theScreenX, oldY = theScreenY;
        CentreView();
        ShiftScreen(oldX - theScreenX, oldY - theScreenY);
        DrawManager::CalcPopAltitude();
        UpdateDirtyRects();
    }

    void CentreView()
    {
        const CPlayer& p = *pPlayerObject;
        theScreenX = (p.locX - p.locY + MapManager::mapWidth) * 22 - GraphicManager::getGameplayWindowPixelWidth() / 2;
        theScreenY = (p.locX + p.locY) * 22 + 22 - 4 * p.locZ - GraphicManager::getGameplayWindowPixelHeight() / 2;
    }

    // The view as the blit shows it: the ring unrolled from its offset.
    Picture View() const
    {
        Picture picture{screenWidth, screenHeight, {}};
        const std::size_t size = frame.size();
        for (std::size_t i = 0; i < size; ++i)
            picture.pixels.push_back(frame[(static_cast<std::size_t>(drawOffset) + i) % size]);
        return picture;
    }

    // The view drawn whole from nothing.
    Picture FullRepaint()
    {
        fScreenInvalid = 0;
        InvalidateScreen();
        UpdateDirtyRects();
        return View();
    }

    std::vector<std::uint16_t> frame;

private:
    SavedFrameState saved;
};

// Compares a picture with the golden picture `name`.png; with EK_WRITE_GOLDEN set the golden is
// written instead. Every picture is also written to the build folder for a person to look at.
inline testing::AssertionResult MatchesGolden(const Picture& picture, const std::string& name)
{
    WritePng(std::string(RENDER_ARTIFACT_DIR) + "/" + name + ".png", picture);
    const std::string golden = std::string(RENDER_GOLDEN_DIR) + "/" + name + ".png";
    if (std::getenv("EK_WRITE_GOLDEN") != nullptr) {
        if (!WritePng(golden, picture))
            return testing::AssertionFailure() << "cannot write " << golden;
        return testing::AssertionSuccess() << "written";
    }
    Picture stored;
    if (!ReadPng(golden, stored))
        return testing::AssertionFailure() << "no golden picture " << golden;
    if (stored.width != picture.width || stored.height != picture.height)
        return testing::AssertionFailure() << "size " << picture.width << " x " << picture.height << ", golden "
                                           << stored.width << " x " << stored.height;
    int wrong = 0, first = -1;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        if (picture.pixels[i] != stored.pixels[i] && wrong++ == 0)
            first = static_cast<int>(i);
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ from " << name << ", the first at ("
                                       << first % picture.width << ", " << first / picture.width << ")";
}

// The number of pixels in which two pictures differ, and the box around them.
struct Difference {
    int count = 0;
    RECT box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
};

inline Difference Compare(const Picture& a, const Picture& b)
{
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixels[static_cast<std::size_t>(y * a.width + x)] != b.pixels[static_cast<std::size_t>(y * a.width + x)]) {
                ++d.count;
                d.box = {std::min(d.box.left, x), std::min(d.box.top, y), std::max(d.box.right, x + 1),
                         std::max(d.box.bottom, y + 1)};
            }
    return d;
}

}  // namespace rendertest
