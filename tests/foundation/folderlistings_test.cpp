#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/filemanager.h"
#include "foundation/folderlistings.h"
#include "support/testsupport.h"

namespace {

// The file service started in a folder of its own, which is its first search path.
class FolderListingsTest : public testing::Test {
protected:
    FolderListingsTest() : cwd(dir.path())
    {
        FileManager::shutdown();
        FileManager::startup();
    }
    ~FolderListingsTest() override { FileManager::shutdown(); }

    void write(const std::string& name) const
    {
        std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
        ektest::writeFile(dir.file(name), "x");
    }

    ektest::TempDir dir;
    ektest::ScopedChdir cwd;
};

// The listings answer "missing" only where the file service's open would find nothing.
TEST_F(FolderListingsTest, AnswerMissingOnlyForNamesNoLookupFinds)
{
    write("intro.enu");
    write("Chat.ENU");
    write("language/skill01.enu");
    struct Case {
        const char* name;
        bool mayBeFound;
    };
    const Case cases[] = {
        {"intro.enu", true},
        {"INTRO.enu", true},  // the case-blind lookup finds it
        {"chat.enu", true},
        {"language/skill01.enu", true},
        {"gt_0000.enu", false},
        {"language/skill02.enu", false},
        {"skill01.enu", false},     // only under "language/"
        {"other/skill01.enu", false},
    };
    FolderListings listings;
    for (const Case& c : cases) {
        EXPECT_EQ(listings.MayBeFound(c.name), c.mayBeFound) << c.name;
        std::FILE* opened = FileManager::open(c.name, "rb");
        EXPECT_EQ(opened != nullptr, c.mayBeFound) << c.name;
        if (opened != nullptr)
            FileManager::close(opened);
    }
}

// Each folder is listed once: a file made after its listing is not seen, unless its name was
// opened before (then the open decides).
TEST_F(FolderListingsTest, ListEachFolderOnce)
{
    FolderListings listings;
    EXPECT_FALSE(listings.MayBeFound("late.enu"));
    write("late.enu");
    EXPECT_FALSE(listings.MayBeFound("late.enu"));
    std::FILE* opened = FileManager::open("late.enu", "rb");
    ASSERT_NE(opened, nullptr);
    FileManager::close(opened);
    EXPECT_TRUE(listings.MayBeFound("late.enu"));
    EXPECT_TRUE(FolderListings().MayBeFound("LATE.ENU"));
}

}  // namespace
