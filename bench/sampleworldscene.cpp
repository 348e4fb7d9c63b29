/*
 * Brings up a drawable world around one player and tears it down again. The constructor starts the
 * services over the opened data, sets up the frame, then places the player and centres map and
 * view on the same cell. The destructor removes windows, player and remaining objects before the
 * frame and data members go.
 */
#include "sampleworldscene.h"

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace bench {

// `sample` is declared before `ok`, so it is fully built when its result is copied here.
SampleWorldScene::SampleWorldScene(int x, int y, Windows theWindows) : windows(theWindows), ok(sample.ok)
{
    if (!ok)
        return;
    if (PointerManager == nullptr)
        CreatePointerManager();
    CObjectManager::startup();
    HueManager::startup();
    MapManager::startup();
    DrawMapThingie::startup();
    DrawManager::startup();
    thelightthingie::startup();
    if (windows == Windows::FRAMEWORK) {
        MouseManager::startup();
        CGumpManager::startup();
        CGumpManager::fNoBitmap = 0;
    }
    frame.assign(FRAME_PIXELS, 0);
    screenWidth = FRAME_WIDTH;
    screenHeight = FRAME_HEIGHT;
    GraphicManager::pMainBitmap = frame.data();
    pPlayerObject = EK_NEW CPlayer(0x100, datagen::world::body::HUMAN, 0);
    pPlayerObject->ToWorld(Coords(x, y, 0));
    MapManager::point_at(x, y, 0, 0);
    theScreenX = (x - y + MapManager::mapWidth) * 22 - FRAME_WIDTH / 2;
    // Subtracting half the frame height puts the cell mid-view: x = 100, y = 90 gives 190 * 22 +
    // 22 - 240 = 3962.
    theScreenY = (x + y) * 22 + 22 - FRAME_HEIGHT / 2;
}

SampleWorldScene::~SampleWorldScene()
{
    if (!ok)
        return;
    if (windows == Windows::FRAMEWORK) {
        CGumpManager::shutdown();
        MouseManager::shutdown();
    }
    delete pPlayerObject;
    pPlayerObject = nullptr;
    DrawMapThingie::ClearTable();
    CObjectManager::ResetAll();
    thelightthingie::shutdown();
    GraphicManager::pMainBitmap = nullptr;
}

}  // namespace bench
