// The serial index beside the dynamic list answers what a walk of the list from its head would:
// the object pushed last of those with the serial, through renames and releases, and serials the
// list no longer holds answer nothing.

#include <gtest/gtest.h>

#include "world/dynamicobj.h"
#include "world/objectmanager.h"
#include "world/serialindex.h"
#include "world/worldfixture.h"

namespace {

using worldtest::WorldTest;

constexpr std::uint32_t ITEM = 0x40000010;
constexpr std::uint32_t OTHER = 0x40000011;
constexpr std::uint16_t GRAPHIC = 0x0EED;

// The first object of that serial in the dynamic list, walked as the lookup once did.
CDynamicObj* WalkForSerial(std::uint32_t serial)
{
    for (CDynamicObj* object = CObjectManager::masterDynamicObjectList; object != nullptr; object = object->pNextDynamic)
        if (object->serial == serial)
            return object;
    return nullptr;
}

class Serials : public WorldTest {};

TEST_F(Serials, TheObjectMadeLastOfASerialIsFoundAndTheOneBeforeItOnceItIsGone)
{
    CDynamicObj* first = NewDynamicObj(ITEM, GRAPHIC, 0);
    CDynamicObj* second = NewDynamicObj(ITEM, GRAPHIC, 0);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), second);
    EXPECT_EQ(WalkForSerial(ITEM), second);
    second->Release();
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), first);
    first->Release();
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), nullptr);
}

TEST_F(Serials, ARenamedObjectIsFoundByItsNewSerialOnlyAndKeepsItsPlaceAmongEquals)
{
    CDynamicObj* older = NewDynamicObj(OTHER, GRAPHIC, 0);
    CDynamicObj* newer = NewDynamicObj(ITEM, GRAPHIC, 0);
    older->Identify(ITEM, GRAPHIC, 0);
    // Both now carry ITEM; the one pushed last stays in front, as in the list.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), newer);
    EXPECT_EQ(WalkForSerial(ITEM), newer);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(OTHER), nullptr);
    newer->Release();
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), older);
    older->Release();
}

TEST_F(Serials, AnObjectMadeUnlistedIsNeverFound)
{
    CDynamicObj* object = NewDynamicObj(ITEM, GRAPHIC, 0);
    object->Identify(OTHER, GRAPHIC, 0, 0);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(OTHER), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ITEM), nullptr);
    object->Release();
}

// Many objects, pushed, renamed and released in turn: every serial answers as the list's walk does.
TEST_F(Serials, EveryLookupAgreesWithAWalkOfTheList)
{
    std::vector<CDynamicObj*> objects;
    for (std::uint32_t n = 0; n < 300; ++n)
        objects.push_back(NewDynamicObj(ITEM + n % 37, GRAPHIC, 0));
    for (std::size_t n = 0; n < objects.size(); n += 3)
        objects[n]->Identify(ITEM + static_cast<std::uint32_t>(n % 11), GRAPHIC, 0);
    for (std::size_t n = 1; n < objects.size(); n += 4) {
        objects[n]->Release();
        objects[n] = nullptr;
    }
    for (std::uint32_t serial = ITEM; serial < ITEM + 40; ++serial)
        EXPECT_EQ(CObjectManager::GetDynamicObjById(serial), WalkForSerial(serial)) << serial;
    for (CDynamicObj* object : objects)
        if (object != nullptr)
            object->Release();
}

}  // namespace
