#pragma once
// Mobiles of the sample data set put on cells of the sample world, dressed with its worn items,
// and drawn alone over a checkered background into a small view, for the tests of mobile
// drawing, seated mobiles and picking.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animreference.h"
#include "render/mobiledrawing.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "worldframe.h"

namespace rendertest {

namespace body = sample::body;
namespace item = sample::item;

constexpr std::uint16_t CHECK_A = 0x2108, CHECK_B = 0x4631;

inline std::uint16_t Checkered(int x, int y)
{
    return ((x / 4 + y / 4) & 1) != 0 ? CHECK_A : CHECK_B;
}

class MobileScene : public WorldFrame {
protected:
    static constexpr int VIEW_WIDTH = 240;
    static constexpr int VIEW_HEIGHT = 180;

    MobileScene() : WorldFrame(VIEW_WIDTH, VIEW_HEIGHT) {}

    // Points the view so that the anchor of a mobile standing on cell (x, y) at height z lies at
    // view pixel (viewX, viewY).
    void LookAt(int x, int y, int z, int viewX, int viewY)
    {
        theScreenX = (x - y + MapManager::mapWidth) * 22 + 1 - viewX;
        theScreenY = (x + y) * 22 - 4 * z + 20 - viewY;
    }

    // A mobile standing on a cell (listed), facing a direction; the world's end releases it.
    CMobile* Mobile(std::uint32_t serial, std::uint16_t bodyNumber, int x, int y, int facing, std::uint16_t hue = 0)
    {
        auto* mobile = EK_NEW CMobile(serial, bodyNumber, 0);
        mobile->direction = static_cast<std::uint8_t>(facing);
        mobile->hue = hue;
        mobile->idle = 1;
        mobile->ToWorld(Coords(x, y, 0));
        return mobile;
    }

    // An item put on a layer of the mobile, which is measured again.
    static CDynamicObj* Wear(CMobile* mobile, std::uint32_t serial, std::uint16_t graphic, int layer,
                             std::uint16_t hue = 0)
    {
        CDynamicObj* worn = NewDynamicObj(0x40000000 | serial, graphic, 0);
        worn->hue = hue;
        EXPECT_TRUE(worn->ToEquipped(mobile, layer));
        mobile->AddToDrawList();
        return worn;
    }

    // A shirt, a hat, a sword and a shield.
    static void Dress(CMobile* mobile, std::uint32_t firstSerial, std::uint16_t shirtHue)
    {
        Wear(mobile, firstSerial, item::SHIRT, 5, shirtHue);
        Wear(mobile, firstSerial + 1, item::HAT, 6);
        Wear(mobile, firstSerial + 2, item::SWORD, 1);
        Wear(mobile, firstSerial + 3, item::SHIELD, 2);
    }

    static Picture Background()
    {
        Picture picture{VIEW_WIDTH, VIEW_HEIGHT, {}};
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x)
                picture.pixels.push_back(Checkered(x, y));
        return picture;
    }

    // The view after drawing the items, in order, over the background into all of it.
    Picture Drawn(const std::vector<CDrawItem*>& items)
    {
        const Picture background = Background();
        std::copy(background.pixels.begin(), background.pixels.end(), frame.begin());
        SetSkipDest(GraphicManager::pMainBitmap, screenWidth);
        RECT all{0, 0, VIEW_WIDTH, VIEW_HEIGHT};
        for (CDrawItem* drawn : items)
            drawn->DrawClip(&all);
        return View();
    }

    // The view anchor of a mobile.
    static void ViewAnchor(const CMobile& mobile, int& x, int& y)
    {
        const MOBILE_ANCHOR a = MobileAnchor(mobile);
        x = a.ax - theScreenX;
        y = a.ay - theScreenY;
    }
};

// Every pixel that differs from the background lies inside the rectangle (view coordinates).
inline testing::AssertionResult ChangesInside(const Picture& picture, const RECT& r)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[static_cast<std::size_t>(y * picture.width + x)] != Checkered(x, y) &&
                (x < r.left || x >= r.right || y < r.top || y >= r.bottom))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") drawn outside " << r.left
                                                   << "," << r.top << " - " << r.right << "," << r.bottom;
    return testing::AssertionSuccess();
}

inline RECT ViewRect(const CDrawItem& item)
{
    return {item.rect.left - theScreenX, item.rect.top - theScreenY, item.rect.right - theScreenX,
            item.rect.bottom - theScreenY};
}

}  // namespace rendertest
