#pragma once
// The world packet tests: the sample data set open, the object manager started over its tile
// data, a human player standing at the start position as the account's own mobile, and packets
// built field by field with the codec and handed to the real dispatch.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app.h"
#include "datagen/sampleworld.h"
#include "ingame/textmanager.h"
#include "render/fontmanager.h"
#include "net/packetmanager.h"
#include "net/steprequests.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/pathmanager.h"
#include "world/worldfixture.h"

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

constexpr int CENTRE_X = datagen::world::START_X;
constexpr int CENTRE_Y = datagen::world::START_Y;

// A packet of the layout's type: its fields added in order, the length of a variable packet
// written; the whole packet's bytes.
template <typename Layout, typename... Fields>
Bytes Build(Fields... fields)
{
    PacketStorage<Layout> packet;
    InitPacket(&packet, Layout::TYPE);
    if constexpr (sizeof...(fields) > 0)
        AddFieldsToPacket(&packet, fields...);
    EXPECT_TRUE(FinishPacket(&packet)) << "packet 0x" << std::hex << int{Layout::TYPE};
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// A variable packet without its last `count` bytes, its length field fitted.
inline Bytes CutShort(Bytes packet, int count)
{
    packet.resize(packet.size() - static_cast<std::size_t>(count));
    packet[1] = static_cast<std::uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<std::uint8_t>(packet.size());
    return packet;
}

// Hands one whole packet to the dispatch, as the framing does.
inline void Dispatch(Bytes packet)
{
    PDSTRUCT view(packet.data(), static_cast<int>(packet.size()));
    PacketManager::Dispatch(&view);
}

class WorldPackets : public worldtest::WorldTest {
protected:
    WorldPackets() : data(datatest::SharedSample().path(), {})
    {
        CApp::UserID = worldtest::PLAYER_SERIAL;
        MapManager::mapx = CENTRE_X;
        MapManager::mapy = CENTRE_Y;
        MapManager::mapz = 0;
        pPlayerObject->ToWorld(Coords(CENTRE_X, CENTRE_Y, 0));
        // System messages are shown only in a font that is loaded.
        FontManager::startup();
        TextManager::startup();
    }
    ~WorldPackets() override
    {
        // The world goes while the data files it draws from are still open.
        CObjectManager::ResetAll();
        TextManager::shutdown();
        FontManager::shutdown();
        CApp::UserID = 0;
    }

    static CDynamicObj* Find(std::uint32_t serial) { return CObjectManager::GetDynamicObjById(serial); }
    static CMobile* Mobile(std::uint32_t serial)
    {
        CDynamicObj* found = Find(serial);
        return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
    }
    static CContainerObj* Container(std::uint32_t serial)
    {
        CDynamicObj* found = Find(serial);
        return found != nullptr && found->IsContainer() ? static_cast<CContainerObj*>(found) : nullptr;
    }
    static int ContentsCount(const CContainerObj* container)
    {
        int count = 0;
        for (const CObj* item = container->contents; item != nullptr; item = item->pNextObj)
            ++count;
        return count;
    }

    datatest::OpenDataFiles data;
};

// The same world with the land and statics around the player loaded into the draw list, so that
// the player can walk, and the step requests wired to CApp::pSock; the player faces east.
class WalkingWorldPackets : public WorldPackets {
protected:
    WalkingWorldPackets() : savedHooks(moveHooks)
    {
        InstallStepRequests();
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MoveManager::ResetAll();
        MoveManager::m_syncRequested = 0;
        pPlayerObject->direction = 2;
        MapManager::point_at(CENTRE_X, CENTRE_Y, 0, 0);
        pPlayerObject->FixDrawVals();
    }
    ~WalkingWorldPackets() override
    {
        MoveManager::ResetAll();
        PathManager::DeInit();
        DrawMapThingie::ClearTable();
        moveHooks = savedHooks;
    }

private:
    MOVE_HOOKS savedHooks;
};

}  // namespace nettest
