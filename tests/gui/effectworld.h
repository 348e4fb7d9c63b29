#pragma once
// Effects over the sample world: the world frame of the render tests (the player at the
// crossroads, the view centred on it) with the window manager started, a seeded random and
// helpers that count the effect windows and tick them as the window manager does.

#include <gtest/gtest.h>

#include <cstdint>

#include "app/app.h"
#include "datagen/effectpictures.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "gui/missileitem.h"
#include "gui/sequence.h"
#include "world/mobileanims.h"
#include "worldframe.h"

namespace effecttest {

namespace sample = datagen::world;

class EffectWorld : public rendertest::WorldFrame {
protected:
    static constexpr unsigned int SEED = 21;

    EffectWorld()
    {
        SeedRandom(SEED);
        continueWaitingSequence = ContinueWaitingSequence;
        CGumpManager::startup();
        EnterAt(sample::START_X, sample::START_Y, sample::START_Z);
    }
    ~EffectWorld() override
    {
        ResetSequenceRecorder();
        CGumpManager::shutdown();
        continueWaitingSequence = nullptr;
    }

    static int CountEffects()
    {
        int n = 0;
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            n += g->IsMissileGump() ? 1 : 0;
        return n;
    }

    // The topmost effect window, or null.
    static CMissileGump* TopEffect()
    {
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            if (g->IsMissileGump())
                return static_cast<CMissileGump*>(g);
        return nullptr;
    }

    // One tick as the client's tick work runs it: waiting sequences, the window manager, then the
    // frame's dirty rectangles.
    void Tick(int ticks = 1)
    {
        for (int n = 0; n < ticks; ++n) {
            ContinueDueSequences();
            CGumpManager::Update();
            UpdateDirtyRects();
        }
    }

    // A mobile of a body of the sample (a person when not given) standing at a cell, listed in
    // the draw list.
    CMobile* MobileAt(std::uint32_t serial, int x, int y, int z, int body = sample::body::HUMAN)
    {
        CMobile* const mobile = EK_NEW CMobile(serial, static_cast<std::uint16_t>(body), 0);
        mobile->ToWorld(Coords(x, y, z));
        UpdateDirtyRects();
        return mobile;
    }

    static Coords Start(int dx = 0, int dy = 0, int dz = 0)
    {
        return Coords(sample::START_X + dx, sample::START_Y + dy, sample::START_Z + dz);
    }
};

// The reference of an unturned item effect: the generator's own picture of the art pasted over
// a view with its bottom centre on the view point, transparent pixels left as they were.
inline void PasteItemArt(rendertest::Picture& view, std::uint16_t graphic, int pointX, int pointY)
{
    const datagen::Canvas art = datagen::EffectPicture(graphic);
    const int left = pointX - (art.Width() >> 1), top = pointY - art.Height();
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            const int vx = left + x, vy = top + y;
            if (art.At(x, y) == 0 || vx < 0 || vy < 0 || vx >= view.width || vy >= view.height)
                continue;
            view.pixels[static_cast<std::size_t>(vy * view.width + vx)] = art.At(x, y);
        }
}

}  // namespace effecttest
