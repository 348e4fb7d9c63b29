/*
 * Checks a registry that records addresses and answers whether one is still registered, first on
 * local instances and then on the global one. Addresses of plain ints serve as keys, and a
 * LogWatch shows which queries warn and which stay quiet.
 */
#include <gtest/gtest.h>

#include "foundation/pointermanager.h"
#include "support/testsupport.h"

namespace {

TEST(CPointerManager, RegisteredPointersExistUntilRemoved)
{
    CPointerManager registry;
    int first = 0;
    int second = 0;
    registry.PtrAdd(&first);
    registry.PtrAdd(&second);
    EXPECT_TRUE(registry.PtrExists(&first));
    EXPECT_TRUE(registry.PtrExists(&second));
    registry.PtrRemove(&first);
    // Created after the removal, the watch covers only the query for the missing pointer, which
    // returns false and also warns.
    const ektest::LogWatch watch;
    EXPECT_FALSE(registry.PtrExists(&first));
    EXPECT_TRUE(watch.contains(
        "EKReport::warning: CPointerManager::PtrExists() Could not find pointer.  Possibly already deleted. "));
    EXPECT_TRUE(registry.PtrExists(&second));
}

// Registrations add up: after two adds, one removal leaves the pointer known and the second
// forgets it.
TEST(CPointerManager, PointerRegisteredTwiceNeedsTwoRemovals)
{
    CPointerManager registry;
    int object = 0;
    registry.PtrAdd(&object);
    registry.PtrAdd(&object);
    registry.PtrRemove(&object);
    EXPECT_TRUE(registry.PtrExists(&object));
    registry.PtrRemove(&object);
    EXPECT_FALSE(registry.PtrExists(&object));
}

TEST(CPointerManager, NullAndUnknownPointersAreIgnoredQuietly)
{
    CPointerManager registry;
    int object = 0;
    const ektest::LogWatch watch;
    registry.PtrAdd(nullptr);
    registry.PtrRemove(nullptr);
    registry.PtrRemove(&object);
    // Unlike an unknown pointer, null is answered with false and no warning, so the log stays
    // empty.
    EXPECT_FALSE(registry.PtrExists(nullptr));
    EXPECT_EQ(watch.text(), "");
}

TEST(CPointerManager, CleanupForgetsEverything)
{
    CPointerManager registry;
    int objects[3] = {};
    for (int& object : objects)
        registry.PtrAdd(&object);
    registry.Cleanup();
    for (int& object : objects)
        EXPECT_FALSE(registry.PtrExists(&object));
}

TEST(CPointerManager, TheGlobalRegistryLivesBetweenCreateAndDelete)
{
    // The global must still be null here, so a test that creates it has to delete it again.
    ASSERT_EQ(PointerManager, nullptr);
    CreatePointerManager();
    ASSERT_NE(PointerManager, nullptr);
    int object = 0;
    PointerManager->PtrAdd(&object);
    EXPECT_TRUE(PointerManager->PtrExists(&object));
    DeletePointerManager();
    EXPECT_EQ(PointerManager, nullptr);
}

}  // namespace
