#pragma once
// The world tests work in a directory of their own holding the sample tile and animation data,
// with the file service, the pointer registry, the object manager and the player started there.
// WorldListsConsistent checks every list the object manager keeps against the objects' own
// links, so a test can check the whole world after each step.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "datagen/animdatawriter.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "datagen/tiledatawriter.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "support/testsupport.h"
#include "world/animcrap.h"
#include "world/combatmanager.h"
#include "world/containerobj.h"
#include "world/expectedcorpse.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace worldtest {

namespace item = datagen::world::item;
namespace flag = datagen::world::flag;

constexpr std::uint32_t PLAYER_SERIAL = 0x00000100;
constexpr std::uint16_t HUMAN_BODY = 400;

constexpr std::uint32_t ItemSerial(std::uint32_t n)
{
    return 0x40000000u | n;
}

template <typename T, typename Link>
testing::AssertionResult LinkedBothWays(const char* list, T* head, T** end, Link T::*next, Link T::*prev,
                                        std::set<const void*>* members)
{
    T* previous = nullptr;
    int guard = 0;
    for (T* object = head; object != nullptr; object = static_cast<T*>(object->*next)) {
        if (object->*prev != previous)
            return testing::AssertionFailure() << list << ": a back link is wrong";
        if (members != nullptr && !members->insert(object).second)
            return testing::AssertionFailure() << list << ": an object is listed twice";
        if (++guard > 1000000)
            return testing::AssertionFailure() << list << ": the list does not end";
        previous = object;
    }
    if (end != nullptr && previous != *end)
        return testing::AssertionFailure() << list << ": the end is not the last member";
    return testing::AssertionSuccess();
}

// Every list of the object manager is linked both ways and agrees with the objects' state.
inline testing::AssertionResult WorldListsConsistent()
{
    std::set<const void*> world;
    std::set<const void*> dynamics;
    std::set<const void*> mobiles;
    CObj* objectEnd = CObjectManager::masterObjectListEnd;
    CDynamicObj* dynamicEnd = CObjectManager::masterDynamicObjectListEnd;
    for (const testing::AssertionResult& result :
         {LinkedBothWays("world", CObjectManager::masterObjectList, &objectEnd, &CObj::pNextObj, &CObj::pPrevObj,
                         &world),
          LinkedBothWays("dynamic", CObjectManager::masterDynamicObjectList, &dynamicEnd,
                         &CDynamicObj::pNextDynamic, &CDynamicObj::pPrevDynamic, &dynamics),
          LinkedBothWays<CMobile>("mobile", CObjectManager::masterMobileList, static_cast<CMobile**>(nullptr),
                                  &CMobile::pNextMobile, &CMobile::pPrevMobile, &mobiles),
          LinkedBothWays("light", CObjectManager::masterLightList, &CObjectManager::masterLightListEnd,
                         &CObj::pNextLight, &CObj::pPrevLight, nullptr),
          LinkedBothWays("foliage", CObjectManager::masterFoliageList, &CObjectManager::masterFoliageListEnd,
                         &CObj::pNextFoliage, &CObj::pPrevFoliage, nullptr),
          LinkedBothWays("multi", CObjectManager::masterMultiCompList, &CObjectManager::masterMultiCompListEnd,
                         &CObj::pNextMultiComp, &CObj::pPrevMultiComp, nullptr),
          LinkedBothWays<CObj>("animation", CObjectManager::animList, static_cast<CObj**>(nullptr),
                               &CObj::pNextAnim, &CObj::pPrevAnim, nullptr)})
        if (!result)
            return result;
    if (static_cast<int>(mobiles.size()) != CObjectManager::mobileCount)
        return testing::AssertionFailure() << "mobileCount " << CObjectManager::mobileCount << " but "
                                           << mobiles.size() << " mobiles listed";
    for (const void* member : world) {
        const CObj* object = static_cast<const CObj*>(member);
        if (object->inVoid != 0)
            return testing::AssertionFailure() << "a world object is in the void";
        if (object->IsDynamic() && static_cast<const CDynamicObj*>(object)->containedBy != nullptr)
            return testing::AssertionFailure() << "a world object has a holder";
    }
    for (const void* member : dynamics) {
        const CDynamicObj* object = static_cast<const CDynamicObj*>(member);
        const CContainerObj* holder = object->containedBy;
        if (holder == nullptr)
            continue;
        if (object->inVoid != 0)
            return testing::AssertionFailure() << "a held object is in the void";
        if (object->IsEquipped()) {
            if (static_cast<const CMobile*>(holder)->equippedItem[object->eqPos] != object)
                return testing::AssertionFailure() << "a worn object is not on its layer";
            continue;
        }
        bool found = false;
        const CObj* previous = nullptr;
        for (const CObj* content = holder->contents; content != nullptr; content = content->pNextObj) {
            if (content->pPrevObj != previous)
                return testing::AssertionFailure() << "a contents back link is wrong";
            found = found || content == object;
            previous = content;
        }
        if (!found)
            return testing::AssertionFailure() << "a held object is not in its holder's contents";
    }
    return testing::AssertionSuccess();
}

// A record of the animation table holds what the sample set gives for its graphic.
inline void ExpectAnimRecord(const ANIMDATA& record, const datagen::world::AnimRecord& expected)
{
    EXPECT_EQ(record.frameCount, expected.frameCount);
    EXPECT_EQ(record.interval, expected.interval);
    EXPECT_EQ(record.startDelay, expected.startDelay);
    for (int k = 0; k < expected.frameCount; ++k)
        EXPECT_EQ(record.frameOffsets[k], expected.offsets[k]) << k;
}

// The generated tile and animation data in a directory of the test's own, the services started
// there and a human player at the start position (in the void).
class WorldTest : public testing::Test {
protected:
    WorldTest() : cwd(dir.path())
    {
        datagen::OutputDir out(dir.path());
        datagen::WriteTileData(out);
        datagen::WriteAnimData(out);
        FileManager::shutdown();
        FileManager::startup();
        // One registry for the whole process, as the client has: the pools outlive a test.
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        animCrap::startup();
        CombatManager::startup();
        pPlayerObject = EK_NEW CPlayer(PLAYER_SERIAL, HUMAN_BODY, 0);
    }

    ~WorldTest() override
    {
        CObjectManager::ResetAll();
        delete pPlayerObject;
        expectedCorpses.clear();
        CObjectManager::shutdown();
        FileManager::shutdown();
    }

    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
};

}  // namespace worldtest
